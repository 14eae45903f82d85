#!/usr/bin/env python3
"""The statistics methods at offsets and scales.

Usage: offsets_scales_check.py <zyrstats> [method ...]

Every numeric column of a small data set, one at a time and all together,
is shifted by 1e6, 1e9 and 1e12 and scaled by 2^40, 2^-40, 1e100, 1e-100,
1e200 and 1e-200, and the fields other than Y are scaled by 1e80 and 1e154
while Y is divided by as much; each statistics method runs on every such
data set that the mathematics says something of. A row
holds when the run's figures and output records equal the unit run's,
transformed as the mathematics says (a constant added to a column changes
only the figures that carry it; a scale moves each figure by the power of
the scales it carries), or when the run is refused with 7302 because a
figure of the transformed run is out of the double range. No run may end 0
with inf or nan in its result, output or trace. The unit values are
multiples of 1/64, so every shifted value is exact.
Exit 0 when every row holds, 1 otherwise.
"""
import math
import re
from fractions import Fraction
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import spine_check as base  # noqa: E402
from spine_check import check, read_cf  # noqa: E402

COLUMNS = ["X1", "X2", "X3", "Y"]
RECORDS = 24
WIDTH = 26
SHIFTS = [1e6, 1e9, 1e12]
SCALES = [2.0 ** 40, 2.0 ** -40, 1e100, 1e-100, 1e200, 1e-200]
OPPOSITE = [1e80, 1e154]
OUT_OF_RANGE = 7302
TRACE_LEVEL = 10
# Figures whose transformed value leaves this range may be refused.
LARGEST = 1e300
SMALLEST = 1e-300


def unit_rows():
    """Multiples of 1/64 from a fixed generator: X1..X3 in [0, 16), Y a
    noisy positive plane over them."""
    state = 12345
    rows = []
    for _ in range(RECORDS):
        values = []
        for _ in range(4):
            state = (1103515245 * state + 12345) % 2 ** 31
            values.append((state >> 8) % 1024 / 64.0)
        x1, x2, x3, noise = values
        y = 40.0 + 0.5 * x1 - 0.25 * x2 + 0.125 * x3 + (noise - 8.0) / 8.0
        rows.append([x1, x2, x3, math.floor(y * 64.0) / 64.0])
    return rows


def transforms():
    """(name, {column: (scale, shift)}) for every column and all of them."""
    for target in COLUMNS + ["all"]:
        columns = COLUMNS if target == "all" else [target]
        for c in SHIFTS:
            yield "%s+%g" % (target, c), {k: (ONE, c) for k in columns}
        for s in SCALES:
            yield "%s*%g" % (target, s), {k: (Fraction(s), 0.0) for k in columns}
    # The dependent field and the others at opposite ends of the range.
    for s in OPPOSITE:
        transform = {k: (Fraction(s), 0.0) for k in COLUMNS[:-1]}
        transform["Y"] = (Fraction(1 / s), 0.0)
        yield "X*%g,Y*%g" % (s, 1 / s), transform


def write_source(directory, name, rows):
    path = os.path.join(directory, name + ".dat")
    with open(path, "w") as f:
        for k, row in enumerate(rows):
            f.write("%-20s" % ("r%d" % k) + "".join("%*s" % (WIDTH, repr(v)) for v in row) + "\n")
    lines = ["data-source", "Input", "datatype UVXFILE", "datafiles 1", path,
             "recllen %d" % (20 + WIDTH * len(COLUMNS)), "datafields %d" % (len(COLUMNS) + 1),
             "Name", "cat single 1 1 20"]
    for k, column in enumerate(COLUMNS):
        lines += [column, "num single 1 %d %d" % (21 + WIDTH * k, 20 + WIDTH * (k + 1))]
    return lines + ["computed-fields 0", "record-filter-disjunctions 0"]


def transformed(rows, transform):
    return [[float(st(transform, c)[0]) * v + st(transform, c)[1] for c, v in zip(COLUMNS, row)]
            for row in rows]


