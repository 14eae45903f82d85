#!/usr/bin/python3
"""Reference figures of the clustering model on the vote data, from pandas.

The global segment's Condorcet value over the 16 votes (categorical fields
without similarity matrices, no weighting) is sum_f sum_v n_fv^2 / sum_f N_f^2,
n_fv the count of value v of field f and N_f the records with a value. The
value weights: probability weighting N_f / n_fv, information weighting
-ln(n_fv / N_f) and -ln(1 - n_fv / N_f). Run from the repository root:
    /usr/bin/python3 tests/democlus/peer/vote_model.py > tests/democlus/peer/vote_model.expected
"""
import math
import os

import pandas as pd

HERE = os.path.dirname(os.path.abspath(__file__))
VOTES = 16


def main():
    data = os.path.join(HERE, "..", "vote.dat")
    cols = [(2 * k, 2 * k + 1) for k in range(VOTES)] + [(2 * VOTES, 2 * VOTES + 10)]
    frame = pd.read_fwf(data, colspecs=cols, header=None, dtype=str)
    print("# /usr/bin/python3 tests/democlus/peer/vote_model.py > tests/democlus/peer/vote_model.expected")
    print("records %d" % len(frame))
    pro = total = 0
    for k in range(VOTES):
        counts = frame[k].value_counts(dropna=True)
        a = int((counts ** 2).sum())
        b = int(counts.sum()) ** 2
        pro += a
        total += b
        print("field %d %d %d %r" % (k, a, b, a / b))
    print("total %d %d %r" % (pro, total, pro / total))
    # Probability weights of the first vote, information weights of the second.
    for k, kind in ((0, "probability"), (1, "information")):
        counts = frame[k].value_counts(dropna=True)
        n = int(counts.sum())
        for value in sorted(counts.index):
            f = int(counts[value])
            if kind == "probability":
                print("probability %d %s %r" % (k, value, n / f))
            else:
                p = f / n
                print("information %d %s %r %r" % (k, value, -math.log(p), -math.log(1 - p)))


if __name__ == "__main__":
    main()
