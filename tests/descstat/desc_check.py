#!/usr/bin/env python3
"""End-to-end checks of zyrdesc and zyrdescp, one group of cases an
argument. Run from the repository root with the build tree in build/:

    desc_check.py serial|numeric|output|refusals|mpi|mpi_refusals|mpi_failure|
                  peer|peer_rerun

The runs read the committed parameter files (tests/descstat/*.par, made by
make_fixtures.py) and write under build/tests/descstat/; results are read
through build/bin/zyrdesc_dump. Exit code 0 when every case passed.
"""
import math
import os
import subprocess
import sys

BIN = os.path.join(os.environ.get("ZYR_BUILD_DIR", "build"), "bin")
OUT = "build/tests/descstat"
MPIEXEC = os.environ.get("ZYR_MPIEXEC", "mpiexec.openmpi")
ROWS = open("tests/descstat/iris.dat").read().splitlines()
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL", what)


def run(args, timeout=100):
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                       timeout=timeout)
    return p.returncode, p.stdout, p.stderr


def desc(name):
    return run([os.path.join(BIN, "zyrdesc"), "tests/descstat/%s.par" % name])


def descp(name, n=3):
    return run([MPIEXEC, "-n", str(n), os.path.join(BIN, "zyrdescp"),
                "tests/descstat/%s.par" % name])


def dump(name):
    code, out, err = run([os.path.join(BIN, "zyrdesc_dump"), "%s/%s.res" % (OUT, name)])
    check(code == 0, "%s: result cannot be loaded: %s" % (name, err.strip()))
    parts, order, quant, records = {}, [], {}, []
    for line in out.splitlines():
        w = line.split()
        if w[0] == "partition":
            name_ = line[len("partition "):]
            order.append(name_)
            parts[name_] = {}
        elif w[0] in ("cont", "disc"):
            left, freq = line.split(" | ")
            # A partition name may hold blanks: the field and the numbers
            # are the last words.
            lw = left.split()
            nnum = 8 if w[0] == "cont" else 2
            field = lw[-nnum - 1]
            pname = left[len(w[0]) + 1:left.rindex(" " + field + " " + lw[-nnum])]
            parts[pname][field] = (w[0], [float(x) for x in lw[-nnum:]], freq.split())
        elif w[0] == "quantiles":
            segs = line.split(" | ")
            quant[w[1]] = [[float(x) for x in s.split()] for s in segs[1:]]
        elif w[0] == "record":
            records.append(w[1:])
    return order, parts, quant, records


def last_number(name, task=None):
    path = "%s/%s.lst" % (OUT, name) + ("" if task in (None, 0) else ".I%d" % task)
    try:
        first = open(path).readline().split()
    except OSError:
        return None
    return int(first[0]) if first and first[0].isdigit() else None


def status(name):
    lines = open("%s/%s.sts" % (OUT, name)).read().split("\n")
    return int(lines[3]), int(lines[4]), float(lines[5])


def rel(a, b):
    return abs(a - b) <= 1e-12 * max(abs(a), abs(b), 1e-300)


def same_result(a, b, what):
    """Counts, frequencies and extremes equal, sums within 1e-12 relative."""
    oa, pa, _, _ = a
    ob, pb, _, _ = b
    check(sorted(oa) == sorted(ob), "%s: partitions %s and %s" % (what, oa, ob))
    for name in set(oa) & set(ob):
        for field, (kind, nums, freq) in pa[name].items():
            other = pb[name].get(field)
            if other is None:
                check(False, "%s: %s/%s missing" % (what, name, field))
                continue
            if kind == "cont":
                exact = nums[0:4] == other[1][0:4]
                sums = rel(nums[4], other[1][4]) and rel(nums[5], other[1][5])
                check(exact and sums and freq == other[2],
                      "%s: %s/%s %s %s" % (what, name, field, nums + freq, other[1] + other[2]))
            else:
                fa = sorted(x for x in freq if not x.endswith("=0"))
                fb = sorted(x for x in other[2] if not x.endswith("=0"))
                check(nums == other[1] and fa == fb,
                      "%s: %s/%s %s %s" % (what, name, field, nums + freq, other[1] + other[2]))


def peer():
    groups, cuts = {}, []
    for line in open("tests/descstat/peer/iris.expected"):
        w = line.split()
        if w[0] == "group":
            groups[(w[1], w[2])] = [float(x) for x in w[3:]]
        elif w[0] == "cut":
            cuts.append([float(x) for x in w[2:]])
    return groups, cuts