def read_result(path):
    """{item: list of rows of floats} of a result file, and the same of half
    a unit of each figure's last written digit; strings are left out, a
    table is its rows below its heading and flags, one item a column."""
    items = {}
    units = {}

    def numbers(line):
        texts = line.split(",")
        return [float(v) for v in texts], [text_unit(v) for v in texts]
    with open(path) as f:
        lines = f.read().splitlines()
    k = 0
    while k < len(lines):
        parts = lines[k].split(",")
        name, kind = parts[0], parts[1]
        k += 1
        if kind == "array":
            if parts[2] != "string" and int(parts[3]) > 0:
                values, halves = numbers(lines[k])
                items[name], units[name] = [values], [halves]
            # The values' line follows also when there are none.
            k += 1
        elif kind == "matrix":
            rows = int(parts[3])
            read = [numbers(lines[k + r]) for r in range(rows)]
            items[name], units[name] = [v for v, _ in read], [h for _, h in read]
            k += rows
        elif kind == "table":
            rows = int(parts[2])
            heading = lines[k].split(",")
            body = [numbers(lines[k + 2 + r]) for r in range(rows)]
            for c, title in enumerate(heading):
                items["%s:%s" % (name, title or "#")] = [[v[c]] for v, _ in body]
                units["%s:%s" % (name, title or "#")] = [[h[c]] for _, h in body]
            k += 2 + rows
        elif kind in ("int", "real"):
            items[name], units[name] = [[float(parts[2])]], [[text_unit(parts[2])]]
    return items, units


# --- what each figure becomes ------------------------------------------------
# A rule maps an item (or an output field) to the transform its values take:
# (scale, shift) from the data's transform, or None for a figure that the
# mathematics does not move simply (it is not compared).

ONE = Fraction(1)
SAME = (ONE, 0.0)


def st(transform, column):
    """(scale, shift) of a column: scales are exact fractions, so that
    their products neither overflow nor vanish."""
    return transform.get(column, SAME)


def shifted(transform, columns):
    return any(st(transform, c)[1] != 0.0 for c in columns)


def uniform(transform):
    """A transform that treats every column alike (all, or no column)."""
    return len({st(transform, c) for c in COLUMNS}) == 1


def regression_rules(transform):
    sy, cy = st(transform, "Y")
    xs = ["X1", "X2", "X3"]

    def per_row(r, c):
        s = st(transform, xs[r])[0]
        return (sy / s, 0.0) if c in (0, 1) else SAME

    rules = {
        "LINR r squared": SAME, "LINR standard error": (sy, 0.0),
        "LINR regression durbin-watson probability": SAME,
        "LINR matrix": per_row,
        "LINR regression variable means": lambda r, c: st(transform, xs[c]),
        "LINR ANOVA": lambda r, c: (sy * sy, 0.0) if c in (1, 2) else SAME,
        "LINR model fitting:#": SAME, "LINR model fitting:Y": (sy, cy),
        "LINR model fitting:FITTED": (sy, cy),
    }
    for x in xs:
        rules["LINR model fitting:" + x] = st(transform, x)
    if not shifted(transform, xs):
        rules["LINR regression constant"] = lambda r, c: (sy, cy if c == 0 else 0.0)
    outputs = {"Y": (sy, cy), "FITTED": (sy, cy), "RESID": (sy, 0.0), "STDRES": SAME,
               "LMEAN": (sy, cy), "UMEAN": (sy, cy), "LIND": (sy, cy), "UIND": (sy, cy)}
    return rules, outputs


