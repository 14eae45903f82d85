#!/usr/bin/python3
# End-to-end checks of zyrsimseq: the shapes fixture against its golden
# result, the variants of its options, the failure table, the synthetic
# modes against a brute-force count, and the joins of the committed random
# walks against SciPy's pair counts (tests/simseq/peer).
#
#   simseq_check.py <zyrsimseq> <source dir> <work dir> <case>
#
# The shapes fixture comes from the seeded generator below; `make-fixtures`
# rewrites the committed tests/simseq/shapes.dat and shapes.golden.
import math
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys

PROG, SRC, WORK, CASE = sys.argv[1:5]
HERE = os.path.join(SRC, "tests", "simseq")
FAILED = []


def check(cond, what):
    if not cond:
        FAILED.append(what)
        print("FAILED:", what)


# --- fixtures ---------------------------------------------------------------

def shapes():
    rnd = random.Random(7)
    a = [rnd.uniform(0, 100) for _ in range(50)]
    d = [rnd.uniform(0, 100) for _ in range(50)]
    b = [3 * x + 10 for x in a]
    c = [a[t + 5] for t in range(45)] + [rnd.uniform(0, 100) for _ in range(5)]
    return [("a", a), ("b", b), ("c", c), ("d", d)]


def flat(series, width=2):
    lines = []
    for name, values in series:
        for t, v in enumerate(values):
            lines.append("%-*s %3d %14.6f\n" % (width, name, t + 1, v))
    return "".join(lines)


def read_flat(path):
    out, order = {}, []
    with open(path) as f:
        for line in f:
            name, _, v = line.split()
            if name not in out:
                out[name] = []
                order.append(name)
            out[name].append(float(v))
    return [(n, out[n]) for n in order]


def windows(series, w):
    res = []
    for s, (_, values) in enumerate(series):
        for p in range(len(values) - w + 1):
            x = values[p : p + w]
            lo, hi = min(x), max(x)
            d = hi - lo
            res.append((s, p, [0.0 if d == 0 else ((v - lo) + (v - lo)) / d + (-1.0) for v in x]))
    return res


def brute_pairs(wins, eps, norm=0, same_series=False):
    pairs = []
    for i in range(len(wins)):
        for j in range(i + 1, len(wins)):
            if not same_series and wins[i][0] == wins[j][0]:
                continue
            diffs = [abs(p - q) for p, q in zip(wins[i][2], wins[j][2])]
            if norm == 0:
                ok = max(diffs) <= eps
            elif norm == 1:
                ok = sum(diffs) <= eps
            else:
                ok = sum(d * d for d in diffs) <= eps * eps
            if ok:
                pairs.append((wins[i][:2], wins[j][:2]))
    return pairs


def par_text(name, datafile, recllen=22, idwidth=2, eps=0.1, gap=4, w="8", mf=0.5, result=None,
             datatype="UVXFILE", tempdir=None, cols=None):
    d = WORK
    if datatype == "PIPE":
        command = datafile if datafile.startswith("sh ") else "cat " + datafile
        source = "datatype PIPE\ncommand %s\n" % command
    else:
        source = "datatype UVXFILE\ndatafiles 1\n%s\n" % datafile
    temp = "temp-directory %s\n" % tempdir if tempdir else ""
    return (
        "Version   6.0\nTB-Version  6.1.0\nsettings-name\n%s\nalgorithm time-series\n"
        "message-file {d}/{n}.err\nlast-message-file {d}/{n}.lst\ntrace-file {d}/{n}.trc\n"
        "trace-level 0\nstatus-file {d}/{n}.sts\nmining-class-type 10\n{temp}options 0\n"
        "value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\n{n}\n{source}"
        "recllen {rl}\ndatafields 3\nSEQ\ncat single 1 1 {iw}\nT\ndiscr-num single 1 {t0} {t1}\n"
        "V\ncont single 1 {v0} {v1}\ncomputed-fields 0\nrecord-filter-disjunctions 0\n"
        "sequence-id-field\nSEQ\ntime-field\nT\nvalue-field\nV\ntime-format simpleInteger\n"
        "epsilon {eps}\ngap {gap}\nwindow-size {w}\nmatching-fraction {mf}\nresult-file {res}\n"
    ).format(d=d, n=name, temp=temp, source=source, rl=recllen, iw=idwidth, t0=cols[0] - 3 if cols else idwidth + 2,
             t1=cols[0] if cols else idwidth + 4, v0=cols[1] if cols else idwidth + 6,
             v1=cols[2] if cols else idwidth + 19, eps=eps, gap=gap, w=w, mf=mf,
             res=result or os.path.join(d, name + ".res"))


