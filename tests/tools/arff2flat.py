#!/usr/bin/env python3
"""arff2flat: turns an ARFF file into a fixed-width flat file and the field
definitions that read it (the "recllen" and "datafields" lines of a parameter
file's data-source part).

    arff2flat.py INPUT.arff OUTPUT.dat OUTPUT.fields

Every attribute becomes a column as wide as its longest value, columns are
separated by one blank, and numbers are right-aligned. REAL, NUMERIC and
INTEGER attributes become continuous fields ("cont"), nominal and string
attributes categorical ones ("cat"). A missing value ("?") becomes blanks.
The record length counts the line end. Python standard library only.
"""
import sys


def parse(path):
    names, kinds, rows = [], [], []
    in_data = False
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("%"):
                continue
            low = line.lower()
            if not in_data and low.startswith("@attribute"):
                rest = line[len("@attribute"):].strip()
                if rest.startswith("'") or rest.startswith('"'):
                    q = rest[0]
                    end = rest.index(q, 1)
                    name, kind = rest[1:end], rest[end + 1:].strip()
                else:
                    parts = rest.split(None, 1)
                    name, kind = parts[0], parts[1] if len(parts) > 1 else ""
                names.append(name)
                k = kind.lower()
                kinds.append("cont" if k.split()[0] in ("real", "numeric", "integer") else "cat")
            elif low.startswith("@data"):
                in_data = True
            elif in_data:
                values = [v.strip().strip("'\"") for v in line.split(",")]
                if len(values) != len(names):
                    sys.exit("arff2flat: row with %d values, %d attributes: %s"
                             % (len(values), len(names), line))
                rows.append(["" if v == "?" else v for v in values])
    return names, kinds, rows


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    names, kinds, rows = parse(argv[1])
    widths = [max([len(r[i]) for r in rows] + [1]) for i in range(len(names))]
    with open(argv[2], "w", encoding="utf-8", newline="\n") as out:
        for r in rows:
            cells = []
            for i, v in enumerate(r):
                cells.append(v.rjust(widths[i]) if kinds[i] == "cont" else v.ljust(widths[i]))
            out.write(" ".join(cells) + "\n")
    reclen = sum(widths) + len(widths) - 1 + 1
    with open(argv[3], "w", encoding="utf-8", newline="\n") as out:
        out.write("recllen %d\ndatafields %d\n" % (reclen, len(names)))
        start = 1
        for i, name in enumerate(names):
            out.write("%s\n%s single 1 %d %d\n" % (name, kinds[i], start, start + widths[i] - 1))
            start += widths[i] + 1


if __name__ == "__main__":
    main(sys.argv)
