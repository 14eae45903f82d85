#!/usr/bin/python3
"""Numbers at the edges, third round: large targets of a regression tree,
damaged figures of a stored tree, and the bounds of the statistics program's
method part.

    numbers3_check.py GROUP BIN_DIR ALLOC_WATCH

GROUP is one of
    treescale  a regression tree over R's mtcars with its target scaled by 1,
               1e18, 1e30, 1e100 and 1e-100, serially and on 2 tasks: the
               unit scale's grown and pruned trees, split for split, their
               labels times the factor, and no inf or nan in the result files
    storedtree a table of damaged thresholds, labels and sums of a stored
               regression tree, used by test and application runs, serially
               and on 2 tasks:
               each refused with 8458, no request over 256 MiB
    statscale  principal components, factor analysis and the curve fit over
               data times 1, 1e77, 1e150 and 1e-150: R's eigenvalues,
               communalities and autocorrelations, the unit scale's
               correlations
    lrscale    linear regression of stackloss with y times 1e-10, x times
               1e-20 and all times 1e80: R's lm (lm_scale.expected, from
               lm_scale.R); truly constant and collinear data still refused
    storedstats a table of damaged figures of a stored linear regression and
               factor analysis (nan, inf, empty, text after digits, huge
               exponents), applied: each refused with 7301 naming file, line
               and figure, no request over 256 MiB
    statsparts method-part integers of 2^32 and 2^32+1 and an additional
               output count of 2^64: refused with 2241 naming value and line;
               a number that is none: 2240 naming its line and reason
    forecast   forecast counts of 2^31 and 2^63-1: refused with 2241 naming
               value and bound, before any request over 256 MiB

Prints the failures and "N passed, N failed"."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(TESTS, "support"))
sys.path.insert(0, os.path.join(TESTS, "stats"))
import zyrwatch  # noqa: E402

TIMEOUT = 300
NON_FINITE = re.compile(r"(?<![A-Za-z])(nan|-?inf(inity)?)(?![A-Za-z])", re.I)
MTCARS = os.path.join(TESTS, "tree", "mtcars.dat")
ATTS = ["cyl", "disp", "hp", "drat", "wt", "qsec", "vs", "am", "gear", "carb"]
UNPRUNED = "ZYRSLIQLABEL___ unpruned.tree"
PRUNED = "ZYRSLIQLABEL___  pruned.tree"


class Check:
    def __init__(self):
        self.passed, self.failed = 0, []

    def __call__(self, what, cond, detail=""):
        if cond:
            self.passed += 1
        else:
            self.failed.append(what + (": " + detail if detail else ""))


def messages(work, name):
    """The numbers of the messages of the run's message files."""
    found = []
    for path in sorted(os.listdir(work)):
        if path.startswith(name) and (".err" in path or ".msg" in path):
            found += re.findall(r"^[EW]?(\d{4})\b", open(os.path.join(work, path),
                                                          errors="replace").read(), re.M)
    return found


# --- trees --------------------------------------------------------------------

def mtcars_data(work, scale):
    """mtcars with mpg, the target, scaled and last, 8 columns an attribute."""
    rows = [l.split() for l in open(MTCARS) if l.strip()]
    path = os.path.join(work, "m3.dat")
    with open(path, "w") as f:
        for r in rows:
            target = "%.17g" % (float(r[0]) * scale)
            f.write("".join("%8s" % v for v in r[1:]) + "%24s\n" % target)
    return path


def tree_par(work, name, data, mode="training", inres=None):
    t = ["Version   6.0", "TB-Version  6.1.0", "settings-name", "m3 tree",
         "algorithm tree-classification"]
    for k, s in (("message-file", "err"), ("last-message-file", "lst"), ("trace-file", "trc")):
        t.append("%s %s/%s.%s" % (k, work, name, s))
    t += ["trace-level 0", "status-file %s/%s.sts" % (work, name), "mining-class-type 7",
          "value-mappings 0", "discretizations 0", "name-mappings 0", "data-source", "m3",
          "datatype UVXFILE", "datafiles 1", data, "recllen 105", "datafields 11"]
    for k, n in enumerate(ATTS):
        t += [n, "cont single 1 %d %d" % (8 * k + 1, 8 * k + 8)]
    t += ["mpg", "cont single 1 81 104", "computed-fields 0", "record-filter-disjunctions 0",
          "use-mode " + mode, "input-fields %d" % len(ATTS)] + ATTS
    if mode != "application":
        t.append("class-field mpg")
    t.append("output-fields 0")
    if inres:
        t.append("input-result-file " + inres)
    t += ["result-file %s/%s.res" % (work, name), "treetype pruned-tree",
          "produce-distribution 1",
          "produce-unpruned-tree %d" % (1 if mode == "training" else 0),
          "max-tree-depths 0", "purity 0", "min-nb-records-per-node 0", "attribute-weights 0"]
    path = os.path.join(work, name + ".par")
    with open(path, "w") as f:
        f.write("\n".join(t) + "\n")
    return path


