// The category subset search: the enumeration order and count, the choice
// between enumeration and greedy search, the greedy phases, the rewriting
// of category tests after growth, and a check against the theory of
// two-class splits.
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/Set.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/model/TreeNodeSubset.h"
#include "mining/tree/program/TreeRun.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace zyr::tree;

// Inside a test body plain Test names the test framework's class.
using SplitTest = zyr::tree::Test;

namespace {

// A node that records every set it is offered.
class RecordingNode : public TreeNode {
public:
    explicit RecordingNode(int numClasses) : TreeNode(numClasses, 1) {}
    // Both searches come here through the virtual call, so every candidate is seen, and the base
    // call still chooses node.test. The codes are copied out because the search goes on changing
    // the set.
    int evaluateSubset(Feature* f, Set* set, int* left, int* right, double ls, double rs, double lq,
                       double rq) override {
        ++offered;
        if (keepSets) {
            std::vector<int> codes;
            for (long i = 0; i < set->count(); ++i) {
                codes.push_back((*set)[i]);
            }
            sets.push_back(codes);
        }
        return TreeNode::evaluateSubset(f, set, left, right, ls, rs, lq, rq);
    }
    long offered = 0;
    bool keepSets = true;
    std::vector<std::vector<int>> sets;
};

// Class counts per category, and the node's totals.
struct Table {
    // Puts all records on the right and none on the left, the state in which findSubset takes the
    // counts. rows points into counts, so a copied Table would still point at the original's rows.
    // At least one category is needed, as counts[0] gives the number of classes.
    explicit Table(std::vector<std::vector<int>> c) : counts(std::move(c)) {
        for (auto& row : counts) {
            rows.push_back(row.data());
        }
        int k = static_cast<int>(counts[0].size());
        right.assign(static_cast<std::size_t>(k), 0);
        left.assign(static_cast<std::size_t>(k), 0);
        for (auto& row : counts) {
            for (int i = 0; i < k; ++i) {
                right[static_cast<std::size_t>(i)] += row[static_cast<std::size_t>(i)];
            }
        }
    }
    std::vector<std::vector<int>> counts;
    std::vector<int*> rows;
    std::vector<int> left;
    std::vector<int> right;
};

std::unique_ptr<CategFtr> categories(int n) {
    auto f = std::make_unique<CategFtr>("c", FtrCategorical);
    for (int i = 0; i < n; ++i) {
        f->values.convert(("v" + std::to_string(i)).c_str(), 0);
    }
    // Must match the feature's place in the array that restoreCategVals looks it up in.
    f->fieldIndex = 0;
    f->attIndex = 0;
    return f;
}

// Sets two run-wide settings for one test; the destructor puts the old values back even when an
// ASSERT leaves the test early. The exact ratings expected below are those of split index 0, minus
// the weighted GINI impurity.
struct Strategy {
    explicit Strategy(int s) : saved(SubsetStrat), split(SplitIndex) {
        SubsetStrat = s;
        SplitIndex = 0;
    }
    ~Strategy() {
        SubsetStrat = saved;
        SplitIndex = split;
    }
    int saved;
    int split;
};

// Runs the greedy search alone over the table, as findSubset starts it.
void greedy(TreeNode& node, CategFtr& f, Table& t) {
    // Going round findSubset lets the tests run the greedy search on few categories, which would
    // otherwise be enumerated.
    SetSize = f.size();
    auto in = std::make_unique<Set>(SetSize);
    auto out = std::make_unique<Set>(SetSize);
    for (int i = 0; i < SetSize; ++i) {
        out->insert(i);
    }
    InSet = in.get();
    OutSet = out.get();
    node.greedySubset(&f, t.rows.data(), t.left.data(), t.right.data(), 0, 0, 0, 0, nullptr,
                      nullptr);
    // The search exchanges only the raw pointers, so in and out still own their sets and release
    // them.
    InSet = nullptr;
    OutSet = nullptr;
}

std::vector<std::vector<int>> uniformTable(int k) {
    std::vector<std::vector<int>> c;
    for (int i = 0; i < k; ++i) {
        // Each category gets 2k + 1 records, with a share of class 0 that grows with i: for k = 4,
        // {1, 8}, {2, 7}, {3, 6}, {4, 5}. No partition has a side without records.
        c.push_back({i + 1, 2 * k - i});
    }
    return c;
}

} // namespace

TEST(Subset, EnumerationOrder) {
    Strategy s(1);
    auto f = categories(3);
    Table t({{4, 1}, {1, 4}, {2, 2}});
    RecordingNode node(2);
    node.findSubset(f.get(), t.rows.data(), t.left.data(), t.right.data(), 0, 0, 0, 0, nullptr,
                    nullptr);
    // Code 2 is pinned on the left, and {2, 0, 1} is absent because it would leave nothing on the
    // right.
    EXPECT_EQ(node.sets, (std::vector<std::vector<int>>{{2}, {2, 1}, {2, 0}}));
    ASSERT_TRUE(node.test);
    EXPECT_EQ(node.test->set()->count(), 2);
    // {2, 1} splits the counts into {3, 6} and {4, 1}, {2, 0} into {6, 3} and {1, 4}. Both have a
    // weighted GINI of 0.4, so the candidate offered first has to stay.
    EXPECT_EQ((*node.test->set())[1], 1) << "{2, 1} separates best";
}

