#!/usr/bin/python3
"""Shifts and scales of every numeric column against the unit run.

Usage: offsets_check.py BIN_DIR MPIEXEC CASE, CASE one of tree-regression,
tree-classification, tree-mpi (both on 2 tasks), tree-stored, clustering,
rbf, neural.

The fixture is written here from its description (FIELDS): every numeric
column, the target included, is shifted by 1e6, 1e9 and 1e12 and scaled by
2^40, 2^-40, 1e100, 1e-100, 1e200 and 1e-200, one column at a time and all
together. The tree keeps its attributes in single precision: an attribute
takes only the shifts that single precision resolves at its values and
their midpoints, and only the scales that are powers of two. Every row
either equals the unit run transformed (the same splits and record counts,
thresholds, labels and sums moved by the shift or the scale, squared errors
by the square of the scale; the errors of a shifted target unchanged) or,
where a figure cannot be held in a double, is refused with a numbered
message and keeps the earlier result. No row writes inf or nan with exit 0.

Figures are compared to the digits the result writes (nine): 2e-8
relative, and to single precision (2^-23) where the program rounds a
squared error to it and the scale is not a power of two.
"""
import math
import os
import re
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.join(HERE, "..", "tree")
FAILED = []

_growth = {"__file__": os.path.join(TREE, "tree_growth_check.py")}
with open(os.path.join(TREE, "tree_growth_check.py")) as f:
    exec(compile(f.read().rsplit("\nmain()", 1)[0], "tree_growth_check.py", "exec"), _growth)
par = _growth["par"]
section = _growth["section"]

SHIFTS = [1e6, 1e9, 1e12]
SCALES = [2.0**40, 2.0**-40, 1e100, 1e-100, 1e200, 1e-200]
WIDTH = 26
DIGITS = 2e-8
SINGLE = 2.0**-23


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        FAILED.append(what)


def records(kind):
    """The unit records: dyadic values, so that a shift of the target is exact."""
    out = []
    for i in range(48):
        a = (i * 7 % 32) / 8.0
        b = (i * 11 % 40) / 4.0
        c = (i * 5 % 16) / 2.0
        if kind == "regression":
            y = 4.0 + 8.0 * (a > 2.0) + 3.0 * (b > 5.0) + c / 4.0 + ((i * 3) % 5) / 16.0
        else:
            y = "A" if a > 2.5 else ("B" if b > 4.0 or i % 7 == 0 else "C")
        out.append([a, b, c, y])
    return out


def description(kind):
    """Name and kind of every field: the last one is the target."""
    return [("a", "cont"), ("b", "cont"), ("c", "cont"),
            ("y", "cont" if kind == "regression" else "cat")]


def numeric(kind):
    return [i for i, (_, k) in enumerate(description(kind)) if k == "cont"]


def f32(x):
    try:
        return struct.unpack("f", struct.pack("f", x))[0]
    except OverflowError:
        return math.inf


def resolved(values, op, amount):
    """Single precision keeps the attribute's values and their midpoints."""
    vs = sorted(set(values))
    mids = [(p + q) / 2 for p, q in zip(vs, vs[1:])]
    for v in vs + mids:
        t = v + amount if op == "shift" else v * amount
        if f32(t) != t or not math.isfinite(t):
            return False
    return op == "shift" or math.frexp(amount)[0] == 0.5


def write(tmp, name, kind, rows):
    desc = description(kind)
    with open(os.path.join(tmp, name + ".fields"), "w") as f:
        for i, (n, k) in enumerate(desc):
            f.write("%s %s %d %d\n" % (n, k, i * WIDTH + 1, (i + 1) * WIDTH - 1))
        f.write("recllen %d\n" % (len(desc) * WIDTH))
    with open(os.path.join(tmp, name + ".dat"), "w") as f:
        for r in rows:
            f.write("".join((repr(v) if isinstance(v, float) else v).rjust(WIDTH - 1) + " "
                            for v in r).rstrip() + "\n")