def section(text, label):
    lines = text.split("\n")
    if label not in lines:
        return []
    out = []
    for l in lines[lines.index(label) + 1:]:
        if l.startswith("ZYRSLIQLABEL___"):
            break
        out.append(l)
    return out


def shape(sec):
    """The tree without its figures: each node's record count, children and
    test (attribute and threshold)."""
    out = []
    for k, l in enumerate(sec):
        m = re.match(r"points (\d+) error \S+ sum \S+ sqSum \S+ children (\d+)", l)
        if m:
            test = tuple(sec[k + 1:k + 3]) if m.group(2) != "0" else None
            out.append((m.group(1), m.group(2), test))
    return out


def leaf_labels(sec):
    """The labels of the nodes of a tree section, in preorder."""
    return [float(sec[k - 1]) for k, l in enumerate(sec)
            if k > 0 and re.match(r"points \d+ ", l)]


# Factors of the target: past the float range of its value (1e100) and of
# its squares (1e30), and below it (1e-100).
TREE_SCALES = (1e18, 1e30, 1e100, 1e-100)


def group_treescale(c, bin_dir, watch):
    runs = [("serial", [os.path.join(bin_dir, "zyrtree")], 1)]
    mpiexec = os.environ.get("MPIEXEC") or shutil.which("mpiexec")
    if mpiexec:
        runs.append(("2 tasks", [mpiexec, "-n", "2", os.path.join(bin_dir, "zyrtreep")], 2))
    for how, program, tasks in runs:
        trees, tests = {}, {}
        for scale in (1.0,) + TREE_SCALES:
            work = tempfile.mkdtemp(prefix="zyrnum3-")
            data = mtcars_data(work, scale)
            if tasks > 1:
                # Each task reads its partition <data>.I<rank>.
                subprocess.run(["sh", os.path.join(TESTS, "tree", "cut-partitions"), data,
                                str(tasks), work], check=True)
            par = tree_par(work, "t", data)
            rc, out, err, alloc = zyrwatch.watched_run(program + ["-par", par], watch, work,
                                                       TIMEOUT)
            what = "%s, target x %g" % (how, scale)
            c(what + ": runs", rc == 0, "%s %s %s" % (rc, err[-300:], messages(work, "t")))
            texts = {n: open(os.path.join(work, n), errors="replace").read()
                     for n in sorted(os.listdir(work)) if n.startswith("t.res")}
            text = texts.get("t.res", "")
            bad = ["%s: %s" % (n, l) for n, t in texts.items() for l in t.split("\n")
                   if NON_FINITE.search(l)]
            c(what + ": no inf or nan in the result files", text != "" and not bad,
              "\n".join(bad[:5]))
            sections = (section(text, UNPRUNED), section(text, PRUNED))
            trees[scale] = ([shape(sec) for sec in sections],
                            [[v / scale for v in leaf_labels(sec)] for sec in sections])
            c(what + ": a grown tree", len(trees[scale][0][0]) > 1, repr(trees[scale][0][0]))
            if text:
                # The stored tree, read back by a test run over the same data.
                par = tree_par(work, "s", data, mode="test", inres=os.path.join(work, "t.res"))
                rc, out, err, alloc = zyrwatch.watched_run(program + ["-par", par], watch, work,
                                                           TIMEOUT)
                res = os.path.join(work, "s.res")
                tested = open(res, errors="replace").read() if os.path.exists(res) else ""
                c(what + ": a test run of the stored tree", rc == 0 and tested != "" and
                  not NON_FINITE.search(tested), "%s %s %s" % (rc, err[-300:],
                                                               messages(work, "s")))
                rms = re.findall(r"RMS Error = (\S+)", tested)
                tests[scale] = float(rms[0]) / scale if rms else None
            shutil.rmtree(work, ignore_errors=True)
        unit_shapes, unit_labels = trees[1.0]
        c("%s, unit scale: pruning keeps some splits" % how, len(unit_shapes[1]) > 1,
          repr(unit_shapes[1]))
        for scale in TREE_SCALES:
            c("%s, target x %g: the test run's RMS error is the unit scale's times the factor"
              % (how, scale), tests.get(scale) is not None and tests.get(1.0) is not None and
              rel_close(tests[scale], tests[1.0], 1e-6), "%r %r" % (tests.get(scale),
                                                                  tests.get(1.0)))
            shapes, labels = trees[scale]
            for k, name in enumerate(("grown", "pruned")):
                c("%s, target x %g: the %s tree of unit scale, split for split"
                  % (how, scale, name), shapes[k] == unit_shapes[k],
                  "%r\n%r" % (shapes[k], unit_shapes[k]))
                # The labels are the leaves' means: the factor times those of
                # unit scale, to the rounding of the scaled data.
                c("%s, target x %g: the %s tree's labels are the unit scale's times the factor"
                  % (how, scale, name), len(labels[k]) == len(unit_labels[k]) and
                  all(rel_close(a, b, 1e-9) for a, b in zip(labels[k], unit_labels[k])),
                  "%r\n%r" % (labels[k][:4], unit_labels[k][:4]))


