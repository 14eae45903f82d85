#!/usr/bin/env python3
"""Histograms and figures of zyrdesc and zyrdescp at any offset, scale,
bucket count and bucket width. Run from the repository root:

    bucket_check.py offsets|mpi|mpi_million|width BIN_DIR MPIEXEC [ALLOC_WATCH]

The records are iris's numeric columns (every continuous field of
tests/descstat/iris_desc.par) rounded to eighths, so that a shift up to 1e12
keeps every value exact.

offsets: each column, and all together, shifted by 1e6, 1e9 and 1e12 and
scaled by 2^40, 2^-40, 1e100, 1e-100, 1e200 and 1e-200, serially (all
together also on 2 tasks): the bucket counts are the unit run's and every
figure (extremes, sums, mean, variance, bucket limits and sums) the unit
run's transformed, to 1e-9 relative; or, where a figure of the transformed
data leaves the double range, a numbered refusal. No result holds inf or
nan. Also 1,000 values in [1e9, 1e9 + 1) spread over the default buckets
as numpy's histogram (peer/offset_hist.expected).

mpi: nb-buckets 10, 50, 100 and 10^4 and limits of -1e308 and 1e308, on 2
and 4 tasks of uneven partitions, over shared memory and over TCP: the
serial result, whose counts add up to the valid values. mpi_million: 10^6
buckets, on 2 tasks over TCP.

width: bucket widths that give up to the bound of buckets and past it, in
the field's unit, in ranges and in standard deviations, serially and on 2
tasks, with a watcher that notes and refuses every allocation above 256
MiB: a result with the buckets the width gives, or 2244 naming the width
and the count before any such allocation.

Prints the failures; exit code 0 when every case passed."""
import math
import os
import re
import subprocess
import sys
import tempfile

GROUP, BIN, MPIEXEC = sys.argv[1:4]
WATCH = sys.argv[4] if len(sys.argv) > 4 else None
TIMEOUT = 120
MESSAGE = re.compile(r"^E?(\d{4}) \((E|S)\) ", re.M)
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL", what)


def columns():
    """(name, first, last) of every continuous field of the committed
    parameter file, and its records."""
    lines = open("tests/descstat/iris_desc.par").read().split("\n")
    fields = []
    for i, line in enumerate(lines):
        w = line.split()
        if w[:2] == ["cont", "single"]:
            fields.append((lines[i - 1].strip(), int(w[3]), int(w[4])))
    rows = [l for l in open("tests/descstat/iris.dat").read().split("\n") if l.strip()]
    data = [[round(float(r[a - 1:b]) * 8) / 8 for _, a, b in fields] for r in rows]
    return [f[0] for f in fields], data


WIDTH = 26


def write_run(work, name, names, data, specs=None, parts=(1,)):
    """The data file (and its task partitions for the given shares) and a
    parameter file whose fields carry the bucket settings of specs."""
    path = os.path.join(work, name + ".dat")
    text = ["".join("%-*r" % (WIDTH, v) for v in row) for row in data]
    with open(path, "w") as f:
        f.write("\n".join(text) + "\n")
    total = sum(parts)
    start = 0
    for k, share in enumerate(parts):
        end = len(text) if k == len(parts) - 1 else start + len(text) * share // total
        with open("%s.I%d" % (path, k), "w") as f:
            f.write("".join(t + "\n" for t in text[start:end]))
        start = end
    par = ["Version   6.0", "TB-Version  6.1.0", "settings-name", name,
           "algorithm desc-quant-sample"]
    for key, ext in (("message-file", "msg"), ("last-message-file", "lst"),
                     ("trace-file", "trc")):
        par.append("%s %s/%s.%s" % (key, work, name, ext))
    par += ["trace-level 0", "status-file %s/%s.sts" % (work, name), "mining-class-type 34",
            "result-type 20", "value-mappings 0", "discretizations 0", "name-mappings 0",
            "data-source", name, "datatype UVXFILE", "datafiles 1", path,
            "recllen %d" % (WIDTH * len(names)), "datafields %d" % len(names)]
    for i, n in enumerate(names):
        par += [n, ("cont single 1 %d %d %s" % (WIDTH * i + 1, WIDTH * i + WIDTH - 1,
                                                (specs or {}).get(n, ""))).rstrip()]
    par += ["computed-fields 0", "record-filter-disjunctions 0",
            "statistics-fields %d" % len(names)] + names
    par += ["quantile-fields 0", "quantiles 0", "nb-extreme-values 0", "output-fields 0",
            "sample-fields 0", "sample-size 0", "sample-type no-sampling",
            "result-file %s/%s.res" % (work, name)]
    with open(os.path.join(work, name + ".par"), "w") as f:
        f.write("\n".join(par) + "\n")
    return os.path.join(work, name + ".par")


