#!/usr/bin/python3
"""Expectations of the row-by-row data-preparation functions, computed
independently with pandas and SciPy from the fixture CSVs.

    /usr/bin/python3 tests/prep/peer/rows_peer.py write    # (re)writes expected_rows/*.csv
    /usr/bin/python3 tests/prep/peer/rows_peer.py check    # compares with the committed files

Exit 77 when pandas or SciPy is missing.
"""
import math
import os
import sys

os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

try:
    import numpy as np
    import pandas as pd
    from scipy.stats import binom
except ImportError:
    print("pandas or SciPy is missing")
    sys.exit(77)

DATA = "tests/prep/data"
OUT = "tests/prep/peer/expected_rows"


def quantiles(values, n, method):
    # Group number ceil(rank * N / count): ties share a group ("min" keeps
    # them together for distinct-value cuts, "first" numbers every row).
    ranks = values.rank(method=method)
    return np.ceil(ranks * n / len(values)).astype(int)


def frames():
    out = {}
    air = pd.read_csv(os.path.join(DATA, "airmiles.csv"))
    for n in (4, 5):
        out["rows_diq_airmiles_%d" % n] = pd.DataFrame(
            {"year": air["year"], "Q": quantiles(air["miles"], n, "min")})
    nile = pd.read_csv(os.path.join(DATA, "Nile.csv"))
    out["rows_diq_nile_4"] = pd.DataFrame(
        {"year": nile["year"], "Q": quantiles(nile["flow"], 4, "first")})
    faithful = pd.read_csv(os.path.join(DATA, "faithful.csv"))
    bins = [-math.inf, 2, 3, 4, math.inf]
    for name, right in (("le", True), ("lt", False)):
        labels = pd.cut(faithful["eruptions"], bins, right=right, labels=["A", "B", "C", "D"])
        out["rows_dur_faithful_" + name] = pd.DataFrame(
            {"ID": faithful["ID"], "v": labels.astype(str)})
    cars = pd.read_csv(os.path.join(DATA, "mtcars.csv"))
    out["rows_clu_mtcars"] = pd.DataFrame(
        {"name": cars["name"], "NAME_UC": cars["name"].str.upper(),
         "name_lc": cars["name"].str.lower()})
    lo, hi = binom.ppf([5e-5, 1 - 5e-5], 10000, 0.1)
    out["rows_grs_interval"] = pd.DataFrame({"low": [int(lo)], "high": [int(hi)]})
    return out


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "check"
    bad = 0
    for name, frame in frames().items():
        path = os.path.join(OUT, name + ".csv")
        text = frame.to_csv(index=False, lineterminator="\n")
        if mode == "write":
            with open(path, "w") as f:
                f.write(text)
            continue
        with open(path) as f:
            if f.read() != text:
                print("differs:", path)
                bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
