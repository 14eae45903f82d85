// The RBF model's own operations over real inputs and members: the fit
// defaults, the training filter, the reading state of a pass, the predicted
// field checks, and the progress of a pass.
#include "mining/rbf/ZYRRRBFModel.h"

#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/rbf/ZYRRStatus.h"
#include "mining/rbf/ZYRRTrainingFilter.h"
#include "tests/rbf/rbf_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zyrtest::MessageLog;
using zyrtest::RbfRun;
using zyrtest::RbfSetup;

namespace {

// Four continuous active fields a .. d and the target y; a holds the record
// number, blanks are missing values.
const char* kFour = "datafields 5\na\ncont single 1 1 3\nb\ncont single 1 5 7\n"
                    "c\ncont single 1 9 11\nd\ncont single 1 13 15\ny\ncont single 1 17 19";
const char* kFourData = "  1               5\n"
                        "  2   1           6\n"
                        "  3   1   1   1    \n"
                        "  4   1   1   1   7\n"
                        "  7   1   1   1   8\n";

} // namespace

TEST(rbf_model, ComputeDefaultsTable) {
    struct Case {
        long N, size, minP, maxP, centres;
        double accuracy;
        short rc;
        long wantSize, wantMin, wantMax, wantCentres;
        std::vector<long> messages;
        std::vector<std::string> inserts;
    } cases[] = {
        {1000, 0, 0, 0, 0, 0.0, 0, 15, 2, 3, 8, {3210}, {"15"}},
        {1000, 0, 0, 0, 0, 0.1, 0, 15, 2, 7, 128, {3210}, {"15"}},
        {1000, 15, 5, 3, 4, 0.0, 0, 15, 2, 3, 4, {3211}, {"32", "2"}},
        {1000, 15, 7, 10, 32, 0.0, 0, 15, 4, 10, 32, {3211}, {"128", "4"}},
        {1000, 15, 2, 1, 8, 0.0, 0, 15, 2, 2, 8, {3209}, {"2"}},
        {2, 0, 0, 0, 0, 0.0, -2, 0, 0, 0, 0, {3220}, {"2", "46"}},
        {40, 15, 2, 3, 8, 0.0, 0, 15, 2, 3, 8, {3220}, {"40", "46"}},
        {1000, 1, 3, 3, 8, 0.0, 0, 2, 3, 3, 8, {3210}, {"2"}},
    };
    for (const Case& c : cases) {
        MessageLog log;
        ZYRRRBFModel m;
        pRBFModel = &m;
        m.ivPrePassRecords = c.N;
        m.ivContCount = 3;
        m.ivDiscrCount = 0;
        m.ivInCount = 200;
        m.ivOutCount = 100;
        m.ivMinRegionSize = c.size;
        m.ivMinPasses = c.minP;
        m.ivMaxPasses = c.maxP;
        m.ivMaxCenters = c.centres;
        m.ivAccuracy = c.accuracy;
        const std::string name = "N " + std::to_string(c.N) + " centres " +
                                 std::to_string(c.centres) + " min " + std::to_string(c.minP);
        EXPECT_EQ(m.computeDefaults(), c.rc) << name;
        EXPECT_EQ(log.numbers(), c.messages) << name;
        for (const std::string& ins : c.inserts) {
            EXPECT_NE(log.lineOf(c.messages[0]).find(ins), std::string::npos) << name;
        }
        if (c.rc == 0) {
            EXPECT_EQ(m.ivMinRegionSize, c.wantSize) << name;
            EXPECT_EQ(m.ivMinPasses, c.wantMin) << name;
            EXPECT_EQ(m.ivMaxPasses, c.wantMax) << name;
            EXPECT_EQ(m.ivMaxCenters, c.wantCentres) << name;
        }
        pRBFModel = nullptr;
    }
}

// Which records the training filter passes, by use mode, and its counting.
TEST(rbf_model, TrainingFilterPasses) {
    struct Case {
        const char* mode;
        std::vector<double> passed;
    } cases[] = {
        {"training", {2, 4, 7}},
        {"test", {2, 4, 7}},
        {"application", {1, 2, 3, 4, 7}},
    };
    for (const Case& c : cases) {
        RbfRun run;
        RbfSetup s;
        s.data = kFourData;
        s.reclen = 20;
        s.fields = kFour;
        s.active = {"a", "b", "c", "d"};
        s.predicted = "y";
        s.useMode = c.mode;
        s.output = {"a"};
        ASSERT_GE(run.start(s), 0) << c.mode;
        ZYRRTrainingFilter* f = run.model->pivTrainingFilter;
        ASSERT_NE(f, nullptr);
        ZYRNumericField* a = run.model->pivDataSourceInput->findNumField("a");
        gvRecordNumber = 0;
        std::vector<double> seen;
        while (f->getNextRecord()) {
            seen.push_back(a->getRealValue());
        }
        EXPECT_EQ(seen, c.passed) << c.mode;
        EXPECT_EQ(gvRecordNumber, 5) << "every record read from below counts";
        EXPECT_EQ(f->skipRecord(0), 1);
        EXPECT_EQ(f->skipRecord(-3), 1);
        // Opening again over an opened input starts from the first record.
        EXPECT_EQ(f->open(), 0);
        ASSERT_EQ(f->getNextRecord(), 1);
        EXPECT_EQ(a->getRealValue(), c.passed[0]) << c.mode;
    }
}

