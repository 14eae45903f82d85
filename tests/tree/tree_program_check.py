#!/usr/bin/python3
"""End-to-end checks of zyrtree on stored trees: prune-only runs and failures.

Usage: tree_program_check.py ZYRTREE ZYRTREE2C CASE
CASE is one of: prune, failures, large, parfile, apply, test, errors. Prints what failed, exits 1 then.
"""
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PRUNE_IN = os.path.join(HERE, "prune_in.res")
UNPRUNED = "ZYRSLIQLABEL___ unpruned"
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def run(cmd, cwd=None):
    return subprocess.run(cmd, capture_output=True, cwd=cwd)


def section(text, label):
    """The lines of a tree section from its label to the last node line."""
    lines = text.split("\n")
    start = lines.index(label)
    end = len(lines)
    for i in range(start + 1, len(lines)):
        if lines[i].startswith("ZYRSLIQLABEL___") or lines[i].startswith("Command Line") and i > start + 1:
            end = i
            break
    body = lines[start + 1:end]
    while body and body[-1] == "":
        body.pop()
    return [l for l in body if not l.startswith("Command Line:")]


def prune(tree, tmp, *opts, name="p.res"):
    out = os.path.join(tmp, name)
    p = run([tree, "-prune", UNPRUNED, "-in", PRUNE_IN, "-out", out] + list(opts))
    text = open(out).read() if os.path.exists(out) else ""
    return p, text


def case_prune(tree, conv, tmp):
    src = open(PRUNE_IN).read()
    p, text = prune(tree, tmp, "-pruneFactor", "0")
    check(p.returncode == 0, "factor 0: exit 0")
    check(section(text, "ZYRSLIQLABEL___  pruned.tree") ==
          section(src, "ZYRSLIQLABEL___ unpruned.tree"), "factor 0 keeps the tree")
    check(text.count("\n\nZYRSLIQLABEL___ pruned.tree.distr\n") == 1 and
          text.split("pruned.tree.distr\n")[1] == src.split("unpruned.tree.distr\n")[1],
          "factor 0 keeps the distributions")
    check("tree-stats" not in text and "Classification Rules" not in text,
          "no statistics, no rules without -text")

    p, text = prune(tree, tmp, "-text", "rules")
    nodes = section(text, "ZYRSLIQLABEL___  pruned.tree")
    check(p.returncode == 0, "default pruning: exit 0")
    check("points 10 error 1 distribution 9 1  children 0 " in nodes and
          "points 20 error 10 distribution 10 10  children 2 test" in nodes and
          not any(l.startswith("points 5 ") for l in nodes),
          "full MDL collapses the (9, 1) node, the root keeps its split")
    rules = text.split("~~~~~~~~~~~~~~~~~~~~\n\n")[1]
    check(rules == "\tIf ( x: < 5 )\n\tthen a\n\n\tIf ( x: >= 5 )\n\tthen b\n\n",
          "rules of the pruned tree")
    distr = text.split("pruned.tree.distr\n")[1].split("Command Line:")[0].split("\n\n")
    check(len([b for b in distr if b.strip()]) == 3, "distributions of the three nodes left")

    # A tree without its distribution section: warning, no section.
    nodistr = os.path.join(tmp, "nodistr.res")
    with open(nodistr, "w") as f:
        f.write(src.split("\n\nZYRSLIQLABEL___ unpruned.tree.distr")[0] + "\n")
    out = os.path.join(tmp, "nd.res")
    p = run([tree, "-prune", UNPRUNED, "-in", nodistr, "-out", out])
    text = open(out).read()
    check(p.returncode == 0 and b"8418" in p.stderr, "missing distributions: warning 8418")
    check("tree.distr" not in text and "points 20 error 10" in text,
          "missing distributions: tree without a distribution section")

    # The default output is the standard output; the converter takes it.
    p = run([tree, "-prune", UNPRUNED, "-in", PRUNE_IN])
    check(p.returncode == 0 and p.stdout.startswith(b"\nZYRSLIQLABEL___  pruned.tree\n"),
          "without -out the tree goes to the standard output")
    res = os.path.join(tmp, "stdout.res")
    with open(res, "wb") as f:
        f.write(p.stdout)
    c = run([conv, res, os.path.join(tmp, "p.c")])
    check(c.returncode == 0, "the re-pruned tree converts")

    # Options: quoted arguments, nested options files, an accepted letter.
    opts = os.path.join(tmp, "opts")
    with open(opts, "w") as f:
        f.write("-pruneFactor\n0 -i r\n")
    space = os.path.join(tmp, "a dir")
    os.mkdir(space)
    p, text = prune(tree, tmp, "-options", opts, "-space", space, name="o.res")
    check(p.returncode == 0 and "points 5 error 0" in text,
          "options file applied, -i r and a quoted -space accepted")
    check(glob.glob(os.path.join(tmp, "**", "SLIQ*"), recursive=True) == [],
          "no temporary tree file left")


