#!/usr/bin/python3
# Times, beside build/bench/zyrrbf_bench, Weka 3.6's RBFNetwork training
# (-no-cv, 8 and 32 clusters) and numpy.linalg.lstsq of a Gaussian basis
# matrix with 8 and 32 centres, over 2,000 and 20,000 records generated like
# the fit benchmark's (x1, x2 uniform, a four-value category shifting y, y
# piecewise linear with noise). The figures are reported, not checked.
# Usage: bench_peer.py [weka.jar]
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

jar = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/java/weka.jar"


def records(n):
    rng = np.random.RandomState(20261227)
    x1 = rng.uniform(0, 10, n)
    x2 = rng.uniform(0, 10, n)
    c = rng.randint(4, size=n)
    shift = np.array([0.0, 2.0, -1.5, 4.0])[c]
    y = np.where(x1 < 5, 2.0 * x1, 10.0 - 0.5 * (x1 - 5)) + 0.8 * x2 + shift
    return x1, x2, c, y + rng.normal(0, 0.3, n)


def basis(x, centres, width):
    d = ((x[:, None, :] - centres[None, :, :]) ** 2).sum(axis=2)
    return np.exp(-d / (2.0 * width**2))


for n in (2000, 20000):
    x1, x2, c, y = records(n)
    onehot = np.eye(4)[c]
    x = np.column_stack([x1 / 10.0, x2 / 10.0, onehot])
    for k in (8, 32):
        rng = np.random.RandomState(k)
        centres = x[rng.choice(n, k, replace=False)]
        start = time.perf_counter()
        phi = basis(x, centres, 0.5)
        np.linalg.lstsq(phi, y - y.mean(), rcond=None)
        lstsq_ms = 1000.0 * (time.perf_counter() - start)
        weka_ms = float("nan")
        if os.path.exists(jar):
            with tempfile.NamedTemporaryFile("w", suffix=".arff", delete=False) as f:
                f.write("@relation synth\n@attribute x1 numeric\n@attribute x2 numeric\n")
                f.write("@attribute c {a,b,c,d}\n@attribute y numeric\n@data\n")
                for i in range(n):
                    f.write("%.4f,%.4f,%s,%.4f\n" % (x1[i], x2[i], "abcd"[c[i]], y[i]))
            start = time.perf_counter()
            subprocess.run(["java", "-cp", jar, "weka.classifiers.functions.RBFNetwork",
                            "-B", str(k), "-no-cv", "-t", f.name], check=True,
                           capture_output=True)
            weka_ms = 1000.0 * (time.perf_counter() - start)
            os.unlink(f.name)
        print("records %6d centres %2d  weka RBFNetwork %9.1f ms  numpy lstsq %7.1f ms"
              % (n, k, weka_ms, lstsq_ms))