def write(path, text):
    with open(path, "w") as f:
        f.write(text)
    return path


def make_case(name, series=None, text=None, **kw):
    data = os.path.join(WORK, name + ".dat")
    write(data, text if text is not None else flat(series or shapes()))
    return write(os.path.join(WORK, name + ".par"), par_text(name, data, **kw)), name


def run(args, env=None, limit=None):
    e = dict(os.environ)
    e.pop("ZYR_STS_RES_V1", None)
    e.pop("ZYR_DEBUG", None)
    e.update(env or {})

    def pre():
        if limit is not None:
            import resource

            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    p = subprocess.run([PROG] + args, capture_output=True, text=True, env=e, cwd=WORK,
                       preexec_fn=pre)
    return p.returncode, p.stdout, p.stderr


def messages(name):
    path = os.path.join(WORK, name + ".err")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return re.findall(r"^(\d{4}) \(", f.read(), re.M)


def body(path):
    """The pair section of a result file: the lines after "Result" up to
    the data sample."""
    with open(path) as f:
        lines = f.read().split("\n")
    start = lines.index("Result") + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("ZYR-DATA-SAMPLE")),
               len(lines))
    return [l for l in lines[start:end] if l != ""]


def count(stdout):
    m = re.search(r"^Join result counts : (\d+)$", stdout, re.M)
    return int(m.group(1)) if m else -1


SHAPES_PAIRS = ["[a][b] 1 1", "0 49 0 49", "[a][c] 0.9 1", "5 49 0 44", "[b][c] 0.9 1", "5 49 0 44"]


def normalised(path):
    with open(path) as f:
        text = f.read()
    return re.sub(r"^Command Line: .*$", "Command Line: <command>", text, flags=re.M)


# --- cases ------------------------------------------------------------------

def case_shapes():
    par, name = make_case("shapes")
    rc, out, err = run(["-par", par])
    check(rc == 0, "shapes exits 0 (%d, %s)" % (rc, err))
    check(count(out) == 119, "119 window matches")
    wins = windows(shapes(), 8)
    pairs = brute_pairs(wins, 0.1)
    check(len(pairs) == 119, "brute force finds 119 (%d)" % len(pairs))
    per = {}
    for (s1, _), (s2, _) in pairs:
        per[(s1, s2)] = per.get((s1, s2), 0) + 1
    check(per == {(0, 1): 43, (0, 2): 38, (1, 2): 38}, "43 + 38 + 38 (%s)" % per)
    with open(os.path.join(HERE, "shapes.golden")) as f:
        golden = f.read()
    check(normalised(os.path.join(WORK, "shapes.res")) == golden, "result equals shapes.golden")
    check(body(os.path.join(WORK, "shapes.res")) == SHAPES_PAIRS, "pair section")
    with open(os.path.join(WORK, "shapes.sts")) as f:
        sts = f.read().split("\n")
    want = ["8295", "1", "8270", "0", "8280", "Optional string 1", "Optional string 2"]
    pos = 0
    for line in sts:
        if pos < len(want) and line.strip() == want[pos]:
            pos += 1
    check(pos == len(want), "status file holds %s (%s)" % (want, sts[:12]))
    # The committed copy of the fixture is the generator's.
    with open(os.path.join(HERE, "shapes.dat")) as f:
        check(f.read() == flat(shapes()), "committed shapes.dat matches its generator")


