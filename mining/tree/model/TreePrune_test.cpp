// Pruning, simplification, tree measures, cost normalisation and option
// tokens of the tree program.
#include "mining/tree/data/DataVector.h"
#include "mining/tree/data/Distribution.h"
#include "mining/tree/data/Feature.h"
#include "mining/tree/data/Matrix.h"
#include "mining/tree/growth/SPRINTClassifier.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include "mining/tree/data/CategFtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include <limits>
#include <memory>
#include <sstream>
#include <vector>

using namespace zyr::tree;

namespace {

// The tests made by split keep a pointer to this feature, so it is static and outlives the trees.
Feature gX("x", FtrContinuous);

// A classification node of the counts; label = the larger class.
std::unique_ptr<TreeNode> node(std::vector<int> counts, int depth = 0) {
    auto n = std::make_unique<TreeNode>(static_cast<int>(counts.size()), 1);
    n->classCounts = counts;
    // With each class flagged as present, the pruning error takes in all the counts.
    n->classPresent.assign(counts.size(), 1);
    n->recordCount = 0;
    for (int c : counts) {
        n->recordCount += c;
    }
    n->depth = depth;
    // Needs the counts above. On equal counts, as in {10, 10}, the label is class 0.
    n->label = n->bestDec();
    n->numChildren = 0;
    return n;
}

TreeNode* split(TreeNode* parent, std::unique_ptr<TreeNode> a, std::unique_ptr<TreeNode> b) {
    a->parent = parent;
    b->parent = parent;
    // Depth is taken from the parent at this moment and not passed down further, so trees have to
    // be built from the root downwards.
    a->depth = b->depth = parent->depth + 1;
    parent->test = std::make_unique<Test>(&gX, 5.0f, 0.0);
    parent->children.push_back(std::move(a));
    parent->children.push_back(std::move(b));
    parent->numChildren = 2;
    return parent;
}

// Root (10, 10); child 0 (9, 1) split into (5, 0) and (4, 1); child 1 (1, 9).
std::unique_ptr<TreeNode> sample() {
    auto root = node({10, 10});
    split(root.get(), node({9, 1}), node({1, 9}));
    // Comes second so that the grandchildren get depth 2 from a child that already has depth 1.
    split(root->children[0].get(), node({5, 0}), node({4, 1}));
    return root;
}

// Gives each test of the fixture the same pruning globals. PruningAlg is not among them, so a test
// that compares code lengths sets it itself.
class TreePrune : public ::testing::Test {
protected:
    void SetUp() override {
        Regression = 0;
        Classification = 1;
        PruneFactor = 1.0;
        PruneMinNodeSize = 5;
        PruneMaxDepth = 2147483647;
        MaxNodeAccuracy = 1.0f;
        // Cost is deleted here, so it must be null or come from new at this point. Without a
        // matrix each miss costs 1.
        delete Cost;
        Cost = nullptr;
    }
};

} // namespace

TEST_F(TreePrune, FullMdlCollapsesWhereTheLeafIsShorter) {
    auto root = sample();
    std::vector<int> subsets(2, 0);
    PruningAlg = 0;
    TreeNode* left = root->children[0].get();
    // One miss plus the leaf cost of 1.
    EXPECT_FLOAT_EQ(left->leafLength(), 2.0f);
    // The test itself costs 1, so a split adds 2. For the left child the split costs 1 + 2 + 2 = 5
    // against 2 as a leaf, so it collapses. The root then has 2 + 2 + 2 = 6 against 10 + 1 = 11
    // and keeps its children.
    EXPECT_DOUBLE_EQ(root->fullMdlPruning(subsets.data()), 6.0);
    EXPECT_TRUE(left->children.empty());
    EXPECT_EQ(root->children.size(), 2u);
    EXPECT_FLOAT_EQ(root->leafLength(), 11.0f);

    // Twice the prune factor halves every error.
    auto again = sample();
    PruneFactor = 2.0;
    // Only the error is divided, not the leaf cost: 10 / 2 + 1 = 6, and for child 1 it is 1 / 2 +
    // 1 = 1.5.
    EXPECT_FLOAT_EQ(again->leafLength(), 6.0f);
    EXPECT_FLOAT_EQ(again->children[1]->leafLength(), 1.5f);
}

