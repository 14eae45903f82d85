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
    e = dict(os.environ)
    e.pop("ZYR_DEBUG", None)
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=e,
                          timeout=timeout)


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
            ("mtcars", (2, 3), (), 0)):
        name = case + ("_gc" if opts else "") + "_tr"
        want = r.ser(name, case, *opts, status=status)
        for n in counts:
            p, _, res = r.par_run(n, name, case, "-paraQuiet", *opts)
            check(p.returncode == status, "training %s %s on %d tasks exits %d (%d: %s)"
                  % (case, " ".join(opts), n, status, p.returncode, p.stderr.decode()[-300:]))
            check(body(res) == body(want) and body(want) is not None,
                  "training %s %s on %d tasks gives the serial result (%s)"
                  % (case, " ".join(opts), n, diff_at(body(res), body(want))))


def case_failures(r):
    trained = r.ser("iris_train", "iris")
    # A task without records ends the job; task 1 names itself.
    d = os.path.join(r.tmp, "empty")
    parts = cut(os.path.join(HERE, "iris.dat"), 2, d)
    open(parts + ".I1", "w").close()
    p = run([r.mpiexec, "-n", "2", r.mpi, "-par",
             r.par(d, "e", "iris", mode="test", inres=trained, data=parts), "-paraQuiet"])
    lst = text(os.path.join(d, "e.lst.I1"))
    check(p.returncode != 0, "an empty partition fails the job (%d)" % p.returncode)
    check(lst.split()[:4] == ["8623", "-2", "2", "1"], "8623 names task 1: %r" % lst[:60])
    # A missing partition: the cursor's own message.
    d = os.path.join(r.tmp, "missing")
    parts = cut(os.path.join(HERE, "iris.dat"), 2, d)
    os.remove(parts + ".I1")
    p = run([r.mpiexec, "-n", "2", r.mpi, "-par",
             r.par(d, "m", "iris", mode="test", inres=trained, data=parts), "-paraQuiet"])
    lst = text(os.path.join(d, "m.lst.I1"))
    check(p.returncode != 0 and lst.split()[:1] == ["2000"],
          "a missing partition gives 2000 (%d, %r)" % (p.returncode, lst[:40]))
    # Training on more than one task is refused on every task, in order.
    p, d, res = r.par_run(2, "t2", "iris", "-paraQuiet")
    check(p.returncode != 0 and text(os.path.join(d, "t2.lst")).split()[:1] == ["8500"]
          and text(os.path.join(d, "t2.lst.I1")).split()[:1] == ["8500"]
          and b"Abort" not in p.stderr,
          "training on two tasks: 8500 on both, no abort (%d)" % p.returncode)
    # -unified and -depthFirst are switched off with a warning.
    want = r.ser("iris_u", "iris")
    p, d, res = r.par_run(1, "iris_u", "iris", "-paraQuiet", "-unified", "-depthFirst")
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
        {"runs": case_runs, "training": case_training, "failures": case_failures}[case](Runner(mpiexec, serial, mpi, tmp))
    if FAILED:
        print("%d check(s) failed" % len(FAILED))
        sys.exit(1)


main()
