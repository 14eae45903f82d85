// PSorter: the parallel sort of a continuous attribute list on MPI tasks.
// Every task keeps the entries of its own value range, sends the others to
// their owners and sorts what it keeps and receives, so that afterwards
// task k holds exactly the entries of range k, in ascending order. While
// doing so it counts the root's class statistics of the attribute and the
// task's smallest value. Collective: all tasks sort the same attribute at
// the same time.
#ifndef ZYR_MINING_TREE_PSORTER_H
#define ZYR_MINING_TREE_PSORTER_H

#include "mining/tree/growth/Sorter.h"
#include "mining/tree/growth/SplitTable.h"

#include <cstdio>

namespace zyr::tree {

class SLIPCore;

class PSorter : public Sorter {
public:
    // A sorter of list by the ranges of table. totalRecords is the count of
    // all tasks (it bounds the run size at 1.5 even shares); root, when not
    // null, receives the class counts into its above histogram.
    PSorter(AttArray* list, const SplitTable<float>& table, long totalRecords, SLIPCore* root);

    // Redistributes and forms sorted runs; the entries this task now holds.
    long createRuns();
    // A list held in memory: afterwards it holds this task's entries sorted.
    void sort();
    // A list in a file: the file is then the list's new file, at its end.
    long sort(std::FILE*& file);

    // The smallest value held here after createRuns; 0.0 when none.
    float minimum = 0.0f;

private:
    void take(const SprintAtt& r);
    void closeRun();

    const SplitTable<float>& table_;
    SLIPCore* root_;
    bool haveMinimum_ = false;
    std::int64_t held_ = 0;
    std::vector<int> counts_;
    double sum_ = 0.0;
    double sumSq_ = 0.0;
};

} // namespace zyr::tree

#endif