def run(work, name, tasks=0, transport=None, env=None):
    """Exit code of the run, the numbers of its messages, the result."""
    par = os.path.join(work, name + ".par")
    res = os.path.join(work, name + ".res")
    if os.path.exists(res):
        os.remove(res)
    if tasks:
        e = dict(env or os.environ)
        if transport:
            e["OMPI_MCA_btl"] = transport
        args = [MPIEXEC, "-n", str(tasks)]
        for v in ("LD_PRELOAD", "ZYR_ALLOC_WATCH_LOG"):
            if v in e:
                args += ["-x", v]
        args += [os.path.join(BIN, "zyrdescp"), par]
    else:
        e = env
        args = [os.path.join(BIN, "zyrdesc"), par]
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                       timeout=TIMEOUT, env=e)
    # Every task's message file: a task that meets a refusal alone reports it.
    numbers = []
    for f in sorted(os.listdir(work)):
        if f == name + ".msg" or f.startswith(name + ".msg."):
            numbers += MESSAGE.findall(open(os.path.join(work, f)).read())
    return p.returncode, [int(n) for n, _ in numbers], res, p.stderr


def dump(res, buckets=True):
    """Per field: (total, valid, min, max, sum, squares, mean, variance),
    the bucket frequencies, and the buckets (low, high, freq, sum,
    squares)."""
    out = subprocess.run([os.path.join(BIN, "zyrdesc_dump"), res], stdout=subprocess.PIPE,
                         text=True, timeout=TIMEOUT).stdout
    fields = {}
    for line in out.split("\n"):
        if line.startswith("cont 0 "):
            left, freq = line.split(" | ")
            w = left.split()
            fields[w[2]] = ([float(x) for x in w[3:]], [int(x) for x in freq.split()], [])
    if not buckets:
        return fields
    out = subprocess.run([os.path.join(BIN, "zyrdesc_dump"), res, "--buckets"],
                         stdout=subprocess.PIPE, text=True, timeout=TIMEOUT).stdout
    for line in out.split("\n"):
        w = line.split()
        if w and w[0] == "bucket" and w[1] in fields:
            fields[w[1]][2].append([float(w[3]), float(w[4]), int(w[5]), float(w[6]),
                                    float(w[7])])
    return fields


def close(a, b, tol=1e-9):
    if not (math.isfinite(a) and math.isfinite(b)):
        return False
    return abs(a - b) <= tol * max(abs(a), abs(b)) or a == b


def finite_text(res):
    text = open(res).read() if os.path.exists(res) else ""
    return not re.search(r"(?i)\b-?(inf|nan)(inity)?\b", text)


# --- offsets -----------------------------------------------------------------

TRANSFORMS = [("shift 1e6", 1e6, 1.0), ("shift 1e9", 1e9, 1.0), ("shift 1e12", 1e12, 1.0),
              ("scale 2^40", 0.0, 2.0 ** 40), ("scale 2^-40", 0.0, 2.0 ** -40),
              ("scale 1e100", 0.0, 1e100), ("scale 1e-100", 0.0, 1e-100),
              ("scale 1e200", 0.0, 1e200), ("scale 1e-200", 0.0, 1e-200)]


def expected(unit, c, s):
    """A field's figures and buckets after x -> x * s + c, as the
    mathematics says (one of c and s is the identity)."""
    (total, valid, lo, hi, sm, sq, mean, var), freq, buckets = unit
    if c:
        fig = [total, valid, lo + c, hi + c, sm + valid * c, sq + 2 * c * sm + valid * c * c,
               mean + c, var]
        bk = [[l + c, h + c, f, bs + f * c, bq + 2 * c * bs + f * c * c]
              for l, h, f, bs, bq in buckets]
    else:
        fig = [total, valid, lo * s, hi * s, sm * s, sq * s * s, mean * s, var * s * s]
        bk = [[l * s, h * s, f, bs * s, bq * s * s] for l, h, f, bs, bq in buckets]
    return fig, freq, bk