def transforms(kind, rows):
    """(name, {column: (op, amount)}) for every row of the table."""
    target = len(description(kind)) - 1
    out = []
    for op, amounts in (("shift", SHIFTS), ("scale", SCALES)):
        for amount in amounts:
            every = {}
            for col in numeric(kind):
                if col != target and not resolved([r[col] for r in rows], op, amount):
                    continue
                every[col] = (op, amount)
                out.append(("%s %s %g" % (description(kind)[col][0], op, amount),
                            {col: (op, amount)}))
            if len(every) > 1:
                out.append(("all %s %g" % (op, amount), every))
    return out


def squares_hold(rows, t):
    """Whether the squares of every transformed column, and of its spread,
    stay inside the double range: then a refusal has no cause."""
    for col in t:
        vs = [r[col] for r in rows]
        spread = max(vs) - min(vs)
        for v in [max(abs(x) for x in vs), spread]:
            if v != 0 and not sys.float_info.min <= v * v <= sys.float_info.max:
                return False
    return True


def apply(rows, t):
    out = []
    for r in rows:
        r = list(r)
        for col, (op, amount) in t.items():
            r[col] = r[col] + amount if op == "shift" else r[col] * amount
        out.append(r)
    return out


def run(cmd, env=None):
    e = dict(os.environ)
    e.pop("ZYR_DEBUG", None)
    e.update(env or {})
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=e,
                         start_new_session=True)
    try:
        out, err = p.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, 9)
        out, err = p.communicate()
        check(False, "bounded run ends: " + " ".join(cmd)[:200])
        return -999
    return p.returncode


class Runner:
    def __init__(self, bindir, mpiexec, tasks):
        self.bindir, self.mpiexec, self.tasks = os.path.abspath(bindir), mpiexec, tasks

    def tree(self, d, name, case, **kw):
        """A run of the case's fixture in d: exit code and result text."""
        res = os.path.join(d, name + ".res")
        with open(res, "w") as f:
            f.write("earlier\n")
        if self.tasks == 1:
            code = run([os.path.join(self.bindir, "zyrtree"), "-par", par(d, name, case, **kw)])
        else:
            src = os.path.join(d, case + ".dat")
            os.makedirs(os.path.join(d, "parts"), exist_ok=True)
            subprocess.run(["sh", os.path.join(TREE, "cut-partitions"), src, str(self.tasks),
                            os.path.join(d, "parts")], check=True)
            data = os.path.join(d, "parts", case + ".dat")
            code = run([self.mpiexec, "-n", str(self.tasks),
                        os.path.join(self.bindir, "zyrtreep"), "-par",
                        par(d, name, case, data=data, **kw), "-paraQuiet"],
                       env={"OMPI_MCA_btl": "self,tcp"})
        return code, open(res).read()


def tree_nodes(sec):
    """Preorder nodes: label, points, error, sum, sqSum or distribution,
    children, test attribute and threshold."""
    out = []
    i = next((k for k, l in enumerate(sec) if l.startswith("classes ")), len(sec))
    i += 1
    while i < len(sec) and sec[i].strip():
        i += 1
    i += 1
    while i < len(sec) and sec[i].strip():
        label = sec[i].strip()
        w = sec[i + 1].split()
        node = {"label": label, "points": int(w[1]), "error": float(w[3])}
        if w[4] == "sum":
            node["sum"], node["sqSum"] = float(w[5]), float(w[7])
        else:
            node["distribution"] = w[5:w.index("children")]
        node["children"] = int(w[w.index("children") + 1])
        i += 2
        if node["children"]:
            t = sec[i + 1].split()
            node["test"] = (sec[i].strip(), t[0], float(t[1]))
            i += 2
        out.append(node)
    return out


def stats(text):
    sec = section(text, "ZYRSLIQLABEL___ tree-stats") or []
    out = {}
    for l in sec:
        m = re.match(r"\s+(Mean Error|RMS Error|Errors)\s+= (\S+)", l)
        if m:
            out[m.group(1)] = float(m.group(2))
    return out


def near(got, want, rel):
    if not math.isfinite(want):
        return False
    return abs(got - want) <= rel * max(abs(got), abs(want)) + 1e-300


