// The list members of the data-preparation settings run through the
// executor on the stand-in: their member lines, as the settings write them,
// give the rows of the executor's committed expectations.
#include "api/prep/ZYRAggregateValues.h"
#include "api/prep/ZYRCalculateValues.h"
#include "api/prep/ZYRCleanUpDataSources.h"
#include "api/prep/ZYRConvertToLowercaseOrUppercase.h"
#include "api/prep/ZYRDiscretizationIntoQuantiles.h"
#include "api/prep/ZYRDiscretizationUsingRanges.h"
#include "api/prep/ZYREncodeMissingValues.h"
#include "api/prep/ZYREncodeNonvalidValues.h"
#include "api/prep/ZYRPivotFieldsToRecords.h"
#include "api/prep/ZYRRunSQL.h"
#include "tests/prep/PrepSettingsFixture.h"

namespace {

using namespace prepsettings;

// The tests build small or public input tables, run one settings object at a time on them, and
// compare what it leaves in the database with stored expectation files, row counts or catalog
// entries. Classes that share the usual argument list go through run; the others are created and
// started in the test itself because their arguments differ. Some steps feed later ones: the pivot
// input is also the source for the SQL statement, whose table then carries a view, and both are
// finally dropped. Multi-row results are sorted before comparison, since tables have no row order.
class PrepSettingsMembers : public PrepSettings {
protected:
    // These are the ten settings classes the tests below create, whether through run or directly.
    void registerLoaders() override {
        ZYRAggregateValues::registerLoaders();
        ZYRCalculateValues::registerLoaders();
        ZYRConvertToLowercaseOrUppercase::registerLoaders();
        ZYREncodeMissingValues::registerLoaders();
        ZYRPivotFieldsToRecords::registerLoaders();
        ZYRRunSQL::registerLoaders();
        ZYRCleanUpDataSources::registerLoaders();
        ZYRDiscretizationIntoQuantiles::registerLoaders();
        ZYREncodeNonvalidValues::registerLoaders();
        ZYRDiscretizationUsingRanges::registerLoaders();
    }
    // Creates the object by names on ZYRTEST and runs it, waiting.
    template <class T>
    void run(const std::string& input, const std::string& output, const typename T::Own& own,
             ZYR_OutputType type = 0) {
        // A failed assertion here ends run but not the test that called it, so the comparisons
        // after the call are still carried out and may report further failures.
        T* s = nullptr;
        ASSERT_EQ(T::createObject(output, base_, "ZYRDB", "", "", "ZYRTEST", input, type, "ZYRTEST",
                                  output, 0, "", own, s),
                  0)
            << number();
        ASSERT_EQ(s->start(1, 0, 0), 0) << number();
    }
};

TEST_F(PrepSettingsMembers, AggregateAndCalculate) {
    mtcars("S3_MTCARS");
    uses({"S3_AG", "S3_AGV", "S3_CV"});
    // Each pair is an SQL expression and the column that receives it. Without a grouping field the
    // whole input collapses to one row: 32 cars, and a mean hp of 4694 / 32 = 146.6875.
    const ZYRAggregateValues::Own pairs{{"COUNT(*)", "ROWS"}, {"AVG(\"hp\")", "MEAN_HP"}};
    run<ZYRAggregateValues>("S3_MTCARS", "S3_AG", pairs);
    EXPECT_EQ(sorted(rows("S3_AG")), sorted(expected("expected/agg")));
    // The same pairs are run again with output type 1, so a view must give the same row as the
    // table did.
    run<ZYRAggregateValues>("S3_MTCARS", "S3_AGV", pairs, 1);
    EXPECT_EQ(sorted(rows("S3_AGV")), sorted(expected("expected/agg")));

    run<ZYRCalculateValues>("S3_MTCARS", "S3_CV",
                            {{"\"mpg\" * 2", "MPG2"}, {"UPPER(\"name\")", "uname"}});
    // For Mazda RX4 with mpg 21, MPG2 is 42 and uname is MAZDA RX4.
    EXPECT_EQ(sorted(rows("S3_CV")), sorted(expected("expected/cvl")));
}

TEST_F(PrepSettingsMembers, CaseAndMissingValues) {
    mtcars("S3_RMTCARS");
    airquality("S3_AIRQ");
    uses({"S3_CL", "S3_EM"});
    run<ZYRConvertToLowercaseOrUppercase>("S3_RMTCARS", "S3_CL",
                                          {{"name", 1, "NAME_UC"}, {"name", 0, "name_lc"}});
    // One source field is listed twice, with 1 for upper case and 0 for lower case, so Mazda RX4
    // gives MAZDA RX4 and mazda rx4 while the source column is kept beside them.
    EXPECT_EQ(sorted(rows("S3_CL", "\"name\", \"NAME_UC\", \"name_lc\"")),
              sorted(expected("expected_rows/rows_clu_mtcars")));

    run<ZYREncodeMissingValues>("S3_AIRQ", "S3_EM", {{"Ozone", "0", "Ozone_E"}});
    EXPECT_EQ(sorted(rows("S3_EM")), sorted(expected("expected/emv")));
    // R: sum(is.na(airquality$Ozone)) is 37.
    EXPECT_EQ(rows("S3_EM", "count(*)")[0][0], "153");
    // The replacement goes to the new column only: the 37 rows must still have a NULL in Ozone and
    // carry 0 in Ozone_E. The trailing newline in the expected value belongs to the text form of
    // the result.
    EXPECT_EQ(db_.exec("SELECT count(*) FROM \"ZYRTEST\".\"S3_EM\" WHERE \"Ozone\" IS NULL AND "
                       "\"Ozone_E\" = 0")
                  .text(),
              "37\n");
}

TEST_F(PrepSettingsMembers, PivotRunSQLAndCleanUp) {
    loadCsv("S3_IRIS",
            "\"Sepal.Length\" DOUBLE, \"Sepal.Width\" DOUBLE, \"Petal.Length\" DOUBLE, "
            "\"Petal.Width\" DOUBLE, \"Species\" VARCHAR(20)",
            "iris");
    uses({"S3_IRISID", "S3_PV", "S3_SQLT", "S3_SQLV"});
    sql("CREATE TABLE \"ZYRTEST\".\"S3_IRISID\" (\"ID\" INTEGER, \"Sepal.Length\" DOUBLE, "
        "\"Sepal.Width\" DOUBLE, \"Petal.Length\" DOUBLE, \"Petal.Width\" DOUBLE)");
    // The iris data has no key and even contains equal rows, so each row gets a number to tie its
    // four pivoted values together. Species is left out because the pivot does not use it.
    sql("INSERT INTO \"ZYRTEST\".\"S3_IRISID\" SELECT row_number() OVER (), \"Sepal.Length\", "
        "\"Sepal.Width\", \"Petal.Length\", \"Petal.Width\" FROM \"ZYRTEST\".\"S3_IRIS\"");
    run<ZYRPivotFieldsToRecords>(
        "S3_IRISID", "S3_PV",
        {{"ID"}, {"Sepal.Length", "Sepal.Width", "Petal.Length", "Petal.Width"}, "VALUE"});
    // 150 rows of iris, four fields each.
    EXPECT_EQ(sorted(rows("S3_PV")), sorted(expected("expected/piv")));

    // One statement over two lines, then a table and a view dropped.
    ZYRRunSQL* statement = nullptr;
    // This class takes the statement itself in place of input and output tables. The line break
    // inside the text checks that a statement survives being written over more than one line.
    ASSERT_EQ(ZYRRunSQL::createObject("Q", base_, "ZYRDB", "", "",
                                      "CREATE TABLE \"ZYRTEST\".\"S3_SQLT\" AS\nSELECT \"ID\" "
                                      "FROM \"ZYRTEST\".\"S3_IRISID\" WHERE \"ID\" <= 10",
                                      statement),
              0);
    ASSERT_EQ(statement->start(1, 0, 0), 0) << number();
    // The IDs run from 1 to 150, so the condition ID <= 10 selects exactly ten rows.
    EXPECT_EQ(rows("S3_SQLT", "count(*)")[0][0], "10");
    sql("CREATE VIEW \"ZYRTEST\".\"S3_SQLV\" AS SELECT * FROM \"ZYRTEST\".\"S3_SQLT\"");
    ZYRCleanUpDataSources* cleanUp = nullptr;
    // In each entry 1 marks a view and 0 a table. The view is listed ahead of the table it reads,
    // because PostgreSQL refuses a plain DROP TABLE while a view still depends on the table.
    ASSERT_EQ(ZYRCleanUpDataSources::createObject(
                  "C", base_, "ZYRDB", "", "",
                  {{1, "ZYRTEST", "S3_SQLV"}, {0, "ZYRTEST", "S3_SQLT"}}, cleanUp),
              0);
    ASSERT_EQ(cleanUp->start(1, 0, 0), 0) << number();
    // Tables and views are both kept in pg_class, so a single count of zero shows that both are
    // gone.
    EXPECT_EQ(superuser("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                        "c.relnamespace WHERE nspname = 'ZYRTEST' AND relname IN ('S3_SQLT', "
                        "'S3_SQLV')"),
              "0");
}

TEST_F(PrepSettingsMembers, Quantiles) {
    loadCsv("S3_AIRMILES", "\"year\" INTEGER PRIMARY KEY, \"miles\" INTEGER", "airmiles");
    uses({"S3_Q"});
    ZYRDiscretizationIntoQuantiles* q = nullptr;
    // Splits miles into 4 quantiles. The first "Q" names the settings object and the last one
    // names the output column that is read back below; the two are independent.
    ASSERT_EQ(ZYRDiscretizationIntoQuantiles::createObject("Q", base_, "ZYRDB", "", "", "ZYRTEST",
                                                           "S3_AIRMILES", "ZYRTEST", "S3_Q", 0, "",
                                                           "miles", 4, "Q", q),
              0);
    ASSERT_EQ(q->start(1, 0, 0), 0) << number();
    EXPECT_EQ(sorted(rows("S3_Q", "\"year\", \"Q\"")),
              sorted(expected("expected_rows/rows_diq_airmiles_4")));
}

TEST_F(PrepSettingsMembers, NonvalidValues) {
    uses({"S3_ENVIN", "S3_E", "S3_EN"});
    sql("CREATE TABLE \"ZYRTEST\".\"S3_ENVIN\" (\"id\" INTEGER, \"x\" VARCHAR(10))");
    // A and B are in the list of valid values below and X is not, so X is the case for OTHER. The
    // NULL row is a case of its own, since an SQL comparison with NULL is neither true nor false.
    sql("INSERT INTO \"ZYRTEST\".\"S3_ENVIN\" VALUES (1, 'A'), (2, 'B'), (3, 'X'), (4, NULL)");
    sql("CREATE TABLE \"ZYRTEST\".\"S3_E\" (\"v\" VARCHAR(10))");
    sql("INSERT INTO \"ZYRTEST\".\"S3_E\" VALUES ('A'), ('B')");
    run<ZYREncodeNonvalidValues>("S3_ENVIN", "S3_EN", {"x", "ZYRTEST", "S3_E", "v", "OTHER", ""});
    EXPECT_EQ(sorted(rows("S3_EN")), sorted(expected("expected/env")));
}

TEST_F(PrepSettingsMembers, Ranges) {
    loadCsv("S3_FAITHFUL",
            "\"ID\" INTEGER PRIMARY KEY, \"eruptions\" DOUBLE PRECISION, \"waiting\" INTEGER",
            "faithful");
    uses({"S3_RNG", "S3_D1"});
    sql("CREATE TABLE \"ZYRTEST\".\"S3_RNG\" (\"b\" INTEGER, \"f\" CHAR(2), \"v\" VARCHAR(10))");
    // The rows act as ascending upper bounds, and the one with a NULL bound and a blank operator
    // takes what lies above them. An eruption of 1.8 gets A, 3.6 is above 3 but within 4 and gets
    // C, and 4.5 gets D. With <= a value equal to a bound belongs to the lower range, so exactly 2
    // is still A.
    sql("INSERT INTO \"ZYRTEST\".\"S3_RNG\" VALUES (2, '<=', 'A'), (3, '<=', 'B'), (4, '<=', "
        "'C'), (NULL, '  ', 'D')");
    ZYRDiscretizationUsingRanges* d = nullptr;
    ASSERT_EQ(ZYRDiscretizationUsingRanges::createObject(
                  "D", base_, "ZYRDB", "", "", "ZYRTEST", "S3_FAITHFUL", "ZYRTEST", "S3_D1", 0, "",
                  "eruptions", "ZYRTEST", "S3_RNG", "b", "f", "v", "v", d),
              0);
    ASSERT_EQ(d->start(1, 0, 0), 0) << number();
    EXPECT_EQ(sorted(rows("S3_D1")), sorted(expected("expected_rows/rows_dur_faithful_le")));
}

} // namespace
