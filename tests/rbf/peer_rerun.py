#!/usr/bin/python3
# Reruns a committed peer script and compares its output with the frozen
# output beside it: the same lines and words, numbers within 1e-12
# relative (another release of the tool may move a last digit). Exits 77
# (skipped) where the tool is missing.
# Usage: peer_rerun.py [--module NAME] [--file PATH] [--program NAME] \
#            EXPECTED SCRIPT [ARGS...]
import importlib
import os
import shutil
import subprocess
import sys

args = sys.argv[1:]
while args and args[0].startswith("--"):
    kind, what = args[0], args[1]
    args = args[2:]
    try:
        if kind == "--module":
            importlib.import_module(what)
        elif kind == "--file" and not os.path.exists(what):
            raise ImportError(what)
        elif kind == "--program" and shutil.which(what) is None:
            raise ImportError(what)
    except ImportError:
        print("skipped: %s %s missing" % (kind[2:], what))
        sys.exit(77)
expected, script = args[0], args[1:]


def number(word):
    try:
        return float(word)
    except ValueError:
        return None


def words(text):
    return [line.replace("=", " ").split() for line in text.splitlines() if line.strip()]


now = words(subprocess.run([sys.executable] + script, check=True, capture_output=True,
                           text=True).stdout)
frozen = words(open(expected).read())
bad = len(now) != len(frozen)
if bad:
    print("%d lines now, %d frozen" % (len(now), len(frozen)))
for a_line, b_line in zip(now, frozen):
    same = len(a_line) == len(b_line)
    for a, b in zip(a_line, b_line):
        x, y = number(a), number(b)
        if x is None or y is None:
            same = same and a == b
        else:
            same = same and abs(x - y) <= 1e-12 * max(abs(x), abs(y), 1.0)
    if not same:
        print("now:    %s\nfrozen: %s" % (" ".join(a_line), " ".join(b_line)))
        bad = True
print("peer rerun %s" % ("FAIL" if bad else "ok"))
sys.exit(1 if bad else 0)