def expected_tree(unit, t, kind, target):
    """The unit tree's nodes as the transform moves them; None where a figure
    leaves the double range."""
    op, k = t.get(target, ("shift", 0.0))
    out = []
    for n in unit:
        e = dict(n)
        if kind == "regression":
            m = float(n["label"])
            p = n["points"]
            if op == "shift":
                e["label"], e["sum"] = m + k, n["sum"] + p * k
                e["sqSum"] = n["sqSum"] + 2 * k * n["sum"] + p * k * k
            else:
                e["label"], e["sum"] = m * k, n["sum"] * k
                e["error"], e["sqSum"] = n["error"] * k * k, n["sqSum"] * k * k
            for key in ("label", "sum", "sqSum", "error"):
                v, u = e[key], n[key] if key != "label" else m
                if not math.isfinite(v) or (u != 0 and abs(v) < sys.float_info.min):
                    return None
        if "test" in n:
            a, rel, x = n["test"]
            col = [d[0] for d in description(kind)].index(a)
            if col in t:
                o, amount = t[col]
                x = f32(x + amount) if o == "shift" else x * amount
            e["test"] = (a, rel, x)
        out.append(e)
    return out


def same_tree(got, want, kind, t, target, what):
    if len(got) != len(want):
        check(False, "%s: %d nodes as the unit run's %d" % (what, len(got), len(want)))
        return
    op, k = t.get(target, ("shift", 1.0))
    errtol = SINGLE if op == "scale" and math.frexp(k)[0] != 0.5 else DIGITS
    bad = []
    for i, (g, w) in enumerate(zip(got, want)):
        if g["points"] != w["points"] or g["children"] != w["children"]:
            bad.append("node %d: points/children %s vs %s" % (i, g["points"], w["points"]))
        if ("test" in g) != ("test" in w) or ("test" in g and (
                g["test"][:2] != w["test"][:2] or not near(g["test"][2], w["test"][2], DIGITS))):
            bad.append("node %d: test %s vs %s" % (i, g.get("test"), w.get("test")))
        if kind == "regression":
            for key, tol in (("label", 1e-12), ("sum", DIGITS), ("sqSum", DIGITS),
                             ("error", errtol)):
                gv = float(g[key])
                if not near(gv, float(w[key]), tol):
                    bad.append("node %d: %s %r vs %r" % (i, key, g[key], w[key]))
        else:
            if g["distribution"] != w["distribution"] or g["label"] != w["label"]:
                bad.append("node %d: class %s vs %s" % (i, g["label"], w["label"]))
    check(not bad, "%s: the unit tree moved by the transform %s" % (what, bad[:3]))


def no_nonfinite(d, name, code, what):
    texts = ""
    for ext in ("res", "err", "lst", "trc", "sts"):
        path = os.path.join(d, name + "." + ext)
        if os.path.exists(path):
            texts += open(path, errors="replace").read()
    bad = re.findall(r"(?i)(?<![a-z])-?(?:inf|infinity|nan)(?![a-z])", texts)
    check(code != 0 or not bad, "%s: no inf or nan with exit 0 (%s)" % (what, bad[:3]))


def refused(d, name, code, text, what):
    msgs = ""
    for ext in ("err", "lst"):
        p = os.path.join(d, name + "." + ext)
        if os.path.exists(p):
            msgs += open(p, errors="replace").read()
    numbered = re.search(r"\b(2246|8459)\b", msgs) is not None
    check(code != 0 and numbered and text == "earlier\n",
          "%s: refused with a numbered message, the earlier result kept (exit %d, %s)"
          % (what, code, msgs.strip()[-160:]))


