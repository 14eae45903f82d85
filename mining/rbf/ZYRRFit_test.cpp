// The fit loop over a real chain: the pass limit stops it after one weight
// and one statistics pass, the weights lower the training error below that
// of the bare mean, and the stop messages come in the loop's order.
#include "mining/rbf/ZYRRRBFControl.h"

#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRRegionModel.h"
#include "mining/rbf/ZYRRStatus.h"
#include "tests/rbf/rbf_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using zyrtest::RbfRun;
using zyrtest::RbfSetup;

namespace {

// 300 records: y rises with x1 up to 50, falls after it, plus x2 / 10.
RbfSetup synthetic() {
    RbfSetup s;
    for (int i = 0; i < 300; ++i) {
        const int x1 = (i * 37) % 100;
        const int x2 = (i * 11) % 50;
        const int y = (x1 < 50 ? x1 : 100 - x1) + x2 / 10;
        char line[32];
        std::snprintf(line, sizeof line, "%3d %3d %3d\n", x1, x2, y);
        s.data += line;
    }
    s.reclen = 12;
    s.fields = "datafields 3\nx1\ncont single 1 1 3\nx2\ncont single 1 5 7\ny\ncont single 1 9 11";
    s.active = {"x1", "x2"};
    s.predicted = "y";
    return s;
}

} // namespace

TEST(rbf_fit, PassLimitStopsAfterOneWeightAndStatisticsPass) {
    RbfRun run;
    ASSERT_GE(run.start(synthetic()), 0);
    ZYRRRBFModel& m = *run.model;
    ASSERT_EQ(m.doPrePass(), 0);
    m.ivMinPasses = 2;
    m.ivMaxPasses = 2;
    m.ivMaxCenters = 8;
    m.ivAccuracy = 0.0;
    ZYRRRBFControl control;
    ASSERT_EQ(control.doInitialDecomposition(), 0);
    const long passesBefore = m.ivPassCounter;
    ASSERT_EQ(control.fit(), 0);
    EXPECT_EQ(m.ivPassCounter, passesBefore + 2);

    const std::vector<long> n = run.numbers();
    const auto at = [&n](long number) { return std::find(n.begin(), n.end(), number); };
    ASSERT_NE(at(3252), n.end());
    ASSERT_NE(at(3239), n.end());
    EXPECT_LT(at(3252), at(3239));
    EXPECT_EQ(std::count(n.begin(), n.end(), 3252), 1);
    EXPECT_NE(run.lineOf(3252).find('3'), std::string::npos) << run.lineOf(3252);
    EXPECT_NE(run.lineOf(3239).find('2'), std::string::npos) << run.lineOf(3239);
    EXPECT_EQ(at(3240), n.end());
    EXPECT_EQ(at(3241), n.end());

    // Weights of the fitted regions beat the mean alone on the training
    // records (every third record is a test record).
    double sse = 0.0;
    double mean = m.ivPredictedMean;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 2) {
            continue;
        }
        const int x1 = (i * 37) % 100;
        const int x2 = (i * 11) % 50;
        const double t = (x1 < 50 ? x1 : 100 - x1) + x2 / 10 - mean;
        sse += t * t;
    }
    ZYRRRegion* root = control.pivRegionModel->pivRootRegion;
    EXPECT_GT(root->ivTrainSumE2, 0.0);
    EXPECT_LT(root->ivTrainSumE2, 0.9 * sse);
    bool weighted = false;
    for (long i = 0; i < control.pivRegionModel->pivRegionList->numberOfElements(); ++i) {
        weighted = weighted || control.pivRegionModel->pivRegionList->get(i)->ivWeight != 0.0;
    }
    EXPECT_TRUE(weighted);
}

TEST(rbf_fit, RegionLimitAndPassLimitInOneIteration) {
    RbfRun run;
    ASSERT_GE(run.start(synthetic()), 0);
    ZYRRRBFModel& m = *run.model;
    ASSERT_EQ(m.doPrePass(), 0);
    m.ivMinPasses = 2;
    m.ivMaxPasses = 2;
    m.ivAccuracy = 0.0;
    ZYRRRBFControl control;
    ASSERT_EQ(control.doInitialDecomposition(), 0);
    // The decomposition leaves the region list at its limit.
    m.ivMaxCenters = control.pivRegionModel->pivRegionList->numberOfElements();
    ASSERT_EQ(control.fit(), 0);
    const std::vector<long> n = run.numbers();
    EXPECT_EQ(std::count(n.begin(), n.end(), 3239), 1);
    EXPECT_EQ(std::count(n.begin(), n.end(), 3240), 1);
    EXPECT_NE(run.lineOf(3240).find(std::to_string(m.ivMaxCenters)), std::string::npos)
        << run.lineOf(3240);
    EXPECT_EQ(std::count(n.begin(), n.end(), 3252), 1) << "no further pass after the stop";
}
