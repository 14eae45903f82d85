#!/usr/bin/python3
# One epoch of scikit-learn's MLPRegressor and MLPClassifier on the records
# of zyrnpred_bench (same generator rule, same sizes), for the figures set
# beside the benchmark's. Usage: bench_peer.py IRIS_FLAT_FILE
import sys
import time
import warnings

import numpy as np
from sklearn.exceptions import ConvergenceWarning
from sklearn.neural_network import MLPClassifier, MLPRegressor

warnings.filterwarnings("ignore", category=ConvergenceWarning)
warnings.filterwarnings("ignore", category=UserWarning)
rng = np.random.default_rng(20261227)
params = dict(hidden_layer_sizes=(5,), activation="logistic", solver="sgd", batch_size=2000,
              momentum=0.9, max_iter=1)


def timed(model, x, y):
    best = None
    for _ in range(5):
        t = time.perf_counter()
        model.fit(x, y)
        d = time.perf_counter() - t
        best = d if best is None or d < best else best
    return best * 1000


for n in (1000, 10000, 100000):
    x = rng.uniform(0, 10, (n, 3))
    c = rng.integers(0, 3, n)
    y = np.sin(x[:, 0]) + 0.5 * x[:, 1] - 0.1 * x[:, 2] ** 2 + np.choose(c, [0, 1, -1]) + rng.normal(0, 0.1, n)
    xs = np.column_stack([x / 10, c == 2, c == 1, c == 0]).astype(float)
    print("MLPRegressor %6d records: %.3f ms" % (n, timed(MLPRegressor(**params), xs, y)))

rows = [line.split() for line in open(sys.argv[1])]
xi = np.array([[float(v) for v in r[:4]] for r in rows])
yi = np.array([r[4] for r in rows])
reps = 15000 // len(rows)
print("MLPClassifier  15000 records: %.3f ms" % timed(MLPClassifier(**params), np.tile(xi, (reps, 1)), np.tile(yi, reps)))