def case_tree(r, tmp, kind):
    rows = records(kind)
    target = len(description(kind)) - 1
    base = os.path.join(tmp, "unit")
    os.makedirs(base)
    write(base, "fx", kind, rows)
    code, unit = r.tree(base, "train", "fx")
    check(code == 0, "%s unit run exits 0 (%d)" % (kind, code))
    no_nonfinite(base, "train", code, kind + " unit")
    labels = ("ZYRSLIQLABEL___ unpruned.tree", "ZYRSLIQLABEL___  pruned.tree")
    units = {l: tree_nodes(section(unit, l)) for l in labels}
    check(len(units[labels[1]]) > 2, "%s unit tree splits" % kind)
    unit_stats = stats(unit)
    tcode, tested = 0, ""
    if kind == "regression":
        tcode, tested = r.tree(base, "test", "fx", mode="test",
                               inres=os.path.join(base, "train.res"))
        check(tcode == 0, "unit test run exits 0 (%d)" % tcode)
    unit_test = stats(tested)
    for n, (name, t) in enumerate(transforms(kind, rows)):
        d = os.path.join(tmp, "row%d" % n)
        os.makedirs(d)
        write(d, "fx", kind, apply(rows, t))
        code, text = r.tree(d, "train", "fx")
        what = "%s %s" % (kind, name)
        no_nonfinite(d, "train", code, what)
        want = {l: expected_tree(units[l], t, kind, target) for l in labels}
        if any(w is None for w in want.values()):
            refused(d, "train", code, text, what)
            continue
        check(code == 0, "%s: exits 0 (%d)" % (what, code))
        if code != 0:
            continue
        for l in labels:
            same_tree(tree_nodes(section(text, l)), want[l], kind, t, target,
                      what + " " + l.split()[-1])
        op, k = t.get(target, ("shift", 1.0))
        factor = k if op == "scale" else 1.0
        st = stats(text)
        if kind == "regression":
            check(near(st.get("RMS Error", math.nan), unit_stats["RMS Error"] * factor, DIGITS)
                  and abs(st.get("Mean Error", math.nan)) <= 1e-9 * st["RMS Error"],
                  "%s: RMS and mean error of the unit run (%s)" % (what, st))
            if r.tasks > 1 and target not in t:
                # On tasks the test run's sums matter where the target moves.
                continue
            code, tested = r.tree(d, "test", "fx", mode="test",
                                  inres=os.path.join(d, "train.res"))
            no_nonfinite(d, "test", code, what + " test")
            ts = stats(tested)
            # A prediction is a double at the target's magnitude: it errs by
            # up to half a unit in its last place.
            ulp = math.ulp(max(abs(x[target]) for x in apply(rows, t)))
            check(code == 0 and near(ts.get("RMS Error", math.nan),
                                     unit_test["RMS Error"] * factor, DIGITS + ulp)
                  and abs(ts.get("Mean Error", math.nan)) <= 1e-9 * ts["RMS Error"] + ulp,
                  "%s: the test run's errors are the unit run's (%d, %s)" % (what, code, ts))
        else:
            check(st.get("Errors") == unit_stats.get("Errors"),
                  "%s: the errors of the unit run (%s)" % (what, st))


def case_stored(r, tmp):
    """Stored trees whose labels are scaled up to 1e300, tested on records of
    that scale: the unit test run scaled, or refused where the tested tree's
    sums of squares leave the double range."""
    rows = records("regression")
    d = os.path.join(tmp, "stored")
    os.makedirs(d)
    write(d, "fx", "regression", rows)
    code, unit = r.tree(d, "train", "fx")
    check(code == 0, "unit run exits 0 (%d)" % code)
    code, tested = r.tree(d, "test", "fx", mode="test", inres=os.path.join(d, "train.res"))
    check(code == 0, "unit test run exits 0 (%d)" % code)
    unit_test = stats(tested)
    pruned = "ZYRSLIQLABEL___  pruned.tree"
    unit_nodes = tree_nodes(section(tested, pruned))
    for k in (1e150, 1e-150, 2.0**-1000, 1e300, 1e-300, 2.0**1000):
        big = os.path.join(tmp, "big%g" % k)
        os.makedirs(big)
        out = []
        lines = unit.split("\n")
        for i, l in enumerate(lines):
            nxt = lines[i + 1] if i + 1 < len(lines) else ""
            if nxt.startswith("points ") and re.match(r"^-?[\d.e+-]+$", l.strip()):
                l = repr(float(l) * k)
            out.append(l)
        stored = os.path.join(big, "stored.res")
        with open(stored, "w") as f:
            f.write("\n".join(out))
        t = {3: ("scale", k)}
        write(big, "fx", "regression", apply(rows, t))
        code, text = r.tree(big, "test", "fx", mode="test", inres=stored)
        what = "stored tree with labels x %g" % k
        no_nonfinite(big, "test", code, what)
        want = expected_tree(unit_nodes, t, "regression", 3)
        if want is None:
            refused(big, "test", code, text, what)
            continue
        ts = stats(text)
        check(code == 0 and near(ts.get("RMS Error", math.nan), unit_test["RMS Error"] * k,
                                 DIGITS),
              "%s: tests with the unit run's errors scaled (%d, %s)" % (what, code, ts))
        if code == 0:
            same_tree(tree_nodes(section(text, pruned)), want, "regression", t, 3, what)


