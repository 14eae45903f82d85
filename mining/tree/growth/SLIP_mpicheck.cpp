// The merges of the growth on MPI tasks under 1, 2 and 3 tasks: the
// statistics merge of the driver (attribute statistics, prediction tables,
// distributions and node counts) and the reduction of the best splits.
// Every task runs every test; the program's status is the worst of all.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/results/ZYRDClassificationResult.h"
#include "mining/parallel/ParAlg.h"
#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/growth/SLIPCore.h"
#include "mining/tree/growth/SplitPt.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"
#include "tests/support/par_test_main.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace zyr::tree;

namespace {

int rank() {
    return ParAlg::_myrank;
}
int tasks() {
    return ParAlg::_gsize;
}

// Empty overrides of growDecisionTree and readData: the tests fill in features and tree by hand
// and call only the base's unifyStats.
class StubClassifier : public TreeClassifier {
public:
    void growDecisionTree() override {}
    void readData(float) override {}
};

// One continuous input and a class of two values, with the class field.
void describe(StubClassifier& c) {
    // numAtts counts the input alone, while features and NumFields count the class field too,
    // which sits at index 1 after the input. The tests below count class A in slot 0 and B in slot
    // 1, the order in which the labels are entered here.
    c.numAtts = 1;
    c.numClasses = 2;
    c.features = new Array<Feature*>(nullptr, 2);
    c.features->insert(new Feature("x", FtrContinuous));
    auto* cls = new CategFtr("class", FtrClassification);
    cls->values.convert("A", 0);
    cls->values.convert("B", 0);
    c.features->insert(cls);
    NumFields = 2;
    LabelPresent = 1;
    Regression = 0;
}

// Deletes the features describe made, then the array that lists them, and leaves no dangling
// pointer in the classifier.
void release(StubClassifier& c) {
    for (long i = 0; i < c.features->count(); ++i) {
        delete (*c.features)[i];
    }
    delete c.features;
    c.features = nullptr;
}

} // namespace

// Tasks 0 and 1 bring different statistics; a third task leaves its feature as constructed. The
// expected values are the same for 2 and 3 tasks, so a task that saw no value must not disturb the
// minimum or maximum.
TEST(UnifyStats, AttributeStatisticsOfAllTasks) {
    StubClassifier c;
    describe(c);
    Feature* x = (*c.features)[0];
    if (rank() == 0) {
        x->count = 3, x->sum = 6, x->maxValue = 4, x->minValue = 1;
    } else if (rank() == 1) {
        x->count = 2, x->sum = 10, x->maxValue = 9, x->minValue = 0.5;
    }
    // The flags (1, 0) ask for the attribute statistics; the next test passes (0, 1) for the
    // predictions and the tree's counts.
    c.unifyStats(1, 0);
    if (tasks() == 1) {
        EXPECT_EQ(x->count, 3);
        EXPECT_EQ(x->sum, 6.0);
    } else {
        EXPECT_EQ(x->count, 5);
        EXPECT_EQ(x->sum, 16.0);
        EXPECT_EQ(x->maxValue, 9.0);
        EXPECT_EQ(x->minValue, 0.5);
    }
    release(c);
}

