// The list members of the data-preparation settings run through the
// executor on the stand-in: their member lines, as the settings write them,
// give the rows of the executor's committed expectations.
#include "api/prep/ZYRAggregateValues.h"
#include "api/prep/ZYRCalculateValues.h"
#include "api/prep/ZYRConvertToLowercaseOrUppercase.h"
#include "api/prep/ZYREncodeMissingValues.h"
#include "tests/prep/PrepSettingsFixture.h"

namespace {

using namespace prepsettings;

class PrepSettingsMembers : public PrepSettings {
protected:
    void registerLoaders() override {
        ZYRAggregateValues::registerLoaders();
        ZYRCalculateValues::registerLoaders();
        ZYRConvertToLowercaseOrUppercase::registerLoaders();
        ZYREncodeMissingValues::registerLoaders();
    }
    // Creates the object by names on ZYRTEST and runs it, waiting.
    template <class T>
    void run(const std::string& input, const std::string& output, const typename T::Own& own,
             ZYR_OutputType type = 0) {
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
    const ZYRAggregateValues::Own pairs{{"COUNT(*)", "ROWS"}, {"AVG(\"hp\")", "MEAN_HP"}};
    run<ZYRAggregateValues>("S3_MTCARS", "S3_AG", pairs);
    EXPECT_EQ(sorted(rows("S3_AG")), sorted(expected("expected/agg")));
    run<ZYRAggregateValues>("S3_MTCARS", "S3_AGV", pairs, 1);
    EXPECT_EQ(sorted(rows("S3_AGV")), sorted(expected("expected/agg")));

    run<ZYRCalculateValues>("S3_MTCARS", "S3_CV",
                            {{"\"mpg\" * 2", "MPG2"}, {"UPPER(\"name\")", "uname"}});
    EXPECT_EQ(sorted(rows("S3_CV")), sorted(expected("expected/cvl")));
}

TEST_F(PrepSettingsMembers, CaseAndMissingValues) {
    mtcars("S3_RMTCARS");
    airquality("S3_AIRQ");
    uses({"S3_CL", "S3_EM"});
    run<ZYRConvertToLowercaseOrUppercase>("S3_RMTCARS", "S3_CL",
                                          {{"name", 1, "NAME_UC"}, {"name", 0, "name_lc"}});
    EXPECT_EQ(sorted(rows("S3_CL", "\"name\", \"NAME_UC\", \"name_lc\"")),
              sorted(expected("expected_rows/rows_clu_mtcars")));

    run<ZYREncodeMissingValues>("S3_AIRQ", "S3_EM", {{"Ozone", "0", "Ozone_E"}});
    EXPECT_EQ(sorted(rows("S3_EM")), sorted(expected("expected/emv")));
    // R: sum(is.na(airquality$Ozone)) is 37.
    EXPECT_EQ(rows("S3_EM", "count(*)")[0][0], "153");
    EXPECT_EQ(db_.exec("SELECT count(*) FROM \"ZYRTEST\".\"S3_EM\" WHERE \"Ozone\" IS NULL AND "
                       "\"Ozone_E\" = 0")
                  .text(),
              "37\n");
}

} // namespace
