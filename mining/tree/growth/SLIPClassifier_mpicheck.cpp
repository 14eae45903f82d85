// The steps of the growth on MPI tasks that talk to other tasks, under 1, 2
// and 3 tasks: the categorical counts summed on one owner a node, and the
// best splits agreed by every task, a categorical subset included, and the
// split of a node whose probe gathering fails. With
// --abort=setbuffer the last task sends a damaged set-buffer record, which
// must end every task of the job; with --abort=probe the last task's probe
// lookup failed, and every task ends with 8524.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/parallel/ParAlg.h"
#include "mining/tree/data/AttArray.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/Set.h"
#include "mining/tree/growth/Probe.h"
#include "mining/tree/growth/SLIPClassifier.h"
#include "mining/tree/growth/SLIPCore.h"
#include "mining/tree/model/Test.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeRun.h"
#include "tests/support/par_test_main.h"

#include <cstring>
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

// A classifier of two classes over a categorical attribute of three values
// (0) and a continuous one (1); the class field is 2.
std::unique_ptr<SLIPClassifier> makeClassifier() {
    auto c = std::make_unique<SLIPClassifier>();
    c->numAtts = 2;
    c->numClasses = 2;
    c->features = new Array<Feature*>(nullptr, 3);
    auto* colour = new CategFtr("colour", FtrCategorical);
    for (const char* v : {"red", "green", "blue"}) {
        colour->values.convert(v, 0);
    }
    colour->fieldIndex = 0;
    c->features->insert(colour);
    auto* x = new Feature("x", FtrContinuous);
    x->fieldIndex = 1;
    c->features->insert(x);
    auto* cls = new CategFtr("class", FtrClassification);
    cls->values.convert("A", 0);
    cls->values.convert("B", 0);
    cls->fieldIndex = 2;
    c->features->insert(cls);
    c->globalMinima.assign(2, 0.0f);
    Regression = 0;
    return c;
}

struct Level {
    std::vector<std::unique_ptr<TreeNode>> nodes;
    Array<TreeNode*> list{nullptr, 8};
    explicit Level(int n) {
        for (int i = 0; i < n; ++i) {
            nodes.push_back(std::make_unique<TreeNode>(2, 2));
            nodes.back()->classCounts = {10, 10};
            nodes.back()->recordCount = 20;
            nodes.back()->core = std::make_unique<SLIPCore>(nodes.back().get(), 0, 2);
            list.insert(nodes.back().get());
        }
    }
    SLIPCore* core(int i) {
        return static_cast<SLIPCore*>(nodes[static_cast<std::size_t>(i)]->core.get());
    }
};

} // namespace

TEST(ExchangeCategorical, EachNodesCountsEndOnItsOwner) {
    for (int n : {1, 2, tasks() + 1}) {
        SCOPED_TRACE(n);
        auto c = makeClassifier();
        Feature* colour = (*c->features)[0];
        Level level(n);
        for (int i = 0; i < n; ++i) {
            level.core(i)->initializeEvaluation(colour);
            for (int v = 0; v < 3; ++v) {
                for (int k = 0; k < 2; ++k) {
                    level.core(i)
                        ->categCounts[static_cast<std::size_t>(v)][static_cast<std::size_t>(k)] =
                        (rank() + 1) * (i + 1) + v * 2 + k;
                }
            }
        }
        c->_exchangeCategorical(&level.list, 3);
        // Ranks below r own q + 1 consecutive nodes, the others q: with
        // fewer nodes than tasks the first ranks own one each.
        int q = n / tasks();
        int r = n - q * tasks();
        std::vector<int> owner;
        for (int k = 0; k < tasks(); ++k) {
            for (int j = 0; j < q + (k < r ? 1 : 0); ++j) {
                owner.push_back(k);
            }
        }
        ASSERT_EQ(static_cast<int>(owner.size()), n);
        int ranks = tasks() * (tasks() + 1) / 2;
        for (int i = 0; i < n; ++i) {
            SLIPCore* core = level.core(i);
            if (owner[static_cast<std::size_t>(i)] != rank()) {
                EXPECT_TRUE(core->categCounts.empty()) << "node " << i << " is searched elsewhere";
                continue;
            }
            ASSERT_EQ(core->categCounts.size(), 3u);
            for (int v = 0; v < 3; ++v) {
                for (int k = 0; k < 2; ++k) {
                    EXPECT_EQ(
                        core->categCounts[static_cast<std::size_t>(v)][static_cast<std::size_t>(k)],
                        ranks * (i + 1) + tasks() * (v * 2 + k));
                }
            }
            EXPECT_EQ(core->sideCounts[0], (std::vector<int>{0, 0}));
            EXPECT_EQ(core->sideCounts[1], (std::vector<int>{10, 10}));
        }
    }
}

namespace {

// Node 0: the last task holds the best split, categorical {2, 0}; node 1:
// task 0 the best threshold; node 2: no task has a split.
void offerSplits(SLIPClassifier& c, Level& level) {
    Feature* colour = (*c.features)[0];
    Feature* x = (*c.features)[1];
    bool last = rank() == tasks() - 1;
    int codes[2] = {2, 0};
    int other = 1;
    Set mine(last ? 2 : 1, last ? codes : &other);
    level.nodes[0]->test = std::make_unique<zyr::tree::Test>(colour, &mine, last ? 5.0 : 1.0);
    level.core(0)->leftCount = last ? 7 : 3;
    level.nodes[1]->test =
        std::make_unique<zyr::tree::Test>(x, 10.0f + rank(), rank() == 0 ? 4.0 : 2.0);
    level.core(1)->leftCount = 11 + rank();
}

} // namespace

