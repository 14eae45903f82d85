#!/usr/bin/env python3
# An implementation of the published shuffled minimal-standard generator
# (Park and Miller's multiplier 16807 on 2^31 - 1, with a Bays-Durham table
# of 32), written from its published description in plain integer
# arithmetic without Schrage's factorisation, and of the seed derivation.
# It prints the reference values that UniformDist_test.cpp holds.
#     /usr/bin/python3 uniformdist_reference.py
import struct

M = 2147483647
A = 16807


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


class Ran1:
    def __init__(self, seed):
        self.idum, self.iy, self.iv = seed, 0, [0] * 32

    def next(self):
        if self.idum <= 0 or self.iy == 0:
            self.idum = max(1, -self.idum)
            for j in range(39, -1, -1):
                self.idum = (A * self.idum) % M
                if j < 32:
                    self.iv[j] = self.idum
            self.iy = self.iv[0]
        self.idum = (A * self.idum) % M
        j = self.iy // (1 + (M - 1) // 32)
        self.iy = self.iv[j]
        self.iv[j] = self.idum
        t = f32(self.iy * (1.0 / M))
        return 0.9999998807907104 if t > 1 - 1.2e-7 else t


g = Ran1(-1)
print("first", ["%.9f" % g.next() for _ in range(3)])
g = Ran1(-1)
for _ in range(9960):
    g.next()
print("state after 9960", g.idum)
g = Ran1(-1)
u1, u2 = f32(g.next()), f32(g.next())
print("new_seed", int(f32(f32(u2 * u1) * -2147483648.0)))
g = Ran1(-1)
print("draws 0, 1, 9999", [repr(v) for i, v in enumerate(g.next() for _ in range(10000)) if i in (0, 1, 9999)])
# A reservoir of 4 over the values 0 .. 99, the generator seeded as a sample
# seeds it: from new_seed of a fresh default generator.
g = Ran1(-1)
u1, u2 = f32(g.next()), f32(g.next())
r = Ran1(int(f32(f32(u2 * u1) * -2147483648.0)))
kept = []
for s in range(100):
    if s < 4:
        kept.append(s)
    else:
        j = int(r.next() * s)
        if j < 4:
            kept[j] = s
print("reservoir", kept)
