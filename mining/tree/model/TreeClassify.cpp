// Classification of one record by the tree: the walk from the root to the
// leaves it reaches, the votes and the prediction, and the record's error.
#include "mining/tree/data/DataVector.h"
#include "mining/tree/data/Feature.h"
#include "mining/tree/data/Matrix.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include <cmath>
#include <limits>
#include <vector>

namespace zyr::tree {

namespace {

// Sends one record down the tree and turns the leaves it reaches into a prediction, a confidence
// and an error. classify is the entry: it starts classifyVector at its own node with empty votes
// and a NaN prediction, and each leaf reached adds its class counts to the votes and blends in its
// label. On the way down the nodes' counters and, when GenDistr is set, their distribution tables
// are updated, so classifying changes the tree. Classification then picks a class from the votes
// by cost, while regression keeps the blended label.
double costOf(int i, int c) {
    if (Cost != nullptr && i < Cost->rows() && c < Cost->columns()) {
        return Cost->val(i, c);
    }
    return i == c ? 0.0 : 1.0;
}

} // namespace

// Row 0 of the tables covers all records and row c + 1 those of class c, so a record of class 2
// goes into rows 0 and 3; regression uses rows 0 and 1. Without a label in the data the node's own
// label stands in, both as the class and as the value of the last column. A node without tables
// counts nothing.
void TreeNode::addElem(Array<Feature*>* features, const DataVector* record) {
    if (distr.empty() || record == nullptr || record->values == nullptr) {
        return;
    }
    int r = 1;
    if (Regression == 0) {
        double c = LabelPresent != 0 ? record->values[numAtts] : label;
        r = static_cast<int>(c) + 1;
    }
    std::size_t columns = distr[0].size();
    for (std::size_t j = 0; j < columns; ++j) {
        double x = (LabelPresent == 0 && j + 1 == columns) ? label : record->values[j];
        Feature* f = static_cast<long>(j) < features->count() ? (*features)[j] : nullptr;
        bool inRow = r >= 0 && r <= NumClasses && static_cast<std::size_t>(r) < distr.size();
        Distribution* all = distr[0][j].get();
        Distribution* cls = inRow ? distr[static_cast<std::size_t>(r)][j].get() : nullptr;
        if (f == nullptr || all == nullptr) {
            continue;
        }
        if (f->type == FtrCategorical || f->type == FtrClassification) {
            int k = static_cast<int>(x);
            if (k >= 0 && k < all->n) {
                ++all->counts[static_cast<std::size_t>(k)];
            }
            if (cls != nullptr && k >= 0 && k < cls->n) {
                ++cls->counts[static_cast<std::size_t>(k)];
            }
        } else {
            static_cast<ContDistribution*>(all)->addElem(x);
            if (cls != nullptr) {
                static_cast<ContDistribution*>(cls)->addElem(x);
            }
        }
    }
}

// Returns 0 for the first child, 1 for the second and 2 for both. The mark in valid is looked up
// before the test is applied, so a field marked 0 is not tested for this record.
int TreeNode::findGroup(const DataVector* record, const int* valid) const {
    if (test == nullptr) {
        return 0;
    }
    int a = test->feature() != nullptr ? test->feature()->fieldIndex : -1;
    if (valid != nullptr && a >= 0 && valid[a] == 0) {
        return 2;
    }
    return test->apply(record) != 0 ? 0 : 1;
}

// Returns the leaf reached last, which after a two-way descent lies under the second child if
// there is one. The counters are raised before descending, so inner nodes count the record as well
// as the leaves.
TreeNode* TreeNode::classifyVector(const DataVector* record, int* votes, double& prediction,
                                   Array<Feature*>* features, int classIndex, int count,
                                   const int* valid, int weight) {
    if (count != 0) {
        if (LabelPresent != 0) {
            if (Regression != 0) {
                if (!classCounts.empty()) {
                    ++classCounts[0];
                }
            } else {
                int c = static_cast<int>(record->values[classIndex]);
                if (c >= 0 && c < numClasses) {
                    ++classCounts[static_cast<std::size_t>(c)];
                }
            }
        }
        ++recordCount;
    }
    ++appliedCount;
    if (GenDistr != 0) {
        for (int w = 0; w < weight; ++w) {
            addElem(features, record);
        }
    }
    if (!children.empty()) {
        int g = findGroup(record, valid);
        if (g == 0 || g == 1) {
            TreeNode* child = static_cast<std::size_t>(g) < children.size()
                                  ? children[static_cast<std::size_t>(g)].get()
                                  : nullptr;
            // If the chosen child does not exist, control falls through to the end and this node
            // votes as if it were a leaf.
            if (child != nullptr) {
                return child->classifyVector(record, votes, prediction, features, classIndex, count,
                                             valid, weight);
            }
        } else {
            TreeNode* left = children[0].get();
            TreeNode* right = children.size() > 1 ? children[1].get() : nullptr;
            if (left != nullptr || right != nullptr) {
                TreeNode* reached = this;
                if (left != nullptr) {
                    // The weight only says how often the record enters the distribution tables;
                    // votes ignore it. A weight of 4 gives 2 to each side, while a weight of 1
                    // goes wholly to the left and 0 to the right, so that the record is not
                    // counted twice.
                    reached = left->classifyVector(record, votes, prediction, features, classIndex,
                                                   count, valid, weight >= 2 ? weight / 2 : weight);
                }
                if (right != nullptr) {
                    reached = right->classifyVector(record, votes, prediction, features, classIndex,
                                                    count, valid, weight >= 2 ? weight / 2 : 0);
                }
                return reached;
            }
        }
    }
    const std::vector<int>& source = UseMode == 0 ? classCounts : storedClassCounts;
    for (int c = 0; c < numClasses; ++c) {
        votes[c] += source[static_cast<std::size_t>(c)];
    }
    // Halves each, so that two labels near the double range make no inf.
    prediction = std::isnan(prediction) ? label : prediction * 0.5 + label * 0.5;
    return this;
}

double TreeNode::classify(int classIndex, const DataVector* record, Array<Feature*>* features,
                          int count, const int* valid, double& predicted, float& confidence) {
    std::vector<int> votes(static_cast<std::size_t>(numClasses), 0);
    // No leaf reached yet.
    double prediction = std::numeric_limits<double>::quiet_NaN();
    confidence = 1.0f;
    classifyVector(record, votes.data(), prediction, features, classIndex, count, valid, 1);
    if (Regression == 0) {
        long total = 0;
        for (int v : votes) {
            total += v;
        }
        int p = 0;
        if (ConfidenceOnlyforClassSpecified != 0) {
            p = ConfidenceOnlyforClassNumber;
        } else {
            // Class c costs the sum of the other classes' votes times the cost of calling them c.
            // Votes {3, 5} with unit costs give 5 and 3, hence class 1; if calling class 0 a 1
            // costs 2, the sums are 5 and 6 and class 0 wins. The strict comparison gives ties to
            // the lower index.
            double best = 2147483647.0;
            for (int c = 0; c < numClasses; ++c) {
                double s = 0.0;
                for (int i = 0; i < numClasses; ++i) {
                    if (i != c) {
                        s += votes[static_cast<std::size_t>(i)] * costOf(i, c);
                    }
                }
                if (s < best) {
                    best = s;
                    p = c;
                }
            }
        }
        prediction = p;
        // The chosen class's share of the votes: 5 of 8 gives 0.625. Without votes the confidence
        // stays 1.
        if (WriteConfValue != 0 && total != 0 && p >= 0 && p < numClasses) {
            confidence =
                static_cast<float>(static_cast<double>(votes[static_cast<std::size_t>(p)]) / total);
        }
    }
    predicted = prediction;
    if (LabelPresent == 0) {
        return 0.0;
    }
    if (Regression != 0) {
        // In the frame of the stored tree's labels: a difference of two
        // large targets, and its square, stay finite.
        double d = framedTarget(record->values[classIndex]) - framedTarget(prediction);
        DIFF += d;
        DIFFSQ += d * d;
        return d * d;
    }
    int a = static_cast<int>(record->values[classIndex]);
    int p = static_cast<int>(prediction);
    // Only indexes within the classes may be looked up as a cost; for others the error is plainly
    // 1 or 0.
    if (a >= 0 && a < numClasses && p >= 0 && p < numClasses) {
        return static_cast<float>(costOf(a, p));
    }
    return a != p ? 1.0 : 0.0;
}

} // namespace zyr::tree
