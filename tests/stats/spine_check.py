#!/usr/bin/env python3
"""End-to-end checks of the statistics program zyrstats.

Usage: spine_check.py <zyrstats> <group>

Each group runs the program on parameter files written into a fresh
directory below the current one and compares its exit status, messages,
result file and score records with what they must be; the reference values
come from tests/stats/peer/spine.expected, which tests/stats/peer/spine.R
computes with R. Exit 0 when every check holds, 1 otherwise, 77 to skip.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.environ.get("ZYR_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(SOURCE, "tests", "stats", "data")
PEER = os.path.join(SOURCE, "tests", "stats", "peer")
GOLDEN = os.path.join(SOURCE, "tests", "stats", "golden")

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED:", what)
    return condition


# --- data sources -----------------------------------------------------------

COLUMNS = {
    "usarrests.dat": ["Murder", "Assault", "UrbanPop", "Rape"],
    "airquality.dat": ["Ozone", "Solar.R", "Wind", "Temp"],
    "mtcars.dat": ["mpg", "cyl", "disp", "hp", "drat", "wt", "qsec", "vs", "am", "gear", "carb"],
}


def data_source(path, columns, name="Name"):
    lines = ["data-source", "Input", "datatype UVXFILE", "datafiles 1", path,
             "recllen %d" % (20 + 12 * len(columns)), "datafields %d" % (len(columns) + 1),
             name, "cat single 1 1 20"]
    for k, column in enumerate(columns):
        lines += [column, "num single 1 %d %d" % (21 + 12 * k, 32 + 12 * k)]
    lines += ["computed-fields 0", "record-filter-disjunctions 0"]
    return lines


def write_data(directory, file, rows):
    """A flat file in the layout of the exported data sets."""
    with open(os.path.join(directory, file), "w") as out:
        for name, values in rows:
            out.write("%-20s" % name + "".join("%12s" % v for v in values) + "\n")
    return os.path.join(directory, file)


def load_rows(file):
    rows = []
    with open(os.path.join(DATA, file)) as f:
        for line in f:
            line = line.rstrip("\n")
            name = line[:20].strip()
            values = [line[20 + 12 * k:32 + 12 * k].strip() for k in range((len(line) - 20) // 12)]
            rows.append((name, values))
    return rows


def parameter_file(directory, method_part, source, output=True, trace=1, name="run"):
    lines = ["Version   6.0", "TB-Version  6.1.0", "settings-name", "Statistics run",
             "algorithm statistics-algo", "message-file %s.err" % name,
             "last-message-file %s.lst" % name, "trace-file %s.trc" % name,
             "trace-level %d" % trace, "status-file %s.sts" % name, "mining-class-type 44",
             "value-mappings 0", "discretizations 0", "name-mappings 0"]
    lines += source
    if output:
        lines += ["output", "Scores", "datatype UVXFILE",
                  "output-parameter-file %s.out.par" % name, "%s.out.dat" % name]
    lines += method_part
    path = os.path.join(directory, name + ".par")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def pca_part(fields, matrix=0, result="pca.cf", prefix="COMP_", additional=("Name",)):
    return (["PrincipalComponent", str(len(fields))] + list(fields) +
            [str(matrix), result, prefix, str(len(additional))] + list(additional))


def fa_part(fields, mode="training", diagonal=0, rule=2, pev=85.0, retain=2, rotation=1,
            structure=1, result="fa.cf", training=None, prefix="FACT_", additional=("Name",)):
    lines = ["FactorAnalysis", mode, str(len(fields))] + list(fields)
    lines += [str(diagonal), str(rule), repr(pev), str(retain), str(rotation), str(structure),
              result]
    if training is not None:
        lines.append(training)
    lines += [prefix, str(len(additional))] + list(additional)
    return lines


class Run:
    def __init__(self, directory, args, name):
        self.directory = directory
        self.name = name
        proc = subprocess.run(args, cwd=directory, capture_output=True, text=True)
        self.rc = proc.returncode
        self.stdout = proc.stdout
        self.stderr = proc.stderr

    def text(self, suffix):
        path = os.path.join(self.directory, self.name + suffix)
        if not os.path.exists(path):
            return ""
        with open(path) as f:
            return f.read()

    def messages(self):
        """(number, line) of every message of the message file, in order."""
        result = []
        for line in self.text(".err").splitlines():
            head = line.split(" ", 1)[0].lstrip("EW")
            if head.isdigit():
                result.append((int(head), line))
        return result

    def numbers(self):
        return [n for n, _ in self.messages() if n != 2099]

    def last_message(self):
        lines = self.text(".lst").split()
        return int(lines[0]) if lines else None

    def progress(self):
        lines = self.text(".sts").splitlines()
        return float(lines[int(lines[0]) + 4])

    def trace_lines(self):
        return self.text(".trc").splitlines()


def zyrstats(directory, par, method, name):
    return Run(directory, [ZYRSTATS, par, str(method)], name)


# --- result and score files -------------------------------------------------

def read_cf(path):
    items = {}
    with open(path) as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        parts = lines[i].split(",")
        name, kind = parts[0], parts[1]
        i += 1
        if kind == "array":
            values = lines[i].split(",") if int(parts[3]) > 0 else []
            i += 1
            items[name] = [float(v) for v in values] if parts[2] != "string" else values
        elif kind == "matrix":
            rows = int(parts[3])
            items[name] = [[float(v) for v in lines[i + r].split(",")] for r in range(rows)]
            i += rows
        elif kind in ("int", "real"):
            items[name] = float(parts[2])
        else:
            items[name] = ",".join(parts[2:])
    return items


def score_texts(run, names):
    """Columns of the score fields' texts by name, from the output-parameter
    file's positions, blanks stripped."""
    par = run.text(".out.par").splitlines()
    positions = {}
    for k, line in enumerate(par):
        if line in names and line not in positions:
            start, end = (int(v) for v in par[k + 5].split()[1:3])
            positions[line] = (start, end)
    columns = {n: [] for n in names}
    for record in run.text(".out.dat").splitlines():
        for n in names:
            start, end = positions[n]
            columns[n].append(record[start - 1:end].strip())
    return columns


