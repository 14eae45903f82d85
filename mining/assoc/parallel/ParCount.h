// ParCount: sums the candidate counts of a counting pass over the tasks of
// a run. On a single task every exchange returns at once.
#ifndef ZYR_MINING_ASSOC_PARCOUNT_H
#define ZYR_MINING_ASSOC_PARCOUNT_H

#include <cstdint>

class HashTree;

class ParCount {
public:
    ParCount() = delete;

    // The support of every candidate of the tree becomes its sum over the
    // tasks; the trees of all tasks hold the same candidates in the same
    // order. The candidates go in batches that the free working memory
    // allows, or all in one when the run has no working-memory record.
    // Returns 1.
    static int exchangeCounts(HashTree& tree);
    // Each of the n counts becomes its sum over the tasks; 0 when n < 1,
    // else 1.
    static int exchangeCounts(int32_t* counts, int32_t n);

    // Candidates a batch of the tree exchange: the free bytes over 8, at
    // most the candidates, at least 1.
    static long batchSize(int64_t freeBytes, long candidates);
    // Batches exchanged since the start, for the checks of the batching.
    static inline long batches = 0;
};

#endif