TEST_F(TreePrune, TiesAndPartialForms) {
    std::vector<int> subsets(2, 0);
    PruningAlg = 0;
    auto tie = node({2, 2});
    split(tie.get(), node({2, 0}), node({0, 2}));
    // Leaf: 2 + 1 = 3; split: 1 + 1 + 2 = 4; a prune factor of 2/3 makes the
    // leaf 3 + 1 = 4 and the split 4: the tie makes a leaf.
    PruneFactor = 2.0 / 3.0;
    tie->fullMdlPruning(subsets.data());
    EXPECT_TRUE(tie->children.empty());

    // After full pruning, partial pruning of the root finds the no-left form
    // as short as the complete one and merges child 0 back.
    PruneFactor = 1.0;
    auto root = sample();
    root->fullMdlPruning(subsets.data());
    // Under this option a leaf costs 0 and the split log 3 plus 1 for the test, about 2.0986.
    PruningAlg = 3;
    // The root's label is 0, like that of child 0, so child 0 has 1 miss under either label. The
    // complete and the no-left form both come to 1 + 1 + 2.0986 = 4.0986, and the tie goes to
    // no-left. Without the right child it would be 1 + 9 + 2.0986.
    root->partialMdlPruning2(subsets.data());
    EXPECT_EQ(root->children[0]->prunedMark, 1);
    EXPECT_FLOAT_EQ(root->noLeftLength(subsets.data()), root->completeLength(subsets.data()));
    // Clears the mark and makes child 0 a leaf, yet leaves it in its slot, so the root still has
    // two children.
    root->restoreChildren();
    EXPECT_EQ(root->children[0]->prunedMark, 0);
    EXPECT_EQ(root->children[0]->label, root->label);
    EXPECT_EQ(root->children.size(), 2u);
}

TEST_F(TreePrune, Simplifications) {
    // removeSame: a child with all 10 records collapses the node.
    auto same = node({6, 4});
    // The empty first child is passed over; the second one, with all 10 records, triggers the
    // collapse.
    split(same.get(), node({0, 0}), node({6, 4}));
    same->removeSame();
    EXPECT_TRUE(same->children.empty());

    // removeSmallNodes at 5: a node of 4 loses its children, one of 5 keeps them.
    struct Small {
        std::vector<int> counts;
        bool keeps;
    } small[] = {{{3, 1}, false}, {{4, 1}, true}};
    for (const auto& c : small) {
        auto n = node(c.counts);
        // The children share out the counts by class, so record totals match and the size rule
        // alone decides.
        split(n.get(), node({c.counts[0], 0}), node({0, c.counts[1]}));
        n->removeSmallNodes();
        EXPECT_EQ(!n->children.empty(), c.keeps) << c.counts[0] + c.counts[1];
    }

    // removeDeepNodes: limit 1 keeps the root's split and makes its
    // children leaves; limit 0 makes the root a leaf.
    for (int limit : {1, 0}) {
        PruneMaxDepth = limit;
        auto root = sample();
        root->removeDeepNodes();
        // treeDepth counts levels, so a root with two leaves has depth 2 and a root alone 1.
        EXPECT_EQ(root->treeDepth(), limit == 1 ? 2 : 1);
    }

    // removeOveraccNodes at 0.9: 95 of 100 in the label's class collapses.
    MaxNodeAccuracy = 0.9f;
    auto acc = node({95, 5});
    split(acc.get(), node({90, 0}), node({5, 5}));
    // The limit is 0.9 * 100 = 90 and class 0 has 95 records, so the node collapses before its
    // children are looked at.
    acc->removeOveraccNodes();
    EXPECT_TRUE(acc->children.empty());
}

