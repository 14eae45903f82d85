#!/usr/bin/python3
"""A result or an output table that cannot be written is never reported as
written, and the earlier file of its name stays whole: one table of the
programs that write them, each row run in these groups.

  full    the result, then the output records, on a 256 KiB file system
          with 4 KiB free and with none: a non-zero exit, a numbered
          message with the system's reason, the earlier file byte for
          byte, no temporary beside it
  dir     the result in a directory the user cannot write (run as nobody
          from a copy of the program it can reach): a non-zero exit and a
          numbered message that names the directory
  killed  kill -9 of an application while it writes its output table (its
          data come through a FIFO that the test feeds): the earlier table
          whole, no temporary
  mpi     the MPI variants on 2 tasks, the result and then the task files
          of the output table on the full file system
  mpi_killed  kill -9 of task 0 of an application on 2 tasks while it writes
          its output table: every task's earlier file whole

Usage: full_disk_check.py GROUP [MPIEXEC]. Needs ZYR_BIN_DIR, ZYR_BUILD_DIR
and ZYR_SOURCE_DIR. Runs as root (the small file system is a tmpfs mount);
elsewhere it skips (77). Every run is bounded; nothing is polled.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["ZYR_SOURCE_DIR"], "tests", "support"))
from zyrcheck import Check  # noqa: E402
import zyrprocs  # noqa: E402
from zyrprocs import SmallFs, as_nobody, holds_temporary, raw, strays, task_pids  # noqa: E402

SRC = os.environ["ZYR_SOURCE_DIR"]
# Where the programs read the committed fixtures: the checkout, or a copy
# that the user of the closed-directory runs can read (a checkout may lie in
# a directory only its owner enters).
DATA = SRC
BIN = os.environ["ZYR_BIN_DIR"]
BUILD = os.environ["ZYR_BUILD_DIR"]
BOUND = 120
NOSPACE = "No space left on device"
check = Check()


def run(cmd, env=None, preexec=None, cwd=None, timeout=BOUND):
    r = zyrprocs.bounded_run(cmd, timeout, env=env, preexec=preexec, cwd=cwd)
    if r.returncode == -999:
        check("run ends within %d s: %s" % (timeout, " ".join(cmd)[:160]), False)
    return r


def earlier(path):
    data = b"the file of an earlier run\n" + b"x" * 3000 + b"\n"
    with open(path, "wb") as f:
        f.write(data)
    return data


def numbered_lines(*texts):
    out = []
    for t in texts:
        for line in t.split("\n"):
            w = line.split(" ", 1)
            if len(w) == 2 and w[0].lstrip("EW").isdigit() and len(w[0].lstrip("EW")) == 4:
                out.append(line)
    return out


def reachable(tmp, program):
    return zyrprocs.reachable(tmp, program, BIN, BUILD)


# --- parameter files -----------------------------------------------------------

def rewrite(template, work, result, out_dir, sub=None, input_result=None, at_src=None):
    """A committed parameter file with its message files in work, its
    result at result, its output table and description in out_dir and its
    data files made absolute."""
    text = open(os.path.join(SRC, template)).read()
    text = text.replace("@SRC@", at_src or os.path.dirname(os.path.join(DATA, template)))
    for old, new in (sub or {}).items():
        assert old in text, (template, old)
        text = text.replace(old, new)
    lines = text.split("\n")
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        key, _, value = line.partition(" ")
        if key in ("message-file", "last-message-file", "trace-file", "status-file"):
            line = "%s %s" % (key, os.path.join(work, os.path.basename(value)))
        elif key == "working-directory":
            line = "%s %s/" % (key, work)
        elif key == "result-file":
            line = "%s %s" % (key, result)
        elif key == "input-result-file":
            line = "%s %s" % (key, input_result)
        elif key == "output-parameter-file":
            out.append("%s %s" % (key, os.path.join(out_dir, os.path.basename(value))))
            i += 1
            line = os.path.join(out_dir, os.path.basename(lines[i]))
        elif key == "datafiles":
            out.append(line)
            for k in range(int(value)):
                i += 1
                out.append(os.path.join(DATA, lines[i]))
            i += 1
            continue
        out.append(line)
        i += 1
    name = os.path.basename(template)
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write("\n".join(out))
    os.chmod(path, 0o644)
    return path


def output_of(par):
    lines = open(par).read().split("\n")
    for k, line in enumerate(lines):
        if line.startswith("output-parameter-file "):
            return lines[k + 1]
    return None


def message_file(par):
    for line in open(par).read().split("\n"):
        if line.startswith("message-file "):
            return line.split(" ", 1)[1]
    return None


# --- the programs ----------------------------------------------------------------
# A row: its name, the program, what it writes ("result", "output"), the row
# that trains the model it applies, and its maker: (work, result, out_dir,
# trained) -> the command (run in work) and its message file (None: the
# messages go to stderr).

def committed(template, args=("{par}",)):
    def make(row, work, result, out_dir, trained):
        par = rewrite(template, work, result, out_dir, input_result=trained.get(row["needs"]))
        return [os.path.join(BIN, row["program"])] + [a.replace("{par}", par) for a in args], \
            message_file(par), output_of(par)
    return make


_spine = {}


def stats_pca(row, work, result, out_dir, trained):
    if not _spine:
        _spine["__file__"] = path =  os.path.join(SRC, "tests", "stats", "spine_check.py")
        with open(path) as f:
            exec(compile(f.read().split("\nif __name__ ==")[0], path, "exec"), _spine)
    cols = _spine["COLUMNS"]["usarrests.dat"]
    source = _spine["data_source"](os.path.join(DATA, "tests", "stats", "data", "usarrests.dat"),
                                   cols)
    par = _spine["parameter_file"](work, _spine["pca_part"](cols, result=result), source,
                                   name="run")
    out = os.path.join(out_dir, "run.out.dat")
    text = open(par).read().replace(
        "output-parameter-file run.out.par\nrun.out.dat",
        "output-parameter-file %s\n%s" % (os.path.join(out_dir, "run.out.par"), out))
    with open(par, "w") as f:
        f.write(text)
    os.chmod(par, 0o644)
    return [os.path.join(BIN, "zyrstats"), par, "2"], os.path.join(work, "run.err"), out


def assoc_seq(row, work, result, out_dir, trained):
    # 400 customers of 5 transactions each.
    data = os.path.join(work, "c.data")
    if not os.path.exists(data):
        tools = os.path.join(BUILD, "tests")
        rows = run([os.path.join(tools, "zyr_baskets"), "5", "2000", "60"]).stdout.decode()
        txt = os.path.join(work, "c.txt")
        with open(txt, "w") as f:
            for line in rows.split("\n"):
                w = line.split()
                if w:
                    f.write(" ".join([str((int(w[1]) + 4) // 5)] + w[1:]) + "\n")
        run([os.path.join(tools, "zyrassoc_fixture"), "data", txt, data])
        os.chmod(data, 0o644)
    return [os.path.join(BIN, "zyrassoc"), "-data", data, "-seq", "-supcnt", "40", "-out",
            result], None, None


def tree2c(row, work, result, out_dir, trained):
    return [os.path.join(BIN, "zyrtree2c"), os.path.join(DATA, "tests", "tree", "iris_rpart.res"),
            result], None, None


def prep_copy(row, work, result, out_dir, trained):
    data = os.path.join(work, "in.dat")
    with open(data, "w") as f:
        f.write("".join("r%03d%03d\n" % (k % 1000, k % 7) for k in range(2000)))
    os.chmod(data, 0o644)
    out = os.path.join(out_dir, "copy.dat")
    lines = ["Version   6.0", "TB-Version  6.1.0", "settings-name", "copy",
             "algorithm CopyRecordsToFile"]
    for key, suffix in (("message-file", "msg"), ("last-message-file", "last"),
                        ("trace-file", "trc")):
        lines.append("%s %s/copy.%s" % (key, work, suffix))
    lines += ["trace-level 0", "status-file %s/copy.sts" % work, "mining-class-type 60",
              "value-mappings 0", "discretizations 0", "name-mappings 0", "data-source", "IN",
              "datatype UVXFILE", "datafiles 1", data, "recllen 8", "datafields 2", "A",
              "cat single 1 1 4", "B", "cat single 1 5 7", "computed-fields 0",
              "record-filter-disjunctions 0", "output", "OUT", "datatype UVXFILE",
              "output-parameter-file %s.par" % out, out]
    lines += ["BBB2ABB4AFAFB3", "Version 0.3", "3", "NODB", "ZYRTEST", "unused",
              "CopyRecordsToFile", "", "", "0", "", "", "4", "0", "0", "", "", ""]
    par = os.path.join(work, "copy.par")
    with open(par, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.chmod(par, 0o644)
    return [os.path.join(BIN, "zyrprepfn"), "-f", "CRF", "-p", par], \
        os.path.join(work, "copy.msg"), out


def export_c(row, work, result, out_dir, trained):
    return [os.path.join(BIN, row["program"]), "-exportC", trained[row["needs"]], result], \
        None, None


def row(name, program, writes, make, needs=None, numbered=True, kill=None):
    r = {"name": name, "program": program, "writes": writes, "make": make, "needs": needs,
         "numbered": numbered}
    if kill:
        r["kill"] = kill
    return r


NEURAL = "tests/neural/"
ROWS = [
    row("zyrdclus train", "zyrdclus", ("result", "output"),
        committed("tests/democlus/vote_serial_train.par")),
    row("zyrdclus apply", "zyrdclus", ("output",),
        committed("tests/democlus/vote_serial_apply.par"), needs="zyrdclus train",
        kill=("output",)),
    row("zyrnclass train", "zyrnclass", ("result", "output"),
        committed(NEURAL + "predict/class-train.par")),
    row("zyrnclass apply", "zyrnclass", ("output",),
        committed(NEURAL + "predict/class-apply.par"), needs="zyrnclass train",
        kill=("output",)),
    row("zyrnpred train", "zyrnpred", ("result",), committed(NEURAL + "predict/pred-train.par")),
    row("zyrnpred apply", "zyrnpred", ("output",), committed(NEURAL + "predict/pred-apply.par"),
        needs="zyrnpred train", kill=("output",)),
    row("zyrnclus train", "zyrnclus", ("result", "output"),
        committed(NEURAL + "kohonen/clus-train.par")),
    row("zyrnclus apply", "zyrnclus", ("output",), committed(NEURAL + "kohonen/clus-apply.par"),
        needs="zyrnclus train"),
    row("zyrrbf train", "zyrrbf", ("result", "output"), committed("tests/rbf/cpu/cpu.par")),
    row("zyrrbf synth train", "zyrrbf", ("result",), committed("tests/rbf/fit/train.par")),
    row("zyrrbf apply", "zyrrbf", ("output",), committed("tests/rbf/fit/app.par"),
        needs="zyrrbf synth train", kill=("output",)),
    row("zyrdesc", "zyrdesc", ("result", "output"), committed("tests/descstat/iris_desc.par")),
    # Figures only: what the MPI variant offers.
    row("zyrdesc figures", "zyrdesc", ("result",), committed("tests/descstat/iris_num.par")),
    row("zyrsimseq", "zyrsimseq", ("result",),
        committed("tests/simseq/shapes.par", ("-par", "{par}"))),
    row("zyrstats pca", "zyrstats", ("result", "output"), stats_pca),
    row("zyrassoc -seq", "zyrassoc", ("result",), assoc_seq),
    row("zyrprepfn CRF", "zyrprepfn", ("output",), prep_copy, kill=("output",)),
    row("zyrnclass -exportC", "zyrnclass", ("result",), export_c, needs="zyrnclass train"),
    row("zyrnpred -exportC", "zyrnpred", ("result",), export_c, needs="zyrnpred train"),
    # Its messages carry no numbers: the reason is checked.
    row("zyrtree2c", "zyrtree2c", ("result",), tree2c, numbered=False),
]


def train_all(tmp):
    """The models the application rows read."""
    trained = {}
    for r in ROWS:
        if r["name"] in [x["needs"] for x in ROWS]:
            d = os.path.join(tmp, "trained", r["name"].replace(" ", "_"))
            os.makedirs(d)
            res = os.path.join(d, "model.res")
            cmd, _, _ = r["make"](r, d, res, d, trained)
            p = run(cmd, cwd=d)
            check("%s: the model for its application (%d)" % (r["name"], p.returncode),
                  p.returncode == 0 and os.path.exists(res), p.stderr)
            trained[r["name"]] = res
    return trained


def messages(proc, msgs):
    text = open(msgs, errors="replace").read() if msgs and os.path.exists(msgs) else ""
    return text, proc.stderr.decode(errors="replace")


def told(r, proc, msgs, words):
    """The lines that tell the failure: numbered ones in the message file or
    on stderr that hold all words (any line for a program without numbers)."""
    text, err = messages(proc, msgs)
    lines = numbered_lines(text, err) if r["numbered"] else (text + err).split("\n")
    return [m for m in lines if all(w in m for w in words)], lines


def full_case(r, label, cmd, msgs, work, target, fs, free, size):
    """One run with target (the result or the output table) on the full
    file system. With 4 KiB free a file that fits may be written: then it
    is the whole file of the reference run."""
    good = earlier(target)
    fs.fill(free)
    p = run(cmd, cwd=work)
    left = strays(os.path.dirname(target), os.path.basename(target))
    if free and p.returncode == 0 and size <= free:
        check("%s: written whole (%d bytes), no temporary" % (label, size),
              os.path.getsize(target) == size and left == [], left)
    else:
        said, lines = told(r, p, msgs, [NOSPACE])
        check("%s: non-zero exit (%d)" % (label, p.returncode), p.returncode not in (0, -999))
        check("%s: a message with '%s'" % (label, NOSPACE), said != [], lines)
        check("%s: the earlier file whole, no temporary" % label,
              raw(target) == good and left == [], (left, (raw(target) or b"")[:80]))
    fs.empty()


def group_full(tmp, mpiexec):
    trained = train_all(tmp)
    fs = SmallFs(os.path.join(tmp, "small"))
    if not fs.mounted:
        print("no tmpfs mount here")
        return 77
    try:
        for r in ROWS:
            work = os.path.join(tmp, r["name"].replace(" ", "_"))
            os.makedirs(work)
            # A reference run: what the row writes, and how much.
            res = os.path.join(work, "r.res")
            cmd, msgs, out = r["make"](r, work, res, work, trained)
            p = run(cmd, cwd=work)
            sizes = {"result": os.path.getsize(res) if os.path.exists(res) else None,
                     "output": os.path.getsize(out) if out and os.path.exists(out) else None}
            check("%s: the reference run (%d) writes its %s" % (r["name"], p.returncode,
                                                                 " and ".join(r["writes"])),
                  p.returncode == 0 and all(sizes[w] is not None for w in r["writes"]),
                  (sizes, p.stderr))
            for what in r["writes"]:
                res_dir = fs.path if what == "result" else work
                out_dir = fs.path if what == "output" else work
                res = os.path.join(res_dir, "r.res")
                cmd, msgs, out = r["make"](r, work, res, out_dir, trained)
                target = res if what == "result" else out
                for free in (4096, 0):
                    full_case(r, "%s, %s, %s" % (r["name"], what,
                                                 "4 KiB free" if free else "no room"),
                              cmd, msgs, work, target, fs, free, sizes[what])
        # The message file on the full file system, the result in a
        # directory that does not exist: the messages reach stderr.
        r = [x for x in ROWS if x["name"] == "zyrdclus train"][0]
        work = os.path.join(tmp, "messages")
        os.makedirs(work)
        res = os.path.join(tmp, "missing", "r.res")
        cmd, msgs, out = r["make"](r, work, res, work, trained)
        edit_key(cmd[-1], "message-file", os.path.join(fs.path, "m.msg"))
        fs.fill(0)
        p = run(cmd, cwd=work)
        lines = numbered_lines(p.stderr.decode(errors="replace"))
        check("message file on the full file system: non-zero exit (%d)" % p.returncode,
              p.returncode not in (0, -999))
        check("message file on the full file system: the messages on stderr",
              [m for m in lines if m.startswith("2023 ") and res in m] != [], lines)
        fs.empty()
    finally:
        fs.close()
    return 0


def edit_key(par, key, value):
    lines = open(par).read().split("\n")
    lines = ["%s %s" % (key, value) if l.startswith(key + " ") else l for l in lines]
    with open(par, "w") as f:
        f.write("\n".join(lines))


def readable_fixtures(tmp):
    """A copy of the fixtures the rows read, open to every user."""
    global DATA
    DATA = os.path.join(tmp, "src")
    for part in ("democlus", "neural", "rbf", "descstat", "simseq", os.path.join("stats", "data"),
                 "tree"):
        shutil.copytree(os.path.join(SRC, "tests", part), os.path.join(DATA, "tests", part),
                        ignore=shutil.ignore_patterns("__pycache__"))
    for root, dirs, files in os.walk(DATA):
        os.chmod(root, 0o755)
        for f in files:
            os.chmod(os.path.join(root, f), 0o644)


def group_dir(tmp, mpiexec):
    os.chmod(tmp, 0o755)
    readable_fixtures(tmp)
    trained = train_all(tmp)
    for root, dirs, files in os.walk(os.path.join(tmp, "trained")):
        os.chmod(root, 0o755)
        for f in files:
            os.chmod(os.path.join(root, f), 0o644)
    closed = os.path.join(tmp, "closed")
    os.makedirs(closed)
    os.chmod(closed, 0o755)
    for r in ROWS:
        work = os.path.join(tmp, r["name"].replace(" ", "_"))
        os.makedirs(work)
        os.chmod(work, 0o777)
        for what in r["writes"]:
            res = os.path.join(closed if what == "result" else work, "r.res")
            cmd, msgs, out = r["make"](r, work, res, closed if what == "output" else work,
                                       trained)
            target = res if what == "result" else out
            program, env = reachable(tmp, r["program"])
            cmd[0] = program
            p = run(cmd, env=env, preexec=as_nobody, cwd=work)
            said, lines = told(r, p, msgs, [])
            named = [m for m in said if target in m or closed in m]
            reason = [m for m in said if "Permission denied" in m]
            label = "%s, %s in a closed directory" % (r["name"], what)
            check("%s: non-zero exit (%d)" % (label, p.returncode), p.returncode not in (0, -999))
            check("%s: messages name the file and the reason" % label,
                  named != [] and reason != [], lines)
            check("%s: nothing written there" % label, os.listdir(closed) == [],
                  os.listdir(closed))
    return 0


class Alarm:
    """Ends a blocking open of a FIFO that nobody opens within the bound."""

    def __init__(self, bound=BOUND):
        self.bound = bound

    def __enter__(self):
        def fire(*_):
            raise TimeoutError()
        self.old = signal.signal(signal.SIGALRM, fire)
        signal.alarm(self.bound)

    def __exit__(self, *exc):
        signal.alarm(0)
        signal.signal(signal.SIGALRM, self.old)
        return False


def piped(par, fifo):
    """The parameter file with its data read by a command from fifo."""
    lines = open(par).read().split("\n")
    k = lines.index("datatype UVXFILE")
    assert lines[k + 1] == "datafiles 1", par
    data = lines[k + 2]
    lines[k:k + 3] = ["datatype PIPE", "command cat %s" % fifo]
    with open(par, "w") as f:
        f.write("\n".join(lines))
    return open(data, "rb").read()


def feed_until(fd, rows, held, pieces=32):
    """Writes rows to fd piece by piece; once a piece has gone through (more
    than the pipes between hold) and held() says that the program holds its
    temporary, stops there and gives True. A slow program on a loaded
    machine is caught at a later piece, not missed."""
    step = max(len(rows) // pieces, 1)
    for at in range(0, len(rows), step):
        os.write(fd, rows[at:at + step])
        if at + step < len(rows) and held():
            return True
    return False


def killed_case(label, cmd, work, fifo, rows, target):
    """Runs cmd, whose data come from fifo, and feeds each opening of the
    FIFO. Once a program that holds the target's temporary has taken part
    of an opening's records, it is killed with SIGKILL."""
    good = earlier(target)
    e = dict(os.environ)
    e.pop("ZYR_DEBUG", None)
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=e,
                            cwd=work, start_new_session=True)
    d, name = os.path.dirname(target), os.path.basename(target)
    killed = False
    for opening in range(6):
        try:
            with Alarm():
                fd = os.open(fifo, os.O_WRONLY)
        except TimeoutError:
            break
        try:
            if feed_until(fd, rows, lambda: holds_temporary(proc.pid, d, name)):
                os.kill(proc.pid, signal.SIGKILL)
                killed = True
        except OSError:
            pass
        os.close(fd)
        if killed:
            break
    check("%s: killed while it held the temporary" % label, killed)
    if not killed:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except OSError:
            pass
    try:
        proc.communicate(timeout=BOUND)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.communicate()
        check("%s: the run ends" % label, False)
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except OSError:
        pass
    check("%s: the earlier file whole, no temporary" % label,
          raw(target) == good and strays(d, name) == [], strays(d, name))


