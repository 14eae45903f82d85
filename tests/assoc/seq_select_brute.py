#!/usr/bin/env python3
"""Sequential patterns under item constraints by exhaustive search, straight
from the definitions, to check zyrassoc -seq against.

  seq_select_brute.py gen SEED CUSTOMERS > DATA.txt
  seq_select_brute.py mine DATA.txt MINSUP MINGAP MAXGAP SLIDE [TAX.txt|-] [ITEMS|-]

DATA.txt is the fixture tool's text form (customer time items...), TAX.txt
its taxonomy form (child parent), ITEMS an item-constraint file as the
program reads it (its names are the item numbers).

A customer supports a pattern when every item of every itemset can be given
one time at which the customer holds the item (with a taxonomy: the item or
one of its descendants), so that within an itemset the times lie at most
SLIDE apart, an itemset starts at least MINGAP after the end of the one
before and ends at most MAXGAP (when above 0) after the start of the one
before, and the first starts at time 0 or later. No itemset holds an item
together with one of its ancestors.

The constraint file gives a disjunction of conjuncts of terms, maybe
negated. Its selection is the items of plain terms, those of ancestor terms
with all their ancestors, those of descendant terms with all their
descendants. One term a conjunct, not negated: a pattern of two or more
items holds a selected item (single items are all listed). The same
negated: no pattern holds a selected item. Otherwise every pattern
satisfies the condition.

Prints one line a pattern with at least MINSUP customers: its support in
percent of the customers with four decimals, then "[x] [y]" for an itemset,
"<< [x] >>   << [y] >>" for a sequence, with single blanks.
"""
import itertools
import random
import re
import sys


def generate(seed, customers):
    rng = random.Random(seed)
    for c in range(1, customers + 1):
        time = rng.randint(0, 2)
        for _ in range(rng.randint(1, 5)):
            basket = sorted(rng.sample(range(1, 7), rng.randint(1, 3)))
            print(c, time, *basket)
            time += rng.randint(1, 2)


def read_taxonomy(path):
    parents = {}
    if path != "-":
        with open(path) as f:
            for line in f:
                w = line.split()
                if len(w) >= 2:
                    parents.setdefault(int(w[0]), set()).add(int(w[1]))
    return parents


def ancestors(parents, x):
    out, todo = set(), list(parents.get(x, ()))
    while todo:
        p = todo.pop()
        if p not in out:
            out.add(p)
            todo.extend(parents.get(p, ()))
    return out


def read_condition(path):
    """(negate, conjuncts); a conjunct is a list of (kind, item)."""
    if path == "-":
        return None
    words = re.findall(r'"[^"]*"|\S+', open(path).read())
    i = 0
    negate = words[0] == "not"
    while words[i] != "NumTerms":
        i += 1
    n = int(words[i + 1])
    i += 2
    conjuncts = []
    for _ in range(n):
        assert words[i] == "or"
        m = int(words[i + 1])
        i += 2
        terms = []
        for _ in range(m):
            kind, level, name = words[i + 1], int(words[i + 2]), words[i + 3].strip('"')
            assert level == 0
            terms.append((kind, int(name)))
            i += 4
        conjuncts.append(terms)
    return negate, conjuncts