def intercept_check(unit, run, transform):
    """The constant of a regression whose independent variables moved:
    b0' = sy b0 + cy - sum b_j' c_j, to 1e-9 of the sizes that meet there."""
    if "LINR regression constant" not in unit or "LINR regression constant" not in run:
        return None
    sy, cy = st(transform, "Y")
    b = [row[0] for row in unit["LINR matrix"]]
    new = [sy * bj / st(transform, x)[0] for bj, x in zip(b, ["X1", "X2", "X3"])]
    shifts = [st(transform, x)[1] for x in ["X1", "X2", "X3"]]
    b0 = unit["LINR regression constant"][0][0]
    want = sy * b0 + cy - sum(n * c for n, c in zip(new, shifts))
    size = abs(sy * b0) + abs(cy) + sum(abs(n * c) for n, c in zip(new, shifts))
    got = run["LINR regression constant"][0][0]
    return abs(got - want) <= 1e-9 * size + 1e-12 * abs(want), "constant %r, not %r" % (got, want)


def factor_rules(transform):
    def covariance(r, c):
        return (st(transform, COLUMNS[r])[0] * st(transform, COLUMNS[c])[0], 0.0)
    rules = {"FAC_IA means of input variables": lambda r, c: st(transform, COLUMNS[c]),
             "FAC_IA covariances of variables": covariance}
    invariant = ["FAC_IA eigen values of variables", "FAC_IA correlations of variables",
                 "FAC_FA factor percentages", "FAC_FA factor eigenvectors",
                 "FAC_FA factor of variables", "FAC_FA communalities of variables",
                 "FAC_FR percentage of variance", "FAC_FR factors of variables",
                 "FAC_FR communalities of variables", "FAC_FR iterations",
                 "FAC_FS sorted factor loading of input variables",
                 "FAC_FS sorted correlations of input variables", "FAC_FREG regression matrix"]
    rules.update({item: SAME for item in invariant})
    return rules, {"FACT_001": SAME, "FACT_002": SAME}


def components_rules(matrix):
    def rules_of(transform):
        if matrix == 1 and not uniform(transform):
            return None
        s = st(transform, "Y")[0] if matrix == 1 else ONE
        def covariance(r, c):
            if matrix == 0:
                return SAME
            return (st(transform, COLUMNS[r])[0] * st(transform, COLUMNS[c])[0], 0.0)
        rules = {"PRIN variable correlations/covariance": covariance,
                 "PRIN principal attributes": lambda r, c: (s * s, 0.0) if c < 2 else SAME,
                 "PRIN eigen vector": SAME}
        outputs = {"COMP_00%d" % k: (s, 0.0) for k in range(1, 5)}
        return rules, outputs
    return rules_of


# The curve types whose coefficients a constant added to the series moves
# simply (the others take logarithms or reciprocals of the values), and how
# a scale moves a and b.
CURVE_SCALES = {0: (1, 1), 1: (1, 0), 2: (1, 0), 3: (1, 1), 4: (-1, -1), 5: (-1, -1), 6: (1, 1)}


def curve_rules(curve_type):
    def rules_of(transform):
        if any(c != "Y" for c in transform):
            return None
        s, c = st(transform, "Y")
        if c != 0.0 and curve_type not in (0, 3, 6):
            return None
        pa, pb = CURVE_SCALES[curve_type]
        # The best fit must stay the same curve (for this series the
        # hyperbola); its coefficients move as the line's, the cubic's c and
        # d with the scale.
        pc = 1 if curve_type == 6 else 0
        rules = {"UNIC correlation": SAME, "UNIC standard deviation": (s, 0.0),
                 "UNIC curve type": SAME,
                 "UNIC equation coefficients":
                     lambda r, k: [(s ** pa, c), (s ** pb, 0.0), (s ** pc, 0.0), (s ** pc, 0.0)][k],
                 "UNIC curve fitting:PERIOD": SAME, "UNIC curve fitting:Y": (s, c),
                 "UNIC curve fitting:FITTED": (s, c), "UNIC auto correlation": SAME}
        outputs = {"PERIOD": SAME, "Y": (s, c), "FITTED": (s, c), "RESIDUAL": (s, 0.0)}
        return rules, outputs
    return rules_of


def lr_part(name, mode="training", training=None, origin=0):
    lines = ["LinearRegression", mode, "0", "4", "Y", "X1", "X2", "X3", "%d 0.95 1" % origin,
             name + ".cf"]
    if training is not None:
        lines.append(training)
    return lines + ["FITTED", "RESID", "STDRES", "LMEAN", "UMEAN", "LIND", "UIND", "1", "Name"]


