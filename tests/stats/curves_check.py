#!/usr/bin/env python3
"""End-to-end checks of the univariate curve fit (zyrstats method 6).

Usage: curves_check.py <zyrstats> <group>

Each group runs the program on parameter files written into a fresh
directory below the current one and compares exit status, messages, the
result file and the output records with what they must be; the reference
values come from tests/stats/peer/curves.expected, which
tests/stats/peer/curves.R computes with R. Exit 0 when every check holds,
1 otherwise, 77 to skip.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import spine_check as sc  # noqa: E402
from spine_check import check, close, read_cf  # noqa: E402

DATA = sc.DATA
PEER = sc.PEER


def expected():
    values = {}
    with open(os.path.join(PEER, "curves.expected")) as f:
        for line in f:
            parts = line.split()
            values[parts[0]] = [float(v) for v in parts[1:]]
    return values


def curve_part(dependent, curve_type=6, forecast=0, seasons=0, result="curve.cf",
               period="PERIOD", fitted="FITTED", residual="RESIDUAL", additional=("Name",),
               ordered=()):
    return (["UnivariateCurveFit", dependent, str(len(ordered))] + list(ordered) +
            [str(curve_type), str(forecast), str(seasons), result, period, dependent, fitted,
             residual, str(len(additional))] + list(additional))


def parameter_file(directory, part, source, name="run", options=None, output=True, trace=1):
    path = sc.parameter_file(directory, part, source, output=output, name=name, trace=trace)
    if options is not None:
        with open(path) as f:
            lines = f.read().splitlines()
        k = lines.index("mining-class-type 44") + 1
        lines[k:k] = ["options", "0", options]
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
    return path


def source_of(file, column, directory=None, rows=None):
    path = os.path.join(DATA, file)
    if rows is not None:
        path = sc.write_data(directory, file, rows)
    return sc.data_source(path, [column])


def wide_source(directory, file, values):
    """A series of full-precision values: 24 characters a value."""
    path = os.path.join(directory, file)
    with open(path, "w") as out:
        for t, v in enumerate(values):
            out.write("%-20s%24s\n" % (t + 1, "%.17g" % v))
    return ["data-source", "Input", "datatype UVXFILE", "datafiles 1", path, "recllen 44",
            "datafields 2", "Name", "cat single 1 1 20", "y", "num single 1 21 44",
            "computed-fields 0", "record-filter-disjunctions 0"]


def read_table(path, item):
    """The rows of a table item of a result file."""
    with open(path) as f:
        lines = f.read().splitlines()
    for k, line in enumerate(lines):
        parts = line.split(",")
        if parts[0] == item:
            rows = int(parts[2])
            return [[float(v) for v in lines[k + 3 + r].split(",")] for r in range(rows)]
    return []


def series_rows(values):
    return [(str(t + 1), [v]) for t, v in enumerate(values)]


def run_curve(directory, part, source, name="run", options=None, output=True, trace=1):
    par = parameter_file(directory, part, source, name=name, options=options, output=output,
                         trace=trace)
    return sc.zyrstats(directory, par, 6, name)


def records(run, dependent):
    return sc.read_scores(run, ["PERIOD", dependent, "FITTED", "RESIDUAL"])


def air_run(directory, name="air", options=None, curve_type=1, source=None, forecast=12,
            trace=1):
    source = source or source_of("airpassengers.dat", "Passengers")
    return run_curve(directory, curve_part("Passengers", curve_type, forecast, 12,
                                           result=name + ".cf"), source, name, options,
                     trace=trace)


# --- groups -----------------------------------------------------------------

def group_air(directory):
    ref = expected()
    run = air_run(directory)
    check(run.rc == 0, "AirPassengers exits 0: %d %s" % (run.rc, run.numbers()))
    check(run.last_message() == 7401, "last message 7401")
    cf = read_cf(os.path.join(directory, "air.cf"))
    eq = cf["UNIC equation coefficients"]
    a, b = ref["ap.exp.ab"]
    check(close(eq[0], a, 1e-12, True) and close(eq[1], b, 1e-12, True) and eq[2:] == [0, 0],
          "exponential a, b: %r" % eq)
    check(cf["UNIC standard deviation"] == 16.7606, "sd %r" % cf["UNIC standard deviation"])
    check(cf["UNIC correlation"] == 0.990597, "correlation %r" % cf["UNIC correlation"])
    acf = cf["UNIC auto correlation"]
    check(len(acf) == 48, "48 autocorrelations")
    check(all(close(x, r, 1e-12) for x, r in zip(acf, ref["ap.acf"])), "acf equals R's")
    out = records(run, "Passengers")
    check(len(out["PERIOD"]) == 156, "156 records: %d" % len(out["PERIOD"]))
    fitted = ref["ap.exp.fitted"]
    check(all(close(x, r, 1e-9, True) for x, r in zip(out["FITTED"], fitted)),
          "fitted values equal a e^(bt) S")
    check(close(out["FITTED"][144], 485.589608094148, 1e-9, True) and
          close(out["FITTED"][145], 476.162467638126, 1e-9, True), "forecasts 145, 146")
    check(all(v is None for v in out["Passengers"][144:] + out["RESIDUAL"][144:]),
          "forecast records leave the observed value and the residual missing")
    check(out["PERIOD"] == [float(t) for t in range(1, 157)], "periods 1..156")
    table = read_table(os.path.join(directory, "air.cf"), "UNIC curve fitting")
    check(len(table) == 156, "table rows: %d" % len(table))
    rows_ok = all(row[0] == t + 1 and row[1] == 0 and row[2] == t // 12 + 1
                  for t, row in enumerate(table[:144]))
    fc_ok = all(row[0] == 145 + k and row[1] == 1 and row[2] == 1 for k, row in
                enumerate(table[144:]))
    check(rows_ok and fc_ok, "table periods, flags and seasons")


def group_remove(directory):
    ref = expected()
    run = air_run(directory, "rem", "-removetrend", curve_type=3)
    check(run.rc == 0, "remove-trend exits 0: %d %s" % (run.rc, run.numbers()))
    check("Curve type               : Remove seasonal trends" in run.stdout, "show's curve word")
    cf = read_cf(os.path.join(directory, "rem.cf"))
    check(cf["UNIC curve without seasonal trends"] == 1 and cf["UNIC curve type"] == 0 and
          cf["UNIC number of forecast periods"] == 0, "flag 1, type 0, no forecasts")
    out = records(run, "Passengers")
    check(len(out["PERIOD"]) == 144, "144 records")
    adjusted = ref["ap.remove.fitted"]
    check(all(close(x, r, 1e-9, True) for x, r in zip(out["FITTED"], adjusted)),
          "fitted values are y/S")
    check(all(close(res, y - r, 1e-9, True) for res, y, r in
              zip(out["RESIDUAL"], out["Passengers"], adjusted)), "residuals are y - y/S")
    run = air_run(directory, "second", "-poly 2 -removetrend", curve_type=3)
    cf = read_cf(os.path.join(directory, "second.cf"))
    check(run.rc == 0 and cf["UNIC curve without seasonal trends"] == 0 and
          cf["UNIC curve type"] == 3, "a second option removes nothing")
    # The period found by the autocorrelations: 1..12 gives lag 4.
    rows = series_rows(list(range(1, 13)))
    run = run_curve(directory, curve_part("y", 0, 0, 0, result="count.cf"),
                    source_of("count.dat", "y", directory, rows), "count", "-removetrend")
    cf = read_cf(os.path.join(directory, "count.cf"))
    check(run.rc == 0 and cf["UNIC seasonal periods"] == 4, "period 4 from the lags")
    check(all(close(x, r, 1e-15) for x, r in zip(cf["UNIC auto correlation"],
                                                   ref["count.acf"])), "1..12 lags")


def group_lake(directory):
    ref = expected()
    source = source_of("lakehuron.dat", "Level")
    for k in range(6):
        run = run_curve(directory, curve_part("Level", k, result="lake%d.cf" % k), source,
                        "lake%d" % k)
        check(run.rc == 0, "type %d exits 0: %d %s" % (k, run.rc, run.numbers()))
        cf = read_cf(os.path.join(directory, "lake%d.cf" % k))
        eq = cf["UNIC equation coefficients"]
        # lm's QR leaves up to 2e-12 in the slopes of the log fits; the
        # centred sums of the same least squares agree to the file's digits.
        a, b = ref["lake.%d.ab" % k]
        check(close(eq[0], a, 1e-12, True) and close(eq[1], b, 5e-12, True),
              "type %d a, b %r vs lm %r" % (k, eq[:2], (a, b)))
        a, b = ref["lake.%d.exact" % k]
        check(close(eq[0], a, 1e-13, True) and close(eq[1], b, 1e-13, True),
              "type %d a, b %r vs centred %r" % (k, eq[:2], (a, b)))
        sd = ref["lake.%d.sd" % k][0]
        check(close(cf["UNIC standard deviation"], float("%.6g" % sd), 1e-12),
              "type %d sd %r vs %r" % (k, cf["UNIC standard deviation"], sd))
        out = records(run, "Level")
        fit_sd = (sum(r * r for r in out["RESIDUAL"]) / 96) ** 0.5
        check(close(fit_sd, sd, 1e-8, True), "type %d residual records give sd" % k)
    run = run_curve(directory, curve_part("Level", 6, result="best.cf"), source, "best")
    cf = read_cf(os.path.join(directory, "best.cf"))
    check(run.rc == 0 and cf["UNIC curve type"] == 6, "Bestfit chooses the cubic")
    eq = cf["UNIC equation coefficients"]
    want = ref["lake.cubic.coefficients"]
    check(all(close(x, r, 1e-9, True) if r != 0 else x == 0 for x, r in zip(eq, want)),
          "cubic coefficients %r vs %r" % (eq, want))
    check(cf["UNIC standard deviation"] == 1.01931 and cf["UNIC correlation"] == 0.638998,
          "cubic sd and correlation")


def group_rational(directory):
    ref = expected()
    values = [t / (2.0 * t + 3.0) for t in range(1, 21)]
    run = run_curve(directory, curve_part("y", 5, result="rat.cf"),
                    wide_source(directory, "rat.dat", values), "rat")
    cf = read_cf(os.path.join(directory, "rat.cf"))
    eq = cf["UNIC equation coefficients"]
    a, b = ref["rational.ab"]
    check(run.rc == 0 and close(eq[0], a, 1e-12) and close(eq[1], b, 1e-12), "rational a=2 b=3")
    check(cf["UNIC standard deviation"] < 1e-12, "rational sd below 1e-12")


def failure(directory, name, values=None, part=None, options=None, source=None, output=True):
    if source is None:
        source = source_of(name + ".dat", "y", directory, series_rows(values))
    run = run_curve(directory, part or curve_part("y", result=name + ".cf"), source, name,
                    options, output)
    return run


def group_failures(directory):
    seasonal = [float(v) for v in (5, 7, 9, 6) * 3]
    cases = [
        ("season1", seasonal, curve_part("y", 0, 0, 1, result="season1.cf"), None, 7281),
        ("season100", seasonal * 30, curve_part("y", 0, 0, 100, result="s100.cf"), None, 7281),
        ("p4n11", seasonal[:11], curve_part("y", 0, 0, 4, result="p4n11.cf"), None, 7286),
        ("two", [1.0, 2.0], None, None, 7213),
        ("missing", [1.0, 2.0, "NA", 4.0], None, None, 7223),
        ("zero1", [3.0, 0.0, 4.0, 5.0], curve_part("y", 1, result="z1.cf"), None, 7285),
        ("forecast", seasonal, curve_part("y", 0, -1, 0, result="f.cf"), None, 7282),
        ("type7", seasonal, curve_part("y", 7, result="t7.cf"), None, 7285),
        ("keyword", seasonal, ["UnivariateCurvefit"] + curve_part("y")[1:], None, 7298),
        ("forecastx", seasonal, curve_part("y", 0, "x", 0), None, 7298),
        ("absent", seasonal, curve_part("z", 0, result="abs.cf"), None, 7214),
        ("constant", [5.0] * 12, curve_part("y", 0, 0, 0, result="c.cf"), "-removetrend", 7281),
        ("nodir", seasonal, curve_part("y", 0, result="nodir/x.cf"), None, 2023),
    ]
    for t in range(6):
        cases.append(("nonpos%d" % t, [0.0] + seasonal[1:],
                      curve_part("y", t, 0, 4, result="np%d.cf" % t), None, 7284))
    run = sc.Run(directory, [sc.ZYRSTATS, os.path.join(directory, "absent.par"), "6"], "absent")
    check(run.rc != 0 and "7224" not in run.stderr, "method 6 is no longer refused")
    for name, values, part, options, number in cases:
        run = failure(directory, name, values, part, options)
        check(run.rc == 254, "%s exits 254: %d" % (name, run.rc))
        check(run.last_message() == number,
              "%s: last message %s, want %d" % (name, run.last_message(), number))
        if name in ("missing", "nodir"):
            check(run.text(".out.dat") == "", "%s writes no records" % name)
            check(7401 not in run.numbers(), "%s: no 7401" % name)
        if name == "keyword":
            check(2001 in run.numbers(), "keyword: 2001 first")
    accepted = [
        ("p0", seasonal, curve_part("y", 0, 0, 0)),
        ("p2", seasonal, curve_part("y", 0, 0, 2)),
        ("p99", [5.0 + (t % 7) for t in range(300)], curve_part("y", 0, 0, 99)),
        ("p4n12", seasonal, curve_part("y", 0, 0, 4)),
        ("three", [1.0, 3.0, 2.0], curve_part("y", 0)),
        ("zerobest", [3.0, 0.0, 4.0, 5.0, 4.0], curve_part("y", 6)),
        ("negremove", seasonal, curve_part("y", 0, -1, 4)),
    ]
    for name, values, part in accepted:
        opts = "-removetrend" if name == "negremove" else None
        run = failure(directory, name, values, part, opts)
        check(run.rc == 0, "%s runs: %d %s" % (name, run.rc, run.numbers()))
    cf = read_cf(os.path.join(directory, "curve.cf"))
    check(cf["UNIC curve type"] in (0, 3, 6), "a 0 never makes slots 1, 2, 4, 5 candidates")
    # No output part: the result and no records; f = 0: exactly n records.
    run = failure(directory, "noout", seasonal, curve_part("y", 0, 5, 0, result="no.cf"),
                  output=False)
    check(run.rc == 0 and os.path.exists(os.path.join(directory, "no.cf")),
          "without output the result is written")
    run = failure(directory, "f0", seasonal, curve_part("y", 0, 0, 0, result="f0.cf"))
    check(len(run.text(".out.dat").splitlines()) == 12, "f = 0 gives n records")
    # An additional field named like the period field keeps its value.
    run = failure(directory, "samename", seasonal,
                  curve_part("y", 0, 3, 0, result="same.cf", period="Name"))
    lines = run.text(".out.dat").splitlines()
    check(run.rc == 0 and len(lines) == 15 and lines[-1][:20].strip() != "",
          "an additional field named like the period keeps its value")


def group_show(directory):
    run = air_run(directory, "show")
    for line in ["Univariate curve fitting", "Dependent Variable       : Passengers",
                 "Curve type               : Exponential", "Forecast period          : 12",
                 "Seasonal period          : 12", "Result File Name: show.cf",
                 "Period field name: PERIOD", "Fitted field name: FITTED",
                 "Residual field name: RESIDUAL", "Additional output fields: ", "     Name"]:
        check(line in run.stdout.splitlines(), "show writes %r" % line)


def group_pipe(directory):
    file_source = source_of("airpassengers.dat", "Passengers")
    pipe_source = list(file_source)
    pipe_source[2] = "datatype PIPE"
    pipe_source[3:5] = ["command cat " + os.path.join(DATA, "airpassengers.dat")]
    results = []
    for name, source in [("file", file_source), ("pipe", pipe_source)]:
        run = air_run(directory, name, source=source)
        check(run.rc == 0, "%s exits 0: %d %s" % (name, run.rc, run.numbers()))
        with open(os.path.join(directory, name + ".cf")) as f:
            results.append((f.read(), run.text(".out.dat")))
    check(results[0] == results[1], "a pipe gives the flat file's result and records")
    # A record filter that drops the last 24 records: 120 values.
    rows = [(name, values + [str(t + 1)]) for t, (name, values) in
            enumerate(sc.load_rows("airpassengers.dat"))]
    filtered = sc.data_source(sc.write_data(directory, "numbered.dat", rows), ["Passengers", "T"])
    k = filtered.index("record-filter-disjunctions 0")
    filtered[k:k + 1] = ["record-filter-disjunctions 1", "conjunctions 1", "+", "<", "2", "FT",
                         "Cnum 121"]
    run = air_run(directory, "filtered", source=filtered, forecast=0)
    check(run.rc == 0, "filtered exits 0: %d %s" % (run.rc, run.numbers()))
    if run.rc == 0:
        table = read_table(os.path.join(directory, "filtered.cf"), "UNIC curve fitting")
        check(len(table) == 120, "the filter leaves 120 values: %d" % len(table))
    # A pipe whose second reading ends 10 records early.
    script = os.path.join(directory, "shrinking.sh")
    with open(script, "w") as f:
        f.write("if [ -e %s/read.once ]; then head -n 134 %s; else touch %s/read.once; cat %s; fi\n"
                % (directory, os.path.join(DATA, "airpassengers.dat"), directory,
                   os.path.join(DATA, "airpassengers.dat")))
    shrink = list(file_source)
    shrink[2] = "datatype PIPE"
    shrink[3:5] = ["command sh " + script]
    run = air_run(directory, "shrink", source=shrink, trace=9)
    out = run.text(".out.dat").splitlines()
    check(run.rc == 0 and len(out) == 146, "134 observed and 12 forecast records: %d" % len(out))
    check(any("Input data ended after 134 of 144 records" in line for line in run.trace_lines()),
          "the early end is traced")


def group_peer(directory):
    rscript = shutil.which("Rscript")
    if rscript is None:
        print("Rscript is not installed; the committed output stands")
        return 77
    proc = subprocess.run([rscript, os.path.join(PEER, "curves.R")], cwd=sc.SOURCE,
                          capture_output=True, text=True)
    with open(os.path.join(PEER, "curves.expected")) as f:
        check(proc.stdout == f.read(), "curves.R prints the committed output:\n" + proc.stderr)
    return 0


GROUPS = {"air": group_air, "remove": group_remove, "lake": group_lake,
          "rational": group_rational, "failures": group_failures, "show": group_show,
          "pipe": group_pipe, "peer": group_peer}

if __name__ == "__main__":
    sc.ZYRSTATS = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="curves_" + sys.argv[2] + "_", dir=os.getcwd())
    status = GROUPS[sys.argv[2]](work)
    if sc.FAILURES:
        print("%d checks failed; files kept in %s" % (len(sc.FAILURES), work))
        sys.exit(1)
    shutil.rmtree(work)
    sys.exit(status or 0)
