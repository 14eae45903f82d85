#!/usr/bin/python3
"""End-to-end checks that the tree programs hold: MPI growth over lines shorter
than the record length and cut partitions, large inputs of short lines under
the default budget, results kept through killed and failed runs, and the
generated C deciding at every threshold as the program does.

Usage: tree_hold_check.py BINDIR MPIEXEC CASE. Every run is bounded: a run
that passes its bound is a failure, never a wait.
"""
import os
import re
import select
import resource
import signal
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from zyrprocs import signal_report, under_size_limit  # noqa: E402
FAILED = []
PASSED = []
BOUND = 240

# The parameter-file writer of the serial training checks and the MPI
# runner; their mains are left out.
_growth = {"__file__": os.path.join(HERE, "tree_growth_check.py")}
with open(os.path.join(HERE, "tree_growth_check.py")) as f:
    exec(compile(f.read().rsplit("\nmain()", 1)[0], "tree_growth_check.py", "exec"), _growth)
par = _growth["par"]
fields = _growth["fields"]
_mpi = {"__file__": os.path.join(HERE, "tree_mpi_check.py")}
with open(os.path.join(HERE, "tree_mpi_check.py")) as f:
    exec(compile(f.read().rsplit("\nmain()", 1)[0], "tree_mpi_check.py", "exec"), _mpi)
diff_at = _mpi["diff_at"]


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    sys.stdout.flush()
    (PASSED if cond else FAILED).append(what)


def run(cmd, env=None, timeout=BOUND, **kw):
    """A bounded run; passing the bound is a failure (returncode -999)."""
    e = dict(os.environ)
    e.pop("ZYR_DEBUG", None)
    e.update(env or {})
    stdin = kw.pop("input", None)
    # Its own process group: a bound that passes ends the tasks too.
    proc = subprocess.Popen(cmd, stdin=subprocess.PIPE if stdin is not None else None,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=e,
                            start_new_session=True, **kw)
    try:
        out, err = proc.communicate(stdin, timeout=timeout)
        signal_report(cmd, proc.returncode, err)
        return subprocess.CompletedProcess(cmd, proc.returncode, out, err)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.communicate()
        check(False, "bounded run ends within %d s: %s" % (timeout, " ".join(cmd)[:200]))
        return subprocess.CompletedProcess(cmd, -999, b"", b"timeout")


def text(path):
    return open(path, errors="replace").read() if os.path.exists(path) else ""


def body(path):
    if not os.path.exists(path):
        return None
    return [l for l in text(path).split("\n") if not l.startswith("Command Line:")]


def write_fields(d, case, recl):
    """The case's fields in d with another record length."""
    fl, _ = fields(case, HERE)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, case + ".fields"), "w") as f:
        for n, k, a, b in fl:
            f.write("%s %s %d %d\n" % (n, k, a, b))
        f.write("recllen %d\n" % recl)


def cut(lines, n):
    """n consecutive pieces, the first ones a record longer."""
    share, extra = divmod(len(lines), n)
    out, at = [], 0
    for k in range(n):
        m = share + (1 if k < extra else 0)
        out.append(lines[at:at + m])
        at += m
    return out


class Tree:
    def __init__(self, bindir, mpiexec, tmp):
        self.serial = os.path.join(bindir, "zyrtree")
        self.mpi = os.path.join(bindir, "zyrtreep")
        self.mpiexec, self.tmp = mpiexec, tmp

    def ser(self, d, name, case, *opts, data=None, env=None, **kw):
        os.makedirs(d, exist_ok=True)
        p = run([self.serial, "-par", par(d, name, case, data=data, **kw)] + list(opts), env=env)
        return p, os.path.join(d, name + ".res")

    def par_run(self, n, d, name, case, parts, *opts, env=None, **kw):
        """n tasks, task k reading parts[k] as <d>/<case>.dat.I<k>."""
        os.makedirs(d, exist_ok=True)
        data = os.path.join(d, case + ".dat")
        for k, lines in enumerate(parts):
            with open(data + ".I%d" % k, "w") as f:
                f.write(lines)
        p = run([self.mpiexec, "-n", str(n), self.mpi, "-par",
                 par(d, name, case, data=data, **kw), "-paraQuiet"] + list(opts), env=env)
        return p, os.path.join(d, name + ".res")