def case_failures(tree, conv, tmp):
    p = run([tree])
    check(p.returncode == 255, "no -par: 255")
    p = run([tree, "-prune", UNPRUNED, "-in", PRUNE_IN, "-i", "x"])
    check(p.returncode == 254 and p.stderr.startswith(
        b"Invalid splitting index x specified\n  valid choices (m - MDL, g - GINI, t - TWOING,"
        b" n - TWOING (w/o end/cut pref)\n") and b"8414" in p.stderr, "-i x: text, 8414, 254")
    p = run([tree, "-pruning", "q", "-prune", UNPRUNED, "-in", PRUNE_IN])
    check(p.returncode == 254 and b"Invalid pruning algorithm (q) specified\n" in p.stderr and
          b"8413" in p.stderr, "-pruning q: 8413")
    p = run([tree, "-sub", "q", "-prune", UNPRUNED, "-in", PRUNE_IN])
    check(p.returncode == 254 and b"g - greeedy\n" in p.stderr and b"8415" in p.stderr,
          "-sub q: 8415")
    p = run([tree, "-pruneFactor", "0", "-help", "-bogus"])
    check(p.returncode == 0 and p.stdout == b"sliq usage:\n\n    sliq -par <parfile>\n\n",
          "-help amid options: usage, 0")
    p = run([tree, "-prune", UNPRUNED, "-in", PRUNE_IN, "-bogus word"])
    check(p.returncode == 254 and b"8400" in p.stderr, "unknown option: 8400, 254")
    selfref = os.path.join(tmp, "self")
    with open(selfref, "w") as f:
        f.write("-options " + selfref + "\n")
    p = run([tree, "-options", selfref])
    check(p.returncode == 254 and b"8416" in p.stderr, "options file naming itself: 8416, 254")
    p = run([tree, "-options", os.path.join(tmp, "absent")])
    check(p.returncode == 254 and b"8402" in p.stderr, "missing options file: 8402")
    p = run([tree, "-prune", "nosuch", "-in", PRUNE_IN])
    check(p.returncode == 254 and b"8404" in p.stderr, "label not found: 8404")
    p = run([tree, "-prune", UNPRUNED, "-in", PRUNE_IN, "-out", os.path.join(tmp, "no/x.res")])
    check(p.returncode == 254 and b"8526" in p.stderr and b"8402" not in p.stderr,
          "result file in a missing directory: 8526 names the directory")
    src = open(PRUNE_IN).read()
    v1 = os.path.join(tmp, "v1.res")
    with open(v1, "w") as f:
        f.write(src.replace("Output File Version: 2.0", "Output File Version: 1.0"))
    p = run([tree, "-prune", UNPRUNED, "-in", v1])
    check(p.returncode == 254 and b"8408" in p.stderr, "version 1.0: 8408")
    bad = os.path.join(tmp, "bad.res")
    with open(bad, "w") as f:
        f.write(src.replace("children 2 test\nx\n < 2", "children 2 test\nnosuch\n < 2"))
    p = run([tree, "-prune", UNPRUNED, "-in", bad])
    check(p.returncode == 254 and b"8405" in p.stderr, "unknown test attribute: 8405")