def held(unit, c, s):
    """Whether every figure of the transformed field fits a double: finite,
    and not below the normal numbers where the unit figure is not 0."""
    ufig, _, ubk = unit
    efig, _, ebk = expected(unit, c, s)
    pairs = list(zip(ufig, efig)) + [(u, e) for ub, eb in zip(ubk, ebk) for u, e in zip(ub, eb)]
    return all(math.isfinite(e) and (u == 0 or abs(e) >= sys.float_info.min) for u, e in pairs)


def same_field(got, want, what):
    gfig, gfreq, gbk = got
    wfig, wfreq, wbk = want
    check(gfreq == wfreq, "%s: bucket counts %s, unit run %s" % (what, gfreq[:12], wfreq[:12]))
    bad = [i for i, (a, b) in enumerate(zip(gfig, wfig)) if not close(a, b)]
    check(not bad, "%s: figures %s: %s, expected %s" %
          (what, bad, [gfig[i] for i in bad], [wfig[i] for i in bad]))
    check(len(gbk) == len(wbk), "%s: %d buckets, expected %d" % (what, len(gbk), len(wbk)))
    for i, (a, b) in enumerate(zip(gbk, wbk)):
        if not all(close(x, y) for x, y in zip(a, b)):
            check(False, "%s: bucket %d %s, expected %s" % (what, i, a, b))
            break


def group_offsets(work):
    names, data = columns()
    write_run(work, "unit", names, data, parts=(1, 3))
    code, _, res, err = run(work, "unit")
    check(code == 0, "unit run: exit %d %s" % (code, err[-300:]))
    unit = dump(res)
    for label, c, s in TRANSFORMS:
        for target in names + ["all"]:
            moved = names if target == "all" else [target]
            rows = [[v * s + c if n in moved else v for n, v in zip(names, r)] for r in data]
            name = re.sub(r"\W", "_", "%s_%s" % (label, target))
            write_run(work, name, names, rows, parts=(1, 3))
            runs = [(name + " serial", 0)] + ([(name + " 2 tasks", 2)] if target == "all" else [])
            serial = None
            for what, tasks in runs:
                code, numbers, res, err = run(work, name, tasks)
                ok = all(held(unit[n], c, s) for n in moved)
                if code != 0:
                    check(not ok, "%s: refused (exit %d, %s) though every figure fits" %
                          (what, code, numbers))
                    check(bool(numbers), "%s: exit %d without a numbered message" % (what, code))
                    continue
                check(finite_text(res), "%s: exit 0 with inf or nan in the result" % what)
                got = dump(res)
                for n in names:
                    want = expected(unit[n], c, s) if n in moved else unit[n]
                    same_field(got[n], want, "%s field %s" % (what, n))
                if tasks and serial is not None:
                    for n in names:
                        same_field(got[n], serial[n], "%s against serial, field %s" % (what, n))
                serial = got
    # Values at an offset spread over the default buckets as numpy's do.
    peer = {}
    for line in open("tests/descstat/peer/offset_hist.expected"):
        w = line.split()
        if w and not w[0].startswith("#"):
            peer[w[0]] = [int(x) for x in w[1:]]
    rows = [[1e9 + k / 1024] for k in range(1000)]
    write_run(work, "offset_hist", ["x"], rows, parts=(1, 1))
    for what, tasks in (("serial", 0), ("2 tasks", 2)):
        code, _, res, err = run(work, "offset_hist", tasks)
        check(code == 0, "offset histogram %s: exit %d %s" % (what, code, err[-300:]))
        if code == 0:
            freq = dump(res)["x"][1]
            check(freq[1:-1] == peer["numpy"] and freq[0] == 0 and freq[-1] == 0,
                  "offset histogram %s: %s, numpy %s" % (what, freq, peer["numpy"]))


# --- mpi -----------------------------------------------------------------------

BUCKETS = [("b10", "nb-buckets 10"), ("b50", "nb-buckets 50"), ("b100", "nb-buckets 100"),
           ("b1e4", "nb-buckets 10000"), ("b1e6", "nb-buckets 1000000"),
           ("wide", "nb-buckets 10 lowest-highest-limits -1e308 1e308")]


