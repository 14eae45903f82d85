// Split measures, the best-split rule, labels, stop rules and expansion of
// tree nodes, and the small pseudo-random generator.
#include "mining/tree/data/Feature.h"
#include "mining/tree/data/Matrix.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeRun.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>

using namespace zyr::tree;

// Inside a test body plain Test names the test framework's class.
using SplitTest = zyr::tree::Test;

namespace {

// Keeps the run settings that a test changes.
struct Settings {
    // The constructor copies the globals and the destructor writes them back, so a test that
    // leaves early through a failed ASSERT still hands the old settings to the next one.
    Settings()
        : split(SplitIndex), regression(Regression), classification(Classification),
          depth(GrowthMaxDepth), purity(GrowthMinPurity), size(GrowthMinNodeSize), cost(Cost) {}
    ~Settings() {
        SplitIndex = split;
        Regression = regression;
        Classification = classification;
        GrowthMaxDepth = depth;
        GrowthMinPurity = purity;
        GrowthMinNodeSize = size;
        // The Labels test points Cost at a matrix on its own stack. Putting the old pointer back
        // keeps the global from referring to that matrix after the test has ended.
        Cost = cost;
    }
    int split, regression, classification, depth;
    float purity;
    int size;
    Matrix* cost;
};

// A core that only keeps the left side the node records.
class LeftCore : public NodeCore {
public:
    // Counts start at -1, which no class count can be, so an entry the node fails to write is
    // noticed. leftClassCounts points into the vector, so counts must not be resized afterwards.
    explicit LeftCore(int numClasses) : counts(static_cast<std::size_t>(numClasses), -1) {
        leftClassCounts = counts.data();
    }
    void initializeEvaluation(Feature*) override {}
    int evaluate(Feature*, float, double) override { return 0; }
    void finalizeEvaluation(Feature*) override {}
    void allocCounts() override {}
    void deleteCounts() override {}
    std::vector<int> counts;
};

// Sets the class counts and their total together, so {3, 5} gives a recordCount of 8.
// storedClassCounts, classPresent and the sums stay as they were.
void setCounts(TreeNode& n, std::vector<int> counts) {
    n.classCounts = counts;
    n.recordCount = 0;
    for (int c : counts) {
        n.recordCount += c;
    }
}

// Reads "name value" lines written by an independent tool.
std::map<std::string, double> referenceValues(const std::string& file) {
    std::map<std::string, double> values;
    std::ifstream in(std::string(ZYR_TREE_TEST_DATA) + "/" + file);
    std::string name;
    double v = 0;
    // Reading stops at the end of the file or at the first entry that is not a name and a number.
    // A file that cannot be opened gives an empty map, which the caller has to check.
    while (in >> name >> v) {
        values[name] = v;
    }
    return values;
}

} // namespace

TEST(TreeNode, ClassificationSplitMeasures) {
    Settings keep;
    TreeNode node(2, 1);
    int left[] = {3, 1};
    int right[] = {0, 4};
    struct Case {
        int index;
        double expected;
    };
    // Higher ratings are better. With index 0 the left side has impurity 1 - (9 + 1) / 16 = 0.375
    // and half of the records, and the right side is pure, which gives -0.1875. With index 1 the
    // value equals 0.5 * 0.5 / 4 * (0.75 + 0.75)^2 = 0.140625. Indexes 2 and 9 rate even this good
    // split 0.
    for (Case c :
         {Case{0, -0.1875}, Case{1, 0.140625}, Case{3, 0.75}, Case{2, 0.0}, Case{9, 0.0}}) {
        SplitIndex = c.index;
        EXPECT_DOUBLE_EQ(node.splitCost(left, right, 0, 0, 0, 0), c.expected) << c.index;
    }
    int none[] = {0, 0};
    for (int index : {0, 1, 2, 3, 4}) {
        SplitIndex = index;
        // The number is -FLT_MAX written as a double. Under each of the five indexes an empty side
        // must give exactly this value, so that such a split loses to any real one.
        EXPECT_EQ(node.splitCost(left, none, 0, 0, 0, 0), -3.4028234663852886e38);
        EXPECT_EQ(node.splitCost(none, right, 0, 0, 0, 0), -3.4028234663852886e38);
    }
}