def case_large(tree, conv, tmp):
    # 400 classes and a 3,000-character category value survive unchanged.
    labels = ["class%03d" % k for k in range(400)]
    value = "v" * 3000
    counts = lambda hot: "".join("%d " % (5 if k == hot else 0) for k in range(400))
    text = ("\nZYRSLIQLABEL___ unpruned.tree\nCommand Line: zyrtree \nProgram Version: March 1, 1998\n"
            "Output File Version: 2.0\n\nmode 0\nclasses 400 features 2\nc\n1 2\n%s\nw\n"
            "class\n2 400\n%s\n\n" % (value, "\n".join(labels)))
    text += ("class000\npoints 10 error 5 distribution %s children 2 test\nc\n in 1\n%s\n"
             % ("5 5 " + "0 " * 398, value))
    text += "class000\npoints 5 error 0 distribution %s children 0 \n" % counts(0)
    text += "class001\npoints 5 error 0 distribution %s children 0 \n" % counts(1)
    big = os.path.join(tmp, "big.res")
    with open(big, "w") as f:
        f.write(text)
    out = os.path.join(tmp, "big_out.res")
    p = run([tree, "-prune", UNPRUNED, "-in", big, "-out", out, "-pruneFactor", "0"])
    got = open(out).read() if os.path.exists(out) else ""
    check(p.returncode == 0 and b"8418" in p.stderr, "400 classes: exit 0")
    check(got and section(got, "ZYRSLIQLABEL___  pruned.tree") ==
          section(text, "ZYRSLIQLABEL___ unpruned.tree"), "400 classes and a long value unchanged")
    c = run([conv, out, os.path.join(tmp, "big.c")])
    check(c.returncode == 0, "the converter takes the re-pruned tree")

    # Damaged trees end with 8404 and never crash.
    deep = text.split("class000\npoints 10")[0]
    node = "class000\npoints 10 error 5 distribution %s children 2 test\nc\n in 1\nw\n" % (
        "5 5 " + "0 " * 398)
    deep += node * 20000
    cases = {
        "class count -1": text.replace("classes 400", "classes -1"),
        "value count 10^9": text.replace("c\n1 2\n", "c\n1 1000000000\n"),
        "class count 10^9 in a node": text.replace("distribution 5 5 ", "distribution 1000000000 5 "),
        "20,000 nested nodes": deep,
        "cut short": text[:-40],
    }
    for what, body in cases.items():
        path = os.path.join(tmp, "damaged.res")
        with open(path, "w") as f:
            f.write(body)
        p = run([tree, "-prune", UNPRUNED, "-in", path, "-out", os.path.join(tmp, "d.res")])
        check(p.returncode == 254 and b"8404" in p.stderr, what + ": 8404, 254")


def case_parfile(tree, conv, tmp):
    # A training run from the parameter file; its lists live in the work
    # space and leave nothing there.
    subprocess.run([os.path.join(HERE, "mkpar"), "iris_train", tmp], check=True)
    par = os.path.join(tmp, "iris_train.par")
    space = os.path.join(tmp, "ws")
    os.mkdir(space)
    p = run([tree, "-par", par, "-space", space, "-onDisk"])
    check(p.returncode == 0, "training: exit 0 " + p.stderr.decode())
    check(os.listdir(space) == [], "no temporary file left in the work space")
    # More attribute weights than input fields: warning 8417 first, and the
    # run goes on.
    text = open(par).read().replace("attribute-weights 0\n", "attribute-weights 6\n1 1 1 1 2 2 \n")
    with open(par, "w") as f:
        f.write(text)
    p = run([tree, "-par", par])
    messages = open(os.path.join(tmp, "iris_train.err")).read().split("\n")
    check(messages[0].startswith("8417 ") and p.returncode == 0,
          "six weights for four fields: 8417, and the tree is grown")


