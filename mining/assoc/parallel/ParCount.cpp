// Count exchange of the count distribution: the counts of every task's
// pass are summed over the tasks. On one task nothing travels.
#include "mining/assoc/parallel/ParCount.h"

#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreePoke.h"
#include "mining/assoc/itemsets/String.h"
#include "mining/assoc/parallel/ParApriori.h"
#include "mining/parallel/ParAlg.h"

#include <algorithm>
#include <vector>

namespace {

// Runs the exchange timer for the lifetime of the guard unless it runs.
class ExchangeTiming {
public:
    ExchangeTiming() : t_(ParApriori::_exchangeT) {
        if (t_ != nullptr && !t_->running()) {
            t_->run();
        } else {
            t_ = nullptr;
        }
    }
    ~ExchangeTiming() {
        if (t_ != nullptr) {
            t_->stop();
        }
    }
    ExchangeTiming(const ExchangeTiming&) = delete;
    ExchangeTiming& operator=(const ExchangeTiming&) = delete;

private:
    Timer* t_;
};

} // namespace

long ParCount::batchSize(int64_t freeBytes, long candidates) {
    // Two entries a candidate; the free memory taken as unsigned 32 bits, so
    // that a negative one allows every candidate at once. A free memory of
    // 0 to 7 bytes still sums one candidate a batch.
    uint32_t free = static_cast<uint32_t>(freeBytes);
    long b = static_cast<long>(free / 8);
    b = std::min(b, candidates);
    return std::max(b, 1L);
}

int ParCount::exchangeCounts(HashTree& tree) {
    long n = tree.size();
    if (ParAlg::_gsize <= 1 || n < 1) {
        return 1;
    }
    ExchangeTiming timing;
    // Without a working-memory record the run has no budget: every
    // candidate goes in one summation. With one, the tasks' counters may
    // differ; they agree on the smallest free memory, so that all take the
    // same batches. Every task of a run has a record or none.
    long b = ParApriori::_workmem ? batchSize(ParApriori::agreedFreeMem(), n) : n;
    std::vector<String*> cand(static_cast<std::size_t>(b));
    std::vector<Count> counts(static_cast<std::size_t>(b));
    HashTreePoke walk(tree);
    for (;;) {
        long k = walk(b, cand.data());
        // Every task walks the same tree: equal k on all tasks.
        if (k < 1) {
            break;
        }
        for (long i = 0; i < k; ++i) {
            counts[static_cast<std::size_t>(i)] = cand[static_cast<std::size_t>(i)]->support;
        }
        ZYRDMPI::allreduce(counts.data(), counts.data(), k, ZYRReduceOp::Sum, ParAlg::_group);
        for (long i = 0; i < k; ++i) {
            cand[static_cast<std::size_t>(i)]->support = counts[static_cast<std::size_t>(i)];
        }
        ++batches;
        if (k < b) {
            break;
        }
    }
    return 1;
}

int ParCount::exchangeCounts(int32_t* counts, int32_t n) {
    if (ParAlg::_gsize <= 1) {
        return 1;
    }
    if (n < 1) {
        return 0;
    }
    ExchangeTiming timing;
    ParApriori::agreedFreeMem();
    ZYRDMPI::allreduce(counts, counts, n, ZYRReduceOp::Sum, ParAlg::_group);
    return 1;
}
