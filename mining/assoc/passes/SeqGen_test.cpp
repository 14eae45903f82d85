// Sequence candidate generation: the prefix join, the extension under an
// item selection and the head-tail join, their probes and pruned counts,
// the batches and the end; and, against a brute-force enumeration, that
// the joins miss no candidate whose subsequences are large.
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/XSequence.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/SeqGen.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A pattern written as "(1 2)(3)".
struct Pat {
    std::vector<ItemNo> items;
    std::vector<unsigned char> flags;
};

Pat parse(const std::string& text) {
    Pat p;
    bool start = false;
    std::size_t k = 0;
    while (k < text.size()) {
        char c = text[k];
        if (c == '(') {
            start = true;
            ++k;
        } else if (c >= '0' && c <= '9') {
            std::size_t e = k;
            while (e < text.size() && text[e] >= '0' && text[e] <= '9') {
                ++e;
            }
            p.items.push_back(std::stoi(text.substr(k, e - k)));
            p.flags.push_back(start ? 1 : 0);
            start = false;
            k = e;
        } else {
            ++k;
        }
    }
    return p;
}

std::string show(const std::vector<ItemNo>& items, const std::vector<unsigned char>& flags) {
    std::string out;
    for (std::size_t p = 0; p < items.size(); ++p) {
        if (flags[p] == 1) {
            out += p == 0 ? "(" : ")(";
        } else {
            out += " ";
        }
        out += std::to_string(items[p]);
    }
    return items.empty() ? out : out + ")";
}

std::string show(const Sequence& s) {
    auto n = static_cast<std::size_t>(s.count);
    return show(std::vector<ItemNo>(s.items.get(), s.items.get() + n),
                std::vector<unsigned char>(s.itemsetStart.get(), s.itemsetStart.get() + n));
}

XSequence* xseq(const Pat& p) {
    return new XSequence(static_cast<int32_t>(p.items.size()), p.items.data(), p.flags.data(), 1);
}

std::unique_ptr<HashTree> tree(const std::vector<std::string>& pats) {
    auto t = std::make_unique<HashTree>(3, 1);
    for (const auto& s : pats) {
        t->add(xseq(parse(s)));
    }
    return t;
}

// The batches of a generator until it ends, each as its patterns; checks
// that the end lasts.
std::vector<std::vector<std::string>> batches(SeqGen& gen) {
    std::vector<std::vector<std::string>> out;
    Sequence* got[SeqGen::kSeqGenBatch] = {};
    for (int n = gen.get_next(got); n > 0; n = gen.get_next(got)) {
        EXPECT_LE(n, SeqGen::kSeqGenBatch);
        std::vector<std::string> batch;
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(got[k]->support, 0);
            batch.push_back(show(*got[k]));
            delete got[k];
        }
        out.push_back(batch);
    }
    EXPECT_EQ(gen.get_next(got), 0);
    EXPECT_EQ(gen.get_next(got), 0);
    return out;
}

std::vector<std::string> flat(const std::vector<std::vector<std::string>>& b) {
    std::vector<std::string> out;
    for (const auto& batch : b) {
        out.insert(out.end(), batch.begin(), batch.end());
    }
    return out;
}

} // namespace

TEST(SeqGen, PrefixJoinPairsAndPrunes) {
    struct Case {
        std::vector<std::string> large;
        std::vector<std::vector<std::string>> first; // leading batches
        long pruned;                                 // -1: not checked
    };
    const std::vector<std::string> block = {"(1)(2)", "(1)(3)", "(1 2)"};
    std::vector<std::string> closed = block;
    for (const char* s : {"(2)(2)", "(2)(3)", "(2 3)", "(3)(2)", "(3)(3)"}) {
        closed.push_back(s);
    }
    const std::vector<Case> cases = {
        // Every join of the block has a probe without its first item that
        // is missing: seven candidates pruned, none handed out.
        {block, {}, 7},
        // With those present the block yields its joins pair by pair.
        {closed,
         {{"(1 2)(2)"},
          {"(1 2)(3)"},
          {"(1)(2)(2)"},
          {"(1)(2 3)", "(1)(2)(3)", "(1)(3)(2)"},
          {"(1)(3)(3)"}},
         -1},
        // A sequence alone extends only by its own last item.
        {{"(4)(4)"}, {{"(4)(4)(4)"}}, 0},
        {{"(4 5)"}, {}, 0},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.large));
        AprioriStat stat(0);
        auto large = tree(c.large);
        SeqGenNormal gen(*large, stat);
        auto got = batches(gen);
        if (c.pruned >= 0) {
            EXPECT_EQ(got, c.first);
            EXPECT_EQ(stat.npruned[0], c.pruned);
        } else {
            ASSERT_GE(got.size(), c.first.size());
            got.resize(c.first.size());
            EXPECT_EQ(got, c.first);
        }
    }
}

TEST(SeqGen, PrunedCountGoesToTheCurrentRow) {
    AprioriStat stat(0);
    stat.inc_npasses(0);
    stat.inc_npasses(0);
    auto large = tree({"(1)(2)", "(1)(3)", "(1 2)"});
    SeqGenNormal gen(*large, stat);
    EXPECT_TRUE(batches(gen).empty());
    EXPECT_EQ(stat.npruned[0], 0);
    EXPECT_EQ(stat.npruned[2], 7);
}

