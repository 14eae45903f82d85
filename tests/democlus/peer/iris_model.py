#!/usr/bin/python3
"""Reference distance units of the clustering model on the iris data, from
pandas: without a given unit a continuous field's distance unit is half its
standard deviation (ddof 1). Run from the repository root:
    /usr/bin/python3 tests/democlus/peer/iris_model.py > tests/democlus/peer/iris_model.expected
"""
import os

import pandas as pd

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = ["sepallength", "sepalwidth", "petallength", "petalwidth"]


def main():
    data = os.path.join(HERE, "..", "iris.dat")
    frame = pd.read_fwf(data, colspecs=[(0, 3), (4, 7), (8, 11), (12, 15)], header=None,
                        names=NAMES)
    print("# /usr/bin/python3 tests/democlus/peer/iris_model.py > tests/democlus/peer/iris_model.expected")
    print("records %d" % len(frame))
    for name in NAMES:
        print("unit %s %r" % (name, 0.5 * float(frame[name].std(ddof=1))))


if __name__ == "__main__":
    main()
