#!/usr/bin/python3
"""Runs zyrk_dclusmodel on a committed parameter file and compares what it
prints with the committed pandas figures of tests/democlus/peer.

    model_check.py vote|iris|weights ZYRK_DCLUSMODEL

Run from the repository root. Exit 0 when every figure agrees."""
import math
import struct
import subprocess
import sys

PEER = "tests/democlus/peer/"


def expected(name):
    rows = []
    with open(PEER + name) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                rows.append(line.split())
    return rows


def run(driver, par):
    p = subprocess.run([driver, par], capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit("%s %s exited %d\n%s%s" % (driver, par, p.returncode, p.stdout, p.stderr))
    return [line.split() for line in p.stdout.splitlines() if line and not line[0].isspace()]


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


class Check:
    def __init__(self):
        self.failures = 0
        self.count = 0

    def near(self, what, got, want, tol):
        self.count += 1
        if not abs(got - want) <= tol:
            self.failures += 1
            print("FAIL %s: %r, expected %r" % (what, got, want))

    def equal(self, what, got, want):
        self.near(what, got, want, 0.0)


def vote(driver, c):
    out = run(driver, "tests/democlus/vote_model.par")
    cat = [r for r in out if r[:2] == ["condorcet", "cat"]]
    got = {r[1]: float(r[2]) for r in out if r[0] == "condorcet" and r[1] in ("pro", "total", "value")}
    pop = [int(r[1]) for r in out if r[0] == "population"]
    for row in expected("vote_model.expected"):
        if row[0] == "records":
            c.equal("population", pop[0] if pop else -1, int(row[1]))
        elif row[0] == "field":
            k = int(row[1])
            c.near("field %d" % k, float(cat[k][3]) if k < len(cat) else math.nan, float(row[4]), 1e-12)
        elif row[0] == "total":
            c.equal("pro", got.get("pro", math.nan), float(row[1]))
            c.equal("total", got.get("total", math.nan), float(row[2]))
            c.near("value", got.get("value", math.nan), float(row[3]), 1e-12)
    c.equal("fields", len(cat), 16)


def iris(driver, c):
    out = run(driver, "tests/democlus/iris_model.par")
    units = {r[2]: float(r[3]) for r in out if r[:2] == ["unit", "cont"]}
    tables = {r[1]: (float(r[2]), float(r[3])) for r in out if r[0] == "table"}
    for row in expected("iris_model.expected"):
        if row[0] == "records":
            pop = [int(r[1]) for r in out if r[0] == "population"]
            c.equal("population", pop[0] if pop else -1, int(row[1]))
        elif row[0] == "unit":
            name = row[1]
            u = units.get(name, math.nan)
            c.near("unit " + name, u, float(row[2]), 1e-12)
            t = tables.get(name, (math.nan, math.nan))
            c.equal("table 701 " + name, t[0], f32(u * 2.12893403886))
            c.equal("table 702 " + name, t[1], f32(1.1774100225 / u))


def weights(driver, c):
    out = run(driver, "tests/democlus/vote_weights.par")
    names = [r[2] for r in out if r[:2] == ["condorcet", "cat"]]
    w = {(r[2], r[3]): [float(x) for x in r[4:7]] for r in out if r[0] == "valueweight"}
    seen = 0
    for row in expected("vote_model.expected"):
        if row[0] not in ("probability", "information"):
            continue
        key = (names[int(row[1])], row[2])
        got = w.get(key, [math.nan] * 3)
        if row[0] == "probability":
            c.near("probability %s %s" % key, got[0], float(row[3]), 1e-12)
        else:
            c.near("information %s %s" % key, got[1], float(row[3]), 1e-12)
            c.near("anti-information %s %s" % key, got[2], float(row[4]), 1e-12)
        seen += 1
    c.equal("weight rows", seen, 4)


def main():
    case, driver = sys.argv[1], sys.argv[2]
    c = Check()
    {"vote": vote, "iris": iris, "weights": weights}[case](driver, c)
    print("%d passed, %d failed" % (c.count - c.failures, c.failures))
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
