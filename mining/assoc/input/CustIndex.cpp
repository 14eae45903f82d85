// The customer index and the four timed containment tests.
#include "mining/assoc/input/CustIndex.h"

#include "mining/assoc/input/Customer.h"
#include "mining/assoc/itemsets/BaseString.h"

// Tests whether one customer's timed items contain a sequence, under gap and window limits.
// set_index chains the occurrences of each item, the tests query those chains through occ, and
// reset_index must clear them with the same customer before the next one is indexed. setup splits
// the sequence into itemsets for every test. Position 0 and time -1 mean none, so occurrence times
// must not be negative. Memory is charged to a shared counter as the arrays grow.
CustIndex::CustIndex(int32_t nitems_)
    : first(static_cast<std::size_t>(nitems_ > 0 ? nitems_ : 0), 0),
      nitems(nitems_ > 0 ? nitems_ : 0), setPos(64, 0), setStartTime(64, -1), setEndTime(64, -1) {
    charge(bytes());
}

CustIndex::~CustIndex() {
    // Each growth has charged its own difference, so the present size is exactly what must be
    // given back.
    charge(-bytes());
}

int64_t CustIndex::bytes() const {
    return 4 * static_cast<int64_t>(nitems) + 12 * static_cast<int64_t>(posCapacity) +
           12 * static_cast<int64_t>(setCapacity);
}

void CustIndex::charge(int64_t delta) {
    BaseString::mem_used += delta;
}

void CustIndex::set_index(const Customer* c) {
    // One slot more than the items, because position 0 is kept as the end of a chain.
    if (c->count + 1 > posCapacity) {
        int32_t n = c->count + 1;
        charge(12 * static_cast<int64_t>(n - posCapacity));
        occTime.resize(static_cast<std::size_t>(n), 0);
        occNext.resize(static_cast<std::size_t>(n), 0);
        occLast.resize(static_cast<std::size_t>(n), 0);
        posCapacity = n;
    }
    for (int32_t i = 0; i < c->count; ++i) {
        int32_t p = nextPos;
        ItemNo x = c->items[static_cast<std::size_t>(i)];
        if (x < 0 || x >= nitems) {
            continue; // an item beyond the index can never be matched
        }
        // first holds the head of the item's chain, and occLast, at the head's position, its tail,
        // so appending needs no walk. Items 7, 4, 7 at times 3, 3, 8 take positions 1, 2, 3:
        // first[7] is 1, and occNext[1] and occLast[1] are both 3. The customer's times must not
        // decrease, as occ relies on ascending chains.
        auto& f = first[static_cast<std::size_t>(x)];
        if (f != 0) {
            occNext[static_cast<std::size_t>(occLast[static_cast<std::size_t>(f)])] = p;
            occLast[static_cast<std::size_t>(f)] = p;
        } else {
            f = p;
            occLast[static_cast<std::size_t>(p)] = p;
        }
        occTime[static_cast<std::size_t>(p)] = c->times[static_cast<std::size_t>(i)];
        occNext[static_cast<std::size_t>(p)] = 0;
        ++nextPos;
    }
    indexed = 1;
}

void CustIndex::reset_index(const Customer* c) {
    if (indexed == 0) {
        return;
    }
    // Only the heads this customer set are cleared, which costs its item count rather than nitems.
    // The occurrence arrays can keep old values, since set_index overwrites a slot when it uses it
    // again.
    for (int32_t i = 0; i < c->count; ++i) {
        ItemNo x = c->items[static_cast<std::size_t>(i)];
        if (x >= 0 && x < nitems) {
            first[static_cast<std::size_t>(x)] = 0;
        }
    }
    nextPos = 1;
    indexed = 0;
}

