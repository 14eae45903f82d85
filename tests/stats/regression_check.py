#!/usr/bin/env python3
"""End-to-end checks of the regression method of the statistics program.

Usage: regression_check.py <zyrstats> <group>

Each group runs zyrstats <parfile> 5 on R's public data sets (flat files in
tests/stats/data) and compares exit status, messages, trace, status file,
result file and output records with R's figures in
tests/stats/peer/regression.expected (written by tests/stats/peer/regression.R).
Exit 0 when every check holds, 1 otherwise, 77 to skip.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import spine_check as base  # noqa: E402
from spine_check import check, read_cf, read_scores  # noqa: E402

DATA = base.DATA
PEER = base.PEER

STACKLOSS = ["Air.Flow", "Water.Temp", "Acid.Conc.", "stack.loss"]
SWISS = ["Fertility", "Agriculture", "Examination", "Education", "Catholic", "Infant.Mortality"]
OUTPUTS = ["FITTED", "RESID", "STDRES", "LMEAN", "UMEAN", "LIND", "UIND"]


def expected():
    values = {}
    with open(os.path.join(PEER, "regression.expected")) as f:
        for line in f:
            parts = line.split()
            values[parts[0]] = [float(v) for v in parts[1:]]
    return values


def close(a, b, rel, absolute=0.0):
    return a is not None and abs(a - b) <= max(rel * abs(b), absolute)


def all_close(got, want, rel, absolute=0.0):
    return len(got) == len(want) and all(close(g, w, rel, absolute) for g, w in zip(got, want))


def lr_part(selected, mode="training", origin=0, level=0.95, lag="1", result="lr.cf",
            training=None, outputs=OUTPUTS, additional=("Name",), ordered=()):
    lines = ["LinearRegression", mode, str(len(ordered))] + list(ordered)
    lines += [str(len(selected))] + list(selected)
    lines += ["%s %r %s" % (origin, level, lag), result]
    if training is not None:
        lines.append(training)
    lines += list(outputs) + [str(len(additional))] + list(additional)
    return lines


def source_with(path, columns, categorical=()):
    """The flat-file data source with some one-character columns read as
    categorical (the value's last position of its right-aligned column)."""
    lines = base.data_source(path, columns)
    for k, column in enumerate(columns):
        if column in categorical:
            i = lines.index(column)
            lines[i + 1] = "cat single 1 %d %d" % (32 + 12 * k, 32 + 12 * k)
    return lines


def run_lr(directory, part, source, name, options=None, output=True, trace=1):
    par = base.parameter_file(directory, part, source, output=output, trace=trace, name=name)
    if options is not None:
        with open(par) as f:
            lines = f.read().splitlines()
        i = lines.index("mining-class-type 44") + 1
        lines[i:i] = ["options 0", options]
        with open(par, "w") as f:
            f.write("\n".join(lines) + "\n")
    return base.zyrstats(directory, par, 5, name)


def status(run):
    lines = run.text(".sts").splitlines()
    return {"phase": lines[3], "quality": (lines[6], lines[7]), "message": lines[8],
            "insert": lines[9] if len(lines) > 9 else ""}


def output_fields(run):
    """The names of the output record's fields, from the output-parameter file."""
    lines = run.text(".out.par").splitlines()
    i = lines.index("datatype UVXFILE")
    count = int(lines[i + 4].split()[1])
    return [lines[i + 5 + 2 * k] for k in range(count)]


def cf(run, name):
    return read_cf(os.path.join(run.directory, name))


# --- groups -----------------------------------------------------------------

def group_stackloss(directory):
    R = expected()
    source = base.data_source(os.path.join(DATA, "stackloss.dat"), STACKLOSS)
    run = run_lr(directory, lr_part(["stack.loss", "Air.Flow", "Water.Temp", "Acid.Conc."],
                                    ordered=["Name"], additional=("Name", "Absent")),
                 source, "sl")
    check(run.rc == 0 and run.last_message() == 7401, "stackloss run: %d" % run.rc)
    listing = "\n".join([
        " ", "Linear Regression ", "", "Use mode: training",
        "Ordered by Fields            : ", "     Name",
        "Dependent Variable         : ", "     stack.loss",
        "Independent Variables      : ", "     Air.Flow", "     Water.Temp", "     Acid.Conc.",
        "Through origin?            : No", "Confidence interval level  : 0.95",
        "Lag for Durbin-Watson      : 1", "Result File Name: lr.cf",
        "Fitted field name: FITTED", "Residual field name: RESID",
        "Standard residual field name: STDRES", "Lower mean field name: LMEAN",
        "Upper mean field name: UMEAN", "Lower individual field name: LIND",
        "Upper individual field name: UIND", "Additional output fields: ", "     Name",
        "     Absent", ""])
    check(run.stdout.endswith(listing), "show listing:\n" + run.stdout[-900:])
    check(output_fields(run) == ["Name"] + ["stack.loss"] + OUTPUTS,
          "output fields (an absent additional field is left out): %s" % output_fields(run))
    res = cf(run, "lr.cf")
    check(res["LINR matrix names"] == ["Air.Flow", "Water.Temp", "Acid.Conc."], "row names")
    m = res["LINR matrix"]
    for column, key in enumerate(["coef", "se", "beta", "F"]):
        check(all_close([row[column] for row in m], R["stackloss." + key], 1e-9),
              "LINR matrix %s: %s" % (key, [row[column] for row in m]))
    check(all_close([row[4] for row in m], R["stackloss.Fprob"], 0, 1e-12),
          "F probabilities are 2*pt(-|t|, 17)")
    check(all_close(res["LINR regression constant"], R["stackloss.constant"], 1e-9),
          "constant and its standard error")
    anova = res["LINR ANOVA"]
    check(all_close(anova[0][:4], R["stackloss.anova.regression"][:4], 1e-9) and
          close(anova[0][4], R["stackloss.anova.regression"][4], 0, 1e-12),
          "ANOVA regression row %s" % anova[0])
    check(all_close(anova[1][:3], R["stackloss.anova.residual"], 1e-9), "ANOVA residual row")
    check(all_close(anova[2][:2], R["stackloss.anova.total"], 1e-9), "ANOVA total row")
    check(res["LINR r squared"] == 0.913577, "r squared %s" % res["LINR r squared"])
    # The standard error divides by the residual degrees of freedom
    # (N + 1 would give 2.85108).
    check(res["LINR standard error"] == 3.24336, "standard error %s" % res["LINR standard error"])
    dw = res["LINR regression durbin-watson probability"]
    check(dw[0] == 1 and close(dw[1], R["stackloss.durbinwatson"][0], 1e-12), "Durbin-Watson %s" % dw)
    st = status(run)
    check(st["quality"] == ("7422", "0.913577"), "status quality %s" % (st["quality"],))
    check(st["message"] == "7423" and st["insert"] == "0.898326", "status message %s" % st)
    out = read_scores(run, ["stack.loss"] + OUTPUTS)
    for field, key in [("FITTED", "fitted"), ("LMEAN", "lowermean"), ("UMEAN", "uppermean"),
                       ("LIND", "lowerindividual"), ("UIND", "upperindividual"),
                       ("STDRES", "rstandard")]:
        check(all_close(out[field], R["stackloss." + key], 1e-8), "output %s: %s" % (field, out[field][:3]))
    check(all_close([o - f for o, f in zip(out["stack.loss"], out["FITTED"])], out["RESID"], 1e-9, 1e-9),
          "residual = observed - fitted")

    # Application with the trained result on the same file.
    # The dependent line is consumed even when it is empty.
    app = run_lr(directory, lr_part(["", "Air.Flow", "Water.Temp", "Acid.Conc."],
                                    mode="application", result="unused.cf", training="lr.cf",
                                    outputs=["PRED", "R", "S", "LM", "UM", "LI", "UI"]),
                 source, "app")
    check(app.rc == 0 and app.last_message() == 7401, "application run: %d" % app.rc)
    check("Independent Variables      : \n     Air.Flow\n     Water.Temp\n     Acid.Conc.\n"
          in app.stdout, "application lists the independent variables")
    fields = output_fields(app)
    check(fields == ["Name", "PRED"], "application records hold the additional fields and the fitted value: %s" % fields)
    pred = read_scores(app, ["PRED"])["PRED"]
    check(all_close(pred, R["stackloss.fitted"], 1e-9), "application reproduces the fitted values")
    check(not os.path.exists(os.path.join(directory, "lr2.cf")), "application writes no result")
    return 0


def group_origin(directory):
    R = expected()
    source = base.data_source(os.path.join(DATA, "stackloss.dat"), STACKLOSS)
    run = run_lr(directory, lr_part(["stack.loss", "Air.Flow", "Water.Temp", "Acid.Conc."],
                                    origin=1, level=0.0, lag="0", result="origin.cf"),
                 source, "origin")
    check(run.rc == 0, "through-origin run: %d" % run.rc)
    res = cf(run, "origin.cf")
    m = res["LINR matrix"]
    for column, key in enumerate(["coef", "se", "beta", "F"]):
        check(all_close([row[column] for row in m], R["origin." + key], 1e-9),
              "through origin %s: %s" % (key, [row[column] for row in m]))
    check(res["LINR regression constant"] == [0.0, 0.0], "the constant is (0, 0)")
    anova = res["LINR ANOVA"]
    check(all_close(anova[0][:2], R["origin.anova.regression"][:2], 1e-9), "regression sum of squares")
    check(all_close(anova[1][:3], R["origin.anova.residual"], 1e-9), "residual row %s" % anova[1])
    check(all_close(anova[2][:2], R["origin.anova.total"], 1e-9), "total row %s" % anova[2])
    check(res["LINR regression durbin-watson probability"] == [0.0, 0.0], "lag 0 gives 0")
    # Level 0: the additional fields, the dependent value and the fitted value.
    fields = output_fields(run)
    check(fields == ["Name", "stack.loss", "FITTED"], "level 0 output fields: %s" % fields)
    # A record without independent values: left out of the fit, no
    # prediction in the model-fitting table, but a fitted value from the
    # means in the output records.
    rows = [("r%d" % k, [1 + k + (k * k) % 3, k, (k * 7) % 5]) for k in range(1, 13)]
    rows.append(("bare", [9, "NA", "NA"]))
    path = base.write_data(directory, "holes.dat", rows)
    holes = run_lr(directory, lr_part(["Y", "A", "B"], result="holes.cf"),
                   base.data_source(path, ["Y", "A", "B"]), "holes")
    check(holes.rc == 0, "run with a record without independent values: %d" % holes.rc)
    res = cf(holes, "holes.cf")
    check(res["LINR ANOVA"][2][0] == 11, "12 records fitted: %s" % res["LINR ANOVA"][2])
    with open(os.path.join(directory, "holes.cf")) as f:
        lines = f.read().splitlines()
    at = [k for k, line in enumerate(lines) if line.startswith("LINR model fitting,table")][0]
    last = lines[at + 3 + 12].split(",")
    check(last[0] == "13" and float(last[2]) > 1.79e308, "the table has no prediction for it: %s" % last)
    fitted = read_scores(holes, ["FITTED"])["FITTED"]
    means = res["LINR regression variable means"]
    coef = [row[0] for row in res["LINR matrix"]]
    want = res["LINR regression constant"][0] + sum(c * m for c, m in zip(coef, means))
    check(close(fitted[12], want, 1e-9), "its fitted value is that of the means: %s" % fitted[12])

    # No output part: the result and no records.
    bare = run_lr(directory, lr_part(["stack.loss", "Air.Flow"], result="bare.cf"), source,
                  "bare", output=False)
    check(bare.rc == 0 and os.path.exists(os.path.join(directory, "bare.cf")) and
          not os.path.exists(os.path.join(directory, "bare.out.dat")),
          "without an output part the result is written and no records")
    return 0


def group_cars(directory):
    R = expected()
    source = base.data_source(os.path.join(DATA, "cars.dat"), ["speed", "dist"])
    run = run_lr(directory, lr_part(["dist", "speed"], result="cars.cf"), source, "cars",
                 options="-poly 2")
    check(run.rc == 0, "cars run: %d" % run.rc)
    trace = run.trace_lines()
    at = [k for k, line in enumerate(trace) if line.endswith("upper outlier:")]
    check(len(at) == 1 and trace[at[0] + 1].endswith(" 120"), "120 is traced as an upper outlier")
    check("Stepwise Polynomial Regression \n\nr squared - maximum fitting\n" in run.stdout,
          "show: the title and the model type")
    res = cf(run, "cars.cf")
    check(res["LINR matrix names"] == ["speed", "speed **2"], "rows %s" % res["LINR matrix names"])
    check(all_close([row[0] for row in res["LINR matrix"]], R["cars.coef"], 1e-9), "cars coefficients")
    check(close(res["LINR regression constant"][0], R["cars.constant"][0], 1e-9), "cars constant")
    check(close(res["LINR r squared"], R["cars.rsquared"][0], 1e-6), "cars R squared %s" % res["LINR r squared"])
    check(status(run)["insert"] == "%.6g" % R["cars.adjusted"][0], "adjusted R squared %s" % status(run))
    # The first-power coefficients through lm() of the clipped value.
    check(abs(R["cars.bound"][0] - 119.511146600583) < 1e-9, "clipping bound")
    echo = run_lr(directory, lr_part(["dist", "speed"], mode="test", training="x.cf"), source,
                  "carsecho", options="-poly 2")
    check(status(echo)["message"] == "2099" and status(echo)["insert"] == "-poly 2",
          "the echo is -poly 2: %s" % status(echo))
    return 0


def group_mtcars(directory):
    R = expected()
    columns = base.COLUMNS["mtcars.dat"]
    source = source_with(os.path.join(DATA, "mtcars.dat"), columns, categorical=("cyl",))
    run = run_lr(directory, lr_part(["mpg", "cyl", "wt"], result="mt.cf", level=0.9), source, "mt",
                 trace=9)
    check(run.rc == 0, "mtcars run: %d" % run.rc)
    res = cf(run, "mt.cf")
    check(res["LINR matrix names"] == ["wt", "cyl(4)", "cyl(8)"], "rows %s" % res["LINR matrix names"])
    check(all_close([row[0] for row in res["LINR matrix"]], R["mtcars.coef"], 1e-9), "mtcars coefficients")
    check(all_close([row[1] for row in res["LINR matrix"]], R["mtcars.se"], 1e-9), "mtcars standard errors")
    check(close(res["LINR regression constant"][0], R["mtcars.constant"][0], 1e-9), "mtcars constant")
    check(res["LINR r squared"] == 0.837433, "mtcars R squared %s" % res["LINR r squared"])
    check(res["LINR member name of variable"] == ["", "4", "8"], "members %s" % res["LINR member name of variable"])
    # Application reads the groups back: member 6 maps to no column.
    app = run_lr(directory, lr_part(["mpg", "wt", "cyl"], mode="application", result="unused.cf",
                                    training="mt.cf", outputs=["PRED", "R", "S", "LM", "UM", "LI", "UI"]), source, "mtapp")
    check(app.rc == 0, "mtcars application: %d" % app.rc)
    pred = read_scores(app, ["PRED"])["PRED"]
    fitted = read_scores(run, ["FITTED"])["FITTED"]
    check(all_close(pred, fitted, 1e-9), "application predictions equal the fitted values")
    return 0


def group_swiss(directory):
    R = expected()
    source = base.data_source(os.path.join(DATA, "swiss.dat"), SWISS)
    run = run_lr(directory, lr_part(SWISS, result="sw.cf"), source, "sw", options="-stepwise 0.05")
    check(run.rc == 0, "swiss run: %d" % run.rc)
    adds = [line.split("ADD -> ")[1].split()[0] for line in run.trace_lines() if "ADD -> " in line]
    check(adds == ["3", "4", "5", "1"], "additions %s" % adds)
    check([int(v) for v in R["swiss.order"]] == [int(a) for a in adds], "R's add1/drop1 replay agrees")
    check(not any("REMOVE <- " in line for line in run.trace_lines()), "no removal")
    res = cf(run, "sw.cf")
    check(res["LINR matrix names"] == ["Agriculture", "Education", "Catholic", "Infant.Mortality"],
          "terms %s" % res["LINR matrix names"])
    want = R["swiss.coef"]
    got = [row[0] for row in res["LINR matrix"]]
    by_name = dict(zip(res["LINR matrix names"], got))
    check(close(res["LINR regression constant"][0], want[0], 1e-9) and
          all_close([by_name[n] for n in ["Education", "Catholic", "Infant.Mortality", "Agriculture"]],
                    want[1:], 1e-9), "swiss coefficients %s" % got)
    return 0


def group_options(directory):
    source = base.data_source(os.path.join(DATA, "stackloss.dat"), STACKLOSS)
    part = lr_part(["stack.loss", "Air.Flow"], mode="test", training="x.cf")
    cases = [
        # option string, title, model-type lines, echo
        (None, "Linear Regression ", [], None),
        ("-poly", "Stepwise Polynomial Regression ", ["r squared - maximum fitting"], "-poly 3"),
        ("-poly 9", "Stepwise Polynomial Regression ", ["r squared - maximum fitting"], "-poly 3"),
        ("-poly 0.5", "Stepwise Polynomial Regression ", ["r squared - maximum fitting"], "-poly 3"),
        ("-poly 2.9", "Stepwise Polynomial Regression ", ["r squared - maximum fitting"], "-poly 2"),
        ("-polyopt 7", "Stepwise Polynomial Regression ",
         ["adjusted r squared - model optimization"], "-polyopt 7"),
        ("-stepwise 1", "Linear Regression ", ["stepwise model", "  Probability in level  : 0.5",
                                               "  Probability out level : 0.5"], "-stepwise 0.5"),
        ("-stepwise 0.05", "Linear Regression ", ["stepwise model", "  Probability in level  : 0.05",
                                                  "  Probability out level : 0.05"], "-stepwise 0.05"),
        ("-opt 0.1 -poly 4", "Linear Regression ", ["adjusted r squared - model optimization"],
         "-opt 0.1"),
        ("-removetrend", "Linear Regression ", [], None),
    ]
    for k, (options, title, lines, echo) in enumerate(cases):
        run = run_lr(directory, part, source, "opt%d" % k, options=options, trace=0)
        shown = run.stdout.splitlines()
        check(shown[:3] == [" ", title, ""], "%s: title %s" % (options, shown[:3]))
        check(shown[3:3 + len(lines)] == lines and shown[3 + len(lines)] == "Use mode: test",
              "%s: model type lines %s" % (options, shown[3:6]))
        st = status(run)
        if echo is None:
            check(st["message"] != "2099", "%s: no echo" % options)
        else:
            check(st["message"] == "2099" and st["insert"] == echo, "%s: echo %s" % (options, st))
        check(run.last_message() == 7270, "%s: test mode is refused" % options)

    # Durbin-Watson lags against 40 records.
    rows = [("r%d" % k, [k, 3 + 2 * k + ((k * 7) % 5) - 2]) for k in range(1, 41)]
    path = base.write_data(directory, "forty.dat", rows)
    forty = base.data_source(path, ["x", "y"])
    too_far = run_lr(directory, lr_part(["y", "x"], lag="11", result="dw11.cf"), forty, "dw11")
    check(too_far.rc == 0 and too_far.last_message() == 7401, "lag 11 still ends with 7401")
    check(7241 in too_far.numbers(), "lag 11 reports 7241")
    check(cf(too_far, "dw11.cf")["LINR regression durbin-watson probability"] == [11.0, 0.0],
          "lag 11 writes 0")
    ten = run_lr(directory, lr_part(["y", "x"], lag="10", result="dw10.cf"), forty, "dw10")
    e = read_scores(ten, ["RESID"])["RESID"]
    want = sum((e[t] - e[t - 10]) ** 2 for t in range(10, 40)) / sum(v * v for v in e)
    got = cf(ten, "dw10.cf")["LINR regression durbin-watson probability"]
    check(got[0] == 10 and close(got[1], want, 1e-9), "lag 10 statistic %s, want %r" % (got, want))
    return 0


def group_failures(directory):
    source = base.data_source(os.path.join(DATA, "stackloss.dat"), STACKLOSS)
    sel = ["stack.loss", "Air.Flow", "Water.Temp"]
    two = base.write_data(directory, "two.dat", [("r1", [1, 2, 3]), ("r2", [2, 3, 5]),
                                                 ("r3", ["NA", 1, 1]), ("r4", ["NA", 4, 2])])
    flat = base.write_data(directory, "flat.dat", [("r%d" % k, [4, k, k * k % 7]) for k in range(1, 9)])
    line = base.write_data(directory, "line.dat", [("r%d" % k, [2 + 3 * k, k]) for k in range(1, 11)])
    xyz = ["Y", "A", "B"]
    cases = [
        # name, method part, source, options, messages expected in this order
        ("lagneg", lr_part(sel, lag="-1"), source, None, [7241]),
        ("testword", lr_part(sel, mode="test", training="x.cf"), source, None, [7270]),
        ("keyword", ["Linearregression"] + lr_part(sel)[1:], source, None, [2001, 7266]),
        ("emptytraining", lr_part(sel, mode="application", training=""), source, None, [7268]),
        ("twovalid", lr_part(xyz), base.data_source(two, xyz), None, [7279]),
        ("constant", lr_part(xyz), base.data_source(flat, xyz), None, [7280]),
        ("exact", lr_part(["Y", "X"]), base.data_source(line, ["Y", "X"]), None, [7220]),
        ("absent", lr_part(["stack.loss", "Air.Flow", "Nothing"]), source, None, [7214]),
        ("lagtext", lr_part(sel, lag="x"), source, None, [7266]),
    ]
    for name, part, src, options, numbers in cases:
        run = run_lr(directory, part, src, name, options=options)
        check(run.rc == 254, "%s: exit status %d" % (name, run.rc))
        check(run.last_message() == numbers[-1], "%s: last message %s" % (name, run.last_message()))
        got = [n for n in run.numbers() if n in numbers]
        check(got[:len(numbers)] == numbers or got == numbers, "%s: messages %s" % (name, run.numbers()))
        if name in ("lagneg", "absent"):
            check(not any("Start second loop" in t for t in run.trace_lines()),
                  "%s: refused before the data are read" % name)
        if name == "absent":
            check(any("Input field not found: Nothing" in t for t in run.trace_lines()),
                  "the trace names the absent field")
    return 0


def group_peer(directory):
    rscript = shutil.which("Rscript")
    if rscript is None:
        print("Rscript is not installed; the committed output stands")
        return 77
    proc = subprocess.run([rscript, os.path.join(PEER, "regression.R")], cwd=base.SOURCE,
                          capture_output=True, text=True)
    with open(os.path.join(PEER, "regression.expected")) as f:
        check(proc.stdout == f.read(), "regression.R prints the committed output:\n" + proc.stderr)
    return 0


GROUPS = {"stackloss": group_stackloss, "origin": group_origin, "cars": group_cars,
          "mtcars": group_mtcars, "swiss": group_swiss, "options": group_options,
          "failures": group_failures, "peer": group_peer}

if __name__ == "__main__":
    base.ZYRSTATS = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="regression_" + sys.argv[2] + "_", dir=os.getcwd())
    status_code = GROUPS[sys.argv[2]](work)
    if base.FAILURES:
        print("%d checks failed; files kept in %s" % (len(base.FAILURES), work))
        sys.exit(1)
    shutil.rmtree(work)
    sys.exit(status_code or 0)
