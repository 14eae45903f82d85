#!/usr/bin/python3
"""Records of four known segments for the clustering program (standard
library, fixed seed). Each record has eight categorical fields of four values,
where a record of segment k takes value (k + f) mod 4 in field f with
probability 0.85 and one of the other three otherwise, and two continuous
fields drawn from N(10 k, 2).

    make_segments.py N DATA LABELS [FIELDS]

writes N records to DATA, their segments (one a line) to LABELS and, when
named, the field description of the records to FIELDS."""
import random
import sys

VALUES = "abcd"


def main():
    n, data, labels = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    rnd = random.Random(20261227)
    with open(data, "w") as d, open(labels, "w") as l:
        for _ in range(n):
            k = rnd.randrange(4)
            cats = []
            for f in range(8):
                v = (k + f) % 4
                if rnd.random() >= 0.85:
                    v = rnd.choice([x for x in range(4) if x != v])
                cats.append(VALUES[v])
            conts = ["%7.3f" % rnd.gauss(10.0 * k, 2.0) for _ in range(2)]
            d.write(" ".join(cats) + " " + " ".join(conts) + "\n")
            l.write("%d\n" % k)
    if len(sys.argv) > 4:
        with open(sys.argv[4], "w") as f:
            f.write("recllen 32\ndatafields 10\n")
            for i in range(8):
                f.write("F%d\ncat single 1 %d %d\n" % (i, 2 * i + 1, 2 * i + 1))
            f.write("X0\ncont single 1 17 23\nX1\ncont single 1 25 31\n")


if __name__ == "__main__":
    main()