def read_scores(run, names):
    """Columns of the score fields by name; a blank field is None."""
    return {n: [float(t) if t else None for t in column]
            for n, column in score_texts(run, names).items()}


def peer_values(file):
    """key -> numbers of a file of R's figures in tests/stats/peer."""
    values = {}
    with open(os.path.join(PEER, file)) as f:
        for line in f:
            parts = line.split()
            values[parts[0]] = [float(v) for v in parts[1:]]
    return values


def expected():
    values = {}
    with open(os.path.join(PEER, "spine.expected")) as f:
        for line in f:
            parts = line.split()
            values[parts[0]] = [float(v) for v in parts[1:]]
    return values


def matrix(values, key):
    rows, cols = (int(v) for v in values[key + ".dim"])
    flat = values[key]
    return [flat[r * cols:(r + 1) * cols] for r in range(rows)]


def close(a, b, tolerance, relative=False):
    scale = max(abs(b), 1e-300) if relative else 1.0
    return abs(a - b) <= tolerance * scale


def same_up_to_sign(column, reference, tolerance):
    sign = 1.0 if sum(a * b for a, b in zip(column, reference)) >= 0 else -1.0
    return all(abs(sign * a - b) <= tolerance for a, b in zip(column, reference))


def columns_of(m):
    return [list(c) for c in zip(*m)]


# --- groups -----------------------------------------------------------------