TEST_F(TreePrune, Measures) {
    auto leaf = node({1, 1});
    EXPECT_EQ(leaf->treeDepth(), 1);
    EXPECT_EQ(leaf->size(), 1);
    EXPECT_EQ(leaf->countNodes(), 0);
    EXPECT_EQ(leaf->countLeaves(), 1);
    auto two = node({1, 1});
    split(two.get(), node({1, 0}), node({0, 1}));
    EXPECT_EQ(two->treeDepth(), 2);
    EXPECT_EQ(two->size(), 3);
    EXPECT_EQ(two->countNodes(), 1);
    EXPECT_EQ(two->countLeaves(), 2);

    auto classes = node({5, 9, 5});
    int order[3] = {-1, -1, -1};
    // Class 1 leads with 9. Classes 0 and 2 tie at 5 and the higher number comes first, an order
    // that follows from reading the ascending sort backwards and is fixed by the checks below.
    EXPECT_EQ(classes->sortGroupsAccSize(order), 0);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 0);

    Regression = 1;
    TreeNode reg(1, 1);
    reg.numChildren = 0;
    reg.recordCount = 4;
    reg.sum = 10.0;
    reg.sumSq = 30.0;
    // Sets the label to the mean, 10 / 4 = 2.5. The residuals then cancel to 0, and the squared
    // error is 30 - 2 * 2.5 * 10 + 4 * 6.25 = 5.
    reg.relabel();
    EXPECT_DOUBLE_EQ(reg.label, 2.5);
    EXPECT_DOUBLE_EQ(reg.diff(), 0.0);
    EXPECT_DOUBLE_EQ(reg.diffSq(), 5.0);
    Regression = 0;
}

namespace {

class Costs : public SPRINTClassifier {};

} // namespace

TEST(TreeCosts, NormalisationKeepsRatios) {
    PruneTree = 1; // no parameter file for the classifier
    struct Case {
        int n;
        double off; // every off-diagonal cost, or 0 for the 4 / 1 pair
        double first, second;
    } cases[] = {{2, 0.0, 2.0, 0.5}, {3, 1.0, 1.0, 1.0}, {300, 1e300, 1.0, 1.0}};
    for (const auto& c : cases) {
        Costs k;
        k.numClasses = c.n;
        // Must run before the costs are filled in, as Cost is used from here on.
        k.readCostMatrix();
        for (int i = 0; i < c.n; ++i) {
            for (int j = 0; j < c.n; ++j) {
                if (i != j) {
                    Cost->val(i, j) = c.off;
                }
            }
        }
        // The loop above has set both entries to 0, which serves only as the sign for this uneven
        // pair.
        if (c.off == 0.0) {
            Cost->val(0, 1) = 4.0;
            Cost->val(1, 0) = 1.0;
        }
        k.normalizeCostMatrix();
        // The tolerance is relative to the expected value, as the scaling need not be exact to the
        // last bit.
        EXPECT_NEAR(Cost->val(0, 1), c.first, 1e-8 * c.first) << c.n;
        EXPECT_NEAR(Cost->val(1, 0), c.second, 1e-8 * c.second) << c.n;
        EXPECT_EQ(Cost->val(0, 0), 0.0);
    }
}

