// The ordered-by field of a regression orders numeric values by value and
// categorical values by text, over a flat file and a relational table
// alike: with keys from -20 to 19 (whose text order puts "-1" before
// "-20" and " 5" before "19") and with a categorical key, a shuffled flat
// file and a table give the constant, slope and Durbin-Watson figure of the
// same rows read in that order.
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

// Trains Y on X over the same forty rows in several orders and compares the figures loaded back
// from the saved results. Flat files already sorted by value, by key text and by label, trained
// without an ordered-by field, give the figures to expect. A shuffled file and the table filled in
// SetUp are then trained with T or C as the ordered-by field and have to match the sorted file of
// that order. The data objects and the training live in the mining base that SetUp creates last,
// so they can be made only after it.
constexpr const char* cvTable = "STATVALORD";

// (T, C, X, Y): the error of Y on X follows T, so the residuals are
// correlated in T order and the Durbin-Watson figure shows the order; C is
// a label whose text order is another permutation of the rows.
struct Row {
    int t;
    std::string c;
    int x;
    double y;
};

// Returns the rows in ascending T, from -20 to 19. As 17 and 40 share no factor, the forty labels
// c00 to c39 are all different: k = 1 gives c17 and k = 3 gives 51 % 40, so c11. No tie can
// therefore leave an order open, by T or by C.
std::vector<Row> rows() {
    std::vector<Row> out;
    for (int k = 0; k < 40; ++k) {
        Row r;
        r.t = k - 20;
        char label[8];
        std::snprintf(label, sizeof label, "c%02d", (k * 17) % 40);
        r.c = label;
        r.x = (k * 7) % 11;
        char y[32];
        // Y goes through its six-decimal text, so the value kept here is the one that the flat
        // file and the INSERT statement write out again with the same precision.
        std::snprintf(y, sizeof y, "%.6f", 2.0 * r.x + std::sin(r.t / 3.0));
        r.y = std::stod(y);
        out.push_back(r);
    }
    return out;
}

// NAN marks a figure that was never read; every comparison with it is false, so a training that
// stopped early fails the checks instead of passing with a plausible zero.
struct Figures {
    double constant = NAN;
    double slope = NAN;
    double durbinWatson = NAN;
};

class StatOrderedByValue : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ZYRData::registerLoaders();
        zyrRegisterStatisticsLoaders();
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        ZYRBase::cvVantraUserId = "ZYRTEST";
        ZYRBase::cvVantraPassword = vantraPassword();
        ASSERT_TRUE(db_.connect("ZYRDB").ok());
        // Clears a table left by an earlier run, which would make CREATE TABLE fail. The outcome
        // is not checked, as there may be nothing to drop.
        drop();
        ASSERT_TRUE(db_.exec(std::string("CREATE TABLE \"ZYRTEST\".\"") + cvTable +
                             "\" (\"T\" INTEGER, \"C\" VARCHAR(8), \"X\" INTEGER, \"Y\" "
                             "DOUBLE PRECISION) IN \"ZYRTS\"")
                        .ok());
        // Stored in a shuffled order.
        std::vector<Row> all = rows();
        // 13 shares no factor with 40, so each row is stored exactly once; k = 1 stores row 13,
        // whose T is -7.
        for (int k = 0; k < 40; ++k) {
            const Row& r = all[static_cast<size_t>((k * 13) % 40)];
            char y[32];
            std::snprintf(y, sizeof y, "%.6f", r.y);
            ASSERT_TRUE(db_.exec(std::string("INSERT INTO \"ZYRTEST\".\"") + cvTable +
                                 "\" VALUES (" + std::to_string(r.t) + ", '" + r.c + "', " +
                                 std::to_string(r.x) + ", " + y + ")")
                            .ok());
        }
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
        fields["T"] = new ZYRDataField(rc, "T", 4);
        // C takes type 0 where the other fields take 4, the same codes as in overFile, so that
        // both sources describe the fields alike.
        fields["C"] = new ZYRDataField(rc, "C", 0);
        fields["X"] = new ZYRDataField(rc, "X", 4);
        fields["Y"] = new ZYRDataField(rc, "Y", 4);
        ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", cvTable, fields);
        zyrDeleteFields(fields);
        EXPECT_EQ(rc, 0);
        ZYRDataTable dataTable(rc, &table, {});
        ZYRData* object = nullptr;
        EXPECT_EQ(ZYRData::createObject("DB", base_, dataTable, 0, object), 0) << number();
        return object;
    }
    ZYRData* overFile(const std::string& name, const std::vector<Row>& in) {
        std::string text;
        for (const Row& r : in) {
            char line[64];
            // The format and the column ranges passed below must change together: T fills columns
            // 1 to 4, C 6 to 9, X 10 to 13 and Y 15 to 26, with blanks at 5 and 14.
            std::snprintf(line, sizeof line, "%4d %-4s%4d %12.6f\n", r.t, r.c.c_str(), r.x, r.y);
            text += line;
        }
        ZYRDataTable table =
            zyrTestFlatTable(root_ + "/" + name + ".dat", text,
                             {{"T", 4, 1, 4}, {"C", 0, 6, 9}, {"X", 4, 10, 13}, {"Y", 4, 15, 26}});
        ZYRData* object = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, table, 0, object), 0) << number();
        return object;
    }
    // Runs one regression and reads its figures from the result file, which it finds through the
    // result name set before the start. An empty orderedBy names no ordering field. The checks are
    // EXPECT ones because ASSERT needs a function returning void; where an object is missing, the
    // early return hands back NAN figures.
    Figures train(const std::string& name, ZYRData* in, const ZYRStringList& orderedBy) {
        Figures f;
        ZYRStatLinearRegression* lin = nullptr;
        EXPECT_EQ(ZYRStatLinearRegression::createObject(name, base_, in, {}, orderedBy,
                                                        ZYR_USE_TRAINING, nullptr, {}, "Y", {"X"},
                                                        0, 0.95, 1, "", lin),
                  0)
            << number();
        if (lin == nullptr)
            return f;
        EXPECT_EQ(lin->setResultName(name + " result", 0), 0);
        EXPECT_EQ(lin->start(1, 0, 0), 0) << name << " " << number() << " " << insert();
        ZYRResult* named = nullptr;
        ZYRGetElement(base_, name + " result", named);
        if (named == nullptr)
            return f;
        short rc = 0;
        ZYRStatLinearRegressionResult result(rc, named->getFileName().c_str(), ZYR_USE_TRAINING);
        EXPECT_EQ(result.load(), 0) << name;
        if (ZYRStatLinRegTable* table = result.getLinRegTable()) {
            double error = 0;
            table->getConstant(f.constant, error);
            // X is the only independent variable, so its coefficient is at index 0.
            f.slope = table->getRegressionCoefficient(0);
        }
        long lag = 0;
        result.getDurbinWatsonProbability(lag, f.durbinWatson);
        EXPECT_EQ(lag, 1) << name;
        return f;
    }

    // Stays null when SetUp stops at a failed assertion; TearDown still runs then, and deleting
    // null does nothing.
    ZYRMiningBase* base_ = nullptr;
    VantraTestConnection db_;
};

