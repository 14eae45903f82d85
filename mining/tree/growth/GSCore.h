// GSCore: the node core of the global-sort growth. It gathers the class
// counts (or target sums) of a node's records attribute by attribute: a
// continuous attribute arrives in ascending value order and every change
// of value offers a threshold to the node; a categorical attribute is
// counted by category and offered to the node's subset search at the end.
#ifndef ZYR_MINING_TREE_GSCORE_H
#define ZYR_MINING_TREE_GSCORE_H

#include "mining/tree/growth/NodeCore.h"

#include <vector>

namespace zyr::tree {

class TreeNode;

class GSCore : public NodeCore {
public:
    explicit GSCore(TreeNode* node);
    ~GSCore() override;

    void initializeEvaluation(Feature* feature) override;
    int evaluate(Feature* feature, float value, double classValue) override;
    void finalizeEvaluation(Feature* feature) override;
    void allocCounts() override;
    void deleteCounts() override;

    TreeNode* node;
    // Per category of the attribute being evaluated, numClasses counts.
    std::vector<std::vector<int>> categCounts;
    // Left (0) and right (1) of the scan position.
    std::vector<int> sideCounts[2];
    float lastValue = 0.0f;
    int hasLastValue = 0;
    double sideSums[2] = {0.0, 0.0};
    double sideSumSqs[2] = {0.0, 0.0};
    std::vector<double> categSums;
    std::vector<double> categSumSqs;

    // Drops the category counts of the attribute being evaluated.
    void releaseCategories();

private:
    bool counted_ = false;
};

} // namespace zyr::tree

#endif