def fa_part(name, mode="training", training=None):
    lines = ["FactorAnalysis", mode, "4"] + COLUMNS + ["0", "2", "85.0", "2", "1", "1",
                                                        name + ".cf"]
    if training is not None:
        lines.append(training)
    return lines + ["FACT_", "1", "Name"]


def pca_part(matrix):
    return lambda name: (["PrincipalComponent", "4"] + COLUMNS +
                         [str(matrix), name + ".cf", "COMP_", "1", "Name"])


def curve_part(curve_type):
    return lambda name: ["UnivariateCurveFit", "Y", "0", str(curve_type), "0", "0", name + ".cf",
                         "PERIOD", "Y", "FITTED", "RESIDUAL", "1", "Name"]


# name, method number, parameter part, rules, and the part of the
# application of the trained result (None: the method has none).
METHODS = [("regression", 5, lr_part, regression_rules,
            lambda name, training: lr_part(name, "application", training)),
           ("factors", 1, fa_part, factor_rules,
            lambda name, training: fa_part(name, "application", training)),
           ("components", 2, pca_part(0), components_rules(0), None),
           ("covariance components", 2, pca_part(1), components_rules(1), None)]
METHODS += [("curve %d" % t, 6, curve_part(t), curve_rules(t), None) for t in range(7)]
# Through the origin a constant added to a field changes the model; scales
# move it as they move the model with a constant.
METHODS.append(("origin regression", 5, lambda name: lr_part(name, origin=1),
                lambda transform: None if shifted(transform, COLUMNS) else
                regression_rules(transform), None))


# --- comparing --------------------------------------------------------------

def text_unit(text):
    """Half a unit in the last printed digit of a number's text."""
    text = text.strip()
    mantissa, _, exponent = text.lower().partition("e")
    digits = mantissa.lstrip("+-")
    decimals = len(digits.partition(".")[2])
    return 0.5 * 10.0 ** (int(exponent or 0) - decimals)


def holdable(value, scale, shift):
    if value == 0.0 or scale == 1 or shift != 0.0:
        return True
    size = abs(Fraction(value) * scale)
    return Fraction(SMALLEST) < size < Fraction(LARGEST)


def close(got, unit_value, scale, shift, column_size, slack):
    want = float(Fraction(unit_value) * scale) + shift
    size = max(abs(want), float(abs(Fraction(column_size) * scale)), abs(shift))
    return abs(got - want) <= 1e-9 * size + slack


def compare(what, unit, run, rules, slack_of):
    """Failures of one result (or output) against the unit one's."""
    failures = []
    out_of_range = []
    for item, rule in rules.items():
        if item not in unit:
            continue
        rows = unit[item]
        got = run.get(item)
        columns = max(len(r) for r in rows)
        sizes = [max(abs(r[c]) for r in rows if c < len(r) and r[c] is not None)
                 for c in range(columns)]
        if item in WHOLE_ITEMS:
            sizes = [max(sizes)] * columns
        for r, row in enumerate(rows):
            for c, v in enumerate(row):
                scale, shift = rule(r, c) if callable(rule) else rule
                if not holdable(v, scale, shift):
                    out_of_range.append(item)
                    continue
                if got is None or r >= len(got) or c >= len(got[r]):
                    failures.append("%s: %s missing" % (what, item))
                    continue
                if v is None or got[r][c] is None:
                    if (v is None) != (got[r][c] is None):
                        failures.append("%s: %s[%d] missing in one run only" % (what, item, r))
                    continue
                if not close(got[r][c], v, scale, shift, sizes[c], slack_of(item, r, c, scale)):
                    failures.append("%s: %s[%d][%d] = %r, unit %r" % (what, item, r, c,
                                                                      got[r][c], v))
    return failures, out_of_range