def case_serial():
    code, out, err = desc("iris_desc")
    check(code == 0, "iris_desc exit %d: %s" % (code, err))
    check("Mdl::initialise sampFilter created" in out, "sample filter line")
    check(status("iris_desc") == (7621, 2, 1.0), "status %s" % (status("iris_desc"),))
    order, parts, quant, records = dump("iris_desc")
    check(order == ["Iris-setosa", "Iris-versicolor", "Iris-virginica"], "order %s" % order)
    groups, _ = peer()
    for (species, field), (count, lo, hi, mean, var) in groups.items():
        kind, nums, freq = parts[species][field]
        check(nums[0] == count and nums[1] == count, "%s/%s count" % (species, field))
        check(nums[2] == lo and nums[3] == hi, "%s/%s extremes %s" % (species, field, nums))
        check(rel(nums[6], mean) and rel(nums[7], var),
              "%s/%s mean %r var %r, pandas %r %r" % (species, field, nums[6], nums[7], mean, var))
    limits, values, low, high = quant["petallength"]
    check(limits == [0, 25, 50, 75, 100], "limits %s" % limits)
    check(values == [1.0, 1.5, 4.3, 5.1, 6.9], "quantiles %s" % values)
    check(high == [6.9, 6.7, 6.7] and low == [1.0, 1.1, 1.2], "extremes %s %s" % (high, low))
    sample_rows(records, ROWS[:10], "iris_desc sample")
    output_rows("iris_desc", ROWS[:10])


def sample_rows(records, rows, what):
    want = [r.split() for r in rows]
    got = [[("%g" % float(x)) if i < 4 else x for i, x in enumerate(rec)] for rec in records]
    want = [[("%g" % float(x)) if i < 4 else x for i, x in enumerate(r)] for r in want]
    check(got == want, "%s: %d records, first %s" % (what, len(got), got[:1]))


def output_rows(name, rows):
    lines = open("%s/%s.out" % (OUT, name)).read().splitlines()
    want = [(float(r.split()[0]), r.split()[4]) for r in rows]
    got = [(float(l[0:3]), l[3:].strip()) for l in lines]
    check(got == want, "%s output: %d lines, first %s" % (name, len(got), got[:1]))


def case_numeric():
    code, _, err = desc("iris_num")
    check(code == 0, "iris_num exit %d %s" % (code, err))
    order, parts, _, _ = dump("iris_num")
    check(order == ["[1 ; 2.45]", "[2.45 ; 4.95]", "[4.95 ; 6.9]"], "names %s" % order)
    _, cuts = peer()
    for name, (count, mean, var) in zip(order, cuts):
        nums = parts[name]["sepallength"][1]
        check(nums[0] == count, "%s count %s" % (name, nums[0]))
        check(rel(nums[6], mean) and rel(nums[7], var), "%s mean/var %s" % (name, nums[6:8]))
    # One pass suffices when every bucket is fixed in advance? Not here:
    # the default buckets of the other fields are relative.
    check(status("iris_num")[0] == 7621, "iris_num status")


def case_output():
    for name, rows in (("iris_complement", ROWS[10:]), ("iris_nosample", ROWS)):
        code, _, err = desc(name)
        check(code == 0, "%s exit %d %s" % (name, code, err))
        output_rows(name, rows)
    _, _, _, records = dump("iris_complement")
    sample_rows(records, ROWS[10:], "complement sample")
    code, _, err = desc("iris_nostats")
    check(code == 0, "iris_nostats exit %d %s" % (code, err))
    output_rows("iris_nostats", ROWS[:10])
    _, _, _, records = dump("iris_nostats")
    sample_rows(records, ROWS[:10], "nostats sample")
    check(status("iris_nostats") == (7621, 1, 1.0), "nostats status %s" % (status("iris_nostats"),))
    # A reproducible random sample is the same in two runs.
    samples = []
    for _ in range(2):
        code, _, _ = desc("iris_random")
        check(code == 0, "iris_random exit %d" % code)
        samples.append(dump("iris_random")[3])
    check(len(samples[0]) == 10 and samples[0] == samples[1], "reproducible sample %s" % samples)
    code, _, _ = desc("iris_explore")
    check(code == 0 and last_number("iris_explore") in (None, 7604), "explore exit %d" % code)
    check("7604" in open("%s/iris_explore.msg" % OUT).read(), "explore warning 7604")
    _, _, _, records = dump("iris_explore")
    check(len(records) == 150, "explore sample %d" % len(records))


def case_refusals():
    table = [("fail_limit", 254, 7610), ("fail_nothing", 254, 7603),
             ("fail_quant_only", 254, 7605), ("fail_output_part", 254, 7611),
             ("fail_extremes", 254, 7613), ("fail_empty", 254, 7614), ("pass_limits", 0, None)]
    for name, want_code, number in table:
        code, _, _ = desc(name)
        check(code == want_code, "%s exit %d" % (name, code))
        if number is not None:
            check(last_number(name) == number, "%s message %s" % (name, last_number(name)))
    check("-0.500000" in open("%s/fail_limit.lst" % OUT).read(), "7610 insert")
    code, _, err = run([os.path.join(BIN, "zyrdesc")])
    check(code == 254 and "Insufficient number of arguments. " in err, "no argument %d" % code)