TEST(TreeOptions, TokensAndCommandLine) {
    int more = 0;
    const std::string text = "-space \"/tmp/a b\" -acc 95 \"open";
    struct {
        int n;
        const char* token;
        int more;
    } cases[] = {{1, "-space", 1}, {2, "/tmp/a b", 1}, {3, "-acc", 1},
                 {4, "95", 1},     {5, "open", 1},     {6, "", 0}};
    for (const auto& c : cases) {
        // Tokens count from 1. Quotes are stripped and keep blanks together, and a quote that is
        // never closed runs to the end of the text.
        EXPECT_EQ(getToken(text, c.n, more), c.token) << c.n;
        // more tells whether the token asked for exists, not whether another follows: it is still
        // 1 for the last token and turns 0 one past it.
        EXPECT_EQ(more, c.more) << c.n;
    }
    char a0[] = "zyrtree", a1[] = "-space", a2[] = "/tmp/a b", a3[] = "";
    char* argv[] = {a0, a1, a2, a3};
    // The program name is left out. An argument with a blank, or an empty one, is put in quotes so
    // that getToken can split the line into the same arguments again.
    EXPECT_EQ(getCmdLineOptions(4, argv), "-space \"/tmp/a b\" \"\" ");

    setPowerAndCmdLineOptions("-buf 4096 -growthPurity 90 -featureWeight age 2.5 -par x.par "
                              "-scale -acc 95");
    // The option is in units of 2^20 bytes. 4096 of them are 2^32 bytes, more than 32 bits hold,
    // hence the 64-bit shift.
    EXPECT_EQ(BufSize, std::int64_t{4096} << 20);
    // Percentages on the command line are stored as fractions: 90 becomes 0.9, and 95 for -acc
    // becomes 0.95.
    EXPECT_FLOAT_EQ(GrowthMinPurity, 0.9f);
    // This option takes two values, a feature name and its weight. The weight is found through the
    // name's number in FeatureNames.
    EXPECT_FLOAT_EQ(FeatureWeights[FeatureNames.lookup("age")], 2.5f);
    // -scale takes no value, so the -acc behind it must still be read as an option of its own.
    EXPECT_EQ(Scaling, 1);
    EXPECT_FLOAT_EQ(MaxNodeAccuracy, 0.95f);
}

TEST(TreeDistribution, BucketsAndReadBack) {
    // The arguments are maximum, minimum and number of buckets, which makes each bucket 1 wide.
    ContDistribution d(10.0f, 0.0f, 10);
    struct {
        float x;
        int bucket;
    } cases[] = {{0.0f, 0}, {-3.0f, 0}, {5.0f, 5}, {9.99f, 9}, {10.0f, 9}, {12.0f, 9}};
    // Values outside the range go to the nearest end bucket, and the maximum 10 belongs to the
    // last one. 5 still falls into bucket 5 after -3 was added, so a new minimum does not shift
    // the bucket borders.
    for (const auto& c : cases) {
        std::vector<int> before = d.counts;
        d.addElem(c.x);
        EXPECT_EQ(d.counts[static_cast<std::size_t>(c.bucket)],
                  before[static_cast<std::size_t>(c.bucket)] + 1)
            << c.x;
    }
    EXPECT_EQ(d.count, 6);
    // The extremes follow the values seen, although the borders do not.
    EXPECT_FLOAT_EQ(d.maximum, 12.0f);
    EXPECT_FLOAT_EQ(d.minimum, -3.0f);

    // Maximum and minimum are equal, so the buckets have no width to divide by. Values on either
    // side of 4 then go to the last bucket.
    ContDistribution same(4.0f, 4.0f, 10);
    same.addElem(-1.0f);
    same.addElem(7.0f);
    EXPECT_EQ(same.counts[9], 2);

    ContDistribution back(0.0f, 0.0f, 10);
    std::istringstream in("7 1 3.5 1 2 3 4 5 6 7 8 9 10");
    // The second figure is the count, the third the sum, and the last ten are the buckets. print
    // must give the same text back, which also covers the first figure.
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.count, 1);
    EXPECT_DOUBLE_EQ(back.sum, 3.5);
    std::ostringstream out;
    out.precision(9);
    back.print(out);
    EXPECT_EQ(out.str(), "7 1 3.5 1 2 3 4 5 6 7 8 9 10 \n");

    Distribution cat(3);
    std::istringstream short_in("4 5");
    // Two numbers are too few for this distribution, and read has to report that instead of
    // accepting a partial record.
    EXPECT_FALSE(cat.read(short_in));
}