class Search:
    def __init__(self, customers, parents, minsup, mingap, maxgap, slide, condition):
        self.parents = parents
        self.anc = {}
        items = set()
        for h in customers.values():
            for t in h:
                items.update(t[1])
        for x in list(items):
            self.anc[x] = ancestors(parents, x)
            items.update(self.anc[x])
        for x in items:
            self.anc.setdefault(x, ancestors(parents, x))
        # item -> ascending times, with the ancestors of what was bought
        self.histories = []
        for h in customers.values():
            times = {}
            for time, bought in h:
                for x in bought:
                    for y in {x} | self.anc[x]:
                        times.setdefault(y, set()).add(time)
            self.histories.append({x: sorted(t) for x, t in times.items()})
        self.items = sorted(items)
        self.minsup, self.mingap, self.maxgap, self.slide = minsup, mingap, maxgap, slide
        self.condition = condition
        self.mode = 0
        if condition is not None:
            negate, conjuncts = condition
            single = all(len(c) <= 1 for c in conjuncts)
            self.mode = (2 if negate else 1) if single else 3
            self.selected = set()
            for c in conjuncts:
                for kind, x in c:
                    self.selected |= self.closure(kind, x)

    def descendants(self, x):
        return {y for y in self.items if x in self.anc.get(y, ())}

    def closure(self, kind, x):
        out = {x}
        if kind in ("anc", "both"):
            out |= self.anc.get(x, set())
        if kind in ("desc", "both"):
            out |= self.descendants(x)
        return out

    def term(self, kind, x, held):
        # anc: the pattern holds x or an ancestor of x; desc: x or a
        # descendant; a plain term: x itself.
        if kind == "anc":
            return bool(held & ({x} | self.anc.get(x, set())))
        if kind == "desc":
            return bool(held & ({x} | self.descendants(x)))
        if kind == "both":
            return self.term("anc", x, held) or self.term("desc", x, held)
        return x in held

    def wanted(self, p):
        held = set(x for s in p for x in s)
        size = sum(len(s) for s in p)
        if self.mode == 0:
            return True
        if self.mode == 1:
            return size == 1 or bool(held & self.selected)
        if self.mode == 2:
            return not held & self.selected
        negate, conjuncts = self.condition
        hit = any(all(self.term(k, x, held) for k, x in c) for c in conjuncts)
        return hit != negate

    def matches(self, h, p, j=0, prev_start=0, prev_end=0):
        if j == len(p):
            return True
        lists = [h.get(x) for x in p[j]]
        if any(t is None for t in lists):
            return False
        for chosen in itertools.product(*lists):
            start, end = min(chosen), max(chosen)
            if end - start > self.slide:
                continue
            if j == 0:
                if start < 0:
                    continue
            else:
                if start < prev_end + self.mingap:
                    continue
                if self.maxgap > 0 and end - prev_start > self.maxgap:
                    continue
            if self.matches(h, p, j + 1, start, end):
                return True
        return False

    def support(self, p):
        return sum(1 for h in self.histories if self.matches(h, p))

    def related(self, s, x):
        return any(x in self.anc[y] or y in self.anc[x] for y in s)

    def show(self, p, n):
        out = "%.4f" % (100.0 * n / len(self.histories))
        for s in p:
            inner = " ".join("[%d]" % x for x in s)
            out += " << %s >>" % inner if len(p) > 1 else " " + inner
        return out

    # Prefix growth: an extension at the end of a pattern without enough
    # support has no more support, under every time constraint.
    def grow(self, p, out):
        for x in self.items:
            for as_new in (False, True):
                if not as_new:
                    if not p or p[-1][-1] >= x or self.related(p[-1], x):
                        continue
                    q = p[:-1] + [p[-1] + [x]]
                else:
                    q = p + [[x]]
                n = self.support(q)
                if n >= self.minsup:
                    if self.wanted(q):
                        out.append(self.show(q, n))
                    self.grow(q, out)


def mine(args):
    data, minsup, mingap, maxgap, slide = args[0], *map(int, args[1:5])
    tax = args[5] if len(args) > 5 else "-"
    items = args[6] if len(args) > 6 else "-"
    customers = {}
    with open(data) as f:
        for line in f:
            w = line.split()
            if len(w) >= 2:
                customers.setdefault(int(w[0]), []).append((int(w[1]), [int(x) for x in w[2:]]))
    s = Search(customers, read_taxonomy(tax), minsup, mingap, maxgap, slide, read_condition(items))
    out = []
    s.grow([], out)
    for line in sorted(out):
        print(line)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "gen":
        generate(int(sys.argv[2]), int(sys.argv[3]))
    elif len(sys.argv) >= 7 and sys.argv[1] == "mine":
        mine(sys.argv[2:])
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
