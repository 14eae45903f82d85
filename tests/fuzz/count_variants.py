#!/usr/bin/python3
"""Writes the damaged copies of the count scan for a reader's corpus: in
each file, every integer among the first three words of a line set to 10^9
and to 2^63-1, one copy each.

    count_variants.py CORPUS_DIR OUT_DIR"""
import os
import re
import sys

VALUES = ["1000000000", "9223372036854775807"]
INTEGER = re.compile(rb"^[+-]?\d+$")


def variants(data):
    lines = data.split(b"\n")
    for i, line in enumerate(lines):
        for k, m in enumerate(list(re.finditer(rb"\S+", line))[:3]):
            if not INTEGER.match(m.group()):
                continue
            for v in VALUES:
                copy = list(lines)
                copy[i] = line[:m.start()] + v.encode() + line[m.end():]
                yield "%d-%d-%s" % (i + 1, k + 1, v[:2]), b"\n".join(copy)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    corpus, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    n = 0
    for name in sorted(os.listdir(corpus)):
        with open(os.path.join(corpus, name), "rb") as f:
            data = f.read()
        for tag, copy in variants(data):
            with open(os.path.join(out, "%s.%s" % (name, tag)), "wb") as f:
                f.write(copy)
            n += 1
    print("%d damaged copies" % n)


if __name__ == "__main__":
    main()
