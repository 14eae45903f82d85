// TreeNode: a node of the decision tree. It holds the class statistics of
// the training records that reach it, its label (the class it assigns, or
// the value it predicts in a regression tree), its split test and its two
// children. The growth-side operations live here: the split measures that
// rate a candidate, the keeping of the best one, the label and stop rules,
// the expansion of a node and of a tree level, and the category subset
// search (TreeNodeSubset.cpp).
#ifndef ZYR_MINING_TREE_TREENODE_H
#define ZYR_MINING_TREE_TREENODE_H

#include "mining/tree/data/Array.h"
#include "mining/tree/data/Distribution.h"
#include "mining/tree/growth/NodeCore.h"
#include "mining/tree/model/Test.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace zyr::tree {

class CategFtr;
class DataVector;
class Feature;
class Set;

// The rating of a candidate that leaves one side empty: no split.
inline constexpr double kNoSplit = -3.4028234663852886e38;

class TreeNode {
public:
    TreeNode(int numClasses, int numAtts);
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    virtual ~TreeNode();

    // Releases the test and marks the node as not split (number of
    // children 0); the children themselves stay.
    virtual void deleteSolution();
    // Rates a threshold split of a continuous attribute and keeps it as the
    // node's test when it is the best so far: 1 when it became the test.
    virtual int evaluateSplit(Feature* feature, float split, int* left, int* right, double leftSum,
                              double rightSum, double leftSumSq, double rightSumSq);
    // Labels the node, applies the stop rules and, when the node may be
    // split and holds a test, makes its two children: 0 when split, else 1.
    virtual int expand();
    // As evaluateSplit for a category set; the new test copies the set.
    virtual int evaluateSubset(Feature* feature, Set* set, int* left, int* right, double leftSum,
                               double rightSum, double leftSumSq, double rightSumSq);

    // The rating of a two-way split by the run's split index; higher is
    // better, kNoSplit when a side is empty.
    double splitCost(const int* left, const int* right, double leftSum, double rightSum,
                     double leftSumSq, double rightSumSq) const;
    // Whether rating a is better than b, and whether the two tie. Class
    // counts give exact ratings; a regression's come from sums of doubles
    // taken in each attribute's order, so ratings within their rounding
    // tie, as they would in exact arithmetic, whatever the target's scale.
    static bool splitBeats(double a, double b);
    static bool splitTies(double a, double b);
    // The label that the class counts call for.
    double bestDec() const;
    // Labels the node by bestDec, in a regression also in the frame of the
    // target sums.
    void relabel();
    // sum / record count on a fixed grid of the frame; 0 without records.
    double framedMean() const;
    // Labels the node; non-zero when it may still be split, else 0 after
    // deleteSolution.
    int isImpure();
    // Expands every leaf of the subtree at the level and appends the new
    // children to next; 2 on failure (a leaf deeper than the level).
    int expandLevel(int level, Array<TreeNode*>* next);
    // Counts one training record of the class value (or target value).
    void addVector(double classValue);
    // The child a record with this value of the test attribute goes to;
    // none for a leaf.
    TreeNode* applyTest(float value) const;
    // Field index of the test's attribute, -1 without a test.
    int testAtt() const;
    // Releases the children with their subtrees.
    void deleteChildren();
    void addCount(int* a, const int* b) const;
    void removeCount(int* a, const int* b) const;
    // The rule conditions from the root down to this node's own test, which
    // is written with holds.
    void printAncestors(std::ostream& os, int holds) const;

    // Category subset search.
    void findSubset(CategFtr* feature, int** categCounts, int* left, int* right, double leftSum,
                    double rightSum, double leftSumSq, double rightSumSq, double* categSums,
                    double* categSumSqs);
    void enumSubset(CategFtr* feature, Set* codes, int** categCounts, int* left, int* right,
                    double leftSum, double rightSum, double leftSumSq, double rightSumSq,
                    double* categSums, double* categSumSqs, int position);
    void greedySubset(CategFtr* feature, int** categCounts, int* left, int* right, double leftSum,
                      double rightSum, double leftSumSq, double rightSumSq, double* categSums,
                      double* categSumSqs);
    int evaluateSubset2(Feature* feature, Set* set, int* left, int* right, Set*& bestSet,
                        double& bestCost, double leftSum, double rightSum, double leftSumSq,
                        double rightSumSq);
    // Rewrites every category test of the subtree to name the smaller side
    // of its partition, exchanging the children where it takes the
    // complement.
    void restoreCategVals(Array<Feature*>* features);

