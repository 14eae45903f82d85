// The statistics pass over a real chain after the pre-pass: a decomposition
// pass counts training records and computes no errors; a fit pass over all
// records gives test records test errors only; missing values are counted
// as records, never as values.
#include "mining/rbf/ZYRRRBFControl.h"

#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRRegionModel.h"
#include "mining/rbf/ZYRRStatus.h"
#include "tests/rbf/rbf_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using zyrtest::RbfRun;
using zyrtest::RbfSetup;

TEST(rbf_control, StatisticsPass) {
    // x = i, z = i but missing in every fifth record, y = 2 i; every third
    // record is a test record.
    std::string data;
    long trainMissing = 0;
    double mean = 0.0;
    for (int i = 1; i <= 30; ++i) {
        char line[32];
        const bool missing = i % 5 == 0;
        if (missing) {
            std::snprintf(line, sizeof line, "%3d     %3d\n", i, 2 * i);
        } else {
            std::snprintf(line, sizeof line, "%3d %3d %3d\n", i, i, 2 * i);
        }
        data += line;
        const bool train = (i - 1) % 3 != 2;
        trainMissing += train && missing ? 1 : 0;
        mean += train ? 2.0 * i / 20 : 0.0;
    }
    RbfRun run;
    RbfSetup s;
    s.data = data;
    s.reclen = 12;
    s.fields = "datafields 3\nx\ncont single 1 1 3\nz\ncont single 1 5 7\ny\ncont single 1 9 11";
    s.active = {"x", "z"};
    s.predicted = "y";
    ASSERT_GE(run.start(s), 0);
    ZYRRRBFModel& m = *run.model;
    ASSERT_EQ(m.doPrePass(), 0);
    EXPECT_DOUBLE_EQ(m.ivPredictedMean, mean);

    m.ivMinPasses = 2;
    ZYRRRBFControl control;
    control.pivRegionModel = new ZYRRRegionModel();
    ZYRRRegion* root = control.pivRegionModel->pivRootRegion;
    ASSERT_EQ(control.prepareForStatistics(0), 0);
    EXPECT_EQ(root->ivTrainCount, 20);
    EXPECT_EQ(root->ivTestCount, 0);
    EXPECT_EQ(root->ivTrainSumE2, 0.0) << "a decomposition pass computes no errors";
    EXPECT_EQ(root->ivCount, 20.0);
    const ZYRContinuousStatistics* z = root->pivContActStats->get(1);
    EXPECT_EQ(z->getTotalFrequency(), 20);
    EXPECT_EQ(z->getValidValues(), 20 - trainMissing);
    EXPECT_EQ(root->pivCrossSums->numberOfElements(), 2);

    // A fit pass over all records; the root carries weight 0, so every
    // prediction is 0 and every error the negated target.
    m.pivInputChain = m.pivSampleFilter;
    m.pivSampleFilter->getAll(1);
    root->pivVarianceVector->replaceAtPosition(0, 1.0);
    root->pivVarianceVector->replaceAtPosition(1, 1.0);
    const double crossBefore = root->pivCrossSums->get(0);
    ASSERT_EQ(control.prepareForStatistics(2), 0);
    EXPECT_EQ(root->ivTrainCount, 20);
    EXPECT_EQ(root->ivTestCount, 10);
    double sse = 0.0;
    double sseTrain = 0.0;
    for (int i = 1; i <= 30; ++i) {
        const double t = 2.0 * i - mean;
        ((i - 1) % 3 == 2 ? sse : sseTrain) += t * t;
    }
    EXPECT_NEAR(root->testSquaredErrorSum(), sse, 1e-9);
    EXPECT_NEAR(root->ivTrainSumE2, sseTrain, 1e-9);
    EXPECT_EQ(root->pivErrorStats->getTotalFrequency(), 20);
    // Test records add nothing to the region statistics.
    EXPECT_EQ(root->ivCount, 40.0);
    EXPECT_DOUBLE_EQ(root->pivCrossSums->get(0), 2 * crossBefore);
}
