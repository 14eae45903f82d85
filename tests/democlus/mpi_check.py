#!/usr/bin/python3
"""End-to-end checks of zyrdclusp under mpiexec.openmpi, by group.

    mpi_check.py GROUP ZYRDCLUSP ZYRDCLUS ZYRDCLUS_DUMP

Run from the repository root. The MPI parameter files read the partitions
build/tests/democlus/mpi/vote.dat.I<k>, which each case cuts from
tests/democlus/vote.dat by contiguous rows; the serial program's runs on the
whole file (vote_serial_*.par) give what the MPI runs must equal. Prints
"N passed, N failed"; exit 0 when nothing failed.

The launcher may cut the tasks' joint output anywhere and put another task's
lines in between, so what one task prints is read from its own file that the
launcher writes (--output-filename)."""
import glob
import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from zyrcheck import Check  # noqa: E402
from zyrprocs import signal_report  # noqa: E402

HERE = "tests/democlus/"
MPI = "build/tests/democlus/mpi/"
# ZYR_CHECK_LAUNCHER and ZYR_CHECK_BOUND stand in another launcher and
# bound, so that the tally's own check of a run past its bound can be run.
LAUNCH = os.environ.get("ZYR_CHECK_LAUNCHER", "mpiexec.openmpi").split()
BOUND = int(os.environ.get("ZYR_CHECK_BOUND", "240"))
# The runs that passed the bound: each is a failure of the group.
PAST_BOUND = []


def run(*args, env=None):
    """A bounded run in a session of its own; past the bound it is ended with
    its tasks and gives the exit code -999, never a pass."""
    proc = subprocess.Popen(list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True, env=env, start_new_session=True)
    try:
        out, err = proc.communicate(timeout=BOUND)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        PAST_BOUND.append(" ".join(args)[:200])
        return subprocess.CompletedProcess(args, -999, out, err + "\n(past the bound)")
    signal_report(args, proc.returncode, err)
    return subprocess.CompletedProcess(args, proc.returncode, out, err)


def launch(*args, env=None):
    """An MPI job; p.task[k] and p.task_err[k] hold what task k printed."""
    io = os.path.abspath(MPI + "io")
    shutil.rmtree(io, ignore_errors=True)
    p = run(*LAUNCH, "--output-filename", io, *args, env=env)
    # The ranks in the launcher's names are padded to one width.
    ranks = sorted(glob.glob(io + "/*/rank.*"), key=lambda d: int(d.rsplit(".", 1)[1]))
    p.task = [read(d + "/stdout") for d in ranks]
    p.task_err = [read(d + "/stderr") for d in ranks]
    return p


def mpirun(n, prog, par):
    return launch("-n", str(n), prog, HERE + par + ".par")


def printed(p, text, k=None):
    """Whether task k (any task when None) printed text."""
    return any(text in t for i, t in enumerate(p.task) if k is None or i == k)


def printed_err(p, text):
    return any(text in t for t in p.task_err)


def read(path):
    try:
        return open(path).read()
    except OSError:
        return ""


def remove_outputs(name):
    for f in os.listdir(MPI):
        if f.startswith(name + "."):
            if os.path.isdir(MPI + f):
                os.rmdir(MPI + f)
            else:
                os.remove(MPI + f)


