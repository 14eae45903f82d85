#!/usr/bin/python3
"""End-to-end checks of the MPI tree program against the serial one.

Usage: tree_mpi_check.py MPIEXEC ZYRTREE ZYRTREEP CASE. Each task reads its
partition <data>.I<rank>, cut from the committed fixtures in rank order; a
result file "equals" the serial one apart from its "Command Line:" lines.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from zyrprocs import signal_report  # noqa: E402
FAILED = []

# The parameter-file writer of the serial training checks; their main is
# left out.
_growth = {"__file__": os.path.join(HERE, "tree_growth_check.py")}
with open(os.path.join(HERE, "tree_growth_check.py")) as f:
    exec(compile(f.read().rsplit("\nmain()", 1)[0], "tree_growth_check.py", "exec"), _growth)
par = _growth["par"]


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        FAILED.append(what)


def run(cmd, timeout=240):
    """A bounded run in a session of its own; past the bound its tasks are
    ended too, the run fails and gives the exit code -999."""
    e = dict(os.environ)
    e.pop("ZYR_DEBUG", None)
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=e,
                            start_new_session=True)
    try:
        out, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, 9)
        out, err = proc.communicate()
        check(False, "bounded run ends within %d s: %s" % (timeout, " ".join(cmd)[:200]))
        return subprocess.CompletedProcess(cmd, -999, out, err)
    signal_report(cmd, proc.returncode, err)
    return subprocess.CompletedProcess(cmd, proc.returncode, out, err)


def body(path):
    if not os.path.exists(path):
        return None
    return [l for l in open(path).read().split("\n") if not l.startswith("Command Line:")]


def cut(src, n, d):
    os.makedirs(d, exist_ok=True)
    subprocess.run(["sh", os.path.join(HERE, "cut-partitions"), src, str(n), d], check=True)
    return os.path.join(d, os.path.basename(src))


def text(path):
    return open(path).read() if os.path.exists(path) else ""


class Runner:
    def __init__(self, mpiexec, serial, mpi, tmp):
        self.mpiexec, self.serial, self.mpi, self.tmp = mpiexec, serial, mpi, tmp

    def par(self, d, name, case, **kw):
        os.makedirs(d, exist_ok=True)
        return par(d, name, case, **kw)

    def ser(self, name, case, *opts, status=0, **kw):
        d = os.path.join(self.tmp, "serial")
        p = run([self.serial, "-par", self.par(d, name, case, **kw)] + list(opts))
        check(p.returncode == status, "serial %s runs (%d)" % (name, p.returncode))
        return os.path.join(d, name + ".res")

    def par_run(self, n, name, case, *opts, data=None, **kw):
        """An MPI run of n tasks on partitions of the case's (or the given) data."""
        d = os.path.join(self.tmp, "%s-%d" % (name, n))
        src = data or os.path.join(HERE, case + ".dat")
        parts = cut(src, n, d)
        p = run([self.mpiexec, "-n", str(n), self.mpi, "-par",
                 self.par(d, name, case, data=parts, **kw)] + list(opts))
        return p, d, os.path.join(d, name + ".res")


