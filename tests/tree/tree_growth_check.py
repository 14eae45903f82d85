#!/usr/bin/python3
"""End-to-end checks of the tree program's training runs.

Usage: tree_growth_check.py ZYRTREE CASE [ZYRTREE2C]. Every run works in a temporary
directory; the fixtures are the committed tests/tree/CASE.dat files, the
peer outputs those of tests/tree/peer (see make-sklearn.py there).
"""
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FAILED = []


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what)
    if not cond:
        FAILED.append(what)


def fixture(tmp, name):
    """A fixture that a case wrote into tmp, else the committed one."""
    mine = os.path.join(tmp, name)
    return mine if os.path.exists(mine) else os.path.join(HERE, name)


def fields(case, tmp):
    out, recl = [], 0
    for line in open(fixture(tmp, case + ".fields")):
        w = line.split()
        if w[0] == "recllen":
            recl = int(w[1])
        else:
            out.append((w[0], w[1], int(w[2]), int(w[3])))
    return out, recl


def par(tmp, name, case, mode="training", data=None, inres=None, inputs=None, extra="",
        output=None, weights=None):
    """Writes tmp/name.par for a run over the case's fields; returns its path."""
    fl, recl = fields(case, tmp)
    data = data or fixture(tmp, case + ".dat")
    inputs = inputs if inputs is not None else [f[0] for f in fl[:-1]]
    t = ["Version   6.0", "TB-Version  6.1.0", "settings-name", case + " tree",
         "algorithm tree-classification"]
    for k, s in (("message-file", "err"), ("last-message-file", "lst"), ("trace-file", "trc")):
        t.append("%s %s/%s.%s" % (k, tmp, name, s))
    t += ["trace-level 0", "status-file %s/%s.sts" % (tmp, name), "mining-class-type 7",
          "value-mappings %d" % (1 if weights else 0)]
    if weights:
        # Error weights: actual class, assigned class, cost.
        t += ["Weights B", "datatype UVXFILE", "datafiles 1", weights, "recllen 38",
              "datafields 3", "actual", "cat single 1 1 15", "assigned", "cat single 1 17 31",
              "weight", "cont single 1 33 37", "computed-fields 0",
              "record-filter-disjunctions 0", "argument-fields 2", "actual", "assigned",
              "value-field weight"]
    t += ["discretizations 0", "name-mappings 0", "data-source", case,
          "datatype UVXFILE", "datafiles 1", data, "recllen %d" % recl,
          "datafields %d" % len(fl)]
    for n, k, a, b in fl:
        t += [n, "%s single 1 %d %d" % (k, a, b)]
    t += ["computed-fields 0", "record-filter-disjunctions 0"]
    if output:
        t += ["output", case + " classes", "datatype UVXFILE",
              "output-parameter-file %s.out" % output, output]
    t += ["use-mode " + mode, "input-fields %d" % len(inputs)] + inputs
    if mode != "application":
        t.append("class-field " + fl[-1][0])
    t.append("output-fields 0")
    if output:
        t.append("class-output-field PredictedClass")
    if inres:
        t.append("input-result-file " + inres)
    t.append("result-file %s/%s.res" % (tmp, name))
    if weights:
        t.append("error-weight-vmp Weights B")
    t += ["treetype pruned-tree",
          "produce-distribution 1", "produce-unpruned-tree %d" % (1 if mode == "training" else 0),
          "max-tree-depths 0", "purity 0", "min-nb-records-per-node 0", "attribute-weights 0"]
    path = os.path.join(tmp, name + ".par")
    with open(path, "w") as f:
        f.write("\n".join(t) + "\n" + extra)
    return path


def run(cmd, env=None, **kw):
    e = dict(os.environ)
    e.pop("ZYR_DEBUG", None)
    e.update(env or {})
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=e, **kw)


def train(tree, tmp, name, case, *opts, env=None, **kw):
    p = run([tree, "-par", par(tmp, name, case, **kw)] + list(opts), env=env)
    res = os.path.join(tmp, name + ".res")
    text = open(res).read() if os.path.exists(res) else ""
    return p, text


