#!/usr/bin/python3
"""Peer figures of the neural clustering tests, from public tools.

  groupby TABLE       per cluster of an output listing (zyrk_cat's tab
                      separated rows: 4 measurements, class, cl, sc, cl2,
                      sc2, conf): the record count, mean, minimum and maximum
                      of each measurement and the value counts of class,
                      by pandas groupby('cl')
  assign WEIGHTS      per iris record: the nearest and second nearest unit
                      and their squared distances by
                      scipy.spatial.distance.cdist(X, W, 'sqeuclidean'), X the
                      record normalized with numpy.interp over its column's
                      minimum, mean and maximum, W the unit weights (one unit
                      a line), and the confidence rule of the assignment
  mean                numpy.mean of the normalized iris records

The committed outputs beside this script were made with
  peer_kohonen.py groupby clus-train.table > clus-train.groupby
  peer_kohonen.py assign clus-train.weights > clus-apply.peer
  peer_kohonen.py mean > iris-mean.peer
Exit 77 when a peer package is missing.
"""
import math
import os
import sys

try:
    import numpy as np
    import pandas as pd
    from scipy.spatial.distance import cdist
except ImportError:
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))
MEASURES = ["sepallength", "sepalwidth", "petallength", "petalwidth"]


def normalized_iris():
    rows = []
    with open(os.path.join(HERE, "..", "core", "iris.dat")) as f:
        for line in f:
            rows.append([float(v) for v in line.split()[:4]])
    data = np.array(rows)
    out = np.empty_like(data)
    for k in range(4):
        col = data[:, k]
        out[:, k] = np.interp(col, [col.min(), col.mean(), col.max()], [0, 0.5, 1])
    return out


def groupby(table):
    names = MEASURES + ["class", "cl", "sc", "cl2", "sc2", "conf"]
    df = pd.read_csv(table, sep="\t", header=None, names=names, dtype={"cl": str})
    for cl, g in df.groupby("cl"):
        print("cluster %s %d" % (cl, len(g)))
        for m in MEASURES:
            print("stat %s %s %.17g %.17g %.17g" % (cl, m, g[m].mean(), g[m].min(), g[m].max()))
        counts = g["class"].value_counts()
        print("counts %s %s" % (cl, " ".join("%s=%d" % (v, counts[v]) for v in sorted(counts.index))))


def assign(weights_file):
    w = np.loadtxt(weights_file, ndmin=2)
    x = normalized_iris()
    d = cdist(x, w, "sqeuclidean")
    n = x.shape[1]
    for row in d:
        order = np.argsort(row, kind="stable")
        d1, d2 = row[order[0]], row[order[1]]
        if d2 < n:
            conf = 0.5 + 0.5 * (math.sqrt(d2) - math.sqrt(d1)) / math.sqrt(n)
        else:
            conf = 1.0 - math.sqrt(d1) / math.sqrt(n)
        print("%d %.17g %d %.17g %.17g" % (order[0], d1, order[1], d2, conf))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "groupby":
        groupby(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "assign":
        assign(sys.argv[2])
    elif len(sys.argv) == 2 and sys.argv[1] == "mean":
        print(" ".join("%.17g" % v for v in np.mean(normalized_iris(), axis=0)))
    else:
        sys.exit(__doc__)


main()
