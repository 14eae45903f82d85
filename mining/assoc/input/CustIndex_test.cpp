// Timed containment of a pattern in a customer history: the cases of the
// four tests, the index's reset, and a comparison of every test with a
// brute-force search over all assignments of occurrences on random
// histories.
#include "mining/assoc/input/Customer.h"
#include "mining/assoc/input/Transaction.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using History = std::vector<std::pair<int32_t, std::vector<ItemNo>>>;
using Pattern = std::vector<std::vector<ItemNo>>;

// Items are letters a = 1, b = 2, ...
void fill(Customer& c, const History& h) {
    // The old entries go before reset() drops the count, since reset_index finds what to clear
    // through the items c still holds. In the other order stale positions would stay in the index
    // and leak into the next history.
    if (c.index) {
        c.index->reset_index(&c);
    }
    c.reset();
    for (const auto& [time, items] : h) {
        Transaction t(static_cast<int32_t>(items.size()));
        for (ItemNo x : items) {
            t.append(x);
        }
        t.time = time;
        c.add_trans(&t);
    }
    // Indexing comes last because set_index reads the assembled history; transactions added later
    // would not be in it.
    c.index->set_index(&c);
}

// Flattens the pattern into one item array, with flag 1 on the first item of each itemset: {{a,
// b}, {cc}} becomes items 1 2 3 with flags 1 0 1. An empty itemset leaves no trace in this form.
Sequence pattern(const Pattern& p) {
    std::vector<ItemNo> items;
    std::vector<unsigned char> flags;
    for (const auto& set : p) {
        for (std::size_t i = 0; i < set.size(); ++i) {
            items.push_back(set[i]);
            flags.push_back(i == 0 ? 1 : 0);
        }
    }
    return Sequence(static_cast<int32_t>(items.size()), items.data(), flags.data(), 0);
}

// Goes through Customer::contains, so maxGap and slide pick which of the index's four tests
// answers: both 0 take the plain one, maxGap 2 with slide 0 takes max_contains.
bool holds(Customer& c, const Pattern& p, int32_t minGap, int32_t maxGap, int32_t slide) {
    c.set_constraints(minGap, maxGap, slide);
    Sequence s = pattern(p);
    return c.contains(&s);
}

// Every assignment of occurrences, checked against the definitions.
bool brute(const History& h, const Pattern& p, int32_t minGap, int32_t maxGap, int32_t slide) {
    std::vector<std::pair<int32_t, ItemNo>> occ;
    for (const auto& [time, items] : h) {
        for (ItemNo x : items) {
            occ.emplace_back(time, x);
        }
    }
    std::vector<ItemNo> flat;
    std::vector<std::size_t> setOf;
    for (std::size_t j = 0; j < p.size(); ++j) {
        for (ItemNo x : p[j]) {
            flat.push_back(x);
            setOf.push_back(j);
        }
    }
    std::vector<int32_t> chosen(flat.size());
    // lo and hi are the earliest and latest chosen times of each itemset. A set may spread over at
    // most slide, must start at least minGap after the previous set's hi, and, when maxGap is
    // above 0, must end at most maxGap after the previous set's lo. With maxGap 3, b at 5 fails
    // against a at 1 (4 > 3) but passes against a at 4.
    auto check = [&] {
        std::vector<int32_t> lo(p.size(), 1 << 30);
        std::vector<int32_t> hi(p.size(), -(1 << 30));
        for (std::size_t i = 0; i < flat.size(); ++i) {
            lo[setOf[i]] = std::min(lo[setOf[i]], chosen[i]);
            hi[setOf[i]] = std::max(hi[setOf[i]], chosen[i]);
        }
        for (std::size_t j = 0; j < p.size(); ++j) {
            // Testing the first itemset for negative times is enough: with a minGap of 1 or more,
            // later sets start after it.
            if (hi[j] - lo[j] > slide || (j == 0 && lo[j] < 0)) {
                return false;
            }
            if (j > 0 &&
                (lo[j] < hi[j - 1] + minGap || (maxGap > 0 && hi[j] - lo[j - 1] > maxGap))) {
                return false;
            }
        }
        return true;
    };
    // The lambda takes itself as a parameter because it cannot name itself while its type is still
    // being deduced. It tries each occurrence of flat[i] in turn; an item with no occurrence fails
    // here, and an empty pattern reaches check() at once and holds.
    auto rec = [&](auto& self, std::size_t i) -> bool {
        if (i == flat.size()) {
            return check();
        }
        for (const auto& [time, x] : occ) {
            if (x == flat[i]) {
                // No undo is needed on the way back: the next candidate overwrites this slot, and
                // check() runs only when all slots are set.
                chosen[i] = time;
                if (self(self, i + 1)) {
                    return true;
                }
            }
        }
        return false;
    };
    return rec(rec, 0);
}

