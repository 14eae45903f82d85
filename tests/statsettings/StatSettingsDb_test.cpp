// Statistics settings over a relational table of the database stand-in: a
// linear regression whose rows are stored out of time order and read in the
// order of its ordered-by field gives the Durbin-Watson figure of the same
// rows read from a flat file in time order, and not that of the stored order.
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "api/statistics/ZYRStatLinearRegression.h"
#include "api/statistics/ZYRStatisticsLoaders.h"
#include "stats/result/ZYRStatLinRegTable.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRRulesTestSupport.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* cvTable = "STATORD";

// (T, Y, X): Y follows X with an error that stays positive for the first
// half of the times and negative for the second, so the residuals in time
// order are strongly correlated; the rows are stored in another order.
struct Row {
    long t, y, x;
};
const std::vector<Row> cvStored{{7, 9, 6},   {2, 13, 5}, {11, 16, 10}, {4, 25, 11},
                                {9, 11, 7},  {1, 7, 2},  {12, 19, 11}, {5, 9, 3},
                                {8, 17, 10}, {3, 21, 9}, {10, 5, 4},   {6, 15, 6}};

class StatDatabaseRun : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ZYRData::registerLoaders();
        zyrRegisterStatisticsLoaders();
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        ZYRBase::cvVantraUserId = "ZYRTEST";
        ZYRBase::cvVantraPassword = vantraPassword();
        ASSERT_TRUE(db_.connect("ZYRDB").ok());
        drop();
        ASSERT_TRUE(db_.exec(std::string("CREATE TABLE \"ZYRTEST\".\"") + cvTable +
                             "\" (\"T\" INTEGER, \"Y\" INTEGER, \"X\" INTEGER) IN \"ZYRTS\"")
                        .ok());
        for (const Row& r : cvStored)
            ASSERT_TRUE(db_.exec(std::string("INSERT INTO \"ZYRTEST\".\"") + cvTable +
                                 "\" VALUES (" + std::to_string(r.t) + ", " + std::to_string(r.y) +
                                 ", " + std::to_string(r.x) + ")")
                            .ok());
        ASSERT_TRUE(db_.commit().ok());
        ASSERT_EQ(ZYRMiningBase::createObject("STATS", base_), 0);
    }
    void TearDown() override {
        delete base_;
        drop();
        ZYRMiningBaseTest::TearDown();
    }
    void drop() {
        db_.exec(std::string("DROP TABLE \"ZYRTEST\".\"") + cvTable + "\"");
        db_.commit();
    }
    ZYRData* overTable() {
        ZYRDataFieldSet fields;
        short rc = 0;
        for (const char* name : {"T", "Y", "X"})
            fields[name] = new ZYRDataField(rc, name, 4);
        ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", cvTable, fields);
        zyrDeleteFields(fields);
        EXPECT_EQ(rc, 0);
        ZYRDataTable dataTable(rc, &table, {});
        ZYRData* object = nullptr;
        EXPECT_EQ(ZYRData::createObject("DB", base_, dataTable, 0, object), 0) << number();
        return object;
    }
    // A flat file of the rows in time order, or in their stored order.
    ZYRData* overFile(const std::string& name, bool timeOrder) {
        std::vector<Row> rows = cvStored;
        if (timeOrder)
            std::sort(rows.begin(), rows.end(),
                      [](const Row& a, const Row& b) { return a.t < b.t; });
        std::string text;
        for (const Row& r : rows) {
            char line[32];
            std::snprintf(line, sizeof line, "%4ld%6ld%6ld\n", r.t, r.y, r.x);
            text += line;
        }
        ZYRDataTable table = zyrTestFlatTable(root_ + "/" + name + ".dat", text,
                                              {{"T", 4, 1, 4}, {"Y", 4, 5, 10}, {"X", 4, 11, 16}});
        ZYRData* object = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, table, 0, object), 0) << number();
        return object;
    }
    // Trains Y on X over in, ordered by T, lag 1; the slope and the
    // Durbin-Watson probability of the result.
    void train(const std::string& name, ZYRData* in, double& slope, double& durbinWatson) {
        slope = durbinWatson = NAN;
        ZYRStatLinearRegression* lin = nullptr;
        ASSERT_EQ(ZYRStatLinearRegression::createObject(name, base_, in, {}, {"T"},
                                                        ZYR_USE_TRAINING, nullptr, {}, "Y", {"X"},
                                                        0, 0.95, 1, "", lin),
                  0)
            << number();
        ASSERT_EQ(lin->setResultName(name + " result", 0), 0);
        ASSERT_EQ(lin->start(1, 0, 0), 0) << name << " " << number() << " " << insert();
        ZYRResult* named = nullptr;
        ASSERT_EQ(ZYRGetElement(base_, name + " result", named), 0);
        ASSERT_NE(named, nullptr);
        short rc = 0;
        ZYRStatLinearRegressionResult result(rc, named->getFileName().c_str(), ZYR_USE_TRAINING);
        ASSERT_EQ(rc, 0);
        ASSERT_EQ(result.load(), 0) << name;
        ASSERT_NE(result.getLinRegTable(), nullptr);
        slope = result.getLinRegTable()->getRegressionCoefficient(0);
        long lag = 0;
        result.getDurbinWatsonProbability(lag, durbinWatson);
        EXPECT_EQ(lag, 1) << name;
    }

    ZYRMiningBase* base_ = nullptr;
    VantraTestConnection db_;
};

TEST_F(StatDatabaseRun, OrderedByFieldOrdersTheTable) {
    double tableSlope = 0, tableDw = 0, timeSlope = 0, timeDw = 0, storedSlope = 0, storedDw = 0;
    train("Table", overTable(), tableSlope, tableDw);
    train("Time order", overFile("TimeOrder", true), timeSlope, timeDw);
    train("Stored order", overFile("StoredOrder", false), storedSlope, storedDw);
    // The slope does not depend on the order; the Durbin-Watson figure does.
    EXPECT_NEAR(tableSlope, timeSlope, 1e-12 * std::fabs(timeSlope));
    EXPECT_NEAR(storedSlope, timeSlope, 1e-12 * std::fabs(timeSlope));
    EXPECT_NEAR(tableDw, timeDw, 1e-12);
    // A flat file in another order is sorted by its ordered-by field first.
    EXPECT_NEAR(storedDw, timeDw, 1e-12) << storedDw << " " << timeDw;
}

} // namespace