def section(text, label):
    """The lines of a section from its label to the next label."""
    lines = text.split("\n")
    try:
        i = lines.index(label)
    except ValueError:
        return []
    out = []
    for l in lines[i + 1:]:
        if l.startswith("ZYRSLIQLABEL___"):
            break
        out.append(l)
    return out


def body(lines):
    out = [l for l in lines if not l.startswith("Command Line:")]
    while out and not out[-1].strip():
        out.pop()
    return out


UNPRUNED = "ZYRSLIQLABEL___ unpruned.tree"
PRUNED = "ZYRSLIQLABEL___  pruned.tree"
DISTR = "ZYRSLIQLABEL___ pruned.tree.distr"


def nodes(sec):
    """The nodes of a tree section in preorder: (points, distribution, test, children)."""
    out = []
    for i, l in enumerate(sec):
        m = re.match(r"points (\d+) error \S+ (?:distribution ([\d ]+?)|sum .*?)\s+children (\d+)",
                     l)
        if m:
            test = None
            if m.group(3) != "0":
                test = (sec[i + 1].strip(), sec[i + 2].strip())
                if test[1].split()[0] in ("in", "not"):
                    k = int(test[1].split()[-1])
                    test += (set(x.strip() for x in sec[i + 3:i + 3 + k]),)
            dist = [int(v) for v in m.group(2).split()] if m.group(2) else []
            out.append((int(m.group(1)), dist, test, int(m.group(3))))
    return out


def shape(sec):
    """Leaf count and number of levels of a tree section."""
    ns = nodes(sec)
    pos = 0

    def walk(depth):
        nonlocal pos
        n = ns[pos]
        pos += 1
        if n[3] == 0:
            return 1, depth
        leaves, deepest = 0, depth
        for _ in range(n[3]):
            l, d = walk(depth + 1)
            leaves += l
            deepest = max(deepest, d)
        return leaves, deepest

    return walk(1)


def errors_line(text):
    m = re.search(r"Errors\s+= (\d+) \(([^)]*)\)", text)
    return (int(m.group(1)), m.group(2)) if m else None


def peer(case):
    out = {}
    for l in open(os.path.join(HERE, "peer", "sklearn_%s.txt" % case)):
        if not l.startswith("#"):
            k, v = l.split()
            out[k] = int(v)
    return out


def messages(tmp, name):
    path = os.path.join(tmp, name + ".err")
    return open(path).read() if os.path.exists(path) else ""


