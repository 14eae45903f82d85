// The batch walk over hash trees that the count exchange uses: over empty,
// small and large trees with split leaves and itemsets that end in interior
// nodes, every batch size hands out each itemset once, in snapshot order,
// and the walk enters each node a bounded number of times however small the
// batches are.
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/HashTreePoke.h"
#include "mining/assoc/itemsets/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

void add(HashTree& t, std::vector<ItemNo> items) {
    t.add(new String(static_cast<int32_t>(items.size()), items.data(), 0));
}

std::vector<const String*> snapshotOf(const HashTree& t) {
    std::vector<const String*> out;
    HashTreeIter it(t);
    while (String* s = it()) {
        out.push_back(s);
    }
    return out;
}

long nodesBelow(const HtNode* node) {
    long n = 1;
    if (!node->isLeaf) {
        for (long i = 0; i < node->width; ++i) {
            if (const HtNode* c = node->child(i)) {
                n += nodesBelow(c);
            }
        }
    }
    return n;
}

long deepest(const HtNode* node) {
    long d = 0;
    if (!node->isLeaf) {
        for (long i = 0; i < node->width; ++i) {
            if (const HtNode* c = node->child(i)) {
                d = std::max(d, 1 + deepest(c));
            }
        }
    }
    return d;
}

// A tree of about n itemsets of 1 to 4 ascending items, with empty
// itemsets in the root, 1-itemsets that end in interior nodes and leaves
// small enough to split down several levels.
std::unique_ptr<HashTree> randomTree(long n, unsigned seed) {
    auto t = std::make_unique<HashTree>(3, 64);
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> len(1, 4);
    std::uniform_int_distribution<ItemNo> item(0, 199);
    for (long i = 0; i < n; ++i) {
        if (i % 1000 == 7) {
            add(*t, {});
            continue;
        }
        std::set<ItemNo> items;
        int l = len(gen);
        while (static_cast<int>(items.size()) < l) {
            items.insert(item(gen));
        }
        add(*t, std::vector<ItemNo>(items.begin(), items.end()));
    }
    return t;
}

struct TreeCase {
    const char* name;
    std::unique_ptr<HashTree> (*make)();
};

const TreeCase kTrees[] = {
    {"empty", [] { return std::make_unique<HashTree>(3, 64); }},
    {"one itemset",
     [] {
         auto t = std::make_unique<HashTree>(3, 64);
         add(*t, {5, 9});
         return t;
     }},
    {"split leaves and itemsets ending inside",
     [] {
         auto t = std::make_unique<HashTree>(2, 64);
         add(*t, {});
         for (ItemNo a = 1; a < 30; ++a) {
             for (ItemNo b = a + 1; b < a + 4; ++b) {
                 add(*t, {a, b});
                 add(*t, {a, b, b + 64});
             }
             add(*t, {a});
         }
         return t;
     }},
    {"ten thousand itemsets", [] { return randomTree(10000, 19); }},
};

TEST(HashTreePoke, BatchesHandOutTheSnapshotOnceWithBoundedVisits) {
    for (const TreeCase& tc : kTrees) {
        std::unique_ptr<HashTree> tree = tc.make();
        std::vector<const String*> snapshot = snapshotOf(*tree);
        const long total = static_cast<long>(snapshot.size());
        const long nodes = nodesBelow(tree->root.get());
        if (total > 1000) {
            ASSERT_GE(deepest(tree->root.get()), 2) << tc.name;
        }
        for (long n : {1L, 3L, std::max(total, 1L)}) {
            HashTreePoke walk(*tree);
            std::vector<String*> out(static_cast<std::size_t>(n));
            std::vector<const String*> walked;
            long calls = 0;
            long got = 0;
            do {
                got = walk(n, out.data());
                ++calls;
                ASSERT_GE(got, 0);
                ASSERT_LE(got, n);
                walked.insert(walked.end(), out.begin(), out.begin() + got);
            } while (got == n);
            EXPECT_EQ(walked, snapshot) << tc.name << ", batches of " << n;
            EXPECT_EQ(std::set<const String*>(walked.begin(), walked.end()).size(), walked.size())
                << tc.name;
            // Each node is entered once and returned to once from each
            // child; each call goes on in one node.
            EXPECT_LE(walk.visits, 2 * nodes + calls) << tc.name << ", batches of " << n;
            EXPECT_EQ(walk.top, nullptr);
            EXPECT_EQ(walk(n, out.data()), 0);
        }
    }
}

} // namespace