namespace {

// Root x < 5 over two leaves whose stored (training) counts vote.
struct Walk {
    Walk() {
        // fieldIndex is the position in a record's values, so x is read from slot 0 and the class
        // from slot 1.
        x.fieldIndex = 0;
        x.maxValue = 10.0;
        x.minValue = 0.0;
        cls.fieldIndex = 1;
        features.insert(&x);
        features.insert(&cls);
        root = std::make_unique<TreeNode>(2, 1);
        root->test = std::make_unique<Test>(&x, 5.0f, 0.0);
        for (int k = 0; k < 2; ++k) {
            auto leaf = std::make_unique<TreeNode>(2, 1);
            leaf->numChildren = 0;
            // Child 0 votes 3 to 1 for class 0 and child 1 votes 1 to 3, so confidence after a
            // single leaf is 3 / 4 or 1 / 4.
            leaf->storedClassCounts = k == 0 ? std::vector<int>{3, 1} : std::vector<int>{1, 3};
            leaf->label = static_cast<float>(k);
            leaf->parent = root.get();
            root->children.push_back(std::move(leaf));
        }
    }
    Feature x{"x", FtrContinuous};
    Feature cls{"class", FtrContinuous};
    // The array and the root's test point at x and cls in this object, so a Walk has to stay where
    // it was built. The root is declared last and destroyed first, while x still exists.
    Array<Feature*> features{nullptr, 4};
    std::unique_ptr<TreeNode> root;
};

} // namespace

TEST(TreeClassify, RoutesVotesAndCosts) {
    UseMode = 1;
    LabelPresent = 1;
    Regression = 0;
    GenDistr = 0;
    WriteConfValue = 1;
    ConfidenceOnlyforClassSpecified = 0;
    // Without a matrix a wrong class costs 1, which the expected errors rely on.
    delete Cost;
    Cost = nullptr;
    struct Case {
        float x;
        int valid;
        float actual;
        float predicted;
        float confidence;
        double error;
    } cases[] = {
        {5.0f, 1, 1.0f, 1.0f, 0.75f, 0.0}, // the threshold goes to child 1
        {4.0f, 1, 1.0f, 0.0f, 0.75f, 1.0},
        {0.0f, 0, 0.0f, 0.0f, 0.5f, 0.0},  // both leaves vote 4 : 4, class 0 wins
        {4.0f, 1, 5.0f, 0.0f, 0.75f, 1.0}, // a class outside the classes costs 1
    };
    for (const auto& c : cases) {
        // A new tree for each case, because appliedCount grows with each record.
        Walk w;
        double values[2] = {c.x, c.actual};
        int valid[2] = {c.valid, 1};
        DataVector record(values);
        double predicted = -1.0;
        float confidence = -1.0f;
        // With x = 4 the record goes to child 0, which gives class 0 with confidence 3 / 4; the
        // actual class 1 makes the error 1. With x missing the votes add up to 4 of 8, hence 0.5.
        double error = w.root->classify(1, &record, &w.features, 1, valid, predicted, confidence);
        EXPECT_EQ(predicted, c.predicted) << c.x;
        EXPECT_FLOAT_EQ(confidence, c.confidence) << c.x;
        EXPECT_EQ(error, c.error) << c.x;
        EXPECT_EQ(w.root->appliedCount, 1);
        // A missing x visits both children, so the check for a single path is left out.
        if (c.valid != 0) {
            EXPECT_EQ(w.root->children[c.x < 5.0f ? 0 : 1]->appliedCount, 1) << c.x;
            EXPECT_EQ(w.root->children[c.x < 5.0f ? 1 : 0]->appliedCount, 0) << c.x;
        }
    }

    // Only one class's confidence.
    Walk w;
    ConfidenceOnlyforClassSpecified = 1;
    ConfidenceOnlyforClassNumber = 1;
    double values[2] = {1.0, 0.0};
    DataVector record(values);
    double predicted = 0.0;
    float confidence = 0.0f;
    // A null validity array means that no value is missing. x = 1 leads to child 0, whose majority
    // is class 0, yet the prediction is the requested class 1 with its share of 1 / 4.
    w.root->classify(1, &record, &w.features, 1, nullptr, predicted, confidence);
    EXPECT_EQ(predicted, 1.0f);
    EXPECT_FLOAT_EQ(confidence, 0.25f);
    ConfidenceOnlyforClassSpecified = 0;
}