class Method:
    def __init__(self, directory, spec):
        self.directory = directory
        self.name, self.number, self.part, self.rules, self.application = spec

    def run(self, label, rows):
        name = "%s_%s" % (self.name.replace(" ", "_"), label.replace(",", "_").replace("-", "m"))
        source = write_source(self.directory, name, rows)
        # The deepest trace, so that every traced figure is looked at too.
        par = base.parameter_file(self.directory, self.part(name), source, name=name,
                                  trace=TRACE_LEVEL)
        run = base.zyrstats(self.directory, par, self.number, name)
        result = os.path.join(self.directory, name + ".cf")
        run.result, run.units = ({}, {}) if run.rc != 0 or not os.path.exists(result) else \
            read_result(result)
        run.texts = {}
        if run.rc == 0 and os.path.exists(result):
            with open(result) as f:
                run.texts["result"] = f.read()
        run.outputs = self.outputs(run)
        run.applied = None
        if self.application is not None and run.rc == 0:
            applied = name + "_app"
            par = base.parameter_file(self.directory, self.application(applied, result), source,
                                      name=applied, trace=TRACE_LEVEL)
            run.applied = base.zyrstats(self.directory, par, self.number, applied)
            run.applied.outputs = self.outputs(run.applied)
        return run

    def outputs(self, run):
        if run.rc != 0 or not run.text(".out.par"):
            return {}
        names = [line for line in run.text(".out.par").splitlines()
                 if line in ("Y", "FITTED", "RESID", "STDRES", "LMEAN", "UMEAN", "LIND", "UIND",
                             "FACT_001", "FACT_002", "COMP_001", "COMP_002", "COMP_003",
                             "COMP_004", "PERIOD", "RESIDUAL")]
        names = list(dict.fromkeys(names))
        texts = self.output_texts(run, names)
        return {n: [[float(t)] if t else [None] for t in column] for n, column in texts.items()}

    @staticmethod
    def output_texts(run, names):
        run.output_text = base.score_texts(run, names)
        return run.output_text


def non_finite(run):
    """Where a run that ended 0 let an inf or a nan out."""
    if run.rc != 0:
        return []
    places = []
    for what, text in (("result", run.texts.get("result", "")), ("output", run.text(".out.dat")),
                       ("trace", run.text(".trc"))):
        if NON_FINITE.search(text):
            places.append(what)
    return places


# inf, -inf, infinity or nan as a word of its own (not inside a name).
NON_FINITE = re.compile(r"(?<![A-Za-z0-9_])[-+]?(inf(inity)?|nan)(?![A-Za-z0-9_])", re.IGNORECASE)


# Items whose columns are differences of the others (a communality less the
# rotated one): they are judged against the size of the whole item.
WHOLE_ITEMS = {"FAC_FR communalities of variables"}


def stored_slack(unit, transform):
    """An application reads the trained figures with the fifteen digits the
    result file gives them: at an offset c of an input the stored means and
    constant carry 1e-15 c, which a score or prediction meets divided by
    the inputs' spread."""
    shift = max([abs(st(transform, c)[1]) for c in COLUMNS] + [0.0])
    if shift == 0.0:
        return 0.0
    spread = min(statistics.pstdev([row[k] for row in unit.rows]) for k in range(len(COLUMNS)))
    size = max(abs(v[0]) for column in unit.applied.outputs.values() for v in column
               if v[0] is not None)
    return 1e-14 * shift * len(COLUMNS) * size / spread


