#!/usr/bin/python3
"""Expected values of the initial decomposition over decomp.dat, computed
with NumPy: the training sample of the 2/1 alternation, the root's centre,
variance (n - 1) and covariance with the target, the region x >= 46 and its
two halves, the constant region x <= 45 and the universal variances.
Writes the expected driver lines to the file named as the first argument."""
import os
import sys

try:
    import numpy as np
except ImportError:
    sys.exit(77)

here = os.path.dirname(os.path.abspath(__file__))
data = np.loadtxt(os.path.join(here, "decomp.dat"))
x, y = data[:, 0], data[:, 1]
train = np.array([(i % 3) != 2 for i in range(len(x))])
xt, yt = x[train], y[train]
mean_y = yt.mean()


def cov(a, b):
    # Cross sum over the record count less the product of the means.
    return (a * b).mean() - a.mean() * b.mean()


def g(v):
    return "%.17g" % v


hi = xt >= 46
lo = ~hi
c2, v2, k2 = xt[hi].mean(), xt[hi].var(ddof=1), cov(xt[hi], yt[hi])
s2 = np.sqrt(yt[hi].var())
lines = [
    "predicted-mean %s" % g(mean_y),
    "region 1 parent 0 position 0 collecting 0 constant 0 weight 0 centre [%s] variances [%s] "
    "covariances [%s] variance-y %s train %d"
    % (g(xt.mean()), g(xt.var(ddof=1)), g(cov(xt, yt)), g(yt.var()), len(xt)),
    "region 2 parent 1 position 1 collecting 0 constant 0 weight 0 centre [%s] variances [%s] "
    "covariances [%s] variance-y %s train %d"
    % (g(c2), g(v2), g(k2), g(yt[hi].var()), hi.sum()),
    "region 4 parent 2 position 3 collecting 1 constant 0 weight 0 centre [%s] variances [%s] "
    "covariances [] variance-y 0 train 0" % (g(c2 + 0.6 * k2 / s2), g(v2)),
    "region 5 parent 2 position 2 collecting 1 constant 0 weight 0 centre [%s] variances [%s] "
    "covariances [] variance-y 0 train 0" % (g(c2 - 0.6 * k2 / s2), g(v2)),
    "region 3 parent 1 position -1 collecting 0 constant 1 weight %s centre [%s] variances [%s] "
    "covariances [0] variance-y 0 train %d"
    % (g(yt[lo].mean() - mean_y), g(xt[lo].mean()), g(xt[lo].var(ddof=1)), lo.sum()),
    "region-list 1 2 5 4",
    "universal-variances [%s]" % g(xt.var(ddof=1)),
]
with open(sys.argv[1], "w") as out:
    out.write("\n".join(lines) + "\n")
