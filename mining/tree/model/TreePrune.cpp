// Pruning of a grown or stored tree by minimum description length, the
// simpler rules that turn inner nodes back into leaves, and the counts and
// error sums over a tree that the driver and the result writers use.
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/Feature.h"
#include "mining/tree/data/Matrix.h"
#include "mining/tree/data/Set.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSort.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace zyr::tree {

namespace {

// Cost of giving label c to a record of class i. Without a matrix, or for a class outside it, a
// wrong label costs 1 and a right one 0.
double costOf(int i, int c) {
    if (Cost != nullptr && i < Cost->rows() && c < Cost->columns()) {
        return Cost->val(i, c);
    }
    return i == c ? 0.0 : 1.0;
}

// A figure rounded to single precision, as the costs are compared; one
// outside the float range (the squared errors of a very large or very small
// regression target) stays as it is instead of becoming inf or 0.
double single(double x) {
    double a = std::fabs(x);
    // FLT_MIN is the smallest normal float, so figures that would turn subnormal also stay in
    // double. NaN fails the comparisons and comes back unchanged.
    return a == 0.0 || (a >= FLT_MIN && a <= FLT_MAX) ? static_cast<float>(x) : x;
}

// Looks at the slots, not at what they hold: a node whose slots are all null still counts as an
// inner node here. That is why the walks below test each child pointer.
bool hasChildren(const TreeNode& n) {
    return !n.children.empty();
}

} // namespace

// Makes the node a leaf with its present label. Callers that need a new label must call relabel
// themselves, as removeSame does.
void TreeNode::collapse() {
    deleteChildren();
    deleteSolution();
}

// The error of the node's records under the label, weighted by the prune
// factor.
static double weightedError(const TreeNode& n, double lambda, double framedLambda) {
    double e = 0.0;
    if (Regression != 0) {
        // In units of the root's variance, taken in double before the
        // rounding: the squares of a target at any scale give the same code
        // lengths.
        double l = framedLambda;
        // The sum of (y - l)^2 over the records, expanded so that the stored sums suffice. With 4
        // records, sum 10, sum of squares 30 and l = 2.5 it is 30 + 25 - 50 = 5, before the
        // division by the unit.
        e = single((n.sumSq + l * l * n.recordCount - 2.0 * l * n.sum) / PruneErrorUnit);
    } else {
        double s = 0.0;
        int l = static_cast<int>(lambda);
        for (int i = 0; i < n.numClasses; ++i) {
            // The label's own class is left out, so a cost on the diagonal has no effect. Node {9,
            // 1} with label 0 and no matrix gives an error of 1.
            if (i != l && n.classPresent[static_cast<std::size_t>(i)] != 0) {
                s += n.classCounts[static_cast<std::size_t>(i)] * costOf(i, l);
            }
        }
        e = single(s);
    }
    if (PruneFactor > 0.0) {
        return single(e / PruneFactor);
    }
    // A factor of 0 or less cannot divide. Errors are scaled up by 2^31 instead, so a single miss
    // outweighs ordinary structure costs, while an error of 0 stays 0.
    return single(e * 2147483648.0);
}

double TreeNode::solCost(int* subsetCounts) const {
    return test == nullptr ? 0.0 : single(test->cost(subsetCounts));
}

// Has to be read together with nonLeafCost, as the two are compared through the lengths. With
// option 3 a leaf costs nothing and a split at least log 3, about 1.0986. In the default case both
// are 0 and errors alone decide.
double TreeNode::leafCost() const {
    switch (PruningAlg) {
    case 0:
        return 1.0;
    case 1:
        return 2.0;
    default:
        return 0.0;
    }
}

double TreeNode::nonLeafCost(int* subsetCounts) const {
    switch (PruningAlg) {
    case 0:
        return solCost(subsetCounts) + 1.0;
    case 1:
        return solCost(subsetCounts) + 2.0;
    case 3:
        return std::log(3.0) + solCost(subsetCounts);
    default:
        return 0.0;
    }
}

double TreeNode::info() const {
    return weightedError(*this, label, framedLabel);
}

// The error if the node's records fell back to the parent's label, which is what dropping this
// child means. The root has no parent and gives 0.
double TreeNode::partialError() const {
    return parent == nullptr ? 0.0 : weightedError(*this, parent->label, parent->framedLabel);
}