TEST(BestSplits, EveryTaskTakesTheWinnersSplit) {
    auto c = makeClassifier();
    Level level(3);
    offerSplits(*c, level);
    c->_getBestSplits(level.list);
    zyr::tree::Test* t = level.nodes[0]->test.get();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->set(), nullptr);
    EXPECT_EQ(t->feature(), (*c->features)[0]);
    EXPECT_EQ(t->set()->count(), 2);
    EXPECT_TRUE(t->set()->contains(2) && t->set()->contains(0)) << "the owner's subset";
    EXPECT_EQ(t->rating(), 5.0);
    EXPECT_EQ(level.core(0)->leftCount, 7);
    ASSERT_NE(level.nodes[1]->test, nullptr);
    EXPECT_EQ(level.nodes[1]->test->threshold(), 10.0f);
    EXPECT_EQ(level.core(1)->leftCount, 11);
    EXPECT_EQ(level.nodes[2]->test, nullptr) << "no split on any task";
}

// A node of 4 records a task split on x (below 0.5 left), its lists in
// memory: a probe gathering that fails ends the split on every task, the
// node without children, in a run of split nodes as in the growth that
// splits one node at a time; with the gathering the children hold every
// entry.
TEST(SplitNodes, AFailedProbeGatheringLeavesTheNodeUnsplitOnEveryTask) {
    enum Mode { Gathered, RunFails, OneNodeFails };
    for (Mode mode : {Gathered, RunFails, OneNodeFails}) {
        auto c = makeClassifier();
        // A hash probe, not a bit map over few records.
        c->probeRecords = 1000000;
        Level level(1);
        TreeNode* node = level.nodes[0].get();
        node->classCounts = {2 * tasks(), 2 * tasks()};
        node->recordCount = 4 * tasks();
        node->test = std::make_unique<zyr::tree::Test>((*c->features)[1], 0.5f, 0.0);
        for (int k = 0; k < 2; ++k) {
            auto child = std::make_unique<TreeNode>(2, 2);
            child->parent = node;
            child->depth = 1;
            node->children.push_back(std::move(child));
        }
        SLIPCore* core = level.core(0);
        core->leftCount = 2 * tasks();
        for (int a = 0; a < 2; ++a) {
            auto* list = new AttArray(4, a, 0, 1);
            for (int i = 0; i < 4; ++i) {
                float value = a == 0 ? static_cast<float>(i % 3) : 0.25f * static_cast<float>(i);
                list->insert(SprintAtt(value, 4 * rank() + i, static_cast<float>(i % 2)));
            }
            core->lists[static_cast<std::size_t>(a)] = list;
            core->entryCounts[static_cast<std::size_t>(a)] = 4;
        }
        HashProbe::failNextGather = mode != Gathered;
        if (mode == OneNodeFails) {
            ASSERT_EQ(c->_initializeChildren(node), 2);
            Probe* probe = nullptr;
            EXPECT_NE(c->_splitTestAttrib(node, probe), 0);
            delete probe;
        } else {
            c->splitNodes(&level.list);
        }
        EXPECT_FALSE(HashProbe::failNextGather);
        EXPECT_EQ(c->probeLookupFailed, mode != Gathered) << mode;
        if (mode == RunFails) {
            EXPECT_TRUE(node->children.empty());
        }
        if (mode != Gathered) {
            continue;
        }
        ASSERT_EQ(node->children.size(), 2u);
        for (int a = 0; a < 2; ++a) {
            long held = 0;
            for (auto& child : node->children) {
                auto* cc = static_cast<SLIPCore*>(child->core.get());
                ASSERT_NE(cc, nullptr);
                held += cc->entryCounts[static_cast<std::size_t>(a)];
            }
            EXPECT_EQ(held, 4) << "attribute " << a;
        }
        auto* left = static_cast<SLIPCore*>(node->children[0]->core.get());
        EXPECT_EQ(left->entryCounts[0], 2) << "the probe sent x's left records left";
    }
}

int main(int argc, char** argv) {
    if (ParAlg::init(argc, argv) == nullptr) {
        return 2;
    }
    PruneTree = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--abort=setbuffer") == 0) {
            std::string messages = "messages." + std::to_string(rank()) + ".txt";
            ZYRMsg::init(nullptr, messages.c_str(), nullptr, 0, nullptr);
            auto c = makeClassifier();
            Level level(3);
            offerSplits(*c, level);
            SLIPClassifier::corruptNextSetRecord = rank() == tasks() - 1;
            c->_getBestSplits(level.list);
            // Reached only when nothing ended the job: the check script sees 0.
            ZYRDMPI::agreeStatus(0);
            ParAlg::finish(nullptr);
            return 0;
        }
        if (std::strcmp(argv[i], "--abort=probe") == 0) {
            std::string messages = "messages." + std::to_string(rank()) + ".txt";
            ZYRMsg::init(nullptr, messages.c_str(), nullptr, 0, nullptr);
            auto c = makeClassifier();
            c->probeLookupFailed = rank() == tasks() - 1;
            c->agreeProbeLookups();
            ZYRDMPI::agreeStatus(0);
            ParAlg::finish(nullptr);
            return 0;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return zyr::test::runOnAllTasks();
}