TEST(UnifyStats, PredictionsDistributionsAndNodeCounts) {
    StubClassifier c;
    describe(c);
    Feature* x = (*c.features)[0];
    // Every task sets the same range before addDistr makes the distributions, and the values 0 to
    // 2 added below lie inside it.
    x->maxValue = 10, x->minValue = 0;
    c.root = std::make_unique<TreeNode>(2, 1);
    for (int i = 0; i < 2; ++i) {
        c.root->children.push_back(std::make_unique<TreeNode>(2, 1));
    }
    ASSERT_EQ(c.root->addDistr(c.features), 1);
    // Task r saw r + 1 records of class A, all in child 1, with value r.
    int r = rank();
    c.root->appliedCount = r + 1;
    c.root->children[1]->appliedCount = r + 1;
    c.root->children[1]->classCounts = {r + 1, 0};
    // The last index of distr picks the field: 0 is the continuous input, hence the cast, and 1
    // the class field, whose counts[0] stands for class A. Under 3 tasks the value 0 is added
    // once, 1 twice and 2 three times, which gives count 6, minimum 0 and maximum 2.
    for (int i = 0; i <= r; ++i) {
        auto* d = dynamic_cast<ContDistribution*>(c.root->children[1]->distr[1][0].get());
        ASSERT_NE(d, nullptr);
        d->addElem(static_cast<float>(r));
        c.root->children[1]->distr[1][1]->counts[0] += 1;
    }
    short rc = 0;
    TestResult = new ZYRDClassificationResult(rc, "Stats", "stats.res");
    ASSERT_EQ(rc, 0);
    ZYRArray<char*> labels(nullptr, 2);
    std::string a = "A", b = "B";
    labels.addAsLast(a.data());
    labels.addAsLast(b.data());
    TestResult->setLabels(&labels);
    // The first argument selects the label whose predictions are counted and the second the entry
    // in them: A's entry 1 grows by r + 1 on each task, B's by one, so the sums are n(n + 1)/2 and
    // n.
    for (int i = 0; i <= r; ++i) {
        TestResult->updatePrediction(0, 1);
    }
    TestResult->updatePrediction(1, 1);
    ApplyTree = 1;
    GlobalNumPoints = 42;

    c.unifyStats(0, 1);

    // Each task r contributes r + 1 records, so under 3 tasks the total is 1 + 2 + 3 = 6.
    int n = tasks();
    int all = n * (n + 1) / 2;
    EXPECT_EQ(c.root->appliedCount, all);
    EXPECT_EQ(c.root->children[1]->classCounts[0], all);
    EXPECT_EQ(c.root->children[0]->appliedCount, 0);
    auto* d = dynamic_cast<ContDistribution*>(c.root->children[1]->distr[1][0].get());
    EXPECT_EQ(d->count, all);
    EXPECT_EQ(d->maximum, static_cast<float>(n - 1));
    EXPECT_EQ(d->minimum, 0.0f);
    EXPECT_EQ(c.root->children[1]->distr[1][1]->counts[0], all);
    EXPECT_EQ(TestResult->getPredictions("A")->get(1), all);
    EXPECT_EQ(TestResult->getPredictions("B")->get(1), n);
    EXPECT_EQ(TestResult->getPredictions("A")->get(0), 0);
    EXPECT_EQ(NumPoints, 42) << "an applied tree counts the records of all tasks";
    // These are globals of the whole program, so they are put back for the tests that run after
    // this one in the same process.
    delete TestResult;
    TestResult = nullptr;
    ApplyTree = 0;
    release(c);
}

// Five nodes are reduced in one call, each settled by a different rule. Since every task writes
// 100 + r as the value, the value that comes back names the task that won.
TEST(BestSplits, OneReductionPicksEveryNodesSplit) {
    int r = rank();
    int n = tasks();
    std::vector<SplitPt> s(5);
    for (auto& p : s) {
        p.rank = static_cast<float>(r);
        p.goodness = 0.5;
        p.attribute = 2;
        p.value = static_cast<float>(100 + r);
    }
    s[0].goodness = r;                    // the highest goodness
    s[1].attribute = n - r;               // the lowest attribute
    // An attribute of -1 marks a task without a split. Its goodness stays at 0.5 like the
    // winner's, so the reduction has to go by the attribute here.
    s[3].attribute = r == n - 1 ? 4 : -1; // one task found a split
    // Under 3 tasks, task 0 has no split, task 1 offers rank 1 and task 2 rank 1.5; goodness and
    // attribute tie, so task 1 wins with value 101. Under 2 tasks the ranks are 0 and 0.5 and task
    // 0 wins; a single task keeps its own split.
    if (r < n - 2) {
        s[4].attribute = -1; // the last two compete
    } else if (r == n - 1 && n > 1) {
        s[4].rank = static_cast<float>(r) - 0.5f;
    }
    ASSERT_EQ(reduceBestSplits(s.data(), 5), 0);
    EXPECT_EQ(s[0].value, 100.0f + n - 1);
    EXPECT_EQ(s[1].value, 100.0f + n - 1);
    EXPECT_EQ(s[2].value, 100.0f) << "equal goodness and attribute: the lower rank";
    EXPECT_EQ(s[3].attribute, 4);
    EXPECT_EQ(s[3].value, 100.0f + n - 1);
    EXPECT_EQ(s[4].value, n > 1 ? 100.0f + n - 2 : 100.0f)
        << "a boundary split of rank k loses to rank k - 1";
}

