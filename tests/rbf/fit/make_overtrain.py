#!/usr/bin/python3
# Made overtrain.dat once (fixed seed): 600 records laid out like synth.dat.
# The training records (the first and second of every three) follow a smooth
# surface in x1 and x2; the test records (every third) carry targets drawn
# apart from it, so a finer fit only moves the test error away.
import numpy as np

rng = np.random.RandomState(20261228)
with open("overtrain.dat", "w") as f:
    for i in range(600):
        x1 = rng.uniform(0, 10)
        x2 = rng.uniform(0, 10)
        c = "abcd"[rng.randint(4)]
        if i % 3 == 2:
            y = rng.uniform(-100, 100)
        else:
            y = 3.0 * np.sin(x1) * x2 + rng.normal(0, 0.1)
        f.write("%8.4f %8.4f %s %10.4f\n" % (x1, x2, c, y))
