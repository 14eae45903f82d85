#!/usr/bin/env python3
"""The regression method of the statistics program on data with a large
offset: y = 1e8 + 0.1 x + noise against R's lm (tests/stats/peer/offset.R
wrote tests/stats/peer/offset.expected), and an exact line with the same
offset, which has no error left to estimate and ends with 7220.

Usage: offset_check.py <zyrstats>
Exit 0 when every check holds, 1 otherwise.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import regression_check as lr  # noqa: E402
import spine_check as base  # noqa: E402
from spine_check import check  # noqa: E402


def wide_source(path):
    """Name in 20 characters, then y and x in 20 characters each."""
    return ["data-source", "Input", "datatype UVXFILE", "datafiles 1", path, "recllen 60",
            "datafields 3", "Name", "cat single 1 1 20", "Y", "num single 1 21 40",
            "X", "num single 1 41 60", "computed-fields 0", "record-filter-disjunctions 0"]


def expected():
    values = {}
    with open(os.path.join(lr.PEER, "offset.expected")) as f:
        for line in f:
            parts = line.split()
            values[parts[0]] = [float(v) for v in parts[1:]]
    return values


def main(directory):
    R = expected()
    run = lr.run_lr(directory, lr.lr_part(["Y", "X"], result="off.cf"),
                    wide_source(os.path.join(lr.DATA, "offset.dat")), "off")
    check(run.rc == 0 and run.last_message() == 7401,
          "offset run: %d, last message %s" % (run.rc, run.last_message()))
    if run.rc == 0:
        res = lr.cf(run, "off.cf")
        row = res["LINR matrix"][0]
        check(lr.close(row[0], R["offset.coef"][0], 1e-8), "slope %r" % row[0])
        check(lr.close(row[1], R["offset.se"][0], 1e-8), "slope's standard error %r" % row[1])
        constant = res["LINR regression constant"]
        check(lr.close(constant[0], R["offset.constant"][0], 1e-8), "constant %r" % constant[0])
        check(lr.close(constant[1], R["offset.constant"][1], 1e-8),
              "constant's standard error %r" % constant[1])

    exact = os.path.join(directory, "exact.dat")
    with open(exact, "w") as f:
        for k in range(1, 21):
            f.write("%-20s%20.6f%20d\n" % ("r%d" % k, 1e8 + 0.5 * k, k))
    run = lr.run_lr(directory, lr.lr_part(["Y", "X"], result="exact.cf"), wide_source(exact),
                    "exact")
    check(run.rc == 254 and run.last_message() == 7220,
          "exact line with an offset: exit status %d, last message %s"
          % (run.rc, run.last_message()))
    return 0


if __name__ == "__main__":
    base.ZYRSTATS = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="offset_regression_", dir=os.getcwd())
    status_code = main(work)
    if base.FAILURES:
        print("%d checks failed; files kept in %s" % (len(base.FAILURES), work))
        sys.exit(1)
    shutil.rmtree(work)
    sys.exit(status_code)
