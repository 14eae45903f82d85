#!/usr/bin/python3
"""No record lost unseen, no failure that reads as a success: one table of
cases, each the input of a fault and what must come out of it.

  tree_pipe        a pipe whose command gives fewer records on its third run
  tree_full        the tree's result on a full file system (4 KiB free, none)
  tree_dir         the tree's result in a directory the user cannot write
  assoc_full       the association result on a full file system
  assoc_dir        the association result in a directory the user cannot write
  assocp_damaged   zyrassocp -data with a damaged part on task 1, both tasks
                   pinned to one core, 10 runs
  assocp_split     a transaction in the parts of two tasks among many
  killed_task      kill -9 of one task of zyrassocp and of zyrtreep
  no_bin_dir       the programs without ZYR_BIN_DIR
  db_nonfinite     NaN and infinities from a table against a flat file
  db_subquery      a subquery selection on a table keyed on the transaction

Usage: unseen_check.py MPIEXEC CASE. Needs ZYR_BIN_DIR, ZYR_BUILD_DIR and
ZYR_SOURCE_DIR; the db cases need the cluster of the fixture vantra_db. Every
run is bounded: a run that passes its bound is a failure. Nothing is polled:
the cases wait for process ends and FIFO openings.
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["ZYR_SOURCE_DIR"], "tests", "support"))
import zyrprocs  # noqa: E402
from zyrprocs import SmallFs, as_nobody, holds_temporary, raw, strays, task_pids  # noqa: E402

SRC = os.environ["ZYR_SOURCE_DIR"]
BIN = os.environ["ZYR_BIN_DIR"]
TOOLS = os.path.join(os.environ["ZYR_BUILD_DIR"], "tests")
TREE_TESTS = os.path.join(SRC, "tests", "tree")
BOUND = 240
FAILED = []

# The tree's parameter-file writer; its main is left out.
_growth = {"__file__": os.path.join(TREE_TESTS, "tree_growth_check.py")}
with open(_growth["__file__"]) as f:
    exec(compile(f.read().rsplit("\nmain()", 1)[0], "tree_growth_check.py", "exec"), _growth)
tree_par = _growth["par"]


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    sys.stdout.flush()
    if not cond:
        FAILED.append(what)


def run(cmd, env=None, unset=(), timeout=BOUND, preexec=None, cwd=None):
    r = zyrprocs.bounded_run(cmd, timeout, env=env, unset=unset, preexec=preexec, cwd=cwd)
    if r.returncode == -999:
        check(False, "bounded run ends within %d s: %s" % (timeout, " ".join(cmd)[:160]))
    return r


def text(path):
    return open(path, errors="replace").read() if os.path.exists(path) else ""


def earlier(path):
    data = b"ZYR-RESULT-TYPE 1\nthe result of an earlier run\n" + b"x" * 3000 + b"\n"
    with open(path, "wb") as f:
        f.write(data)
    return data


def edit(path, old, new):
    t = open(path).read()
    assert old in t, (path, old)
    with open(path, "w") as f:
        f.write(t.replace(old, new))


# --- file systems and users ---------------------------------------------------

def fsize_limit(limit):
    def set_limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    return set_limit


def closed_dir(tmp, name):
    """A directory the runs cannot write, and the preexec that runs them as a
    user for whom it is so (nobody when the test runs as root)."""
    d = os.path.join(tmp, name)
    os.makedirs(d, exist_ok=True)
    if os.geteuid() == 0:
        os.chmod(d, 0o755)
        return d, as_nobody
    os.chmod(d, 0o555)
    return d, None


def reachable(tmp, program, preexec):
    """The program where the user of preexec can run it, and the
    environment of its run."""
    if preexec is None:
        return os.path.join(BIN, program), {}
    return zyrprocs.reachable(tmp, program, BIN, os.environ["ZYR_BUILD_DIR"])


def open_dir(tmp, name):
    """A directory every user may write (message files of the runs)."""
    d = os.path.join(tmp, name)
    os.makedirs(d, exist_ok=True)
    os.chmod(d, 0o777)
    return d


def lines_of(path):
    return [l for l in text(path).split("\n") if l]


def numbered(lines, number):
    return [l for l in lines if l.startswith("%d " % number)]


# --- association fixtures ------------------------------------------------------

def baskets(d, name, seed, count, items, shift=0):
    """name.txt and its binary form name.data: count generated baskets."""
    out = run([os.path.join(TOOLS, "zyr_baskets"), str(seed), str(count), str(items)])
    rows = out.stdout.decode().split("\n")
    if shift:
        shifted = []
        for r in rows:
            w = r.split()
            if w:
                shifted.append(" ".join([str(int(w[0]) + shift), str(int(w[1]) + shift)] + w[2:]))
        rows = shifted
    txt = os.path.join(d, name + ".txt")
    with open(txt, "w") as f:
        f.write("\n".join(r for r in rows if r) + "\n")
    data = os.path.join(d, name + ".data")
    run([os.path.join(TOOLS, "zyrassoc_fixture"), "data", txt, data])
    return txt, data


def assoc_par(d, name, flat, result):
    """A parameter file over a flat file of (transaction, item) records."""
    t = ["Version   6.0", "TB-Version  6.1.0", "settings-name", "Baskets",
         "algorithm assoc-seqpat"]
    for k, s in (("message-file", "err"), ("last-message-file", "lst"), ("trace-file", "trc")):
        t.append("%s %s/%s.%s" % (k, d, name, s))
    t += ["trace-level 0", "status-file %s/%s.sts" % (d, name), "mining-class-type 1",
          "value-mappings 0", "discretizations 0", "name-mappings 0", "data-source", "Baskets",
          "datatype UVXFILE", "datafiles 1", flat, "recllen 20", "datafields 2", "T",
          "cat single 1 1 10", "I", "cat single 1 12 20", "computed-fields 0",
          "record-filter-disjunctions 0", "sequential-patterns 0", "name-mappings 0",
          "taxonomy-paths 0", "transaction-id-field T", "item-id-field I",
          "result-file " + result]
    path = os.path.join(d, name + ".par")
    with open(path, "w") as f:
        f.write("\n".join(t) + "\n")
    return path


def flat_rows(txt):
    out = []
    for line in open(txt):
        w = line.split()
        for item in w[2:]:
            out.append("%-10s %s\n" % (w[1], "i" + item))
    return "".join(out)


# --- cases ---------------------------------------------------------------------

def case_tree_pipe(mpiexec, tmp):
    data = os.path.join(TREE_TESTS, "iris.dat")
    for shrink, want in ((True, "fewer records on the third run"), (False, "the same records")):
        d = os.path.join(tmp, "shrink" if shrink else "steady")
        os.makedirs(d)
        counter = os.path.join(d, "runs")
        gen = os.path.join(d, "gen.sh")
        with open(gen, "w") as f:
            f.write('n=$(cat "%s" 2>/dev/null || echo 0); n=$((n + 1)); echo $n >"%s"\n'
                    % (counter, counter))
            f.write('if [ $n -ge 3 ] && [ %d = 1 ]; then head -n 100 "%s"; else cat "%s"; fi\n'
                    % (1 if shrink else 0, data, data))
        p = tree_par(d, "r", "iris", data=data)
        edit(p, "datatype UVXFILE\ndatafiles 1\n%s\n" % data, "datatype PIPE\ncommand sh %s\n" % gen)
        res = os.path.join(d, "r.res")
        good = earlier(res)
        r = run([os.path.join(BIN, "zyrtree"), "-par", p])
        runs = int(text(counter) or "0")
        msgs = numbered(lines_of(os.path.join(d, "r.err")), 8525)
        if shrink:
            check(r.returncode not in (0, -999) and runs >= 3,
                  "pipe, %s: non-zero (%d) after %d runs" % (want, r.returncode, runs))
            check(len(msgs) == 1 and "100 records" in msgs[0] and "150" in msgs[0],
                  "pipe, %s: 8525 with both counts: %s" % (want, msgs))
            check(raw(res) == good and strays(d, "r.res") == [],
                  "pipe, %s: the earlier result kept, no temporary" % want)
        else:
            check(r.returncode == 0 and msgs == [] and raw(res) != good and
                  "Errors" in text(res), "pipe, %s: exit 0 and a result (%d)" % (want, r.returncode))


def case_tree_full(mpiexec, tmp):
    fs = SmallFs(os.path.join(tmp, "full"))
    try:
        d = fs.path
        p = tree_par(tmp, "f", "iris")
        edit(p, "result-file %s/f.res" % tmp, "result-file %s/f.res" % d)
        res = os.path.join(d, "f.res")
        if fs.mounted:
            sets = [("4 KiB free", 4096, None, "No space left on device"),
                    ("no room", 0, None, "No space left on device")]
        else:
            print("     (no small file system here: a file-size limit instead)")
            sets = [("a file-size limit", None, fsize_limit(2048), "File too large")]
        for label, free, preexec, reason in sets:
            good = earlier(res)
            if fs.mounted:
                fs.fill(free)
            r = run([os.path.join(BIN, "zyrtree"), "-par", p], preexec=preexec)
            lines = lines_of(os.path.join(tmp, "f.err"))
            first = numbered(lines, 2245)
            check(r.returncode == 254, "tree, %s: the error exit 254 (%d)" % (label, r.returncode))
            check(len(first) == 1 and reason in first[0] and res in first[0] and
                  numbered(lines, 2023) != [] and lines.index(first[0]) <
                  lines.index(numbered(lines, 2023)[0]),
                  "tree, %s: 2245 with the file and '%s', then 2023: %s" % (label, reason, lines))
            check(raw(res) == good and strays(d, "f.res") == [],
                  "tree, %s: the earlier result kept, no temporary (%s)"
                  % (label, strays(d, "f.res")))
            if fs.mounted:
                os.remove(os.path.join(d, "filler"))
    finally:
        fs.close()


def case_tree_dir(mpiexec, tmp):
    os.chmod(tmp, 0o755)
    closed, preexec = closed_dir(tmp, "closed")
    msgs = open_dir(tmp, "msgs")
    # The run's user may not reach the source tree: the data goes beside it.
    data = os.path.join(msgs, "iris.dat")
    shutil.copy(os.path.join(TREE_TESTS, "iris.dat"), data)
    os.chmod(data, 0o644)
    p = tree_par(msgs, "c", "iris", data=data)
    os.chmod(p, 0o644)
    edit(p, "result-file %s/c.res" % msgs, "result-file %s/c.res" % closed)
    program, env = reachable(tmp, "zyrtree", preexec)
    r = run([program, "-par", p], env=env, preexec=preexec)
    lines = lines_of(os.path.join(msgs, "c.err"))
    named = numbered(lines, 8526)
    check(r.returncode == 254, "tree, closed directory: exit 254 (%d)" % r.returncode)
    check(len(named) == 1 and "directory %s " % closed in named[0] and
          "Permission denied" in named[0] and numbered(lines, 8402) == [],
          "tree, closed directory: 8526 names the directory and the reason: %s" % lines)


def case_assoc_full(mpiexec, tmp):
    _, data = baskets(tmp, "h", 11, 4000, 120)
    probe = os.path.join(tmp, "probe.txt")
    r = run([os.path.join(BIN, "zyrassoc"), "-data", data, "-supcnt", "40", "-conf", "20", "-out", probe])
    check(r.returncode == 0 and os.path.getsize(probe) > 8192,
          "assoc: a result of more than 8 KiB (%d)" % (os.path.getsize(probe)
                                                        if os.path.exists(probe) else -1))
    fs = SmallFs(os.path.join(tmp, "full"))
    try:
        d = fs.path
        res = os.path.join(d, "a.txt")
        if fs.mounted:
            sets = [("4 KiB free", 4096, None, "No space left on device"),
                    ("no room", 0, None, "No space left on device")]
        else:
            print("     (no small file system here: a file-size limit instead)")
            sets = [("a file-size limit", None, fsize_limit(4096), "File too large")]
        for label, free, preexec, reason in sets:
            good = earlier(res)
            if fs.mounted:
                fs.fill(free)
            r = run([os.path.join(BIN, "zyrassoc"), "-data", data, "-supcnt", "40", "-conf", "20", "-out", res],
                    preexec=preexec)
            lines = r.stderr.decode(errors="replace").split("\n")
            why = numbered(lines, 8041)
            end = numbered(lines, 8040)
            check(r.returncode == 254, "assoc, %s: exit 254 (%d)" % (label, r.returncode))
            check(len(why) == 1 and res in why[0] and reason in why[0] and len(end) == 1 and
                  res in end[0], "assoc, %s: 8041 with the file and '%s', 8040 with the file: %s"
                  % (label, reason, [l for l in lines if l]))
            check(raw(res) == good and strays(d, "a.txt") == [],
                  "assoc, %s: the earlier result kept, no temporary" % label)
            if fs.mounted:
                os.remove(os.path.join(d, "filler"))
    finally:
        fs.close()


def case_assoc_dir(mpiexec, tmp):
    os.chmod(tmp, 0o755)
    _, data = baskets(tmp, "h", 11, 400, 60)
    os.chmod(data, 0o644)
    closed, preexec = closed_dir(tmp, "closed")
    res = os.path.join(closed, "a.txt")
    program, env = reachable(tmp, "zyrassoc", preexec)
    r = run([program, "-data", data, "-supcnt", "5", "-out", res], env=env,
            preexec=preexec, cwd=open_dir(tmp, "work"))
    lines = [l for l in r.stderr.decode(errors="replace").split("\n") if l]
    named = numbered(lines, 8050)
    check(r.returncode == 254 and len(named) == 1 and "directory %s " % closed in named[0] and
          "Permission denied" in named[0] and len(numbered(lines, 8040)) == 1,
          "assoc, closed directory: exit 254 (%d), 8050 names the directory, then 8040: %s"
          % (r.returncode, lines))


def case_assocp_damaged(mpiexec, tmp):
    _, a = baskets(tmp, "a", 11, 20000, 120)
    _, b = baskets(tmp, "b", 12, 20000, 120, shift=100000)
    base = os.path.join(tmp, "d.data")
    shutil.copy(a, base + ".I0")
    whole = open(b, "rb").read()
    # The first record's item count made negative; the last record cut.
    first = bytearray(whole)
    first[8:12] = b"\xff\xff\xff\xff"
    damages = (("its first record", bytes(first)), ("its last record cut", whole[:-2]))
    for label, part in damages:
        with open(base + ".I1", "wb") as f:
            f.write(part)
        pinned_runs(label, base, os.path.join(tmp, "r.txt"), mpiexec)


def pinned_runs(label, base, res, mpiexec):
    tmp = os.path.dirname(res)
    good = earlier(res)
    cpu = str(min(os.sched_getaffinity(0)))
    told = kept = 0
    for k in range(10):
        r = run(["taskset", "-c", cpu, mpiexec, "-n", "2", os.path.join(BIN, "zyrassocp"),
                 "-data", base, "-supcnt", "40", "-out", res])
        err = r.stderr.decode(errors="replace")
        ok = r.returncode not in (0, -999) and "8043 " in err and "d.data.I1" in err
        told += 1 if ok else 0
        whole = raw(res) == good and strays(tmp, "r.txt") == []
        kept += 1 if whole else 0
        if not ok or not whole:
            print("     run %d: exit %d, temporaries %s, stderr: %s"
                  % (k, r.returncode, strays(tmp, "r.txt"), err[-300:]))
    check(told == 10, "task 1's part damaged (%s), one core: the cause on stderr in %d of 10"
          % (label, told))
    check(kept == 10, "task 1's part damaged (%s), one core: the earlier result and no "
          "temporary in %d of 10" % (label, kept))


def case_assocp_split(mpiexec, tmp):
    # More transactions a task than one block of the check holds, so that
    # the hashes go through sorted runs and several rounds; one transaction
    # near the end of task 1's part is also task 0's.
    n = 400000
    a_txt, a = baskets(tmp, "a", 21, n, 60)
    b_txt, _ = baskets(tmp, "b", 22, n, 60, shift=10 * n)
    rows = open(b_txt).read().splitlines(True)
    shared = open(a_txt).read().splitlines(True)[n // 3]
    rows.insert(len(rows) - 5, shared)
    with open(b_txt, "w") as f:
        f.write("".join(rows))
    base = os.path.join(tmp, "s.data")
    shutil.copy(a, base + ".I0")
    run([os.path.join(TOOLS, "zyrassoc_fixture"), "data", b_txt, base + ".I1"])
    w = shared.split()
    want = "The transaction with customer number %s and time %s lies in the data of task 0 " \
        "and of task 1" % (w[0], w[1])
    r = run([mpiexec, "-n", "2", os.path.join(BIN, "zyrassocp"), "-data", base, "-supcnt",
             str(n), "-out", os.path.join(tmp, "r.txt")])
    err = r.stderr.decode(errors="replace")
    check(r.returncode not in (0, -999) and want in err,
          "a transaction in both parts: 8057 names it (%d: %s)" % (r.returncode, err[-300:]))
    # Without it the same parts pass the check.
    rows.remove(shared)
    with open(b_txt, "w") as f:
        f.write("".join(rows))
    run([os.path.join(TOOLS, "zyrassoc_fixture"), "data", b_txt, base + ".I1"])
    r = run([mpiexec, "-n", "2", os.path.join(BIN, "zyrassocp"), "-data", base, "-supcnt",
             str(n), "-out", os.path.join(tmp, "r.txt")])
    check(r.returncode == 0 and "8057" not in r.stderr.decode(errors="replace"),
          "parts apart: exit 0 (%d)" % r.returncode)


class Alarm:
    """Ends a blocking open of a FIFO that nobody opens within the bound."""

    def __enter__(self):
        def fire(*_):
            raise TimeoutError()
        self.old = signal.signal(signal.SIGALRM, fire)
        signal.alarm(BOUND)

    def __exit__(self, *exc):
        signal.alarm(0)
        signal.signal(signal.SIGALRM, self.old)
        return False


def killed_run(label, cmd, fifo, rows, resdir, resname, victim):
    """Starts cmd, whose task 0 reads fifo; while a task 0 that holds its
    result's temporary reads an opening of the FIFO, kills the victim task
    (0 or 1) with SIGKILL. Openings before the result is begun get the
    whole data."""
    res = os.path.join(resdir, resname)
    good = earlier(res)
    e = dict(os.environ)
    e.pop("ZYR_DEBUG", None)
    # A task killed with SIGKILL cannot remove its own temporaries (the
    # tree's result text, the copy of a piped input): they go to a directory
    # of the case's, not to the machine's.
    e["TMPDIR"] = os.path.join(resdir, "tmpdir")
    os.makedirs(e["TMPDIR"], exist_ok=True)
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=e,
                            start_new_session=True)
    prog = os.path.basename(cmd[3])
    target = None
    data = rows.encode()

    def ranks():
        found = {}
        for p in task_pids(proc.pid):
            try:
                if os.path.basename(os.readlink("/proc/%d/exe" % p)) == prog:
                    env = open("/proc/%d/environ" % p, "rb").read().split(b"\0")
                    for v in env:
                        if v.startswith(b"OMPI_COMM_WORLD_RANK="):
                            found[int(v.split(b"=")[1])] = p
            except (OSError, ValueError):
                pass
        return found

    for opening in range(4):
        try:
            with Alarm():
                fd = os.open(fifo, os.O_WRONLY)
        except TimeoutError:
            check(False, "%s: task 0 opens its data within %d s" % (label, BOUND))
            break
        # The data go in pieces: once task 0 holds its result's temporary
        # (made at this opening or a little after it, however slowly on a
        # loaded machine), the victim is killed before the rest is given.
        step = max(len(data) // 16, 1)
        try:
            for at in range(0, len(data), step):
                now = ranks()
                if 0 in now and holds_temporary(now[0], os.path.realpath(resdir), resname):
                    target = now.get(victim)
                    break
                os.write(fd, data[at:at + step])
        except OSError:
            pass
        if target is not None:
            os.kill(target, signal.SIGKILL)
            os.close(fd)
            break
        os.close(fd)
    check(target is not None, "%s: task 0 held its result's temporary while it read its data"
          % label)
    if target is None:
        os.killpg(proc.pid, signal.SIGKILL)
    try:
        proc.communicate(timeout=BOUND)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.communicate()
        check(False, "%s: the job ends after the kill" % label)
    check(proc.returncode != 0,
          "%s: the job ends non-zero (%s)" % (label, proc.returncode))
    check(raw(res) == good and strays(resdir, resname) == [],
          "%s: the earlier result kept, no temporary beside it (%s)"
          % (label, strays(resdir, resname)))


def case_killed_task(mpiexec, tmp):
    # zyrassocp over flat parts, task 0's from a FIFO.
    txt, _ = baskets(tmp, "k", 5, 20000, 100)
    rows = flat_rows(txt)
    lines = rows.splitlines(True)
    flat = os.path.join(tmp, "k.flat")
    with open(flat + ".I1", "w") as f:
        f.write("".join(lines[len(lines) // 2:]))
    for victim in (0, 1):
        if os.path.exists(flat + ".I0"):
            os.remove(flat + ".I0")
        os.mkfifo(flat + ".I0")
        p = assoc_par(tmp, "k", flat, os.path.join(tmp, "k.txt"))
        killed_run("zyrassocp, task %d killed" % victim,
                   [mpiexec, "-n", "2", os.path.join(BIN, "zyrassocp"), "-par", p, "-supcnt", "5"],
                   flat + ".I0", "".join(lines[:len(lines) // 2]), tmp, "k.txt", victim)
    # zyrtreep over iris in two parts from a pipe: each task's command reads
    # its part, task 0's from a FIFO. The tree copies what it reads at the
    # start and runs the command again for its training, with its result
    # begun.
    iris = open(os.path.join(TREE_TESTS, "iris.dat")).read().splitlines(True)
    data = os.path.join(TREE_TESTS, "iris.dat")
    part = os.path.join(tmp, "part")
    with open(part + ".1", "w") as f:
        f.write("".join(iris[75:]))
    for victim in (0, 1):
        if os.path.exists(part + ".0"):
            os.remove(part + ".0")
        os.mkfifo(part + ".0")
        p = tree_par(tmp, "t", "iris", data=data)
        edit(p, "datatype UVXFILE\ndatafiles 1\n%s\n" % data,
             "datatype PIPE\ncommand cat %s.$OMPI_COMM_WORLD_RANK\n" % part)
        killed_run("zyrtreep, task %d killed" % victim,
                   [mpiexec, "-n", "2", os.path.join(BIN, "zyrtreep"), "-par", p, "-paraQuiet"],
                   part + ".0", "".join(iris[:75]), tmp, "t.res", victim)


def case_no_bin_dir(mpiexec, tmp):
    # Each program reports that its parameter file cannot be read.
    missing = os.path.join(tmp, "missing", "x.par")
    progs = ["zyrassoc", "zyrtree", "zyrdesc", "zyrdclus", "zyrnclus", "zyrnclass", "zyrnpred",
             "zyrrbf", "zyrsimseq"]
    # A copy outside the installation finds the catalogue through its library.
    copy = os.path.join(tmp, "zyrtree-copy")
    shutil.copy(os.path.join(BIN, "zyrtree"), copy)
    for prog in progs + [copy]:
        path = prog if os.path.isabs(prog) else os.path.join(BIN, prog)
        args = [path, "-par", missing] if os.path.basename(prog) in (
            "zyrassoc", "zyrtree", "zyrtree-copy", "zyrsimseq") else [path, missing]
        r = run(args, unset=("ZYR_BIN_DIR",), cwd=tmp)
        out = (r.stdout + r.stderr).decode(errors="replace")
        msgs = [l for l in out.split("\n") if len(l) > 5 and l[:4].isdigit() and l[4] == " "]
        check(msgs != [] and "An exception occurred" not in out and
              all(":" in m and len(m.split(":", 1)[1].strip()) > 10 for m in msgs),
              "%s without ZYR_BIN_DIR: message texts (%s)" % (os.path.basename(prog), msgs[:2]))


# --- database cases ------------------------------------------------------------

def vantra_env():
    out = run([os.path.join(SRC, "scripts", "vantra-db"), "env"], timeout=60)
    env = {}
    for line in out.stdout.decode().split("\n"):
        line = line.strip()
        if line.startswith("export "):
            line = line[len("export "):]
        if "=" in line:
            k, v = line.split("=", 1)
            env[k] = v.strip("'\"")
    return env


def sql(env, dsn, *statements, keep_going=False):
    cmd = [os.path.join(SRC, "scripts", "vantra-db"), "sql", "--implicit", "--dsn", dsn]
    if keep_going:
        cmd.append("--keep-going")
    for s in statements:
        cmd += ["-e", s]
    return run(cmd, env=env, timeout=120)


def desc_par(d, name, source):
    t = ["Version   6.0", "TB-Version  6.1.0", "settings-name", "Values",
         "algorithm desc-quant-sample"]
    for k, s in (("message-file", "msg"), ("last-message-file", "lst"), ("trace-file", "trc")):
        t.append("%s %s/%s.%s" % (k, d, name, s))
    t += ["trace-level 0", "status-file %s/%s.sts" % (d, name), "mining-class-type 34",
          "result-type 20", "value-mappings 0", "discretizations 0", "name-mappings 0",
          "data-source", "Values"] + source + [
          "computed-fields 0", "record-filter-disjunctions 0", "statistics-fields 2", "X", "K",
          "quantile-fields 0", "quantiles 0", "nb-extreme-values 0", "output-fields 0",
          "sample-fields 0", "sample-size 0", "sample-type no-sampling",
          "result-file %s/%s.res" % (d, name)]
    path = os.path.join(d, name + ".par")
    with open(path, "w") as f:
        f.write("\n".join(t) + "\n")
    return path


def figures(res):
    """The result without the lines that name its inputs or its time."""
    return [l for l in text(res).split("\n")
            if not any(w in l for w in ("Command", "Time", "time", "Date", "file", "datatype",
                                        "table", "dbname", "UVXFILE", "Vantra"))]


def case_db_nonfinite(mpiexec, tmp):
    env = vantra_env()
    values = [("1.5", "a"), ("NaN", "b"), ("2.5", "a"), ("Infinity", "b"), ("-Infinity", "a"),
              ("4", "b")]
    sql(env, "ZYRDB", 'DROP TABLE "UNSEEN_NF"', keep_going=True)
    r = sql(env, "ZYRDB", 'CREATE TABLE "UNSEEN_NF" ("X" DOUBLE, "K" VARCHAR(4))',
            'INSERT INTO "UNSEEN_NF" VALUES ' +
            ", ".join("(CAST('%s' AS DOUBLE), '%s')" % v for v in values))
    check(r.returncode == 0, "table of NaN and infinities made: %s" % r.stderr.decode()[-300:])
    flat = os.path.join(tmp, "v.dat")
    with open(flat, "w") as f:
        for x, k in values:
            f.write("%-10s %-4s\n" % ({"NaN": "nan", "Infinity": "inf",
                                       "-Infinity": "-inf"}.get(x, x), k))
    pf = desc_par(tmp, "f", ["datatype UVXFILE", "datafiles 1", flat, "recllen 15",
                             "datafields 2", "X", "cont single 1 1 10", "K",
                             "cat single 1 12 15"])
    pt = desc_par(tmp, "t", ["datatype Vantra", "dbname ZYRDB", "end-of-database-setting",
                             "table UNSEEN_NF", "numberOfColumns 2", "X", "cont single", "K",
                             "cat single", "endofVantrasettings"])
    rf = run([os.path.join(BIN, "zyrdesc"), pf], env=env)
    rt = run([os.path.join(BIN, "zyrdesc"), pt], env=env)
    check(rf.returncode == 0, "flat file of nan and inf: exit 0 (%d)" % rf.returncode)
    check(rt.returncode == 0 and "2246" not in text(os.path.join(tmp, "t.msg")),
          "table of NaN and infinities: exit 0, no 2246 (%d: %s)"
          % (rt.returncode, text(os.path.join(tmp, "t.msg"))[-300:]))
    a, b = figures(os.path.join(tmp, "f.res")), figures(os.path.join(tmp, "t.res"))
    diff = [(x, y) for x, y in zip(a, b) if x != y]
    check(a != [] and len(a) == len(b) and diff == [],
          "table and flat file give the same figures: %s" % diff[:3])
    sql(env, "ZYRDB", 'DROP TABLE "UNSEEN_NF"', keep_going=True)


def case_db_subquery(mpiexec, tmp):
    env = vantra_env()
    vdb = os.path.join(SRC, "scripts", "vantra-db")
    run([vdb, "nodes", "0", "1", "2", "3"], env=env, timeout=120)
    txt, _ = baskets(tmp, "q", 4, 1500, 20)
    rows = []
    for line in open(txt):
        w = line.split()
        rows += ["(%s, 'i%s')" % (w[1], i) for i in w[2:]]
    sql(env, "ZYRDB", 'DROP TABLE "UNSEEN_TID"', 'DROP TABLE "UNSEEN_SEL"', keep_going=True)
    r = sql(env, "ZYRDB",
            'CREATE TABLE "UNSEEN_TID" ("TID" INTEGER NOT NULL, "ITEM" VARCHAR(10)) IN "ZYRTS" '
            'PARTITIONING KEY ("TID")',
            'INSERT INTO "UNSEEN_TID" VALUES ' + ", ".join(rows),
            'CREATE TABLE "UNSEEN_SEL" ("T" INTEGER NOT NULL)',
            'INSERT INTO "UNSEEN_SEL" SELECT DISTINCT "TID" FROM "UNSEEN_TID" WHERE MOD("TID", 3) <> 0')
    check(r.returncode == 0, "tables made: %s" % r.stderr.decode()[-300:])

    def par(name, result):
        head = open(assoc_par(tmp, name, "/dev/null", result)).read()
        src = head.split("datatype UVXFILE")[0]
        rest = "computed-fields" + head.split("computed-fields", 1)[1]
        body = ("datatype Vantra\ndbname ZYRDBPX12\nend-of-database-setting\n"
                "table UNSEEN_TID\nnumberOfColumns 2\nITEM\ncat single\nTID\ncat single\n"
                "whereClause 1\n\"TID\" IN (SELECT \"T\" FROM \"UNSEEN_SEL\")\n"
                "endofVantrasettings\n")
        rest = rest.replace("transaction-id-field T\nitem-id-field I",
                            "transaction-id-field TID\nitem-id-field ITEM")
        path = os.path.join(tmp, name + ".par")
        with open(path, "w") as f:
            f.write(src + body + rest)
        return path

    s = run([os.path.join(BIN, "zyrassoc"), "-par", par("s", os.path.join(tmp, "s.txt")),
             "-supcnt", "30", "-conf", "40"], env=env)
    p = run([mpiexec, "-n", "2", os.path.join(BIN, "zyrassocp"), "-paraQuiet", "-par",
             par("p", os.path.join(tmp, "p.txt")), "-supcnt", "30", "-conf", "40"], env=env)
    check(s.returncode == 0 and "Number of Transactions = 1000" in text(os.path.join(tmp, "s.txt")),
          "serial run over the selection: 1000 transactions (%d)" % s.returncode)
    msgs = "".join(text(os.path.join(tmp, f)) for f in os.listdir(tmp) if f.startswith("p.err"))
    check(p.returncode == 0 and "8057" not in msgs,
          "2 tasks over the selection: exit 0, no 8057 (%d: %s)" % (p.returncode, msgs[-300:]))

    def sections(path):
        # Itemsets and rules with their items in one order (the tasks agree
        # on another item numbering than the serial run).
        norm = run(["awk", "-v", "mode=ours", "-f",
                    os.path.join(SRC, "tests", "assoc", "peer", "normalize.awk"), path])
        return sorted(l for l in norm.stdout.decode().split("\n") if l and not l.startswith("L "))
    a, b = sections(os.path.join(tmp, "s.txt")), sections(os.path.join(tmp, "p.txt"))
    check(a != [] and a == b, "2 tasks give the serial result (%d lines)" % len(a))
    sql(env, "ZYRDB", 'DROP TABLE "UNSEEN_TID"', 'DROP TABLE "UNSEEN_SEL"', keep_going=True)


def main():
    mpiexec, case = sys.argv[1], sys.argv[2]
    fn = globals().get("case_" + case)
    if fn is None:
        print("unknown case " + case)
        sys.exit(2)
    tmp = tempfile.mkdtemp(prefix="unseen-")
    try:
        fn(mpiexec, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("%s: %s" % (case, "FAILED %d" % len(FAILED) if FAILED else "passed"))
    sys.exit(1 if FAILED else 0)


main()