constexpr ItemNo a = 1, b = 2, cc = 3, d = 4;

} // namespace

TEST(CustIndex, CasesOfTheFourTests) {
    // One customer and one index serve all the cases, so each fill also exercises the reset. The
    // history with five items outgrows the capacity of 4 and takes add_trans through expand.
    Customer c(4);
    c.build_index(10);
    // In the {a}, {b, cc} case with slide 5, the window admits b at 2 and cc at 6, but cc lies 6
    // after a at 0, beyond maxGap 3. In the second case with time -3, both gaps would pass (2 - -3
    // = 5, under 9), so the negative start alone decides.
    struct Case {
        History h;
        Pattern p;
        int32_t minGap, maxGap, slide;
        bool expected;
    } cases[] = {
        {{{1, {a, b}}, {3, {cc}}, {5, {d}}}, {{a, b}, {cc}}, 1, 0, 0, true},
        {{{1, {a, b}}, {3, {cc}}, {5, {d}}}, {{a}, {b}}, 1, 0, 0, false},
        {{{1, {a, b}}, {3, {cc}}, {5, {d}}}, {{cc}, {d}}, 1, 0, 0, true},
        {{{1, {a, b}}, {3, {cc}}, {5, {d}}}, {{a}, {cc}}, 1, 2, 0, true},
        {{{1, {a, b}}, {3, {cc}}, {5, {d}}}, {{a}, {d}}, 1, 2, 0, false},
        {{{1, {a, b}}, {3, {cc}}, {5, {d}}}, {{a}, {cc}, {d}}, 1, 2, 0, true},
        {{{1, {a, b}}, {3, {cc}}, {5, {d}}}, {{a}, {cc}}, 3, 0, 0, false},
        {{{1, {a, b}}, {3, {cc}}, {5, {d}}}, {{a}, {d}}, 3, 0, 0, true},
        {{{1, {a}}, {2, {b}}, {6, {cc}}}, {{a, b}}, 1, 0, 1, true},
        {{{1, {a}}, {2, {b}}, {6, {cc}}}, {{a, cc}}, 1, 0, 1, false},
        {{{1, {a}}, {2, {b}}, {6, {cc}}}, {{a, cc}}, 1, 0, 5, true},
        // Backward phase: a is pulled up from 1 to 4.
        {{{1, {a}}, {4, {a}}, {5, {b}}, {8, {cc}}}, {{a}, {b}, {cc}}, 1, 3, 0, true},
        {{{0, {a}}, {2, {b}}, {6, {cc}}}, {{a}, {b, cc}}, 1, 3, 5, false},
        {{{0, {a}}, {1, {b}}, {2, {b}}, {4, {cc}}, {5, {d}}}, {{a}, {b, cc}, {d}}, 1, 3, 5, false},
        // Equal times from two transactions form one itemset.
        {{{3, {a}}, {3, {b}}, {4, {cc}}}, {{a, b}, {cc}}, 1, 0, 0, true},
        {{{3, {a}}, {3, {b}}, {4, {cc}}}, {{a}, {b}}, 1, 0, 0, false},
        // A first itemset only at negative times is not matched.
        {{{-3, {a}}, {2, {b}}}, {{a}, {b}}, 1, 0, 0, false},
        {{{-3, {a}}, {2, {b}}}, {{a}, {b}}, 1, 9, 2, false},
        // An item never present fails at once.
        {{{1, {a}}, {2, {b}}}, {{9}}, 1, 0, 0, false},
        {{{1, {a}}}, {}, 1, 0, 0, true},
    };
    // Iterating by reference matters: the case number printed below is the distance of t from the
    // start of the array.
    for (const auto& t : cases) {
        fill(c, t.h);
        EXPECT_EQ(holds(c, t.p, t.minGap, t.maxGap, t.slide), t.expected)
            << "case " << (&t - cases);
    }
}

