// The reduction of the tasks' best splits.
#include "mining/tree/growth/SplitPt.h"

#include "mining/tree/data/Array.h"
#include "mining/tree/data/Feature.h"
#include "mining/tree/data/Set.h"
#include "mining/tree/growth/NodeCore.h"
#include "mining/tree/model/Test.h"
#include "mining/tree/model/TreeNode.h"

#include <memory>

namespace zyr::tree {

// A node's split makes a round trip: getSplit packs its test into a flat record, reduceBestSplits
// combines the records of all tasks through ZYRLBestSplitPt and betterSplit, and putSplit rebuilds
// the test from the winner. The rank must be set between getSplit and the reduction, because it
// settles the last ties. Without a split only attribute is reset, so the other fields mean nothing
// while it is -1.
void SplitPt::getSplit(TreeNode* node) {
    attribute = -1;
    if (node == nullptr || !node->core || !node->test || node->test->feature() == nullptr) {
        return;
    }
    goodness = node->test->rating();
    attribute = node->test->feature()->fieldIndex;
    leftCount = node->core->leftCount;
    // A subset cannot travel in a float: it goes in the set buffer.
    value = node->test->feature()->type == FtrContinuous ? node->test->threshold() : 0.0f;
}

void SplitPt::putSplit(TreeNode* node, Array<Feature*>& features, const Set* subset) const {
    if (node == nullptr || !node->core) {
        return;
    }
    // No task found a split, or the index lies outside features: the node loses its solution.
    if (attribute < 0 || attribute >= features.count()) {
        node->deleteSolution();
        return;
    }
    node->core->leftCount = leftCount;
    Feature* f = features[attribute];
    if (f->type == FtrContinuous) {
        node->test = std::make_unique<Test>(f, value, goodness);
    } else if (subset != nullptr) {
        node->test = std::make_unique<Test>(f, subset, goodness);
    }
}

// Between two records without a split the lower rank wins, which keeps the order total. With tied
// goodness, attribute 1 beats 3; on the same attribute, a boundary split of rank 2, carried as
// 1.5, beats 2 but loses to 1.
bool betterSplit(const SplitPt& a, const SplitPt& b) {
    if (b.attribute < 0) {
        return a.attribute >= 0 || a.rank < b.rank;
    }
    if (a.attribute < 0) {
        return false;
    }
    if (!TreeNode::splitTies(a.goodness, b.goodness)) {
        return TreeNode::splitBeats(a.goodness, b.goodness);
    }
    if (a.attribute != b.attribute) {
        return a.attribute < b.attribute;
    }
    return a.rank < b.rank;
}

void ZYRLBestSplitPt(void* in, void* inout, int* len, ZYRTaskRecord*) {
    auto* a = static_cast<SplitPt*>(in);
    auto* b = static_cast<SplitPt*>(inout);
    for (int i = 0; i < *len; ++i) {
        if (betterSplit(a[i], b[i])) {
            b[i] = a[i];
        }
    }
}

int reduceBestSplits(SplitPt* splits, int n) {
    return ZYRDMPI::allreduceRecord(splits, splits, static_cast<int>(sizeof(SplitPt)), n,
                                    &ZYRLBestSplitPt, true);
}

} // namespace zyr::tree