def group_killed(tmp, mpiexec):
    trained = train_all(tmp)
    for r in ROWS:
        if "kill" not in r:
            continue
        work = os.path.join(tmp, r["name"].replace(" ", "_"))
        os.makedirs(work)
        for what in r["kill"]:
            dest = os.path.join(work, what)
            os.makedirs(dest)
            res = os.path.join(dest if what == "result" else work, "r.res")
            cmd, msgs, out = r["make"](r, work, res, dest if what == "output" else work,
                                       trained)
            fifo = os.path.join(work, what + ".fifo")
            os.mkfifo(fifo)
            par = [a for a in cmd if a.endswith(".par")][0]
            data = piped(par, fifo)
            # Enough records that the first half passes the pipes between.
            rows = data * (1 + (2 << 20) // len(data))
            killed_case("%s, %s" % (r["name"], what), cmd, work, fifo, rows,
                        res if what == "result" else out)
    return 0


MPI_ROWS = ["zyrdclus train", "zyrdclus apply", "zyrnclass train", "zyrnclass apply",
            "zyrnpred train", "zyrnclus train", "zyrrbf apply", "zyrdesc figures"]
MPI_ENV = {"OMPI_MCA_pml": "ob1", "OMPI_MCA_btl": "self,vader,tcp",
           "OMPI_MCA_btl_vader_single_copy_mechanism": "none", "OMPI_ALLOW_RUN_AS_ROOT": "1",
           "OMPI_ALLOW_RUN_AS_ROOT_CONFIRM": "1"}


def on_two_tasks(r, mpiexec):
    """The row's MPI variant on 2 tasks, its data in two parts."""
    def make(row, work, result, out_dir, trained):
        cmd, msgs, out = r["make"](r, work, result, out_dir, trained)
        par = [a for a in cmd if a.endswith(".par")][0]
        lines = open(par).read().split("\n")
        k = lines.index("datatype UVXFILE")
        rows = open(lines[k + 2]).read().splitlines(True)
        base = os.path.join(work, "parts.dat")
        for task in (0, 1):
            with open("%s.I%d" % (base, task), "w") as f:
                f.writelines(rows[task * len(rows) // 2:(task + 1) * len(rows) // 2])
        lines[k + 2] = base
        with open(par, "w") as f:
            f.write("\n".join(lines))
        return [mpiexec, "-n", "2", cmd[0] + "p"] + cmd[1:], msgs, out
    return make


def group_mpi(tmp, mpiexec):
    os.environ.update(MPI_ENV)
    trained = train_all(tmp)
    fs = SmallFs(os.path.join(tmp, "small"))
    if not fs.mounted:
        return 77
    try:
        for r in ROWS:
            if r["name"] not in MPI_ROWS:
                continue
            make = on_two_tasks(r, mpiexec)
            work = os.path.join(tmp, r["name"].replace(" ", "_"))
            os.makedirs(work)
            for what in r["writes"]:
                res = os.path.join(fs.path if what == "result" else work, "r.res")
                cmd, msgs, out = make(r, work, res, fs.path if what == "output" else work,
                                      trained)
                targets = [res] if what == "result" else [out, out + ".I0", out + ".I1"]
                goods = [earlier(f) for f in targets]
                fs.fill(0)
                p = run(cmd, cwd=work)
                text = "".join(open(os.path.join(work, f), errors="replace").read()
                               for f in os.listdir(work)
                               if msgs and f.startswith(os.path.basename(msgs)))
                lines = numbered_lines(text, p.stderr.decode(errors="replace"))
                label = "%s on 2 tasks, %s, no room" % (r["name"], what)
                check("%s: non-zero exit (%d)" % (label, p.returncode),
                      p.returncode not in (0, -999))
                check("%s: a message with '%s'" % (label, NOSPACE),
                      [m for m in lines if NOSPACE in m] != [], lines)
                left = [s for f in targets for s in strays(fs.path, os.path.basename(f))
                        if s not in [os.path.basename(x) for x in targets]]
                check("%s: the earlier files whole, no temporary" % label,
                      [raw(f) for f in targets] == goods and left == [], left)
                fs.empty()
    finally:
        fs.close()
    return 0


def task_of(launcher, program, rank):
    for p in task_pids(launcher):
        try:
            if os.path.basename(os.readlink("/proc/%d/exe" % p)) != program:
                continue
            env = open("/proc/%d/environ" % p, "rb").read().split(b"\0")
        except OSError:
            continue
        if ("OMPI_COMM_WORLD_RANK=%d" % rank).encode() in env:
            return p
    return None


def group_mpi_killed(tmp, mpiexec):
    """kill -9 of task 0 of an application on 2 tasks while it writes its
    output table (its data come through a FIFO); task 1, done with its
    smaller part, has closed its own file and waits: it must not put it in
    place. (Task 1 killed there has given its word already: task 0 puts its
    file in place before the job ends.)"""
    os.environ.update(MPI_ENV)
    trained = train_all(tmp)
    for r in ROWS:
        if r["name"] not in ("zyrdclus apply", "zyrnclass apply"):
            continue
        for victim in (0,):
            work = os.path.join(tmp, "%s_%d" % (r["name"].replace(" ", "_"), victim))
            os.makedirs(work)
            cmd, msgs, out = on_two_tasks(r, mpiexec)(r, work, os.path.join(work, "r.res"),
                                                      work, trained)
            par = [a for a in cmd if a.endswith(".par")][0]
            lines = open(par).read().split("\n")
            k = lines.index("datatype UVXFILE")
            base = lines[k + 2]
            data = open(base + ".I0", "rb").read()
            rows = data * (1 + (2 << 20) // len(data))
            os.remove(base + ".I0")
            os.mkfifo(base + ".I0")
            lines[k:k + 3] = ["datatype PIPE", "command cat %s.I$OMPI_COMM_WORLD_RANK" % base]
            with open(par, "w") as f:
                f.write("\n".join(lines))
            targets = [out, out + ".I0", out + ".I1"]
            goods = [earlier(f) for f in targets]
            proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    cwd=work, start_new_session=True)
            program = os.path.basename(cmd[3])
            killed = False
            for opening in range(6):
                try:
                    with Alarm():
                        fd = os.open(base + ".I0", os.O_WRONLY)
                except TimeoutError:
                    break
                def held():
                    task0 = task_of(proc.pid, program, 0)
                    return bool(task0) and holds_temporary(task0, work,
                                                           os.path.basename(out) + ".I0")
                try:
                    if feed_until(fd, rows, held):
                        os.kill(task_of(proc.pid, program, victim), signal.SIGKILL)
                        killed = True
                except (OSError, TypeError):
                    pass
                os.close(fd)
                if killed:
                    break
            label = "%s on 2 tasks, task %d killed" % (r["name"], victim)
            check("%s: while task 0 held its temporary" % label, killed)
            try:
                proc.communicate(timeout=BOUND)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.communicate()
                check("%s: the job ends" % label, False)
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except OSError:
                pass
            check("%s: the job ends non-zero (%s)" % (label, proc.returncode),
                  proc.returncode != 0)
            left = [s for f in targets for s in strays(work, os.path.basename(f))
                    if s not in [os.path.basename(x) for x in targets]]
            check("%s: the earlier files whole, no temporary" % label,
                  [raw(f) for f in targets] == goods and left == [],
                  (left, [os.path.basename(f) for f, g in zip(targets, goods) if raw(f) != g]))
    return 0


def run_groups(groups, prefix, needs):
    """Runs the check group named on the command line (the function
    group_NAME among groups) in a new temporary folder, and exits with its
    result; 77 (skipped) without root, which needs gives the reasons of."""
    group = sys.argv[1]
    mpiexec = sys.argv[2] if len(sys.argv) > 2 else "mpiexec"
    if os.geteuid() != 0:
        print("needs root (%s)" % needs)
        sys.exit(77)
    tmp = tempfile.mkdtemp(prefix=prefix)
    try:
        status = groups["group_" + group](tmp, mpiexec)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if status == 77:
        sys.exit(77)
    print("%s: %d passed, %d failed" % (group, check.passed, check.failed))
    sys.exit(1 if check.failed else 0)


def main():
    run_groups(globals(), "fulldisk-", "tmpfs mounts, runs as nobody")


if __name__ == "__main__":
    main()