def group_args(directory):
    par = parameter_file(directory, pca_part(COLUMNS["usarrests.dat"]),
                         data_source(os.path.join(DATA, "usarrests.dat"),
                                     COLUMNS["usarrests.dat"]), name="args")
    absent = os.path.join(directory, "absent.par")
    cases = [([], 7225), ([absent], 7225), ([absent, "3"], 7224), ([absent, "4"], 7224),
             ([absent, "0"], 7226), ([absent, "7"], 7226), ([absent, "abc"], 7226)]
    for args, number in cases:
        run = Run(directory, [ZYRSTATS] + args, "args")
        check(run.rc == 254, "exit status of %s: %d" % (args, run.rc))
        check(str(number) in run.stderr, "message %d for %s: %r" % (number, args, run.stderr))
        check("2005" not in run.stderr, "no file is read for %s" % args)
    # Methods 5 (linear regression) and 6 (curve fit) go for their parameter files.
    for method in ("5", "6"):
        run = Run(directory, [ZYRSTATS, absent, method], "args")
        check(run.rc == 254 and "2005" in run.stderr and "7224" not in run.stderr,
              "method %s reads its parameter file: %r" % (method, run.stderr))
    run = Run(directory, [ZYRSTATS, par, "2x"], "args")
    check(run.rc == 0, "method 2x runs principal components: %d %s" % (run.rc, run.stderr))
    check(os.path.exists(os.path.join(directory, "pca.cf")), "method 2x writes its result")


def arrests_run(directory, matrix_choice, name):
    source = data_source(os.path.join(DATA, "usarrests.dat"), COLUMNS["usarrests.dat"])
    par = parameter_file(directory, pca_part(COLUMNS["usarrests.dat"], matrix=matrix_choice,
                                             result=name + ".cf"), source, name=name)
    return zyrstats(directory, par, 2, name)


def group_pca(directory):
    ref = expected()
    run = arrests_run(directory, 0, "cor")
    check(run.rc == 0, "correlation run exits 0: %d" % run.rc)
    cf = read_cf(os.path.join(directory, "cor.cf"))
    attributes = cf["PRIN principal attributes"]
    for j, (value, cumulative) in enumerate(zip(ref["pca.cor.eigen"], ref["pca.cor.cumulative"])):
        check(close(attributes[j][0], value, 1e-12, True), "eigenvalue %d" % j)
        check(close(attributes[j][3], cumulative, 1e-12, True), "cumulative %d" % j)
    check(attributes[-1][1] == 0.0, "last difference is 0")
    check(close(sum(a[2] for a in attributes), 1.0, 1e-12), "proportions add up to 1")
    check(cf["PRIN principal names"] == ["COMP_1", "COMP_2", "COMP_3", "COMP_4"],
          "component names without leading zeros")
    vectors = columns_of(cf["PRIN eigen vector"])
    for j, reference in enumerate(columns_of(matrix(ref, "pca.cor.rotation"))):
        check(same_up_to_sign(vectors[j], reference, 1e-9), "eigenvector %d" % j)
    names = ["COMP_001", "COMP_002", "COMP_003", "COMP_004"]
    scores = read_scores(run, names)
    reference = columns_of(matrix(ref, "pca.cor.scores"))
    for j, n in enumerate(names):
        check(same_up_to_sign(scores[n], reference[j], 1e-9), "scores of %s" % n)
        squares = sum(v * v for v in scores[n])
        check(close(squares, ref["pca.cor.eigen"][j], 1e-8, True), "sum of squares of %s" % n)
    check(close(abs(scores["COMP_001"][0]), 0.139380064047658, 1e-9) and
          close(abs(scores["COMP_002"][0]), 0.160285887204773, 1e-9), "Alabama's scores")
    check(run.text(".out.dat").splitlines()[0].startswith("Alabama"),
          "the additional field leads the record")
    check(run.progress() == 1.0, "progress ends at 1")
    check(run.last_message() == 7401, "7401 in the last-message file")

    run = arrests_run(directory, 1, "cov")
    check(run.rc == 0, "covariance run exits 0")
    cf = read_cf(os.path.join(directory, "cov.cf"))
    for j, value in enumerate(ref["pca.cov.eigen"]):
        check(close(cf["PRIN principal attributes"][j][0], value, 1e-12, True),
              "covariance eigenvalue %d" % j)
    covariance = matrix(ref, "pca.cov.matrix")
    got = cf["PRIN variable correlations/covariance"]
    check(all(close(got[i][j], covariance[i][j], 1e-12, True) for i in range(4) for j in range(4)),
          "the covariance matrix in the result")
    scores = read_scores(run, names)
    reference = columns_of(matrix(ref, "pca.cov.scores"))
    for j, n in enumerate(names):
        largest = max(abs(v) for v in reference[j])
        check(same_up_to_sign(scores[n], reference[j], 1e-9 * largest),
              "covariance scores of %s" % n)

    # A duplicated column gives an eigenvalue of exactly 0, which is no
    # component: two of three.
    path = write_data(directory, "dup.dat", [("r%d" % k, [k, k, c]) for k, c in
                                              zip(range(1, 6), [2, 1, 4, 3, 6])])
    par = parameter_file(directory, pca_part(["A", "B", "C"], result="dup.cf"),
                         data_source(path, ["A", "B", "C"]), name="dup")
    run = zyrstats(directory, par, 2, "dup")
    cf = read_cf(os.path.join(directory, "dup.cf"))
    check(run.rc == 0 and len(cf["PRIN principal attributes"]) == 2, "m = 2 of 3 components")
    check("COMP_002" in run.text(".out.par") and "COMP_003" not in run.text(".out.par"),
          "two score fields")

    # No output part: the result and no records.
    source = data_source(os.path.join(DATA, "usarrests.dat"), COLUMNS["usarrests.dat"])
    par = parameter_file(directory, pca_part(COLUMNS["usarrests.dat"], result="plain.cf"),
                         source, output=False, name="plain")
    run = zyrstats(directory, par, 2, "plain")
    check(run.rc == 0 and os.path.exists(os.path.join(directory, "plain.cf")),
          "a run without output writes its result")
    check(not os.path.exists(os.path.join(directory, "plain.out.dat")), "and no records")


