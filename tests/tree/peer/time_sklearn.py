#!/usr/bin/python3
# Times scikit-learn's DecisionTreeClassifier.predict beside
# build/bench/zyrtree_apply_bench, on the same records: tests/tree/gen-records.py
# makes 100,000 and 1,000,000 records (seeded) in a scratch directory, a tree of
# depth 6 (at most 64 leaves, as the stored tree of the benchmark) is fitted on
# them, and predict is timed over all of them, the best of five runs. Reading
# the records and fitting are not timed; the figures are reported, not checked.
# With --fit it times fit instead, beside build/bench/zyrtreep_bench: on
# 250,000 and 1,000,000 records, a tree grown until its leaves are pure (as the
# tree program grows before pruning), the best of three fits.
# Usage: time_sklearn.py [--fit]
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from sklearn.tree import DecisionTreeClassifier

here = os.path.dirname(os.path.abspath(__file__))
gen = os.path.join(here, "..", "gen-records.py")

fit = sys.argv[1:] == ["--fit"]
if sys.argv[1:] and not fit:
    sys.exit("usage: time_sklearn.py [--fit]")

with tempfile.TemporaryDirectory() as work:
    for n in (250000, 1000000) if fit else (100000, 1000000):
        d = os.path.join(work, str(n))
        subprocess.run([sys.executable, gen, d, str(n)], check=True)
        x = np.loadtxt(os.path.join(d, "records.dat"), usecols=(0, 1, 2), dtype=np.float32)
        y = np.loadtxt(os.path.join(d, "records.dat"), usecols=(3,), dtype=str)
        if fit:
            best = float("inf")
            for _ in range(3):
                start = time.perf_counter()
                tree = DecisionTreeClassifier(random_state=0).fit(x, y)
                best = min(best, time.perf_counter() - start)
            print("records %7d  leaves %3d  fit %8.1f ms  %6.2f M records/s"
                  % (n, tree.get_n_leaves(), 1000.0 * best, n / best / 1e6))
            continue
        tree = DecisionTreeClassifier(max_depth=6, random_state=0).fit(x, y)
        best = float("inf")
        for _ in range(5):
            start = time.perf_counter()
            p = tree.predict(x)
            best = min(best, time.perf_counter() - start)
        print("records %7d  leaves %2d  training accuracy %.4f  predict %8.1f ms  %6.1f M records/s"
              % (n, tree.get_n_leaves(), float(np.mean(p == y)), 1000.0 * best,
                 n / best / 1e6))
