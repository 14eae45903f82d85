#!/usr/bin/python3
"""Checks the regression result of the stack-loss figures that R computed.

    check_stackloss.py PROGRAM FIGURES

Runs PROGRAM FIGURES RESULT (which saves the figures through the result
class), then reads RESULT with cfread.py's reader and compares the scalar
lines and every coefficient, constant and ANOVA cell with R's figures.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cfread  # noqa: E402


def figures(path):
    out = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            if parts[0] == "term":
                out[parts[1]] = [float(v) for v in parts[2:]]
            elif parts[0] not in ("dependent", "terms"):
                out[parts[0]] = [float(v) for v in parts[1:]]
    return out


def close(a, b):
    return a == b or abs(a - b) <= 1e-14 * max(abs(a), abs(b))


def main(program, figures_path):
    want = figures(figures_path)
    failures = []
    checks = 0
    with tempfile.TemporaryDirectory() as tmp:
        result = os.path.join(tmp, "stackloss.cf")
        subprocess.run([program, figures_path, result], check=True)
        with open(result) as f:
            lines = f.read().split("\n")
        for line in ("LINR r squared,real,0.913577", "LINR standard error,real,3.24336"):
            checks += 1
            if line not in lines:
                failures.append("missing line: " + line)
        items = {}
        for row in cfread.listing(result).splitlines():
            fields = row.split("|")
            items[fields[0]] = fields
    names = items["LINR matrix names"][4:]
    matrix = [float(v) for v in items["LINR matrix"][5:]]
    means = [float(v) for v in items["LINR regression variable means"][4:]]
    for i, name in enumerate(names):
        got = matrix[5 * i:5 * i + 5] + [means[i]]
        for k, (g, w) in enumerate(zip(got, want[name])):
            checks += 1
            if not close(g, w):
                failures.append("%s value %d: %r, R %r" % (name, k, g, w))
    constant = [float(v) for v in items["LINR regression constant"][4:]]
    anova = [float(v) for v in items["LINR ANOVA"][5:]]
    expected = [(constant, want["constant"]), (anova[0:5], want["regression"]),
                (anova[5:8], want["residual"]), (anova[10:12], want["total"])]
    for got, w in expected:
        for g, x in zip(got, w):
            checks += 1
            if not close(g, x):
                failures.append("%r, R %r" % (g, x))
    for f in failures:
        print(f)
    print("%d passed, %d failed" % (checks - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