CLUS_FIELDS = [("sepallength", "cont"), ("sepalwidth", "cont"), ("petallength", "cont"),
               ("petalwidth", "cont"), ("class", "cat")]


def clus_records():
    """The clustering sample's records, the values on a grid of 1/8: a shift
    keeps them exactly."""
    out = []
    for l in open(os.path.join(HERE, "..", "democlus", "iris.dat")):
        w = l.split()
        if len(w) == 5:
            out.append([round(float(v) * 8) / 8 for v in w[:4]] + [w[4]])
    return out


def clus_run(r, d, rows):
    """A clustering run over rows in d: exit code, the output records'
    (cluster, score), and the messages."""
    par = open(os.path.join(HERE, "..", "democlus", "iris_model.par")).read()
    head, tail = par.split("recllen 32\n", 1)
    tail = tail.split("computed-fields 0\n", 1)[1]
    # Numbers right-aligned in wide columns, the class (15 wide) last: the
    # output record repeats it before the cluster.
    desc = "recllen %d\ndatafields %d\n" % (WIDTH * (len(CLUS_FIELDS) - 1) + 16,
                                              len(CLUS_FIELDS))
    for k, (n, kind) in enumerate(CLUS_FIELDS):
        last = (k + 1) * WIDTH - 1 if kind == "cont" else k * WIDTH + 15
        desc += "%s\n%s single 1 %d %d\n" % (n, kind, k * WIDTH + 1, last)
    par = head + desc + "computed-fields 0\n" + tail
    par = par.replace("build/tests/democlus/iris_model", os.path.join(d, "c"))
    par = par.replace("tests/democlus/iris.dat", os.path.join(d, "c.dat"))
    par = par.replace("mining-class-type 11\n", "mining-class-type 11\nworking-directory %s/\n" % d)
    par = par.replace("record-filter-disjunctions 0\n",
                      "record-filter-disjunctions 0\noutput\nc output\ndatatype UVXFILE\n"
                      "output-parameter-file %s/c.opar\n%s/c.out\n" % (d, d))
    par = par.replace("output-fields 0\n", "output-fields 1\nclass\ncluster-output-field Cluster\n"
                      "score-output-field Score\n")
    with open(os.path.join(d, "c.par"), "w") as f:
        f.write(par)
    with open(os.path.join(d, "c.dat"), "w") as f:
        for row in rows:
            f.write("".join(repr(v).rjust(WIDTH - 1) + " " if isinstance(v, float) else
                            v.ljust(15) for v in row) + "\n")
    code = run([os.path.join(r.bindir, "zyrdclus"), os.path.join(d, "c.par")])
    out = []
    path = os.path.join(d, "c.out")
    if code == 0 and os.path.exists(path):
        # The class (15 wide), then the cluster and the score.
        out = [(w[0], float(w[1])) for w in (l[15:].split() for l in open(path)) if len(w) == 2]
    msgs = ""
    for ext in ("msg", "lst"):
        if os.path.exists(os.path.join(d, "c." + ext)):
            msgs += open(os.path.join(d, "c." + ext), errors="replace").read()
    return code, out, msgs


