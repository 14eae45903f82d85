#!/usr/bin/python3
"""Writes the scikit-learn outputs that the tree growth tests compare with.

For each case: a tree grown on all records and one grown on the records
whose position (from 0) is not a multiple of 3, tested on the others.
DecisionTreeClassifier(criterion="gini", min_samples_split=5,
random_state=0): a node of fewer than 5 records is not split, as with the
tree program's default minimum node size. Categorical columns (credit-g)
are left out: scikit-learn's tree takes numbers only.
Run from the repository root: /usr/bin/python3 tests/tree/peer/make-sklearn.py [OUTDIR]
(OUTDIR defaults to tests/tree/peer).
"""
import csv
import os
import sys

import sklearn
from sklearn.tree import DecisionTreeClassifier

HERE = os.path.join("tests", "tree")
CASES = ("iris", "diabetes", "breast_cancer")


def load(case):
    rows = list(csv.reader(open(os.path.join(HERE, case + ".csv"))))
    x = [[float(v) for v in r[:-1]] for r in rows[1:]]
    y = [r[-1] for r in rows[1:]]
    return x, y


def fit(x, y):
    return DecisionTreeClassifier(criterion="gini", min_samples_split=5,
                                  random_state=0).fit(x, y)


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "peer")
    for case in CASES:
        x, y = load(case)
        t = fit(x, y)
        errors = sum(1 for p, a in zip(t.predict(x), y) if p != a)
        train = [i for i in range(len(y)) if i % 3 != 0]
        test = [i for i in range(len(y)) if i % 3 == 0]
        h = fit([x[i] for i in train], [y[i] for i in train])
        held = sum(1 for p, i in zip(h.predict([x[i] for i in test]), test) if p != y[i])
        path = os.path.join(outdir, "sklearn_%s.txt" % case)
        with open(path, "w") as f:
            f.write("# /usr/bin/python3 tests/tree/peer/make-sklearn.py (scikit-learn %s)\n"
                    % sklearn.__version__)
            f.write("records %d\n" % len(y))
            f.write("leaves %d\n" % t.get_n_leaves())
            f.write("levels %d\n" % (t.get_depth() + 1))
            f.write("errors %d\n" % errors)
            f.write("heldout_records %d\n" % len(test))
            f.write("heldout_errors %d\n" % held)


main()
