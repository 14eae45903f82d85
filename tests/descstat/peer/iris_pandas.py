#!/usr/bin/python3
# made with: /usr/bin/python3 tests/descstat/peer/iris_pandas.py > tests/descstat/peer/iris.expected
"""Statistics of the iris fixture by pandas, the values that the
descriptive-statistics checks compare with: per species and field the
count, minimum, maximum, mean and variance (n - 1), and per petal-length
range [-inf, 2.45), [2.45, 4.95), [4.95, inf) the count and the sepal-length
mean and variance. Run from the repository root; exits 77 without pandas.
"""
import sys

try:
    import pandas as pd
except ImportError:
    print("pandas is not installed", file=sys.stderr)
    sys.exit(77)

FIELDS = "tests/descstat/iris.fields"
DATA = "tests/descstat/iris.dat"


def columns():
    lines = open(FIELDS).read().split("\n")
    names, specs = [], []
    i = 2
    while i + 1 < len(lines) and lines[i]:
        parts = lines[i + 1].split()
        names.append(lines[i])
        specs.append((int(parts[3]) - 1, int(parts[4])))
        i += 2
    return names, specs


def main():
    names, specs = columns()
    df = pd.read_fwf(DATA, colspecs=specs, names=names, header=None)
    numeric = [n for n in names if n != "class"]
    agg = df.groupby("class")[numeric].agg(["count", "min", "max", "mean", "var"])
    for species in agg.index:
        for field in numeric:
            row = agg.loc[species, field]
            print("group %s %s %d %.17g %.17g %.17g %.17g" % (
                species, field, row["count"], row["min"], row["max"], row["mean"], row["var"]))
    bins = pd.cut(df["petallength"], [-float("inf"), 2.45, 4.95, float("inf")], right=False)
    cut = df.groupby(bins, observed=True)["sepallength"].agg(["count", "mean", "var"])
    for k, (interval, row) in enumerate(cut.iterrows()):
        print("cut %d %d %.17g %.17g" % (k, row["count"], row["mean"], row["var"]))


if __name__ == "__main__":
    main()