double TreeNode::leafLength() const {
    return single(info() + leafCost());
}

// Not a mere sum: it prunes each child first and may collapse it, so the result is for the
// children in their final shape.
double TreeNode::nonLeafLength(int* subsetCounts) {
    double s = 0.0;
    for (auto& c : children) {
        if (c) {
            s += c->fullMdlPruning(subsetCounts);
        }
    }
    return single(s + nonLeafCost(subsetCounts));
}

// Adds the codeLength values stored in the children, so the partial pruning of the children must
// have run before.
double TreeNode::completeLength(int* subsetCounts) const {
    double s = 0.0;
    for (const auto& c : children) {
        if (c) {
            s += c->codeLength;
        }
    }
    return single(s + nonLeafCost(subsetCounts));
}

// Child 0 is charged under this node's label and child 1 with its stored length. Both slots are
// used without a check; partialPrune makes sure they are filled.
double TreeNode::noLeftLength(int* subsetCounts) const {
    return single(children[0]->partialError() + children[1]->codeLength +
                  nonLeafCost(subsetCounts));
}

double TreeNode::noRightLength(int* subsetCounts) const {
    return single(children[0]->codeLength + children[1]->partialError() +
                  nonLeafCost(subsetCounts));
}

double TreeNode::entropy(int m, int* counts) const {
    return classEntropy(m, counts, numClasses);
}

double TreeNode::fullMdlPruning(int* subsetCounts) {
    // An empty node costs nothing, and its subtree is not visited.
    if (recordCount == 0) {
        return 0.0;
    }
    if (parent != nullptr && parent->recordCount == recordCount) {
        // A child holding all of its parent's records means the split separated nothing. The huge
        // length makes the parent's leaf form win unless the errors are scaled to similar size.
        return 2147483647.0;
    }
    bool any = false;
    for (auto& c : children) {
        any = any || c != nullptr;
    }
    if (!any) {
        return leafLength();
    }
    // Must come before the decision, since the children are pruned inside this call and the node
    // is judged on what remains of them.
    double s = nonLeafLength(subsetCounts);
    double lf = leafLength();
    // The split has to be strictly shorter; on a tie the node becomes a leaf. For example, a leaf
    // of 2 against a split of 5 collapses the node and returns 2.
    if (lf > s) {
        return s;
    }
    collapse();
    return lf;
}

// The common part of both partial forms; withLeaf offers the leaf and
// skips marked children.
static double partialPrune(TreeNode& n, int* subsetCounts, bool withLeaf) {
    if (n.recordCount == 0) {
        n.codeLength = 0.0;
        return 0.0;
    }
    if (n.parent != nullptr && n.parent->recordCount == n.recordCount) {
        n.codeLength = 2147483648.0;
        return n.codeLength;
    }
    bool ran = false;
    for (auto& c : n.children) {
        // A marked child keeps the codeLength from the run that marked it, and the sums below use
        // that value.
        if (c && (!withLeaf || c->prunedMark == 0)) {
            if (withLeaf) {
                c->partialMdlPruning(subsetCounts);
            } else {
                c->partialMdlPruning2(subsetCounts);
            }
            ran = true;
        }
    }
    // The one-child forms need both slots filled.
    if (!ran || n.children.size() < 2 || !n.children[0] || !n.children[1]) {
        n.codeLength = single(n.leafLength());
        return n.codeLength;
    }
    double lf = n.leafLength();
    double b = n.completeLength(subsetCounts);
    double nl = n.noLeftLength(subsetCounts);
    double nr = n.noRightLength(subsetCounts);
    // The comparisons settle ties in a fixed order: leaf if offered, then no left child, then no
    // right child. The complete form wins only when it is strictly shorter than both one-child
    // forms.
    if (withLeaf && lf <= nl && lf <= nr && lf <= b) {
        n.collapse();
        n.codeLength = single(lf);
    } else if (nl <= nr && nl <= b) {
        // The child is only marked and stays in the tree. restoreChildren later turns the mark
        // into a leaf, or clearDeleted drops it.
        n.children[0]->prunedMark = 1;
        n.codeLength = single(nl);
    } else if (nr <= b) {
        n.children[1]->prunedMark = 1;
        n.codeLength = single(nr);
    } else {
        n.codeLength = single(b);
    }
    return n.codeLength;
}