def case_committed():
    # The committed parameter file, run from the repository root.
    os.makedirs(os.path.join(SRC, "build", "tests", "simseq"), exist_ok=True)
    p = subprocess.run([PROG, "-par", "tests/simseq/shapes.par"], cwd=SRC, capture_output=True,
                       text=True)
    check(p.returncode == 0, "committed shapes.par exits 0 (%s)" % p.stderr)
    res = os.path.join(SRC, "build", "tests", "simseq", "shapes.res")
    check(os.path.exists(res) and body(res) == SHAPES_PAIRS, "committed run's pairs")


def case_variants():
    par, name = make_case("var")
    res = os.path.join(WORK, "var.res")

    def go(*args, env=None):
        rc, out, err = run(["-par", par] + list(args), env)
        check(rc == 0, "%s exits 0 (%d %s)" % (args, rc, err))
        return out

    go("-mf", "0.95")
    check(body(res) == SHAPES_PAIRS[:2], "-mf 0.95 keeps [a][b]")
    go("-self")
    selfs = []
    for n in "abcd":
        selfs += ["[%s][%s] 1.0 1" % (n, n), "1 50 1 50"]
    check(body(res) == SHAPES_PAIRS + selfs, "-self entries")
    out = go("-noStitch")
    check(body(res) == [] and count(out) == 119, "-noStitch: no pair, same count")
    go("-noJoin")
    with open(res) as f:
        lines = f.read().split("\n")
    r = lines.index("Result")
    check(lines[r - 1] == "" and lines[r + 1].startswith("ZYR-DATA-SAMPLE"), "-noJoin layout")
    check(lines[3] == "Parameters", "-noJoin keeps the parameter block")
    go(env={"ZYR_STS_RES_V1": ""})
    with open(res) as f:
        text = f.read()
    check(text.endswith("5 49 0 44\n") and "ZYR-DATA-SAMPLE-RESULT" not in text,
          "ZYR_STS_RES_V1 empty ends the file after the pairs")
    for norm in ("1", "2"):
        go("-distance", norm, "-ep", "0.1")
        check(body(res) == SHAPES_PAIRS, "-distance %s gives the same pairs" % norm)
    # Naming c before the input is read gives it the first category index.
    go("-inputSeq", "c")
    check(body(res) == ["[c][a] 0.9 1", "0 44 5 49", "[c][b] 0.9 1", "0 44 5 49"],
          "-inputSeq c keeps the pairs with c (%s)" % body(res))
    # A pipe source gives the same file.
    go()
    plain = normalised(res)
    ppar = write(os.path.join(WORK, "pipe.par"),
                 par_text("pipe", os.path.join(WORK, "var.dat"), datatype="PIPE", result=res))
    rc, _, err = run(["-par", ppar])
    check(rc == 0, "pipe source exits 0 (%s)" % err)
    check(normalised(res).replace("pipe.par", "var.par") == plain, "pipe source: same file")
    # Control characters in names become blanks.
    text = flat(shapes()).replace("a ", "\x01a", 50)
    par2, _ = make_case("ctl", text=text)
    rc, _, _ = run(["-par", par2])
    check(rc == 0 and body(os.path.join(WORK, "ctl.res"))[0] == "[ a][b] 1 1",
          "control character in a name is a blank")