// Returns the earliest time of x at or after low, or -1. Looking at the tail first avoids walking
// a chain that ends too early: with times 3 and 8, low 4 gives 8 and low 9 fails at once.
int32_t CustIndex::occ(ItemNo x, int32_t low) const {
    if (x < 0 || x >= nitems) {
        return -1;
    }
    int32_t p = first[static_cast<std::size_t>(x)];
    if (p == 0 || occTime[static_cast<std::size_t>(occLast[static_cast<std::size_t>(p)])] < low) {
        return -1;
    }
    while (p != 0 && occTime[static_cast<std::size_t>(p)] < low) {
        p = occNext[static_cast<std::size_t>(p)];
    }
    return p == 0 ? -1 : occTime[static_cast<std::size_t>(p)];
}

// Finds the earliest time from low on at which items b to e - 1 all occur together. With the first
// item at 1 and 5 and the second at 3 and 5, t goes from 1 to 3 to 5, where both agree. Every
// restart raises t, so the search ends.
int32_t CustIndex::find_itemset(const Sequence* s, int32_t b, int32_t e, int32_t low) const {
    int32_t t = occ(s->items[static_cast<std::size_t>(b)], low);
    if (t < 0) {
        return -1;
    }
    int32_t i = b + 1;
    while (i < e) {
        int32_t t2 = occ(s->items[static_cast<std::size_t>(i)], t);
        if (t2 < 0) {
            return -1;
        }
        if (t2 != t) {
            // A later occurrence moves the whole itemset later.
            t = t2;
            i = b;
            continue;
        }
        ++i;
    }
    return t;
}

// Finds a window no wider than slide that holds every item. With slide 2, the first item at 1 and
// 6 and the second at 5, the first pass spans 1 to 5 and raises low to 3; later passes raise it to
// 4 and settle on 5 to 6.
bool CustIndex::find_fuzzy_itemset(const Sequence* s, int32_t b, int32_t e, int32_t low,
                                   int32_t slide, int32_t& start, int32_t& end) const {
    for (;;) {
        int32_t t0 = occ(s->items[static_cast<std::size_t>(b)], low);
        if (t0 < 0) {
            return false;
        }
        int32_t lo = t0;
        int32_t hi = t0;
        // The first item cannot occur before t0, so partners earlier than t0 - slide could never
        // share its window.
        if (t0 > low + slide) {
            low = t0 - slide;
        }
        for (int32_t i = b + 1; i < e; ++i) {
            int32_t t = occ(s->items[static_cast<std::size_t>(i)], low);
            if (t < 0) {
                return false;
            }
            if (t > hi) {
                hi = t;
            } else if (t < lo) {
                lo = t;
            }
        }
        if (hi <= lo + slide) {
            start = lo;
            end = hi;
            return true;
        }
        // The item found at hi has no earlier occurrence from low on, so no window can start
        // before hi - slide and none is skipped.
        low = hi - slide; // strictly above the previous bound
    }
}

// Records where each itemset starts, plus the item count as a closing bound, so itemset j spans
// setPos[j] to setPos[j + 1]. Start flags 1, 0, 1, 1, 0 give 0, 2, 3, 5 and a result of 3. The
// first item opens an itemset whatever its flag.
int32_t CustIndex::setup(const Sequence* s) {
    int32_t k = 0;
    for (int32_t i = 0; i < s->count; ++i) {
        if (s->itemsetStart[static_cast<std::size_t>(i)] == 1 || i == 0) {
            ++k;
        }
    }
    if (k + 1 > setCapacity) {
        int32_t n = k + 1;
        charge(12 * static_cast<int64_t>(n - setCapacity));
        setPos.resize(static_cast<std::size_t>(n), 0);
        setStartTime.resize(static_cast<std::size_t>(n), -1);
        setEndTime.resize(static_cast<std::size_t>(n), -1);
        setCapacity = n;
    }
    int32_t j = 0;
    for (int32_t i = 0; i < s->count; ++i) {
        if (s->itemsetStart[static_cast<std::size_t>(i)] == 1 || i == 0) {
            setPos[static_cast<std::size_t>(j++)] = i;
        }
    }
    setPos[static_cast<std::size_t>(j)] = s->count;
    for (int32_t x = 0; x <= k; ++x) {
        setStartTime[static_cast<std::size_t>(x)] = -1;
        setEndTime[static_cast<std::size_t>(x)] = -1;
    }
    return k;
}