// The GINI ratings of the split tables below, as weighted child impurities
// of a fitted stump: gini_sklearn.txt beside this test, written by
// gini_sklearn.py (scikit-learn).
TEST(TreeNode, GiniAgreesWithAnIndependentTool) {
    Settings keep;
    SplitIndex = 0;
    auto ref = referenceValues("gini_sklearn.txt");
    ASSERT_FALSE(ref.empty()) << "reference file missing";
    struct Case {
        const char* name;
        std::vector<int> left;
        std::vector<int> right;
    };
    for (const Case& c : {Case{"t1", {3, 1}, {0, 4}}, Case{"t2", {5, 2, 1}, {1, 3, 6}},
                          Case{"t3", {10, 0, 3}, {2, 7, 7}}, Case{"t4", {1, 1}, {1, 1}}}) {
        // The number of classes differs between the tables, so each case needs a node of its own
        // size.
        TreeNode node(static_cast<int>(c.left.size()), 1);
        // Checked before the lookup below, because operator[] on the map would silently add a
        // missing name with the value 0.
        ASSERT_EQ(ref.count(c.name), 1u) << c.name;
        EXPECT_NEAR(node.splitCost(c.left.data(), c.right.data(), 0, 0, 0, 0), ref[c.name], 1e-12)
            << c.name;
    }
}

TEST(TreeNode, GainRatio) {
    Settings keep;
    SplitIndex = 4;
    // Entropies computed once with SciPy:
    //   python3 -c "from scipy.stats import entropy; print(entropy([3,5]), entropy([3,1]))"
    // gives 0.6615632381579821 0.5623351446188083; the split information of
    // two halves is ln 2.
    const double hNode = 0.6615632381579821;
    const double hLeft = 0.5623351446188083;
    // The right side {0, 4} is pure and adds no term. In numbers this is (0.661563 - 0.281168) /
    // 0.693147 = 0.548795.
    const double expected = (hNode - 4.0 * hLeft / 8.0) / std::log(2.0);
    EXPECT_NEAR(expected, 0.548795, 1e-6);
    TreeNode root(2, 1);
    setCounts(root, {3, 5});
    int left[] = {3, 1};
    int right[] = {0, 4};
    EXPECT_NEAR(root.splitCost(left, right, 0, 0, 0, 0), expected, 1e-6);
    EXPECT_NEAR(classEntropy(8, root.classCounts.data(), 2), hNode, 1e-6);

    // A node holding all of its parent's records has no entropy of its own
    // in the gain.
    setCounts(root, {3, 5});
    // expand needs a test on the node before it makes children. The feature can be null here
    // because no record is routed through it.
    root.test = std::make_unique<SplitTest>(nullptr, 0.0f, 0.0);
    root.expand();
    ASSERT_EQ(root.children.size(), 2u);
    TreeNode& child = *root.children[0];
    // The child now has 8 records like its parent, so its own entropy counts as 0 and the ratio
    // turns negative: -0.281168 / 0.693147 is about -0.405639.
    setCounts(child, {3, 5});
    double s = std::log(2.0);
    EXPECT_NEAR(child.splitCost(left, right, 0, 0, 0, 0), (0.0 - 4.0 * hLeft / 8.0) / s, 1e-6);
}

TEST(TreeNode, RegressionMeasure) {
    Settings keep;
    Regression = 1;
    Classification = 0;
    TreeNode node(1, 1);
    int left[] = {3};
    int right[] = {2};
    // The figures are left sum, right sum, left sum of squares and right sum of squares, as for
    // the targets 1, 2, 3 and 10, 11. The squared errors are 14 - 36 / 3 = 2 and 221 - 441 / 2 =
    // 0.5; their total over 5 records, negated, is -0.5.
    EXPECT_DOUBLE_EQ(node.splitCost(left, right, 6.0, 21.0, 14.0, 221.0), -0.5);
    int none[] = {0};
    EXPECT_EQ(node.splitCost(none, right, 0.0, 21.0, 0.0, 221.0), kNoSplit);
}

