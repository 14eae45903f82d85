// The parallel sort and the agreements before growth under 1, 2 and 3
// tasks: entries end on the owner of their value range, sorted, with the
// root's counts and the task's minimum; the split tables and record-id
// ranges agree on every task. Every task runs every test and every
// collective; the program's status is the worst of all.
#include "kernel/base/ZYRDMPI.h"
#include "mining/parallel/ParAlg.h"
#include "mining/tree/data/AttArray.h"
#include "mining/tree/growth/PSorter.h"
#include "mining/tree/growth/SLIPCore.h"
#include "mining/tree/growth/SLIPSetup.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"
#include "tests/support/par_test_main.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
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

std::int64_t sumAll(std::int64_t v) {
    std::int64_t out = 0;
    ZYRDMPI::allreduce(&v, &out, 1, ZYRReduceOp::Sum, ParAlg::_group);
    return out;
}

// Task r's entries: 60 values in 0 .. 29 (each value twice over all tasks
// and more), record ids following the lower ranks', class 1 above 14.
std::vector<SprintAtt> entriesOf(int r) {
    std::vector<SprintAtt> out;
    for (int i = 0; i < 60; ++i) {
        float v = static_cast<float>((i * 7 + r * 11) % 30);
        out.emplace_back(v, r * 60 + i, v > 14.0f ? 1.0f : 0.0f);
    }
    return out;
}

struct Case {
    const char* name;
    int diskBased;
    // Run capacity in entries through the budget (0: no limit).
    long runEntries;
    // Points of the table; the owner of a value equal to one is above it.
    std::vector<float> points;
};

void sortCase(const Case& c) {
    SCOPED_TRACE(c.name);
    const int n = tasks();
    SplitTable<float> table;
    std::vector<float> pts(c.points.begin(),
                           c.points.begin() +
                               std::min<long>(static_cast<long>(c.points.size()), n - 1));
    ASSERT_EQ(table.load(pts.data(), static_cast<int>(pts.size())), 1);
    TreeNode node(2, 1);
    SLIPCore root(&node, 0, 1);
    auto list = std::make_unique<AttArray>(c.diskBased ? 0 : 60, 0, c.diskBased, 1);
    for (const SprintAtt& e : entriesOf(rank())) {
        list->insert(e);
    }
    long held = 0;
    float minimum = -1.0f;
    {
        // The run size comes from the budget left when the sorter is made.
        std::int64_t savedBuf = BufSize;
        if (c.runEntries > 0) {
            BufSize = MemUsed + c.runEntries * kSprintAttBytes;
        }
        PSorter sorter(list.get(), table, 60L * n, &root);
        BufSize = savedBuf;
        if (c.diskBased != 0) {
            std::FILE* f = nullptr;
            held = sorter.sort(f);
        } else {
            sorter.sort();
        }
        minimum = sorter.minimum;
    }
    if (c.diskBased == 0) {
        held = list->count();
    }
    EXPECT_EQ(list->count(), held);

    // What this task must own: every task's entries in its range.
    std::vector<int> cls(2, 0);
    std::int64_t want = 0;
    std::int64_t ridSum = 0;
    float wantMin = 0.0f;
    for (int q = 0; q < n; ++q) {
        for (const SprintAtt& e : entriesOf(q)) {
            if (table.owner(e.value) == rank()) {
                wantMin = want == 0 ? e.value : std::min(wantMin, e.value);
                ++want;
                ridSum += e.rid;
                cls[static_cast<std::size_t>(e.cls)] += 1;
            }
        }
    }
    EXPECT_EQ(held, want);
    EXPECT_EQ(minimum, wantMin) << "0.0 when the task holds no entry";
    std::int64_t gotRids = 0;
    float prev = -1.0f;
    ArrayIter<SprintAtt> it(*list);
    while (SprintAtt* e = it.getNext()) {
        EXPECT_EQ(table.owner(e->value), rank());
        EXPECT_LE(prev, e->value) << "sorted";
        EXPECT_EQ(e->cls, e->value > 14.0f ? 1.0f : 0.0f);
        prev = e->value;
        gotRids += e->rid;
    }
    EXPECT_EQ(gotRids, ridSum) << "the records of the range, each once";
    std::vector<int> counts(2, -1);
    root.above->dumpHist(0, counts.data());
    EXPECT_EQ(counts, cls);
    EXPECT_EQ(sumAll(held), 60L * n) << "no entry lost or doubled";
    list.reset();
    AttArray::deleteList();
}

} // namespace