def group_airquality(directory):
    ref = expected()
    source = data_source(os.path.join(DATA, "airquality.dat"), COLUMNS["airquality.dat"])
    par = parameter_file(directory, pca_part(COLUMNS["airquality.dat"], result="air.cf"),
                         source, name="air")
    run = zyrstats(directory, par, 2, "air")
    check(run.rc == 0, "exit 0: %d" % run.rc)
    messages = run.messages()
    warnings = [(n, line) for n, line in messages if n in (7228, 7230)]
    check([n for n, _ in warnings] == [7228, 7230], "7228, then 7230: %s" % warnings)
    if len(warnings) == 2:
        check("Ozone,Solar.R," in warnings[0][1], "7228 names Ozone,Solar.R,")
        check("Solar.R,Ozone," in warnings[1][1], "7230 names Solar.R,Ozone,")
    cf = read_cf(os.path.join(directory, "air.cf"))
    check(cf["PRIN variable names"] == ["Wind", "Temp"], "components of Wind and Temp only")
    for j, value in enumerate(ref["air.eigen"]):
        check(close(cf["PRIN principal attributes"][j][0], value, 1e-12, True), "eigenvalue %d" % j)
    check(run.last_message() == 7401, "7401 after the warnings")


def mtcars_source(directory, extra=None, file="mtcars.dat"):
    columns = list(COLUMNS["mtcars.dat"])
    path = os.path.join(DATA, file)
    if extra is not None:
        name, function = extra
        rows = [(n, v + [function(dict(zip(columns, v)))]) for n, v in load_rows(file)]
        columns.append(name)
        path = write_data(directory, "extra.dat", rows)
    return data_source(path, columns)


