// Filter records, join, group, filter fields, filter by a value set and map
// values run through the executor on the stand-in: the rows of their output
// tables, as R computes them on the same public data (the call beside each).
#include "api/prep/ZYRFilterFields.h"
#include "api/prep/ZYRFilterRecords.h"
#include "api/prep/ZYRFilterRecordsUsingAValueSet.h"
#include "api/prep/ZYRGroupRecords.h"
#include "api/prep/ZYRJoinDataSources.h"
#include "api/prep/ZYRMapValues.h"
#include "tests/prep/PrepSettingsFixture.h"

#include <cmath>
#include <map>

namespace {

using namespace prepsettings;

// Each test fills its input tables, hands a settings class its arguments through run, and reads
// the finished table or view back from the database. run creates the settings object in base_ and
// starts it in waiting mode, so the checks that follow can query the result at once. Where several
// rows come back they are sorted on both sides, because SQL promises no order without ORDER BY.
// The group means are the exception: they are looked up by species and compared as numbers, not as
// text.
class PrepSettingsFilters : public PrepSettings {
protected:
    void registerLoaders() override {
        ZYRFilterRecords::registerLoaders();
        ZYRJoinDataSources::registerLoaders();
        ZYRGroupRecords::registerLoaders();
        ZYRFilterFields::registerLoaders();
        ZYRFilterRecordsUsingAValueSet::registerLoaders();
        ZYRMapValues::registerLoaders();
    }
    // Creates the object by names on ZYRTEST and runs it, waiting.
    template <class T>
    void run(const std::string& input, const std::string& output, const typename T::Own& own,
             ZYR_OutputType type = 0) {
        // A fatal assertion in this helper returns from run only, not from the calling test, which
        // then goes on to its own checks. The return still matters here, because it keeps start
        // from being called on s when the creation failed.
        T* s = nullptr;
        // The output name is used twice, for the settings object and for the table or view it
        // produces, so runs within one test take different names. A type of 0 gives a table and 1
        // gives a view.
        ASSERT_EQ(T::createObject(output, base_, "ZYRDB", "", "", "ZYRTEST", input, type, "ZYRTEST",
                                  output, 0, "", own, s),
                  0)
            << number();
        ASSERT_EQ(s->start(1, 0, 0), 0) << number();
    }
    Rows query(const std::string& text) {
        const VantraResult r = db_.exec(text);
        EXPECT_TRUE(r.ok()) << text << ": " << r.message;
        // Ends the transaction the statement ran in, so that its locks do not last into the next
        // step of the test.
        db_.commit();
        return r.rows;
    }
    // Joins the column names with commas in their physical order. System columns have an attnum
    // below 1, and dropped columns stay in pg_attribute, so both are filtered out. The quotes
    // inside the regclass text keep the upper-case names from being folded.
    std::string columns(const std::string& table) {
        return superuser("SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute WHERE "
                         "attrelid = '\"ZYRTEST\".\"" +
                         table + "\"'::regclass AND attnum > 0 AND NOT attisdropped");
    }
};

TEST_F(PrepSettingsFilters, FilterRecordsAndFields) {
    mtcars("S2_MTCARS");
    uses({"S2_FRD", "S2_FFK", "S2_FFO"});
    // R: rownames(subset(mtcars, cyl == 6 & mpg > 19))
    run<ZYRFilterRecords>("S2_MTCARS", "S2_FRD", "\"cyl\" = 6\nAND \"mpg\" > 19");
    // The seven six-cylinder cars have mpg 17.8, 18.1, 19.2, 19.7, 21, 21 and 21.4; the second
    // condition drops the first two, which leaves five names.
    EXPECT_EQ(sorted(rows("S2_FRD", "\"name\"")), sorted({{"Mazda RX4"},
                                                          {"Mazda RX4 Wag"},
                                                          {"Hornet 4 Drive"},
                                                          {"Merc 280"},
                                                          {"Ferrari Dino"}}));

    // A table keeps the input's partitioning key (its first column here);
    // a view holds exactly the listed fields.
    run<ZYRFilterFields>("S2_MTCARS", "S2_FFK", {1, {"mpg", "cyl"}}, 1);
    // The leading 1 keeps the listed fields and the trailing 1 asks for a view, so the input's
    // first column, name, is absent here.
    EXPECT_EQ(columns("S2_FFK"), "mpg,cyl");
    EXPECT_EQ(rows("S2_FFK", "count(*)")[0][0], "32");
    // A leading 0 reverses the list: mpg and cyl are left out and the other ten columns stay in
    // their input order.
    run<ZYRFilterFields>("S2_MTCARS", "S2_FFO", {0, {"mpg", "cyl"}});
    EXPECT_EQ(columns("S2_FFO"), "name,disp,hp,drat,wt,qsec,vs,am,gear,carb");
}

TEST_F(PrepSettingsFilters, JoinAndGroup) {
    loadCsv("S2_CO2",
            "\"Plant\" VARCHAR(10), \"Type\" VARCHAR(20), \"Treatment\" VARCHAR(20), \"conc\" "
            "DOUBLE, \"uptake\" DOUBLE",
            "CO2");
    uses({"S2_PLANTS", "S2_JDS", "S2_GRP"});
    sql("CREATE TABLE \"ZYRTEST\".\"S2_PLANTS\" (\"Plant\" VARCHAR(10), \"w\" INTEGER)");
    sql("INSERT INTO \"ZYRTEST\".\"S2_PLANTS\" VALUES ('Qn1', 1), ('Qn2', 2), ('Mc3', 3)");
    // R: nrow(merge(CO2, PLANTS, by = "Plant")) is 21, seven rows a plant.
    run<ZYRJoinDataSources>("S2_CO2", "S2_JDS", {"ZYRTEST", "S2_PLANTS", {{"Plant", "Plant"}}});
    // CO2 has twelve plants, but only these three have a partner in S2_PLANTS. Counting by plant
    // shows both that unmatched plants are gone and that no match was doubled.
    EXPECT_EQ(
        sorted(query("SELECT \"Plant\", count(*) FROM \"ZYRTEST\".\"S2_JDS\" GROUP BY \"Plant\"")),
        sorted({{"Mc3", "7"}, {"Qn1", "7"}, {"Qn2", "7"}}));

    loadCsv("S2_IRIS",
            "\"Sepal.Length\" DOUBLE, \"Sepal.Width\" DOUBLE, \"Petal.Length\" DOUBLE, "
            "\"Petal.Width\" DOUBLE, \"Species\" VARCHAR(20)",
            "iris");
    // The first list pairs an SQL expression with its output column; the second names the grouping
    // fields.
    run<ZYRGroupRecords>("S2_IRIS", "S2_GRP",
                         {{{"AVG(\"Sepal.Length\")", "SL"},
                           {"AVG(\"Sepal.Width\")", "SW"},
                           {"AVG(\"Petal.Length\")", "PL"},
                           {"AVG(\"Petal.Width\")", "PW"}},
                          {"Species"}});
    // R: aggregate(. ~ Species, iris, mean)
    const std::map<std::string, std::vector<double>> means = {
        {"setosa", {5.006, 3.428, 1.462, 0.246}},
        {"versicolor", {5.936, 2.770, 4.260, 1.326}},
        {"virginica", {6.588, 2.974, 5.552, 2.026}}};
    const Rows got = rows("S2_GRP", "\"Species\", \"SL\", \"SW\", \"PL\", \"PW\"");
    ASSERT_EQ(got.size(), 3u);
    for (const auto& row : got) {
        ASSERT_EQ(row.size(), 5u);
        const auto& want = means.at(row[0]);
        // Column 0 holds the species, so mean i sits in column i + 1. The tolerance is relative:
        // for 5.006 it is about 5e-12, which allows for rounding in the sum but not for a wrong
        // row.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(std::strtod(row[i + 1].c_str(), nullptr), want[i], want[i] * 1e-12)
                << row[0] << " " << i;
    }
}

TEST_F(PrepSettingsFilters, ValueSetAndMapping) {
    mtcars("S2_MTCARS2");
    uses({"S2_CYLS", "S2_FRU1", "S2_FRU0", "S2_GEARS", "S2_MVL"});
    sql("CREATE TABLE \"ZYRTEST\".\"S2_CYLS\" (\"c\" INTEGER)");
    sql("INSERT INTO \"ZYRTEST\".\"S2_CYLS\" VALUES (4), (8)");
    // R: sum(mtcars$cyl %in% c(4, 8)) is 25.
    run<ZYRFilterRecordsUsingAValueSet>("S2_MTCARS2", "S2_FRU1",
                                        {1, "cyl", "ZYRTEST", "S2_CYLS", "c"});
    // A leading 1 keeps the records whose cyl is in the set: 11 cars with four cylinders and 14
    // with eight.
    EXPECT_EQ(rows("S2_FRU1", "count(*)")[0][0], "25");
    run<ZYRFilterRecordsUsingAValueSet>("S2_MTCARS2", "S2_FRU0",
                                        {0, "cyl", "ZYRTEST", "S2_CYLS", "c"});
    // With 0 the same set excludes, leaving the 7 six-cylinder cars; the two counts add up to the
    // 32 input rows.
    EXPECT_EQ(rows("S2_FRU0", "count(*)")[0][0], "7");

    sql("CREATE TABLE \"ZYRTEST\".\"S2_GEARS\" (\"g\" INTEGER, \"name\" VARCHAR(10))");
    sql("INSERT INTO \"ZYRTEST\".\"S2_GEARS\" VALUES (3, 'three'), (4, 'four'), (5, 'five')");
    // R: table(mtcars$gear) is 15, 12, 5.
    run<ZYRMapValues>("S2_MTCARS2", "S2_MVL",
                      {1, "gear", "ZYRTEST", "S2_GEARS", "g", "name", "gear_name"});
    // Both the cars and S2_GEARS have a column called name, so the mapped value goes to gear_name.
    // The counts add up to 32, which shows that no car was lost or repeated by the lookup.
    EXPECT_EQ(sorted(query("SELECT \"gear\", \"gear_name\", count(*) FROM \"ZYRTEST\".\"S2_MVL\" "
                           "GROUP BY \"gear\", \"gear_name\"")),
              sorted({{"3", "three", "15"}, {"4", "four", "12"}, {"5", "five", "5"}}));
}

} // namespace