def case_runs(r):
    """Test and application runs of trained trees, and training on one task."""
    for case in ("iris", "diabetes", "mtcars"):
        trained = r.ser(case + "_train", case)
        tested = r.ser(case + "_test", case, mode="test", inres=trained)
        applied = r.ser(case + "_apply", case, mode="application", inres=trained)
        for n in (1, 2, 3):
            for name, mode, want in (("test", "test", tested),
                                     ("apply", "application", applied)):
                p, _, res = r.par_run(n, "%s_%s" % (case, name), case, "-paraQuiet", mode=mode,
                                      inres=trained)
                check(p.returncode == 0, "%s %s on %d tasks exits 0 (%d: %s)"
                      % (case, name, n, p.returncode, p.stderr.decode()[-300:]))
                check(body(res) == body(want) and body(want) is not None,
                      "%s %s on %d tasks gives the serial result" % (case, name, n))
    # Class values that the tree lacks, met by some tasks only and in
    # different orders: the labels and rows of the serial run.
    lines = open(os.path.join(HERE, "iris.dat")).read().split("\n")[:150]
    for i, v in ((60, "Iris-x"), (70, "Iris-y"), (120, "Iris-unknown"), (130, "Iris-y"),
                 (140, "Iris-x")):
        lines[i] = lines[i][:20] + v.ljust(15) + lines[i][35:]
    odd = os.path.join(r.tmp, "odd.dat")
    with open(odd, "w") as f:
        f.write("\n".join(lines) + "\n")
    trained = r.ser("iris_train", "iris")
    want = r.ser("odd_test", "iris", mode="test", inres=trained, data=odd)
    check("Iris-unknown" in text(want), "the serial run adds the new labels")
    p, _, res = r.par_run(3, "odd_test", "iris", "-paraQuiet", mode="test", inres=trained,
                          data=odd)
    check(p.returncode == 0 and body(res) == body(want),
          "new class values on some tasks: the serial result (%d)" % p.returncode)
    # The tasks' output records, joined in rank order, are the serial ones.
    d = os.path.join(r.tmp, "serial")
    out = os.path.join(d, "dia_out.dat")
    trained = r.ser("dia_train", "diabetes")
    r.ser("dia_out", "diabetes", mode="application", inres=trained, output=out)
    p, dd, _ = r.par_run(3, "dia_out", "diabetes", "-paraQuiet", mode="application",
                         inres=trained, output=os.path.join(r.tmp, "dia_out.dat"))
    joined = "".join(text(os.path.join(r.tmp, "dia_out.dat.I%d" % k)) for k in range(3))
    check(p.returncode == 0 and joined == text(out) and joined != "",
          "output records of 3 tasks joined in rank order: the serial output (%s)"
          % sorted(f for f in os.listdir(r.tmp) if f.startswith("dia_out")))
    trained = r.ser("iris_train", "iris")
    # One class's confidence in a test run.
    opt = ("-confidenceOnlyforClass", "Iris-virginica")
    want = r.ser("conf_test", "iris", *opt, mode="test", inres=trained)
    p, _, res = r.par_run(3, "conf_test", "iris", "-paraQuiet", *opt, mode="test",
                          inres=trained)
    check(p.returncode == 0 and body(res) == body(want),
          "-confidenceOnlyforClass in a test run on 3 tasks: the serial result")
    # Two gain charts of three classes end with the warning's status 1.
    for name, case, opts, status in (("iris_t1", "iris", (), 0), ("credit_t1", "credit_g", (), 0),
                                     ("iris_gc", "iris", ("-numGainCharts", "2", "-text"), 1)):
        want = r.ser(name, case, *opts, status=status)
        p, _, res = r.par_run(1, name, case, "-paraQuiet", *opts)
        check(p.returncode == status and body(res) == body(want),
              "training %s %s on one task gives the serial result" % (case, " ".join(opts)))


def diff_at(a, b):
    """The first differing line of two result bodies, for the report."""
    a, b = a or [], b or []
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "line %d: %r vs %r" % (i, x, y)
    return "lengths %d and %d" % (len(a), len(b))


def case_training(r):
    """Training on 1 to 4 tasks grows the serial tree."""
    for case, counts, opts, status in (
            ("iris", (1, 2, 3, 4), (), 0),
            ("diabetes", (2, 3, 4), (), 0),
            ("credit_g", (2, 3, 4), (), 0),
            ("iris", (2, 3), ("-numGainCharts", "2", "-text"), 1),
            ("mtcars", (2, 3), (), 0),
            # File lists: shared between the nodes, and one pair a node.
            ("credit_g", (3,), ("-onDisk",), 0),
            ("diabetes", (3,), ("-onDisk", "-multiple"), 0),
            ("iris", (2,), ("-onDisk", "-buf", "1"), 0)):
        name = case + "".join(o.strip("-")[:2] for o in opts) + "_tr"
        want = r.ser(name, case, *opts, status=status)
        for n in counts:
            p, _, res = r.par_run(n, name, case, "-paraQuiet", *opts)
            check(p.returncode == status, "training %s %s on %d tasks exits %d (%d: %s)"
                  % (case, " ".join(opts), n, status, p.returncode, p.stderr.decode()[-300:]))
            check(body(res) == body(want) and body(want) is not None,
                  "training %s %s on %d tasks gives the serial result (%s)"
                  % (case, " ".join(opts), n, diff_at(body(res), body(want))))


