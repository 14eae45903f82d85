// Benchmarks of the large-itemset passes: the whole pass loop over
// generated baskets, and one counting scan of a candidate tree. Not part of
// the test run (no timed assertions); run build/bench/zyrassoc_bench.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/String.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriStat.h"

#include <benchmark/benchmark.h>

using namespace assoctest;

namespace {

// Baskets of about twelve of the items 1..items, lower numbers more often.
struct Baskets {
    // An item's chance is (24 - item % 20) / items, a pattern that repeats every 20 items: of 100
    // items, item 1 gets 23% and item 19 gets 5%.
    Baskets(int n, int items) {
        std::vector<Rec> recs;
        uint32_t x = 2024;
        for (int i = 0; i < n; ++i) {
            std::vector<int32_t> basket;
            for (int32_t item = 1; item <= items; ++item) {
                // Unsigned overflow simply wraps, and the fixed seed gives the same baskets on
                // every run. The upper bits are used because the low ones of such a generator
                // repeat quickly.
                x = x * 1103515245u + 12345u;
                if ((x >> 16) % static_cast<uint32_t>(items) <
                    static_cast<uint32_t>(24 - item % 20)) {
                    basket.push_back(item);
                }
            }
            recs.push_back({i + 1, i + 1, basket});
        }
        writeTransactions(dir.file("d"), recs);
        db = std::make_unique<Db>(dir.file("d").c_str(), nullptr, nullptr, 0);
        stat = std::make_unique<DbStat>(*db, false, 0);
        String::dbsize = stat->ntrans;
    }
    // Members are destroyed in reverse order, so the statistics and the database go before the
    // directory.
    TempDir dir;
    std::unique_ptr<Db> db;
    std::unique_ptr<DbStat> stat;
};

void PassLoop(benchmark::State& state) {
    Baskets b(static_cast<int>(state.range(0)), 100);
    PatternPar par;
    // A support of 2%: 40 of 2000 baskets, 400 of 20000.
    par.minSupCount = state.range(0) / 50;
    b.stat->calc_nlarge(par.minSupCount);
    long itemsets = 0;
    for (auto _ : state) {
        // Starts with null pointers, so passes that leave no tree are skipped when counting and
        // deleting.
        std::vector<HashTree*> large(static_cast<std::size_t>(par.maxPasses) + 10, nullptr);
        AprioriStat astat(0);
        apriori_lit(*b.db, par, large.data(), *b.stat, astat, nullptr);
        // Set back each time, so the counter shows one run's itemsets and not a sum.
        itemsets = 0;
        for (HashTree* t : large) {
            itemsets += t != nullptr ? t->size() : 0;
            delete t;
        }
    }
    state.counters["itemsets"] = static_cast<double>(itemsets);
}
BENCHMARK(PassLoop)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Only mergeLimit differs between the two runs, 0 or 1000; data and support, again 2%, stay the
// same.
void MergedAgainstPlain(benchmark::State& state) {
    Baskets b(10000, 100);
    PatternPar par;
    par.minSupCount = 200;
    par.mergeLimit = static_cast<int32_t>(state.range(0));
    b.stat->calc_nlarge(par.minSupCount);
    for (auto _ : state) {
        std::vector<HashTree*> large(static_cast<std::size_t>(par.maxPasses) + 10, nullptr);
        AprioriStat astat(0);
        apriori_lit(*b.db, par, large.data(), *b.stat, astat, nullptr);
        for (HashTree* t : large) {
            delete t;
        }
    }
}
BENCHMARK(MergedAgainstPlain)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
