#!/usr/bin/python3
# Computes the reference weights of the RBF weight-pass unit test with
# numpy.linalg.lstsq and prints them (%.17g), one stored tree a line:
#   <result file> <label>=<weight> ...
# Run once; the output is weights_peer.expected, frozen in
# mining/rbf/ZYRRWeights_test.cpp.
#
# The basis of a region is exp(-d / k): d the squared distance of a record
# to the region's centre, each component divided by the region's variance,
# and k the number of inputs (2). The target is y minus the stored mean. A
# region whose column products all stay at or below 0.001 times the largest
# product of the basis matrix gets weight 0.0, and the others the
# least-squares solution without its column.
import os
import sys

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))


def regions(path):
    """Centre and variances of each stored region by its label, and the
    stored mean. The labels are the partition names after the field
    indicator lines; the regions follow the three quantile arrays, a
    head line and the centre, covariance and variance arrays each."""
    lines = open(path).read().splitlines()
    count = int(lines[5].split()[0]) - 1
    names = lines[9:9 + count]
    q = lines.index("quantiles")
    mean = float(lines[q - 4])
    out = {}
    for k, label in enumerate(names):
        i = q + 4 + 4 * k
        centre = [float(v) for v in lines[i + 1].split()[2:]]
        variances = [float(v) for v in lines[i + 3].split()[2:]]
        out[label] = (centre, variances)
    return out, mean


data = np.loadtxt(os.path.join(here, "weights.dat"))
x, y = data[:, :2], data[:, 2]
for name in ("weights.res", "weights_far.res"):
    path = os.path.join(here, name)
    stored, mean = regions(path)
    # The model lists the root first, then child 1 and child 2.
    order = ["1", "2", "3"]
    phi = np.empty((len(y), len(order)))
    for j, label in enumerate(order):
        c, v = stored[label]
        d = (((x - np.array(c)) ** 2) / np.array(v)).sum(axis=1)
        phi[:, j] = np.exp(-d / x.shape[1])
    a = phi.T @ phi
    kept = [j for j in range(len(order)) if (a[j] > 0.001 * a.max()).any()]
    w = np.zeros(len(order))
    w[kept] = np.linalg.lstsq(phi[:, kept], y - mean, rcond=None)[0]
    print(name, " ".join("%s=%.17g" % (label, w[j]) for j, label in enumerate(order)))
sys.exit(0)
