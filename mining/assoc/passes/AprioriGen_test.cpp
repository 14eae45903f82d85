// Candidate generation: the classic join, the suffix and chain joins of an
// item selection, duplicate suppression and the memory stop.
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriGen.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/WorkingMem.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using Set = std::vector<ItemNo>;

std::unique_ptr<HashTree> tree(std::vector<Set> sets) {
    auto t = std::make_unique<HashTree>(3, 1);
    for (auto& v : sets) {
        t->add(new String(static_cast<int32_t>(v.size()), v.data(), 0));
    }
    return t;
}

// Every candidate of the generator, in order, as sorted item vectors; the
// candidates go into cand as apriori_gen would put them.
std::vector<Set> drain(AprioriGen& gen, HashTree& cand) {
    std::vector<Set> out;
    String* p = nullptr;
    ItemNo x = 0;
    while (gen.get_next(p, x)) {
        auto* c = new String(*p, x);
        c->qsort(0, c->count - 1);
        out.emplace_back(c->items.get(), c->items.get() + c->count);
        cand.add(c);
    }
    return out;
}

BitMap selection(std::vector<ItemNo> items) {
    BitMap b(10);
    for (ItemNo x : items) {
        b.set(x);
    }
    return b;
}

} // namespace

TEST(AprioriGen, ClassicJoinAndSubsetCheck) {
    AprioriStat stat(0);
    auto large = tree({{1, 2}, {1, 3}, {2, 3}});
    HashTree cand(3, 1);
    AprioriGen gen(*large, stat, 0);
    EXPECT_EQ(drain(gen, cand), (std::vector<Set>{{1, 2, 3}}));
    EXPECT_EQ(stat.npruned[0], 0);
    String* p = nullptr;
    ItemNo x = 0;
    EXPECT_EQ(gen.get_next(p, x), 0);

    auto missing = tree({{1, 2}, {1, 3}});
    AprioriGen gen2(*missing, stat, 0);
    EXPECT_TRUE(drain(gen2, cand).empty());
    EXPECT_EQ(stat.npruned[0], 1);

    auto single = tree({{1, 2, 3}});
    AprioriGen gen3(*single, stat, 0);
    EXPECT_TRUE(drain(gen3, cand).empty());

    // Length 3: {1,2,3} and {1,2,4} join; {1,3,4} and {2,3,4} are looked up.
    auto three = tree({{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}, {1, 2, 5}});
    AprioriGen gen4(*three, stat, 0);
    EXPECT_EQ(drain(gen4, cand), (std::vector<Set>{{1, 2, 3, 4}}));
}

TEST(AprioriGen, SuffixAndChainJoinsOfASelection) {
    AprioriStat stat(0);
    {
        // 3 selected; {1, 2} was never counted.
        BitMap sel = selection({3});
        auto large = tree({{1, 3}, {2, 3}});
        HashTree cand(3, 1);
        AprioriGen gen(*large, stat, &sel, &cand, 0);
        EXPECT_EQ(drain(gen, cand), (std::vector<Set>{{1, 2, 3}}));
    }
    {
        // 2 selected; {1, 3} was never counted.
        BitMap sel = selection({2});
        auto large = tree({{1, 2}, {2, 3}});
        HashTree cand(3, 1);
        AprioriGen gen(*large, stat, &sel, &cand, 0);
        EXPECT_EQ(drain(gen, cand), (std::vector<Set>{{1, 2, 3}}));
    }
    {
        // All selected: the suffix join finds it, the other joins skip it.
        BitMap sel = selection({1, 2, 3});
        auto large = tree({{1, 2}, {1, 3}, {2, 3}});
        HashTree cand(3, 1);
        AprioriGen gen(*large, stat, &sel, &cand, 0);
        EXPECT_EQ(drain(gen, cand), (std::vector<Set>{{1, 2, 3}}));
        EXPECT_EQ(gen.phase, 3);
    }
}

TEST(AprioriGen, CandidateGenerationStopsAt8192FreeBytes) {
    AprioriStat stat(0);
    auto large = tree({{1, 2}, {1, 3}, {2, 3}, {1, 4}, {2, 4}, {3, 4}});
    HashTree cand(3, 1);
    AprioriGen gen(*large, stat, 0);
    WorkingMem mem(WorkingMem::memInUse() + 8192);
    EXPECT_EQ(Apriori::apriori_gen(gen, cand, &mem), 1);
    EXPECT_EQ(cand.size(), 1);
    WorkingMem plenty(WorkingMem::memInUse() + 1000000);
    EXPECT_EQ(Apriori::apriori_gen(gen, cand, &plenty), 0);
    EXPECT_EQ(cand.size(), 4);
}
