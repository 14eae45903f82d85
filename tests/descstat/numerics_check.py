#!/usr/bin/env python3
"""Mean, variance and standard deviation of data far from zero compared to
their spread, through zyrdesc and zyrdescp, and the F test of credit-g's
duration against its age against R's var.test. Run from the repository root
with the build tree in build/:

    numerics_check.py variance|ftest

variance: five values 1e8 + {0, .7, .3, 1, .6}; 1000 values
50000 + 0.001 ((7k) mod 11); 10^6 values 50000 + N(0, 0.05) (seeded);
twenty equal values (variance 0) and a single value (variance 0, not
defined). Each field's own statistics and those of its two groups (the
partition statistics) must lie within 1e-9 relative of a two-pass
computation, and zyrdescp on 2 and 4 tasks (partitions of uneven size, one
of them empty) must agree with the serial run
to 1e-9 relative. The data are generated under build/tests/descstat/numerics.

ftest: zyrdesc on tests/tree/credit_g.dat, then the F test of duration and
age from its result (zyrdesc_dump --ftest) against
tests/descstat/peer/credit_g_ftest.expected (tests/descstat/peer/credit_g_ftest.R).
Exit code 0 when every check holds.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desc_check as base  # noqa: E402
from desc_check import BIN, MPIEXEC  # noqa: E402

OUT = "build/tests/descstat/numerics"


def check(ok, what):
    base.check(ok, what)
    return ok


def run(args, timeout=300):
    return base.run(args, timeout=timeout)


def rel(a, b):
    return abs(a - b) / max(abs(b), 1e-300) if b != 0 else abs(a)


def two_pass(values):
    n = len(values)
    mean = math.fsum(values) / n
    if n < 2:
        return n, mean, 0.0
    return n, mean, math.fsum((v - mean) ** 2 for v in values) / (n - 1)


# --- data ------------------------------------------------------------------

def datasets():
    five = [1e8 + d for d in (0.0, 0.7, 0.3, 1.0, 0.6)]
    thousand = [50000 + 0.001 * ((7 * k) % 11) for k in range(1000)]
    rng = random.Random(86)
    million = [50000 + rng.gauss(0.0, 0.05) for _ in range(1000000)]
    equal = [0.1] * 20
    single = [12345.678]
    return {"five": five, "thousand": thousand, "million": million, "equal": equal,
            "single": single}


def text(v):
    return "%.17g" % v


def write(path, values):
    """One value a record in 26 characters, then its group (a or b)."""
    with open(path, "w") as f:
        for k, v in enumerate(values):
            f.write("%26s %s\n" % (text(v), "ab"[(k * 7) % 3 % 2]))


def groups(values):
    out = {"a": [], "b": []}
    for k, v in enumerate(values):
        out["ab"[(k * 7) % 3 % 2]].append(float(text(v)))
    return out


def par(name, datafile):
    h = ("Version   6.0\nTB-Version  6.1.0\nsettings-name\nOffset statistics\n"
         "algorithm desc-quant-sample\n"
         "message-file %s/%s.msg\nlast-message-file %s/%s.lst\n"
         "trace-file %s/%s.trc\ntrace-level 0\nstatus-file %s/%s.sts\n" % ((OUT, name) * 4))
    h += "mining-class-type 34\nresult-type 20\n"
    h += ("value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\nValues\n"
          "datatype UVXFILE\ndatafiles 1\n%s\nrecllen 29\ndatafields 2\n"
          "x\ncont single 1 1 26\ngrp\ncat single 1 28 28\n" % datafile)
    h += "computed-fields 0\nrecord-filter-disjunctions 0\n"
    h += "statistics-fields 2\nx\ngrp\nbivar-stat-field grp\n"
    h += ("quantile-fields 0\nquantiles 0\nnb-extreme-values 0\noutput-fields 0\n"
          "sample-fields 0\nsample-size 0\nsample-type no-sampling\n")
    h += "result-file %s/%s.res\n" % (OUT, name)
    path = "%s/%s.par" % (OUT, name)
    with open(path, "w") as f:
        f.write(h)
    return path


def split(path, values, tasks):
    """Uneven partitions of the records for tasks; the last is empty."""
    lines = open(path).read().splitlines(True)
    n = len(lines)
    cuts = [0]
    for k in range(1, tasks - 1):
        cuts.append(n * k * k // ((tasks - 1) * (tasks - 1) + 1))
    cuts += [n, n]
    base = "%s/%d/%s" % (os.path.dirname(path), tasks, os.path.basename(path))
    os.makedirs(os.path.dirname(base), exist_ok=True)
    for k in range(tasks):
        with open("%s.I%d" % (base, k), "w") as f:
            f.writelines(lines[cuts[k]:cuts[k + 1]])
    return base


def continuous(result):
    """{partition: (valid, mean, variance)} of field x; "" is the field's own."""
    dump = os.path.join(BIN, "zyrdesc_dump")
    code, out, err = run([dump, result])
    if not check(code == 0, "%s cannot be loaded: %s" % (result, err.strip())):
        return {}
    got = {}
    for line in out.splitlines():
        if line.startswith("cont "):
            left = line.split(" | ")[0].split()
            if left[-9] != "x":
                continue
            partition = " ".join(left[1:-9])
            got[partition] = (int(left[-7]), float(left[-2]), float(left[-1]))
    code, out, err = run([dump, result, "--field", "x"])
    if check(code == 0, "%s: no statistics of x: %s" % (result, err.strip())):
        w = out.split()
        got[""] = (int(w[2]), float(w[3]), float(w[4]))
    return got