TEST(TreeNode, BestSplitRule) {
    Settings keep;
    SplitIndex = 0;
    Feature a("a", FtrContinuous);
    Feature b("b", FtrContinuous);
    a.attIndex = 0;
    b.attIndex = 1;
    int left[] = {3, 1};
    int right[] = {0, 4};
    int worseLeft[] = {2, 2};
    int worseRight[] = {1, 3};
    int none[] = {0, 0};

    // Equal ratings keep the lower attribute index in either order.
    for (bool aFirst : {true, false}) {
        TreeNode n(2, 2);
        Feature* first = aFirst ? &a : &b;
        Feature* second = aFirst ? &b : &a;
        EXPECT_EQ(n.evaluateSplit(first, 1.0f, left, right, 0, 0, 0, 0), 1);
        // The result is 1 when the candidate becomes the node's test. Feature a has the lower
        // index, so it displaces b when it comes second, while b coming second leaves a in place.
        EXPECT_EQ(n.evaluateSplit(second, 2.0f, left, right, 0, 0, 0, 0), aFirst ? 0 : 1);
        ASSERT_TRUE(n.test);
        EXPECT_EQ(n.test->feature(), &a);
        EXPECT_EQ(n.testAtt(), a.fieldIndex);
    }
    // Within one attribute a later equal candidate never replaces the first.
    TreeNode same(2, 1);
    same.evaluateSplit(&a, 1.0f, left, right, 0, 0, 0, 0);
    EXPECT_EQ(same.evaluateSplit(&a, 5.0f, left, right, 0, 0, 0, 0), 0);
    // This table rates -(0.5 * 0.5 + 0.5 * 0.375) = -0.4375, below the -0.1875 already held.
    EXPECT_EQ(same.evaluateSplit(&a, 6.0f, worseLeft, worseRight, 0, 0, 0, 0), 0);
    EXPECT_EQ(same.test->threshold(), 1.0f);
    // An empty side changes nothing, with or without a test.
    EXPECT_EQ(same.evaluateSplit(&b, 7.0f, left, none, 0, 0, 0, 0), 0);
    EXPECT_EQ(same.test->threshold(), 1.0f);
    TreeNode fresh(2, 1);
    // The rating of an empty side must not become a first test either, although the node has
    // nothing better yet.
    EXPECT_EQ(fresh.evaluateSplit(&a, 1.0f, none, right, 0, 0, 0, 0), 0);
    EXPECT_FALSE(fresh.test);

    // Weight 0 gives a test only while no rated split exists.
    Feature w0("w0", FtrContinuous);
    w0.weight = 0.0f;
    w0.attIndex = 0;
    TreeNode weighted(2, 2);
    // Here a test is stored although its rating is kNoSplit, unlike the empty side above. The
    // weight 0 makes the difference, not the rating alone.
    EXPECT_EQ(weighted.evaluateSplit(&w0, 1.0f, left, right, 0, 0, 0, 0), 1);
    EXPECT_EQ(weighted.test->rating(), kNoSplit);
    // The raw rating of b is -0.4375, worse than the -0.1875 of w0 before weighting, yet b wins
    // because any rated split beats one of weight 0.
    EXPECT_EQ(weighted.evaluateSplit(&b, 2.0f, worseLeft, worseRight, 0, 0, 0, 0), 1);
    EXPECT_EQ(weighted.test->feature(), &b);
    EXPECT_EQ(weighted.evaluateSplit(&w0, 1.0f, left, right, 0, 0, 0, 0), 0);

    // The weight divides the rating.
    Feature half("half", FtrContinuous);
    half.weight = 2.0f;
    TreeNode divided(2, 1);
    // Ratings under index 0 are zero or negative, so dividing by a weight above 1 moves them
    // towards 0 and favours the feature: -0.1875 becomes -0.09375.
    divided.evaluateSplit(&half, 1.0f, left, right, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(divided.test->rating(), -0.1875 / 2.0);
}

TEST(TreeNode, NewBestSplitRecordsTheLeftSide) {
    Settings keep;
    SplitIndex = 0;
    Feature a("a", FtrContinuous);
    TreeNode n(2, 1);
    n.core = std::make_unique<LeftCore>(2);
    int left[] = {3, 1};
    int right[] = {0, 4};
    n.evaluateSplit(&a, 1.0f, left, right, 0, 0, 0, 0);
    // The cast holds because the node was given a LeftCore above. The core must now have the whole
    // left side, 3 + 1 = 4 records, in place of its -1 entries.
    auto* core = static_cast<LeftCore*>(n.core.get());
    EXPECT_EQ(core->leftCount, 4);
    EXPECT_EQ(core->counts, (std::vector<int>{3, 1}));

    Regression = 1;
    Classification = 0;
    // In regression the single class count carries the number of records of a side, and the core
    // also takes over the left sum and sum of squares.
    TreeNode r(1, 1);
    r.core = std::make_unique<LeftCore>(1);
    int l1[] = {3};
    int r1[] = {2};
    r.evaluateSplit(&a, 4.0f, l1, r1, 6.0, 21.0, 14.0, 221.0);
    EXPECT_EQ(r.core->leftCount, 3);
    EXPECT_EQ(r.core->leftSum, 6.0);
    EXPECT_EQ(r.core->leftSumSq, 14.0);
}

TEST(TreeNode, Labels) {
    Settings keep;
    TreeNode n(2, 1);
    setCounts(n, {5, 5});
    Matrix unit(2, 2);
    unit.val(0, 1) = 1.0;
    unit.val(1, 0) = 1.0;
    Cost = &unit;
    // Rows are the actual class and columns the label. Label 0 costs 5 * val(1, 0) and label 1
    // costs 5 * val(0, 1), so both come to 5.
    EXPECT_EQ(n.bestDec(), 0.0f) << "a tie goes to the lower class";
    unit.val(1, 0) = 2.0;
    // Mistaking class 1 for class 0 now costs 2, so label 0 costs 10 and label 1 still 5.
    EXPECT_EQ(n.bestDec(), 1.0f);
    setCounts(n, {1, 9});
    unit.val(1, 0) = 1.0;
    EXPECT_EQ(n.bestDec(), 1.0f);

    Regression = 1;
    Classification = 0;
    TreeNode r(1, 1);
    // Without records the mean would be 0 / 0, so the label has to fall back to 0.
    EXPECT_EQ(r.bestDec(), 0.0f);
    EXPECT_EQ(r.isImpure(), 0) << "a node without records does not split";
    for (float v : {1.0f, 2.0f, 4.5f}) {
        r.addVector(v);
    }
    EXPECT_EQ(r.recordCount, 3);
    EXPECT_EQ(r.classCounts[0], 3);
    // Exact comparison works because 1, 4 and 20.25 and their sum have exact binary forms.
    EXPECT_EQ(r.sumSq, 1.0 + 4.0 + 20.25);
    EXPECT_FLOAT_EQ(r.bestDec(), 7.5f / 3.0f);
}

TEST(TreeNode, AddVectorCountsClasses) {
    Settings keep;
    TreeNode n(3, 1);
    // The value is truncated to a class, so 2.7 counts as class 2. The values 5 and -1 lie outside
    // the three classes: they raise recordCount to 5, but the class counts add up to only 3.
    for (float v : {0.0f, 2.7f, 2.0f, 5.0f, -1.0f}) {
        n.addVector(v);
    }
    EXPECT_EQ(n.recordCount, 5);
    EXPECT_EQ(n.classCounts, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(n.storedClassCounts, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(n.classPresent, (std::vector<int>{1, 0, 1}));
}

TEST(TreeNode, StopRules) {
    Settings keep;
    Feature a("a", FtrContinuous);
    struct Case {
        const char* what;
        int maxDepth;
        int depth;
        std::vector<int> counts;
        float purity;
        bool splits;
    };
    // Depth starts at 0 for the root, so a limit of 3 allows splits at depths 0 and 1 and stops at
    // 2. Purity is the share of the largest class: 8 of 10 meets a limit of 0.8 and stops, 7 of 10
    // goes on. The minimum node size is not set here, so that case rests on the run's default.
    for (const Case& c : {Case{"root at depth limit 1", 1, 0, {5, 5}, 1.0f, false},
                          Case{"root at depth limit 3", 3, 0, {5, 5}, 1.0f, true},
                          Case{"depth 1 at limit 3", 3, 1, {5, 5}, 1.0f, true},
                          Case{"depth 2 at limit 3", 3, 2, {5, 5}, 1.0f, false},
                          Case{"too few records", 9, 0, {2, 2}, 1.0f, false},
                          Case{"purity equal to the limit", 9, 0, {8, 2}, 0.8f, false},
                          Case{"purity below the limit", 9, 0, {7, 3}, 0.8f, true},
                          Case{"pure node", 9, 0, {10, 0}, 1.0f, false}}) {
        GrowthMaxDepth = c.maxDepth;
        GrowthMinPurity = c.purity;
        TreeNode n(2, 1);
        n.depth = c.depth;
        setCounts(n, c.counts);
        n.test = std::make_unique<SplitTest>(&a, 1.0f, 0.0);
        // isImpure does more than answer: a refusal also removes the test from the node. The order
        // of these two checks therefore matters.
        EXPECT_EQ(n.isImpure() != 0, c.splits) << c.what;
        EXPECT_EQ(static_cast<bool>(n.test), c.splits)
            << c.what << ": a stopped node drops its test";
        // The test is put back so that a refusal by expand comes from the stop rule and not from a
        // missing test.
        n.test = std::make_unique<SplitTest>(&a, 1.0f, 0.0);
        EXPECT_EQ(n.expand(), c.splits ? 0 : 1) << c.what;
        EXPECT_EQ(n.children.size(), c.splits ? 2u : 0u) << c.what;
    }
}

TEST(TreeNode, ChildWithAllItsParentsRecordsStops) {
    Settings keep;
    Feature a("a", FtrContinuous);
    TreeNode root(2, 1);
    setCounts(root, {6, 4});
    root.test = std::make_unique<SplitTest>(&a, 1.0f, 0.0);
    ASSERT_EQ(root.expand(), 0);
    // The children get the labels 0 and 1 by position, before any record has been counted in them.
    EXPECT_EQ(root.children[0]->label, 0.0f);
    EXPECT_EQ(root.children[1]->label, 1.0f);
    EXPECT_EQ(root.children[1]->depth, 1);
    EXPECT_EQ(root.children[1]->parent, &root);
    TreeNode& child = *root.children[0];
    setCounts(child, {6, 4});
    EXPECT_EQ(child.isImpure(), 0);
    // One record fewer than the parent's 10 is enough for the split to count as progress.
    setCounts(child, {5, 4});
    EXPECT_NE(child.isImpure(), 0);

    Regression = 1;
    Classification = 0;
    TreeNode r(1, 1);
    r.recordCount = 10;
    r.classCounts = {10};
    // The parent's mean is 50 / 10 = 5. A child with 30 / 6 has the same mean and stops, while 31
    // / 6 differs and may go on.
    r.sum = 50.0;
    r.test = std::make_unique<SplitTest>(&a, 1.0f, 0.0);
    ASSERT_EQ(r.expand(), 0);
    TreeNode& rc = *r.children[0];
    rc.recordCount = 6;
    rc.classCounts = {6};
    rc.sum = 30.0;
    EXPECT_EQ(rc.isImpure(), 0) << "the same mean as the parent";
    rc.sum = 31.0;
    EXPECT_NE(rc.isImpure(), 0);
}

TEST(TreeNode, ExpandLevel) {
    Settings keep;
    Feature a("a", FtrContinuous);
    TreeNode root(2, 1);
    setCounts(root, {6, 4});
    root.test = std::make_unique<SplitTest>(&a, 1.0f, 0.0);
    Array<TreeNode*> level1(nullptr, 0);
    // The root is at level 0 and gets expanded itself; its new children are appended from left to
    // right, as the input for the next level.
    EXPECT_EQ(root.expandLevel(0, &level1), 0);
    ASSERT_EQ(level1.count(), 2);
    EXPECT_EQ(level1[0], root.children[0].get());
    EXPECT_EQ(level1[1], root.children[1].get());

    // A leaf at the level without a test: nothing appended, 0 from the
    // inner node and 1 from the leaf.
    TreeNode& leaf = *root.children[0];
    setCounts(leaf, {3, 2});
    setCounts(*root.children[1], {3, 2});
    Array<TreeNode*> level2(nullptr, 0);
    // The 1 returned by a leaf that cannot be expanded is no failure to its parent, which still
    // reports 0.
    EXPECT_EQ(root.expandLevel(1, &level2), 0);
    EXPECT_EQ(level2.count(), 0);
    EXPECT_EQ(leaf.expandLevel(1, &level2), 1);

    // A leaf below the level fails on every level up to the caller.
    leaf.test = std::make_unique<SplitTest>(&a, 1.0f, 0.0);
    ASSERT_EQ(leaf.expand(), 0);
    testing::internal::CaptureStderr();
    // The children of leaf lie at depth 2, below level 0. The leaf reports the failure of its
    // child 0 and the root then reports the leaf, which gives two equal lines. Child 1 is not
    // named because each node stops at the first failure.
    EXPECT_EQ(root.expandLevel(0, &level2), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: expandLevel for child 0 failed \nError: expandLevel for child 0 failed \n");
    EXPECT_EQ(leaf.children[1]->expandLevel(5, &level2), 0) << "a leaf above the level";
}

TEST(TreeNode, MemoryOfNodesAndTests) {
    std::int64_t before = MemUsed;
    {
        Feature a("a", FtrContinuous);
        TreeNode root(3, 1);
        root.recordCount = 10;
        root.classCounts = {4, 3, 3};
        root.test = std::make_unique<SplitTest>(&a, 1.0f, 0.0);
        EXPECT_GT(MemUsed, before);
        root.expand();
        // The children must be gone from both the vector and numChildren, since tree walks look at
        // both.
        root.deleteChildren();
        EXPECT_TRUE(root.children.empty());
        EXPECT_EQ(root.numChildren, 0);
        // Expanding again leaves children for the root's destructor, so the balance below covers
        // that path as well as deleteChildren. The feature lives inside the block too, as its
        // memory may count.
        root.expand();
    }
    EXPECT_EQ(MemUsed, before);
}

TEST(TreeNode, Rand32) {
    // The generator starts from state 1 (each test runs in a process of its
    // own); srand32 sets it.
    EXPECT_EQ(rand32(), 1103527590);
    srand32(1);
    unsigned int state = 1;
    for (int i = 0; i < 3; ++i) {
        // The unsigned product wraps at 2^32. The result keeps the low 31 bits, which that wrap
        // does not disturb, so it always fits a non-negative int.
        state = state * 1103515245u + 12345u;
        EXPECT_EQ(rand32(), static_cast<int>(state % 2147483648u));
    }
    srand32(1);
    EXPECT_EQ(rand32(), 1103527590);
    srand32(1);
    double p = prob();
    // prob divides the next number by 2^31, here about 0.5139. The largest number is 2^31 - 1,
    // which keeps the result below 1.
    EXPECT_DOUBLE_EQ(p, 1103527590 / 2147483648.0);
    EXPECT_GE(p, 0.0);
    EXPECT_LT(p, 1.0);
}