TEST(SeqGen, ProbesOfBothForms) {
    struct Case {
        std::vector<std::string> large;
        bool extending;
        bool front;
        std::string s;
        ItemNo item;
        unsigned char flag;
        bool small;
    };
    const std::vector<Case> cases = {
        // (1 2)(3) in front of (2)(3): without 2 is (1)(3), without 3 (1 2).
        {{"(2)(3)", "(1)(3)", "(1 2)"}, false, true, "(2)(3)", 1, 0, false},
        {{"(2)(3)", "(1 2)"}, false, true, "(2)(3)", 1, 0, true},
        {{"(2)(3)", "(1)(3)"}, false, true, "(2)(3)", 1, 0, true},
        // (1)(2)(3) in front: without the one-item itemset (2) is (1)(3).
        {{"(2)(3)", "(1)(3)"}, false, true, "(2)(3)", 1, 1, true},
        {{"(2)(3)", "(1)(3)", "(1)(2)"}, false, true, "(2)(3)", 1, 1, false},
        // (1 2)(3) at the back: the first item's drop hands its itemset on.
        {{"(2)(3)"}, false, false, "(1 2)", 3, 1, false},
        {{"(1 2)"}, false, false, "(1 2)", 3, 1, true},
        // The last item of s is vouched for by the join, not so when
        // extending.
        {{"(1)(2)", "(2)(3)"}, false, false, "(1)(2)", 3, 1, false},
        {{"(1)(2)", "(2)(3)"}, true, false, "(1)(2)", 3, 1, true},
        {{"(1)(2)", "(2)(3)", "(1)(3)"}, true, false, "(1)(2)", 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s + " " + std::to_string(c.item) + (c.front ? " front" : " back"));
        AprioriStat stat(0);
        auto large = tree(c.large);
        auto singles = tree({"(9)"});
        std::unique_ptr<SeqGenNormal> gen =
            c.extending ? std::make_unique<SeqGenNormal>(*large, stat, nullptr, singles.get())
                        : std::make_unique<SeqGenNormal>(*large, stat);
        std::unique_ptr<XSequence> s(xseq(parse(c.s)));
        bool got = c.front ? gen->small_subseq(c.item, s.get(), c.flag)
                           : gen->small_subseq(s.get(), c.item, c.flag);
        EXPECT_EQ(got, c.small);
    }
}

TEST(SeqGen, ExtensionBySinglesUnderASelection) {
    struct Case {
        std::vector<ItemNo> selected;
        std::vector<std::string> singles;
        std::vector<std::string> large;
        std::vector<std::vector<std::string>> batches;
        long pruned;
    };
    const std::vector<Case> cases = {
        // No probe holds a selected item: all of them count as large.
        {{9},
         {"(1)", "(5)"},
         {"(3)(4)"},
         {{"(1)(3)(4)", "(3)(4)(1)", "(1 3)(4)"}, {"(5)(3)(4)", "(3)(4)(5)", "(3)(4 5)"}},
         0},
        // Probes with the selected 3 are looked up.
        {{3}, {"(1)", "(5)"}, {"(3)(4)", "(3)(5)"}, {{"(3)(4)(5)", "(3)(4 5)"}, {"(3)(5)(5)"}}, 8},
        // Both ends: 4 goes before (5) and after (3).
        {{9},
         {"(1)", "(4)"},
         {"(5)(3)"},
         {{"(1)(5)(3)", "(5)(3)(1)", "(1 5)(3)"},
          {"(4)(5)(3)", "(5)(3)(4)", "(4 5)(3)", "(5)(3 4)"}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.large));
        AprioriStat stat(0);
        auto large = tree(c.large);
        auto singles = tree(c.singles);
        std::unique_ptr<SeqGenNormal> gen;
        {
            // The generator keeps a copy of the selection.
            BitMap sel(16);
            for (ItemNo x : c.selected) {
                sel.set(x);
            }
            gen = std::make_unique<SeqGenNormal>(*large, stat, &sel, singles.get());
        }
        EXPECT_EQ(batches(*gen), c.batches);
        EXPECT_EQ(stat.npruned[0], c.pruned);
    }
}

TEST(SeqGen, HeadTailJoin) {
    struct Case {
        std::vector<std::string> large;
        std::vector<std::string> out;
        long pruned;
    };
    const std::vector<Case> cases = {
        {{"(1)(2)", "(2)(3)"}, {"(1)(2)(3)"}, 0},
        {{"(1 2)", "(2 3)", "(2)(3)"}, {"(1 2 3)", "(1 2)(3)"}, 0},
        // The middle item 2 shares its itemset: (1)(3)(4) is probed.
        {{"(1)(2 3)", "(2 3)(4)"}, {}, 1},
        {{"(1)(2 3)", "(2 3)(4)", "(1)(3)(4)"}, {"(1)(2 3)(4)"}, 0},
        // A one-item itemset in the middle is not probed.
        {{"(1)(2)(3)", "(2)(3)(4)"}, {"(1)(2)(3)(4)"}, 0},
        {{"(1)(2)", "(3)(4)"}, {}, 0},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.large));
        AprioriStat stat(0);
        auto large = tree(c.large);
        SeqGenMaxGap gen(*large, stat);
        auto got = batches(gen);
        for (const auto& b : got) {
            EXPECT_EQ(b.size(), 1u);
        }
        EXPECT_EQ(flat(got), c.out);
        EXPECT_EQ(stat.npruned[0], c.pruned);
    }
}