TEST(TreeClassify, MissingValueWeightsAndRegressionError) {
    UseMode = 1;
    LabelPresent = 1;
    Regression = 0;
    NumFields = 2;
    NumClasses = 2;
    Walk w;
    GenDistr = 1;
    // Gives the nodes their distributions, which have to exist before a record is classified with
    // GenDistr on.
    w.root->addDistr(&w.features);
    double values[2] = {0.0, 0.0};
    int valid[2] = {0, 1};
    DataVector record(values);
    std::vector<int> votes(2, 0);
    double prediction = std::numeric_limits<double>::quiet_NaN();
    for (int weight : {4, 1}) {
        // With x missing, the weight is shared between the children: 4 becomes 2 and 2, while 1
        // cannot be halved and goes whole to child 0.
        w.root->classifyVector(&record, votes.data(), prediction, &w.features, 1, 0, valid, weight);
    }
    auto seen = [](TreeNode* n) {
        // x is a continuous feature, which is why its distribution can be cast to
        // ContDistribution.
        return static_cast<ContDistribution*>(n->distr[0][0].get())->count;
    };
    EXPECT_EQ(seen(w.root->children[0].get()), 2 + 1);
    EXPECT_EQ(seen(w.root->children[1].get()), 2 + 0);
    // Switched off before the next node, which has no distributions.
    GenDistr = 0;

    Regression = 1;
    // Both are running totals over the records and have to start at 0 for the checks below.
    DIFF = 0.0;
    DIFFSQ = 0.0;
    TreeNode leaf(1, 1);
    leaf.numChildren = 0;
    leaf.label = 2.5f;
    double r[2] = {0.0, 3.0};
    DataVector rec(r);
    double predicted = 0.0;
    float confidence = 0.0f;
    // The target 3.0 against the label 2.5 leaves 0.5, so the error returned is 0.25. DIFF keeps
    // the signed residual and DIFFSQ its square.
    EXPECT_DOUBLE_EQ(leaf.classify(1, &rec, &w.features, 1, nullptr, predicted, confidence), 0.25);
    EXPECT_DOUBLE_EQ(DIFF, 0.5);
    EXPECT_DOUBLE_EQ(DIFFSQ, 0.25);
    Regression = 0;
}

