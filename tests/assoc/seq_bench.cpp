// Benchmarks of sequential-pattern mining: the whole pass loop over
// generated customer histories, without and with time constraints, and one
// counting scan of a candidate tree by the hash-tree walk against testing
// every candidate on every customer. Not part of the test run (no timed
// assertions); run build/bench/zyrseq_bench.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/PatternPar.h"
#include "mining/assoc/input/Customer.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbCustIter.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/Sequence.h"
#include "mining/assoc/itemsets/String.h"
#include "mining/assoc/passes/AprioriSeq.h"
#include "mining/assoc/passes/AprioriStat.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace assoctest;

namespace {

// Customers of four to eight transactions of one to four of the items
// 1..items, lower numbers more often, one time step apart.
struct Histories {
    Histories(int customers, int items) {
        std::vector<Rec> recs;
        // The fixed seed makes two Histories with the same arguments hold the same records, so the
        // benchmarks below can be compared.
        uint32_t x = 2026;
        auto next = [&x](uint32_t n) {
            // The state wraps modulo 2^32. The result comes from its upper half because the low
            // bits of such a generator repeat after short cycles. n must not be 0.
            x = x * 1103515245u + 12345u;
            return (x >> 16) % n;
        };
        for (int c = 1; c <= customers; ++c) {
            int trans = 4 + static_cast<int>(next(5));
            for (int t = 1; t <= trans; ++t) {
                std::vector<int32_t> basket;
                int size = 1 + static_cast<int>(next(4));
                for (int k = 0; k < size; ++k) {
                    // The inner draw sets the bound of the outer one: an inner 9 gives the bound
                    // 10 and so an item from 1 to 10. Item 1 can come up under every bound, item
                    // 60 of 60 only under the largest.
                    auto item =
                        static_cast<int32_t>(1 + next(next(static_cast<uint32_t>(items)) + 1));
                    bool seen = false;
                    for (int32_t y : basket) {
                        seen = seen || y == item;
                    }
                    // A repeated draw is dropped, so a basket can be smaller than size, but the
                    // first draw always goes in and no basket is empty.
                    if (!seen) {
                        basket.push_back(item);
                    }
                }
                std::sort(basket.begin(), basket.end());
                recs.push_back({c, t, basket});
            }
        }
        writeTransactions(dir.file("d"), recs);
        db = std::make_unique<Db>(dir.file("d").c_str(), nullptr, nullptr, 0);
        stat = std::make_unique<DbStat>(*db, true, 0);
        // One value shared by the whole process: the Histories built last sets it.
        String::dbsize = stat->ncust;
    }
    // Declared first so that it is destroyed last, after the stat and db built on its file.
    TempDir dir;
    std::unique_ptr<Db> db;
    std::unique_ptr<DbStat> stat;
};

// The first argument is the number of customers; a nonzero second one turns the time constraints
// on.
void SeqPassLoop(benchmark::State& state) {
    Histories h(static_cast<int>(state.range(0)), 60);
    PatternPar par;
    par.custSupport = 1;
    // 4 % of the customers: 80 of 2,000, 400 of 10,000.
    par.minSupCount = state.range(0) / 25;
    if (state.range(1) != 0) {
        par.maxGap = 3;
        par.slide = 1;
    }
    h.stat->calc_nlarge(par.minSupCount);
    long patterns = 0;
    for (auto _ : state) {
        // Each iteration starts with null slots, so those the run leaves unfilled are skipped when
        // the trees are counted and freed below.
        std::vector<HashTree*> large(static_cast<std::size_t>(par.maxPasses) + 10, nullptr);
        AprioriStat astat(0);
        delete AprioriSeq::seq_unified(*h.db, par, large.data(), *h.stat, astat);
        // Reset here so that the counter reports one run and not the sum over the iterations.
        patterns = 0;
        for (HashTree* t : large) {
            patterns += t != nullptr ? t->size() : 0;
            delete t;
        }
    }
    state.counters["patterns"] = static_cast<double>(patterns);
}
BENCHMARK(SeqPassLoop)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);

// The 3-sequences <(a)(b)(c)> over the 20 most frequent items as candidates.
std::unique_ptr<HashTree> candidates() {
    auto tree = std::make_unique<HashTree>(8, 64);
    unsigned char flags[] = {1, 1, 1};
    for (int32_t a = 1; a <= 20; ++a) {
        for (int32_t b = 1; b <= 20; ++b) {
            // The last item takes 7 values (1, 4, ... 19), which makes 20 * 20 * 7 = 2,800
            // candidates, repeats such as 1, 1, 1 included.
            for (int32_t c = 1; c <= 20; c += 3) {
                int32_t items[] = {a, b, c};
                tree->add(new Sequence(3, items, flags, 0));
            }
        }
    }
    return tree;
}

void CountByWalk(benchmark::State& state) {
    Histories h(5000, 60);
    std::unique_ptr<HashTree> tree = candidates();
    for (auto _ : state) {
        // The iterator is used up by one scan, so each iteration builds a new one. Its index is
        // timed in both counting benchmarks alike.
        DbCustIter it(*h.db, nullptr, nullptr);
        it.build_index(h.stat->nitem_slots);
        while (Customer* c = it()) {
            tree->incr_substr(*c, 0, 0);
        }
    }
}
BENCHMARK(CountByWalk)->Unit(benchmark::kMillisecond);

void CountEveryCandidate(benchmark::State& state) {
    Histories h(5000, 60);
    std::unique_ptr<HashTree> tree = candidates();
    // Borrowed pointers: the tree has to outlive this list. Filling it before the timed loop keeps
    // the tree walk out of the measurement.
    std::vector<String*> all;
    HashTreeIter walk(*tree);
    while (String* s = walk()) {
        all.push_back(s);
    }
    for (auto _ : state) {
        DbCustIter it(*h.db, nullptr, nullptr);
        it.build_index(h.stat->nitem_slots);
        while (Customer* c = it()) {
            for (String* s : all) {
                // Runs 5,000 * 2,800 = 14 million times per iteration. Support adds up over the
                // iterations; the benchmark reports only the time.
                s->support += c->contains(s) ? 1 : 0;
            }
        }
    }
}
BENCHMARK(CountEveryCandidate)->Unit(benchmark::kMillisecond);

} // namespace