def case_clustering(r, tmp):
    rows = clus_records()
    base = os.path.join(tmp, "unit")
    os.makedirs(base)
    code, unit, _ = clus_run(r, base, rows)
    check(code == 0 and len(unit) == len(rows), "clustering unit run (%d, %d records)"
          % (code, len(unit)))
    cols = [k for k, (_, kind) in enumerate(CLUS_FIELDS) if kind == "cont"]
    rows_t = []
    for op, amounts in (("shift", SHIFTS), ("scale", SCALES)):
        for amount in amounts:
            for col in cols:
                rows_t.append(("%s %s %g" % (CLUS_FIELDS[col][0], op, amount),
                               {col: (op, amount)}))
            rows_t.append(("all %s %g" % (op, amount), {c: (op, amount) for c in cols}))
    for n, (name, t) in enumerate(rows_t):
        d = os.path.join(tmp, "row%d" % n)
        os.makedirs(d)
        code, got, msgs = clus_run(r, d, apply(rows, t))
        what = "clustering %s" % name
        texts = "".join(open(os.path.join(d, f), errors="replace").read()
                        for f in os.listdir(d) if not f.endswith((".dat", ".par")))
        bad = re.findall(r"(?i)(?<![a-z])-?(?:inf|infinity|nan)(?![a-z])", texts)
        check(code != 0 or not bad, "%s: no inf or nan with exit 0 (%s)" % (what, bad[:3]))
        if code != 0:
            check(re.search(r"\b\d{3,4}\b", msgs) is not None and
                  not squares_hold(apply(rows, t), t),
                  "%s: refused with a numbered message, where squares leave the double "
                  "range (%d: %s)" % (what, code, msgs.strip()[:120]))
            continue
        same = len(got) == len(unit) and all(
            g[0] == u[0] and near(g[1], u[1], 5e-6) for g, u in zip(got, unit))
        diff = [(i, g, u) for i, (g, u) in enumerate(zip(got, unit)) if g != u][:3]
        check(same, "%s: the unit run's clusters and scores %s" % (what, diff))


# Trained networks: (parameter file, data, records taken, program, output
# block added where the file has none). Their rows keep the result's error
# figures (in the target's units) within 2 % of the unit run's: R^2 within
# about 0.02.
NETS = {"rbf": ("rbf/fit/train.par", "rbf/fit/synth.dat", 300, "zyrrbf", None),
        "neural": ("neural/predict/pred-train.par", "neural/predict/smooth.dat", 300,
                   "zyrnpred", "record-filter-disjunctions 0\n")}
NET_ERROR = 0.02


def net_run(r, d, net, rows, desc):
    """A training run of the network over rows in d: exit code and the
    output records' (y, yhat)."""
    tpl, _, _, prog, addout = NETS[net]
    par = open(os.path.join(HERE, "..", tpl)).read()
    head, rest = par.split("recllen ", 1)
    rest = rest.split("computed-fields 0\n", 1)[1]
    layout = "recllen %d\ndatafields %d\n" % (WIDTH * len(desc), len(desc))
    for k, (n, kind) in enumerate(desc):
        layout += "%s\n%s single 1 %d %d\n" % (n, kind, k * WIDTH + 1, (k + 1) * WIDTH - 1)
    par = head.replace("@SRC@/" + os.path.basename(NETS[net][1]), os.path.join(d, "n.dat"))
    par += layout + "computed-fields 0\n" + rest
    if addout:
        par = par.replace(addout, addout + "output\nScored\ndatatype UVXFILE\n"
                          "output-parameter-file train.out\ntrain.dat\n", 1)
    target = desc[-1][0]
    par = re.sub(r"output-fields \d+\n(?:\w+\n)*?value-field",
                 "output-fields 1\n%s\nvalue-field" % target, par)
    with open(os.path.join(d, "n.par"), "w") as f:
        f.write(par)
    with open(os.path.join(d, "n.dat"), "w") as f:
        for row in rows:
            f.write("".join((repr(v) if isinstance(v, float) else v).rjust(WIDTH - 1) + " "
                            for v in row) + "\n")
    p = subprocess.Popen([os.path.join(r.bindir, prog), "n.par"], cwd=d,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        p.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, 9)
        p.communicate()
        check(False, "bounded run ends: " + net)
        return -999, []
    # The result's error figures, in full: the output table writes its
    # predictions with five digits, too few at an offset.
    out = []
    res = os.path.join(d, re.search(r"^result-file (\S+)$", par, re.M).group(1))
    if p.returncode == 0 and os.path.exists(res):
        shown = subprocess.run([os.path.join(r.bindir, "zyrr_showpred"), res],
                               capture_output=True, text=True, timeout=60).stdout
        for l in shown.splitlines():
            if l.startswith("figures "):
                out = [float(v) for v in l.split()[1:]]
    return p.returncode, out