    // Pruning by minimum description length; the arguments are the
    // numbers of category tests per attribute.
    double fullMdlPruning(int* subsetCounts);
    double partialMdlPruning(int* subsetCounts);
    double partialMdlPruning2(int* subsetCounts);
    void restoreChildren();
    void clearDeleted();
    void countSubsets(Set*** tables, int* counts, int* capacities);
    virtual double solCost(int* subsetCounts) const;
    double leafCost() const;
    double nonLeafCost(int* subsetCounts) const;
    double info() const;
    double partialError() const;
    double leafLength() const;
    double nonLeafLength(int* subsetCounts);
    double completeLength(int* subsetCounts) const;
    double noLeftLength(int* subsetCounts) const;
    double noRightLength(int* subsetCounts) const;
    double entropy(int m, int* counts) const;

    // Simplification and measures.
    void removeSame();
    void removeSmallNodes();
    void removeDeepNodes();
    void removeOveraccNodes();
    int treeDepth() const;
    int size() const;
    int countNodes() const;
    int countLeaves() const;
    double diff() const;
    double diffSq() const;
    double misses() const;
    double nodeMisses() const;
    void collectLeafNodes(Array<TreeNode*>* leaves);
    int sortGroupsAccSize(int* order) const;
    // Makes the node a leaf: children, their slots and the test go.
    void collapse();

    int numChildren = 2;
    // Empty for a leaf; child 0 takes the records for which the test holds.
    std::vector<std::unique_ptr<TreeNode>> children;
    std::vector<int> classCounts;
    std::vector<int> storedClassCounts;
    std::vector<int> classPresent;
    TreeNode* parent = nullptr;
    // The class code, or a regression leaf's mean target in double.
    double label = 0.0;
    // A regression's label in the frame of the sums (TreeRun.h), exact where
    // the label itself is rounded at the target's offset.
    double framedLabel = 0.0;
    int depth = 0;
    int recordCount = 0;
    // Single-precision values, but finite past the float range.
    double codeLength = 0.0;
    double sumSq = 0.0;
    double sum = 0.0;
    int prunedMark = 0;
    std::unique_ptr<NodeCore> core;
    int numClasses;
    int numAtts;
    int appliedCount = 0;
    std::unique_ptr<Test> test;
    // Distribution tables: row 0 all records, row c + 1 class c; one entry
    // per attribute column. Empty until addDistr.
    std::vector<std::vector<std::unique_ptr<Distribution>>> distr;
    // Creates the tables of the subtree; 1, or 0 after the memory warning.
    int addDistr(Array<Feature*>* features);
    // Reads the tables of the subtree in preorder; false when the section
    // ends early or holds no number where one belongs.
    bool readDistr(std::istream& in);
    void printDistr(std::ostream& out) const;
    void deleteDistr();
    // Adds one record to the node's tables.
    void addElem(Array<Feature*>* features, const DataVector* record);
    // The subtree's tables, and its record counts, to and from flat arrays
    // in preorder, as the tasks of an MPI run add them up; the sizes count
    // what the save steps write.
    void saveDistr(int* ints, double* sums, double* maxima, double* minima, int& intPos,
                   int& sumPos, int& maxPos, int& minPos) const;
    void loadDistr(const int* ints, const double* sums, const double* maxima, const double* minima,
                   int& intPos, int& sumPos, int& maxPos, int& minPos);
    void distrSize(long& ints, long& doubles) const;
    void savePopn(int* ints, int& pos) const;
    void loadPopn(const int* ints, int& pos);
    long popnSize() const;

    // Classification of a record: 0 when the test holds, 1 when it fails,
    // 2 when the test attribute's value is missing.
    virtual int findGroup(const DataVector* record, const int* valid) const;
    // The walk from this node: counts the record, fills the tables and adds
    // the votes of every leaf reached; a missing value follows both ways.
    TreeNode* classifyVector(const DataVector* record, int* votes, double& prediction,
                             Array<Feature*>* features, int classIndex, int count, const int* valid,
                             int weight);
    // One record from the root: the predicted class (or value) and its
    // confidence, and the record's error as the result. The classification
    // result and the output record are the driver's.
    double classify(int classIndex, const DataVector* record, Array<Feature*>* features, int count,
                    const int* valid, double& predicted, float& confidence);

private:
    // The stop rules; true when the node may not be split (after labelling
    // it).
    bool mustStop();
    // Whether a candidate of rating c on the feature replaces the present
    // test; its weighted cost goes to weighted.
    bool wins(const Feature* feature, double c, double& weighted) const;
    // Records the left side of a new best split in the core.
    void recordLeft(const int* left, double leftSum, double leftSumSq);
    void writePath(std::ostream& os, int holds, bool& first) const;
};

// Entropy of m records with the class counts (natural logarithm, single
// precision as the gain ratio takes it); 0 for m = 0.
double classEntropy(int m, const int* counts, int numClasses);

// The tree program's small pseudo-random generator: one 32-bit state,
// initially 1.
void srand32(unsigned int seed);
int rand32();
double prob();

} // namespace zyr::tree

#endif
