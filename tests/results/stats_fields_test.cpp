// Field statistics taken out of live fields: the exchange text, merges of
// two tasks' statistics (with the switch to continuous treatment), the copy
// back into live fields, and the single-task answers of the exchanges.
#include "kernel/stats/ZYRFieldsStatistics.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "tests/results/results_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using zyrtest::MessageLog;

namespace {

std::unique_ptr<ZYRNumericField> numeric(const char* name, ZYR_FieldType type,
                                         const std::string& block) {
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    std::istringstream in(block + "\nnext-field\n");
    short rc = -1;
    auto f = std::make_unique<ZYRNumericField>(rc, in, name, type, nullptr);
    EXPECT_EQ(rc, 0) << block;
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    return f;
}

// One task's fields: categorical C, numeric X of type "num" (its discrete
// statistics complete, as after a pass that did not decide it), and a
// continuous A with absolute buckets; `values` feed X and A.
struct Task {
    std::unique_ptr<ZYRCategoricalField> c =
        std::make_unique<ZYRCategoricalField>("C", ZYR_FT_CATEGORICAL, nullptr, nullptr);
    std::unique_ptr<ZYRNumericField> x = numeric("X", ZYR_FT_NUMERIC, "");
    std::unique_ptr<ZYRNumericField> a =
        numeric("A", ZYR_FT_CONTINUOUS, "nb-buckets 4 lowest-highest-limits 0 100");

    explicit Task(const std::vector<double>& values, const char* category) {
        c->initStatistics();
        x->ZYRField::initStatistics();
        a->initStatistics();
        for (double v : values) {
            c->setCurrentText(category);
            c->updateStatistics();
            x->setValue(v);
            int switched = 0;
            x->updateDiscrStatistics(switched);
            a->setValue(v);
            a->updateContStatistics();
        }
        c->getDiscreteStatistics()->setComplete(1);
        x->getDiscreteStatistics()->setComplete(1);
        a->completeContStatistics();
    }

    std::unique_ptr<ZYRFieldsStatistics> statistics() const {
        ZYRArray<ZYRNumericField*> cont(nullptr, 1);
        cont.addAsLast(a.get());
        ZYRArray<ZYRField*> discr(nullptr, 2);
        discr.addAsLast(c.get());
        discr.addAsLast(x.get());
        short rc = -1;
        auto s = std::make_unique<ZYRFieldsStatistics>(rc, &cont, &discr);
        EXPECT_EQ(rc, 0);
        return s;
    }
};

std::vector<double> range(double from, double to) {
    std::vector<double> v;
    for (double x = from; x < to; x += 1.0) {
        v.push_back(x);
    }
    return v;
}

std::string textOf(const ZYRFieldsStatistics& s) {
    char* buffer = nullptr;
    long length = 0;
    EXPECT_EQ(s.saveToBuffer(buffer, length), 0);
    std::string text = buffer != nullptr ? buffer : "";
    delete[] buffer;
    return text;
}

} // namespace

TEST(stats_merge, FirstPassMergeSwitchesFieldsWithManyValues) {
    MessageLog log;
    Task one(range(0, 30), "a");
    Task two(range(30, 60), "b");
    auto mine = one.statistics();
    auto theirs = two.statistics();
    // The flags of the continuous fields travel on the indicator line.
    EXPECT_EQ(mine->getContinuousFlags()->numberOfElements(), 1);
    EXPECT_EQ(mine->getContinuousFlags()->get(0), 1);

    ASSERT_EQ(mine->mergeWith(theirs.get(), 0), 0);
    EXPECT_EQ(log.numbers(), std::vector<long>{2089});
    EXPECT_NE(log.lineOf(2089).find("X"), std::string::npos);
    EXPECT_NE(log.lineOf(2089).find("50"), std::string::npos);
    ASSERT_EQ(mine->numberOfContinuousFields(), 2);
    EXPECT_STREQ(mine->getContinuousFields()->get(1)->getName(), "X");
    EXPECT_EQ(mine->getContinuousFields()->get(1)->getFieldType(), ZYR_FT_CONTINUOUS);
    EXPECT_EQ(mine->getContinuousFlags()->numberOfElements(), 2);
    EXPECT_EQ(mine->numberOfDiscreteFields(), 1);
    const ZYRContinuousStatistics* a =
        mine->getContinuousFields()->get(0)->getContinuousStatistics();
    EXPECT_EQ(a->getValidValues(), 60);
    EXPECT_EQ(a->getFrequency(1L), 25);
    EXPECT_EQ(a->getFrequency(2L), 25);
    EXPECT_EQ(a->getFrequency(3L), 10);
    const ZYRDiscreteStatistics* c = mine->getDiscreteFields()->get(0)->getDiscreteStatistics();
    EXPECT_EQ(c->getFrequency(0), 30);
    EXPECT_EQ(c->getFrequency(1), 30);

    // The merged statistics travel as text and read back the same.
    std::string text = textOf(*mine);
    short rc = -1;
    ZYRFieldsStatistics loaded(rc, text.c_str());
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(textOf(loaded), text);
}

