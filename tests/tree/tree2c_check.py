#!/usr/bin/python3
"""End-to-end checks of zyrtree2c: the generated C is compiled with gcc and run.

Usage: tree2c_check.py ZYRTREE2C CASE
CASE is one of: iris, mtcars, table, damaged. Prints what failed, exits 1 then.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CFLAGS = ["gcc", "-std=c99", "-Wall", "-Werror"]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, **kw)


def convert(conv, res_text, tmp, name="t"):
    res = os.path.join(tmp, name + ".res")
    c = os.path.join(tmp, name + ".c")
    with open(res, "wb") as f:
        f.write(res_text if isinstance(res_text, bytes) else res_text.encode())
    p = run([conv, res, c])
    return p, c


def compile_run(c, tmp, defines, driver=None, name="t", stdin=None):
    exe = os.path.join(tmp, name)
    cmd = CFLAGS + ["-D" + d for d in defines]
    if driver is not None:
        drv = os.path.join(tmp, name + "_drv.c")
        with open(drv, "w") as f:
            f.write('#include "%s"\n' % c + driver)
        cmd += [drv]
    else:
        cmd += [c]
    p = run(cmd + ["-o", exe])
    if p.returncode != 0:
        return p, None
    return p, run([exe], input=stdin)


def peer_lines(name):
    with open(os.path.join(HERE, "peer", name)) as f:
        return [l.split() for l in f if not l.startswith("#")]


HEADER = ("\nZYRSLIQLABEL___  pruned.tree\nCommand Line: zyrtree -par t.par \n"
          "Program Version: March 1, 1998\nOutput File Version: 2.0\n\nmode 0\n")


def class_tree(features, labels, nodes):
    """A classification tree section: features [(name, line)], class labels, node lines."""
    text = HEADER + "classes %d features %d\n" % (len(labels), len(features) + 1)
    for name, kind in features:
        text += name + "\n" + kind + "\n"
    text += "class\n2 %d\n" % len(labels) + "".join(l + "\n" for l in labels) + "\n"
    return text + "".join(n + "\n" for n in nodes)


def leaf(label, counts):
    return [label, "points %d error 0 distribution %s children 0 "
            % (sum(counts), "".join("%d " % c for c in counts))]


def inner(label, counts, attr, test):
    return [label, "points %d error 0 distribution %s children 2 test"
            % (sum(counts), "".join("%d " % c for c in counts)), attr] + test


def case_iris(conv, tmp):
    p, c = convert(conv, open(os.path.join(HERE, "iris_rpart.res")).read(), tmp)
    check(p.returncode == 0, "iris converts")
    _, out = compile_run(c, tmp, ["ZYR_INCLUDE_CODE", "ZYR_INCLUDE_MAIN"], name="main")
    check(out is not None and out.stdout.decode().splitlines() ==
          ['predicted class is "Iris-setosa"', "(confidence 33.3333 percent)"],
          "sample main takes the root's counts")
    driver = r'''
int main(void) {
    struct ZYRModelTreeInput in;
    struct ZYRModelTreePredictedClass res;
    char cls[64];
    while (scanf("%lf %lf %lf %lf %63s", &in.sepallength, &in.sepalwidth,
                 &in.petallength, &in.petalwidth, cls) == 5) {
        zyrModelTreeClassify(&in, &res);
        printf("%s %.9g\n", res.classID, res.confidence / 100.0);
    }
    return 0;
}
'''
    data = open(os.path.join(HERE, "iris.dat"), "rb").read()
    cp, out = compile_run(c, tmp, ["ZYR_INCLUDE_CODE"], driver, name="drv", stdin=data)
    check(out is not None, "driver compiles: " + cp.stderr.decode())
    if out is None:
        return
    got = [l.split() for l in out.stdout.decode().splitlines()]
    want = peer_lines("iris_predict.txt")
    check(len(got) == 150 and len(want) == 150, "150 records classified")
    for i, (g, w) in enumerate(zip(got, want)):
        check(g[0] == w[0], "record %d: class %s, rpart %s" % (i + 1, g[0], w[0]))
        check(abs(float(g[1]) - float(w[1])) <= 1e-6, "record %d: confidence" % (i + 1))


def case_mtcars(conv, tmp):
    p, c = convert(conv, open(os.path.join(HERE, "mtcars_rpart.res")).read(), tmp)
    check(p.returncode == 0, "mtcars converts")
    driver = r'''
int main(void) {
    struct ZYRModelTreeInput in;
    struct ZYRModelTreePredictedScore res;
    double mpg;
    while (scanf("%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &mpg, &in.cyl, &in.disp,
                 &in.hp, &in.drat, &in.wt, &in.qsec, &in.vs, &in.am, &in.gear,
                 &in.carb) == 11) {
        zyrModelTreeScore(&in, &res);
        printf("%.9g\n", res.predictedValue);
    }
    return 0;
}
'''
    data = open(os.path.join(HERE, "mtcars.dat"), "rb").read()
    cp, out = compile_run(c, tmp, ["ZYR_INCLUDE_CODE"], driver, name="drv", stdin=data)
    check(out is not None, "driver compiles: " + cp.stderr.decode())
    if out is None:
        return
    got = [float(l) for l in out.stdout.decode().split()]
    want = [float(w[0]) for w in peer_lines("mtcars_predict.txt")]
    check(len(got) == 32 == len(want), "32 cars scored")
    for i, (g, w) in enumerate(zip(got, want)):
        check(abs(g - w) <= 1e-6 * abs(w), "car %d: %.9g against rpart %.9g" % (i + 1, g, w))
    _, out = compile_run(c, tmp, ["ZYR_INCLUDE_CODE", "ZYR_INCLUDE_MAIN"], name="main")
    check(out is not None and out.stdout.decode().startswith('predicted value is "20.09'),
          "regression sample main takes the root's value")


def case_table(conv, tmp):
    # Arguments and files.
    p = run([conv])
    check(p.returncode == 1 and b"Usage: " in p.stderr and b"resultfile C-file" in p.stderr,
          "no arguments: usage, 1")
    p = run([conv, os.path.join(tmp, "absent.res"), os.path.join(tmp, "x.c")])
    check(p.returncode == 2 and b"for read (abended)" in p.stderr, "unreadable input: 2")
    iris = os.path.join(HERE, "iris_rpart.res")
    p = run([conv, iris, os.path.join(tmp, "no", "dir", "x.c")])
    check(p.returncode == 3 and b"for write (abended)" in p.stderr, "unwritable C file: 3")

    unpruned = open(iris).read().replace("  pruned.tree", " unpruned.tree")
    p, _ = convert(conv, unpruned, tmp)
    check(p.returncode == 1 and
          b'Keyword line "ZYRSLIQLABEL___  pruned.tree" not found.' in p.stderr and
          b"Loading of pruned tree failed" in p.stderr, "only an unpruned tree: keyword line, 1")

    # Field names: a clash, names that are no C names, the same field twice.
    clash = class_tree([("A-B", "0 1 0 0.5"), ("A_B", "0 1 0 0.5")], ["n", "y"], leaf("n", [1, 1]))
    p, c = convert(conv, clash, tmp)
    text = open(c).read()
    check(p.returncode == 1 and b'variable clash: "A-B" and "A_B"' in p.stderr and
          b'would both map to "A_B" (abended).' in p.stderr, "A-B and A_B clash: 1")
    check(text.startswith("/* ERROR - no code generated, reason:\n"
                          'variable clash: field names "A-B" and "A_B"\n'
                          'would both map to C variable name "A_B" (abended).\n*/\n'),
          "clash comment in the C file")
    names = class_tree([("1st", "0 1 0 0.5"), ("int", "1 2\nu\nv"), ("1st", "0 1 0 0.5")],
                       ["n", "y"], inner("n", [1, 1], "int", [" in 1", "u"]) +
                       leaf("n", [1, 0]) + leaf("y", [0, 1]))
    p, c = convert(conv, names, tmp)
    text = open(c).read()
    check(p.returncode == 0 and "ZYRREAL   V1st;" in text and "ZYRCHAR*  Vint;" in text and
          "ZYR_MODEL_NB_INPUT_FIELDS  2\n" in text, "1st and int become V1st and Vint, once each")
    cp, _ = compile_run(c, tmp, ["ZYR_INCLUDE_CODE", "ZYR_INCLUDE_MAIN"], name="names")
    check(cp.returncode == 0, "renamed fields compile: " + cp.stderr.decode())

    # Words of C++ and the macros of the file and its headers, as field
    # names: renamed, and the file compiles as C and as C++.
    reserved = ["new", "template", "and", "bool", "ZYRREAL", "ZYR_MISSING_REAL", "DBL_MIN",
                "NULL", "stdout"]
    tree = class_tree([(f, "0 1 0 0.5") for f in reserved], ["n", "y"],
                      inner("n", [1, 1], "new", [" < 0.5"]) + leaf("n", [1, 0]) +
                      leaf("y", [0, 1]))
    p, c = convert(conv, tree, tmp, name="reserved")
    text = open(c).read()
    check(p.returncode == 0 and all("ZYRREAL   V%s;" % f in text for f in reserved),
          "reserved field names get a V: " + p.stderr.decode())
    for compiler in (["gcc", "-x", "c", "-std=c99"], ["g++", "-x", "c++", "-std=c++17"]):
        cp = run(compiler + ["-pedantic-errors", "-Wall", "-Wextra", "-Wwrite-strings", "-Werror",
                             "-DZYR_INCLUDE_CODE", "-DZYR_INCLUDE_MAIN", c, "-o",
                             os.path.join(tmp, "reserved")])
        check(cp.returncode == 0,
              "reserved field names compile with %s: %s" % (compiler[0], cp.stderr.decode()))

    # Twelve classes: parameter and count line breaks.
    labels = ["c%d" % k for k in range(12)]
    twelve = class_tree([("x", "0 1 0 0.5")], labels,
                        inner("c0", [1] * 12, "x", [" < 1234567.5"]) +
                        leaf("c0", list(range(12))) + leaf("c1", [1] * 12))
    p, c = convert(conv, twelve, tmp)
    text = open(c).read()
    check("vector(int i0, int i1, int i2, int i3, int i4,\n       int i5, int i6, int i7, int i8,"
          " int i9,\n       int i10, int i11)\n" in text, "vector breaks after i4 and i9")
    check("       tmpVect = vector(0, 1, 2, 3, 4, 5, 6, 7, 8, 9,\n" + " " * 20 + " 10, 11);\n"
          in text, "a leaf breaks after its tenth count")
    check("else if ((float)pf->x < 1234567.5f) {" in text,
          "threshold written with nine digits, tested in single precision")
    cp, _ = compile_run(c, tmp, ["ZYR_INCLUDE_CODE", "ZYR_INCLUDE_MAIN"], name="twelve")
    check(cp.returncode == 0, "twelve classes compile: " + cp.stderr.decode())

    # A chain of depth 25: 2 blanks plus 2 a level.
    nodes = []
    for d in range(24):
        nodes += inner("a", [1, 1], "x", [" < %d" % (d + 1)]) + leaf("a", [1, 0])
    nodes += leaf("b", [0, 1])
    p, c = convert(conv, class_tree([("x", "0 1 0 0.5")], ["a", "b"], nodes), tmp)
    lines = open(c).read().splitlines()
    check("  if (pf->x == ZYR_MISSING_REAL) tmpVect = vector(1, 1);" in lines and
          " " * 50 + "tmpVect = vector(0, 1);" in lines and
          "  } else {" in lines, "depth 25: indented 2 + 2 a level")
    cp, _ = compile_run(c, tmp, ["ZYR_INCLUDE_CODE", "ZYR_INCLUDE_MAIN"], name="deep")
    check(cp.returncode == 0, "depth 25 compiles")

    # Texts that must stay inside their literal or comment.
    odd = ['say "hi"', "back\\slash", "end */ here", "tri??/graph", "cr\rhere", "??=??(", "7\x7f1"]
    field = "a/*b"
    tree = class_tree([(field, "1 2\nu\nv")], odd,
                      inner(odd[0], [1] * 7, field, [" in 3", odd[2], odd[3], " ?? */ "]) +
                      inner(odd[1], [0, 1, 1, 1, 1, 1, 1], field, [" in 1", " ?? */ "]) +
                      leaf(odd[2], [0, 0, 1, 0, 0, 0, 0]) + leaf(odd[3], [0, 0, 0, 1, 0, 0, 0]) +
                      leaf(odd[4], [0, 0, 0, 0, 1, 0, 0]))
    p, c = convert(conv, tree, tmp)
    check(p.returncode == 0, "odd texts convert")
    checks = "".join('    if (strcmp(zyr_class_labels[%d], "%s") != 0) return 1;\n'
                     % (k, "".join("\\%03o" % b for b in v.encode())) for k, v in enumerate(odd))
    probes = "".join(
        '    in.a__b = "%s"; zyrModelTreeClassify(&in, &r);\n'
        '    if (strcmp(r.classID, zyr_class_labels[%d]) != 0) return 2;\n'
        % ("".join("\\%03o" % b for b in v.encode()), k) for v, k in
        [(odd[2], 3), (odd[3], 3), (" ?? */ ", 2), ("other", 4)])
    driver = ("int main(void) {\n    struct ZYRModelTreeInput in;\n"
              "    struct ZYRModelTreePredictedClass r;\n" + checks + probes +
              '    printf("ok\\n");\n    return 0;\n}\n')
    cp, out = compile_run(c, tmp, ["ZYR_INCLUDE_CODE"], driver, name="odd")
    check(cp.returncode == 0, "odd texts compile: " + cp.stderr.decode())
    check(out is not None and out.stdout == b"ok\n", "labels equal the originals, values route")
    cp, _ = compile_run(c, tmp, ["ZYR_INCLUDE_CODE", "ZYR_INCLUDE_MAIN"], name="oddmain")
    check(cp.returncode == 0, "odd texts compile with the sample main")

    # Regression labels become code: only numbers pass.
    reg = open(os.path.join(HERE, "mtcars_rpart.res")).read().replace(
        "26.6636372\n", "26.6; system(\"x\")\n")
    p, _ = convert(conv, reg, tmp)
    check(p.returncode == 1 and b"Loading of pruned tree failed" in p.stderr,
          "a regression label that is no number fails the load")
    # A statistics line without distribution counts cannot be converted.
    nodist = open(iris).read().replace(" distribution 50 0 0 ", "")
    p, _ = convert(conv, nodist, tmp)
    check(p.returncode == 1, "node without distribution fails")


def case_damaged(conv, tmp):
    # Large but sound: 400 classes, a 3,000-character category value.
    labels = ["class%03d" % k for k in range(400)]
    long_value = "v" * 3000
    big = class_tree([("c", "1 2\n%s\nw" % long_value)], labels,
                     inner(labels[0], [1] * 400, "c", [" in 1", long_value]) +
                     leaf(labels[1], [0, 1] + [0] * 398) + leaf(labels[399], [0] * 399 + [1]))
    p, c = convert(conv, big, tmp)
    check(p.returncode == 0, "400 classes and a long value convert")
    cp, _ = compile_run(c, tmp, ["ZYR_INCLUDE_CODE", "ZYR_INCLUDE_MAIN"], name="big")
    check(cp.returncode == 0, "400 classes compile: " + cp.stderr.decode()[:500])

    base = class_tree([("x", "0 1 0 0.5")], ["a", "b"],
                      inner("a", [1, 1], "x", [" < 1"]) + leaf("a", [1, 0]) + leaf("b", [0, 1]))
    deep = class_tree([("x", "0 1 0 0.5")], ["a", "b"],
                      (inner("a", [1, 1], "x", [" < 1"]) + leaf("a", [1, 0])) * 20000 +
                      leaf("b", [0, 1]))
    cases = {
        "class count -1": base.replace("classes 2", "classes -1"),
        "class count 10^9": base.replace("classes 2", "classes 1000000000"),
        "value count 10^9": base.replace("class\n2 2", "class\n2 1000000000"),
        "feature count 10^9": base.replace("features 2", "features 1000000000"),
        "class count 10^9 in a node": base.replace("distribution 1 0", "distribution 1000000000 0"),
        "set size -1": base.replace(" < 1", " in -1", 1),
        "20,000 nested nodes": deep,
        "cut short": base[:-20],
    }
    for what, text in cases.items():
        p, _ = convert(conv, text, tmp)
        check(p.returncode == 1 and b"Loading of pruned tree failed (line " in p.stderr,
              what + ": load fails")


def main():
    conv, case = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        {"iris": case_iris, "mtcars": case_mtcars, "table": case_table,
         "damaged": case_damaged}[case](conv, tmp)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
