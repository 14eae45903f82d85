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
    // limit minus the memory in use minus reserved; can be negative. With
    // several tasks, the smallest over the tasks: the task's own value
    // moved by the difference found at the last agreement. Between two
    // agreements every task charges the same bytes, as every task inserts
    // the same candidates.
    int64_t freeMem() const { return limit - memInUse() - reserved + agreedOffset; }
    // Collective with several tasks: finds the smallest free memory over
    // the tasks. Called where a pass and a count exchange start.
    void agree();

    int64_t limit;
    unsigned char displayPending = 1;
    int64_t reserved = 0;
    // The smallest free memory over the tasks minus this task's own, at the
    // last agreement; 0 on one task.
    int64_t agreedOffset = 0;
};

#endif