# (what, regular expression of a figure of the stored tree, replacement)
STORED = [
    ("threshold nan", r"^(\s*< )(\S+)$", r"\1nan"),
    ("threshold inf", r"^(\s*< )(\S+)$", r"\1inf"),
    ("threshold empty", r"^(\s*<) (\S+)$", r"\1"),
    ("threshold 4.5abc", r"^(\s*< )(\S+)$", r"\g<1>4.5abc"),
    ("threshold 1e400", r"^(\s*< )(\S+)$", r"\g<1>1e400"),
    ("threshold 1e39", r"^(\s*< )(\S+)$", r"\g<1>1e39"),
    ("threshold 1e99999999", r"^(\s*< )(\S+)$", r"\g<1>1e99999999"),
    ("label nan", r"^(\s*)(-?[0-9][0-9.e+-]*)$", r"\1nan"),
    ("label 1e400", r"^(\s*)(-?[0-9][0-9.e+-]*)$", r"\g<1>1e400"),
    ("sum inf", r"( sum )(\S+)", r"\1inf"),
    ("sqSum 2.5x", r"( sqSum )(\S+)", r"\g<1>2.5x"),
    ("points 2^63", r"(points )(\d+)", r"\g<1>9223372036854775808"),
]


def first_edit(text, pattern, repl, label):
    """text with the first match of pattern in the section label replaced."""
    lines = text.split("\n")
    start = lines.index(label) + 1
    for k in range(start, len(lines)):
        if lines[k].startswith("ZYRSLIQLABEL___"):
            break
        new = re.sub(pattern, repl, lines[k], count=1)
        if new != lines[k]:
            lines[k] = new
            return "\n".join(lines)
    return None


