// The evaluation protocol of the global-sort node core.
#include "mining/tree/growth/GSCore.h"

#include "mining/tree/data/CategFtr.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

namespace zyr::tree {

// Scores one attribute at a time for a node. initializeEvaluation puts all the node's records on
// side 1, evaluate takes them entry by entry, and finalizeEvaluation closes the attribute. A
// continuous attribute is scored during the scan, as records cross to side 0; a categorical one is
// only tabulated there and scored at the end. What the core allocates is charged to MemUsed and
// taken off again on release.
GSCore::GSCore(TreeNode* n) : node(n) {
    MemUsed += static_cast<std::int64_t>(sizeof(GSCore));
}

// The node must still be there, as both releases read its numClasses.
GSCore::~GSCore() {
    if (counted_) {
        deleteCounts();
    }
    releaseCategories();
    MemUsed -= static_cast<std::int64_t>(sizeof(GSCore));
}

void GSCore::allocCounts() {
    if (counted_) {
        return;
    }
    int k = node->numClasses;
    for (auto& s : sideCounts) {
        s.assign(static_cast<std::size_t>(k), 0);
    }
    // With 3 classes this charges 24 bytes, and 32 more in a regression tree; counted_ keeps it
    // from being charged twice.
    MemUsed += 2 * static_cast<std::int64_t>(k) * 4 + (Regression != 0 ? 4 * 8 : 0);
    counted_ = true;
}

void GSCore::deleteCounts() {
    if (!counted_) {
        return;
    }
    int k = node->numClasses;
    for (auto& s : sideCounts) {
        s.clear();
        s.shrink_to_fit();
    }
    // Takes off what allocCounts added, which holds only if numClasses and Regression have not
    // changed since.
    MemUsed -= 2 * static_cast<std::int64_t>(k) * 4 + (Regression != 0 ? 4 * 8 : 0);
    counted_ = false;
}

void GSCore::releaseCategories() {
    if (categCounts.empty()) {
        return;
    }
    std::int64_t n = static_cast<std::int64_t>(categCounts.size());
    // Worked out before the tables are cleared, as their size gives n. With 5 categories and 3
    // classes it is 60 + 20 = 80 bytes.
    MemUsed -= n * node->numClasses * 4 + n * 4 + (Regression != 0 ? 2 * n * 8 : 0);
    categCounts.clear();
    categSums.clear();
    categSumSqs.clear();
}

void GSCore::initializeEvaluation(Feature* feature) {
    allocCounts();
    auto k = static_cast<std::size_t>(node->numClasses);
    sideCounts[0].assign(k, 0);
    sideCounts[1] = node->classCounts;
    sideCounts[1].resize(k, 0);
    if (Regression != 0) {
        sideSums[0] = 0.0;
        sideSumSqs[0] = 0.0;
        sideSums[1] = node->sum;
        sideSumSqs[1] = node->sumSq;
    }
    // The previous attribute's tables go first, while their size still matches what was charged
    // for them.
    releaseCategories();
    if (feature->type == FtrCategorical) {
        auto* c = static_cast<CategFtr*>(feature);
        auto n = static_cast<std::size_t>(c->size());
        categCounts.assign(n, std::vector<int>(k, 0));
        if (Regression != 0) {
            categSums.assign(n, 0.0);
            categSumSqs.assign(n, 0.0);
        }
        auto m = static_cast<std::int64_t>(n);
        MemUsed += m * node->numClasses * 4 + m * 4 + (Regression != 0 ? 2 * m * 8 : 0);
    }
    // The first value of the scan has nothing below it, so it must not lead to a split.
    hasLastValue = 0;
}

// Takes the next entry of this node. Continuous values must arrive in order, since a split is
// tried wherever the value changes. Returns the result of the split tried, or 0 if there was none.
int GSCore::evaluate(Feature* feature, float value, double classValue) {
    // A class code; a regression target need not fit an int.
    int c = Regression != 0 ? 0 : static_cast<int>(classValue);
    if (feature->type == FtrCategorical) {
        auto v = static_cast<long>(value);
        // A category outside the table is ignored.
        if (v < 0 || v >= static_cast<long>(categCounts.size())) {
            return 0;
        }
        auto& row = categCounts[static_cast<std::size_t>(v)];
        if (Regression != 0) {
            row[0] += 1;
            double t = framedTarget(classValue);
            categSums[static_cast<std::size_t>(v)] += t;
            categSumSqs[static_cast<std::size_t>(v)] += t * t;
        } else if (c >= 0 && c < node->numClasses) {
            row[static_cast<std::size_t>(c)] += 1;
        }
        return 0;
    }
    if (feature->type != FtrContinuous) {
        return 0;
    }
    int result = 0;
    // The split is scored before this record crosses over: for 1, 1, 2 the split 1.5 is tried at
    // the 2, with two records on side 0. Equal values are never separated.
    if (hasLastValue != 0 && value != lastValue) {
        float split = (value + lastValue) * 0.5f;
        // Between neighbouring floats the midpoint can round to lastValue and would no longer lie
        // above it, so the upper value is used.
        if (split == lastValue) {
            split = value;
        }
        result = node->evaluateSplit(feature, split, sideCounts[0].data(), sideCounts[1].data(),
                                     sideSums[0], sideSums[1], sideSumSqs[0], sideSumSqs[1]);
    }
    lastValue = value;
    if (Regression != 0) {
        // A regression tree counts its records in class slot 0, so numClasses must be at least 1.
        sideCounts[0][0] += 1;
        sideCounts[1][0] -= 1;
        double t = framedTarget(classValue);
        double sq = t * t;
        sideSums[0] += t;
        sideSums[1] -= t;
        sideSumSqs[0] += sq;
        sideSumSqs[1] -= sq;
    } else if (c >= 0 && c < node->numClasses) {
        sideCounts[0][static_cast<std::size_t>(c)] += 1;
        sideCounts[1][static_cast<std::size_t>(c)] -= 1;
    }
    hasLastValue = 1;
    return result;
}

// Does nothing for a continuous attribute, whose splits evaluate has already scored. For a
// categorical one findSubset gets the table, with the sides still as initializeEvaluation set
// them.
void GSCore::finalizeEvaluation(Feature* feature) {
    if (feature->type != FtrCategorical || categCounts.empty()) {
        return;
    }
    std::vector<int*> rows;
    rows.reserve(categCounts.size());
    for (auto& r : categCounts) {
        rows.push_back(r.data());
    }
    // A classification tree has no target sums, but findSubset is still handed an array with one
    // element per category.
    std::vector<double> zeros(categCounts.size(), 0.0);
    double* sums = Regression != 0 ? categSums.data() : zeros.data();
    double* sumSqs = Regression != 0 ? categSumSqs.data() : zeros.data();
    node->findSubset(static_cast<CategFtr*>(feature), rows.data(), sideCounts[0].data(),
                     sideCounts[1].data(), sideSums[0], sideSums[1], sideSumSqs[0], sideSumSqs[1],
                     sums, sumSqs);
    // Only now, as rows points into the tables.
    releaseCategories();
}

} // namespace zyr::tree
