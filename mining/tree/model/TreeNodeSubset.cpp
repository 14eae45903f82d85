// The category subset search of TreeNode: every two-way partition of the
// categories for attributes with few of them, a greedy search of moves one
// category at a time for the others, and the rewriting of category tests to
// name the smaller side of their partition once the tree is grown.
#include "mining/tree/model/TreeNodeSubset.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/Set.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeRun.h"

#include <limits>
#include <memory>
#include <utility>

namespace zyr::tree {

// Searches the two-way partitions of a categorical attribute's codes and offers candidates to
// evaluateSubset, which keeps the best as the node's test. findSubset sets these three variables;
// then either enumSubset walks the partitions or greedySubset moves codes one at a time. Both
// change the shared sets in place, so one search must end before the next starts. Class counts in
// left and right move along with the codes, while target sums travel by value. restoreCategVals is
// a separate step for the grown tree.
int SetSize = 0;
Set* InSet = nullptr;
Set* OutSet = nullptr;

namespace {

// Moves one category's class counts and, with category sums, its sums from
// one side to the other.
struct Side {
    // Points at the caller's array, so a move shows there at once; the two sums are this side's
    // own copies.
    int* counts;
    double sum;
    double sumSq;
};

// Calling it again with the sides exchanged undoes the counts exactly. Null sums or squares are
// skipped and leave those fields as they were.
void moveCategory(int code, int numClasses, int** categCounts, const double* categSums,
                  const double* categSumSqs, Side& from, Side& to) {
    const int* c = categCounts[code];
    for (int i = 0; i < numClasses; ++i) {
        from.counts[i] -= c[i];
        to.counts[i] += c[i];
    }
    if (categSums != nullptr) {
        from.sum -= categSums[code];
        to.sum += categSums[code];
    }
    if (categSumSqs != nullptr) {
        from.sumSq -= categSumSqs[code];
        to.sumSq += categSumSqs[code];
    }
}

} // namespace

void TreeNode::findSubset(CategFtr* feature, int** categCounts, int* left, int* right,
                          double leftSum, double rightSum, double leftSumSq, double rightSumSq,
                          double* categSums, double* categSumSqs) {
    if (feature == nullptr || categCounts == nullptr) {
        return;
    }
    SetSize = feature->size();
    if (SetSize <= 1) {
        return;
    }
    auto in = std::make_unique<Set>(SetSize);
    auto codes = std::make_unique<Set>(SetSize);
    for (int i = 0; i < SetSize; ++i) {
        codes->insert(i);
    }
    std::unique_ptr<Set> out;
    InSet = in.get();
    // Each further category doubles the enumeration, so under SubsetStrat 1 only attributes below
    // MaxCategSize get it; under 0 the size does not matter.
    if (SetSize < MaxCategSize || SubsetStrat == 0) {
        out = std::make_unique<Set>(SetSize);
        OutSet = out.get();
        int last = SetSize - 1;
        // Pinning the last code on the left makes each partition come up once, not also as its
        // mirror image: k codes give 2^(k-1) - 1 candidates, 7 for k = 4. Its counts are still in
        // left on return.
        InSet->insert(last);
        Side l{left, leftSum, leftSumSq};
        Side r{right, rightSum, rightSumSq};
        moveCategory(last, numClasses, categCounts, categSums, categSumSqs, r, l);
        enumSubset(feature, codes.get(), categCounts, left, right, l.sum, r.sum, l.sumSq, r.sumSq,
                   categSums, categSumSqs, 0);
    } else if (SubsetStrat == 1) {
        out = std::move(codes);
        OutSet = out.get();
        greedySubset(feature, categCounts, left, right, leftSum, rightSum, leftSumSq, rightSumSq,
                     categSums, categSumSqs);
    }
    // The greedy search may have exchanged the two working sets; both are
    // released here whichever way round they stand.
    InSet = nullptr;
    OutSet = nullptr;
}

// Decides the code at position, right side first and then left, and recurses until only the pinned
// last code remains. With k = 3 the left sets come as {2}, {2, 1}, {2, 0}.
void TreeNode::enumSubset(CategFtr* feature, Set* codes, int** categCounts, int* left, int* right,
                          double leftSum, double rightSum, double leftSumSq, double rightSumSq,
                          double* categSums, double* categSumSqs, int position) {
    int k = SetSize;
    if (position != k - 1) {
        int code = (*codes)[position];
        OutSet->insert(code);
        enumSubset(feature, codes, categCounts, left, right, leftSum, rightSum, leftSumSq,
                   rightSumSq, categSums, categSumSqs, position + 1);
        OutSet->remove(OutSet->count() - 1);
        InSet->insert(code);
        Side l{left, leftSum, leftSumSq};
        Side r{right, rightSum, rightSumSq};
        moveCategory(code, numClasses, categCounts, categSums, categSumSqs, r, l);
        enumSubset(feature, codes, categCounts, left, right, l.sum, r.sum, l.sumSq, r.sumSq,
                   categSums, categSumSqs, position + 1);
        InSet->remove(InSet->count() - 1);
        // Only the shared count arrays need this; the sums passed in were never changed, so no
        // rounding from adding and subtracting gathers there.
        moveCategory(code, numClasses, categCounts, categSums, categSumSqs, l, r);
        return;
    }
    // With all k codes on the left the right side would be empty.
    if (InSet->count() != k) {
        evaluateSubset(feature, InSet, left, right, leftSum, rightSum, leftSumSq, rightSumSq);
    }
}

void TreeNode::greedySubset(CategFtr* feature, int** categCounts, int* left, int* right,
                            double leftSum, double rightSum, double leftSumSq, double rightSumSq,
                            double* categSums, double* categSumSqs) {
    // Codes always move from OutSet to InSet; the left side belongs to
    // InSet. The change of direction exchanges the sets and their sides.
    Side in{left, leftSum, leftSumSq};
    Side out{right, rightSum, rightSumSq};
    // Below every rating: those of a large regression target pass -2^31.
    double best = std::numeric_limits<double>::lowest();
    std::unique_ptr<Set> bestSet;

    // One pass tries each code of OutSet in InSet, undoes the trial, then makes the move that last
    // raised best. As best carries over between passes, a pass without improvement moves nothing
    // and ends its loop.
    auto pass = [&]() {
        long bestPos = -1;
        for (long pos = OutSet->count() - 1; pos >= 0; --pos) {
            int code = OutSet->remove(pos);
            InSet->insert(code);
            moveCategory(code, numClasses, categCounts, categSums, categSumSqs, out, in);
            double r = splitCost(in.counts, out.counts, in.sum, out.sum, in.sumSq, out.sumSq);
            // kNoSplit needs its own test: it lies above lowest() and could otherwise pass for an
            // improvement.
            if (r != kNoSplit && splitBeats(r, best)) {
                best = r;
                bestSet.reset(InSet->copy());
                bestPos = pos;
            }
            InSet->remove(InSet->count() - 1);
            moveCategory(code, numClasses, categCounts, categSums, categSumSqs, in, out);
            OutSet->store(pos, code);
        }
        if (bestPos >= 0) {
            int code = OutSet->replace(bestPos);
            InSet->insert(code);
            moveCategory(code, numClasses, categCounts, categSums, categSumSqs, out, in);
        }
        return bestPos >= 0;
    };

    int moved = 0;
    while (pass()) {
        ++moved;
    }
    std::swap(InSet, OutSet);
    std::swap(in, out);
    // After a single move the set to shrink holds one code, and taking that out would empty its
    // side.
    if (moved >= 2) {
        while (pass()) {
        }
    }
    if (!bestSet) {
        return;
    }
    // Finds the side the best set stands for, so that its counts go in as left. After a successful
    // backward pass that is InSet; if only the forward phase moved codes, it is the set now called
    // OutSet.
    if (*bestSet == InSet) {
        evaluateSubset(feature, bestSet.get(), in.counts, out.counts, in.sum, out.sum, in.sumSq,
                       out.sumSq);
    } else {
        evaluateSubset(feature, bestSet.get(), out.counts, in.counts, out.sum, in.sum, out.sumSq,
                       in.sumSq);
    }
}

int TreeNode::evaluateSubset2(Feature*, Set* set, int* left, int* right, Set*& bestSet,
                              double& bestCost, double leftSum, double rightSum, double leftSumSq,
                              double rightSumSq) {
    double c = splitCost(left, right, leftSum, rightSum, leftSumSq, rightSumSq);
    if (c == kNoSplit || !splitBeats(c, bestCost)) {
        return 0;
    }
    // The caller owns bestSet, which must be null or come from new. A tie returns above and keeps
    // the earlier set.
    delete bestSet;
    bestCost = c;
    bestSet = set->copy();
    return 1;
}

void TreeNode::restoreCategVals(Array<Feature*>* features) {
    if (!children.empty() && test && test->feature() != nullptr &&
        test->feature()->type == FtrCategorical && test->set() != nullptr && features != nullptr) {
        int index = test->feature()->fieldIndex;
        // An index out of range or an entry of another type leaves the test as it is.
        const auto* f = index >= 0 && index < features->count()
                            ? dynamic_cast<const CategFtr*>((*features)[index])
                            : nullptr;
        if (f != nullptr) {
            int m = f->size();
            const Set* s = test->set();
            // Exactly half stays: 2 of 4 codes are kept, while 3 of 5 give way to the other 2.
            if (s->count() > m - s->count()) {
                auto complement = std::make_unique<Set>(
                    m - static_cast<int>(s->count()) > 0 ? m - static_cast<int>(s->count()) : 0);
                for (int code = 0; code < m; ++code) {
                    if (!s->contains(code)) {
                        complement->insert(code);
                    }
                }
                test->setSet(std::move(complement));
                if (children.size() >= 2) {
                    // Child 0 takes the records for which the test holds, so without this exchange
                    // the complement would send them down the wrong branch.
                    std::swap(children[0], children[1]);
                }
            }
        }
    }
    for (auto& child : children) {
        if (child) {
            child->restoreCategVals(features);
        }
    }
}

} // namespace zyr::tree
