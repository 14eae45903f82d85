#!/usr/bin/python3
# Recomputes the four error figures of a training result from the output
# table (y, predicted value, region; every third record a test record) and
# compares them with the stored ones (zyrr_showpred output). The predicted
# values carry 5 significant digits, so each figure may differ by what that
# rounding can move it.
# With "test" the result is that of a test run over the training input:
# every record is a test record, and the variance is the one stored with the
# predicted field's training statistics (the training records', n - 1).
# Usage: check_figures.py <table> <showpred output> [test]
import sys

import numpy as np

rows = [line.split() for line in open(sys.argv[1])]
y = np.array([float(r[0]) for r in rows])
p = np.array([float(r[1]) for r in rows])
test = np.arange(len(rows)) % 3 == 2
train = ~test
# Largest half unit of the fifth significant digit over the predictions.
half = max(0.5 * 10.0 ** (np.floor(np.log10(abs(v))) - 4) for v in p if v != 0.0)

e = p - y
if len(sys.argv) > 3 and sys.argv[3] == "test":
    v = np.var(y[train], ddof=1)
    train = test = np.ones(len(rows), dtype=bool)
else:
    v = np.var(y[train])
mine = [
    np.sqrt(np.mean(e[train] ** 2)),
    np.mean(np.abs(e[test])),
    np.max(e[train]),
    25.0 * np.sqrt(np.mean(e[test] ** 2) / v),
]
bounds = [half, half, half, 25.0 * half / np.sqrt(v)]
stored = None
for line in open(sys.argv[2]):
    if line.startswith("figures "):
        stored = [float(t) for t in line.split()[1:5]]
if stored is None:
    print("no figures in the result")
    sys.exit(1)
bad = 0
for name, a, b, bound in zip(["rms", "mae", "max", "relative"], mine, stored, bounds):
    ok = abs(a - b) <= bound * 1.000001 + 1e-12
    print("%-8s table %.10g result %.10g bound %.3g %s" % (name, a, b, bound, "ok" if ok else "FAIL"))
    bad |= not ok
sys.exit(1 if bad else 0)