def case_failures():
    par, name = make_case("fail")
    res = os.path.join(WORK, "fail.res")

    def expect(args, code, msg, text=None, out_text=None, pname="fail", env=None, absent=None):
        if os.path.exists(os.path.join(WORK, pname + ".err")):
            os.remove(os.path.join(WORK, pname + ".err"))
        rc, out, err = run(args, env)
        check(rc == code, "%s exits %d (%d) %s" % (args, code, rc, err[-300:]))
        if msg:
            got = messages(pname)
            # Before the parameter file is read messages go to the error stream.
            got += re.findall(r"^(\d{4}) \(", err, re.M)
            check(msg in got, "%s reports %s (%s)" % (args, msg, got))
        if text:
            with open(os.path.join(WORK, pname + ".err")) as f:
                all_text = err + f.read() if os.path.exists(os.path.join(WORK, pname + ".err")) else err
            check(text in all_text, "%s says %r" % (args, text))
            # A refusal is its numbered message alone, no bare line before it.
            check(absent is None or absent not in all_text, "%s does not say %r" % (args, absent))
        if out_text:
            check(out_text in out, "%s prints %r" % (args, out_text))

    rc, out, err = run([])
    check(rc == 255 and out.startswith("Program Version: 6.1") and
          "Must specify parameter file (use -par option).\nUse -help for a list of options.\n" in err
          and "8225" in err, "no argument (%d %r %r)" % (rc, out, err))
    rc, _, err = run(["-version"])
    check(rc == 0 and err == "Version dated 6.1\n", "-version")
    rc, _, err = run(["-help"])
    check(rc == 0 and "  -distance : distnace formula to be used:" in err and
          "    2: 2-norm (Euclidian distance)" in err, "-help")
    rc, _, err = run(["-secret"])
    check(rc == 0 and "Guasian" in err and "generater" in err, "-secret")
    rc, _, err = run(["-par", par, "-foo"])
    check(rc == 255 and "Invalid Option : -foo\nCall %s with -help to see options\n" % PROG in err
          and "8205" in err, "-foo")
    rc, _, err = run(["-par"])
    check(rc == 255 and "Invalid Option : -par" in err, "-par last")
    rc, _, err = run(["-par", par, "-distance", "3"])
    check(rc == 255 and "Invalid Option : -distance" in err, "-distance 3")
    expect(["-par", par, "-seed", "0"], 255, "8210",
           "Seed 1 of the synthetic data must be a negative number.", absent="NEGATIVE NUMBER")
    expect(["-par", par, "-w", "2"], 255, "8202", "The window size must be at least 3.",
           absent="window size should be")
    p25, _ = make_case("w25", w="2.5")
    expect(["-par", p25], 255, "8202", pname="w25")
    expect(["-par", par, "-pagesize", "100"], 255, "8201")
    expect(["-par", par, "-pagesize", "-5"], 255, "8201", "8201", absent="gap should be")
    expect(["-par", par, "-mf", "1.01"], 0, "8204", "The match fraction must lie between 0 and 1.",
           absent="match fraction should be")
    check(body(res) == [], "-mf 1.01 writes no pair")

    def bad(name, text, code, msg, insert_text=None, args=()):
        p, _ = make_case(name, text=text)
        expect(["-par", p] + list(args), code, msg, insert_text, pname=name)

    recs = lambda rows: "".join("%-2s %3d %14.6f\n" % r for r in rows)
    bad("aba", recs([("A", 1, 1.0), ("A", 2, 2.0), ("B", 1, 1.0), ("A", 3, 1.0)]), 254, "8231")
    bad("eqt", recs([("A", 1, 1.0), ("A", 1, 2.0)]), 254, "8232")
    bad("noval", recs([("A", 1, 1.0)]) + "A    2               \n", 254, "8228")
    bad("noid", recs([("A", 1, 1.0)]) + "     2       1.000000\n", 254, "8228")
    short = recs([("e", t + 1, float(t)) for t in range(5)]) + flat(shapes()[:1])
    bad("short", short, 255, "8230",
        "Window size [8] exceeds length [5] of minimal input sequence [e].")
    rnd = random.Random(3)
    noise = [("n%d" % i, [rnd.uniform(0, 1) for _ in range(20)]) for i in range(2)]
    bad("nomatch", flat(noise), 254, "8240", args=("-ep", "0.0001"))
    bad("nomatch2", flat(noise), 0, None, args=("-ep", "0.0001", "-noStitch"))
    bad("empty", "", 254, "8240")
    bad("empty2", "", 0, None, args=("-noStitch",))
    bad("n0", flat(shapes()), 254, "8240", args=("-N", "0"))
    check(body(os.path.join(WORK, "empty2.res")) == [], "empty input: empty Result")
    # Result file in a missing directory.
    p, _ = make_case("nodir", result=os.path.join(WORK, "missing", "x.res"))
    expect(["-par", p], 254, "8200", "main: Error - Cannot open " + os.path.join(WORK, "missing", "x.res"),
           pname="nodir")
    # A write stopped by the file-size limit leaves the earlier result.
    p, _ = make_case("full")
    rc, _, _ = run(["-par", p])
    with open(os.path.join(WORK, "full.res")) as f:
        before = f.read()
    rnd = random.Random(11)
    big = flat([("s%d" % i, [rnd.uniform(0, 9) for _ in range(60)]) for i in range(40)], width=3)
    write(os.path.join(WORK, "full.dat"), big)
    write(p, par_text("full", os.path.join(WORK, "full.dat"), recllen=23, idwidth=3, eps=0.4))
    if os.path.exists(os.path.join(WORK, "full.err")):
        os.remove(os.path.join(WORK, "full.err"))
    rc, _, err = run(["-par", p, "-mf", "0"], limit=2000)
    check(rc == 254 and "8200" in messages("full"), "file-size limit: 8200, 254 (%d %s)" % (rc, messages("full")))
    with open(os.path.join(WORK, "full.res")) as f:
        check(f.read() == before, "file-size limit: the earlier result is unchanged")


