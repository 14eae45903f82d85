// Test: the split test of an inner tree node. A continuous attribute is
// tested against a threshold (it holds below it), a categorical one against
// a set of category codes (it holds for a code in the set). Child 0 of the
// node takes the records for which the test holds. The test also gives its
// cost for pruning and its two text forms: the tree file's and the rules'.
#ifndef ZYR_MINING_TREE_TEST_H
#define ZYR_MINING_TREE_TEST_H

#include "mining/tree/data/Set.h"

#include <iosfwd>
#include <memory>

namespace zyr::tree {

class DataVector;
class Feature;

class Test {
public:
    Test(Feature* feature, float threshold, double cost);
    // The test owns a copy of the set; the caller keeps its own.
    Test(Feature* feature, const Set* values, double cost);
    Test(const Test&) = delete;
    Test& operator=(const Test&) = delete;
    ~Test();

    int apply(float value) const;
    // The same for the record's value at the feature's field index.
    int apply(const DataVector* record) const;
    // The record's value of the feature, truncated to an int.
    int index(const DataVector* record) const;
    // The description cost of the test; subsetCounts holds, by field index,
    // the number of categorical tests on each attribute.
    double cost(const int* subsetCounts) const;
    // Tree-file form.
    void print(std::ostream& out) const;
    // Rule form of the condition that the test holds (holds != 0) or fails.
    void print2(std::ostream& out, int holds) const;

    Feature* feature() const { return feature_; }
    float threshold() const { return threshold_; }
    Set* set() const { return set_.get(); }
    // The weighted split rating with which the test was chosen.
    double rating() const { return cost_; }
    // Replaces the value set (the test takes it).
    void setSet(std::unique_ptr<Set> values) { set_ = std::move(values); }

private:
    bool categorical() const;

    Feature* feature_;
    float threshold_ = 0.0f;
    std::unique_ptr<Set> set_;
    double cost_;
};

} // namespace zyr::tree

#endif