def edge_fixture(r, name, values):
    """One continuous field x and a class A/B; returns the data file."""
    dirs = [os.path.join(r.tmp, "serial")] + [os.path.join(r.tmp, "%s-%d" % (name, n))
                                                 for n in (1, 2, 3, 4)]
    for d in dirs:
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, name + ".fields"), "w") as f:
            f.write("x cont 1 12\nclass cat 14 14\nrecllen 15\n")
    data = os.path.join(r.tmp, name + ".dat")
    with open(data, "w") as f:
        for v, c in values:
            f.write("%-12s %s\n" % (v, c))
    return data


def case_edges(r):
    """Splits at the edge of a task's range, and fewer sample values than tasks."""
    data = edge_fixture(r, "edges", [(str(v), "A" if v <= 4 else "B") for v in range(1, 9)])
    want = r.ser("edges", "edges", data=data)
    check("x\n < 4.5\n" in text(want), "the serial threshold is 4.5")
    p, d, res = r.par_run(2, "edges", "edges", "-paraQuiet", data=data)
    check(p.returncode == 0 and body(res) == body(want),
          "values 1 .. 8 on 2 tasks: the serial tree (%s)" % diff_at(body(res), body(want)))
    p, d, res = r.par_run(2, "edges", "edges", data=data)
    check(p.returncode == 0 and "x: SplitTable[nsplits:1, splitpts: 5]" in text(res),
          "the split table in the parallel report")
    # Two records a task: a sample of 2 below the 3 points of 4 tasks.
    p, d, res = r.par_run(4, "edges", "edges", "-paraQuiet", data=data)
    check(p.returncode == 0 and body(res) == body(want),
          "two records on each of 4 tasks: the serial tree (%s)" % diff_at(body(res), body(want)))
    # Adjacent floats across the range edge: the midpoint rounds down onto
    # the value below, so the threshold is the first value of the range.
    vals = [("0.25", "A"), ("0.5", "A"), ("0.75", "A"), ("1.0", "A"), ("1.00000012", "B"),
            ("1.5", "B"), ("2.0", "B"), ("3.0", "B")]
    data = edge_fixture(r, "adjacent", vals)
    want = r.ser("adjacent", "adjacent", data=data)
    check("x\n < 1.00000012\n" in text(want), "the serial threshold is 1.00000012")
    p, d, res = r.par_run(2, "adjacent", "adjacent", "-paraQuiet", data=data)
    check(p.returncode == 0 and body(res) == body(want),
          "adjacent floats on 2 tasks: the serial tree (%s)" % diff_at(body(res), body(want)))


