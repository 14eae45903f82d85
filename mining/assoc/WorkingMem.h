// WorkingMem: the run's working-memory budget. The memory in use is the sum
// of the byte counters of the program's classes; the free memory is what
// is left of the budget. Every decision that shapes a candidate tree (when
// candidate generation stops, when a pass may merge lengths, how many rows
// a second-pass batch counts, how large a count-exchange batch is) takes
// the free memory through freeMem, so that tasks that agree on it build
// identical trees.
#ifndef ZYR_MINING_ASSOC_WORKINGMEM_H
#define ZYR_MINING_ASSOC_WORKINGMEM_H

#include <cstdint>

struct WorkingMem {
    explicit WorkingMem(int64_t limit_) : limit(limit_) {}

    // Bytes held by itemsets, arrays, trees, statistics, names, item tables
    // and taxonomies.
    static int64_t memInUse();
    // limit minus the memory in use minus reserved; can be negative.
    int64_t freeMem() const { return limit - memInUse() - reserved; }

    int64_t limit;
    unsigned char displayPending = 1;
    int64_t reserved = 0;
};

#endif
