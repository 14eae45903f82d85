#!/usr/bin/python3
# Reruns solver_peer.py and compares its solutions with the frozen ones in
# solver_peer.expected (1e-12 relative, so another SciPy release may move a
# last digit). Exits 77 (skipped) where SciPy is missing.
import os
import subprocess
import sys

try:
    import scipy.linalg  # noqa: F401
except ImportError:
    sys.exit(77)

here = os.path.dirname(os.path.abspath(__file__))


def parse(text):
    out = {}
    for line in text.splitlines():
        name, _, values = line.partition(" ")
        if name:
            out[name] = [float(v) for v in values.split(",")]
    return out


now = parse(subprocess.run([sys.executable, os.path.join(here, "solver_peer.py")],
                           check=True, capture_output=True, text=True).stdout)
frozen = parse(open(os.path.join(here, "solver_peer.expected")).read())
bad = 0
if sorted(now) != sorted(frozen):
    print("systems %s, frozen %s" % (sorted(now), sorted(frozen)))
    bad = 1
for name in frozen:
    for a, b in zip(now.get(name, []), frozen[name]):
        if abs(a - b) > 1e-12 * max(abs(a), abs(b), 1.0):
            print("%s: %.17g now, %.17g frozen" % (name, a, b))
            bad = 1
print("solver peer %s" % ("FAIL" if bad else "ok"))
sys.exit(bad)
