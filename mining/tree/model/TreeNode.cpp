// Split measures, best-split keeping, labels, stop rules and expansion of a
// tree node, and the program's small pseudo-random generator.
#include "mining/tree/model/TreeNode.h"

#include "mining/tree/data/Attribute.h"
#include "mining/tree/data/Feature.h"
#include "mining/tree/data/Matrix.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>

namespace zyr::tree {

// Gathers a node's class counts or target sums, rates candidate splits, keeps the best one and
// turns it into two children. addVector fills the counts; evaluateSplit and evaluateSubset rate a
// candidate through splitCost and, if wins agrees, replace the node's test and record its left
// side. expand or isImpure then ask mustStop, which relabels the node first. In regression slot 0
// of the counts holds the record count and the sums are kept in the frame of framedTarget. Nodes
// own their children and book their size in MemUsed, so every addition needs its matching
// subtraction.
Attribute<double, TreeNode*> InitClassAtt(0.0, nullptr);

namespace {

// Bytes counted for a node besides its own object, per class.
constexpr std::int64_t kBytesPerClass = 8;

std::int64_t nodeBytes(int numClasses) {
    return static_cast<std::int64_t>(sizeof(TreeNode)) +
           kBytesPerClass * static_cast<std::int64_t>(numClasses > 0 ? numClasses : 0);
}

std::int64_t childSlotBytes(std::size_t slots) {
    return static_cast<std::int64_t>(slots * sizeof(TreeNode*));
}

// Adds in 64 bits, so that large int counts cannot overflow the sum.
std::int64_t total(const int* counts, int n) {
    std::int64_t t = 0;
    for (int i = 0; i < n; ++i) {
        t += counts[i];
    }
    return t;
}

// The cost of assigning class c to a record of class i: the run's matrix,
// or unit costs before it exists.
double assignCost(int i, int c) {
    if (Cost != nullptr && i < Cost->rows() && c < Cost->columns()) {
        return Cost->val(i, c);
    }
    return i == c ? 0.0 : 1.0;
}

unsigned int randState = 1;

} // namespace

// Uses the natural logarithm: counts {5, 5} with m 10 give about 0.693. Empty classes are skipped
// because log(0) is not finite, and a single class gives exactly 0, which mustStop compares
// against.
double classEntropy(int m, const int* counts, int numClasses) {
    if (m == 0) {
        return 0.0;
    }
    float h = 0.0f;
    for (int i = 0; i < numClasses; ++i) {
        float p = static_cast<float>(static_cast<double>(counts[i]) / m);
        if (p > 0.0f) {
            h += static_cast<float>(-static_cast<double>(p) * std::log(static_cast<double>(p)));
        }
    }
    return h;
}

// The other two vectors take their size from classCounts, so that member has to be declared before
// them. The destructor gives back nodeBytes(numClasses), hence numClasses must stay fixed for the
// node's life.
TreeNode::TreeNode(int nClasses, int nAtts)
    : classCounts(static_cast<std::size_t>(nClasses > 0 ? nClasses : 0), 0),
      storedClassCounts(classCounts.size(), 0), classPresent(classCounts.size(), 0),
      numClasses(nClasses > 0 ? nClasses : 0), numAtts(nAtts) {
    MemUsed += nodeBytes(numClasses);
}

TreeNode::~TreeNode() {
    deleteChildren();
    deleteSolution();
    core.reset();
    MemUsed -= nodeBytes(numClasses);
}

// Drops the test and the child count but leaves the children vector alone; deleteChildren is what
// frees the subtree.
void TreeNode::deleteSolution() {
    test.reset();
    numChildren = 0;
}

void TreeNode::deleteChildren() {
    if (!children.empty()) {
        // Must come before clear, which sets the size to 0. Clearing destroys the children, whose
        // destructors recurse and subtract their own bytes.
        MemUsed -= childSlotBytes(children.size());
        children.clear();
    }
    numChildren = 0;
}

// A higher result is a better split. A split with an empty side is no split at all and would
// divide by zero below, so it yields kNoSplit.
double TreeNode::splitCost(const int* left, const int* right, double leftSum, double rightSum,
                           double leftSumSq, double rightSumSq) const {
    int k = Regression != 0 ? 1 : numClasses;
    double nL = static_cast<double>(total(left, k));
    double nR = static_cast<double>(total(right, k));
    if (nL == 0.0 || nR == 0.0) {
        return kNoSplit;
    }
    double n = nL + nR;
    // The negated mean of the sides' variances, weighted by size. Targets {1, 3} against {10, 10}
    // give variances 1 and 0, hence -(2 * 1 + 2 * 0) / 4 = -0.5.
    if (Regression != 0) {
        double mL = leftSum / nL;
        double mR = rightSum / nR;
        double vL = (leftSumSq + mL * (nL * mL) - leftSum * (2 * mL)) / nL;
        double vR = (rightSumSq + mR * (nR * mR) - rightSum * (2 * mR)) / nR;
        return -(nL * vL + nR * vR) / n;
    }
    switch (SplitIndex) {
    // The negated, size-weighted Gini impurity. Left {4, 0} and right {1, 5} give 0 and about
    // 0.278, hence about -0.167.
    case 0: {
        double gL = 0.0;
        double gR = 0.0;
        for (int i = 0; i < k; ++i) {
            double pL = left[i] / nL;
            double pR = right[i] / nR;
            gL += pL * (1 - pL);
            gR += pR * (1 - pR);
        }
        return -(nL * gL + nR * gR) / n;
    }
    case 1:
    case 3: {
        // Sums how far the class shares of the two sides lie apart. For left {4, 0} and right {1,
        // 5} d is about 1.667, which gives about 0.167 for index 1 and 0.8 for index 3.
        double d = 0.0;
        for (int i = 0; i < k; ++i) {
            d += std::fabs(left[i] / nL - right[i] / nR);
        }
        if (SplitIndex == 1) {
            return ((d * d * nL) * nR) / n / n * 0.25;
        }
        return ((2 * d * nL) * nR) / n / n;
    }
    case 4: {
        // A side never holds all of the parent's records, so the parent
        // rule of the entropy only ever concerns the node's own term.
        auto h = [this](int m, const int* c) {
            if (parent != nullptr && parent->recordCount == m) {
                return 0.0;
            }
            return classEntropy(m, c, numClasses);
        };
        double gain =
            h(recordCount, classCounts.data()) -
            (nL * h(static_cast<int>(nL), left) + nR * h(static_cast<int>(nR), right)) / n;
        // Dividing by the entropy of the side sizes makes this a gain ratio. Both sides are
        // non-empty here, so both logarithms are finite.
        double s = -((nL / n) * std::log(nL / n) + (nR / n) * std::log(nR / n));
        return gain / s;
    }
    default:
        return 0.0;
    }
}

namespace {

// Relative rounding of a regression's rating: sums of a node's targets in
// two orders differ by far less, distinct partitions' ratings by far more.
constexpr double kRatingTolerance = 1e-9;

} // namespace

// Regression needs a margin: -0.5 against -0.5000000001 differs by 1e-10, below the 5e-10 allowed,
// and counts as a tie. Classification compares exactly.
bool TreeNode::splitBeats(double a, double b) {
    if (Regression == 0) {
        return a > b;
    }
    return a - b > kRatingTolerance * std::max(std::fabs(a), std::fabs(b));
}

bool TreeNode::splitTies(double a, double b) {
    if (Regression == 0) {
        return a == b;
    }
    return !splitBeats(a, b) && !splitBeats(b, a);
}

// Decides whether a candidate replaces the held test, and hands back its weighted rating for the
// new one. The first candidate wins unconditionally; on a tie the feature with the lower attIndex
// wins, so the choice between features does not hang on the order in which they are tried.
bool TreeNode::wins(const Feature* feature, double c, double& weighted) const {
    float w = feature != nullptr ? feature->weight : 1.0f;
    weighted = w > 0.0f ? c / w : kNoSplit;
    if (!test) {
        return true;
    }
    double present = test->rating();
    if (splitBeats(weighted, present)) {
        return true;
    }
    const Feature* held = test->feature();
    return splitTies(weighted, present) && feature != nullptr && held != nullptr &&
           feature->attIndex < held->attIndex;
}

// Called only after a win, so that core describes the left side of the test now held. The counts
// are copied, leaving the caller free to go on changing its array.
void TreeNode::recordLeft(const int* left, double leftSum, double leftSumSq) {
    if (!core) {
        return;
    }
    if (Regression != 0) {
        core->leftCount = left[0];
        core->leftSum = leftSum;
        core->leftSumSq = leftSumSq;
        return;
    }
    core->leftCount = static_cast<int>(total(left, numClasses));
    if (core->leftClassCounts != nullptr) {
        for (int i = 0; i < numClasses; ++i) {
            core->leftClassCounts[i] = left[i];
        }
    }
}

int TreeNode::evaluateSplit(Feature* feature, float split, int* left, int* right, double leftSum,
                            double rightSum, double leftSumSq, double rightSumSq) {
    double c = splitCost(left, right, leftSum, rightSum, leftSumSq, rightSumSq);
    double weighted = 0.0;
    // kNoSplit has to be caught before wins, which would accept it when no test is held yet.
    if (c == kNoSplit || !wins(feature, c, weighted)) {
        return 0;
    }
    test = std::make_unique<Test>(feature, split, weighted);
    recordLeft(left, leftSum, leftSumSq);
    return 1;
}

// The same contest as evaluateSplit for a set of categories. On 0 the set has not been put into a
// test.
int TreeNode::evaluateSubset(Feature* feature, Set* set, int* left, int* right, double leftSum,
                             double rightSum, double leftSumSq, double rightSumSq) {
    double c = splitCost(left, right, leftSum, rightSum, leftSumSq, rightSumSq);
    double weighted = 0.0;
    if (c == kNoSplit || !wins(feature, c, weighted)) {
        return 0;
    }
    test = std::make_unique<Test>(feature, set, weighted);
    recordLeft(left, leftSum, leftSumSq);
    return 1;
}

double TreeNode::framedMean() const {
    if (recordCount == 0) {
        return 0.0;
    }
    // On a grid far finer than the spread and far coarser than the rounding
    // of sums taken in another order: the tasks of a parallel run agree.
    double m = sum / recordCount;
    // Below 4096 the mean becomes a multiple of 2^-40. The limit keeps the scaled value under
    // 2^52, from where on doubles have no fraction left to round.
    return std::fabs(m) < 0x1p12 ? std::nearbyint(m * 0x1p40) * 0x1p-40 : m;
}

void TreeNode::relabel() {
    label = bestDec();
    framedLabel = Regression != 0 ? framedMean() : 0.0;
}

// Picks the class with the lowest total cost over this node's counts, the rule classify applies to
// votes. Ties go to the lower index, so {2, 2} with unit costs, or an empty node, gives class 0.
double TreeNode::bestDec() const {
    if (Regression != 0) {
        return unframedMean(framedMean());
    }
    double best = 2147483647.0;
    int chosen = 0;
    for (int c = 0; c < numClasses; ++c) {
        double cost = 0.0;
        for (int i = 0; i < numClasses; ++i) {
            if (i != c) {
                cost += classCounts[static_cast<std::size_t>(i)] * assignCost(i, c);
            }
        }
        if (cost < best) {
            best = cost;
            chosen = c;
        }
    }
    return chosen;
}

// Besides answering, this sets the label, so nodes that stop are labelled too. The relabelling
// must come first because the purity check uses the label as an index, and a new child's label is
// only its slot number.
bool TreeNode::mustStop() {
    relabel();
    if (recordCount < GrowthMinNodeSize || recordCount == 0) {
        return true;
    }
    // Depth counts from 0 at the root: if that is where it starts, a maximum of 3 lets depths 0
    // and 1 split and stops depth 2.
    if (depth + 1 == GrowthMaxDepth) {
        return true;
    }
    if (parent != nullptr && recordCount == parent->recordCount) {
        return true;
    }
    if (Regression == 0) {
        if (classCounts.empty()) {
            return true;
        }
        int c = static_cast<int>(label);
        // Measures the share of the assigned class, which under a cost matrix need not be the
        // largest. With 19 of 20 records it is 0.95 and stops growth at a minimum of 0.9.
        float purity = static_cast<float>(classCounts[static_cast<std::size_t>(c)]) /
                       static_cast<float>(recordCount);
        if (!(purity < GrowthMinPurity)) {
            return true;
        }
        if (classEntropy(recordCount, classCounts.data(), numClasses) == 0.0) {
            return true;
        }
    } else if (parent != nullptr && parent->recordCount > 0 &&
               sum / recordCount == parent->sum / parent->recordCount) {
        return true;
    }
    return false;
}

int TreeNode::isImpure() {
    if (mustStop()) {
        deleteSolution();
        return 0;
    }
    return 1;
}

// Returns 0 when two children were made and 1 when the node stays a leaf, because a stop rule
// holds or no split was found. The children start with their slot as label until mustStop relabels
// them.
int TreeNode::expand() {
    if (mustStop()) {
        deleteSolution();
        return 1;
    }
    if (!test) {
        return 1;
    }
    deleteChildren();
    numChildren = 2;
    children.reserve(2);
    for (int slot = 0; slot < 2; ++slot) {
        auto child = std::unique_ptr<TreeNode>(new (std::nothrow) TreeNode(numClasses, numAtts));
        if (!child) {
            ReportMemoryError();
        }
        child->parent = this;
        child->depth = depth + 1;
        child->label = slot;
        children.push_back(std::move(child));
    }
    MemUsed += childSlotBytes(children.size());
    return 0;
}

// Expands the childless nodes at exactly this depth and passes on borrowed pointers to their
// children, which the tree still owns. Leaves above the level are finished and give 0; one below
// it gives 2, as happens when the same level is expanded twice.
int TreeNode::expandLevel(int level, Array<TreeNode*>* next) {
    if (children.empty()) {
        if (depth < level) {
            return 0;
        }
        if (depth > level) {
            return 2;
        }
        int r = expand();
        if (r == 0 && next != nullptr) {
            for (auto& child : children) {
                next->insert(child.get());
            }
        }
        return r;
    }
    for (std::size_t slot = 0; slot < children.size(); ++slot) {
        if (children[slot] && children[slot]->expandLevel(level, next) == 2) {
            std::cerr << "Error: expandLevel for child " << slot << " failed \n";
            return 2;
        }
    }
    return 0;
}

void TreeNode::addVector(double classValue) {
    ++recordCount;
    if (Regression != 0) {
        if (numClasses < 1) {
            return;
        }
        ++classCounts[0];
        ++storedClassCounts[0];
        double t = framedTarget(classValue);
        sum += t;
        sumSq += t * t;
        return;
    }
    // A class value outside the classes (damaged input) is counted in the
    // record count only.
    if (!(classValue >= 0.0 && classValue < static_cast<double>(numClasses))) {
        return;
    }
    auto c = static_cast<std::size_t>(classValue);
    ++classCounts[c];
    ++storedClassCounts[c];
    classPresent[c] = 1;
}

// Follows the convention of findGroup: a test that holds leads to the first child.
TreeNode* TreeNode::applyTest(float value) const {
    if (children.size() < 2 || !test) {
        return nullptr;
    }
    return test->apply(value) != 0 ? children[0].get() : children[1].get();
}

int TreeNode::testAtt() const {
    return test && test->feature() != nullptr ? test->feature()->fieldIndex : -1;
}

void TreeNode::addCount(int* a, const int* b) const {
    for (int i = 0; i < numClasses; ++i) {
        a[i] += b[i];
    }
}

void TreeNode::removeCount(int* a, const int* b) const {
    for (int i = 0; i < numClasses; ++i) {
        a[i] -= b[i];
    }
}

// Climbs to the root before printing, so the conditions read from the root down. For the second
// child of the root's first child it writes the root's test as holding, then the first child's
// test as not holding; first is shared by reference, so only the first line begins with "If".
void TreeNode::writePath(std::ostream& os, int holds, bool& first) const {
    if (parent != nullptr) {
        int way = !parent->children.empty() && parent->children[0].get() == this ? 1 : 0;
        parent->writePath(os, way, first);
    }
    if (test) {
        os << (first ? "\tIf " : "\tand ");
        test->print2(os, holds);
        first = false;
    }
}

void TreeNode::printAncestors(std::ostream& os, int holds) const {
    bool first = true;
    writePath(os, holds, first);
}

void srand32(unsigned int seed) {
    randState = seed;
}

int rand32() {
    // Unsigned arithmetic wraps modulo 2^32 by definition, and the low 31 bits are returned. Seed
    // 1 gives 1103527590 first. All callers draw from the same state, so an extra call shifts
    // every later number.
    randState = randState * 1103515245u + 12345u;
    return static_cast<int>(randState % 2147483648u);
}

double prob() {
    // The divisor is 2^31, one above the largest rand32 value, so the result is at least 0 and
    // below 1; 1103527590 gives about 0.514.
    return rand32() / 2147483648.0;
}

} // namespace zyr::tree