// Constant and slope are compared relative to their size, the Durbin-Watson figure by an absolute
// margin. A NAN on either side fails.
void expectSame(const Figures& got, const Figures& want, const std::string& what) {
    EXPECT_NEAR(got.constant, want.constant, 1e-9 * std::fabs(want.constant)) << what;
    EXPECT_NEAR(got.slope, want.slope, 1e-9 * std::fabs(want.slope)) << what;
    EXPECT_NEAR(got.durbinWatson, want.durbinWatson, 1e-9) << what;
}

TEST_F(StatOrderedByValue, NumericKeysByValueAndCategoricalKeysByText) {
    std::vector<Row> byValue = rows();
    std::vector<Row> byText = byValue;
    // The order of the key's characters, as a character sort gives it.
    std::sort(byText.begin(), byText.end(), [](const Row& a, const Row& b) {
        // Padded to four characters, a blank sorts before a minus sign and that before a digit.
        // The order is thus 0 to 9, -1 to -9, 10 to 19, then -10 to -20, far from the order by
        // value.
        char ta[8], tb[8];
        std::snprintf(ta, sizeof ta, "%4d", a.t);
        std::snprintf(tb, sizeof tb, "%4d", b.t);
        return std::string(ta) < std::string(tb);
    });
    std::vector<Row> byLabel = byValue;
    // The two-digit labels sort as text just as their numbers do; the first three rows are c00,
    // c01 and c02, with T at -20, 13 and 6.
    std::sort(byLabel.begin(), byLabel.end(), [](const Row& a, const Row& b) { return a.c < b.c; });
    std::vector<Row> shuffled;
    // Again a full permutation, with another step than the table's: k = 1 takes row 29, whose T is
    // 9.
    for (int k = 0; k < 40; ++k)
        shuffled.push_back(byValue[static_cast<size_t>((k * 29) % 40)]);

    const Figures value = train("Value", overFile("Value", byValue), {});
    const Figures text = train("Text", overFile("Text", byText), {});
    const Figures label = train("Label", overFile("Label", byLabel), {});
    ASSERT_TRUE(std::isfinite(value.durbinWatson));
    // The test means something only where the orders give other figures.
    ASSERT_GT(std::fabs(text.durbinWatson - value.durbinWatson), 1e-3);
    ASSERT_GT(std::fabs(label.durbinWatson - value.durbinWatson), 1e-3);

    ZYRData* file = overFile("Shuffled", shuffled);
    // One data object serves both runs, so the order has to come from each run's ordered-by field;
    // an order kept from the T run would show in the C run.
    expectSame(train("File by T", file, {"T"}), value, "shuffled file ordered by T");
    expectSame(train("File by C", file, {"C"}), label, "shuffled file ordered by C");
    ZYRData* table = overTable();
    expectSame(train("Table by T", table, {"T"}), value, "table ordered by T");
    expectSame(train("Table by C", table, {"C"}), label, "table ordered by C");
}

} // namespace