def group_storedtree(c, bin_dir, watch):
    work = tempfile.mkdtemp(prefix="zyrnum3-")
    data = mtcars_data(work, 1.0)
    tree = os.path.join(bin_dir, "zyrtree")
    treep = os.path.join(bin_dir, "zyrtreep")
    rc, out, err, alloc = zyrwatch.watched_run([tree, "-par", tree_par(work, "train", data)],
                                               watch, work, TIMEOUT)
    c("training of the stored tree", rc == 0, err)
    good = open(os.path.join(work, "train.res")).read()
    # Both runs write the run files named test; tree_par names its file so
    # too: the application's is moved aside before the test's is written.
    os.rename(tree_par(work, "test", data, mode="application",
                       inres=os.path.join(work, "in.res")), os.path.join(work, "apply.par"))
    par = tree_par(work, "test", data, mode="test", inres=os.path.join(work, "in.res"))
    runs = [("serial", [tree, "-par", par])]
    mpiexec = os.environ.get("MPIEXEC") or shutil.which("mpiexec")
    if mpiexec:
        # Each task reads its partition <data>.I<rank>.
        subprocess.run(["sh", os.path.join(TESTS, "tree", "cut-partitions"), data, "2", work],
                       check=True)
        runs.append(("2 tasks", [mpiexec, "-n", "2", treep, "-par", par]))
    runs.append(("application", [tree, "-par", os.path.join(work, "apply.par")]))
    if mpiexec:
        runs.append(("application, 2 tasks",
                     [mpiexec, "-n", "2", treep, "-par", os.path.join(work, "apply.par")]))
    env = dict(os.environ)
    env.pop("ZYR_DEBUG", None)
    with open(os.path.join(work, "in.res"), "w") as f:
        f.write(good)
    for how, args in runs:
        rc, out, err, alloc = zyrwatch.watched_run(args, watch, work, TIMEOUT, env=env)
        c("the good stored tree, %s: runs" % how, rc == 0, "%s %s %s" % (rc, err,
                                                                          messages(work, "test")))
    for what, pattern, repl in STORED:
        text = first_edit(good, pattern, repl, PRUNED)
        c(what + ": the edit applies", text is not None)
        if text is None:
            continue
        with open(os.path.join(work, "in.res"), "w") as f:
            f.write(text)
        for how, args in runs:
            for name in os.listdir(work):
                if name.startswith("test.") and name != "test.par":
                    os.remove(os.path.join(work, name))
            rc, out, err, alloc = zyrwatch.watched_run(args, watch, work, TIMEOUT, env=env)
            w = "%s, %s" % (what, how)
            got = messages(work, "test")
            c(w + ": refused", rc not in (0, None) and rc > 0,
              "%s %s" % (rc, err[-300:]))
            want = "8404" if what.startswith("points") else "8458"
            c(w + ": message " + want, want in got, " ".join(got))
            c(w + ": no request over 256 MiB", alloc == "", alloc)
            if want == "8458":
                text_msgs = "".join(open(os.path.join(work, n), errors="replace").read()
                                    for n in os.listdir(work) if n.startswith("test.err"))
                c(w + ": the message names the file and the line",
                  "in.res" in text_msgs and re.search(r"in line \d+", text_msgs) is not None,
                  text_msgs[-300:])
    shutil.rmtree(work, ignore_errors=True)


# --- statistics ---------------------------------------------------------------

