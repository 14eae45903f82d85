// Tests of the descriptive-statistics and generic readers: the statistics
// fields with a bivariate field, the sampling words, and which of the two
// entry points passes on the common part's warning.
#include "kernel/params/ZYRDescQuantSampleParameters.h"
#include "kernel/params/ZYRGenericParameters.h"
#include "kernel/params/params_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace paramstest;

namespace {

std::string descPart(const std::string& bivariate, const std::string& sampleType) {
    return "statistics-fields 2\nA\nB\n" +
           (bivariate.empty() ? "" : "bivar-stat-field " + bivariate + "\n") +
           "quantile-fields 0\nquantiles 0\nnb-extreme-values 0\noutput-fields 1\nA\n"
           "sample-fields 0\nsample-size 0\nsample-type " +
           sampleType + "\nresult-file r.dat\n";
}

std::string statisticsFields() {
    std::string names;
    for (long i = 0; i < ZYRMiningParameters::pcvStatisticsFields->numberOfElements(); ++i) {
        names += std::string(i > 0 ? "," : "") + ZYRMiningParameters::pcvStatisticsFields->get(i);
    }
    return names;
}

} // namespace

TEST(ZYRDescQuantSampleParameters, BivariateFieldJoinsTheStatisticsFields) {
    struct Case {
        const char* bivariate;
        const char* sampleType;
        const char* fields;
        long type;
    } cases[] = {{"A", "no-sampling", "A,B", 0},
                 {"C", "explore-sample", "A,B,C", 12},
                 {"", "random-nth-nonrep", "A,B", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bivariate);
        TempDir dir;
        writeFile(dir.file("run.par"), header(dir, "desc-quant-sample") + dataSource(dir) +
                                           descPart(c.bivariate, c.sampleType));
        ASSERT_EQ(readFunction<ZYRDescQuantSampleParameters>(dir.file("run.par")), 0);
        EXPECT_EQ(statisticsFields(), c.fields);
        EXPECT_EQ(ZYRDescQuantSampleParameters::cvSampleType, c.type);
        ZYRDescQuantSampleParameters::reinitStaticVars();
    }
}

TEST(ZYRDescQuantSampleParameters, OnlyTheGenericReaderPassesOnTheWarning) {
    TempDir dir;
    // No status file: the common part warns (2187) and returns 1.
    writeFile(dir.file("desc.par"), header(dir, "desc-quant-sample", "S", 0, "run.err", "") +
                                        dataSource(dir) + descPart("", "no-sampling"));
    EXPECT_EQ(readFunction<ZYRDescQuantSampleParameters>(dir.file("desc.par")), 0);
    EXPECT_EQ(lastNumber(), 2187);

    writeFile(dir.file("generic.par"),
              header(dir, "generic-kernel", "S", 0, "run.err", "") + dataSource(dir) +
                  "type\nsubtype x\nfield-usages 0\nfield-parameters 0\nglobal-parameters 0\n"
                  "output-fields 0\noutput-field-parameters 0\nresult-file r.dat\n");
    EXPECT_EQ(readFunction<ZYRGenericParameters>(dir.file("generic.par")), 1);
    EXPECT_STREQ(ZYRGenericParameters::pcvType, "");
    EXPECT_STREQ(ZYRGenericParameters::pcvSubtype, "x");
    ASSERT_NE(ZYRGenericParameters::pcvFieldUsages, nullptr);
    EXPECT_EQ(ZYRGenericParameters::pcvFieldUsages->numberOfElements(), 0);
    ZYRGenericParameters::reinitStaticVars();
}