def split(n, rows=None, empty=(), base="vote.dat", cuts=None):
    """Cuts the vote rows into n contiguous partitions (task k in `empty`
    gets none); returns the rows in task order."""
    os.makedirs(MPI, exist_ok=True)
    for f in os.listdir(MPI):
        if f.startswith(base + ".I"):
            os.remove(MPI + f)
    rows = rows if rows is not None else open(HERE + "vote.dat").read().splitlines(True)
    holders = [k for k in range(n) if k not in empty]
    cuts = cuts or [len(rows) * i // len(holders) for i in range(len(holders) + 1)]
    for k in range(n):
        part = []
        if k in holders:
            i = holders.index(k)
            part = rows[cuts[i]:cuts[i + 1]]
        with open(MPI + base + ".I%d" % k, "w") as f:
            f.writelines(part)
    return rows


def outputs(name, n):
    return "".join(read(MPI + "%s.out.I%d" % (name, k)) for k in range(n))


def stop_lines(p, n, status):
    return len(p.task) == n and all(
        printed(p, "Main - Task %d is stopping with status %d" % (k, status), k)
        for k in range(n))


def serial_train(c, serial):
    p = run(serial, HERE + "vote_serial_train.par")
    c("serial training", p.returncode == 0, p.stderr)


def apply(c, prog, serial, tool):
    serial_train(c, serial)
    p = run(serial, HERE + "vote_serial_apply.par")
    c("serial application", p.returncode == 0, p.stderr)
    want = read(MPI + "vote_serial_apply.out")
    for n in (3, 1):
        split(n)
        remove_outputs("vote_apply_mpi")
        p = mpirun(n, prog, "vote_apply_mpi")
        c("apply -n %d exit 0" % n, p.returncode == 0, p.stdout[-2000:] + p.stderr)
        c("apply -n %d stop lines" % n, stop_lines(p, n, 0), p.stdout[-2000:])
        got = outputs("vote_apply_mpi", n)
        c("apply -n %d equals serial" % n, got == want and len(want.splitlines()) == 435,
          "%d of %d lines" % (len(got.splitlines()), len(want.splitlines())))
        c("apply -n %d writes no result" % n, not os.path.exists(MPI + "vote_apply_mpi_none.res"))
    # A task without records writes an empty output, the others all records.
    split(3, empty=(1,))
    remove_outputs("vote_apply_mpi")
    p = mpirun(3, prog, "vote_apply_mpi")
    c("apply, empty task 1: exit 0", p.returncode == 0, p.stdout[-2000:] + p.stderr[-2000:])
    c("apply, empty task 1: stop lines", stop_lines(p, 3, 0), p.stdout[-2000:])
    c("apply, empty task 1: equals serial", outputs("vote_apply_mpi", 3) == want
      and read(MPI + "vote_apply_mpi.out.I1") == "")
    # Eleven records without a value on each slave, and a value the result
    # does not know on task 2 only.
    rows = open(HERE + "vote.dat").read().splitlines(True)
    blank = " " * 32 + rows[0][32:]
    rows = rows[:145] + [blank] * 11 + rows[145:290] + [blank] * 11 + rows[290:]
    rows[400] = "x" + rows[400][1:]
    cuts = [0, 145, 301, 457]
    with open(MPI + "vote_mod.dat", "w") as f:
        f.writelines(rows)
    split(3, rows, base="vote_mod.dat", cuts=cuts)
    p = run(serial, HERE + "vote_serial_apply_mod.par")
    c("serial application, changed data", p.returncode == 0, p.stderr)
    remove_outputs("vote_apply_mpi_mod")
    p = mpirun(3, prog, "vote_apply_mpi_mod")
    c("warnings: exit 0", p.returncode == 0, p.stdout[-2000:] + p.stderr)
    for k in (1, 2):
        c("slave %d warning line once" % k,
          sum(t.count("Slave (with taskid=%d) reported a warning during output pass" % k)
              for t in p.task) == 1, p.stdout[-2000:])
        # The vote data hold one record without a vote of their own.
        invalid = sum(1 for r in rows[cuts[k]:cuts[k + 1]] if r[:32].strip() == "")
        text = "%d invalid records found and ignored" % invalid
        c("slave %d: 2099" % k, invalid > 10 and "2099" in read(
            MPI + "vote_apply_mpi_mod.msg.I%d" % k) and text in read(
            MPI + "vote_apply_mpi_mod.lst.I%d" % k), text)
    c("master: no warning", "2099" not in read(MPI + "vote_apply_mpi_mod.msg"))
    got = outputs("vote_apply_mpi_mod", 3)
    want = read(MPI + "vote_serial_apply_mod.out")
    c("changed data: equals serial", got == want and len(want.splitlines()) == 457,
      "%d of %d lines" % (len(got.splitlines()), len(want.splitlines())))


def train1(c, prog, serial, tool):
    serial_train(c, serial)
    split(1)
    remove_outputs("vote_train_mpi")
    p = mpirun(1, prog, "vote_train_mpi")
    c("train -n 1 exit 0", p.returncode == 0, p.stdout[-2000:] + p.stderr)
    c("train -n 1 stop line", stop_lines(p, 1, 0), p.stdout[-2000:])
    d = run(tool, MPI + "vote_train_mpi.res")
    c("result loads", d.returncode == 0, d.stderr)
    ds = run(tool, MPI + "vote_serial_train.res")
    c("result equals the serial one", d.stdout == ds.stdout and d.stdout != "")
    got = outputs("vote_train_mpi", 1)
    c("output equals the serial one", got == read(MPI + "vote_serial_train.out")
      and len(got.splitlines()) == 435)
    remove_outputs("vote_train_mpi_1pass")
    p = mpirun(1, prog, "vote_train_mpi_1pass")
    c("one pass exit 0", p.returncode == 0, p.stdout[-2000:] + p.stderr)
    d = run(tool, MPI + "vote_train_mpi_1pass.res")
    row = [l.split("\t") for l in d.stdout.splitlines() if l.startswith("result\t")]
    c("one pass stored", d.returncode == 0 and row and row[0][2] == "1", str(row))


class Skipped(Exception):
    pass


def checker(c, what, n, name, tool, empty=()):
    """check_clusters.py over the partitions and the per-task outputs in
    task order, trained clusters of population 0 left out (the output pass
    keeps score mode 2). Raises Skipped without pandas."""
    data = "".join(read(MPI + "vote.dat.I%d" % k) for k in range(n))
    with open(MPI + name + ".data.all", "w") as f:
        f.write(data)
    with open(MPI + name + ".out.all", "w") as f:
        f.write(outputs(name, n))
    d = run(tool, MPI + name + ".res")
    with open(MPI + name + ".dump", "w") as f:
        f.write(d.stdout)
    p = run("/usr/bin/python3", HERE + "check_clusters.py", HERE + name + ".par",
            MPI + name + ".dump", "--data", MPI + name + ".data.all", "--output",
            MPI + name + ".out.all", "--skip-empty")
    if p.returncode == 77:
        raise Skipped()
    c(what + ": check_clusters.py", p.returncode == 0, p.stdout[-2000:])


def passes_stored(tool, name):
    d = run(tool, MPI + name + ".res")
    row = [l.split("\t") for l in d.stdout.splitlines() if l.startswith("result\t")]
    return row[0][2] if d.returncode == 0 and row else None


def train_run(c, prog, tool, n, name, what, records=435):
    remove_outputs(name)
    p = mpirun(n, prog, name)
    c(what + " exit 0", p.returncode == 0, p.stdout[-2000:] + p.stderr[-2000:])
    c(what + " stop lines", stop_lines(p, n, 0), p.stdout[-2000:])
    d = run(tool, MPI + name + ".res")
    c(what + " result loads", d.returncode == 0 and d.stdout.startswith("result"), d.stderr)
    got = outputs(name, n)
    c(what + " output records", len(got.splitlines()) == records,
      "%d records" % len(got.splitlines()))
    return p


def train(c, prog, serial, tool):
    skipped = False
    for n in (2, 4):
        split(n)
        train_run(c, prog, tool, n, "vote_train_mpi", "train -n %d" % n)
        first = open(MPI + "vote_train_mpi.res", "rb").read()
        try:
            checker(c, "train -n %d" % n, n, "vote_train_mpi", tool)
        except Skipped:
            skipped = True
        remove_outputs("vote_train_mpi")
        mpirun(n, prog, "vote_train_mpi")
        c("train -n %d: a second run gives the same result file" % n,
          read(MPI + "vote_train_mpi.res") != "" and
          open(MPI + "vote_train_mpi.res", "rb").read() == first)
    # Without a working directory (score mode 1) records join again in every
    # pass: the run ends in order with a result and every output record.
    split(3)
    train_run(c, prog, tool, 3, "vote_train_mpi_nowd", "score mode 1 -n 3")
    split(2)
    train_run(c, prog, tool, 2, "vote_train_mpi_1pass", "one pass -n 2")
    c("one pass -n 2 stores 1 pass", passes_stored(tool, "vote_train_mpi_1pass") == "1")
    try:
        checker(c, "one pass -n 2", 2, "vote_train_mpi_1pass", tool)
    except Skipped:
        skipped = True
    return 77 if skipped else 0


def chunks(c, prog, serial, tool):
    skipped = False
    rows = open(HERE + "vote.dat").read().splitlines(True)
    # (what, tasks, parameter file, partition cuts, empty tasks, Npara shown,
    # stripe width used)
    cases = [
        # No "npara": a tenth of the largest task's count; task 3 holds 5.
        ("5 records on task 3", 4, "vote_train_mpi", [0, 143, 287, 430, 435], (), 14, 0),
        # "npara 1" on three tasks: at least two records per task and read.
        ("npara 1 -n 3", 3, "vote_train_mpi_npara1", None, (), 2, 0),
        # Task 2 without records: one-word accumulators, no rogue, marker -1.
        ("empty task 2", 4, "vote_train_mpi", None, (2,), 14, 0),
        # The initial model from every fifth record in global order, striped
        # by 5 (145 records on each of 3 tasks) and contiguous (109, 109, 109,
        # 108 do not fit stripes of 5).
        ("sampled, striped -n 3", 3, "vote_train_mpi_sampled", None, (), 14, 5),
        ("sampled, contiguous -n 4", 4, "vote_train_mpi_sampled", None, (), 10, 0),
    ]
    for what, n, name, cuts, empty, npara, stripe in cases:
        split(n, rows, empty=empty, cuts=cuts)
        p = train_run(c, prog, tool, n, name, what)
        shown = [l.strip() for t in p.task for l in t.splitlines()
                 if l.strip().startswith("Npara = ")]
        c(what + ": show prints the Npara used on every task",
          len(shown) == n and set(shown) == {"Npara = %d" % npara}, str(shown))
        c(what + ": stripe width %d on every task" % stripe,
          len(p.task) == n and all(t.count("\t\tnStripe=%d\n" % stripe) == 1 for t in p.task),
          str([t.count("\t\tnStripe=") for t in p.task]))
        for k in empty:
            c(what + ": no output records on task %d" % k,
              read(MPI + name + ".out.I%d" % k) == "")
        try:
            checker(c, what, n, name, tool)
        except Skipped:
            skipped = True
    return 77 if skipped else 0


def refusals(c, prog, serial, tool):
    serial_train(c, serial)
    abnormal = "This segmentation has terminated abnormally:\n\tThe status code was -2"
    split(3)
    remove_outputs("mpi_apply_nooutput")
    p = mpirun(3, prog, "mpi_apply_nooutput")
    c("no output fields exit 254", p.returncode == 254, str(p.returncode))
    c("no output fields text", printed(p, "New ZYRMsg <Application mode but no output fields!>"),
      p.stdout[-2000:])
    c("no output fields: the master -2", printed(p, "Main - Task 0 is stopping with status -2", 0))
    c("abnormal end text", printed_err(p, abnormal), p.stderr[-1000:])
    remove_outputs("mpi_testmode")
    p = mpirun(3, prog, "mpi_testmode")
    c("use mode 1 exit 254", p.returncode == 254, str(p.returncode))
    files = ["mpi_testmode.msg"] + ["mpi_testmode.msg.I%d" % k for k in (1, 2)]
    c("use mode 1: 3148 on every task", all("3148" in read(MPI + f) for f in files),
      " | ".join(read(MPI + f) for f in files))
    c("use mode 1 stop lines", stop_lines(p, 3, -2), p.stdout[-2000:])
    # Task 2's partition missing in training: every task learns it when the
    # inputs are open and ends in order.
    split(3)
    os.remove(MPI + "vote.dat.I2")
    remove_outputs("vote_train_mpi")
    p = mpirun(3, prog, "vote_train_mpi")
    c("training: missing partition exit 254", p.returncode == 254, str(p.returncode))
    c("training: missing partition, every task's stop line", stop_lines(p, 3, -2),
      p.stdout[-2000:])
    c("training: missing partition, task 2 names the file",
      "vote.dat.I2" in read(MPI + "vote_train_mpi.lst.I2"), read(MPI + "vote_train_mpi.lst.I2"))
    c("training: missing partition, abnormal end text", printed_err(p, abnormal),
      p.stderr[-1000:])
    # Task 2 cannot create its output file during training: the job ends
    # non-zero and writes no result.
    split(3)
    remove_outputs("vote_train_mpi")
    os.mkdir(MPI + "vote_train_mpi.out.I2")
    p = mpirun(3, prog, "vote_train_mpi")
    c("training: output file impossible exit 254", p.returncode == 254, str(p.returncode))
    c("training: output file impossible, no result",
      not os.path.exists(MPI + "vote_train_mpi.res"))
    last = read(MPI + "vote_train_mpi.lst.I2")
    c("training: output file impossible, task 2's last message",
      "vote_train_mpi.out.I2" in last, last)
    remove_outputs("vote_train_mpi")
    # Task 2 cannot create its output file: a failure that task meets alone.
    split(3)
    remove_outputs("vote_apply_mpi")
    os.mkdir(MPI + "vote_apply_mpi.out.I2")
    p = mpirun(3, prog, "vote_apply_mpi")
    c("output file impossible exit 254", p.returncode == 254, str(p.returncode))
    # The failing task aborts the job: its texts on the error stream may not
    # get through the launcher, its last-message file does.
    last = read(MPI + "vote_apply_mpi.lst.I2")
    c("output file impossible: task 2's last message", last.startswith("2000 -2") and
      "vote_apply_mpi.out.I2" in last, last)
    remove_outputs("vote_apply_mpi")
    split(3)
    os.remove(MPI + "vote.dat.I2")
    remove_outputs("vote_apply_mpi")
    p = mpirun(3, prog, "vote_apply_mpi")
    c("missing partition exit 254", p.returncode == 254, str(p.returncode))
    c("task 2 names the file", "vote.dat.I2" in read(MPI + "vote_apply_mpi.lst.I2"),
      read(MPI + "vote_apply_mpi.lst.I2"))


def hidden(c, prog, serial, tool):
    """Application on 3 tasks where the input result exists only in task 0's
    working directory: the other tasks get what it holds from task 0, and
    the output is the serial application's."""
    root = os.path.abspath(MPI) + "/"
    template = open(HERE + "vote_apply_mpi.par").read().replace(MPI, root)
    weights = "weighting-flags 16\n2 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    first = "handicapped-infants\n"
    actives = template[template.index("active-fields 16\n"):template.index("supplementary-fields")]
    one = "active-fields 1\n" + first

    def par(name, data, model, edits):
        text = template.replace("vote_apply_mpi", name).replace(
            root + "vote.dat\n", data + "\n").replace(
            "input-result-file " + root + "vote_serial_train.res", "input-result-file " + model)
        for old, new in edits:
            text = text.replace(old, new)
        path = root + name + ".par"
        with open(path, "w") as f:
            f.write(text)
        return path

    prog, serial, tool = (os.path.abspath(t) for t in (prog, serial, tool))
    serial_train(c, serial)
    train = open(HERE + "vote_serial_train.par").read()
    with open(root + "hid_train1.par", "w") as f:
        f.write(train.replace("vote_serial_train", "hid_train1").replace(
            train[train.index("active-fields 16\n"):train.index("supplementary-fields")], one))
    p = run(serial, root + "hid_train1.par")
    c("one active field: training", p.returncode == 0, p.stderr)
    p = run(tool, root + "vote_serial_train.res", "--version-2", root + "hid_v2.res")
    c("older result written", p.returncode == 0, p.stderr)
    tcp = {"OMPI_MCA_btl": "self,tcp"}
    # case: model, parameter edits, environment, cuts of the 435 records
    cases = {
        "uneven": ("vote_serial_train.res", [], {}, [0, 60, 300, 435]),
        "tcp": ("vote_serial_train.res", [], tcp, [0, 200, 201, 435]),
        "older result, weights of the parameters": (
            "hid_v2.res", [("weighting-flags 0\n\n", weights)], {}, [0, 145, 290, 435]),
        "newer result, weights of the result": (
            "vote_serial_train.res", [("weighting-flags 0\n\n", weights)], tcp,
            [0, 145, 290, 435]),
        "one active field": ("hid_train1.res", [(actives, one)], {}, [0, 100, 101, 435]),
    }
    whole = os.path.abspath(HERE + "vote.dat")
    rows = open(whole).read().splitlines(True)
    for k, (what, (model, edits, env, cuts)) in enumerate(cases.items()):
        name = "hid%d" % k
        remove_outputs(name + "_serial")
        p = run(serial, par(name + "_serial", whole, root + model, edits))
        c(what + ": serial exit 0", p.returncode == 0, p.stderr)
        want = read(root + name + "_serial.out")
        split(3, rows, base=name + ".dat", cuts=cuts)
        top = root + name + "/"
        for d in ("t0", "others"):
            os.makedirs(top + d, exist_ok=True)
        with open(root + model, "rb") as f, open(top + "t0/model.res", "wb") as g:
            g.write(f.read())
        remove_outputs(name + "_mpi")
        path = par(name + "_mpi", root + name + ".dat", "model.res", edits)
        p = launch("-n", "1", "-wdir", top + "t0", prog, path, ":",
                   "-n", "2", "-wdir", top + "others", prog, path, env=dict(os.environ, **env))
        c(what + ": exit 0", p.returncode == 0, p.stdout[-2000:] + p.stderr[-2000:])
        # A warning (records without a value of the one field) ends with 1.
        c(what + ": stop lines", stop_lines(p, 3, 0) or stop_lines(p, 3, 1) or (
            "one" in what and all(printed(p, "Task %d is stopping with status %d" % (t, t == 0), t)
                                  for t in range(3))), p.stdout[-2000:])
        c(what + ": the others took the result from task 0",
          sum(t.count("ReadResult on  Slave - print field weights") for t in p.task) == 2 and
          sum(t.count("Mdl::sendValWeight - sent status=0") for t in p.task) == 1, p.stdout[-2000:])
        got = outputs(name + "_mpi", 3)
        c(what + ": equals serial", got == want and len(want.splitlines()) == 435,
          "%d of %d lines" % (len(got.splitlines()), len(want.splitlines())))
        if "weights" in what:
            remove_outputs(name + "_plain")
            run(serial, par(name + "_plain", whole, root + model, []))
            plain = read(root + name + "_plain.out")
            # An older result takes the parameter file's weights; a newer
            # one brings its own and the parameter file's do not count.
            c(what + ": the parameter file's weights count only for the older",
              plain != "" and (plain != want) == ("older" in what))
    # Task 0 cannot read the result either: every task ends with the failure
    # in order, none waits for a broadcast.
    top = root + "hid_none/"
    for d in ("t0", "others"):
        os.makedirs(top + d, exist_ok=True)
    remove_outputs("hid_none_mpi")
    path = par("hid_none_mpi", root + "hid0.dat", "model.res", [])
    p = launch("-n", "1", "-wdir", top + "t0", prog, path, ":", "-n", "2", "-wdir",
               top + "others", prog, path)
    c("no result anywhere: exit not 0", p.returncode != 0, p.stdout[-2000:])
    c("no result anywhere: every task stops with its status",
      all(printed(p, "Task %d is stopping with status -" % t, t) for t in range(3)),
      p.stdout[-2000:])
    c("no result anywhere: 3112 on task 0", 3112 in [
        int(l.split()[0]) for l in read(root + "hid_none_mpi.msg").splitlines()
        if l[:1].isdigit()], read(root + "hid_none_mpi.msg"))
    c("no result anywhere: the abnormal end text",
      printed_err(p, "This segmentation has terminated abnormally"), p.stderr[-2000:])

def main():
    group, prog, serial, tool = sys.argv[1:5]
    # The programs write their message and status files there from the first run.
    os.makedirs(MPI, exist_ok=True)
    c = Check()
    groups = {"apply": apply, "train1": train1, "refusals": refusals, "train": train,
              "chunks": chunks, "hidden": hidden}
    status = groups[group](c, prog, serial, tool)
    for args in PAST_BOUND:
        c("bounded run ends within %d s" % BOUND, False, args)
    print("%d passed, %d failed" % (c.passed, c.failed))
    if c.failed:
        sys.exit(1)
    if status == 77:
        print("check_clusters.py skipped: pandas is missing")
    sys.exit(status or 0)


if __name__ == "__main__":
    main()