def case_apply(tree, conv, tmp):
    # Application of R's default iris tree to the 150 records.
    subprocess.run([os.path.join(HERE, "mkpar"), "iris_apply", tmp], check=True)
    space = os.path.join(tmp, "ws")
    os.mkdir(space)
    p = run([tree, "-par", os.path.join(tmp, "iris_apply.par"), "-space", space])
    check(p.returncode == 0, "application: exit 0 " + p.stderr.decode())
    lines = open(os.path.join(tmp, "iris_apply.dat")).read().split("\n")
    records = [l for l in lines if l]
    check(len(records) == 150, "150 output records")
    check(all(len(r) == 26 for r in records), "class field of width 16, confidence of width 10")
    peer = [l.split() for l in open(os.path.join(HERE, "peer", "iris_predict.txt"))
            if not l.startswith("#")]
    for i, (r, w) in enumerate(zip(records, peer)):
        check(r[:16].strip() == w[0], "record %d: %s, rpart %s" % (i + 1, r[:16].strip(), w[0]))
        check(abs(float(r[16:]) - float(w[1])) <= 1e-6, "record %d: confidence" % (i + 1))
    res = open(os.path.join(tmp, "iris_apply.res")).read()
    points = [int(l.split()[1]) for l in res.split("\n") if l.startswith("points ")]
    check("\nmode 2\n" in res and " distribution " not in res and "tree-stats" not in res,
          "result: only the tree section, mode 2, no distribution parts")
    check(points == [150, 50, 100, 54, 46], "points 150, 50, 100, 54, 46")
    check(os.listdir(space) == [], "no temporary tree file left")
    p = subprocess.run([tree, "-par", os.path.join(tmp, "iris_apply.par"), "-space", space],
                       capture_output=True, env=dict(os.environ, ZYR_DEBUG="1"))
    check(p.returncode == 0 and [f for f in os.listdir(space) if f.startswith("SLIQ")] != [],
          "ZYR_DEBUG keeps the temporary tree file")

    # Only one class's confidence: every record gets that class.
    p = run([tree, "-par", os.path.join(tmp, "iris_apply.par"), "-confidenceOnlyforClass",
             "Iris-virginica"])
    records = [l for l in open(os.path.join(tmp, "iris_apply.dat")).read().split("\n") if l]
    shares = {"Iris-setosa": 0.0, "Iris-versicolor": 5 / 54, "Iris-virginica": 45 / 46}
    check(p.returncode == 0 and len(records) == 150 and
          all(r[:16].strip() == "Iris-virginica" for r in records) and
          all(abs(float(r[16:]) - shares[w[0]]) <= 1e-6 for r, w in zip(records, peer)),
          "-confidenceOnlyforClass: the class and its share of the votes")

    # Regression: R's default mtcars tree.
    subprocess.run([os.path.join(HERE, "mkpar"), "mtcars_apply", tmp], check=True)
    p = run([tree, "-par", os.path.join(tmp, "mtcars_apply.par")])
    check(p.returncode == 0, "regression application: exit 0")
    got = [float(l) for l in open(os.path.join(tmp, "mtcars_apply.dat")).read().split()]
    want = [float(l) for l in open(os.path.join(HERE, "peer", "mtcars_predict.txt"))
            if not l.startswith("#")]
    check(len(got) == 32 and all(abs(g - w) <= 1e-6 * abs(w) for g, w in zip(got, want)),
          "regression values equal rpart's within 1e-6 relative")


def peer_rows(name):
    return [[int(v) for v in l.split()] for l in open(os.path.join(HERE, "peer", name))
            if not l.startswith("#")]