FA_FIELDS = ["mpg", "disp", "hp", "drat", "wt", "qsec"]


def group_fa(directory):
    ref = expected()
    par = parameter_file(directory, fa_part(FA_FIELDS), mtcars_source(directory), name="fa")
    run = zyrstats(directory, par, 1, "fa")
    check(run.rc == 0, "training exits 0: %d %s" % (run.rc, run.numbers()))
    cf = read_cf(os.path.join(directory, "fa.cf"))
    loadings = columns_of(cf["FAC_FR factors of variables"])
    reference = columns_of(matrix(ref, "fa.loadings"))
    matched = []
    for j, column in enumerate(loadings):
        found = [r for r in range(2) if same_up_to_sign(column, reference[r], 1e-6)]
        check(bool(found), "rotated loadings of factor %d" % j)
        matched.append(found[0] if found else j)
    first = cf["FAC_FR factors of variables"][0]
    check(sorted(abs(v) for v in first) == sorted([0.422011535351912, 0.840742386590730]) or
          all(close(a, b, 1e-6) for a, b in zip(sorted(abs(v) for v in first),
                                                  [0.422011535351912, 0.840742386590730])),
          "first row of the loadings: %s" % first)
    communalities = cf["FAC_FR communalities of variables"]
    for i, h in enumerate(ref["fa.communality"]):
        check(close(communalities[i][0], h, 1e-9), "communality %d" % i)
        check(close(communalities[i][1], h, 1e-9), "rotated communality %d" % i)
        check(abs(communalities[i][2]) < 1e-9, "difference %d" % i)
    check(cf["FAC_FA names of factors"] == ["FACT_1", "FACT_2"], "factor names")
    scores = read_scores(run, ["FACT_001", "FACT_002"])
    # The stopping rule of the rotation leaves the loadings a few 1e-9 from
    # the optimum that R's varimax reaches with eps 1e-14, so the scores are
    # checked tightly against R's standardised data and inverse applied to
    # the program's own loadings, and within 1e-7 against R's scores.
    own = cf["FAC_FR factors of variables"]
    scaled = matrix(ref, "fa.scaled")
    inverse = matrix(ref, "fa.corinv")
    coefficients = [[sum(inverse[i][l] * own[l][j] for l in range(6)) for j in range(2)]
                    for i in range(6)]
    reference_scores = columns_of(matrix(ref, "fa.scores"))
    for j, n in enumerate(["FACT_001", "FACT_002"]):
        exact = [sum(row[i] * coefficients[i][j] for i in range(6)) for row in scaled]
        check(all(close(a, b, 1e-9) for a, b in zip(scores[n], exact)), "scores of %s" % n)
        check(same_up_to_sign(scores[n], reference_scores[matched[j]], 1e-7),
              "scores of %s against R's" % n)
    check(close(abs(scores["FACT_001"][0]), 0.7684018707864940, 1e-7) and
          close(abs(scores["FACT_002"][0]), 0.4935846449673749, 1e-7), "Mazda RX4's scores")
    check(run.last_message() == 7401, "7401 after training")

    # Squared multiple correlations on the diagonal.
    par = parameter_file(directory, fa_part(FA_FIELDS, diagonal=1, result="smc.cf"),
                         mtcars_source(directory), name="smc")
    run = zyrstats(directory, par, 1, "smc")
    check(run.rc == 0, "SMC run exits 0: %d" % run.rc)
    got = read_cf(os.path.join(directory, "smc.cf"))["FAC_IA eigen values of variables"]
    check(all(close(a, b, 1e-9) for a, b in zip(got, ref["fa.smc.eigen"])),
          "SMC eigenvalues: %s" % got)
    check(got[-2:] == [0.0, 0.0], "the negative eigenvalues are set to 0")

    # Application of the trained result with one field more.
    par = parameter_file(directory, fa_part(FA_FIELDS + ["am"], mode="application",
                                            result="unused.cf", training="fa.cf"),
                         mtcars_source(directory), name="apply")
    run = zyrstats(directory, par, 1, "apply")
    check(run.rc == 0, "application exits 0: %d %s" % (run.rc, run.numbers()))
    extra = [line for n, line in run.messages() if n == 7350]
    check(len(extra) == 1 and "am," in extra[0], "7350 names am,")
    applied = read_scores(run, ["FACT_001", "FACT_002"])
    for n in ["FACT_001", "FACT_002"]:
        check(all(close(a, b, 1e-12) for a, b in zip(applied[n], scores[n])),
              "application gives the training scores for %s" % n)
    check(not os.path.exists(os.path.join(directory, "unused.cf")),
          "application writes no result file")

    # A use word other than the three known ones trains.
    par = parameter_file(directory, fa_part(FA_FIELDS, mode="exercise", result="word.cf"),
                         mtcars_source(directory), name="word")
    run = zyrstats(directory, par, 1, "word")
    check(run.rc == 0 and os.path.exists(os.path.join(directory, "word.cf")),
          "an unknown use word trains")

    # Missing values when scoring: all missing gives missing scores, one
    # missing scores that variable at its mean.
    rows = load_rows("mtcars.dat")[:3]
    rows[0] = (rows[0][0], ["NA" if k in (0, 2, 3, 4, 5, 6) else v
                            for k, v in enumerate(rows[0][1])])
    rows[1] = (rows[1][0], ["NA" if k == 0 else v for k, v in enumerate(rows[1][1])])
    path = write_data(directory, "gaps.dat", rows)
    par = parameter_file(directory, fa_part(FA_FIELDS, mode="application", result="unused.cf",
                                            training="fa.cf"),
                         data_source(path, COLUMNS["mtcars.dat"]), name="gaps")
    run = zyrstats(directory, par, 1, "gaps")
    check(run.rc == 0, "application with gaps exits 0")
    gaps = read_scores(run, ["FACT_001", "FACT_002"])
    check(gaps["FACT_001"][0] is None and gaps["FACT_002"][0] is None,
          "a record without values gets missing scores")
    cf = read_cf(os.path.join(directory, "fa.cf"))
    coefficients = cf["FAC_FREG regression matrix"]
    means = cf["FAC_IA means of input variables"]
    covariances = cf["FAC_IA covariances of variables"]
    values = [float(v) if v != "NA" else None for v in rows[1][1]]
    field_values = [values[COLUMNS["mtcars.dat"].index(f)] for f in FA_FIELDS]
    for j, n in enumerate(["FACT_001", "FACT_002"]):
        score = sum(((x if x is not None else means[i]) - means[i]) /
                    math.sqrt(covariances[i][i]) * coefficients[i][j]
                    for i, x in enumerate(field_values))
        check(close(gaps[n][1], score, 1e-9), "one missing value scores at the mean for %s" % n)