TEST(stats_merge, FieldContinuousOnOneSideOnly) {
    MessageLog log;
    Task one(range(0, 10), "a");
    Task two(range(10, 20), "b");
    auto mine = one.statistics();
    // On the other task X has become continuous already.
    two.x->forceContinuous();
    ZYRArray<ZYRNumericField*> cont(nullptr, 2);
    cont.addAsLast(two.x.get());
    cont.addAsLast(two.a.get());
    ZYRArray<ZYRField*> discr(nullptr, 1);
    discr.addAsLast(two.c.get());
    short rc = -1;
    ZYRFieldsStatistics theirs(rc, &cont, &discr);
    ASSERT_EQ(rc, 0);

    ASSERT_EQ(mine->mergeWith(&theirs, 0), 0);
    EXPECT_EQ(log.numbers(), std::vector<long>{2092});
    ASSERT_EQ(mine->numberOfContinuousFields(), 2);
    EXPECT_STREQ(mine->getContinuousFields()->get(0)->getName(), "X") << "same position";
    EXPECT_EQ(mine->getContinuousFields()->get(0)->getContinuousStatistics()->getValidValues(), 20);
    EXPECT_EQ(mine->getContinuousFlags()->numberOfElements(), 2);
}

TEST(stats_merge, SecondPassMergesOnlySecondPassBuckets) {
    MessageLog log;
    // A collects its buckets in the first pass (flag 1), S in the second.
    auto makeS = [] {
        return numeric("S", ZYR_FT_CONTINUOUS, "bucket-width 1 width-unit stand-dev");
    };
    auto s1 = makeS();
    auto s2 = makeS();
    auto a1 = numeric("A", ZYR_FT_CONTINUOUS, "nb-buckets 2 lowest-highest-limits 0 10");
    auto a2 = numeric("A", ZYR_FT_CONTINUOUS, "nb-buckets 2 lowest-highest-limits 0 10");
    for (auto* f : {s1.get(), s2.get(), a1.get(), a2.get()}) {
        f->initStatistics();
        for (double v : {2.0, 4.0, 6.0, 8.0}) {
            f->setValue(v);
            f->updateContStatistics();
        }
        f->completeContStatistics();
        for (double v : {2.0, 4.0, 6.0, 8.0}) {
            f->setValue(v);
            f->updateContStatistics2();
        }
        f->completeContStatistics2();
    }
    auto build = [](ZYRNumericField* a, ZYRNumericField* s) {
        ZYRArray<ZYRNumericField*> cont(nullptr, 2);
        cont.addAsLast(a);
        cont.addAsLast(s);
        short rc = -1;
        auto stats = std::make_unique<ZYRFieldsStatistics>(rc, &cont, nullptr);
        EXPECT_EQ(rc, 0);
        return stats;
    };
    auto mine = build(a1.get(), s1.get());
    auto theirs = build(a2.get(), s2.get());
    EXPECT_EQ(mine->getContinuousFlags()->get(0), 1);
    EXPECT_EQ(mine->getContinuousFlags()->get(1), 0);
    ASSERT_EQ(mine->mergeWith(theirs.get(), 1), 0);
    const ZYRContinuousStatistics* a =
        mine->getContinuousFields()->get(0)->getContinuousStatistics();
    const ZYRContinuousStatistics* s =
        mine->getContinuousFields()->get(1)->getContinuousStatistics();
    EXPECT_EQ(a->getSumOfFrequencies(1), 4) << "final after the first pass: not merged again";
    EXPECT_EQ(s->getSumOfFrequencies(1), 8);
}

TEST(stats_merge, RefusedMerges) {
    MessageLog log;
    ZYRFieldsStatistics none;
    Task one(range(0, 5), "a");
    auto mine = one.statistics();
    EXPECT_EQ(none.mergeWith(mine.get(), 0), -2);
    EXPECT_EQ(mine->mergeWith(nullptr, 0), 0);
    // Lists of other lengths.
    ZYRArray<ZYRField*> discr(nullptr, 1);
    discr.addAsLast(one.c.get());
    short rc = -1;
    ZYRFieldsStatistics shorter(rc, nullptr, &discr);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(mine->mergeWith(&shorter, 0), -2);
    EXPECT_EQ(mine->mergeWith(&shorter, 1), -2);
    EXPECT_EQ(log.numbers(), (std::vector<long>{2057, 2058, 2059}));
    char* buffer = reinterpret_cast<char*>(1);
    long length = -1;
    EXPECT_EQ(none.saveToBuffer(buffer, length), 0);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 0);
}

