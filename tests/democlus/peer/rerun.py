#!/usr/bin/python3
"""Runs the peer scripts again and compares their output with the committed
files: the same lines, numbers within 1e-12 relative. Exit 77 (skipped) when
a peer package is missing. Standard library only."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = ["simint", "vote_model", "iris_model"]


def same(a, b):
    ta, tb = a.split(), b.split()
    if len(ta) != len(tb):
        return False
    for x, y in zip(ta, tb):
        try:
            fx, fy = float(x), float(y)
        except ValueError:
            if x != y:
                return False
            continue
        if abs(fx - fy) > 1e-12 * max(abs(fx), abs(fy)):
            return False
    return True


def main():
    python = "/usr/bin/python3"
    for mod in ("numpy", "scipy", "pandas"):
        if subprocess.run([python, "-c", "import " + mod]).returncode != 0:
            print("peer package missing: " + mod)
            return 77
    status = 0
    for name in SCRIPTS:
        out = subprocess.run([python, os.path.join(HERE, name + ".py")], capture_output=True,
                             text=True, check=True).stdout.splitlines()
        with open(os.path.join(HERE, name + ".expected")) as f:
            want = f.read().splitlines()
        if len(out) != len(want):
            print("%s: %d lines, %d committed" % (name, len(out), len(want)))
            status = 1
            continue
        for i, (a, b) in enumerate(zip(out, want)):
            if not same(a, b):
                print("%s line %d:\n  now       %s\n  committed %s" % (name, i + 1, a, b))
                status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