def group_failures(directory):
    cars = COLUMNS["mtcars.dat"]
    constants = write_data(directory, "constants.dat",
                           [("r%d" % k, [k, 5, 7]) for k in range(1, 6)])
    one = write_data(directory, "one.dat", [("r1", [1, 2, 3])])
    small = ["X", "Y", "Z"]
    par = parameter_file(directory, fa_part(FA_FIELDS, result="train.cf"), mtcars_source(directory),
                         name="train")
    check(zyrstats(directory, par, 1, "train").rc == 0, "training for the application cases")

    def bad_count(lines):
        lines = list(lines)
        lines[2] = "x"
        return lines

    cases = [
        # name, method, method part, source, last message, extra check
        ("constants", 1, fa_part(small, result="constants.cf"), data_source(constants, small),
         7212),
        ("one", 2, pca_part(small, result="one.cf"), data_source(one, small), 7213),
        ("retain0", 1, fa_part(FA_FIELDS, retain=0, result="retain0.cf"),
         mtcars_source(directory), 7333),
        ("rotate1", 1, fa_part(FA_FIELDS, retain=1, result="rotate1.cf"),
         mtcars_source(directory), 7334),
        ("testmode", 1, fa_part(FA_FIELDS, mode="test", result="testmode.cf",
                                training="train.cf"), mtcars_source(directory), 7344),
        ("keyword", 1, ["Factoranalysis"] + fa_part(FA_FIELDS)[1:], mtcars_source(directory),
         7345),
        ("untrained", 1, fa_part(["disp", "hp", "drat", "wt", "qsec", "cyl"],
                                 mode="application", result="x.cf", training="train.cf"),
         mtcars_source(directory), 7349),
        ("fewer", 1, fa_part(["disp", "hp"], mode="application", result="x.cf",
                             training="train.cf"), mtcars_source(directory), 7343),
        ("absent", 2, pca_part(["mpg", "nosuch", "hp"], result="absent.cf"),
         mtcars_source(directory), 7214),
        ("singular", 1, fa_part(FA_FIELDS + ["dh"], result="singular.cf"),
         mtcars_source(directory, ("dh", lambda v: repr(float(v["disp"]) + float(v["hp"])))),
         7220),
        ("choice2", 2, pca_part(FA_FIELDS, matrix=2, result="choice2.cf"),
         mtcars_source(directory), 7364),
        ("count", 1, bad_count(fa_part(FA_FIELDS, result="count.cf")), mtcars_source(directory),
         7345),
        ("nodir", 2, pca_part(FA_FIELDS, result=os.path.join(directory, "no", "dir", "r.cf")),
         mtcars_source(directory), 2023),
        ("fanodir", 1, fa_part(FA_FIELDS, result=os.path.join(directory, "no", "fa.cf")),
         mtcars_source(directory), 2023),
        ("notraining", 1, fa_part(FA_FIELDS, mode="application", result="x.cf", training=""),
         mtcars_source(directory), 7347),
    ]
    for name, method, part, source, number in cases:
        par = parameter_file(directory, part, source, name=name)
        run = zyrstats(directory, par, method, name)
        check(run.rc == 254, "%s: exit status %d" % (name, run.rc))
        check(run.last_message() == number,
              "%s: last message %s, not %d (%s)" % (name, run.last_message(), number,
                                                    run.numbers()))
        check(7401 not in run.numbers(), "%s: no 7401" % name)
        check(run.progress() == 1.0 or name in ("keyword", "count", "notraining"),
              "%s: a failed run still ends at progress 1" % name)
        if name in ("constants", "rotate1", "singular", "choice2", "absent", "one"):
            check(not os.path.exists(os.path.join(directory, name + ".cf")),
                  "%s: no result file" % name)
        if name == "constants":
            removed = [line for n, line in run.messages() if n == 7231]
            check(len(removed) == 1 and "Z,Y," in removed[0], "7231 names Z,Y,")
            check(any("End of run: can not get correlation matrix" in line
                      for line in run.trace_lines()), "the trace says why")
        if name == "one":
            check(any("zyrsstat: Component :3 error id :7213 message :" in line
                      for line in run.trace_lines()), "the closing trace names the error")
        if name == "keyword":
            check(run.numbers()[:2] == [2001, 7345], "2001, then 7345: %s" % run.numbers())
        if name == "untrained":
            check(any(n == 7349 and "mpg," in line for n, line in run.messages()), "7349 names mpg,")
        if name == "absent":
            check(any("nosuch" in line for line in run.trace_lines()), "the absent name is traced")
        if name in ("nodir", "fanodir"):
            check(run.text(".out.dat") == "", "no score records after a failed save")