def case_mpi():
    for key in ("split", "inv2", "inv0", "empty1", "empty0"):
        for kind in ("class", "num"):
            m, s = "mpi_%s_%s" % (key, kind), "serial_%s_%s" % (key, kind)
            code, _, err = descp(m)
            check(code == 0, "%s exit %d %s" % (m, code, err[-500:]))
            code, _, err = desc(s)
            check(code == 0, "%s exit %d %s" % (s, code, err))
            a, b = dump(m), dump(s)
            same_result(a, b, m)
            if key.startswith("inv") and kind == "class":
                check(a[0][:1] == ["Invalid Values"], "%s first %s" % (m, a[0][:1]))
                inv = a[1].get("Invalid Values", {}).get("sepallength")
                check(inv is not None and inv[1][0] == 2, "%s invalid count" % m)
            else:
                check("Invalid Values" not in a[0], "%s holds invalid values" % m)
            check(status(m)[0] == 7621, "%s status" % m)
    code, _, _ = descp("mpi_split_class", n=1)
    check(code == 0, "one task exit %d" % code)


def case_mpi_refusals():
    for name, number in (("mpi_refuse_sample", 7612), ("mpi_refuse_quant", 7612),
                         ("mpi_refuse_explore", 7612), ("mpi_allempty_class", 7614)):
        code, _, err = descp(name)
        check(code == 254, "%s exit %d" % (name, code))
        check(last_number(name) == number, "%s message %s" % (name, last_number(name)))
        check("This Statistics-Kernel has terminated abnormally" in err and
              "The status code was -2" in err, "%s abnormal-end text" % name)


def case_mpi_failure():
    code, _, err = descp("mpi_missing")
    check(code == 254, "missing partition exit %d" % code)
    check("The status code was -2" in err, "abnormal-end text: %s" % err[-300:])
    check(last_number("mpi_missing", task=1) is not None and
          "iris.dat.I1" in open("%s/mpi_missing.lst.I1" % OUT).read(),
          "task 1's last-message file names the input error")
    # Task 0 read its input; its files say that another task ended the run.
    check(last_number("mpi_missing", task=0) == 2243, "task 0 reports an input error")


def case_dopass():
    tests = os.path.join(os.environ.get("ZYR_BUILD_DIR", "build"), "tests")
    code, _, err = run([MPIEXEC, "-n", "3", os.path.join(tests, "zyrdesc_dopassp"),
                        "tests/descstat/dopass_mpi.par", OUT + "/dopass_mpi.out"])
    out = "".join(open("%s/dopass_mpi.out.%d" % (OUT, t)).read() for t in range(3))
    check(code == 0, "MPI pre-pass exit %d %s" % (code, err[-300:]))
    scode, _, serr = run([os.path.join(tests, "zyrdesc_dopass"),
                           "tests/descstat/dopass_serial.par", OUT + "/dopass_serial.out"])
    sout = open("%s/dopass_serial.out.0" % OUT).read()
    check(scode == 0, "serial pre-pass exit %d %s" % (scode, serr))
    serial = {}
    for line in sout.splitlines():
        w = line.split(" ", 1)[1].split()
        if w[0] in ("cont", "disc"):
            serial[(w[0], w[1])] = w
    firsts = {"0": "5.0999999999999996", "1": "5", "2": "6.2999999999999998"}
    for task in ("0", "1", "2"):
        lines = [l.split(" ", 1)[1] for l in out.splitlines() if l.split(" ", 1)[0] == task]
        check(("records 150" in lines), "task %s records: %s" % (task, lines[-2:]))
        check(("first " + firsts[task]) in lines, "task %s not rewound: %s" % (task, lines[-1:]))
        got = {(l.split()[0], l.split()[1]): l.split() for l in lines if l.split()[0] in ("cont", "disc")}
        check(set(got) == set(serial) and len(got) == 5, "task %s fields %s" % (task, sorted(got)))
        for key, w in got.items():
            s = serial.get(key)
            if s is None:
                continue
            if key[0] == "cont":
                ok = w[2:5] == s[2:5] and w[7:] == s[7:] and all(
                    rel(float(a), float(b)) for a, b in zip(w[5:7], s[5:7]))
            else:
                ok = sorted(w[2:]) == sorted(s[2:])
            check(ok, "task %s %s: %s, serial %s" % (task, key, w, s))


def case_peer():
    case_serial()
    case_numeric()


def case_peer_rerun():
    p = subprocess.run(["/usr/bin/python3", "tests/descstat/peer/iris_pandas.py"],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if p.returncode == 77:
        print("pandas is missing: skipped")
        sys.exit(77)
    check(p.returncode == 0, "iris_pandas.py exit %d: %s" % (p.returncode, p.stderr))
    check(p.stdout == open("tests/descstat/peer/iris.expected").read(),
          "pandas output differs from tests/descstat/peer/iris.expected")


CASES = {"dopass": case_dopass, "peer": case_peer, "peer_rerun": case_peer_rerun, "serial": case_serial, "numeric": case_numeric, "output": case_output,
         "refusals": case_refusals, "mpi": case_mpi, "mpi_refusals": case_mpi_refusals,
         "mpi_failure": case_mpi_failure}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    CASES[sys.argv[1]]()
    sys.exit(1 if failures else 0)