def case_costs(r):
    """Skewed costs, error weights and one class's confidence in training on 3 tasks."""
    rows = []
    for i in range(100):
        # 90/10 with a leaf of 8 and 1 that no attribute separates.
        rows.append("100 n" if i < 8 else "100 y" if i < 9 else
                    "%3d n" % (i % 50) if i < 91 else "%3d y" % (200 + i))
    for d in [os.path.join(r.tmp, "serial"), os.path.join(r.tmp, "skew-3")]:
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, "skew.fields"), "w") as f:
            f.write("a cont 1 3\nclass cat 5 5\nrecllen 6\n")
    data = os.path.join(r.tmp, "skew.dat")
    with open(data, "w") as f:
        f.write("\n".join(rows) + "\n")
    os.environ["ZYR_SKEWED_DATA"] = "1"
    try:
        want = r.ser("skew", "skew", "-pruneFactor", "0", data=data)
        p, _, res = r.par_run(3, "skew", "skew", "-paraQuiet", "-pruneFactor", "0", data=data)
    finally:
        del os.environ["ZYR_SKEWED_DATA"]
    check("points 9 error 8 distribution 8 1  children 0 " in text(want) and
          text(want).split("points 9 error 8")[0].rstrip().endswith("y"),
          "ZYR_SKEWED_DATA: the serial 8/1 leaf is y")
    check(p.returncode == 0 and body(res) == body(want),
          "ZYR_SKEWED_DATA on 3 tasks: the serial tree (%s)" % diff_at(body(res), body(want)))
    wfile = os.path.join(r.tmp, "weights.dat")
    with open(wfile, "w") as f:
        f.write("%-15s %-15s %5s\n" % ("Iris-virginica", "Iris-versicolor", "20"))
    want = r.ser("iris_w", "iris", weights=wfile)
    p, _, res = r.par_run(3, "iris_w", "iris", "-paraQuiet", weights=wfile)
    check(p.returncode == 0 and body(res) == body(want),
          "error weights on 3 tasks: the serial result (%s)" % diff_at(body(res), body(want)))
    opt = ("-confidenceOnlyforClass", "Iris-virginica")
    want = r.ser("iris_c", "iris", *opt)
    p, _, res = r.par_run(3, "iris_c", "iris", "-paraQuiet", *opt)
    check(p.returncode == 0 and body(res) == body(want),
          "-confidenceOnlyforClass in training on 3 tasks: the serial result (%s)"
          % diff_at(body(res), body(want)))


def case_rpart(r):
    """The split agreement with rpart of the serial checks, on credit-g grown by 3 tasks."""
    d = os.path.join(r.tmp, "rpart")
    cut(os.path.join(HERE, "credit_g.dat"), 3, d)
    # The serial check's parameter files name d/credit_g.dat when it exists;
    # the tasks read its pieces.
    open(os.path.join(d, "credit_g.dat"), "w").close()
    wrapper = os.path.join(d, "tree3")
    with open(wrapper, "w") as f:
        f.write('#!/bin/sh\nexec "%s" -n 3 "%s" "$@" -paraQuiet\n' % (r.mpiexec, r.mpi))
    os.chmod(wrapper, 0o755)
    _growth["agree"](wrapper, d, "credit_g", 20)
    FAILED.extend(_growth["FAILED"])


def case_uneven(r):
    """Partitions of very different sizes, a task of one record among them, also over TCP."""
    lines = open(os.path.join(HERE, "credit_g.dat")).read().splitlines(True)
    want = r.ser("uneven", "credit_g")
    tcp = {"OMPI_MCA_btl": "self,tcp"}
    for sizes, label, env in (((1, 499, 500), "shared memory", {}),
                              ((700, 299, 1), "shared memory", {}),
                              ((1, 998, 1), "TCP", tcp)):
        d = os.path.join(r.tmp, "uneven-" + "-".join(map(str, sizes)))
        os.makedirs(d, exist_ok=True)
        parts = os.path.join(d, "credit_g.dat")
        at = 0
        for k, n in enumerate(sizes):
            with open(parts + ".I%d" % k, "w") as f:
                f.write("".join(lines[at:at + n]))
            at += n
        e = dict(os.environ)
        e.pop("ZYR_DEBUG", None)
        e.update(env)
        cmd = [r.mpiexec, "-n", str(len(sizes)), r.mpi, "-par",
               r.par(d, "uneven", "credit_g", data=parts), "-paraQuiet"]
        # Its own process group, so that a bound that passes ends the tasks too.
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=e,
                                start_new_session=True)
        try:
            _, err = proc.communicate(timeout=240)
            code = proc.returncode
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, 9)
            _, err = proc.communicate()
            code = None
        res = os.path.join(d, "uneven.res")
        check(code == 0 and body(res) == body(want),
              "credit_g in partitions of %s records (%s): the serial tree (%s, %s %s)"
              % (sizes, label, code, diff_at(body(res), body(want)), err.decode()[-200:]))