def case_options():
    par, name = make_case("opt")
    res = os.path.join(WORK, "opt.res")
    self_file = write(os.path.join(WORK, "self.opt"), "-options %s -mf 0.95\n" % os.path.join(WORK, "self.opt"))
    rc, _, err = run(["-par", par, "-options", self_file])
    check(rc == 0 and "8226" in messages("opt") and body(res) == SHAPES_PAIRS[:2],
          "an options file naming itself (%d %s)" % (rc, messages("opt")))
    longword = "x" * 10000
    lw = write(os.path.join(WORK, "long.opt"), "-out %s/%s\n" % (WORK, longword[:200]))
    rc, _, _ = run(["-par", par, "-options", lw])
    check(rc == 0 and os.path.exists(os.path.join(WORK, longword[:200])), "long word read whole")
    lw = write(os.path.join(WORK, "long2.opt"), "-inputSeq %s\n" % longword)
    rc, out, _ = run(["-par", par, "-options", lw, "-noStitch"])
    check(rc == 0 and longword in out, "10,000-character word")
    vo = write(os.path.join(WORK, "vantra.opt"), "-vantra u s3cret -usename\n")
    for args in (["-vantra", "u", "s3cret"], ["-options", vo]):
        rc, out, err = run(["-par", par] + args)
        with open(res) as f:
            text = f.read()
        check(rc == 0 and "-vantra u xxxxxxxx " in out and "-vantra u xxxxxxxx " in text,
              "%s masked (%d %s)" % (args, rc, err))
        check("s3cret" not in out + err + text, "%s never shows the password" % args)


def uniform(seed):
    # The minimal-standard generator with its shuffle table, written apart
    # from the program's (mining/parallel/uniformdist_reference.py).
    M, A = 2147483647, 16807
    f32 = lambda x: struct.unpack("f", struct.pack("f", x))[0]
    idum, iy, iv = seed, 0, [0] * 32
    while True:
        if idum <= 0 or iy == 0:
            idum = max(1, -idum)
            for j in range(39, -1, -1):
                idum = (A * idum) % M
                if j < 32:
                    iv[j] = idum
            iy = iv[0]
        idum = (A * idum) % M
        j = iy // (1 + (M - 1) // 32)
        iy = iv[j]
        iv[j] = idum
        t = f32(iy * (1.0 / M))
        yield 0.9999998807907104 if t > 1 - 1.2e-7 else t


def synthetic(n, seed, w):
    f32 = lambda x: struct.unpack("f", struct.pack("f", x))[0]
    g = uniform(seed)
    return [[f32(f32(2.0 * f32(next(g))) - 1.0) for _ in range(w)] for _ in range(n)]


