"""Independent computation of the set-oriented preparation functions' results.

Run from the repository root:
    /usr/bin/python3 tests/prep/peer/sets_peer.py tests/prep/peer/expected
It reads the fixture CSVs of tests/prep/data and writes one CSV per case
(header, NULL for a missing value); the tests compare the database targets
with them as multisets of rows.
"""
import os
import sys

import pandas as pd

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def load(name):
    return pd.read_csv(os.path.join(DATA, name + ".csv"), na_values=["NA"], keep_default_na=False)


def main(out):
    os.makedirs(out, exist_ok=True)

    def save(name, frame):
        frame.to_csv(os.path.join(out, name + ".csv"), index=False, na_rep="NULL",
                     float_format="%.15g")

    aq = load("airquality")
    iris = load("iris")
    cars = load("mtcars")

    # DRN: records without a missing value in the listed columns.
    save("drn_both", aq.dropna(subset=["Ozone", "Solar.R"]))
    save("drn_ozone", aq.dropna(subset=["Ozone"]))
    save("drn_solar", aq.dropna(subset=["Solar.R"]))
    # FRD: the user's condition as a boolean mask.
    save("frd", iris[(iris.Species == "setosa") | (iris["Petal.Length"] > 6.5)])
    # JDS: CARS (name, cyl, mpg) joined with CYL (cyl, name) on cyl.
    small = cars[["name", "cyl", "mpg"]]
    cyl = pd.DataFrame({"cyl": [4, 6, 8], "name": ["four", "six", "eight"]})
    save("jds", small.merge(cyl, on="cyl", suffixes=("", "_1")))
    # GRP: count, sum and mean of mpg by cyl.
    g = cars.groupby("cyl").mpg.agg(["count", "sum", "mean"]).reset_index()
    save("grp", g)
    # FFD: a projection.
    save("ffd_keep", cars[["mpg", "cyl"]])
    save("ffd_omit", cars.drop(columns=["mpg", "cyl"]))
    # CVL: two calculated columns.
    save("cvl", cars.assign(MPG2=cars.mpg * 2, uname=cars.name.str.upper()))
    # AGG: one row.
    save("agg", pd.DataFrame({"ROWS": [len(cars)], "MEAN_HP": [cars.hp.mean()]}))
    # MVL: CARS.cyl through MAP (4 -> 40, 6 -> 60).
    mapping = pd.DataFrame({"k": [4, 6], "v": [40, 60]})
    m = small.merge(mapping, left_on="cyl", right_on="k", how="left")
    save("mvl_type1", m[["name", "cyl", "mpg", "v"]])
    m0 = m.assign(v=m.v.fillna(m.cyl))
    save("mvl_type0", m0[["name", "cyl", "mpg", "v"]])
    # EMV: Ozone with 0 for a missing value.
    save("emv", aq.assign(Ozone_E=aq.Ozone.fillna(0)))
    # ENV: x where it is an expected value, else OTHER.
    env = pd.DataFrame({"id": [1, 2, 3, 4], "x": ["A", "B", "X", None]})
    save("env", env.assign(v=env.x.where(env.x.isin(["A", "B"]), "OTHER")))
    # FRU: keep and omit by the value set {setosa, virginica}.
    vs = ["setosa", "virginica"]
    save("fru_keep", iris[iris.Species.isin(vs)])
    save("fru_omit", iris[iris.Species.notna() & ~iris.Species.isin(vs)])
    # PIV: the four measures of IRISID (ID 1 to 150) as records.
    measures = ["Sepal.Length", "Sepal.Width", "Petal.Length", "Petal.Width"]
    irisid = iris[measures].copy()
    irisid.insert(0, "ID", range(1, len(iris) + 1))
    save("piv", irisid.melt(id_vars="ID", value_vars=measures, value_name="VALUE")[["ID", "VALUE"]])
    # CRF: airquality in the order of Month descending, then Day.
    save("crf_sorted", aq.sort_values(["Month", "Day"], ascending=[False, True])[["Month", "Day"]])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "expected"))