def case_test(tree, conv, tmp):
    # Test run of R's iris tree on the first 130 records.
    subprocess.run([os.path.join(HERE, "mkpar"), "iris_test130", tmp], check=True)
    par = os.path.join(tmp, "iris_test130.par")
    p = run([tree, "-par", par])
    res = open(os.path.join(tmp, "iris_test130.res")).read()
    lines = res.split("\n")
    check(p.returncode == 0, "test run: exit 0")
    check("        Number of classes = 3" in lines and
          "        Errors            = 4 (3.077%)" in lines, "statistics section")
    # Section 1: the prediction rows follow the three labels, each a count
    # of values and the values of the row.
    at = lines.index("Iris-virginica")
    rows = []
    for l in lines[at + 1:at + 4]:
        v = [int(x) for x in l.split()]
        rows.append(v[1:1 + v[0]] + [0] * (3 - v[0]))
    check(rows == peer_rows("iris130_table.txt"), "prediction rows as R's table")
    tree_lines = res.split("ZYRSLIQLABEL___  pruned.tree\n")[1].split("\n")
    check("mode 1" in tree_lines, "tree section of mode 1")
    counts = [l.split("distribution ")[1].split("  children")[0].split()
              for l in tree_lines if l.startswith("points ")]
    where = peer_rows("iris130_where.txt")
    check(counts == [["50", "50", "30"], ["50", "0", "0"], ["0", "50", "30"],
                     [str(c) for c in where[1]], [str(c) for c in where[2]]] and
          [str(c) for c in where[0]] == counts[1], "test counts per node as R's where table")
    # Distributions: maximum, minimum and mean of each continuous attribute
    # per node and class row, from the records that reach the node.
    data = [l.split() for l in open(os.path.join(HERE, "iris130.dat"))]
    names = ["Iris-setosa", "Iris-versicolor", "Iris-virginica"]
    nodes = [lambda r: True, lambda r: float(r[2]) < 2.45, lambda r: float(r[2]) >= 2.45,
             lambda r: float(r[2]) >= 2.45 and float(r[3]) < 1.75,
             lambda r: float(r[2]) >= 2.45 and float(r[3]) >= 1.75]
    block = res.split("ZYRSLIQLABEL___ pruned.tree.distr\n")[1].split("\n")
    k = 0
    for reach in nodes:
        for row in range(4):
            recs = [r for r in data if reach(r) and (row == 0 or r[4] == names[row - 1])]
            for col in range(5):
                words = block[k].split()
                k += 1
                if col == 4:
                    continue
                vals = [float(r[col]) for r in recs]
                nums = [float(w) for w in words]
                check(sum(nums[3:]) == len(vals), "bucket counts add up (%d, %d)" % (row, col))
                if vals:
                    for got, want in zip(nums[:3], [max(vals), min(vals), sum(vals) / len(vals)]):
                        check(abs(got - want) <= 1e-6 * max(1.0, abs(want)),
                              "node distribution %d/%d: %g against %g" % (row, col, got, want))
        k += 1

    # Regression test run: the errors of R's mtcars tree.
    subprocess.run([os.path.join(HERE, "mkpar"), "mtcars_test", tmp], check=True)
    p = run([tree, "-par", os.path.join(tmp, "mtcars_test.par")])
    reg = open(os.path.join(tmp, "mtcars_test.res")).read().split("\n")
    mean = [float(l.split("=")[1]) for l in reg if l.startswith("        Mean Error = ")]
    rms = [float(l.split("=")[1]) for l in reg if l.startswith("        RMS Error = ")]
    want = [float(l.split()[1]) for l in open(os.path.join(HERE, "peer", "mtcars_leaves.txt"))
            if l.startswith("rms ")][0]
    check(p.returncode == 0 and len(mean) == 1 and abs(mean[0]) <= 1e-5 and len(rms) == 1 and
          abs(rms[0] - want) <= 1e-5 * want, "regression errors: mean 0, RMS as R's")

    # Gain charts: two of three classes, warning 8620, exit 1.
    p = run([tree, "-par", par, "-numGainCharts", "2"])
    res = open(os.path.join(tmp, "iris_test130.res")).read()
    last = open(os.path.join(tmp, "iris_test130.lst")).read().split()
    check(p.returncode == 1 and last[:1] == ["8620"] and last[3:5] == ["2", "3"],
          "gain charts: 8620 with 2 and 3, exit 1")
    check(res.count("ZYR-CLASSIFICATION-GAIN-CHART___ gain.chart\n") == 2 and
          res.index("class = Iris-versicolor") < res.index("class = Iris-setosa"),
          "two charts, versicolor first")