def case_net(r, tmp, net):
    tpl, data, n, _, _ = NETS[net]
    par = open(os.path.join(HERE, "..", tpl)).read()
    # The data's description, from the parameter file: every field's name,
    # kind and columns.
    fields = re.findall(r"^(\S+)\n(cont|cat) single 1 (\d+) (\d+)$",
                        par.split("datafields", 1)[1].split("computed-fields")[0], re.M)
    desc = [(name, kind) for name, kind, _, _ in fields]
    rows = []
    for l in open(os.path.join(HERE, "..", data)).readlines()[:n]:
        w = []
        text = l.rstrip("\n")
        for name, kind, a, b in fields:
            v = text[int(a) - 1:int(b)].strip()
            w.append(float(v) if kind == "cont" else v)
        rows.append(w)
    base = os.path.join(tmp, "unit")
    os.makedirs(base)
    code, unit = net_run(r, base, net, rows, desc)
    check(code == 0 and len(unit) > 0 and all(math.isfinite(v) for v in unit),
          "%s unit run (%d, error figures %s)" % (net, code, unit))
    cols = [k for k, (_, kind) in enumerate(desc) if kind == "cont"]
    target = len(desc) - 1
    for op, amounts in (("shift", SHIFTS), ("scale", SCALES)):
        for amount in amounts:
            ts = [("%s %s %g" % (desc[c][0], op, amount), {c: (op, amount)}) for c in cols]
            ts.append(("all %s %g" % (op, amount), {c: (op, amount) for c in cols}))
            for name, t in ts:
                d = os.path.join(tmp, ("%s %s" % (net, name)).replace(" ", "_"))
                os.makedirs(d)
                code, got = net_run(r, d, net, apply(rows, t), desc)
                what = "%s %s" % (net, name)
                texts = "".join(open(os.path.join(d, f), errors="replace").read()
                                for f in os.listdir(d) if not f.endswith((".dat", ".par")))
                bad = re.findall(r"(?i)(?<![a-z])-?(?:inf|infinity|nan)(?![a-z])", texts)
                check(code != 0 or not bad, "%s: no inf or nan with exit 0 (%s)" % (what, bad[:3]))
                if code != 0:
                    msgs = "".join(open(os.path.join(d, f), errors="replace").read()
                                   for f in ("train.err", "train.lst") if
                                   os.path.exists(os.path.join(d, f)))
                    check(re.search(r"\b\d{3,4}\b", msgs) is not None and
                          not squares_hold(apply(rows, t), t),
                          "%s: refused with a numbered message, where squares leave the "
                          "double range (%d: %s)" % (what, code, msgs.strip()[:120]))
                    continue
                top, tk = t.get(target, ("shift", 1.0))
                factor = tk if top == "scale" else 1.0
                # A figure in the target's units scales with it, a relative
                # one (in percent) stays.
                check(len(got) == len(unit) and all(
                    near(g, u * factor, NET_ERROR) or near(g, u, NET_ERROR)
                    for g, u in zip(got, unit)),
                    "%s: the error figures %s within %g of the unit run's %s"
                    % (what, got, NET_ERROR, unit))


def main():
    bindir, mpiexec, case = sys.argv[1:4]
    tasks = 2 if case == "tree-mpi" else 1
    r = Runner(bindir, mpiexec, tasks)
    with tempfile.TemporaryDirectory() as tmp:
        kinds = {"tree-regression": ["regression"], "tree-classification": ["classification"],
                 "tree-mpi": ["regression", "classification"], "tree-stored": [],
                 "clustering": [], "rbf": [], "neural": []}
        if case not in kinds:
            print("unknown case " + case)
            return 2
        for kind in kinds[case]:
            case_tree(r, os.path.join(tmp, kind), kind)
        if case == "tree-stored":
            case_stored(r, tmp)
        if case == "clustering":
            case_clustering(r, tmp)
        if case in NETS:
            case_net(r, tmp, case)
    if FAILED:
        print("%d failed" % len(FAILED))
        return 1
    return 0


sys.exit(main())