TEST(Subset, EnumerationOrGreedyByCategoryCount) {
    struct Case {
        int categories;
        int strategy;
        long offered;
    };
    // Enumeration offers 2^(k-1) - 1 sets: 8191 for 14 categories, 524287 for 20 and 7 for 4.
    // Fifteen under strategy 1 go to the greedy search, which offers only its final set.
    for (Case c : {Case{14, 1, 8191}, Case{15, 1, 1}, Case{20, 0, 524287}, Case{4, 0, 7}}) {
        Strategy s(c.strategy);
        auto f = categories(c.categories);
        Table t(uniformTable(c.categories));
        RecordingNode node(2);
        node.keepSets = false;
        node.findSubset(f.get(), t.rows.data(), t.left.data(), t.right.data(), 0, 0, 0, 0, nullptr,
                        nullptr);
        EXPECT_EQ(node.offered, c.offered) << c.categories << " categories";
        EXPECT_EQ(InSet, nullptr);
        EXPECT_EQ(OutSet, nullptr);
    }
}

TEST(Subset, NoCandidateFromOneCategoryOrOneSidedRecords) {
    Strategy s(1);
    RecordingNode node(2);
    auto one = categories(1);
    Table t1({{3, 4}});
    node.findSubset(one.get(), t1.rows.data(), t1.left.data(), t1.right.data(), 0, 0, 0, 0, nullptr,
                    nullptr);
    EXPECT_EQ(node.offered, 0);
    // All records in one category: every partition leaves a side empty.
    auto three = categories(3);
    Table t3({{0, 0}, {5, 2}, {0, 0}});
    node.findSubset(three.get(), t3.rows.data(), t3.left.data(), t3.right.data(), 0, 0, 0, 0,
                    nullptr, nullptr);
    EXPECT_FALSE(node.test);
    Table t3g({{0, 0}, {5, 2}, {0, 0}});
    greedy(node, *three, t3g);
    // The three offers are the enumeration's 2^2 - 1. In the greedy search every move rates
    // kNoSplit, so its best set is never filled and nothing is offered.
    EXPECT_EQ(node.offered, 3) << "the enumeration rates, nothing is kept";
    EXPECT_FALSE(node.test);
}

TEST(Subset, GreedyFirstMoveAlreadyBest) {
    Strategy s(1);
    auto f = categories(4);
    // Category 1 alone holds class 1: moving it is the best and only move.
    Table t({{5, 0}, {0, 5}, {5, 0}, {5, 0}});
    RecordingNode node(2);
    greedy(node, *f, t);
    // Moving 1 gives {0, 5} against {15, 0}, rating 0, which no further move can beat. After one
    // move there is no backward phase.
    ASSERT_EQ(node.sets.size(), 1u);
    EXPECT_EQ(node.sets[0], (std::vector<int>{1}));
    EXPECT_DOUBLE_EQ(node.test->rating(), 0.0);
}

TEST(Subset, GreedyBackwardPhaseImproves) {
    Strategy s(1);
    auto f = categories(6);
    // Three categories move forward ({5, 3, 2}, GINI -0.50028); moving 5
    // back then gives {0, 1, 4, 5} against {3, 2}, GINI -0.48824, as the
    // separate simulation testdata/greedy_search.py prints.
    Table t({{3, 7, 2}, {1, 8, 4}, {6, 0, 0}, {9, 0, 0}, {3, 5, 0}, {4, 0, 9}});
    RecordingNode node(3);
    greedy(node, *f, t);
    ASSERT_EQ(node.sets.size(), 1u);
    EXPECT_EQ(node.sets[0], (std::vector<int>{0, 1, 4, 5}));
    // The left side has counts {11, 20, 15} and the right {15, 0, 0}. Only the left is mixed: (46
    // - 746/46) / 61 gives 0.48824, and the rating is its negative.
    EXPECT_NEAR(node.test->rating(), -0.48823948681397017, 1e-12);
}

TEST(Subset, RegressionSumsFollowTheCategories) {
    Strategy s(0);
    int savedR = Regression;
    Regression = 1;
    auto f = categories(3);
    // Record counts per category (index 0) and the target sums: category 1
    // has the high values.
    Table t({{2}, {2}, {2}});
    double sums[] = {2.0, 20.0, 2.2};
    double squares[] = {2.0, 200.0, 2.42};
    RecordingNode node(1);
    // All records start on the right, so the totals go in as the right sums.
    node.findSubset(f.get(), t.rows.data(), t.left.data(), t.right.data(), 0, 24.2, 0, 204.42, sums,
                    squares);
    // Put back before the ASSERT, which would leave the test without restoring it.
    Regression = savedR;
    ASSERT_TRUE(node.test);
    EXPECT_EQ(node.sets.size(), 3u);
    // {2, 0} has sum 4.2 and squares 4.42 over four records, a squared deviation of 4.42 - 4.2^2 /
    // 4 = 0.01, and category 1 alone has 0. The other two partitions mix high and low values and
    // come to 79.21 and 81.
    EXPECT_EQ(node.test->set()->count(), 2);
    EXPECT_TRUE(node.test->set()->contains(2));
    EXPECT_TRUE(node.test->set()->contains(0));
}

