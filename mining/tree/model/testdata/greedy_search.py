#!/usr/bin/env python3
# A separate simulation of the greedy category subset search with the GINI
# rating: forward passes that move the best category at a time, then, after
# at least two moves, the backward passes. It found the table of
# Subset.GreedyBackwardPhaseImproves and prints what the search gives for it.
#     /usr/bin/python3 greedy_search.py
def gini(left, right):
    nl, nr = sum(left), sum(right)
    if nl == 0 or nr == 0:
        return None
    gl = sum((x / nl) * (1 - x / nl) for x in left)
    gr = sum((x / nr) * (1 - x / nr) for x in right)
    return -(nl * gl + nr * gr) / (nl + nr)


def greedy(counts):
    k = len(counts[0])
    source, target = list(range(len(counts))), []
    tl = [0] * k
    sl = [sum(c[i] for c in counts) for i in range(k)]
    state = {"best": -2147483648.0, "set": None}

    def one_pass():
        chosen = -1
        for pos in range(len(source) - 1, -1, -1):
            code = source[pos]
            r = gini([tl[i] + counts[code][i] for i in range(k)],
                     [sl[i] - counts[code][i] for i in range(k)])
            if r is not None and r > state["best"]:
                state["best"], state["set"], chosen = r, target + [code], pos
        if chosen >= 0:
            code = source[chosen]
            source[chosen] = source[-1]
            source.pop()
            target.append(code)
            for i in range(k):
                tl[i] += counts[code][i]
                sl[i] -= counts[code][i]
        return chosen >= 0

    moved = 0
    while one_pass():
        moved += 1
    forward = (state["best"], state["set"], moved)
    source, target = target, source
    tl[:], sl[:] = sl[:], tl[:]
    if moved >= 2:
        while one_pass():
            pass
    return forward, (state["best"], state["set"])


table = [[3, 7, 2], [1, 8, 4], [6, 0, 0], [9, 0, 0], [3, 5, 0], [4, 0, 9]]
forward, final = greedy(table)
print("forward", forward)
print("final", final)
