#!/usr/bin/python3
"""Times pandas on the benchmark's records: read_fwf of the generated file
and groupby("e").agg(["count", "min", "max", "sum", "var"]) of the four
continuous fields, best of three, for 100,000 and 1,000,000 records (made
by tests/tools/gen_desc.py into a temporary directory). Run from the
repository root: /usr/bin/python3 tests/descstat/peer/time_pandas.py
Exits 77 without pandas.
"""
import os
import subprocess
import sys
import tempfile
import time

try:
    import pandas as pd
except ImportError:
    print("pandas is not installed", file=sys.stderr)
    sys.exit(77)

SPECS = [(0, 8), (9, 17), (18, 26), (27, 35), (36, 43)]


def main():
    for n in (100000, 1000000):
        with tempfile.TemporaryDirectory() as d:
            subprocess.run([sys.executable, "tests/tools/gen_desc.py", str(n), d], check=True)
            best = None
            for _ in range(3):
                t0 = time.perf_counter()
                df = pd.read_fwf(os.path.join(d, "desc.dat"), colspecs=SPECS,
                                 names=list("abcde"), header=None)
                df.groupby("e")[list("abcd")].agg(["count", "min", "max", "sum", "var"])
                t = time.perf_counter() - t0
                best = t if best is None else min(best, t)
            print("pandas %d records: %.0f ms" % (n, best * 1000))


if __name__ == "__main__":
    main()