def group_statsparts(c, bin_dir, watch, forecast=False):
    import spine_check as sc
    import curves_check as cc
    zyrstats = os.path.join(bin_dir, "zyrstats")
    work = tempfile.mkdtemp(prefix="zyrnum3-")
    air = cc.source_of("airpassengers.dat", "Passengers")
    fa_fields = ["mpg", "disp", "hp", "drat", "wt", "qsec"]

    def fa(**kw):
        return sc.fa_part(fa_fields, result="fa.cf", **kw)

    def lr(through="0", additional=None):
        part = ["LinearRegression", "training", "0", str(len(fa_fields))] + fa_fields
        part += [through, "0.95", "0", "lr.cf", "FIT", "RES", "SRES", "LM", "UM", "LI", "UI"]
        if additional is None:
            part += ["1", "Name"]
        else:
            part += [additional]
        return part

    cases = [
        # what, method, method part, source, value, bound
        ("forecast 2^31", 6, cc.curve_part("Passengers", 1, 2 ** 31, 12), air,
         str(2 ** 31), "0 to 1000000"),
        ("forecast 2^63-1", 6, cc.curve_part("Passengers", 1, 2 ** 63 - 1, 12), air,
         str(2 ** 63 - 1), "0 to 1000000"),
        ("fa rotation 2^32+1", 1, fa(rotation=2 ** 32 + 1), None, str(2 ** 32 + 1), None),
        ("fa structure 2^32", 1, fa(structure=2 ** 32), None, str(2 ** 32), None),
        ("pca matrix 2^32", 2, sc.pca_part(fa_fields, matrix=2 ** 32), None, str(2 ** 32),
         None),
        ("lr through-origin 2^32", 5, lr(through=str(2 ** 32)), None, str(2 ** 32), None),
        ("lr through-origin 2^32+1", 5, lr(through=str(2 ** 32 + 1)), None,
         str(2 ** 32 + 1), None),
        ("lr additional count 2^64", 5, lr(additional=str(2 ** 64)), None, str(2 ** 64),
         None),
    ]
    # The forecast count alone, or the other integers.
    cases = [k for k in cases if k[0].startswith("forecast") == forecast]
    for what, method, part, source, value, bound in cases:
        if source is None:
            source = sc.mtcars_source(work)
        name = re.sub(r"\W+", "_", what)
        par = sc.parameter_file(work, part, source, name=name)
        rc, out, err, alloc = zyrwatch.watched_run([zyrstats, par, str(method)], watch, work,
                                                   TIMEOUT, cwd=work)
        got = messages(work, name)
        c(what + ": refused", rc not in (0, None) and rc > 0, "%s %s" % (rc, err[-300:]))
        c(what + ": 2241", "2241" in got, " ".join(got))
        c(what + ": no request over 256 MiB", alloc == "", alloc)
        text = open(os.path.join(work, name + ".err"), errors="replace").read() \
            if os.path.exists(os.path.join(work, name + ".err")) else ""
        line = [l for l in text.split("\n") if "2241" in l]
        c(what + ": the message names the value and its line",
          bool(line) and value in line[0] and re.search(r"line \d+ of the parameter file",
                                                        line[0]) is not None, text[-400:])
        if bound:
            c(what + ": the message names the bound", bool(line) and bound in line[0], text)
    if forecast:
        shutil.rmtree(work, ignore_errors=True)
        return
    # Counts of additional output fields beyond the names the file holds:
    # the names run out (7269), with no abort and no huge request.
    for count in (2 ** 63 - 1, 2 ** 32 + 1):
        what = "lr additional count %d" % count
        name = "count%d" % len(str(count))
        par = sc.parameter_file(work, lr(additional=str(count)), sc.mtcars_source(work),
                                name=name)
        rc, out, err, alloc = zyrwatch.watched_run([zyrstats, par, "5"], watch, work, TIMEOUT,
                                                   cwd=work)
        got = messages(work, name)
        c(what + ": refused without a signal", rc not in (0, None) and rc > 0,
          "%s %s" % (rc, err[-300:]))
        c(what + ": 7269", "7269" in got, " ".join(got))
        c(what + ": no request over 256 MiB", alloc == "", alloc)
    # A number that is none names its place and reason (2240).
    par = sc.parameter_file(work, fa(rotation="1x"), sc.mtcars_source(work), name="notnumber")
    rc, out, err, alloc = zyrwatch.watched_run([zyrstats, par, "1"], watch, work, TIMEOUT,
                                               cwd=work)
    text = open(os.path.join(work, "notnumber.err"), errors="replace").read()
    line = [l for l in text.split("\n") if "2240" in l]
    c("fa rotation 1x: 2240 names its place and reason",
      bool(line) and re.search(r"line \d+ of the parameter file is not a whole decimal number",
                               line[0]) is not None, text[-400:])
    shutil.rmtree(work, ignore_errors=True)


def scaled_rows(file, scale, columns=None):
    """The rows of a committed data set with every number times scale."""
    import spine_check as sc
    rows = []
    for name, values in sc.load_rows(file):
        rows.append((name, ["%.6g" % (float(v) * scale) if v not in ("", "NA") else v
                            for v in values]))
    return rows


def rel_close(a, b, tolerance=1e-12):
    return abs(a - b) <= tolerance * max(abs(b), 1e-300)