TEST(SeqGen, MalformedLargeSequencesGiveNoCandidate) {
    AprioriStat stat(0);
    auto large = tree({"(1)(5 2)", "(1)(5 3)"});
    SeqGenNormal gen(*large, stat);
    EXPECT_TRUE(batches(gen).empty());
    EXPECT_EQ(stat.npruned[0], 0);
    auto ht = tree({"(1)(3)", "(3 2)"});
    SeqGenMaxGap gen2(*ht, stat);
    EXPECT_TRUE(batches(gen2).empty());
}

namespace {

// Every well-formed pattern of len items over 1..m.
void enumerate(int len, int m, Pat& cur, std::vector<Pat>& out) {
    if (static_cast<int>(cur.items.size()) == len) {
        out.push_back(cur);
        return;
    }
    for (unsigned char f : {1, 0}) {
        if (f == 0 && cur.items.empty()) {
            continue;
        }
        for (ItemNo x = 1; x <= m; ++x) {
            if (f == 0 && x <= cur.items.back()) {
                continue;
            }
            cur.items.push_back(x);
            cur.flags.push_back(f);
            enumerate(len, m, cur, out);
            cur.items.pop_back();
            cur.flags.pop_back();
        }
    }
}

std::string dropped(const Pat& c, std::size_t d) {
    Pat p;
    for (std::size_t q = 0; q < c.items.size(); ++q) {
        if (q == d) {
            continue;
        }
        unsigned char f = c.flags[q];
        if (q == d + 1) {
            f = static_cast<unsigned char>(f | c.flags[d]);
        }
        p.items.push_back(c.items[q]);
        p.flags.push_back(f);
    }
    return show(p.items, p.flags);
}

// Dropping the item at d leaves a contiguous subsequence: it is at an end,
// or its itemset keeps another item.
bool contiguous(const Pat& c, std::size_t d) {
    std::size_t last = c.items.size() - 1;
    if (d == 0 || d == last) {
        return true;
    }
    return !(c.flags[d] == 1 && c.flags[d + 1] == 1);
}

} // namespace

TEST(SeqGen, JoinsAgreeWithBruteForce) {
    std::mt19937 rng(20261221);
    for (int m : {2, 3, 4}) {
        std::vector<Pat> threes;
        std::vector<Pat> fours;
        Pat cur;
        enumerate(3, m, cur, threes);
        enumerate(4, m, cur, fours);
        for (int trial = 0; trial < 150; ++trial) {
            std::bernoulli_distribution keep(trial % 3 == 0 ? 0.8 : 0.5);
            std::set<std::string> large;
            std::vector<std::string> pats;
            for (const Pat& p : threes) {
                if (keep(rng)) {
                    large.insert(show(p.items, p.flags));
                    pats.push_back(show(p.items, p.flags));
                }
            }
            std::set<std::string> all;
            std::set<std::string> contig;
            std::map<std::string, Pat> byName;
            for (const Pat& c : fours) {
                bool every = true;
                bool cont = true;
                for (std::size_t d = 0; d < c.items.size(); ++d) {
                    bool in = large.count(dropped(c, d)) > 0;
                    every = every && in;
                    cont = cont && (in || !contiguous(c, d));
                }
                std::string name = show(c.items, c.flags);
                byName[name] = c;
                if (every) {
                    all.insert(name);
                }
                if (cont) {
                    contig.insert(name);
                }
            }
            SCOPED_TRACE(testing::PrintToString(pats));
            AprioriStat stat(0);
            auto tr = tree(pats);
            SeqGenNormal normal(*tr, stat);
            auto got = flat(batches(normal));
            // The prefix join probes every subsequence but the two it
            // joined: it yields exactly the candidates with all large.
            EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), all);

            SeqGenMaxGap maxgap(*tr, stat);
            auto got2 = flat(batches(maxgap));
            std::set<std::string> out2(got2.begin(), got2.end());
            for (const std::string& c : contig) {
                EXPECT_TRUE(out2.count(c)) << "missing " << c;
            }
            for (const std::string& name : out2) {
                ASSERT_TRUE(byName.count(name)) << "malformed " << name;
                const Pat& c = byName[name];
                std::size_t last = c.items.size() - 1;
                for (std::size_t d = 0; d <= last; ++d) {
                    // Probed: both ends and the middle items that share
                    // their itemset, except the one before the last.
                    bool probed = d == 0 || d == last || (d + 1 < last && contiguous(c, d));
                    if (probed) {
                        EXPECT_TRUE(large.count(dropped(c, d))) << name << " without " << d;
                    }
                }
            }
        }
    }
}