TEST(SynchronizeStats, BelowHoldsTheLowerRanksCounts) {
    // Task q holds (q + 1) * (a + 1) + c entries of class c for attribute a;
    // the second node has records on task 0 only.
    const int classes = 3;
    const int atts = 2;
    // For example, task 1 holds 2 * 2 + 2 = 6 entries of class 2 for attribute 1.
    auto value = [](int q, int a, int c) { return (q + 1) * (a + 1) + c; };
    TreeNode node(classes, atts);
    TreeNode sparse(classes, atts);
    SLIPCore core(&node, 0, atts);
    SLIPCore other(&sparse, 1, atts);
    int r = rank();
    for (int a = 0; a < atts; ++a) {
        for (int c = 0; c < classes; ++c) {
            for (int i = 0; i < value(r, a, c); ++i) {
                core.addEntry(a, static_cast<float>(c));
            }
            if (r == 0) {
                other.addEntry(a, static_cast<float>(c));
            }
        }
    }
    // Both calls are collective, so every task must make them in this order, also a task that
    // holds no record of the second node.
    core.synchronizeStats();
    other.synchronizeStats();
    for (int a = 0; a < atts; ++a) {
        for (int c = 0; c < classes; ++c) {
            int lower = 0;
            int rest = 0;
            // This task's own entries belong to above. For attribute 0 and class 0 the three tasks
            // hold 1, 2 and 3 entries, so rank 1 expects 1 below and 2 + 3 = 5 above.
            for (int q = 0; q < tasks(); ++q) {
                (q < r ? lower : rest) += value(q, a, c);
            }
            EXPECT_EQ(core.below->data()[a * classes + c], lower) << a << " " << c;
            EXPECT_EQ(core.above->data()[a * classes + c], rest) << a << " " << c;
            EXPECT_EQ(other.below->data()[a * classes + c], r > 0 ? 1 : 0);
            EXPECT_EQ(other.above->data()[a * classes + c], r == 0 ? 1 : 0);
        }
    }
    // The two attributes hold different numbers of entries here, so this also pins down that the
    // node's counts come from attribute 0 alone.
    int total = 0;
    for (int c = 0; c < classes; ++c) {
        int all = 0;
        for (int q = 0; q < tasks(); ++q) {
            all += value(q, 0, c);
        }
        EXPECT_EQ(node.classCounts[static_cast<std::size_t>(c)], all);
        total += all;
    }
    EXPECT_EQ(node.recordCount, total);
    EXPECT_EQ(sparse.recordCount, classes) << "every task knows the node of task 0";
    // entryCounts stays local and is not summed over the tasks: rank 0 expects 2 + 3 + 4 = 9 for
    // attribute 1.
    EXPECT_EQ(core.entryCounts[1], value(r, 1, 0) + value(r, 1, 1) + value(r, 1, 2));
    // Rank 0 never starts with a last value; the others do once records lie below.
    Feature x("x", FtrContinuous);
    // fieldIndex selects the attribute's row in below, from which initializeEvaluation starts the
    // left side's counts.
    x.fieldIndex = 1;
    core.initializeEvaluation(&x);
    EXPECT_EQ(core.hasLastValue, r > 0 ? 1 : 0);
    EXPECT_EQ(core.sideCounts[0][2], r > 0 ? core.below->data()[1 * classes + 2] : 0);
}