def group_statscale(c, bin_dir, watch):
    import spine_check as sc
    import curves_check as cc
    sc.ZYRSTATS = os.path.join(bin_dir, "zyrstats")
    work = tempfile.mkdtemp(prefix="zyrnum3-")
    spine = sc.expected()
    curves = cc.expected()
    arrests = sc.COLUMNS["usarrests.dat"]
    fa_fields = ["mpg", "disp", "hp", "drat", "wt", "qsec"]
    cars = sc.COLUMNS["mtcars.dat"]
    unit = {}
    for scale in (1.0, 1e77, 1e150, 1e-150):
        what = "x %g" % scale
        tag = "s%d" % len(unit)
        # Principal components of the correlations: R's prcomp eigenvalues.
        data = sc.write_data(work, tag + "arrests.dat", scaled_rows("usarrests.dat", scale))
        par = sc.parameter_file(work, sc.pca_part(arrests, result=tag + "pca.cf"),
                                sc.data_source(data, arrests), name=tag + "pca")
        run = sc.zyrstats(work, par, 2, tag + "pca")
        c(what + " pca: runs", run.rc == 0, "%s %s" % (run.rc, run.numbers()))
        cf = sc.read_cf(os.path.join(work, tag + "pca.cf")) if run.rc == 0 else {}
        eigen = [a[0] for a in cf.get("PRIN principal attributes", [])]
        c(what + " pca: R's eigenvalues", len(eigen) == 4 and
          all(rel_close(a, b) for a, b in zip(eigen, spine["pca.cor.eigen"])),
          "%r" % eigen)
        # Factor analysis: the correlations and eigenvalues of the unit scale,
        # R's communalities.
        data = sc.write_data(work, tag + "cars.dat", scaled_rows("mtcars.dat", scale))
        par = sc.parameter_file(work, sc.fa_part(fa_fields, result=tag + "fa.cf"),
                                sc.data_source(data, cars), name=tag + "fa")
        run = sc.zyrstats(work, par, 1, tag + "fa")
        c(what + " fa: runs", run.rc == 0, "%s %s" % (run.rc, run.numbers()))
        cf = sc.read_cf(os.path.join(work, tag + "fa.cf")) if run.rc == 0 else {}
        figures = {k: cf.get(k) for k in ("FAC_IA eigen values of variables",
                                          "FAC_IA correlations of variables")}
        h = [row[0] for row in cf.get("FAC_FR communalities of variables", [])]
        c(what + " fa: R's communalities", len(h) == 6 and
          all(abs(a - b) <= 1e-9 for a, b in zip(h, spine["fa.communality"])), "%r" % h)
        # The curve fit's autocorrelations: R's acf.
        data = cc.wide_source(work, tag + "air.dat",
                              [float(v[0]) * scale for _, v in sc.load_rows("airpassengers.dat")])
        par = cc.parameter_file(work, cc.curve_part("y", 1, 12, 12, result=tag + "air.cf"),
                                data, name=tag + "air")
        run = sc.zyrstats(work, par, 6, tag + "air")
        cf = sc.read_cf(os.path.join(work, tag + "air.cf")) if run.rc == 0 else {}
        acf = cf.get("UNIC auto correlation", [])
        c(what + " curve: R's autocorrelations", len(acf) == 48 and
          all(abs(a - b) <= 1e-12 for a, b in zip(acf, curves["ap.acf"])), "%r" % acf[:4])
        if scale == 1.0:
            unit = figures
            continue
        for key, got in figures.items():
            flat = lambda m: [v for row in m for v in (row if isinstance(row, list) else [row])]
            want = flat(unit.get(key) or [])
            have = flat(got or [])
            c(what + " fa: " + key + " of the unit scale", want and len(have) == len(want) and
              all(abs(a - b) <= 1e-12 * max(1.0, abs(b)) for a, b in zip(have, want)),
              "%r\n%r" % (have[:6], want[:6]))
    shutil.rmtree(work, ignore_errors=True)