def compare(what, got, want, tolerance=1e-9):
    n, mean, var = want
    if not check(got is not None, "%s: missing" % what):
        return
    check(got[0] == n, "%s: %d valid values, not %d" % (what, got[0], n))
    check(rel(got[1], mean) <= 1e-12, "%s: mean %r, two passes %r" % (what, got[1], mean))
    ok = got[2] == var if var == 0 else rel(got[2], var) <= tolerance
    check(ok, "%s: variance %r, two passes %r" % (what, got[2], var))
    if var > 0:
        check(rel(math.sqrt(got[2]), math.sqrt(var)) <= tolerance,
              "%s: standard deviation %r, two passes %r" % (what, math.sqrt(got[2]),
                                                             math.sqrt(var)))


def case_variance():
    os.makedirs(OUT, exist_ok=True)
    for name, values in datasets().items():
        data = "%s/%s.dat" % (OUT, name)
        write(data, values)
        exact = [float(text(v)) for v in values]
        want = {"": two_pass(exact)}
        for g, members in groups(values).items():
            if members:
                want[g] = two_pass(members)
        code, _, err = run([os.path.join(BIN, "zyrdesc"), par(name, data)])
        check(code == 0, "%s: zyrdesc exit %d %s" % (name, code, err[-400:]))
        serial = continuous("%s/%s.res" % (OUT, name))
        for p, w in want.items():
            compare("%s serial %s" % (name, p or "field"), serial.get(p), w)
        # On shared memory and over TCP alone.
        for tasks, transport in ((2, []), (4, []), (2, ["--mca", "btl", "self,tcp"]),
                                 (4, ["--mca", "btl", "self,tcp"])):
            label = "%s on %d tasks%s" % (name, tasks, " over TCP" if transport else "")
            base = split(data, values, tasks)
            mname = "%s_%d" % (name, tasks)
            code, _, err = run([MPIEXEC] + transport + ["-n", str(tasks),
                                os.path.join(BIN, "zyrdescp"), par(mname, base)])
            check(code == 0, "%s: zyrdescp exit %d %s" % (label, code, err[-400:]))
            parallel = continuous("%s/%s.res" % (OUT, mname))
            for p, s in serial.items():
                m = parallel.get(p)
                if not check(m is not None, "%s: partition %r missing" % (label, p)):
                    continue
                check(m[0] == s[0], "%s %s: %d valid values, serial %d" % (label, p, m[0], s[0]))
                check(rel(m[1], s[1]) <= 1e-12, "%s %s: mean %r, serial %r" % (label, p, m[1], s[1]))
                ok = m[2] == s[2] if s[2] == 0 else rel(m[2], s[2]) <= 1e-9
                check(ok, "%s %s: variance %r, serial %r" % (label, p, m[2], s[2]))


def case_ftest():
    os.makedirs(OUT, exist_ok=True)
    fields = {}
    for line in open("tests/tree/credit_g.fields"):
        w = line.split()
        if len(w) == 4:
            fields[w[0]] = (int(w[2]), int(w[3]))
        elif w and w[0] == "recllen":
            recllen = int(w[1])
    h = open(par("credit_g", "tests/tree/credit_g.dat")).read()
    h = h.replace("recllen 29\ndatafields 2\nx\ncont single 1 1 26\ngrp\ncat single 1 28 28\n",
                  "recllen %d\ndatafields 2\nduration\ncont single 1 %d %d\n"
                  "age\ncont single 1 %d %d\n" % ((recllen,) + fields["duration"] + fields["age"]))
    h = h.replace("statistics-fields 2\nx\ngrp\nbivar-stat-field grp\n",
                  "statistics-fields 2\nduration\nage\n")
    with open("%s/credit_g.par" % OUT, "w") as f:
        f.write(h)
    code, _, err = run([os.path.join(BIN, "zyrdesc"), "%s/credit_g.par" % OUT])
    check(code == 0, "credit-g: zyrdesc exit %d %s" % (code, err[-400:]))
    code, out, err = run([os.path.join(BIN, "zyrdesc_dump"), "%s/credit_g.res" % OUT, "--ftest",
                          "duration", "age"])
    if not check(code == 0 and out.startswith("ftest "), "credit-g F test: %d %s" % (code, err)):
        return
    f, p = (float(v) for v in out.split()[1:3])
    want = [float(v) for v in open("tests/descstat/peer/credit_g_ftest.expected").read().split()]
    check(rel(f, want[0]) <= 1e-12, "credit-g F %r, R %r" % (f, want[0]))
    check(abs(p - want[1]) <= 1e-6, "credit-g probability %r, R %r" % (p, want[1]))


if __name__ == "__main__":
    {"variance": case_variance, "ftest": case_ftest}[sys.argv[1]]()
    if base.failures:
        print("%d checks failed" % len(base.failures))
        sys.exit(1)
    sys.exit(0)