TEST(stats_merge, CopyIntoLiveFields) {
    MessageLog log;
    Task one(range(0, 5), "a");
    auto merged = one.statistics();
    // The live fields of another task, one more than the statistics hold.
    auto c = std::make_unique<ZYRCategoricalField>("C", ZYR_FT_CATEGORICAL, nullptr, nullptr);
    auto x = numeric("X", ZYR_FT_NUMERIC, "");
    auto a = numeric("A", ZYR_FT_CONTINUOUS, "nb-buckets 4 lowest-highest-limits 0 100");
    auto extra = numeric("E", ZYR_FT_CONTINUOUS, "");
    extra->initStatistics();
    ZYRArray<ZYRNumericField*> cont(nullptr, 2);
    cont.addAsLast(a.get());
    cont.addAsLast(extra.get());
    ZYRArray<ZYRField*> discr(nullptr, 2);
    discr.addAsLast(c.get());
    discr.addAsLast(x.get());
    EXPECT_EQ(merged->updateFields(&cont, &discr), 0);
    EXPECT_EQ(log.numbers(), std::vector<long>{2093});
    EXPECT_EQ(a->getContinuousStatistics()->getValidValues(), 5);
    EXPECT_EQ(c->getDiscreteStatistics()->getFrequency(0), 5);
    EXPECT_EQ(x->getNbValues(), 5);
    EXPECT_EQ(extra->getContinuousStatistics()->getValidValues(), 0) << "keeps its own";

    // A live field of another name: 2096.
    auto renamed =
        std::make_unique<ZYRCategoricalField>("Other", ZYR_FT_CATEGORICAL, nullptr, nullptr);
    ZYRArray<ZYRField*> wrong(nullptr, 3);
    wrong.addAsLast(a.get());
    wrong.addAsLast(renamed.get());
    wrong.addAsLast(x.get());
    MessageLog renamedLog;
    EXPECT_EQ(merged->updateFields(&wrong), -2);
    EXPECT_EQ(renamedLog.numbers().back(), 2096);
}

TEST(stats_merge, SingleTaskExchangesAnswerSilently) {
    MessageLog log;
    Task one(range(0, 5), "a");
    auto mine = one.statistics();
    EXPECT_EQ(mine->gatherMergeStatsFromSlaves(0, 0, 1), -2);
    EXPECT_EQ(mine->sendStatsToMaster(0), -2);
    EXPECT_EQ(mine->broadcastMergedStats(0), -2);
    EXPECT_EQ(ZYRFieldsStatistics::receiveMergedStats(0), nullptr);
    EXPECT_EQ(ZYRFieldsStatistics::allgatherMergeStatsNew(mine.get(), 0, 1, 1), nullptr);
    EXPECT_EQ(ZYRFieldsStatistics::gatherMergeOtherStats(0, 1, 1), nullptr);
    EXPECT_EQ(ZYRFieldsStatistics::gatherMergeNewStatsFromSlaves(0, 0, 1), nullptr);
    EXPECT_TRUE(log.numbers().empty());
}

TEST(stats_merge, LoadedStatisticsTakeTheFlagsThatTravelled) {
    MessageLog log;
    // S collects its buckets in the second pass; once they were made absolute
    // its configuration alone would imply first-pass buckets.
    auto s = numeric("S", ZYR_FT_CONTINUOUS, "bucket-width 1 width-unit stand-dev");
    auto a = numeric("A", ZYR_FT_CONTINUOUS, "nb-buckets 2 lowest-highest-limits 0 10");
    for (auto* f : {s.get(), a.get()}) {
        f->initStatistics();
        for (double v : {2.0, 4.0, 6.0, 8.0}) {
            f->setValue(v);
            f->updateContStatistics();
        }
        f->completeContStatistics();
        for (double v : {2.0, 4.0, 6.0, 8.0}) {
            f->setValue(v);
            f->updateContStatistics2();
        }
        f->completeContStatistics2();
    }
    ZYRArray<ZYRNumericField*> cont(nullptr, 2);
    cont.addAsLast(a.get());
    cont.addAsLast(s.get());
    short rc = -1;
    ZYRFieldsStatistics own(rc, &cont, nullptr);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(own.getContinuousFlags()->get(1), 0);
    std::string text = textOf(own);

    auto flagOf = [](const ZYRFieldsStatistics& st, long j) {
        return st.getContinuousFields()->get(j)->getContinuousStatistics()->isFreqInFirstPass();
    };
    // The buffer constructor restores the flags.
    ZYRFieldsStatistics received(rc, text.c_str());
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(flagOf(received, 0), 1);
    EXPECT_EQ(flagOf(received, 1), 0);

    // A plain load does not; the copy into live fields does.
    ZYRFieldsStatistics plain;
    ASSERT_EQ(plain.loadFromBuffer(text.c_str()), 0);
    auto liveS = numeric("S", ZYR_FT_CONTINUOUS, "bucket-width 1 width-unit stand-dev");
    auto liveA = numeric("A", ZYR_FT_CONTINUOUS, "nb-buckets 2 lowest-highest-limits 0 10");
    ZYRArray<ZYRNumericField*> live(nullptr, 2);
    live.addAsLast(liveA.get());
    live.addAsLast(liveS.get());
    ASSERT_EQ(plain.updateFields(&live, nullptr), 0);
    EXPECT_EQ(flagOf(plain, 1), 0);
    EXPECT_EQ(liveA->getContinuousStatistics()->isFreqInFirstPass(), 1);
    EXPECT_EQ(liveS->getContinuousStatistics()->isFreqInFirstPass(), 0);
    EXPECT_EQ(liveS->getContinuousStatistics()->getSumOfFrequencies(1), 4);
    EXPECT_TRUE(log.numbers().empty());
}