def case_synthetic():
    par, name = make_case("syn")
    w, eps = 4, 0.15
    first = synthetic(2000, -2, w)
    second = synthetic(2000, -3, w)
    inf = lambda a, b: max(abs(p - q) for p, q in zip(a, b)) <= eps
    self_count = sum(1 for i in range(len(first)) for j in range(i + 1, len(first)) if inf(first[i], first[j]))
    two_count = sum(1 for a in first for b in second if inf(a, b))
    base = ["-par", par, "-useSyntheticData", "-w", str(w), "-ep", str(eps)]
    rc, out, err = run(base + ["-noStitch", "-sdN", "2000"])
    check(rc == 0 and count(out) == self_count, "synthetic self join %d == %d" % (count(out), self_count))
    with open(os.path.join(WORK, "syn.res")) as f:
        text = f.read()
    check("Parameters" not in text and body(os.path.join(WORK, "syn.res")) == [],
          "synthetic: no parameter block, no pair")
    rc, out, err = run(base + ["-JoinTwoSet", "-sdN", "2000", "-sd2N", "2000"])
    check(rc == 0 and count(out) == two_count, "two-set join %d == %d" % (count(out), two_count))
    vec = write(os.path.join(WORK, "vec.txt"), "0.1 0.2 0.3 1.5\n0.1 0.2 0.3 1.45\n")
    rc, out, err = run(base + ["-SyntheticDataExternal", vec])
    check(rc == 0 and count(out) == 1, "a component 1.5 runs (%d %d %s)" % (rc, count(out), err))
    vec = write(os.path.join(WORK, "cut.txt"), "0.1 0.2 0.3 0.4\n0.1 0.2 0.3 0.41\n0.5 0.5\n")
    if os.path.exists(os.path.join(WORK, "syn.err")):
        os.remove(os.path.join(WORK, "syn.err"))
    rc, out, err = run(base + ["-SyntheticDataExternal", vec, "-buildExtIndex"])
    with open(os.path.join(WORK, "syn.err")) as f:
        said = err + f.read()
    check(rc == 0 and count(out) == 1 and "met EOF in the middle of reading one vector." in said
          and "8222" in messages("syn"), "external vector file cut short (%d %s)" % (rc, said))
    vec = write(os.path.join(WORK, "nan.txt"), "0.1 0.2 nan 0.5\n")
    if os.path.exists(os.path.join(WORK, "syn.err")):
        os.remove(os.path.join(WORK, "syn.err"))
    rc, out, err = run(base + ["-SyntheticDataExternal", vec])
    check(rc == 254 and "8222" in messages("syn"), "nan component: 8222, 254")


def case_walks():
    peer = os.path.join(HERE, "peer")
    data = os.path.join(peer, "walks.dat")
    eps = {"0": "0.4", "1": "1.2", "2": "0.65"}
    series = read_flat(data)
    for norm, e in eps.items():
        with open(os.path.join(peer, "pairs_%s.txt" % norm)) as f:
            pairs = [l.split() for l in f if l.strip()]
        p = write(os.path.join(WORK, "walk%s.par" % norm),
                  par_text("walk" + norm, data, recllen=24, idwidth=3, eps=e, mf=0,
                           cols=(8, 10, 23)))
        sections = []
        for extra in ([], ["-bep", "0.05"], ["-pagesize", "500"]):
            rc, out, err = run(["-par", p, "-distance", norm] + extra)
            check(rc == 0 and count(out) == len(pairs),
                  "walks norm %s %s: %d == %d" % (norm, extra, count(out), len(pairs)))
            sections.append(body(os.path.join(WORK, "walk%s.res" % norm)))
        check(all(s == sections[0] for s in sections) and sections[0], "norm %s: same pair sections" % norm)
        rc, out, err = run(["-par", p, "-distance", norm, "-inputSeq", "s3"])
        with_s3 = [q for q in pairs if q[0] == "3" or q[2] == "3"]
        check(rc == 0 and count(out) == len(with_s3), "-inputSeq s3 norm %s" % norm)
    # No scratch file remains after a run.
    tmp = os.path.join(WORK, "scratch")
    shutil.rmtree(tmp, ignore_errors=True)
    os.makedirs(tmp)
    p = write(os.path.join(WORK, "walkt.par"),
              par_text("walkt", data, recllen=24, idwidth=3, eps="0.4", mf=0, tempdir=tmp,
                       cols=(8, 10, 23)))
    rc, _, _ = run(["-par", p])
    check(rc == 0 and os.listdir(tmp) == [], "no scratch file remains (%s)" % os.listdir(tmp))


