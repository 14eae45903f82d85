#!/usr/bin/python3
# Writes the smooth fixture: 1,000 records of x1, x2, x3 (uniform on 0 to
# 10), c (red, green, blue) and y = sin x1 + 0.5 x2 - 0.1 x3^2 + 0, 1 or -1
# by c, plus normal noise of sigma 0.1; every field 12 characters wide.
# Usage: make_smooth.py OUT [N] [SEED]
import math
import random
import sys

out = sys.argv[1]
n = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 20261227)
shift = {"red": 0.0, "green": 1.0, "blue": -1.0}
with open(out, "w") as f:
    for _ in range(n):
        x1, x2, x3 = (rng.uniform(0, 10) for _ in range(3))
        c = rng.choice(["red", "green", "blue"])
        y = math.sin(x1) + 0.5 * x2 - 0.1 * x3 * x3 + shift[c] + rng.gauss(0, 0.1)
        f.write("%12.6f%12.6f%12.6f%-12s%12.6f\n" % (x1, x2, x3, c, y))