def case_iris(tree, tmp):
    p, text = train(tree, tmp, "iris", "iris")
    check(p.returncode == 0, "iris: exit 0 " + p.stderr.decode()[-300:])
    order = [text.find(s) for s in ("ZYR-CLASSIFICATION-RESULTS", "ZYRSLIQLABEL___ tree-stats",
                                     UNPRUNED, PRUNED, DISTR)]
    check(all(o >= 0 for o in order) and order == sorted(order),
          "iris: result, statistics, unpruned, pruned, distributions in order")
    check("rules" not in text.lower(), "iris: no rules")
    leaves = [n for n in nodes(section(text, PRUNED)) if n[3] == 0]
    votes = sum(n[0] - max(n[1]) for n in leaves)
    check(errors_line(text) == (votes, "4%") and votes == 6,
          "iris: Errors line %s is the pruned leaves' points less their largest counts (%d)"
          % (errors_line(text), votes))
    root = nodes(section(text, UNPRUNED))[0]
    check(root[2] == ("petallength", "< 2.45000005"), "iris: root tests petal length at 2.45")
    # A test run of the stored tree on its own training data.
    res = os.path.join(tmp, "iris.res")
    p, tested = train(tree, tmp, "iris_test", "iris", mode="test", inres=res)
    check(p.returncode == 0 and errors_line(tested) == errors_line(text),
          "iris: a test run on the training data gives the same Errors line")
    # A class value that the tree does not know becomes a label of the test
    # result, and its records are counted.
    rows = open(os.path.join(HERE, "iris.dat")).read().split("\n")[:-1]
    new = os.path.join(tmp, "new.dat")
    with open(new, "w") as f:
        f.write("".join((r[:20] + "Iris-new       " if i % 50 == 0 else r) + "\n"
                        for i, r in enumerate(rows)))
    p, tested = train(tree, tmp, "iris_new", "iris", mode="test", data=new, inres=res)
    head = tested.split("ZYRSLIQLABEL___ tree-stats")[0].split("\n")
    check(p.returncode == 0 and "4" in head and "Iris-new" in head and
          head[head.index("Iris-new") + 4].split()[0] == "3",
          "iris: an unknown class value is a label of the test result with its row")
    # Error weights: virginica taken for versicolor costs 20 (an unknown
    # class name changes nothing); the 54-record node (49 versicolor, 5
    # virginica) is then labelled virginica.
    wfile = os.path.join(tmp, "weights.dat")
    with open(wfile, "w") as f:
        f.write("%-15s %-15s %5s\n" % ("Iris-virginica", "Iris-versicolor", "20"))
        f.write("%-15s %-15s %5s\n" % ("Iris-other", "Iris-setosa", "99"))
    p, weighted = train(tree, tmp, "iris_w", "iris", weights=wfile)

    def label54(t):
        sec = section(t, PRUNED)
        for i, l in enumerate(sec):
            if l.startswith("points 54 "):
                return sec[i - 1].strip()
        return None

    check(label54(text) == "Iris-versicolor" and p.returncode == 0 and
          label54(weighted) == "Iris-virginica",
          "iris: error weights relabel the 54-record node (%s)" % label54(weighted))
    # Re-pruning the training file's unpruned tree.
    out = os.path.join(tmp, "repruned.res")
    p = run([tree, "-prune", "ZYRSLIQLABEL___ unpruned", "-in", res, "-out", out])
    again = open(out).read() if os.path.exists(out) else ""
    check(p.returncode == 0 and b"8418" in p.stderr,
          "iris: prune-only run of the unpruned tree: warning 8418, exit 0")
    check(body(section(again, PRUNED))[3:] == body(section(text, PRUNED))[3:],
          "iris: re-pruning gives the training run's pruned tree")


def case_sklearn(tree, tmp):
    for case in ("iris", "breast_cancer", "diabetes"):
        want = peer(case)
        p, text = train(tree, tmp, case, case, "-pruneFactor", "0")
        check(p.returncode == 0, case + ": exit 0")
        leaves, levels = shape(section(text, UNPRUNED))
        if case != "diabetes":
            check((leaves, levels) == (want["leaves"], want["levels"]),
                  "%s: %d leaves, %d levels as scikit-learn (%d, %d)"
                  % (case, leaves, levels, want["leaves"], want["levels"]))
            e = errors_line(text)
            check(e is not None and e[0] == want["errors"],
                  "%s: training errors %s as scikit-learn (%d)" % (case, e, want["errors"]))
        if case == "iris":
            continue
        # Held out: every third record from 0 is tested on the tree of the others.
        rows = open(os.path.join(HERE, case + ".dat")).read().split("\n")[:-1]
        tr = os.path.join(tmp, case + "_train.dat")
        te = os.path.join(tmp, case + "_held.dat")
        with open(tr, "w") as f:
            f.write("".join(r + "\n" for i, r in enumerate(rows) if i % 3 != 0))
        with open(te, "w") as f:
            f.write("".join(r + "\n" for i, r in enumerate(rows) if i % 3 == 0))
        p, text = train(tree, tmp, case + "_t", case, "-pruneFactor", "0", data=tr)
        p2, tested = train(tree, tmp, case + "_h", case, mode="test", data=te,
                           inres=os.path.join(tmp, case + "_t.res"))
        e = errors_line(tested)
        n = want["heldout_records"]
        ok = p.returncode == 0 and p2.returncode == 0 and e is not None
        share = e[0] / n if ok else 1.0
        check(ok and abs(share - want["heldout_errors"] / n) <= 0.02,
              "%s: held-out errors %s of %d within 2 points of scikit-learn's %d"
              % (case, e, n, want["heldout_errors"]))