bool CustIndex::contains(const Sequence* s, int32_t minGap) {
    int32_t k = setup(s);
    int32_t end = 0;
    for (int32_t j = 0; j < k; ++j) {
        // Taking the earliest match leaves the most room for later itemsets, so without a maximum
        // gap no choice has to be undone.
        int32_t low = j == 0 ? 0 : end + minGap;
        int32_t t = find_itemset(s, setPos[static_cast<std::size_t>(j)],
                                 setPos[static_cast<std::size_t>(j + 1)], low);
        if (t < 0) {
            return false;
        }
        end = t;
    }
    return true;
}

bool CustIndex::fuzzy_contains(const Sequence* s, int32_t minGap, int32_t slide) {
    int32_t k = setup(s);
    int32_t end = 0;
    for (int32_t j = 0; j < k; ++j) {
        int32_t b = setPos[static_cast<std::size_t>(j)];
        int32_t e = setPos[static_cast<std::size_t>(j + 1)];
        int32_t low = j == 0 ? 0 : end + minGap;
        int32_t st = -1;
        int32_t en = -1;
        // A single item is its own window, so one lookup replaces the search.
        if (e - b == 1 && j > 0) {
            st = en = occ(s->items[static_cast<std::size_t>(b)], low);
            if (st < 0) {
                return false;
            }
        } else if (!find_fuzzy_itemset(s, b, e, low, slide, st, en)) {
            return false;
        }
        end = en;
    }
    return true;
}

bool CustIndex::max_contains(const Sequence* s, int32_t minGap, int32_t maxGap) {
    return fuzzy_contains(s, minGap, maxGap, -1);
}

// Places itemsets forward and goes back when a maximum gap is broken. That gap runs from the start
// of one itemset to the end of the next, the minimum gap from end to start. With gaps 1 and 3, the
// first item at 1 and 5 and the second at 7: 7 exceeds 1 + 3, so the first is placed again from 4,
// lands on 5, and both limits hold. Placements only move later, so the loop ends.
bool CustIndex::fuzzy_contains(const Sequence* s, int32_t minGap, int32_t maxGap, int32_t slide) {
    // slide -1 asks for exact-time itemsets (the maximum-gap test alone).
    int32_t k = setup(s);
    auto* st = setStartTime.data();
    auto* en = setEndTime.data();
    auto place = [&](int32_t j, int32_t low) {
        int32_t b = setPos[static_cast<std::size_t>(j)];
        int32_t e = setPos[static_cast<std::size_t>(j + 1)];
        if (slide < 0) {
            int32_t t = find_itemset(s, b, e, low);
            st[j] = en[j] = t;
            return t >= 0;
        }
        return find_fuzzy_itemset(s, b, e, low, slide, st[j], en[j]);
    };
    if (!place(0, 0)) {
        return false;
    }
    int32_t j = 1;
    while (j < k) {
        if (en[j] >= 0 && en[j] > st[j - 1] + maxGap) {
            // Backward phase: pull the itemset before up towards this one.
            if (!place(j - 1, en[j] - maxGap)) {
                return false;
            }
            // The moved itemset may now be too far from the one before it, so that pair is checked
            // again; itemset 0 has none before it.
            if (j > 1) {
                --j;
            }
        } else if (st[j] >= 0 && st[j] >= en[j - 1] + minGap) {
            ++j;
        } else {
            // Reached when itemset j has no place yet, or when the one before it was moved too
            // close.
            if (!place(j, en[j - 1] + minGap)) {
                return false;
            }
            // If the gap is too wide, j stays and the next round takes the backward branch.
            if (en[j] <= st[j - 1] + maxGap) {
                ++j;
            }
        }
    }
    return true;
}