def case_external():
    par, name = make_case("ext")
    res = os.path.join(WORK, "ext.res")
    x = os.path.join(WORK, "x")
    for f in ("x.Index", "x.SeqLen", "x.SeqId"):
        if os.path.exists(os.path.join(WORK, f)):
            os.remove(os.path.join(WORK, f))
    rc, out, err = run(["-par", par, "-buildExtIndex", "-indexfile", x])
    check(rc == 0 and count(out) == 119 and body(res) == SHAPES_PAIRS, "-buildExtIndex (%d %s)" % (rc, err))
    with open(x + ".Index", "rb") as f:
        idx = f.read()
    check(idx[:8] == bytes([0, 0, 0, 8, 0, 0, 0, 2]) and len(idx) == 8 + 172 * 88 == 15144,
          "x.Index header and size (%s %d)" % (idx[:8].hex(), len(idx)))
    comp = [struct.unpack(">d", idx[8 + 88 * k + 16 : 8 + 88 * k + 24])[0] for k in range(172)]
    check(comp == sorted(comp), "x.Index ascends on component 2")
    with open(x + ".SeqLen", "rb") as f:
        check(f.read() == struct.pack(">4i", 50, 50, 50, 50), "x.SeqLen")
    with open(x + ".SeqId") as f:
        check(f.read() == "[a][b][c][d]", "x.SeqId")
    for mode in ("-useExtIndex", "-useExtIndexNaive"):
        rc, out, err = run(["-par", par, mode, "-indexfile", x])
        check(rc == 0 and count(out) == 119 and body(res) == SHAPES_PAIRS, "%s (%d %s)" % (mode, rc, err))
        check(all(os.path.exists(x + e) for e in (".Index", ".SeqLen", ".SeqId")),
              "%s keeps the user's files" % mode)
    if os.path.exists(os.path.join(WORK, "ext.err")):
        os.remove(os.path.join(WORK, "ext.err"))
    rc, _, _ = run(["-par", par, "-w", "10", "-useExtIndex", "-indexfile", x])
    check(rc == 254 and "8222" in messages("ext"), "-w 10 on a w-8 index: 8222, 254")
    # A record whose id or position does not fit the length file.
    bad = bytearray(idx)
    bad[8 + 64 : 8 + 68] = struct.pack(">i", 9)
    with open(os.path.join(WORK, "bad.Index"), "wb") as f:
        f.write(bad)
    shutil.copy(x + ".SeqLen", os.path.join(WORK, "bad.SeqLen"))
    shutil.copy(x + ".SeqId", os.path.join(WORK, "bad.SeqId"))
    os.remove(os.path.join(WORK, "ext.err"))
    rc, _, _ = run(["-par", par, "-useExtIndexNaive", "-indexfile", os.path.join(WORK, "bad")])
    check(rc == 254 and "8222" in messages("ext"), "a record outside the tables: 8222, 254")
    # The walks: every external mode gives SciPy's pair count and the
    # in-memory pair section, in every norm.
    data = os.path.join(HERE, "peer", "walks.dat")
    wx = os.path.join(WORK, "wx")
    for norm, e in (("0", "0.4"), ("1", "1.2"), ("2", "0.65")):
        with open(os.path.join(HERE, "peer", "pairs_%s.txt" % norm)) as f:
            pairs = sum(1 for l in f if l.strip())
        p = write(os.path.join(WORK, "wext.par"),
                  par_text("wext", data, recllen=24, idwidth=3, eps=e, mf=0, cols=(8, 10, 23)))
        sections = []
        for mode in ([], ["-buildExtIndex"], ["-buildExtIndexNaive"],
                     ["-buildExtIndex", "-bep", "0.05"], ["-buildExtIndex", "-indexfile", wx],
                     ["-useExtIndex", "-indexfile", wx], ["-useExtIndexNaive", "-indexfile", wx]):
            rc, out, err = run(["-par", p, "-distance", norm] + mode)
            check(rc == 0 and count(out) == pairs,
                  "walks norm %s %s: %d == %d" % (norm, mode, count(out), pairs))
            sections.append(body(os.path.join(WORK, "wext.res")))
        check(all(s == sections[0] for s in sections) and sections[0],
              "norm %s: external pair sections equal the in-memory ones" % norm)
    # A short series: the external build accepts it.
    short = "".join("%-2s %3d %14.6f\n" % ("e", t + 1, float(t)) for t in range(5)) + flat(shapes())
    p2, _ = make_case("extshort", text=short)
    rc, out, _ = run(["-par", p2, "-buildExtIndex"])
    check(rc == 0 and count(out) == 119, "external build accepts a short series")