def gen(path, n):
    """Three continuous attributes; the class is decided by two thresholds."""
    x = 12345
    with open(path, "w") as f:
        for i in range(n):
            v = []
            for _ in range(3):
                x = (x * 1103515245 + 12345) % 2147483648
                v.append((x >> 8) % 10000 / 100.0)
            c = "yes" if v[0] > 40.0 and v[1] < 70.0 else "no"
            f.write("%6.2f %6.2f %6.2f %-3s\n" % (v[0], v[1], v[2], c))


def gen_fields(tmp):
    with open(os.path.join(tmp, "gen.fields"), "w") as f:
        f.write("a cont 1 6\nb cont 8 13\nc cont 15 20\nclass cat 22 24\nrecllen 25\n")


def case_modes(tree, tmp):
    runs = [[], ["-onDisk"], ["-onDisk", "-multiple"], ["-unified"], ["-depthFirst"],
            ["-onDisk", "-depthFirst"], ["-onDisk", "-unified"], ["-unified", "-depthFirst"],
            ["-onDisk", "-multiple", "-depthFirst"]]
    for case in ("iris", "credit_g"):
        base = None
        for opts in runs:
            space = tempfile.mkdtemp(dir=tmp)
            p, text = train(tree, tmp, case, case, "-space", space, *opts)
            got = [body(section(text, s)) for s in (UNPRUNED, PRUNED, DISTR)]
            ok = p.returncode == 0 and all(got)
            if base is None:
                base = got
                check(ok, "%s: default run exit 0" % case)
            else:
                check(ok and got == base, "%s %s: same tree sections as in memory"
                      % (case, " ".join(opts)))
            check(os.listdir(space) == [], "%s %s: no list file left" % (case, " ".join(opts)))
    space = tempfile.mkdtemp(dir=tmp)
    p, _ = train(tree, tmp, "iris", "iris", "-onDisk", "-space", space, env={"ZYR_DEBUG": "1"})
    check(p.returncode == 0 and any(n.startswith("SLIQ") for n in os.listdir(space)),
          "ZYR_DEBUG keeps the list files")


