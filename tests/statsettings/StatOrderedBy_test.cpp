// The ordered-by fields of statistics settings set the order in which the
// statistics program reads a flat file: a regression over a shuffled file
// with "t" as its ordered-by field gives the figures of the file sorted by
// t, Durbin-Watson included, and without it the order shows.
#include "api/statistics/ZYRStatLinearRegression.h"
#include "api/statistics/ZYRStatisticsLoaders.h"

#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "stats/result/ZYRStatLinRegTable.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct Figures {
    double constant = 0;
    double slope = 0;
    long lag = 0;
    double durbinWatson = 0;
};

class StatOrderedBy : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ZYRData::registerLoaders();
        zyrRegisterStatisticsLoaders();
        ASSERT_EQ(ZYRMiningBase::createObject("ORDER", base_), 0);
    }
    void TearDown() override {
        delete base_;
        ZYRMiningBaseTest::TearDown();
    }
    // Forty records "t x y" with residuals that follow each other in t; in
    // t order, or shuffled by a fixed permutation of t.
    static std::string records(bool shuffled) {
        std::string text;
        for (int k = 1; k <= 40; ++k) {
            const int t = shuffled ? (k * 17) % 41 : k;
            const int x = t % 7;
            char line[64];
            std::snprintf(line, sizeof line, "%4d %4d %12.6f\n", t, x, 2.0 * x + std::sin(t / 3.0));
            text += line;
        }
        return text;
    }
    Figures regression(const std::string& name, bool shuffled, const ZYRStringList& orderedBy) {
        Figures f;
        ZYRDataTable table = zyrTestFlatTable(root_ + "/" + name + ".dat", records(shuffled),
                                              {{"t", 4, 1, 4}, {"x", 4, 6, 9}, {"y", 4, 11, 22}});
        ZYRData* in = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, table, 0, in), 0) << number();
        ZYRStatLinearRegression* lin = nullptr;
        EXPECT_EQ(ZYRStatLinearRegression::createObject(name + " fit", base_, in, {}, orderedBy,
                                                        ZYR_USE_TRAINING, nullptr, {}, "y", {"x"},
                                                        0, 0.95, 1, "", lin),
                  0)
            << number();
        if (lin == nullptr)
            return f;
        EXPECT_EQ(lin->setResultName(name + " result", 0), 0);
        EXPECT_EQ(lin->start(1, 0, 0), 0) << number();
        ZYRResult* named = nullptr;
        ZYRGetElement(base_, name + " result", named);
        if (named == nullptr)
            return f;
        short rc = 0;
        ZYRStatLinearRegressionResult result(rc, named->getFileName().c_str(), ZYR_USE_TRAINING);
        EXPECT_EQ(result.load(), 0);
        if (ZYRStatLinRegTable* coefficients = result.getLinRegTable()) {
            double error = 0;
            coefficients->getConstant(f.constant, error);
            f.slope = coefficients->getRegressionCoefficient(0);
        }
        result.getDurbinWatsonProbability(f.lag, f.durbinWatson);
        return f;
    }
    ZYRMiningBase* base_ = nullptr;
};

TEST_F(StatOrderedBy, AShuffledFlatFileIsReadInTheOrderedByOrder) {
    const Figures sorted = regression("SORTED", false, {});
    const Figures ordered = regression("ORDERED", true, {"t"});
    const Figures shuffled = regression("SHUFFLED", true, {});
    ASSERT_EQ(sorted.lag, 1);
    EXPECT_NEAR(ordered.constant, sorted.constant, 1e-12);
    EXPECT_NEAR(ordered.slope, sorted.slope, 1e-12);
    EXPECT_EQ(ordered.lag, sorted.lag);
    EXPECT_NEAR(ordered.durbinWatson, sorted.durbinWatson, 1e-12);
    // The coefficients do not depend on the order, the Durbin-Watson
    // figure does.
    EXPECT_NEAR(shuffled.slope, sorted.slope, 1e-9);
    EXPECT_GT(std::fabs(shuffled.durbinWatson - sorted.durbinWatson), 1e-6);
    // The sort driver leaves no sorted copy behind.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
        EXPECT_EQ(entry.path().string().find(".srt."), std::string::npos) << entry.path();
}

} // namespace