def case_scratch():
    """No scratch file remains after an external run, nor after SIGTERM during
    the build; with ZYR_DEBUG the interrupted run's files stay in one
    directory of mode 0700."""
    tmp = os.path.join(WORK, "tmpdir")
    data = os.path.join(WORK, "big.dat")
    rnd = random.Random(5)
    write(data, flat([("s%d" % i, [rnd.gauss(0, 1) for _ in range(400)]) for i in range(30)], width=3))
    # The pipe's writer sends the signal to the program after the last
    # record: the program is then still reading, inside the build.
    killer = write(os.path.join(WORK, "killer.sh"),
                   "cat %s\np=$PPID\n"
                   "while [ \"$(cat /proc/$p/comm)\" != zyrsimseq ]; do\n"
                   "    p=$(cut -d' ' -f4 /proc/$p/stat)\n"
                   "done\nkill -TERM $p\n" % data)
    for debug in (False, True):
        shutil.rmtree(tmp, ignore_errors=True)
        os.makedirs(tmp)
        p = write(os.path.join(WORK, "scr.par"),
                  par_text("scr", data, recllen=23, idwidth=3, eps="0.2", mf=0, tempdir=tmp))
        rc, _, err = run(["-par", p, "-buildExtIndex"])
        check(rc == 0 and os.listdir(tmp) == [], "external run leaves nothing (%s)" % os.listdir(tmp))
        p = write(os.path.join(WORK, "kill.par"),
                  par_text("kill", "sh " + killer, recllen=23, idwidth=3, eps="0.2", mf=0,
                           tempdir=tmp, datatype="PIPE"))
        rc, _, err = run(["-par", p, "-buildExtIndex"], env={"ZYR_DEBUG": "1"} if debug else None)
        check(rc == -signal.SIGTERM, "SIGTERM ends the run (%d)" % rc)
        left = os.listdir(tmp)
        if not debug:
            check(left == [], "after SIGTERM nothing remains (%s)" % left)
        else:
            check(len(left) == 1 and os.stat(os.path.join(tmp, left[0])).st_mode & 0o777 == 0o700,
                  "with ZYR_DEBUG one directory of mode 0700 remains (%s)" % left)


def make_fixtures():
    write(os.path.join(HERE, "shapes.dat"), flat(shapes()))
    os.makedirs(WORK, exist_ok=True)
    par, _ = make_case("shapes")
    run(["-par", par])
    with open(os.path.join(HERE, "shapes.golden"), "w") as f:
        f.write(normalised(os.path.join(WORK, "shapes.res")))


if __name__ == "__main__":
    os.makedirs(WORK, exist_ok=True)
    if CASE == "make-fixtures":
        make_fixtures()
        sys.exit(0)
    globals()["case_" + CASE]()
    sys.exit(1 if FAILED else 0)
