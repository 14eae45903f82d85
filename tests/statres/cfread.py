#!/usr/bin/python3
"""Independent reader of statistics result (Cf) files.

Reads a Cf file with the standard csv module (delimiter ",", no quoting,
":.:" turned back into ",") and prints its canonical listing: one line per
item, "name|type|fields|values", reals of scalar items with 6 significant
digits and reals inside aggregates with 15, as the C++ listing of a loaded
result does. The counted tokens of an aggregate are taken from its lines;
missing ones are empty texts.

    cfread.py FILE...                  print the listings
    cfread.py --check PROGRAM FILE...  compare with PROGRAM FILE's output
"""
import csv
import math
import subprocess
import sys

INT_MIN, INT_MAX = -2147483648, 2147483647


def fields(line):
    row = next(csv.reader([line], delimiter=",", quoting=csv.QUOTE_NONE), [])
    return row


def text(token):
    return token.replace(":.:", ",")


def integer(token):
    token = token.strip()
    digits = ""
    for i, ch in enumerate(token):
        if ch.isdigit() or (i == 0 and ch in "+-"):
            digits += ch
        else:
            break
    try:
        v = int(digits)
    except ValueError:
        return 0
    return max(INT_MIN, min(INT_MAX, v))


def real(token):
    token = token.strip()
    try:
        v = float(token)
    except ValueError:
        return 0.0
    # A number too large for a double reads as the largest one of its sign.
    if math.isinf(v) and "inf" not in token.lower():
        v = math.copysign(sys.float_info.max, v)
    return v


def form(kind, token, scalar=False):
    if kind == "int":
        return str(integer(token))
    if kind == "real":
        return ("%g" if scalar else "%.15g") % real(token)
    return text(token)


def counted(row, n):
    return (row + [""] * n)[:n]


def listing(path):
    with open(path, newline="") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if line == "":
            continue
        item = fields(line)
        name = item[0]
        kind = item[1] if len(item) > 1 else ""
        if kind in ("int", "real", "string"):
            value = item[2] if len(item) > 2 else ""
            out.append("%s|%s|%s" % (name, kind, form(kind, value, scalar=True)))
        elif kind == "array":
            etype, n = item[2], max(0, integer(item[3]))
            values = []
            if n > 0:
                values = counted(fields(lines[i]), n)
                i += 1
            out.append("|".join([name, "array", etype, str(n)] + [form(etype, v) for v in values]))
        elif kind == "matrix":
            etype, rows, columns = item[2], max(0, integer(item[3])), max(0, integer(item[4]))
            if rows == 0 or columns == 0:
                out.append("|".join([name, "matrix", etype, "0", "0"]))
                continue
            cells = []
            for _ in range(rows):
                cells += [form(etype, v) for v in counted(fields(lines[i]), columns)]
                i += 1
            out.append("|".join([name, "matrix", etype, str(rows), str(columns)] + cells))
        elif kind == "table":
            rows, columns = max(0, integer(item[2])), max(0, integer(item[3]))
            if columns == 0:
                out.append("|".join([name, "table", "0", "0"]))
                continue
            headings = [text(v) for v in counted(fields(lines[i]), columns)]
            kinds = ["1" if integer(v) != 0 else "0" for v in counted(fields(lines[i + 1]), columns)]
            i += 2
            cells = []
            for _ in range(rows):
                row = counted(fields(lines[i]), columns)
                i += 1
                cells += [form("real" if k == "1" else "string", v) for k, v in zip(kinds, row)]
            out.append("|".join([name, "table", str(rows), str(columns)] + headings + kinds + cells))
        else:
            out.append(name + "|?")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) >= 3 and argv[1] == "--check":
        program, files = argv[2], argv[3:]
        failed = 0
        for path in files:
            ours = listing(path)
            theirs = subprocess.run([program, path], capture_output=True, text=True).stdout
            if ours != theirs:
                failed += 1
                print("listings differ for %s:\n--- cfread.py\n%s--- %s\n%s" % (path, ours, program, theirs))
        print("%d passed, %d failed" % (len(files) - failed, failed))
        return 1 if failed else 0
    for path in argv[1:]:
        sys.stdout.write(listing(path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