// Outlier treatment 2 marks a value at the upper limit missing; treatment 3
// keeps it and clips a value above the limit.
TEST(rbf_model, OutlierTreatmentsAtTheUpperLimit) {
    RbfRun run;
    RbfSetup s;
    s.data = kFourData;
    s.reclen = 20;
    s.fields = kFour;
    s.active = {"a", "b"};
    s.predicted = "y";
    ASSERT_GE(run.start(s), 0);
    ZYRRRBFModel& m = *run.model;
    ZYRNumericField* a = m.pivDataSourceInput->findNumField("a");
    a->setStatistics(ZYRContinuousStatistics(10, 0.0, 0.0, 4.0, ZYR_WU_ABSOLUTE));
    for (const char* other : {"b", "y"}) {
        m.pivDataSourceInput->findNumField(other)->setStatistics(
            ZYRContinuousStatistics(10, 0.0, 0.0, 100.0, ZYR_WU_ABSOLUTE));
    }
    ASSERT_EQ(m.pivOutlierFields->find(a) >= 0, true);

    m.ivOutlierTreatment = 2;
    std::vector<std::pair<double, int>> seen;
    while (m.pivTrainingFilter->getNextRecord()) {
        double v = 0.0;
        const int valid = a->getRealValue(v);
        seen.push_back({v, valid});
    }
    // a = 4 equals the upper limit: an outlier here, as 7 above it.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], std::make_pair(1.0, 1));
    EXPECT_EQ(seen[1], std::make_pair(2.0, 1));
    EXPECT_EQ(seen[2].second, 0);
    EXPECT_EQ(seen[3].second, 0);

    m.ivOutlierTreatment = 3;
    ASSERT_EQ(m.pivTrainingFilter->open(), 0);
    std::vector<double> clipped;
    while (m.pivTrainingFilter->getNextRecord()) {
        double v = 0.0;
        ASSERT_EQ(m.checkOutlierTreatment(a, v), 1);
        clipped.push_back(v);
    }
    EXPECT_EQ(clipped, (std::vector<double>{1.0, 2.0, 4.0, 4.0}));
}

// The state of an input that gave no record decides: the end of the data is
// 1, anything else a read error.
TEST(rbf_model, ReadConditionByState) {
    RbfRun run;
    RbfSetup s;
    s.data = kFourData;
    s.reclen = 20;
    s.fields = kFour;
    s.active = {"a", "b"};
    s.predicted = "y";
    ASSERT_GE(run.start(s), 0);
    ZYRDataInput* source = run.model->pivDataSourceInput;
    EXPECT_EQ(source->getState(), 0);
    EXPECT_EQ(checkReadCondition(source), 2);
    EXPECT_TRUE(run.has(3203));
    while (source->getNextRecord()) {
    }
    EXPECT_EQ(checkReadCondition(source), 1);
    source->close();
    EXPECT_EQ(checkReadCondition(source), 2);
    EXPECT_TRUE(run.has(3204));
}

// A predicted field without any value is refused by the field checks.
TEST(rbf_model, PredictedFieldWithoutValues) {
    RbfRun run;
    RbfSetup s;
    s.data = kFourData;
    s.reclen = 20;
    s.fields = kFour;
    s.active = {"a", "b"};
    s.predicted = "y";
    ASSERT_GE(run.start(s), 0);
    ZYRNumericField* y = run.model->pivDataSourceInput->findNumField("y");
    y->setStatistics(ZYRContinuousStatistics(10, 0.0, 0.0, 1.0, ZYR_WU_ABSOLUTE));
    EXPECT_EQ(run.model->deleteInvalidFields(), -2);
    EXPECT_NE(run.lineOf(3271).find("y"), std::string::npos);
}

// The missing flags and the effective dimension of the current record.
TEST(rbf_model, EffectiveDimensions) {
    RbfRun run;
    RbfSetup s;
    s.data = kFourData;
    s.reclen = 20;
    s.fields = kFour;
    s.active = {"a", "b", "c"};
    s.predicted = "y";
    ASSERT_GE(run.start(s), 0);
    ZYRRRBFModel& m = *run.model;
    m.computeVectorSize();
    ASSERT_EQ(m.ivVectorSize, 3);
    ASSERT_EQ(m.pivDataSourceInput->getNextRecord(), 1);
    m.setEffectiveDimensions();
    EXPECT_EQ(m.ivEffectiveDimension, 1);
    EXPECT_EQ(m.pivMissingFlags->get(0), 0);
    EXPECT_EQ(m.pivMissingFlags->get(1), 1);
    EXPECT_EQ(m.pivMissingFlags->get(2), 1);
}

// Progress moves only in steps above 0.01, and never with no records
// expected.
TEST(rbf_model, ProgressSteps) {
    MessageLog log;
    gvProgress = 0.0;
    gvNumberOfRecords = 1000;
    gvRecordNumber = 10;
    checkProgressIndicator();
    EXPECT_EQ(gvProgress, 0.0) << "a step of exactly 0.01 is not written";
    gvRecordNumber = 11;
    checkProgressIndicator();
    EXPECT_DOUBLE_EQ(gvProgress, 0.011);
    gvRecordNumber = 20;
    checkProgressIndicator();
    EXPECT_DOUBLE_EQ(gvProgress, 0.011);
    gvNumberOfRecords = 0;
    gvRecordNumber = 500;
    checkProgressIndicator();
    EXPECT_DOUBLE_EQ(gvProgress, 0.011);
}