TEST(PSorter, EntriesEndOnTheirRangesOwner) {
    const std::vector<Case> cases = {
        // 10 and 20 occur as values: they go to the range above.
        {"memory list", 0, 0, {10.0f, 20.0f}},
        {"file list, one run", 1, 0, {10.0f, 20.0f}},
        {"file list, runs of 7 merged", 1, 7, {10.0f, 20.0f}},
        {"one range above every value", 0, 0, {100.0f, 200.0f}},
        {"file list, nothing kept", 1, 7, {-5.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        sortCase(c);
    }
}

TEST(PSorter, RegressionSums) {
    int saved = Regression;
    Regression = 1;
    SplitTable<float> table;
    float point = 15.0f;
    table.load(&point, tasks() > 1 ? 1 : 0);
    TreeNode node(1, 1);
    SLIPCore root(&node, 0, 1);
    auto list = std::make_unique<AttArray>(60, 0, 0, 1);
    for (SprintAtt e : entriesOf(rank())) {
        e.cls = e.value * 0.5f;
        list->insert(e);
    }
    {
        PSorter sorter(list.get(), table, 60L * tasks(), &root);
        sorter.sort();
    }
    double sum = 0.0;
    double sq = 0.0;
    long count = 0;
    for (int q = 0; q < tasks(); ++q) {
        for (const SprintAtt& e : entriesOf(q)) {
            if (table.owner(e.value) == rank()) {
                sum += e.value * 0.5;
                sq += (e.value * 0.5) * (e.value * 0.5);
                ++count;
            }
        }
    }
    int c = -1;
    root.above->dumpHist(0, &c);
    EXPECT_EQ(c, count);
    EXPECT_EQ(root.aboveSums[0], sum);
    EXPECT_EQ(root.aboveSumSqs[0], sq);
    list.reset();
    AttArray::deleteList();
    Regression = saved;
}

TEST(SplitTables, AgreedFromEveryTasksSample) {
    // Task r offers 4r + 1 .. 4r + 4 to attributes 0 and 2 (attribute 1 is
    // categorical); "short": the last task offers only two values, "none":
    // it offers none.
    struct Run {
        const char* name;
        int lastOffers;
    };
    for (const Run& run : {Run{"equal samples", 4}, Run{"short", 2}, Run{"none", 0}}) {
        SCOPED_TRACE(run.name);
        int r = rank();
        int offers = r == tasks() - 1 ? run.lastOffers : 4;
        Sample<float> a0(10);
        Sample<float> a2(10);
        for (int i = 1; i <= offers; ++i) {
            a0.consider(static_cast<float>(4 * r + i));
            a2.consider(static_cast<float>(-(4 * r + i)));
        }
        std::vector<Sample<float>*> samples = {&a0, nullptr, &a2};
        std::vector<PartitionTable> tables;
        int built = agreeSplitTables(samples, tables);
        ASSERT_EQ(tables.size(), 3u);
        if (run.lastOffers == 0) {
            EXPECT_EQ(built, 0);
            EXPECT_EQ(tables[0].count(), 0);
            continue;
        }
        EXPECT_EQ(built, 1);
        EXPECT_EQ(tables[1].count(), 0);
        ASSERT_EQ(tables[0].count(), tasks() - 1);
        ASSERT_EQ(tables[2].count(), tasks() - 1);
        for (int i = 0; i < tasks() - 1; ++i) {
            EXPECT_EQ(tables[0].point(i), static_cast<float>(4 * (i + 1) + 1));
        }
        if (tasks() == 2) {
            std::ostringstream text;
            text << tables[0];
            EXPECT_EQ(text.str(), "SplitTable[nsplits:1, splitpts: 5]");
        }
        // The negated values: the same shares, read from below.
        for (int i = 0; i < tasks() - 1; ++i) {
            EXPECT_LT(tables[2].point(i), 0.0f);
        }
    }
}

TEST(RecordIds, RangesFollowTheLowerRanks) {
    RecordIdRanges ids;
    calculateRidRanges(rank() + 2, ids);
    int n = tasks();
    EXPECT_EQ(ids.total, n * (n + 3) / 2);
    ASSERT_EQ(ids.firsts.count(), n);
    int first = 0;
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(ids.counts[static_cast<std::size_t>(k)], k + 2);
        EXPECT_EQ(ids.firsts.point(k), first);
        first += k + 2;
    }
    EXPECT_EQ(ids.first, rank() * (rank() + 3) / 2);
}

TEST(RecordIds, ATaskWithoutRecordsStartsWhereTheNextDoes) {
    // Odd ranks hold no record, even ranks 3 each.
    RecordIdRanges ids;
    calculateRidRanges(rank() % 2 == 0 ? 3 : 0, ids);
    int first = 0;
    for (int k = 0; k < rank(); ++k) {
        first += k % 2 == 0 ? 3 : 0;
    }
    EXPECT_EQ(ids.first, first);
    EXPECT_EQ(ids.total, 3 * ((tasks() + 1) / 2));
}

int main(int argc, char** argv) {
    if (ParAlg::init(argc, argv) == nullptr) {
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    BufSize = 64LL << 20;
    WorkSpace = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
    return zyr::test::runOnAllTasks();
}