def case_large(tree, tmp):
    data = os.path.join(tmp, "gen.dat")
    gen(data, 250000)
    gen_fields(tmp)
    if True:
        p, mem = train(tree, tmp, "gen", "gen", data=data)
        space = os.path.join(tmp, "ws")
        os.mkdir(space)
        p2, disk = train(tree, tmp, "gen", "gen", "-onDisk", "-buf", "1", "-space", space,
                         data=data)
        check(p.returncode == 0 and p2.returncode == 0, "250,000 records: both runs exit 0 "
              + p2.stderr.decode()[-300:])
        check(body(section(mem, UNPRUNED)) == body(section(disk, UNPRUNED)) and
              section(mem, UNPRUNED), "250,000 records: -onDisk -buf 1 gives the in-memory tree")
        check(os.listdir(space) == [], "250,000 records: no list file left")
        # An end signal once the first list file exists leaves none either.
        space2 = os.path.join(tmp, "ws2")
        os.mkdir(space2)
        proc = subprocess.Popen([tree, "-par", par(tmp, "sig", "gen", data=data), "-onDisk",
                                 "-buf", "1", "-space", space2], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        modes = set()
        while proc.poll() is None:
            try:
                names = [n for n in os.listdir(space2) if n.startswith("SLIQ")]
                for n in names:
                    modes.add(os.stat(os.path.join(space2, n)).st_mode & 0o777)
            except FileNotFoundError:
                continue
            if len(names) > 1:
                break
        proc.send_signal(signal.SIGTERM)
        proc.wait()
        check(modes == {0o600}, "list files are mode 0600 (%s)" % sorted(modes))
        check(os.listdir(space2) == [], "SIGTERM during the run: no SLIQ file left")


def case_env(tree, tmp):
    # A missing continuous value: dropped with ZYR_MISS_VAL_X_ROW.
    rows = open(os.path.join(HERE, "iris.dat")).read().split("\n")[:-1]
    data = os.path.join(tmp, "miss.dat")
    with open(data, "w") as f:
        f.write("".join(("    " + r[4:] if i == 7 else r) + "\n" for i, r in enumerate(rows)))
    p1, t1 = train(tree, tmp, "m1", "iris", data=data)
    p2, t2 = train(tree, tmp, "m2", "iris", data=data, env={"ZYR_MISS_VAL_X_ROW": "1"})
    r1 = nodes(section(t1, UNPRUNED))[0][0]
    r2 = nodes(section(t2, UNPRUNED))[0][0]
    check(p1.returncode == 0 and p2.returncode == 0 and (r1, r2) == (150, 149),
          "ZYR_MISS_VAL_X_ROW: the root has one point less (%d, %d)" % (r1, r2))
    # 90/10 with a leaf of 8 and 1 that no attribute separates.
    with open(os.path.join(tmp, "skew.fields"), "w") as f:
        f.write("a cont 1 3\nclass cat 5 5\nrecllen 6\n")
    with open(os.path.join(tmp, "skew.dat"), "w") as f:
        for i in range(100):
            if i < 8:
                f.write("100 n\n")
            elif i < 9:
                f.write("100 y\n")
            elif i < 91:
                f.write("%3d n\n" % (i % 50))
            else:
                f.write("%3d y\n" % (200 + i))
    if True:
        p1, t1 = train(tree, tmp, "s1", "skew", "-pruneFactor", "0")
        p2, t2 = train(tree, tmp, "s2", "skew", "-pruneFactor", "0",
                       env={"ZYR_SKEWED_DATA": "1"})

    def leaf_label(text):
        sec = section(text, UNPRUNED)
        for i, l in enumerate(sec):
            if "points 9 " in l and "children 0" in l:
                return sec[i - 1].strip()
        return None

    check(p1.returncode == 0 and leaf_label(t1) == "n", "without ZYR_SKEWED_DATA the 8/1 leaf is n")
    check(p2.returncode == 0 and leaf_label(t2) == "y",
          "ZYR_SKEWED_DATA: the 8/1 leaf takes the minority class (%s)" % leaf_label(t2))
    # A key-like categorical column is chosen, and skipped with the switch.
    with open(os.path.join(tmp, "key.fields"), "w") as f:
        f.write("id cat 1 3\nx cont 5 6\nclass cat 8 8\nrecllen 9\n")
    with open(os.path.join(tmp, "key.dat"), "w") as f:
        for i in range(40):
            f.write("k%02d %2d %s\n" % (i, (i * 7) % 40, "a" if i < 20 else "b"))
    if True:
        p1, t1 = train(tree, tmp, "k1", "key", "-pruneFactor", "0")
        p2, t2 = train(tree, tmp, "k2", "key", "-pruneFactor", "0",
                       env={"ZYR_TREE_SKIP_CATEG_KEY_FIELDS": "1"})
    tests1 = [n[2][0] for n in nodes(section(t1, UNPRUNED)) if n[2]]
    tests2 = [n[2][0] for n in nodes(section(t2, UNPRUNED)) if n[2]]
    check(p1.returncode == 0 and tests1[:1] == ["id"], "key column chosen without the switch")
    check(p2.returncode == 0 and "id" not in tests2, "key column never chosen with the switch")


def holds(test, value):
    """Whether a record's text value satisfies one of our written tests."""
    if test[1].startswith("<"):
        # Both sides in single precision, as the program compares them.
        return struct.unpack("f", struct.pack("f", float(value)))[0] < float(test[1].split()[1])
    return (value in test[2]) == (test[1].split()[0] == "in")


def rpart_grown(case):
    nodes, where = {}, []
    for l in open(os.path.join(HERE, "peer", "rpart_%s_grown.txt" % case)):
        w = l.split()
        if w[0] == "node":
            nodes[int(w[1])] = (int(w[2]), w[3:])
        elif w[0] == "where":
            where = [int(v) for v in w[1:]]
    members = {}
    for i, leaf in enumerate(where):
        while leaf >= 1:
            members.setdefault(leaf, set()).add(i)
            leaf //= 2
    return nodes, members


def agree(tree, tmp, case, least):
    import csv
    if case != "mtcars":
        rows = list(csv.reader(open(os.path.join(HERE, case + ".csv"))))
    else:
        rows = [["mpg", "cyl", "disp", "hp", "drat", "wt", "qsec", "vs", "am", "gear", "carb"]] + \
            [l.split() for l in open(os.path.join(HERE, "mtcars.dat")) if l.strip()]
    names, rows = rows[0], rows[1:]
    col = {n: i for i, n in enumerate(names)}
    p, text = train(tree, tmp, "rp_" + case, case)
    ns = nodes(section(text, UNPRUNED))
    rp, members = rpart_grown(case)
    pos = 0

    def build():
        nonlocal pos
        n = ns[pos]
        pos += 1
        return (n, [build() for _ in range(n[3])])

    ours = build()
    compared, bad = 0, []

    def walk(node, recs, num):
        nonlocal compared
        (n, kids) = node
        if recs != members.get(num, set()):
            bad.append("node %d: other records" % num)
            return
        if len(recs) < least or not kids or rp[num][1][0] == "leaf":
            return
        compared += 1
        att = n[2][0]
        info = rp[num][1]
        if att != info[0]:
            bad.append("node %d (%d records): %s against rpart's %s" % (num, len(recs), att,
                                                                      info[0]))
            return
        if info[1] == "cont":
            t, r = float(n[2][1].split()[1]), float(info[2])
            if abs(t - r) > 1e-6 * abs(r):
                bad.append("node %d: threshold %g against %g" % (num, t, r))
        left = {i for i in recs if holds(n[2], rows[i][col[att]])}
        right = recs - left
        if {frozenset(left), frozenset(right)} != {frozenset(members.get(2 * num, ())),
                                                     frozenset(members.get(2 * num + 1, ()))}:
            bad.append("node %d: other partition" % num)
            return
        for child, part in zip(kids, (left, right)):
            walk(child, part, 2 * num if part == members.get(2 * num) else 2 * num + 1)

    walk(ours, set(range(len(rows))), 1)
    check(p.returncode == 0 and compared > 0 and not bad,
          "%s: splits agree with rpart at %d nodes of at least %d records %s"
          % (case, compared, least, bad[:3]))
    return ours


def case_rpart(tree, tmp):
    for case, least in (("iris", 1), ("diabetes", 1), ("breast_cancer", 1), ("credit_g", 20),
                        ("mtcars", 8)):
        root = agree(tree, tmp, case, least)
        if case == "mtcars":
            check(root[0][2] == ("wt", "< 2.25999999"), "mtcars: the root is wt < 2.26")


# The converted C as strict C and as strict C++ (string literals of constant
# type), every warning an error.
STRICT = {"C": ["gcc", "-x", "c", "-std=c99", "-pedantic-errors", "-Wall", "-Wextra", "-Werror"],
          "C++": ["g++", "-x", "c++", "-std=c++17", "-pedantic-errors", "-Wall", "-Wextra",
                  "-Wwrite-strings", "-Werror"]}


def case_tree2c(tree, tmp, conv):
    """A trained classification tree (diabetes) and regression tree (mtcars),
    converted, compiled as strict C and C++ (as a header, with the code, with
    the sample main) and run on the training records: the program's
    answers."""
    for case, regression in (("diabetes", False), ("mtcars", True)):
        p, text = train(tree, tmp, case, case)
        res = os.path.join(tmp, case + ".res")
        out = os.path.join(tmp, case + "_out.dat")
        p2 = run([tree, "-par", par(tmp, case + "_apply", case, mode="application", inres=res,
                                    output=out)])
        check(p.returncode == 0 and p2.returncode == 0, "%s: training and application exit 0 %s"
              % (case, p2.stderr.decode()[-300:]))
        program = [l.split()[-1] for l in open(out).read().split("\n") if l.strip()]
        c = os.path.join(tmp, case + ".c")
        p3 = run([conv, res, c])
        check(p3.returncode == 0, "%s: converts" % case)
        fl, _ = fields(case, tmp)
        names = [f[0] for f in fl[:-1]]
        # The class is the last field of the diabetes records, the first of mtcars.
        read = ", ".join("&in." + n for n in names)
        fmt = " ".join(["%lf"] * len(names))
        if regression:
            scan = 'double y;\n    while (scanf("%%lf %s", &y, %s) == %d) {' % (
                fmt, read, len(names) + 1)
            call = ("struct ZYRModelTreePredictedScore res;",
                    "zyrModelTreeScore(&in, &res);", 'printf("%.17g\\n", res.predictedValue);')
        else:
            scan = 'char cls[64];\n    while (scanf("%s %%63s", %s, cls) == %d) {' % (
                fmt, read, len(names) + 1)
            call = ("struct ZYRModelTreePredictedClass res;",
                    "zyrModelTreeClassify(&in, &res);", 'printf("%s\\n", res.classID);')
        driver = os.path.join(tmp, case + "_drv.c")
        with open(driver, "w") as f:
            f.write('#include <stdio.h>\n#include "%s"\nint main(void) {\n'
                    '    struct ZYRModelTreeInput in;\n    %s\n    %s\n        %s\n'
                    '        %s\n    }\n    return 0;\n}\n' % (c, call[0], scan, call[1], call[2]))
        records = open(os.path.join(HERE, case + ".dat"), "rb").read()
        for lang, flags in STRICT.items():
            what = "%s as strict %s" % (case, lang)
            obj = os.path.join(tmp, case + ".o")
            ph = run(flags + ["-c", c, "-o", obj])
            check(ph.returncode == 0, "%s: compiles as a header %s" % (what, ph.stderr.decode()[-400:]))
            exe = os.path.join(tmp, case + "_main")
            pm = run(flags + ["-DZYR_INCLUDE_CODE", "-DZYR_INCLUDE_MAIN", c, "-o", exe])
            check(pm.returncode == 0 and run([exe]).returncode == 0,
                  "%s: the sample main compiles and runs %s" % (what, pm.stderr.decode()[-400:]))
            exe = os.path.join(tmp, case + "_drv")
            p4 = run(flags + ["-DZYR_INCLUDE_CODE", driver, "-o", exe])
            check(p4.returncode == 0, "%s: the driver compiles %s" % (what, p4.stderr.decode()[-500:]))
            if p4.returncode != 0:
                continue
            generated = run([exe], input=records).stdout.decode().split()
            if regression:
                same = len(generated) == len(program) and all(
                    abs(float(g) - float(w)) <= 1e-6 * max(abs(float(w)), 1e-300)
                    for g, w in zip(generated, program))
            else:
                same = generated == program
            check(len(program) > 0 and same,
                  "%s: the records get the program's answers (%d, %d)"
                  % (what, len(program), len(generated)))


def case_failures(tree, tmp):
    if True:
        with open(os.path.join(tmp, "f.fields"), "w") as f:
            f.write("a cont 1 2\nclass cat 4 6\nrecllen 7\n")

        def data(rows):
            with open(os.path.join(tmp, "f.dat"), "w") as f:
                f.write("".join(rows))

        data(["%2d one\n" % i for i in range(10)])
        p, _ = train(tree, tmp, "single", "f")
        last = open(os.path.join(tmp, "single.lst")).read().split("\n")
        check(p.returncode == 254 and last[0].split()[:1] == ["8452"] and last[1:3] == ["one", "2"],
              "a single class: 8452 with the class value and 2, exit 254")
        data(["%2d    \n" % i for i in range(10)])
        p, _ = train(tree, tmp, "nocls", "f")
        check(p.returncode == 254 and "8454" in messages(tmp, "nocls"),
              "every class value missing: 8454")
        data(["%2d %s\n" % (i, "one" if i % 2 else "two") for i in range(10)])
        p, _ = train(tree, tmp, "noin", "f", inputs=[])
        check(p.returncode == 254 and "8456" in messages(tmp, "noin"), "no input field: 8456")
        p, _ = train(tree, tmp, "frac", "f", "-S", "-sampleFraction", "0")
        check(p.returncode == 254 and "8454" in messages(tmp, "frac"),
              "-S -sampleFraction 0 ends with 8454")


def main():
    tree, case = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        globals()["case_" + case](tree, tmp, *sys.argv[3:])
    if FAILED:
        print("%d check(s) failed" % len(FAILED))
        sys.exit(1)


main()