TEST(CustIndex, ResetClearsOnlyTheCustomersItems) {
    Customer c(4);
    c.build_index(10);
    fill(c, {{1, {a, cc}}, {2, {a}}});
    EXPECT_NE(c.index->first[static_cast<std::size_t>(a)], 0);
    // The customer holds items 1 and 3, so a value surviving in slot 7 shows that the reset
    // touches the customer's own items and does not wipe the whole table.
    c.index->first[7] = 5; // a stranger entry stays
    c.index->reset_index(&c);
    EXPECT_EQ(c.index->first[static_cast<std::size_t>(a)], 0);
    EXPECT_EQ(c.index->first[static_cast<std::size_t>(cc)], 0);
    EXPECT_EQ(c.index->first[7], 5);
    // With nextPos back at 1, the next customer fills the occurrence arrays from the start again.
    EXPECT_EQ(c.index->nextPos, 1);
    c.index->first[7] = 0;
    // The next customer sees nothing of the previous one.
    fill(c, {{1, {b}}});
    // The fill above resets the same customer a second time, so this also relies on reset_index
    // accepting entries that are already cleared.
    EXPECT_FALSE(holds(c, {{a}}, 1, 0, 0));
    EXPECT_TRUE(holds(c, {{b}}, 1, 0, 0));
}

TEST(CustIndex, AgreesWithBruteForceOnRandomHistories) {
    // The fixed seed and the plain use of rng() with % give the same histories on each run, so a
    // reported round can be reproduced.
    std::mt19937 rng(15);
    Customer c(2);
    c.build_index(5);
    int disagreements = 0;
    for (int round = 0; round < 3000 && disagreements < 5; ++round) {
        History h;
        int32_t time = 0;
        int ntrans = 1 + static_cast<int>(rng() % 5);
        for (int i = 0; i < ntrans; ++i) {
            // A step of 0 gives two transactions the same time, which the index must treat as one
            // itemset.
            time += static_cast<int32_t>(rng() % 3);
            std::vector<ItemNo> items;
            for (ItemNo x = 1; x <= 4; ++x) {
                if (rng() % 3 == 0) {
                    items.push_back(x);
                }
            }
            if (!items.empty()) {
                h.emplace_back(time, items);
            }
        }
        Pattern p;
        int nsets = 1 + static_cast<int>(rng() % 3);
        for (int j = 0; j < nsets; ++j) {
            std::vector<ItemNo> set;
            for (ItemNo x = 1; x <= 4; ++x) {
                if (rng() % 4 == 0) {
                    set.push_back(x);
                }
            }
            // An empty set would vanish in pattern() but still count as an itemset in brute(), and
            // the two sides would judge different patterns.
            if (set.empty()) {
                set.push_back(1 + static_cast<ItemNo>(rng() % 4));
            }
            p.push_back(set);
        }
        // The ranges are 1 to 3, 0 to 4 and 0 to 2, so all four tests get their turn. minGap may
        // exceed a nonzero maxGap, in which case no pattern of two or more itemsets can hold.
        int32_t minGap = 1 + static_cast<int32_t>(rng() % 3);
        int32_t maxGap = static_cast<int32_t>(rng() % 5);
        int32_t slide = static_cast<int32_t>(rng() % 3);
        fill(c, h);
        bool got = holds(c, p, minGap, maxGap, slide);
        bool want = brute(h, p, minGap, maxGap, slide);
        if (got != want) {
            ++disagreements;
            ADD_FAILURE() << "round " << round << " minGap " << minGap << " maxGap " << maxGap
                          << " slide " << slide << " expected " << want;
        }
    }
}
