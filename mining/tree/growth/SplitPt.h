// SplitPt: the best split of a node as the tasks of an MPI tree run
// exchange it, and ZYRLBestSplitPt, the reduction that picks the job's best
// split of every node: higher goodness, then the lower attribute, then the
// lower rank (a boundary split carries its rank lowered by 0.5). The order
// is total, so the result does not depend on how the tasks are combined.
#ifndef ZYR_MINING_TREE_SPLITPT_H
#define ZYR_MINING_TREE_SPLITPT_H

#include "kernel/base/ZYRDMPI.h"

#include <cstdint>

namespace zyr::tree {

template <class T> class Array;
class Feature;
class Set;
class TreeNode;

struct SplitPt {
    // The node's best split on this task; attribute -1 without a core or a
    // test. The caller sets the rank.
    void getSplit(TreeNode* node);
    // Makes the split the node's test: a continuous threshold, or for a
    // categorical attribute the subset (copied).
    void putSplit(TreeNode* node, Array<Feature*>& features, const Set* subset) const;

    double goodness = 0.0;
    float rank = 0.0f;
    int32_t attribute = -1;
    int32_t leftCount = 0;
    // The threshold of a continuous test; 0 for a categorical one, whose
    // subset travels apart.
    float value = 0.0f;
};
static_assert(sizeof(SplitPt) == 24, "the exchanged record is 24 bytes");

// True when a should replace b as the better split.
bool betterSplit(const SplitPt& a, const SplitPt& b);

void ZYRLBestSplitPt(void* in, void* inout, int* len, ZYRTaskRecord* record);

// Replaces every task's splits[i] by the best of all tasks' splits[i]; the
// runtime's return code.
int reduceBestSplits(SplitPt* splits, int n);

} // namespace zyr::tree

#endif
