#!/usr/bin/python3
# Generates the inputs of the tree program's application benchmark
# (build/bench/zyrtree_apply_bench) and of tests/tree/peer/time_sklearn.py,
# from a fixed seed:
#   records.dat  N records of three continuous attributes a1, a2, a3 drawn
#                uniformly from [0, 1) and a class "yes" or "no" (columns
#                a1 1-8, a2 10-17, a3 19-26, class 28-30);
#   tree.res     a balanced stored tree of 64 leaves in the tree-section
#                format: depth 6, the node at depth d tests attribute
#                a(d mod 3 + 1) against the middle of its cell, and each
#                leaf holds a seeded class; the records' classes are their
#                leaves' classes, so the thresholds decide the class. The
#                counts are those of the records;
#   apply.par    the parameter file of an application run over records.dat
#                with tree.res, writing apply.dat and apply.res.
# Usage: gen-records.py <directory> <records>
import os
import random
import sys

out = sys.argv[1]
n = int(sys.argv[2])
depth = 6
classes = ["yes", "no"]
rng = random.Random(20261229)
os.makedirs(out, exist_ok=True)

# Leaves numbered 0..63 from the left; a leaf's class is seeded.
leaf_class = [rng.randrange(2) for _ in range(2**depth)]


def leaf_of(x):
    lo = [0.0, 0.0, 0.0]
    hi = [1.0, 1.0, 1.0]
    leaf = 0
    for d in range(depth):
        a = d % 3
        mid = (lo[a] + hi[a]) / 2.0
        # The first child holds the records below the threshold.
        if x[a] < mid:
            hi[a] = mid
            leaf = 2 * leaf
        else:
            lo[a] = mid
            leaf = 2 * leaf + 1
    return leaf


counts = [[0, 0] for _ in range(2**depth)]
sums = [0.0, 0.0, 0.0]
lows = [1.0, 1.0, 1.0]
highs = [0.0, 0.0, 0.0]
with open(os.path.join(out, "records.dat"), "w") as f:
    for _ in range(n):
        # Values on a grid of 1e-6 so that the text is the value.
        x = [rng.randrange(1000000) / 1e6 for _ in range(3)]
        leaf = leaf_of(x)
        c = leaf_class[leaf]
        counts[leaf][c] += 1
        for a in range(3):
            sums[a] += x[a]
            lows[a] = min(lows[a], x[a])
            highs[a] = max(highs[a], x[a])
        f.write("%8.6f %8.6f %8.6f %-3s\n" % (x[0], x[1], x[2], classes[c]))


def node(d, first, lo, hi, lines):
    """Writes the subtree of the cell whose leaves start at `first`; returns
    its class counts."""
    width = 2 ** (depth - d)
    dist = [sum(counts[l][c] for l in range(first, first + width)) for c in range(2)]
    best = 0 if dist[0] >= dist[1] else 1
    if d == depth:
        best = leaf_class[first]
    points = sum(dist)
    head = "%s\npoints %d error %d distribution %d %d  children " % (
        classes[best], points, points - dist[best], dist[0], dist[1])
    if d == depth:
        lines.append(head + "0 ")
        return
    a = d % 3
    mid = (lo[a] + hi[a]) / 2.0
    lines.append(head + "2 test")
    lines.append("a%d" % (a + 1))
    lines.append(" < %.9g" % mid)
    left_hi = list(hi)
    left_hi[a] = mid
    node(d + 1, first, lo, left_hi, lines)
    right_lo = list(lo)
    right_lo[a] = mid
    node(d + 1, first + width // 2, right_lo, hi, lines)


lines = ["", "ZYRSLIQLABEL___  pruned.tree", "Command Line: gen-records.py",
         "Program Version: March 1, 1998", "Output File Version: 2.0", "", "mode 0",
         "classes 2 features 4"]
for a in range(3):
    lines.append("a%d" % (a + 1))
    lines.append("0 %.9g %.9g %.9g" % (highs[a], lows[a], sums[a] / max(n, 1)))
lines += ["class", "2 2", "yes", "no", ""]
node(0, 0, [0.0, 0.0, 0.0], [1.0, 1.0, 1.0], lines)
with open(os.path.join(out, "tree.res"), "w") as f:
    f.write("\n".join(lines) + "\n")

par = """Version   6.0
TB-Version  6.1.0
settings-name
Apply benchmark
algorithm tree-classification
message-file {d}/apply.err
last-message-file {d}/apply.lst
trace-file {d}/apply.trc
trace-level 0
status-file {d}/apply.sts
mining-class-type 7
value-mappings 0
discretizations 0
name-mappings 0
data-source
Records
datatype UVXFILE
datafiles 1
{d}/records.dat
recllen 31
datafields 4
a1
cont single 1 1 8
a2
cont single 1 10 17
a3
cont single 1 19 26
class
cat single 1 28 30
computed-fields 0
record-filter-disjunctions 0
output
Classes
datatype UVXFILE
output-parameter-file {d}/apply.out
{d}/apply.dat
use-mode application
input-fields 3
a1
a2
a3
output-fields 0
class-output-field PredictedClass
class-strength-field Confidence
input-result-file {d}/tree.res
result-file {d}/apply.res
treetype pruned-tree
produce-distribution 0
produce-unpruned-tree 0
max-tree-depths 0
purity 0
min-nb-records-per-node 0
attribute-weights 0
"""
with open(os.path.join(out, "apply.par"), "w") as f:
    f.write(par.format(d=os.path.abspath(out)))