def check_row(method, unit, label, transform):
    spec = method.rules(transform)
    if spec is None:
        return 0
    rules, outputs = spec
    run = method.run(label, transformed(unit.rows, transform))
    where = "%s %s" % (method.name, label)
    bad = non_finite(run)
    check(not bad, "%s: exit 0 with inf or nan in its %s" % (where, ", ".join(bad)))
    failures, out_of_range = [], []

    def slack(texts_unit, texts_run):
        def of(item, r, c, scale):
            return 0.0
        return of

    if run.rc == 0:
        f, o = compare("result", unit.result, run.result, rules,
                       lambda item, r, c, scale: result_slack(unit, run, item, r, c, scale))
        failures += f
        out_of_range += o
        if "LINR regression constant" not in rules:
            verdict = intercept_check(unit.result, run.result, transform)
            if verdict is not None and not verdict[0]:
                failures.append("result: " + verdict[1])
        shift = max(abs(st(transform, c)[1]) for c in COLUMNS)
        f, o = compare("output", unit.outputs, run.outputs, outputs,
                       lambda item, r, c, scale: output_slack(unit, run, item, r, scale, shift))
        failures += f
        out_of_range += o
        if run.applied is not None and unit.applied is not None:
            fitted = {k: v for k, v in outputs.items()
                      if k in ("FITTED", "FACT_001", "FACT_002")}
            check(run.applied.rc == 0, "%s: the application ended %d (last message %s)"
                  % (where, run.applied.rc, run.applied.last_message()))
            stored = stored_slack(unit, transform)
            f, o = compare("application", unit.applied.outputs, run.applied.outputs, fitted,
                           lambda item, r, c, scale: output_slack(unit.applied, run.applied,
                                                                  item, r, scale) + stored)
            failures += f
            out_of_range += o
    else:
        # The refusal must name a figure out of range, and only where one is.
        _, out_of_range = compare("result", unit.result, {}, rules, lambda *a: 0.0)
        _, o = compare("output", unit.outputs, {}, outputs, lambda *a: 0.0)
        out_of_range += o
        check(out_of_range and run.last_message() == OUT_OF_RANGE,
              "%s: refused (exit %d, last message %s) although %s"
              % (where, run.rc, run.last_message(),
                 "every figure is in range" if not out_of_range else "not with 7302"))
        return 1
    if out_of_range:
        failures.append("ended 0 although %s cannot be held" % ", ".join(sorted(set(out_of_range))))
    if failures:
        check(False, "%s: %d figures differ, first %s" % (where, len(failures), failures[0]))
    return 1


def printed(run, item):
    return None


def result_slack(unit, run, item, r, c, scale):
    # Figures written with few digits (R squared, standard error, curve
    # correlation) carry half a unit of their last digit.
    try:
        return unit.units[item][r][c] * float(abs(scale)) + run.units[item][r][c]
    except (KeyError, IndexError):
        return 0.0


# Output fields that are the difference of the observed value and a fitted
# one that carries the offset (the curve's residual): they hold that
# fitted value's rounding, a unit in the last place of the offset.
DIFFERENCES = {"RESIDUAL"}


def output_slack(unit, run, item, r, scale, shift=0.0):
    a = unit.output_text.get(item, [])
    b = run.output_text.get(item, [])
    slack = 2.0 * math.ulp(shift) if item in DIFFERENCES else 0.0
    if r < len(a) and a[r]:
        slack += text_unit(a[r]) * float(abs(scale))
    if r < len(b) and b[r]:
        slack += text_unit(b[r])
    return slack


def peer_check(directory):
    """The regression's unit run and the runs whose fields sit at opposite
    ends of the range against R's lm on the same data."""
    R = base.peer_values("offsets_scales.expected")
    method = Method(directory, METHODS[0])
    unit = unit_rows()
    for label, s in (("unit", 1.0), ("opposite1e80", 1e80)):
        transform = {c: (Fraction(s), 0.0) for c in COLUMNS[:-1]}
        transform["Y"] = (Fraction(1 / s), 0.0)
        run = method.run("peer_" + label, transformed(unit, transform))
        if not check(run.rc == 0, "%s against R: exit %d, last message %s"
                     % (label, run.rc, run.last_message())):
            continue
        res = run.result
        got = {"coef": [row[0] for row in res["LINR matrix"]],
               "se": [row[1] for row in res["LINR matrix"]],
               "constant": res["LINR regression constant"][0]}
        for key, values in got.items():
            if label != "unit" and key == "se":
                # lm's standard errors of the slopes underflow there (see
                # the R script); the table holds them to the unit run.
                continue
            want = R["%s.%s" % (label, key)]
            check(len(values) == len(want) and
                  all(abs(g - w) <= 1e-9 * abs(w) for g, w in zip(values, want)),
                  "%s %s against R: %r, not %r" % (label, key, values, want))
        # R squared and the standard error are written with six digits.
        for key, item in (("rsquared", "LINR r squared"), ("sigma", "LINR standard error")):
            want = R["%s.%s" % (label, key)][0]
            got_value = res[item][0][0]
            check(abs(got_value - want) <= 5e-6 * abs(want),
                  "%s %s against R: %r, not %r" % (label, key, got_value, want))