def run_bounded(cmd, env):
    """A run in its own process group, so that a bound that passes ends the
    tasks too; the exit code (None past the bound) and the error stream."""
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                            start_new_session=True)
    try:
        _, err = proc.communicate(timeout=240)
        return proc.returncode, err
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, 9)
        _, err = proc.communicate()
        return None, err


def case_empty(r):
    """Tasks without records train, test and apply as the others, on 4 tasks
    with one and with two of them empty (task 0 among them), also over TCP."""
    tcp = {"OMPI_MCA_btl": "self,tcp"}
    for case in ("iris", "credit_g"):
        lines = open(os.path.join(HERE, case + ".dat")).read().splitlines(True)
        trained = r.ser(case + "_etrain", case)
        wants = {"training": trained,
                 "test": r.ser(case + "_etest", case, mode="test", inres=trained),
                 "application": r.ser(case + "_eapply", case, mode="application",
                                      inres=trained)}
        for empty, label, env in (((1,), "shared memory", {}), ((0, 3), "shared memory", {}),
                                  ((2,), "TCP", tcp), ((0, 2), "TCP", tcp)):
            full = [k for k in range(4) if k not in empty]
            for mode, want in wants.items():
                d = os.path.join(r.tmp, "empty-%s-%s-%s-%s" % (
                    case, "".join(map(str, empty)), mode, label.split()[0]))
                os.makedirs(d, exist_ok=True)
                parts = os.path.join(d, case + ".dat")
                at, share = 0, (len(lines) + len(full) - 1) // len(full)
                for k in range(4):
                    with open(parts + ".I%d" % k, "w") as f:
                        if k in full:
                            f.write("".join(lines[at:at + share]))
                            at += share
                e = dict(os.environ)
                e.pop("ZYR_DEBUG", None)
                e.update(env)
                kw = {} if mode == "training" else {"mode": mode, "inres": trained}
                name = "e_" + mode[:5]
                code, err = run_bounded([r.mpiexec, "-n", "4", r.mpi, "-par",
                                         r.par(d, name, case, data=parts, **kw), "-paraQuiet"], e)
                res = os.path.join(d, name + ".res")
                check(code == 0 and body(res) == body(want) and body(want) is not None,
                      "%s %s on 4 tasks, task(s) %s empty (%s): the serial result (%s, %s %s)"
                      % (case, mode, empty, label, code, diff_at(body(res), body(want)),
                         err.decode()[-300:]))


