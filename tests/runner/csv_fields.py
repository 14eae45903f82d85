#!/usr/bin/python3
# The fields of a CSV file, one record a line joined by 0x1f:
#   csv_fields.py csv FILE        as Python's csv module reads them (header skipped)
#   csv_fields.py flat FILE DESC  cut from a flat file at the description's positions
import csv
import sys

out = sys.stdout
if sys.argv[1] == "csv":
    with open(sys.argv[2], newline="") as f:
        rows = list(csv.reader(f))[1:]
else:
    cols = []
    for line in open(sys.argv[3]):
        w = line.split()
        if w[0] != "0":
            cols.append((int(w[0]), int(w[1])))
    rows = [[line[a - 1:b].strip() for a, b in cols] for line in open(sys.argv[2])]
for row in rows:
    out.write("\x1f".join(row) + "\n")