def case_errors(tree, conv, tmp):
    # Failures of runs with a parameter file: message, inserts, exit status.
    def par_run(case, edit, *opts):
        subprocess.run([os.path.join(HERE, "mkpar"), case, tmp], check=True)
        par = os.path.join(tmp, case + ".par")
        text = edit(open(par).read())
        with open(par, "w") as f:
            f.write(text)
        p = run([tree, "-par", par] + list(opts))
        last = open(os.path.join(tmp, case + ".lst")).read().split("\n")
        return p, [l.strip() for l in last if l.strip()]

    cases = [
        ("iris_apply", lambda t: t.replace("iris_rpart.res", "prune_in.res"), "8403", 254),
        ("iris_apply", lambda t: t.replace("input-fields 4\nsepallength\nsepalwidth\n"
                                           "petallength\npetalwidth\n",
                                           "input-fields 3\nsepallength\nsepalwidth\n"
                                           "petallength\n"), "8405", 254),
        ("iris_test130", lambda t: t.replace("class-field class", "class-field nosuch"),
         "8450", 254),
        ("iris_test130", lambda t: t.replace("sepallength\ncont single", "sepallength\ncat single"),
         "8406", 254),
    ]
    for case, edit, number, status in cases:
        p, last = par_run(case, edit)
        check(p.returncode == status and bool(last) and last[0].startswith(number + " "),
              "%s: %s and %d (got %d, %s)" % (case, number, status, p.returncode, last[:1]))
        if number == "8406":
            check(last[1:3] == ["Continuous", "Categorical"], "8406 names both types")

    v1 = os.path.join(tmp, "v1.res")
    with open(v1, "w") as f:
        f.write(open(os.path.join(HERE, "iris_rpart.res")).read().replace(
            "Output File Version: 2.0", "Output File Version: 1.0"))
    p, last = par_run("iris_test130", lambda t: t.replace(
        os.path.join(HERE, "iris_rpart.res"), v1))
    check(p.returncode == 254 and last[0].startswith("8408 "), "version 1.0: 8408")

    # Distributions above the limit: warning 8455, no distribution section.
    # The size counts the values of categorical inputs, which iris has none
    # of, so a limit below 0 stands in for a large tree.
    p, last = par_run("iris_test130", lambda t: t, "-distrSizeThreshold", "-1")
    res = open(os.path.join(tmp, "iris_test130.res")).read()
    err = open(os.path.join(tmp, "iris_test130.err")).read()
    check(p.returncode == 0 and err.startswith("8455 ") and "tree.distr" not in res,
          "distributions above the limit: 8455, no section")

    # A class value holding a CR.
    data = open(os.path.join(HERE, "iris130.dat")).read().split("\n")
    data[3] = data[3][:31] + "\r" + data[3][32:]
    bad = os.path.join(tmp, "cr.dat")
    with open(bad, "w") as f:
        f.write("\n".join(data))
    p, last = par_run("iris_test130", lambda t: t.replace(
        os.path.join(HERE, "iris130.dat"), bad))
    check(p.returncode == 254 and last[0].startswith("8517 "), "a value holding a CR: 8517")


def main():
    tree, conv, case = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory() as tmp:
        {"prune": case_prune, "failures": case_failures, "large": case_large,
         "parfile": case_parfile, "apply": case_apply, "test": case_test,
         "errors": case_errors}[case](tree, conv, tmp)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
