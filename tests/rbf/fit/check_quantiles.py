#!/usr/bin/python3
# Checks the quantile bands of a training result against its output table
# (y, predicted value, region, lower and upper band limit; every third record
# a test record): the quantile values against NumPy's closest-observation
# quantiles of the training records' predictions, the stored band labels,
# and every record's band. Predicted values carry 5 significant digits, so
# values are compared after rounding to 5 digits, and a record whose value
# equals a rounded quantile value may sit in either neighbouring band.
# Usage: check_quantiles.py <table> <showpred output> <percent>...
import sys

import numpy as np


def round5(v):
    return float("%.5g" % v)


rows = [line.split() for line in open(sys.argv[1])]
q = [float(a) for a in sys.argv[3:]]
p = np.array([float(r[1]) for r in rows])
train = np.arange(len(rows)) % 3 != 2
stored = {}
bands = []
for line in open(sys.argv[2]):
    t = line.split()
    if t and t[0] in ("quantile-labels", "original-quantiles", "quantiles"):
        stored[t[0]] = [float(x) for x in t[1:]]
    if t and t[0] == "region" and t[3] == "-4":
        bands.append(t[1])
bad = 0
want = np.quantile(p[train], np.array(q) / 100.0, method="closest_observation")
got = stored.get("original-quantiles", [])
if len(got) != len(want) or any(round5(a) != round5(b) for a, b in zip(got, want)):
    print("quantile values %s, NumPy %s" % (got, list(want)))
    bad = 1
labels = [0] + [int(x) for x in stored.get("quantile-labels", [])] + [100]
expected = ["%d-%d" % (labels[i], labels[i + 1]) for i in range(len(labels) - 1)]
if bands != expected:
    print("stored bands %s, expected %s" % (bands, expected))
    bad = 1
# Bands before elimination: limits q, values want.
lims = [int(x) for x in q]
vals = [round5(v) for v in want]
for n, r in enumerate(rows):
    v, lo, hi = float(r[1]), int(float(r[3])), int(float(r[4]))
    ok = False
    for i in range(len(vals) + 1):
        below = -np.inf if i == 0 else vals[i - 1]
        above = np.inf if i == len(vals) else vals[i]
        blo = 0 if i == 0 else lims[i - 1]
        bhi = 100 if i == len(vals) else lims[i]
        if below <= v <= above and (lo, hi) == (blo, bhi):
            ok = True
    if not ok:
        print("record %d: value %s in band %d-%d" % (n + 1, r[1], lo, hi))
        bad = 1
        break
print("quantiles %s" % ("FAIL" if bad else "ok"))
sys.exit(bad)