// The inner block destroys the core and node before Regression is cleared, so both live entirely
// under the setting they were made with.
TEST(SynchronizeStats, RegressionSums) {
    Regression = 1;
    {
        TreeNode node(1, 1);
        SLIPCore core(&node, 0, 1);
        // One record a task with target rank + 1: under 3 tasks the node's sum is 1 + 2 + 3 = 6
        // and its sum of squares 1 + 4 + 9 = 14, while rank 2 finds 1 + 2 = 3 below it.
        core.addEntry(0, static_cast<float>(rank() + 1));
        core.synchronizeStats();
        double sum = 0.0;
        double sq = 0.0;
        for (int q = 0; q < tasks(); ++q) {
            sum += q + 1;
            sq += (q + 1) * (q + 1);
        }
        EXPECT_EQ(node.sum, sum);
        EXPECT_EQ(node.sumSq, sq);
        EXPECT_EQ(core.belowSums[0], rank() * (rank() + 1) / 2.0);
        core.deleteCounts();
        EXPECT_EQ(core.below, nullptr);
    }
    Regression = 0;
}

// Many cores in one ring end as each core's own ring leaves it, counts and
// regression sums alike, a core without records on some tasks among them.
TEST(SynchronizeStats, ManyCoresInOneRingAsOneRingEach) {
    for (int regression : {0, 1}) {
        Regression = regression;
        const int classes = regression != 0 ? 1 : 3;
        const int atts = 2;
        std::vector<std::unique_ptr<TreeNode>> nodes;
        std::vector<std::unique_ptr<SLIPCore>> together;
        std::vector<std::unique_ptr<SLIPCore>> alone;
        for (int k = 0; k < 6; ++k) {
            // Both copies get identical entries on a node of their own, so a difference at the end
            // can come only from the way they were synchronized.
            for (int copy = 0; copy < 2; ++copy) {
                nodes.push_back(std::make_unique<TreeNode>(classes, atts));
                auto core = std::make_unique<SLIPCore>(nodes.back().get(), 0, atts);
                for (int a = 0; a < atts; ++a) {
                    // Zero to three entries, varying with core, task and attribute, so empty parts
                    // occur in many places; core 3 has entries on task 0 only.
                    for (int i = 0; i < (k + rank() + a) % 4 && (k != 3 || rank() == 0); ++i) {
                        core->addEntry(
                            a, static_cast<float>(regression != 0 ? k * 0.5 + i : (k + i) % 3));
                    }
                }
                (copy == 0 ? together : alone).push_back(std::move(core));
            }
        }
        std::vector<SLIPCore*> cores;
        for (auto& c : together) {
            cores.push_back(c.get());
        }
        // Every task runs the shared ring first and the single rings after it, in the same core
        // order; otherwise the collective calls would not match.
        SLIPCore::synchronizeAll(cores);
        for (auto& c : alone) {
            c->synchronizeStats();
        }
        for (std::size_t k = 0; k < together.size(); ++k) {
            const SLIPCore& t = *together[k];
            const SLIPCore& a = *alone[k];
            for (int i = 0; i < classes * atts; ++i) {
                // Exact comparison is fair for the sums too: the targets are multiples of 0.5 and
                // their squares of 0.25, which doubles add without rounding in whatever order the
                // parts arrive.
                EXPECT_EQ(t.below->data()[i], a.below->data()[i]) << k << " " << i;
                EXPECT_EQ(t.above->data()[i], a.above->data()[i]) << k << " " << i;
            }
            EXPECT_EQ(t.node->recordCount, a.node->recordCount) << k;
            EXPECT_EQ(t.node->classCounts, a.node->classCounts) << k;
            EXPECT_EQ(t.belowSums, a.belowSums) << k;
            EXPECT_EQ(t.aboveSumSqs, a.aboveSumSqs) << k;
            EXPECT_EQ(t.node->sum, a.node->sum) << k;
            EXPECT_EQ(t.node->sumSq, a.node->sumSq) << k;
        }
    }
    Regression = 0;
}

int main(int argc, char** argv) {
    // rank() and tasks() read the group that init sets up, so a failed init ends the program with
    // 2 before a test runs.
    if (ParAlg::init(argc, argv) == nullptr) {
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    // The stub classifiers describe their attributes themselves.
    PruneTree = 1;
    return zyr::test::runOnAllTasks();
}