def group_lrscale(c, bin_dir, watch):
    import spine_check as sc
    sc.ZYRSTATS = os.path.join(bin_dir, "zyrstats")
    work = tempfile.mkdtemp(prefix="zyrnum3-")
    ref = {}
    for line in open(os.path.join(HERE, "lm_scale.expected")):
        parts = line.split()
        ref[parts[0]] = [float(v) for v in parts[1:]]
    columns = ["Air.Flow", "Water.Temp", "Acid.Conc.", "stack.loss"]
    outputs = ["FITTED", "RESID", "STDRES", "LMEAN", "UMEAN", "LIND", "UIND"]
    rows = sc.load_rows("stackloss.dat")

    def lr_run(name, data_rows, selected):
        data = sc.write_data(work, name + ".dat", data_rows)
        part = (["LinearRegression", "training", "0", str(len(selected))] + selected +
                ["0 0.95 1", name + ".cf"] + outputs + ["1", "Name"])
        par = sc.parameter_file(work, part, sc.data_source(data, columns), name=name)
        run = sc.zyrstats(work, par, 5, name)
        res = sc.read_cf(os.path.join(work, name + ".cf")) if run.rc == 0 else {}
        return run, res

    def scaled(factors, edit=None):
        out = []
        for name, values in rows:
            v = [float(x) * f for x, f in zip(values, factors)]
            if edit:
                v = edit(v)
            out.append((name, ["%.6g" % x for x in v]))
        return out

    selected = ["stack.loss", "Air.Flow", "Water.Temp", "Acid.Conc."]
    for key, factors in (("y1e_10", (1, 1, 1, 1e-10)), ("x1e_20", (1e-20, 1e-20, 1e-20, 1)),
                         ("all1e80", (1e80, 1e80, 1e80, 1e80))):
        run, res = lr_run(key, scaled(factors), selected)
        c(key + ": fitted", run.rc == 0, "%s %s" % (run.rc, run.numbers()))
        coef = [row[0] for row in res.get("LINR matrix", [])]
        c(key + ": R's coefficients", len(coef) == 3 and
          all(rel_close(a, b, 1e-9) for a, b in zip(coef, ref[key + ".coef"])), "%r" % coef)
        constant = res.get("LINR regression constant", [None])[0]
        c(key + ": R's constant", constant is not None and
          rel_close(constant, ref[key + ".constant"][0], 1e-9), "%r" % constant)
        anova = res.get("LINR ANOVA", [])
        r2 = anova[0][1] / anova[2][1] if len(anova) == 3 and anova[2][1] else None
        c(key + ": R's R squared", r2 is not None and
          rel_close(r2, ref[key + ".rsquared"][0], 1e-9), "%r" % r2)
        # The written R squared of the fitting pass, to its six digits.
        written = res.get("LINR r squared")
        c(key + ": the written R squared", written is not None and
          abs(written - ref[key + ".rsquared"][0]) <= 1e-6, "%r" % written)
    # Truly constant or collinear data are refused at every scale as at 1.
    for scale in (1.0, 1e-10, 1e80):
        run, _ = lr_run("const%d" % len(str(scale)),
                        scaled((scale,) * 4, lambda v: v[:3] + [3.0 * scale]), selected)
        c("constant y x %g: 7280" % scale, run.rc != 0 and run.last_message() == 7280,
          "%s %s" % (run.rc, run.numbers()))
    outcomes = {}
    for scale in (1.0, 1e80, 1e-20):
        run, res = lr_run("coll%d" % len(outcomes),
                          scaled((scale,) * 4, lambda v: [v[0], 2.0 * v[0], v[2], v[3]]),
                          selected)
        outcomes[scale] = (run.rc, run.last_message(), res.get("LINR matrix names"))
    c("collinear x: the unit scale's outcome at 1e80 and 1e-20",
      outcomes[1e80] == outcomes[1.0] == outcomes[1e-20], "%r" % outcomes)
    shutil.rmtree(work, ignore_errors=True)


def damage(text, item, value, column=0):
    """text with the column'th figure of item's first row replaced."""
    lines = text.split("\n")
    for k, line in enumerate(lines):
        if line.startswith(item + ","):
            parts = lines[k + 1].split(",")
            parts[column] = value
            lines[k + 1] = ",".join(parts)
            return "\n".join(lines)
    return None


# (what, item, column, value) of a stored linear regression and factor analysis
STORED_LR = [
    ("coefficient nan", "LINR matrix", 0, "nan"),
    ("coefficient inf", "LINR matrix", 0, "inf"),
    ("coefficient empty", "LINR matrix", 0, ""),
    ("coefficient 4.5abc", "LINR matrix", 0, "4.5abc"),
    ("coefficient 1e400", "LINR matrix", 0, "1e400"),
    ("constant -inf", "LINR regression constant", 0, "-inf"),
    ("mean nan", "LINR regression variable means", 1, "nan"),
    ("exponent 1000", "LINR exponent of variable", 0, "1000"),
    ("exponent 10^8", "LINR exponent of variable", 0, "100000000"),
    ("exponent 2^63", "LINR exponent of variable", 0, "9223372036854775808"),
    ("exponent -1", "LINR exponent of variable", 2, "-1"),
]
STORED_FA = [
    ("regression nan", "FAC_FREG regression matrix", 0, "nan"),
    ("regression inf", "FAC_FREG regression matrix", 1, "inf"),
    ("regression 2x", "FAC_FREG regression matrix", 0, "2x"),
    ("regression 1e999", "FAC_FREG regression matrix", 0, "1e999"),
    ("mean empty", "FAC_IA means of input variables", 2, ""),
    ("covariance nan", "FAC_IA covariances of variables", 0, "nan"),
]