double TreeNode::partialMdlPruning(int* subsetCounts) {
    return partialPrune(*this, subsetCounts, true);
}

double TreeNode::partialMdlPruning2(int* subsetCounts) {
    return partialPrune(*this, subsetCounts, false);
}

void TreeNode::restoreChildren() {
    for (auto& c : children) {
        if (!c) {
            continue;
        }
        if (c->prunedMark != 0) {
            c->prunedMark = 0;
            // The child's records were charged under this node's label, so the child takes over
            // both forms of it before it becomes a leaf. Marks deeper in its subtree vanish with
            // the subtree.
            c->label = label;
            c->framedLabel = framedLabel;
            c->collapse();
        } else {
            c->restoreChildren();
        }
    }
}

// Removes the marks without touching the shape of the tree, unlike restoreChildren.
void TreeNode::clearDeleted() {
    prunedMark = 0;
    for (auto& c : children) {
        if (c) {
            c->clearDeleted();
        }
    }
}

// Collects the distinct sets used by the tests, in one table per field index. Each table needs a
// capacity of at least 1 and a free slot on entry, and must come from new[] because it may be
// replaced here.
void TreeNode::countSubsets(Set*** tables, int* counts, int* capacities) {
    if (!hasChildren(*this)) {
        return;
    }
    if (test != nullptr && test->set() != nullptr && test->feature() != nullptr &&
        test->feature()->fieldIndex >= 0) {
        int a = test->feature()->fieldIndex;
        Set* s = test->set();
        bool found = false;
        for (int i = 0; i < counts[a]; ++i) {
            // Sets are compared by address, so nodes sharing a set count it once, while equal sets
            // at two addresses count twice.
            found = found || tables[a][i] == s;
        }
        if (!found) {
            tables[a][counts[a]++] = s;
            // Growing right after the table fills up keeps a slot free for the next insertion:
            // with capacity 4 the fourth set doubles it to 8.
            if (counts[a] == capacities[a]) {
                int cap = capacities[a] * 2;
                Set** t = new Set*[static_cast<std::size_t>(cap)]();
                for (int i = 0; i < counts[a]; ++i) {
                    t[i] = tables[a][i];
                }
                delete[] tables[a];
                tables[a] = t;
                capacities[a] = cap;
            }
        }
    }
    for (auto& c : children) {
        if (c) {
            c->countSubsets(tables, counts, capacities);
        }
    }
}

void TreeNode::removeSame() {
    for (auto& c : children) {
        // Also true when both node and child have no records.
        if (c && c->recordCount == recordCount) {
            collapse();
            relabel();
            // The return is needed because collapse has just deleted the children this loop runs
            // over.
            return;
        }
        if (c) {
            c->removeSame();
        }
    }
}

void TreeNode::removeSmallNodes() {
    if (!hasChildren(*this)) {
        return;
    }
    // Strictly smaller: with a minimum of 5, a node of 4 records loses its children and one of 5
    // keeps them.
    if (recordCount < PruneMinNodeSize) {
        collapse();
        return;
    }
    for (auto& c : children) {
        if (c) {
            c->removeSmallNodes();
        }
    }
}

void TreeNode::removeDeepNodes() {
    if (!hasChildren(*this)) {
        return;
    }
    // Equality is enough on a walk that starts at or above the limit, because depth grows by one
    // per step and nothing below the limit is reached.
    if (depth == PruneMaxDepth) {
        collapse();
        return;
    }
    for (auto& c : children) {
        if (c) {
            c->removeDeepNodes();
        }
    }
}

void TreeNode::removeOveraccNodes() {
    if (Regression != 0 || !hasChildren(*this)) {
        return;
    }
    int l = static_cast<int>(label);
    // With 0.9 and 100 records the limit is 90, so 95 records of the label's class collapse the
    // node. At 1.0 this applies to pure nodes, and to a node without records, where 0 >= 0 holds.
    float limit = static_cast<float>(MaxNodeAccuracy * static_cast<float>(recordCount));
    if (l >= 0 && l < numClasses && classCounts[static_cast<std::size_t>(l)] >= limit) {
        collapse();
        return;
    }
    for (auto& c : children) {
        if (c) {
            c->removeOveraccNodes();
        }
    }
}