def case_failures(r):
    trained = r.ser("iris_train", "iris")
    # A task without records tests with the other: the serial result.
    want = r.ser("e", "iris", mode="test", inres=trained)
    d = os.path.join(r.tmp, "empty")
    parts = cut(os.path.join(HERE, "iris.dat"), 2, d)
    with open(parts + ".I0", "w") as f:
        f.write(open(os.path.join(HERE, "iris.dat")).read())
    open(parts + ".I1", "w").close()
    p = run([r.mpiexec, "-n", "2", r.mpi, "-par",
             r.par(d, "e", "iris", mode="test", inres=trained, data=parts), "-paraQuiet"])
    check(p.returncode == 0 and body(os.path.join(d, "e.res")) == body(want),
          "an empty partition: the serial test result (%d)" % p.returncode)
    # A missing partition: the cursor's own message.
    d = os.path.join(r.tmp, "missing")
    parts = cut(os.path.join(HERE, "iris.dat"), 2, d)
    os.remove(parts + ".I1")
    p = run([r.mpiexec, "-n", "2", r.mpi, "-par",
             r.par(d, "m", "iris", mode="test", inres=trained, data=parts), "-paraQuiet"])
    lst = text(os.path.join(d, "m.lst.I1"))
    check(p.returncode != 0 and lst.split()[:1] == ["2000"],
          "a missing partition gives 2000 (%d, %r)" % (p.returncode, lst[:40]))
    # Training where task 2's records all lack the class value: no task
    # waits in the sampling exchange, and the tree is the serial one of the
    # same records.
    d = os.path.join(r.tmp, "noclass")
    parts = cut(os.path.join(HERE, "iris.dat"), 3, d)
    rows = open(parts + ".I2").read().split("\n")
    with open(parts + ".I2", "w") as f:
        f.write("\n".join(l[:20] + " " * 15 if l else l for l in rows))
    joined = os.path.join(r.tmp, "noclass.dat")
    with open(joined, "w") as f:
        f.write("".join(text(parts + ".I%d" % k) for k in range(3)))
    want = r.ser("nc", "iris", data=joined)
    p = run([r.mpiexec, "-n", "3", r.mpi, "-par", r.par(d, "nc", "iris", data=parts),
             "-paraQuiet"], timeout=120)
    res = os.path.join(d, "nc.res")
    check(p.returncode == 0 and body(res) == body(want) and body(want) is not None,
          "task 2 without class values: the serial tree (%d, %s)"
          % (p.returncode, diff_at(body(res), body(want))))
    # No record with a class value on any task: 8454 on every task.
    for k in range(3):
        rows = text(parts + ".I%d" % k).split("\n")
        with open(parts + ".I%d" % k, "w") as f:
            f.write("\n".join(l[:20] + " " * 15 if l else l for l in rows))
    p = run([r.mpiexec, "-n", "3", r.mpi, "-par", r.par(d, "nn", "iris", data=parts),
             "-paraQuiet"], timeout=120)
    lsts = [text(os.path.join(d, "nn.lst" + ("" if k == 0 else ".I%d" % k))) for k in range(3)]
    check(p.returncode != 0 and all(l.split()[:1] == ["8454"] for l in lsts),
          "no class value on any task: 8454 on each, non-zero (%d, %r)"
          % (p.returncode, [l[:20] for l in lsts]))
    # -unified and -depthFirst are switched off with a warning.
    want = r.ser("iris_u", "iris")
    p, d, res = r.par_run(2, "iris_u", "iris", "-paraQuiet", "-unified", "-depthFirst")
    err = text(os.path.join(d, "iris_u.err"))
    check(p.returncode == 0 and body(res) == body(want), "-unified -depthFirst: the serial tree")
    check(err.count("8457") == 2, "8457 for each option: %r" % err[:200])
    # -help: the usage once, every task ends with 0.
    p = run([r.mpiexec, "-n", "2", r.mpi, "-help", "-paraQuiet"])
    out = p.stdout.decode()
    check(p.returncode == 0 and out.count("usage:") == 1, "-help on two tasks: %r" % out)
    # -paraOut: per-task files, no result file, a line on the error stream.
    p, d, res = r.par_run(2, "po", "iris", "-paraQuiet", "-paraOut", os.path.join(r.tmp, "o"),
                          mode="test", inres=trained)
    check(p.returncode == 0, "-paraOut exits 0 (%d)" % p.returncode)
    check(all(os.path.exists(os.path.join(r.tmp, "o.%d" % k)) for k in (0, 1)),
          "-paraOut leaves o.0 and o.1")
    check(not os.path.exists(res), "-paraOut writes no result file")
    check(p.stderr.decode().count("no result file") == 1, "one error-stream line")


def main():
    mpiexec, serial, mpi, case = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as tmp:
        {"runs": case_runs, "training": case_training, "edges": case_edges,
         "costs": case_costs, "rpart": case_rpart, "uneven": case_uneven,
         "failures": case_failures, "empty": case_empty}[case](Runner(mpiexec, serial, mpi, tmp))
    if FAILED:
        print("%d check(s) failed" % len(FAILED))
        sys.exit(1)


main()
