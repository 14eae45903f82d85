// The agreements of the tasks of an MPI tree run before growth: the value
// ranges of every continuous attribute, from the samples of all tasks, and
// the global record ids (a task's ids follow those of the lower ranks).
// Both are collective: every task calls them in the same order.
#ifndef ZYR_MINING_TREE_SLIPSETUP_H
#define ZYR_MINING_TREE_SLIPSETUP_H

#include "mining/tree/data/Sample.h"
#include "mining/tree/growth/SplitTable.h"

#include <vector>

namespace zyr::tree {

// samples[a] is attribute a's sample, null for an attribute that is not
// continuous; tables gets one table an attribute. The tasks first agree on
// the smallest number of values any task holds; with 0 no table is built
// and 0 is returned, else 1. Ends the run (8518) when the transport fails.
int agreeSplitTables(const std::vector<Sample<float>*>& samples,
                     std::vector<PartitionTable>& tables);

struct RecordIdRanges {
    // Records read by each task, by rank.
    std::vector<int> counts;
    // The first record id of every task.
    SplitTable<int> firsts;
    int first = 0;
    int total = 0;
};

// Gathers every task's record count into the ranges.
void calculateRidRanges(int count, RecordIdRanges& out);

} // namespace zyr::tree

#endif