def group_show(directory):
    source = mtcars_source(directory)
    for name, method, part in [
            ("show_fa", 1, fa_part(FA_FIELDS, rule=1, pev=80.5, result="show_fa.cf",
                                   additional=("Name", "cyl"))),
            ("show_pca", 2, pca_part(["mpg", "hp"], result="show_pca.cf",
                                     additional=("Name", "cyl"))),
            ("show_pca_choice", 2, pca_part(["mpg", "hp"], matrix=5, result="x.cf",
                                            additional=())),
            ("show_apply", 1, fa_part(FA_FIELDS, mode="application", rule=0, rotation=0,
                                      structure=0, result="x.cf", training="show_fa.cf",
                                      prefix="", additional=()))]:
        par = parameter_file(directory, part, source, trace=0, name=name)
        run = zyrstats(directory, par, method, name)
        with open(os.path.join(GOLDEN, name + ".txt")) as f:
            golden = f.read()
        check(run.stdout == golden, "%s listing:\n%s" % (name, run.stdout))


def group_trace(directory):
    rows = [("r%d" % k, [k % 7, (k * k) % 11]) for k in range(1, 1201)]
    path = write_data(directory, "many.dat", rows)
    par = parameter_file(directory, pca_part(["A", "B"], result="many.cf"),
                         data_source(path, ["A", "B"]), trace=9, name="many")
    run = zyrstats(directory, par, 2, "many")
    check(run.rc == 0, "trace run exits 0")
    dumped = [line.split("Record No =")[1].strip() for line in run.trace_lines()
              if "Record No =" in line]
    check(dumped == ["1", "1000"], "records 1 and 1000 are dumped: %s" % dumped)
    check(any("A=" + repr(float(1000 % 7)).rstrip("0").rstrip(".") in line
              for line in run.trace_lines()), "the values of record 1000 are traced")
    check(any("Output table: ,Name,COMP_001,COMP_002" in line for line in run.trace_lines()),
          "the output table is traced")
    check(any("zyrsstat: End statistic" in line for line in run.trace_lines()),
          "the run's last trace line")


