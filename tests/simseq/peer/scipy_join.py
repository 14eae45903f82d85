#!/usr/bin/python3
# Writes the random-walk input of the join checks and the window pairs that
# SciPy's k-d tree finds within epsilon, per norm.
#
#   /usr/bin/python3 tests/simseq/peer/scipy_join.py tests/simseq/peer
#
# Output: walks.dat (flat file: id in columns 1-3, time 5-8, value 10-23),
# pairs_<norm>.txt ("seq pos seq pos" of every pair of windows of different
# series at distance <= eps, seq as the 0-based series number in file
# order), near_<norm>.txt (pairs within 1e-12 of eps, left out of the
# comparison) and timing.txt (tree build and query_pairs times).
# --bench times the tree build and query_pairs at the benchmark's sizes.
# With --check DIR the outputs are written to a scratch directory and
# compared with those in DIR (exit 1 on a difference).
import os
import random
import sys
import tempfile
import time

import numpy as np
from scipy.spatial import cKDTree

W = 8
SERIES = 10
LENGTH = 200
EPS = {"0": 0.4, "1": 1.2, "2": 0.65}
P = {"0": np.inf, "1": 1, "2": 2}


def walks():
    rnd = random.Random(20261227)
    out = []
    for s in range(SERIES):
        x = 50.0
        values = []
        for _ in range(LENGTH):
            x += rnd.gauss(0.0, 1.0)
            values.append(x)
        out.append(values)
    return out


def write_walks(path):
    with open(path, "w") as f:
        for s, values in enumerate(walks()):
            for t, v in enumerate(values):
                f.write("%-3s %4d %14.6f\n" % ("s%d" % s, t + 1, v))


def read_walks(path):
    series = {}
    order = []
    with open(path) as f:
        for line in f:
            name, t, v = line.split()
            if name not in series:
                series[name] = []
                order.append(name)
            series[name].append(float(v))
    return [series[n] for n in order]


def windows_of(series):
    rows, ids = [], []
    for s, values in enumerate(series):
        for p in range(len(values) - W + 1):
            x = values[p : p + W]
            lo, hi = min(x), max(x)
            d = hi - lo
            rows.append([0.0 if d == 0 else ((v - lo) + (v - lo)) / d + (-1.0) for v in x])
            ids.append((s, p))
    return np.array(rows), ids


def produce(outdir):
    data = os.path.join(outdir, "walks.dat")
    write_walks(data)
    wins, ids = windows_of(read_walks(data))
    timing = []
    for norm, eps in EPS.items():
        t0 = time.perf_counter()
        tree = cKDTree(wins)
        t1 = time.perf_counter()
        pairs = tree.query_pairs(eps + 1e-12, p=P[norm])
        t2 = time.perf_counter()
        timing.append("norm %s windows %d build %.6f query_pairs %.6f" % (norm, len(ids), t1 - t0, t2 - t1))
        sure, near = [], []
        for i, j in sorted(pairs):
            a, b = ids[i], ids[j]
            if a[0] == b[0]:
                continue
            if a > b:
                a, b = b, a
            diff = np.abs(wins[i] - wins[j])
            dist = {"0": diff.max(), "1": diff.sum(), "2": np.sqrt((diff * diff).sum())}[norm]
            (near if abs(dist - eps) <= 1e-12 else sure).append("%d %d %d %d" % (a + b))
        for name, lines in (("pairs", sure), ("near", near)):
            with open(os.path.join(outdir, "%s_%s.txt" % (name, norm)), "w") as f:
                f.write("\n".join(sorted(lines)) + ("\n" if lines else ""))
    return timing


def bench():
    # The benchmark's sizes (mining/simseq/zyrsimseq_bench.cpp): walks of
    # 207 values, 200 windows each, and the same epsilon for each size.
    rng = np.random.default_rng(20261227)
    for windows, eps in ((20000, 0.324), (200000, 0.240)):
        series = [list(50.0 + np.cumsum(rng.normal(0.0, 1.0, 207))) for _ in range(windows // 200)]
        wins, ids = windows_of(series)
        t0 = time.perf_counter()
        tree = cKDTree(wins)
        t1 = time.perf_counter()
        pairs = tree.query_pairs(eps, p=np.inf, output_type="ndarray")
        t2 = time.perf_counter()
        print("windows %d eps %.3f build %.3f s query_pairs %.3f s pairs %d"
              % (len(ids), eps, t1 - t0, t2 - t1, len(pairs)))


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--bench":
        bench()
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with tempfile.TemporaryDirectory() as tmp:
            produce(tmp)
            for name in ["walks.dat"] + ["%s_%s.txt" % (k, n) for k in ("pairs", "near") for n in EPS]:
                with open(os.path.join(tmp, name)) as a, open(os.path.join(sys.argv[2], name)) as b:
                    if a.read() != b.read():
                        print("differs:", name)
                        return 1
        return 0
    timing = produce(sys.argv[1])
    with open(os.path.join(sys.argv[1], "timing.txt"), "w") as f:
        f.write("\n".join(timing) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