// Counts levels, so a leaf alone has depth 1, unlike the depth field, which is 0 at the root in
// the growth rules.
int TreeNode::treeDepth() const {
    if (!hasChildren(*this) || numChildren < 1) {
        return 1;
    }
    int d = 0;
    for (const auto& c : children) {
        if (c) {
            d = std::max(d, c->treeDepth());
        }
    }
    return 1 + d;
}

int TreeNode::size() const {
    if (!hasChildren(*this) || numChildren < 1) {
        return 1;
    }
    int s = 1;
    for (const auto& c : children) {
        if (c) {
            s += c->size();
        }
    }
    return s;
}

// Counts inner nodes only. For any tree this plus countLeaves equals size, as all three treat null
// slots and a numChildren below 1 in matching ways; a change to one must keep that.
int TreeNode::countNodes() const {
    if (!hasChildren(*this)) {
        return 0;
    }
    if (numChildren < 1) {
        return 1;
    }
    int s = 1;
    for (const auto& c : children) {
        if (c) {
            s += c->countNodes();
        }
    }
    return s;
}

int TreeNode::countLeaves() const {
    if (!hasChildren(*this)) {
        return 1;
    }
    if (numChildren < 1) {
        return 0;
    }
    int s = 0;
    for (const auto& c : children) {
        if (c) {
            s += c->countLeaves();
        }
    }
    return s;
}

// Residuals are signed, so leaves may cancel each other out; diffSq gives the measure without
// cancelling. Both round after each addition.
double TreeNode::diff() const {
    if (!hasChildren(*this)) {
        return single(framedResidual(sum, framedLabel, recordCount));
    }
    double s = 0.0;
    for (const auto& c : children) {
        if (c) {
            s = single(s + c->diff());
        }
    }
    return s;
}

double TreeNode::diffSq() const {
    if (!hasChildren(*this)) {
        return single(framedSquares(sum, sumSq, framedLabel, recordCount));
    }
    double s = 0.0;
    for (const auto& c : children) {
        if (c) {
            s = single(s + c->diffSq());
        }
    }
    return s;
}

double TreeNode::nodeMisses() const {
    if (Regression != 0) {
        return framedSquares(sum, sumSq, framedLabel, recordCount);
    }
    int l = static_cast<int>(label);
    int hit = (l >= 0 && l < numClasses) ? classCounts[static_cast<std::size_t>(l)] : 0;
    // Records whose class lies outside the counts are misses as well, because the start is
    // recordCount and not the sum of the classes. The cost matrix plays no part.
    return recordCount - hit;
}

double TreeNode::misses() const {
    if (!hasChildren(*this)) {
        return nodeMisses();
    }
    double s = 0.0;
    for (const auto& c : children) {
        if (c) {
            s += c->misses();
        }
    }
    return s;
}

// Appends the leaves from left to right. The pointers are borrowed and go stale once a node above
// them collapses.
void TreeNode::collectLeafNodes(Array<TreeNode*>* leaves) {
    if (!hasChildren(*this)) {
        leaves->insert(this);
        return;
    }
    for (auto& c : children) {
        if (c) {
            c->collectLeafNodes(leaves);
        }
    }
}

// Writes the class numbers by falling count into order, which needs numClasses slots. The sort is
// ascending and moves pointers into index along with the keys, so the result is read from the
// back. No classes returns early, before a range of 0 to -1 is sorted.
int TreeNode::sortGroupsAccSize(int* order) const {
    if (numClasses == 0) {
        return 0;
    }
    std::vector<double> keys(static_cast<std::size_t>(numClasses));
    std::vector<int> index(keys.size());
    std::vector<void*> data(keys.size());
    for (int i = 0; i < numClasses; ++i) {
        keys[static_cast<std::size_t>(i)] = classCounts[static_cast<std::size_t>(i)];
        index[static_cast<std::size_t>(i)] = i;
        data[static_cast<std::size_t>(i)] = &index[static_cast<std::size_t>(i)];
    }
    zyrQuickSortKeyDataptr(keys.data(), data.data(), 0, numClasses - 1);
    for (int i = 0; i < numClasses; ++i) {
        order[i] = *static_cast<int*>(data[static_cast<std::size_t>(numClasses - 1 - i)]);
    }
    return 0;
}

} // namespace zyr::tree