def group_pipe(directory):
    file_source = data_source(os.path.join(DATA, "usarrests.dat"), COLUMNS["usarrests.dat"])
    pipe_source = list(file_source)
    pipe_source[2] = "datatype PIPE"
    pipe_source[3:5] = ["command cat " + os.path.join(DATA, "usarrests.dat")]
    results = []
    for name, source in [("file", file_source), ("pipe", pipe_source)]:
        par = parameter_file(directory, pca_part(COLUMNS["usarrests.dat"], result=name + ".cf"),
                             source, name=name)
        run = zyrstats(directory, par, 2, name)
        check(run.rc == 0, "%s source exits 0: %d %s" % (name, run.rc, run.numbers()))
        with open(os.path.join(directory, name + ".cf")) as f:
            results.append((f.read(), run.text(".out.dat")))
    check(results[0] == results[1], "a pipe gives the flat file's result and scores")


def group_peer(directory):
    rscript = shutil.which("Rscript")
    if rscript is None:
        print("Rscript is not installed; the committed output stands")
        return 77
    proc = subprocess.run([rscript, os.path.join(PEER, "spine.R")], cwd=SOURCE,
                          capture_output=True, text=True)
    with open(os.path.join(PEER, "spine.expected")) as f:
        check(proc.stdout == f.read(), "spine.R prints the committed output:\n" + proc.stderr)
    return 0


GROUPS = {"args": group_args, "pca": group_pca, "airquality": group_airquality, "fa": group_fa,
          "failures": group_failures, "show": group_show, "trace": group_trace,
          "pipe": group_pipe, "peer": group_peer}

if __name__ == "__main__":
    ZYRSTATS = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="spine_" + sys.argv[2] + "_", dir=os.getcwd())
    status = GROUPS[sys.argv[2]](work)
    if FAILURES:
        print("%d checks failed; files kept in %s" % (len(FAILURES), work))
        sys.exit(1)
    shutil.rmtree(work)
    sys.exit(status or 0)