TEST(Subset, RestoreCategValsNamesTheSmallerSide) {
    Strategy s(1);
    struct Case {
        int categories;
        std::vector<int> codes;
        std::vector<int> restored;
        bool swapped;
    };
    // Three of five codes are more than half, so the complement {0, 3} takes their place and the
    // children change over; half or fewer stay.
    for (const Case& c : {Case{5, {4, 1, 2}, {0, 3}, true}, Case{4, {3, 0}, {3, 0}, false},
                          Case{3, {2}, {2}, false}}) {
        auto f = categories(c.categories);
        Array<Feature*> features(nullptr, 0);
        features.insert(f.get());
        TreeNode root(2, 1);
        root.recordCount = 10;
        // Equal class counts keep the node impure, so that expand can split it.
        root.classCounts = {5, 5};
        Set set(static_cast<int>(c.codes.size()), c.codes.data());
        root.test = std::make_unique<SplitTest>(f.get(), &set, 0.0);
        ASSERT_EQ(root.expand(), 0);
        TreeNode* first = root.children[0].get();
        // A category test below is rewritten too.
        TreeNode& child = *root.children[1];
        child.recordCount = 6;
        child.classCounts = {3, 3};
        child.test = std::make_unique<SplitTest>(f.get(), &set, 0.0);
        ASSERT_EQ(child.expand(), 0);
        root.restoreCategVals(&features);
        for (const TreeNode* n : {&root, &child}) {
            std::vector<int> got;
            for (long i = 0; i < n->test->set()->count(); ++i) {
                got.push_back((*n->test->set())[i]);
            }
            EXPECT_EQ(got, c.restored) << c.categories;
        }
        EXPECT_EQ(root.children[1].get() == first, c.swapped);
    }
}

// For two classes and a concave impurity the best two-way partition is one
// of the k - 1 splits along the categories ordered by their share of class
// 0 (the ordering theorem of classification trees). The enumeration must
// find exactly that rating, and the greedy search never beats it.
TEST(Subset, EnumerationMeetsTheOrderingTheorem) {
    Strategy s(0);
    std::mt19937 random(45);
    for (int round = 0; round < 200; ++round) {
        // 2 to 12 categories, so at most 2^11 - 1 = 2047 partitions a round.
        int k = 2 + static_cast<int>(random() % 11);
        std::vector<std::vector<int>> counts;
        for (int i = 0; i < k; ++i) {
            int a = static_cast<int>(random() % 20);
            int b = static_cast<int>(random() % 20);
            // A category without records would make share divide 0 by 0, and NaN has no place in a
            // sort order.
            if (a + b == 0) {
                a = 1;
            }
            counts.push_back({a, b});
        }
        std::vector<int> total = {0, 0};
        for (const auto& r : counts) {
            total[0] += r[0];
            total[1] += r[1];
        }
        auto f = categories(k);
        Table t(counts);
        TreeNode node(2, 1);
        node.findSubset(f.get(), t.rows.data(), t.left.data(), t.right.data(), 0, 0, 0, 0, nullptr,
                        nullptr);

        std::vector<int> order(static_cast<std::size_t>(k));
        std::iota(order.begin(), order.end(), 0);
        auto share = [&](int c) {
            const auto& r = counts[static_cast<std::size_t>(c)];
            return static_cast<double>(r[0]) / (r[0] + r[1]);
        };
        std::sort(order.begin(), order.end(), [&](int x, int y) { return share(x) < share(y); });
        double best = kNoSplit;
        std::vector<int> left = {0, 0};
        // Stops one short so that the right side keeps a category.
        for (int cut = 0; cut + 1 < k; ++cut) {
            const auto& r = counts[static_cast<std::size_t>(order[static_cast<std::size_t>(cut)])];
            left[0] += r[0];
            left[1] += r[1];
            std::vector<int> right = {total[0] - left[0], total[1] - left[1]};
            best = std::max(best, node.splitCost(left.data(), right.data(), 0, 0, 0, 0));
        }
        if (best == kNoSplit) {
            EXPECT_FALSE(node.test) << "round " << round;
            continue;
        }
        ASSERT_TRUE(node.test) << "round " << round;
        EXPECT_NEAR(node.test->rating(), best, 1e-12) << "round " << round << ", k " << k;

        TreeNode g(2, 1);
        // A fresh table is needed, as the enumeration leaves the last category's counts in t.left.
        Table tg(counts);
        greedy(g, *f, tg);
        ASSERT_TRUE(g.test) << "round " << round;
        // A greedy result is one of the enumerated partitions, perhaps with its sides exchanged,
        // so it can at best draw level; the margin covers rounding.
        EXPECT_LE(g.test->rating(), node.test->rating() + 1e-12) << "round " << round;
    }
}
