#!/usr/bin/python3
"""Reference values of the similarity library from SciPy.

Integral of the similarity exp(-0.5 ((x - t) c / u)^2) over t in [lo, hi]:
u * 2.12893403886 * (ndtr((hi - x) c / u) - ndtr((lo - x) c / u)), and the
similarity of two values itself, 0 where the exponent is below -307. Run from the repository root:
    /usr/bin/python3 tests/democlus/peer/simint.py > tests/democlus/peer/simint.expected
"""
import numpy as np
from scipy.special import ndtr

C = 1.1774100225
S = 2.12893403886

XS = [-3.0, -1.0, 0.0, 0.3, 2.5, 9.0]
BUCKETS = [(-1.0, 1.0), (0.0, 0.5), (-10.0, 10.0), (2.0, 2.0), (-0.2, 3.7),
           (5.0, 8.0), (-9.0, -8.5), (0.7, 0.71)]
PAIRS = [(0.0, 0.0), (1.0, 0.0), (0.0, 1.0), (3.25, -1.5), (10.0, 40.0), (0.0, 100.0)]


def main():
    print("# /usr/bin/python3 tests/democlus/peer/simint.py > tests/democlus/peer/simint.expected")
    for u in (0.01, 1.0, 250.0):
        for x in XS:
            for lo, hi in BUCKETS:
                xv, lov, hiv = x * u, lo * u, hi * u
                v = u * S * (ndtr((hiv - xv) * C / u) - ndtr((lov - xv) * C / u))
                print("int %r %r %r %r %r" % (u, xv, lov, hiv, float(v)))
        for a, b in PAIRS:
            av, bv = a * u, b * u
            e = -0.5 * ((av - bv) * C / u) ** 2
            print("sim %r %r %r %r" % (u, av, bv, float(np.exp(e)) if e >= -307.0 else 0.0))


if __name__ == "__main__":
    main()