def numbered_everywhere(p, d, name, n):
    """A non-zero job whose tasks' message files hold a numbered message."""
    lsts = [text(os.path.join(d, name + ".lst" + ("" if k == 0 else ".I%d" % k)))
            for k in range(n)]
    lsts = [l for l in lsts if l]
    return p.returncode not in (0, -999) and lsts and \
        all(l.split()[:1] and l.split()[0].isdigit() for l in lsts)


def case_short(t):
    """MPI growth over lines shorter than the record length and cut partitions."""
    transports = (("shared memory", {}),
                  ("TCP", {"OMPI_MCA_btl": "self,tcp"}))
    for case, recl in (("credit_g", 400), ("iris", 80), ("diabetes", 120)):
        serial = os.path.join(t.tmp, "serial")
        want_p, want = t.ser(serial, case + "_x", case)
        check(want_p.returncode == 0, "serial %s exact lines exits 0" % case)
        # The serial program over the same short lines: the same tree.
        sd = os.path.join(t.tmp, "serial-" + case)
        write_fields(sd, case, recl)
        p, res = t.ser(sd, case + "_x", case, data=os.path.join(HERE, case + ".dat"))
        check(p.returncode == 0 and body(res) == body(want),
              "serial %s with recllen %d: the exact-line tree (%s)"
              % (case, recl, diff_at(body(res), body(want))))
        lines = open(os.path.join(HERE, case + ".dat")).read().splitlines(True)
        for n in (2, 4):
            for label, env in transports if n == 2 else transports[:1]:
                d = os.path.join(t.tmp, "%s-short-%d-%s" % (case, n, label[:3]))
                write_fields(d, case, recl)
                p, res = t.par_run(n, d, case + "_x", case,
                                   ["".join(x) for x in cut(lines, n)], env=env)
                check(p.returncode == 0 and body(res) == body(want),
                      "%s recllen %d on %d tasks (%s): the serial tree (%d, %s %s)"
                      % (case, recl, n, label, p.returncode, diff_at(body(res), body(want)),
                         p.stderr.decode()[-200:]))
                check(b"Probe lookup" not in p.stderr, "no probe-lookup line")
    # Partitions whose last record is cut (no line end) or short: the serial
    # tree over the joined records, or a numbered error on every task.
    lines = open(os.path.join(HERE, "credit_g.dat")).read().splitlines()
    _, recl = fields("credit_g", HERE)
    for n in (2, 4):
        for how in ("cut", "short", "nonewline"):
            parts = cut(lines, n)
            k = 0 if how != "nonewline" else n - 1
            if how == "cut":
                parts[k][-1] = parts[k][-1][:recl // 2]
            elif how == "short":
                parts[k][-1] = parts[k][-1].rstrip()
            texts = ["\n".join(x) + ("" if (i == k and how != "short") else "\n")
                     for i, x in enumerate(parts)]
            joined = os.path.join(t.tmp, "joined-%s-%d.dat" % (how, n))
            with open(joined, "w") as f:
                f.write("\n".join("\n".join(x) for x in parts) + "\n")
            serial = os.path.join(t.tmp, "serial-joined-%s-%d" % (how, n))
            wp, want = t.ser(serial, "cg", "credit_g", data=joined)
            d = os.path.join(t.tmp, "cg-%s-%d" % (how, n))
            p, res = t.par_run(n, d, "cg", "credit_g", texts)
            ok = (p.returncode == 0 and wp.returncode == 0 and body(res) == body(want)) or \
                numbered_everywhere(p, d, "cg", n)
            check(ok, "credit-g, %s last record of task %d of %d: the serial tree (%d, %s)"
                  % (how, k, n, p.returncode, diff_at(body(res), body(want))))
    # A task without records grows the tree with the other: the serial tree
    # of the records the other holds.
    d = os.path.join(t.tmp, "empty")
    parts = cut(open(os.path.join(HERE, "iris.dat")).read().splitlines(True), 2)
    half = os.path.join(t.tmp, "half.dat")
    with open(half, "w") as f:
        f.write("".join(parts[0]))
    _, want = t.ser(os.path.join(t.tmp, "serial-half"), "e", "iris", data=half)
    p, res = t.par_run(2, d, "e", "iris", ["".join(parts[0]), ""])
    check(p.returncode == 0 and body(res) == body(want) and body(want) is not None,
          "an empty partition: the serial tree (%d, %s)" % (p.returncode,
                                                             diff_at(body(res), body(want))))
    # A line longer than the record length names the record and the length.
    d = os.path.join(t.tmp, "long")
    rows = open(os.path.join(HERE, "iris.dat")).read().splitlines(True)
    _, recl = fields("iris", HERE)
    rows[6] = rows[6].rstrip("\n") + "x" * 10 + "\n"
    with open(os.path.join(t.tmp, "long.dat"), "w") as f:
        f.write("".join(rows))
    p, _ = t.ser(d, "long", "iris", data=os.path.join(t.tmp, "long.dat"))
    last = text(os.path.join(d, "long.lst")).split("\n")
    check(p.returncode != 0 and last[0].split()[:1] == ["8519"] and last[1:3] == ["7", str(recl)],
          "a line too long: 8519 naming record 7 and length %d (%r)" % (recl, last[:3]))
    # No arguments: the usage. A training field not in the data: no stored tree.
    p = run([t.serial])
    check(p.returncode != 0 and b"usage" in p.stderr,
          "no arguments: the usage on the error stream (%d)" % p.returncode)
    d = os.path.join(t.tmp, "nofield")
    p, _ = t.ser(d, "nf", "iris", inputs=["sepallength", "nosuchfield"])
    last = text(os.path.join(d, "nf.lst")).split("\n")
    err = text(os.path.join(d, "nf.err"))
    check(p.returncode != 0 and last[0].split()[:1] == ["8407"] and last[1] == "nosuchfield" and
          "stored tree" not in err and "nosuchfield" in err,
          "a training field not in the data: 8407 naming it (%r, %r)" % (last[:2], err[:120]))


def big_fixture(d, name, records, short=2):
    """records of 12 continuous fields and a class, lines short bytes shorter
    than the record length; returns the data file."""
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name + ".fields"), "w") as f:
        for k in range(12):
            f.write("a%d cont %d %d\n" % (k, 7 * k + 1, 7 * k + 6))
        f.write("class cat 85 85\nrecllen %d\n" % (85 + short))
    rows = []
    for i in range(records):
        v = [(i * (7919 + 104 * k) + k * k) % 99991 // 10 for k in range(12)]
        rows.append("".join("%6d " % x for x in v) + "AB"[v[0] < 4000] + "\n")
    data = os.path.join(d, name + ".dat")
    with open(data, "w") as f:
        f.write("".join(rows))
    return data


def case_large(t):
    """200,000 records of lines two bytes short run under the default budget."""
    d = os.path.join(t.tmp, "large")
    data = big_fixture(d, "big", 200000)
    p, res = t.ser(d, "big", "big", data=data)
    check(p.returncode == 0 and "8505" not in text(os.path.join(d, "big.err")),
          "200,000 short lines under the default budget (%d, %r)"
          % (p.returncode, text(os.path.join(d, "big.lst"))[:120]))
    check("points 200000 " in text(res), "the root holds every record")


def strays(d, name):
    return sorted(f for f in os.listdir(d) if f.startswith(name + "."))


def writes_unnamed(pid, d):
    """True when the process or one it started writes a file without a name
    (a result's temporary) in d that holds something already."""
    todo, real = [pid], os.path.realpath(d)
    while todo:
        p = todo.pop()
        try:
            for t in os.listdir("/proc/%d/task" % p):
                todo += [int(c) for c in open("/proc/%d/task/%s/children" % (p, t)).read().split()]
            for fd in os.listdir("/proc/%d/fd" % p):
                link = "/proc/%d/fd/%s" % (p, fd)
                target = os.readlink(link)
                if os.path.dirname(target) == real and target.endswith(" (deleted)") and \
                        os.stat(link).st_size > 0:
                    return True
        except OSError:
            continue
    return False


def limited(size):
    def pre():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return pre


def walks(d):
    """Random walks for the similar-sequences program; its parameter file."""
    import random
    rnd = random.Random(5)
    rows = []
    for q in range(99):
        v = 0.0
        for k in range(999):
            v += rnd.uniform(-1, 1)
            rows.append("%02d %3d %14.6f\n" % (q, k, v))
    data = os.path.join(d, "walk.dat")
    with open(data, "w") as f:
        f.write("".join(rows))
    src = text(os.path.join(HERE, "..", "simseq", "shapes.par"))
    src = src.replace("build/tests/simseq/shapes.res", os.path.join(d, "R"))
    src = src.replace("build/tests/simseq/", d + "/").replace("tests/simseq/shapes.dat", data)
    path = os.path.join(d, "walk.par")
    with open(path, "w") as f:
        f.write(src)
    return path


def write_watch(d):
    """A watch on the writes in directory d: one line on its standard output
    a write event; it is established when this returns."""
    watch = subprocess.Popen(["inotifywait", "-m", "-e", "create,modify,close_write,moved_to",
                              "--format", "%f", d], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    for line in watch.stderr:
        if line.strip() == "Watches established.":
            return watch
    watch.wait()
    check(False, "a watch on %s (inotifywait)" % d)
    return None


def case_kept(t):
    """Killed and failed runs keep the earlier result; a later run leaves no temporary."""
    d = os.path.join(t.tmp, "kept")
    data = big_fixture(d, "big", 100000)
    lines = open(data).read().splitlines(True)
    for k, x in enumerate(cut(lines, 2)):
        with open(os.path.join(d, "bigp.dat.I%d" % k), "w") as f:
            f.write("".join(x))
    simseq = os.path.join(os.path.dirname(t.serial), "zyrsimseq")
    runs = (("zyrtree", [t.serial, "-par", par(d, "r", "big", data=data)], "r.res"),
            ("zyrtreep", [t.mpiexec, "-n", "2", t.mpi, "-par",
                          par(d, "rp", "big", data=os.path.join(d, "bigp.dat")), "-paraQuiet"],
             "rp.res"),
            ("zyrsimseq", [simseq, "-par", walks(d)], "R"))
    for prog, cmd, name in runs:
        res = os.path.join(d, name)
        p = run(cmd)
        check(p.returncode == 0 and os.path.exists(res), "%s: a first good run (%d %s)"
              % (prog, p.returncode, p.stderr.decode()[-200:]))
        good = open(res, "rb").read() if os.path.exists(res) else b""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for when in ("at once", "while the temporary grows"):
                before = strays(d, name)
                was = os.stat(res)
                watch = write_watch(d) if when != "at once" else None
                proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
                deadline = time.monotonic() + BOUND
                # Once the run writes: a temporary that grows (named, or one
                # without a name that the run holds), or the result itself
                # changed (a run that writes in place). Each write event of
                # the directory (the run's status file lies there too) is
                # looked at; nothing is polled.
                while watch is not None and proc.poll() is None:
                    new = [f for f in strays(d, name) if f not in before]
                    try:
                        now = os.stat(res)
                        if (new and os.path.getsize(os.path.join(d, new[0])) > 0) or \
                                writes_unnamed(proc.pid, d) or \
                                (now.st_size, now.st_mtime_ns) != (was.st_size, was.st_mtime_ns):
                            break
                    except OSError:
                        break
                    left = deadline - time.monotonic()
                    if left <= 0 or not select.select([watch.stdout], [], [], left)[0] or \
                            not watch.stdout.readline():
                        break
                if watch is not None:
                    watch.kill()
                    watch.wait()
                killed = proc.poll() is None
                if killed:
                    os.killpg(proc.pid, sig)
                try:
                    proc.wait(timeout=BOUND)
                except subprocess.TimeoutExpired:
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait()
                    check(False, "%s ends on %s" % (prog, sig.name))
                print("     (%s %s %s: %s)" % (prog, sig.name, when,
                                             "killed" if killed else "had ended"))
                check(open(res, "rb").read() == good,
                      "%s, %s %s: the earlier result byte-identical" % (prog, sig.name, when))
        # A full result directory: the size limit stops the writes. Under
        # MPI it is set in each task, not on the launcher, and the tasks talk
        # over TCP: a launcher under the limit fails (or hangs) in its own
        # shared-memory files, and the tasks' shared-memory segments would
        # meet the limit before the result does.
        size = max(len(good) // 2, 1)
        for f in os.listdir(d):
            if ".err" in f:
                os.remove(os.path.join(d, f))
        if prog == "zyrtreep":
            p = run(cmd[:3] + under_size_limit(cmd[3:], size), env={"OMPI_MCA_btl": "self,tcp"})
        else:
            p = run(cmd, preexec_fn=limited(size))
        check(p.returncode not in (0, -999) and open(res, "rb").read() == good,
              "%s past a file-size limit: non-zero (%d), the earlier result kept"
              % (prog, p.returncode))
        said = "".join(text(os.path.join(d, f)) for f in os.listdir(d) if ".err" in f)
        check(re.search(r"^\d{4} \(E\) .*File too large", said, re.M) is not None,
              "%s past a file-size limit: the numbered cause names the limit" % prog)
        p = run(cmd)
        check(p.returncode == 0 and strays(d, name) == [],
              "%s: a later run exits 0 and leaves no temporary (%s)" % (prog, strays(d, name)))
    small_fs(t, d)


def small_fs(t, d):
    """A result directory on a small file system that the test makes, where it may."""
    mnt = os.path.join(t.tmp, "full")
    os.makedirs(mnt, exist_ok=True)
    if os.geteuid() != 0 or run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", mnt],
                                timeout=30).returncode != 0:
        print("     (no small file system: not root, or no mount here)")
        return
    try:
        res = os.path.join(mnt, "f.res")
        pf = par(d, "f", "iris")
        with open(pf) as f:
            txt = f.read().replace(os.path.join(d, "f.res"), res)
        with open(pf, "w") as f:
            f.write(txt)
        p = run([t.serial, "-par", pf])
        good = open(res, "rb").read() if os.path.exists(res) else b""
        check(p.returncode == 0 and good != b"", "a result on the small file system")
        fd = os.open(os.path.join(mnt, "fill"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(fd, b"x" * 1024) > 0:
                pass
        except OSError:
            pass
        os.close(fd)
        p = run([t.serial, "-par", pf])
        check(p.returncode not in (0, -999) and open(res, "rb").read() == good,
              "a full file system: non-zero (%d), the earlier result kept" % p.returncode)
        check("2023" in text(os.path.join(d, "f.err")), "the failed write is reported (2023)")
        os.remove(os.path.join(mnt, "fill"))
        p = run([t.serial, "-par", pf])
        check(p.returncode == 0 and sorted(os.listdir(mnt)) == ["f.res"],
              "room again: exit 0 and no temporary (%s)" % os.listdir(mnt))
    finally:
        run(["umount", mnt], timeout=30)


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def ulp32(x, up):
    """The next float of x's float up or down."""
    bits = struct.unpack("<i", struct.pack("<f", f32(x)))[0]
    if x == 0:
        return struct.unpack("<f", struct.pack("<i", 1))[0] * (1 if up else -1)
    bits += 1 if (up == (x > 0)) else -1
    return struct.unpack("<f", struct.pack("<i", bits))[0]


def shortest32(v):
    for digits in range(1, 10):
        form = "%.*g" % (digits, v)
        if f32(float(form)) == v:
            return form
    return "%.9g" % v


def wide(d, case, width=32):
    """The case's records with every field in a column of width characters,
    as name, kind, values; writes <d>/<case>w.fields and returns the rows."""
    fl, _ = fields(case, HERE)
    rows = []
    for line in open(os.path.join(HERE, case + ".dat")).read().splitlines():
        vals = [line[a - 1:b].strip() for _, _, a, b in fl]
        if all(vals):
            rows.append(vals)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, case + "w.fields"), "w") as f:
        for i, (n, k, _, _) in enumerate(fl):
            f.write("%s %s %d %d\n" % (n, k, i * (width + 1) + 1, i * (width + 1) + width))
        f.write("recllen %d\n" % (len(fl) * (width + 1)))
    return fl, rows


def write_rows(path, rows, width=32):
    with open(path, "w") as f:
        for r in rows:
            f.write(" ".join(v.ljust(width) for v in r) + "\n")


def thresholds(res):
    """(field, threshold) of every numeric test of the pruned tree."""
    lines = text(res).split("ZYRSLIQLABEL___  pruned.tree", 1)[-1].split("\n")
    out = []
    for prev, line in zip(lines, lines[1:]):
        if line.startswith(" < "):
            out.append((prev.strip(), float(line[3:])))
    return out


def case_thresholds(t):
    """At every threshold and one float either side, the C classifies as the program."""
    for case in ("iris", "diabetes", "breast_cancer", "credit_g"):
        d = os.path.join(t.tmp, case)
        fl, rows = wide(d, case)
        data = os.path.join(d, "train.dat")
        write_rows(data, rows)
        p, res = t.ser(d, "tr", case + "w", data=data)
        tests = thresholds(res)
        check(p.returncode == 0 and tests, "%s: a tree with %d thresholds" % (case, len(tests)))
        names = [f[0] for f in fl]
        probes = []
        for name, th in tests:
            k = names.index(name)
            for v in (ulp32(th, False), f32(th), ulp32(th, True)):
                # Nine digits, and the shortest text of the same float
                # ("2.45" for 2.45000005), whose double lies off the float.
                for form in sorted({"%.9g" % v, shortest32(v)}):
                    for base in rows[:5]:
                        r = list(base)
                        r[k] = form
                        probes.append(r)
        pdata = os.path.join(d, "probe.dat")
        write_rows(pdata, probes)
        out = os.path.join(d, "probe_out.dat")
        p = run([t.serial, "-par", par(d, "ap", case + "w", mode="application", inres=res,
                                        data=pdata, output=out)])
        program = [l.strip() for l in text(out).split("\n") if l.strip()]
        c = os.path.join(d, "tree.c")
        p2 = run([os.path.join(os.path.dirname(t.serial), "zyrtree2c"), res, c])
        decl, fmt, args = [], [], []
        for n, k, _, _ in fl[:-1]:
            if k == "cont":
                fmt.append("%lf")
                args.append("&in.%s" % n)
            else:
                decl.append("    char b_%s[256];\n    in.%s = b_%s;\n" % (n, n, n))
                fmt.append("%255s")
                args.append("b_%s" % n)
        driver = os.path.join(d, "drv.c")
        with open(driver, "w") as f:
            f.write('#include "%s"\nint main(void) {\n    struct ZYRModelTreeInput in;\n'
                    '    struct ZYRModelTreePredictedClass res;\n    char cls[256];\n%s'
                    '    while (scanf("%s %%255s", %s, cls) == %d) {\n'
                    '        zyrModelTreeClassify(&in, &res);\n'
                    '        printf("%%s\\n", res.classID);\n    }\n    return 0;\n}\n'
                    % (c, "".join(decl), " ".join(fmt), ", ".join(args), len(fl)))
        exe = os.path.join(d, "drv")
        p3 = run(["gcc", "-std=c99", "-Wall", "-Werror", "-DZYR_INCLUDE_CODE", driver, "-o", exe])
        check(p.returncode == 0 and p2.returncode == 0 and p3.returncode == 0,
              "%s: application run, conversion and compile (%d %d %d %s)"
              % (case, p.returncode, p2.returncode, p3.returncode, p3.stderr.decode()[-300:]))
        if p3.returncode != 0:
            continue
        got = run([exe], input=open(pdata, "rb").read()).stdout.decode().split()
        differ = [i for i, (a, b) in enumerate(zip(program, got)) if a != b]
        check(len(program) == len(probes) and got == program,
              "%s: %d records at %d thresholds and one float either side: the C's classes "
              "are the program's (%d differ, first %s)"
              % (case, len(probes), len(tests), len(differ),
                 probes[differ[0]] if differ else "-"))

def main():
    bindir, mpiexec, case = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as tmp:
        {"short": case_short, "large": case_large, "kept": case_kept,
         "thresholds": case_thresholds}[case](Tree(bindir, mpiexec, tmp))
    if FAILED:
        print("%d check(s) failed" % len(FAILED))
        sys.exit(1)
    print("%d passed, 0 failed" % len(PASSED))


main()