def constant_check(directory):
    """Constancy is judged at any size: a dependent field with one value
    everywhere is refused (7280), a constant field of the factors is left
    out (7231), whatever the value; the rows above vary and are not."""
    unit = unit_rows()
    for value in (0.0, 1e-200, 1e12, 1e200, -1.7e308):
        rows = [row[:-1] + [value] for row in unit]
        for spec, number in ((METHODS[0], 7280), (METHODS[1], 7231)):
            method = Method(directory, spec)
            run = method.run("constant_%g" % value, rows)
            if number == 7280:
                check(run.rc != 0 and run.last_message() == 7280,
                      "%s with Y = %g everywhere: exit %d, last message %s"
                      % (spec[0], value, run.rc, run.last_message()))
            else:
                check(run.rc == 0 and 7231 in run.numbers(),
                      "%s with Y = %g everywhere: exit %d, messages %s"
                      % (spec[0], value, run.rc, run.numbers()))


def tiny_first_check(directory):
    """A field whose first value is near 0 (1e-300, the smallest subnormal)
    and whose others are not gives the figures of the same data with an
    exact 0 there: the field's unit must follow its larger values."""
    for spec in METHODS[:4]:
        method = Method(directory, spec)
        rules, outputs = spec[3]({})
        runs = []
        for first in (0.0, 1e-300, 5e-324):
            rows = [list(row) for row in unit_rows()]
            rows[0][0] = first
            runs.append(method.run("first_%g" % first, rows))
        zero = runs[0]
        for run in runs[1:]:
            where = "%s with a first value near 0 (%s)" % (spec[0], run.name)
            if not check(run.rc == 0 and zero.rc == 0, "%s: exit %d" % (where, run.rc)):
                continue
            failures = compare("result", zero.result, run.result, rules, lambda *a: 0.0)[0]
            failures += compare("output", zero.outputs, run.outputs, outputs,
                                lambda item, r, c, scale: output_slack(zero, run, item, r,
                                                                       scale))[0]
            check(not failures, "%s: %d figures differ, first %s"
                  % (where, len(failures), failures[:1]))


def main(directory, wanted):
    rows = unit_rows()
    count = 0
    for spec in METHODS:
        if wanted and spec[0].split()[0] not in wanted:
            continue
        method = Method(directory, spec)
        unit = method.run("unit", rows)
        unit.rows = rows
        if not check(unit.rc == 0 and unit.last_message() == 7401,
                     "%s: the unit run ended %d, last message %s"
                     % (method.name, unit.rc, unit.last_message())):
            continue
        for label, transform in transforms():
            count += check_row(method, unit, label, transform)
    if not wanted or "regression" in wanted:
        peer_check(directory)
        constant_check(directory)
        tiny_first_check(directory)
    print("%d rows" % count)
    return 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--rows"]:
        # The unit data for tests/stats/peer/offsets_scales.R.
        print(",".join(COLUMNS))
        for row in unit_rows():
            print(",".join(repr(v) for v in row))
        sys.exit(0)
    base.ZYRSTATS = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="offsets_scales_", dir=os.getcwd())
    status_code = main(work, sys.argv[2:])
    if base.FAILURES:
        print("%d checks failed; files kept in %s" % (len(base.FAILURES), work))
        sys.exit(1)
    shutil.rmtree(work)
    sys.exit(status_code)