def group_storedstats(c, bin_dir, watch):
    import spine_check as sc
    zyrstats = os.path.join(bin_dir, "zyrstats")
    sc.ZYRSTATS = zyrstats
    work = tempfile.mkdtemp(prefix="zyrnum3-")
    columns = ["Air.Flow", "Water.Temp", "Acid.Conc.", "stack.loss"]
    outputs = ["FITTED", "RESID", "STDRES", "LMEAN", "UMEAN", "LIND", "UIND"]
    selected = ["stack.loss", "Air.Flow", "Water.Temp", "Acid.Conc."]
    source = sc.data_source(os.path.join(sc.DATA, "stackloss.dat"), columns)

    def lr(mode, result, training=None):
        return (["LinearRegression", mode, "0", str(len(selected))] + selected +
                ["0 0.95 1", result] + ([training] if training else []) + outputs +
                ["1", "Name"])

    fa_fields = ["mpg", "disp", "hp", "drat", "wt", "qsec"]
    kinds = [("lr", 5, lr("training", "lr.cf"), source,
              lambda: lr("application", "app.cf", "stored.cf"), STORED_LR),
             ("fa", 1, sc.fa_part(fa_fields, result="fa.cf"), sc.mtcars_source(work),
              lambda: sc.fa_part(fa_fields, mode="application", result="app.cf",
                                 training="stored.cf"), STORED_FA)]
    for kind, method, train_part, data, apply_part, table in kinds:
        par = sc.parameter_file(work, train_part, data, name=kind + "train")
        rc, out, err, alloc = zyrwatch.watched_run([zyrstats, par, str(method)], watch, work,
                                                   TIMEOUT, cwd=work)
        c(kind + ": training", rc == 0, err)
        good = open(os.path.join(work, kind + ".cf")).read()
        stored = os.path.join(work, "stored.cf")
        for what, item, column, value in [("the good result", None, 0, None)] + table:
            text = good if item is None else damage(good, item, value, column)
            c("%s %s: the edit applies" % (kind, what), text is not None)
            with open(stored, "w") as f:
                f.write(text or "")
            name = kind + re.sub(r"\W+", "_", what)
            par = sc.parameter_file(work, apply_part(), data, name=name)
            rc, out, err, alloc = zyrwatch.watched_run([zyrstats, par, str(method)], watch,
                                                       work, TIMEOUT, cwd=work)
            w = "%s %s" % (kind, what)
            got = messages(work, name)
            c(w + ": no request over 256 MiB", alloc == "", alloc)
            if item is None:
                c(w + ": applied", rc == 0, "%s %s" % (rc, got))
                continue
            c(w + ": refused", rc not in (0, None) and rc > 0, "%s %s" % (rc, err[-300:]))
            c(w + ": 7301", "7301" in got, " ".join(got))
            msg = open(os.path.join(work, name + ".err"), errors="replace").read()
            line = [l for l in msg.split("\n") if l.startswith("7301")]
            want_line = good.split("\n").index(
                [l for l in good.split("\n") if l.startswith(item + ",")][0]) + 2
            c(w + ": the message names the file, the line and the figure",
              bool(line) and "stored.cf" in line[0] and " line %d:" % want_line in line[0]
              and '%s' % value in line[0], msg[-400:])
            scores = os.path.join(work, name + ".out.dat")
            body = open(scores, errors="replace").read() if os.path.exists(scores) else ""
            c(w + ": no nan or inf in the output", not NON_FINITE.search(body), body[:200])
    shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    group = sys.argv[1]
    bin_dir, watch = os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    c = Check()
    {"treescale": group_treescale, "storedtree": group_storedtree,
     "statsparts": group_statsparts, "statscale": group_statscale,
     "lrscale": group_lrscale, "storedstats": group_storedstats,
     "forecast": lambda c, b, w: group_statsparts(c, b, w, forecast=True)}[group](c, bin_dir, watch)
    return zyrwatch.report(c.passed, c.failed)


if __name__ == "__main__":
    sys.exit(main())