def group_mpi(work, buckets=BUCKETS[:-2] + BUCKETS[-1:], layouts=None):
    names, data = columns()
    fields = [f for f, _ in buckets]
    rows = [[r[i % len(r)] for i in range(len(fields))] for r in data]
    specs = dict(buckets)
    for tasks, parts in ((2, (1, 3)), (4, (1, 5, 2, 9))):
        name = "mpi%d" % tasks
        write_run(work, name, fields, rows, specs, parts)
        code, _, res, err = run(work, name)
        check(code == 0, "serial %s: exit %d %s" % (name, code, err[-300:]))
        if code != 0:
            continue
        # A million buckets: their counts, not each one's limits and sums.
        lines = len(buckets) > 1
        serial = dump(res, lines)
        for f in fields:
            fig, freq, _ = serial[f]
            check(sum(freq) == fig[1], "serial %s field %s: counts add up to %d of %d" %
                  (name, f, sum(freq), fig[1]))
        for transport in ("self,vader", "self,tcp"):
            if layouts is not None and (tasks, transport) not in layouts:
                continue
            what = "%d tasks over %s" % (tasks, transport)
            code, numbers, res, err = run(work, name, tasks, transport)
            check(code == 0, "%s: exit %d %s %s" % (what, code, numbers, err[-300:]))
            if code == 0:
                got = dump(res, lines)
                for f in fields:
                    same_field(got[f], serial[f], "%s field %s" % (what, f))


# --- width ---------------------------------------------------------------------


def group_width(work):
    names, data = columns()
    rows = [[r[0]] for r in data]
    lo, hi = min(r[0] for r in rows), max(r[0] for r in rows)
    span = hi - lo
    log = os.path.join(work, "alloc.log")
    env = dict(os.environ, LD_PRELOAD=WATCH, ZYR_ALLOC_WATCH_LOG=log)
    # A run at the bound writes its million buckets: each layout once.
    both = (("serial", 0), ("2 tasks", 2))
    cases = [("absolute at the bound", "bucket-width %r" % (span / 990000), True, both[:1]),
             ("absolute past it", "bucket-width %r" % (span / 1e8), False, both),
             ("range within the bound", "bucket-width 1e-05 width-unit range", True, both[1:]),
             ("range past it", "bucket-width 1e-08 width-unit range", False, both),
             ("stand-dev past it", "bucket-width 1e-09 width-unit stand-dev", False, both),
             ("nice range past it", "bucket-width 1e-08 width-unit nice-range", False, both)]
    for k, (label, spec, fits, layouts) in enumerate(cases):
        name = "width%d" % k
        write_run(work, name, ["x"], rows, {"x": spec}, (1, 3))
        for what, tasks in layouts:
            if os.path.exists(log):
                os.remove(log)
            code, numbers, res, err = run(work, name, tasks, env=env)
            asked = open(log).read() if os.path.exists(log) else ""
            what = "%s, %s" % (label, what)
            check(not asked, "%s: allocations above the watch: %s" % (what, asked[:200]))
            if fits:
                check(code == 0, "%s: exit %d %s %s" % (what, code, numbers, err[-300:]))
                if code == 0:
                    fig, freq, _ = dump(res)["x"]
                    check(len(freq) > 100000 and len(freq) <= 1000002 and sum(freq) == fig[1],
                          "%s: %d buckets holding %d of %d" % (what, len(freq), sum(freq),
                                                                 fig[1]))
            else:
                lst = open(os.path.join(work, name + ".lst")).read()
                check(code != 0 and 2244 in numbers and "bucket-width" in lst and
                      "buckets" in lst, "%s: exit %d, messages %s: %s" %
                      (what, code, numbers, lst.strip()[:200]))
                written = os.path.getsize(res) if os.path.exists(res) else 0
                check(written < 100000, "%s: a result of %d bytes" % (what, written))


def main():
    with tempfile.TemporaryDirectory(prefix="buckets.") as work:
        # A million buckets cost seconds a run: one layout, over TCP.
        million = lambda w: group_mpi(w, BUCKETS[4:5], [(2, "self,tcp")])
        {"offsets": group_offsets, "mpi": group_mpi, "mpi_million": million,
         "width": group_width}[GROUP](work)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
