// NodeCore: the growth state of a tree node while its records are evaluated
// attribute by attribute. The growth classifiers derive their cores from
// it. The node's split evaluation records here the left side of each new
// best split, which the growth then uses to size and route the children.
#ifndef ZYR_MINING_TREE_NODECORE_H
#define ZYR_MINING_TREE_NODECORE_H

namespace zyr::tree {

class Feature;

class NodeCore {
public:
    NodeCore() = default;
    NodeCore(const NodeCore&) = delete;
    NodeCore& operator=(const NodeCore&) = delete;
    virtual ~NodeCore() = default;

    virtual void initializeEvaluation(Feature* feature) = 0;
    virtual int evaluate(Feature* feature, float value, double classValue) = 0;
    virtual void finalizeEvaluation(Feature* feature) = 0;
    virtual void allocCounts() = 0;
    virtual void deleteCounts() = 0;

    // The left side of the node's best split so far: its record count, its
    // class counts when the core keeps them (numClasses entries, owned by
    // the derived core), and in regression its sum and sum of squares.
    int leftCount = 0;
    int* leftClassCounts = nullptr;
    double leftSum = 0.0;
    double leftSumSq = 0.0;
};

} // namespace zyr::tree

#endif
