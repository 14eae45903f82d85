#!/usr/bin/python3
# Made synth.dat once (fixed seed): 2,000 records of x1, x2 in [0, 10), a
# category c of four values that shifts y, and y piecewise linear in x1 and
# x2 with noise. Columns: x1 1-8, x2 10-17, c 19, y 21-30.
import numpy as np

rng = np.random.RandomState(20261227)
shift = {"a": 0.0, "b": 2.0, "c": -1.5, "d": 4.0}
with open("synth.dat", "w") as f:
    for _ in range(2000):
        x1 = rng.uniform(0, 10)
        x2 = rng.uniform(0, 10)
        c = "abcd"[rng.randint(4)]
        y = (2.0 * x1 if x1 < 5 else 10.0 - 0.5 * (x1 - 5)) + 0.8 * x2 + shift[c]
        y += rng.normal(0, 0.3)
        f.write("%8.4f %8.4f %s %10.4f\n" % (x1, x2, c, y))
