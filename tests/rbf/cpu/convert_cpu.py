#!/usr/bin/python3
# Made cpu.dat once from Weka's example data set cpu.arff (209 records, six
# numeric inputs and the numeric class, all whole numbers): one record a
# line, seven fields of 6 columns each, separated by a blank, in the order
# of the file's attributes (MYCT MMIN MMAX CACH CHMIN CHMAX class).
# Usage: convert_cpu.py [cpu.arff] > cpu.dat
import sys

path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/doc/weka/examples/cpu.arff"
names = []
rows = []
data = False
for line in open(path):
    line = line.strip()
    if not line or line.startswith("%"):
        continue
    low = line.lower()
    if low.startswith("@attribute"):
        names.append(line.split()[1])
    elif low.startswith("@data"):
        data = True
    elif data:
        rows.append([int(v) for v in line.split(",")])
assert names == ["MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX", "class"], names
assert len(rows) == 209 and all(len(r) == 7 for r in rows)
for r in rows:
    print(" ".join("%6d" % v for v in r))
