#!/usr/bin/python3
# Made weights.dat once (fixed seed): 60 records of x1, x2 in [0, 10) and y,
# a bump on each side of x1 = 5 with noise. The values are then shifted, in
# units of the fourth decimal, so that they sum to 750 exactly: their mean
# is 12.5, the mean that the stored results hold.
# Columns: x1 1-6, x2 8-13, y 15-22.
import numpy as np

rng = np.random.RandomState(20261228)
rows = []
for _ in range(60):
    x1 = round(rng.uniform(0, 10), 2)
    x2 = round(rng.uniform(0, 10), 2)
    y = 10.0 + 6.0 * np.exp(-((x1 - 2.5) ** 2) / 2.0) - 4.0 * np.exp(-((x1 - 7.5) ** 2) / 3.0)
    y += 0.3 * x2 + rng.normal(0, 0.5)
    rows.append([x1, x2, int(round(y * 10000))])
units = 7500000 - sum(r[2] for r in rows)
for i, r in enumerate(rows):
    r[2] += units // 60 + (1 if i < units % 60 else 0)
assert sum(r[2] for r in rows) == 7500000
with open("weights.dat", "w") as f:
    for x1, x2, y in rows:
        f.write("%6.2f %6.2f %8.4f\n" % (x1, x2, y / 10000.0))