TEST(TreeGainCharts, ChartsByClassSizeWithTheLimitWarning) {
    char dirTemplate[] = "/tmp/zyrtree_gainXXXXXX";
    // mkdtemp writes the final name into the array, so the path below must be built after this
    // call.
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    std::string file = std::string(dirTemplate) + "/gain.res";
    { std::ofstream(file.c_str()) << ""; }
    OutFileName = file;
    PruneTree = 1;
    Regression = 0;
    MaxNumGainCharts = 2;
    {
        SPRINTClassifier k;
        k.features = new Array<Feature*>(nullptr, 2);
        k.features->insert(new Feature("x", FtrContinuous));
        auto* cls = new CategFtr("class", FtrClassification);
        // The order of conversion fixes the class numbers that the counts below use: setosa 0,
        // versicolor 1, virginica 2.
        for (const char* v : {"Iris-setosa", "Iris-versicolor", "Iris-virginica"}) {
            cls->values.convert(v, 0);
        }
        k.features->insert(cls);
        k.numClasses = 3;
        k.numAtts = 1;
        k.root = node({50, 50, 30});
        TreeNode* inner =
            split(k.root.get(), node({50, 0, 0}), node({0, 50, 30}))->children[1].get();
        // The leaves are now {50, 0, 0}, {0, 49, 3} and {0, 1, 27}, 130 records in all. For
        // versicolor the leaf of 52 comes first: 52 / 130 = 0.4 of the records hold 49 / 50 = 0.98
        // of the class. The leaf of 28 raises this to 80 / 130 = 0.615385 and 1.
        split(inner, node({0, 49, 3}), node({0, 1, 27}));
        EXPECT_EQ(k.printGainCharts(), 1); // warning 8620 (2 of 3 classes): whole charts
    }
    // The samples as the result file holds them: the title, then the points
    // in two columns of 12 characters after the field descriptions.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        lines.push_back(l);
    }
    struct Want {
        const char* title;
        std::vector<std::pair<double, double>> points;
    } want[] = {{"class = Iris-versicolor", {{0, 0}, {0.4, 0.98}, {0.615385, 1}, {1, 1}}},
                {"class = Iris-setosa", {{0, 0}, {0.384615, 1}, {0.6, 1}, {1, 1}}}};
    // Runs on through both charts, so they must appear in the order listed. The two classes of 50
    // tie and the higher number comes first; the class of 30 is cut by the limit.
    std::size_t at = 0;
    for (const auto& w : want) {
        while (at < lines.size() && lines[at] != "ZYR-CLASSIFICATION-GAIN-CHART___ gain.chart") {
            ++at;
        }
        ASSERT_LT(at + 3, lines.size()) << w.title;
        // The title stands three lines below the chart's heading.
        EXPECT_EQ(lines[at + 3], w.title);
        // This is the last field description; the points start on the next line.
        while (at < lines.size() && lines[at] != "cont single 1 13 24") {
            ++at;
        }
        // Makes sure that all the points can be read before the loop indexes past this line.
        ASSERT_LT(at + w.points.size(), lines.size()) << w.title;
        for (std::size_t r = 0; r < w.points.size(); ++r) {
            const std::string& rec = lines[at + 1 + r];
            ASSERT_GE(rec.size(), 13u);
            EXPECT_NEAR(std::stod(rec.substr(0, 12)), w.points[r].first, 1e-6) << w.title << r;
            EXPECT_NEAR(std::stod(rec.substr(12)), w.points[r].second, 1e-6) << w.title << r;
        }
        ++at;
    }
    // A third heading would mean that the limit of two charts was ignored.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         std::string("ZYR-CLASSIFICATION-GAIN-CHART___ gain.chart")),
              2);
    // The file has to go first, as rmdir removes only an empty directory.
    std::remove(file.c_str());
    rmdir(dirTemplate);
    MaxNumGainCharts = 0;
}

TEST(TreeState, ReportCurrentStateByPhase) {
    PruneTree = 1;
    Regression = 0;
    UnprunedTree = 1;
    SPRINTClassifier k;
    k.features = new Array<Feature*>(nullptr, 2);
    k.features->insert(new Feature("x", FtrContinuous));
    auto* cls = new CategFtr("class", FtrClassification);
    cls->values.convert("a", 0);
    cls->values.convert("b", 0);
    k.features->insert(cls);
    k.numClasses = 2;
    k.numAtts = 1;
    k.root = sample();
    // The report works on this global, which points at a local object and is therefore set back to
    // null at the end.
    classifier = &k;
    struct {
        int state;
        const char* label; // none: nothing written
    } cases[] = {{0, nullptr},
                 {4, nullptr},
                 {6, nullptr},
                 {5, "ZYRSLIQLABEL___  pruned.tree"},
                 {1, "ZYRSLIQLABEL___ unpruned.tree"}};
    for (const auto& c : cases) {
        std::ostringstream out;
        // A new stream for each state, so text from one state cannot be mistaken for that of the
        // next.
        output_stream = &out;
        CurrentState = c.state;
        ReportCurrentState();
        if (c.label == nullptr) {
            EXPECT_EQ(out.str(), "") << c.state;
        } else {
            // rfind with position 0 tests whether the output begins with this text. What follows
            // the empty command line, such as the tree itself, is not compared.
            EXPECT_EQ(out.str().rfind(std::string("\n") + c.label + "\nCommand Line: \n", 0), 0u)
                << c.state;
        }
    }
    classifier = nullptr;
    // The stream it points to ended with the last pass of the loop.
    output_stream = nullptr;
    CurrentState = 0;
}
