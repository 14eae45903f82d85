#!/usr/bin/python3
# Writes a seeded CSV file for the converter's peer check: quoted names with
# commas and doubled quotes, numbers, codes, mixed CRLF and LF line ends.
import random
import sys

rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 20261227)
words = ["alpha", "beta", "gamma", "delta", "north", "south", "big", "small", "red", "blue"]
with open(sys.argv[1], "w", newline="") as f:
    f.write("id,name,price,code,qty\n")
    for i in range(1, 3001):
        name = " ".join(rng.choice(words) for _ in range(rng.randint(1, 3)))
        if rng.random() < 0.4:
            name += ", " + rng.choice(words)
        if rng.random() < 0.3:
            name = rng.choice(words) + ' "' + name + '"'
        quoted = '"' + name.replace('"', '""') + '"' if ("," in name or '"' in name
                                                          or rng.random() < 0.2) else name
        price = "%.2f" % (rng.random() * 1000)
        code = "K%d" % rng.randint(1, 400)
        qty = str(rng.randint(-50, 5000))
        end = "\r\n" if rng.random() < 0.5 else "\n"
        f.write(",".join([str(i), quoted, price, code, qty]) + end)
