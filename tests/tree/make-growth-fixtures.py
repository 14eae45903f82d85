#!/usr/bin/python3
"""Writes the committed fixtures of the tree growth tests once.

From the ARFF examples of Debian's weka package: diabetes and credit-g;
from the data sets of Debian's python3-sklearn: breast_cancer. Each case
gets CASE.dat (fixed columns, blank-separated, record order kept), CASE.fields
(one line a field: name, cont or cat, first and last column) and CASE.csv
(the same values with a header line, for the peer scripts). Blanks inside a
categorical value become '_'. iris.fields describes the iris.dat of the tree
program's tests. Run from the repository root:
    /usr/bin/python3 tests/tree/make-growth-fixtures.py
"""
import csv
import io
import os

HERE = os.path.join("tests", "tree")
WEKA = "/usr/share/doc/weka/examples"
SKLEARN = "/usr/lib/python3/dist-packages/sklearn/datasets/data/breast_cancer.csv"


def read_arff(path):
    names, kinds, rows, data = [], [], [], False
    for line in open(path):
        s = line.strip()
        if not s or s.startswith("%"):
            continue
        if data:
            rows.append(next(csv.reader(io.StringIO(s), quotechar="'", skipinitialspace=True)))
        elif s.lower().startswith("@attribute"):
            rest = s[len("@attribute"):].strip()
            name, spec = rest.split(None, 1)
            names.append(name.strip("'"))
            kinds.append("cont" if spec.strip().lower() in ("numeric", "real", "integer") else "cat")
        elif s.lower().startswith("@data"):
            data = True
    return names, kinds, rows


def write_case(case, names, kinds, rows):
    rows = [[v.strip().replace(" ", "_") for v in r] for r in rows]
    widths = [max(len(r[i]) for r in rows) for i in range(len(names))]
    with open(os.path.join(HERE, case + ".dat"), "w") as f:
        for r in rows:
            f.write(" ".join(v.ljust(w) for v, w in zip(r, widths)) + "\n")
    with open(os.path.join(HERE, case + ".fields"), "w") as f:
        col = 1
        for n, k, w in zip(names, kinds, widths):
            f.write("%s %s %d %d\n" % (n, k, col, col + w - 1))
            col += w + 1
        f.write("recllen %d\n" % (col - 1))
    with open(os.path.join(HERE, case + ".csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(names)
        w.writerows(rows)


def main():
    for case in ("diabetes", "credit-g"):
        names, kinds, rows = read_arff(os.path.join(WEKA, case + ".arff"))
        write_case(case.replace("-", "_"), names, kinds, rows)
    lines = open(SKLEARN).read().split("\n")
    head = lines[0].split(",")
    labels = head[2:]
    rows = []
    for l in lines[1:]:
        if l.strip():
            v = l.split(",")
            rows.append(v[:-1] + [labels[int(v[-1])]])
    names = ["f%d" % i for i in range(int(head[1]))] + ["class"]
    write_case("breast_cancer", names, ["cont"] * int(head[1]) + ["cat"], rows)
    # iris.dat comes from the tree program's fixture script.
    with open(os.path.join(HERE, "iris.fields"), "w") as f:
        f.write("sepallength cont 1 4\nsepalwidth cont 6 9\npetallength cont 11 14\n"
                "petalwidth cont 16 19\nclass cat 21 35\nrecllen 36\n")
    rows = [l.split() for l in open(os.path.join(HERE, "iris.dat")) if l.strip()]
    with open(os.path.join(HERE, "iris.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["sepallength", "sepalwidth", "petallength", "petalwidth", "class"])
        w.writerows(rows)


main()
