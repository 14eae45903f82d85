// Tests of the descriptive-statistics and generic readers: the statistics
// fields with a bivariate field, the sampling words, which of the two entry
// points passes on the common part's warning, and the result objects that
// the descriptive-statistics, clustering and prediction readers create.
#include "kernel/params/ZYRDescQuantSampleParameters.h"
#include "kernel/params/ZYRGenericParameters.h"
#include "kernel/params/ZYRNeuralClusteringParameters.h"
#include "kernel/params/ZYRValuePredictionParameters.h"
#include "kernel/params/params_test_support.h"
#include "kernel/results/ZYRDClusteringResult.h"
#include "kernel/results/ZYRDDescrStatsQuantResult.h"
#include "kernel/results/ZYRDPredictionResult.h"

#include <gtest/gtest.h>

#include <string>

using namespace paramstest;

namespace {

// Writes small parameter files into a temporary directory, runs them through the readers' entry
// points and compares the class-level members they leave behind. A file is joined from a header, a
// data source and a function part such as the one built here, with the keywords in the order the
// reader asks for them; an empty bivariate argument leaves that optional keyword out. The members
// are shared by the whole program, so tests call reinitStaticVars after their checks to keep one
// reading from answering for the next.
std::string descPart(const std::string& bivariate, const std::string& sampleType) {
    return "statistics-fields 2\nA\nB\n" +
           (bivariate.empty() ? "" : "bivar-stat-field " + bivariate + "\n") +
           "quantile-fields 0\nquantiles 0\nnb-extreme-values 0\noutput-fields 1\nA\n"
           "sample-fields 0\nsample-size 0\nsample-type " +
           sampleType + "\nresult-file r.dat\n";
}

// Joins the names with commas, so that one comparison covers content, order and number: the
// entries A and B give "A,B". The list itself must exist, as it is used without a null check.
std::string statisticsFields() {
    std::string names;
    for (long i = 0; i < ZYRMiningParameters::pcvStatisticsFields->numberOfElements(); ++i) {
        names += std::string(i > 0 ? "," : "") + ZYRMiningParameters::pcvStatisticsFields->get(i);
    }
    return names;
}

} // namespace

// A is already a statistics field and must not appear twice, C is new and goes to the end, and
// without a bivariate field the list stays "A,B". The same rows check three sampling words against
// their numbers 0, 12 and 8.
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
        // A failed reading has to stop the test here, because statisticsFields would go on to use
        // a list that may not exist.
        ASSERT_EQ(readFunction<ZYRDescQuantSampleParameters>(dir.file("run.par")), 0);
        EXPECT_EQ(statisticsFields(), c.fields);
        EXPECT_EQ(ZYRDescQuantSampleParameters::cvSampleType, c.type);
        // Without this reset the next row could pass on values left by the row before.
        ZYRDescQuantSampleParameters::reinitStaticVars();
    }
}

TEST(ZYRDescQuantSampleParameters, OnlyTheGenericReaderPassesOnTheWarning) {
    TempDir dir;
    // No status file: the common part warns (2187) and returns 1.
    writeFile(dir.file("desc.par"), header(dir, "desc-quant-sample", "S", 0, "run.err", "") +
                                        dataSource(dir) + descPart("", "no-sampling"));
    EXPECT_EQ(readFunction<ZYRDescQuantSampleParameters>(dir.file("desc.par")), 0);
    // The return code 0 hides the warning, so only the last message number shows that the common
    // part raised it.
    EXPECT_EQ(lastNumber(), 2187);

    writeFile(dir.file("generic.par"),
              header(dir, "generic-kernel", "S", 0, "run.err", "") + dataSource(dir) +
                  "type\nsubtype x\nfield-usages 0\nfield-parameters 0\nglobal-parameters 0\n"
                  "output-fields 0\noutput-field-parameters 0\nresult-file r.dat\n");
    // The same missing status file now comes back as 1, because this reader returns the common
    // part's code instead of a plain 0.
    EXPECT_EQ(readFunction<ZYRGenericParameters>(dir.file("generic.par")), 1);
    // Nothing follows the keyword on its line, and the value must be an empty text; taking the
    // next line instead would swallow the subtype.
    EXPECT_STREQ(ZYRGenericParameters::pcvType, "");
    EXPECT_STREQ(ZYRGenericParameters::pcvSubtype, "x");
    // A count of 0 still creates a list, so the pointer is set and the list is empty.
    ASSERT_NE(ZYRGenericParameters::pcvFieldUsages, nullptr);
    EXPECT_EQ(ZYRGenericParameters::pcvFieldUsages->numberOfElements(), 0);
    ZYRGenericParameters::reinitStaticVars();
}

TEST(ZYRDescQuantSampleParameters, ResultObjectsCarryTheHeadersResultType) {
    TempDir dir;
    // The result-type line has to come straight after the header, since the common part looks for
    // it before the data source.
    writeFile(dir.file("desc.par"), header(dir, "desc-quant-sample") + "result-type 21\n" +
                                        dataSource(dir) + descPart("", "no-sampling"));
    ASSERT_EQ(readFunction<ZYRDescQuantSampleParameters>(dir.file("desc.par")), 0);
    ASSERT_NE(ZYRDescQuantSampleParameters::pcvResult, nullptr);
    EXPECT_EQ(ZYRDescQuantSampleParameters::pcvResult->resultType(), 21);
    ZYRDescQuantSampleParameters::reinitStaticVars();
    EXPECT_EQ(ZYRDescQuantSampleParameters::pcvResult, nullptr);

    // These lines serve both the clustering and the prediction file; the keywords that differ are
    // added behind them.
    std::string part = "use-mode training\nactive-fields 1\nN\nsupplementary-fields 0\n"
                       "output-fields 0\n";
    writeFile(dir.file("cluster.par"),
              header(dir, "neural-clustering") + "result-type 13\n" + dataSource(dir) + part +
                  "max-number-of-clusters 4\nmax-number-of-passes 2\n"
                  "outlier-treatment as-valid-values\nresult-file r.dat\nnormalize-data 0\n"
                  "network-model default-model\nnb-network-rows 2\nnb-network-columns 2\n");
    ASSERT_EQ(readFunction<ZYRNeuralClusteringParameters>(dir.file("cluster.par")), 0);
    // The result object sits in a member of the base class, which the derived reader fills and its
    // reset clears.
    ASSERT_NE(ZYRClusteringParameters::pcvResult, nullptr);
    EXPECT_EQ(ZYRClusteringParameters::pcvResult->resultType(), 13);
    ZYRNeuralClusteringParameters::reinitStaticVars();
    EXPECT_EQ(ZYRClusteringParameters::pcvResult, nullptr);

    writeFile(dir.file("predict.par"),
              header(dir, "value-prediction") + "result-type 17\n" + dataSource(dir) + part +
                  "max-number-of-passes 3\nresult-file r.dat\npredicted-field N\n"
                  "in-fraction 1\nout-fraction 1\nproduce-gain-chart 0\ncompute-quantiles 0\n"
                  "quantiles 0\nmax-number-of-centers 2\nmin-number-of-passes 1\n"
                  "min-region-size 1\naccuracy 0.1\npredicted-values 0\n");
    ASSERT_EQ(readFunction<ZYRValuePredictionParameters>(dir.file("predict.par")), 0);
    ASSERT_NE(ZYRPredictionParameters::pcvResult, nullptr);
    EXPECT_EQ(ZYRPredictionParameters::pcvResult->resultType(), 17);
    // The mode comes from the "use-mode training" line of the shared text, so this also checks
    // that it reaches the result object.
    EXPECT_EQ(ZYRPredictionParameters::pcvResult->getUseMode(), ZYR_USE_TRAINING);
    ZYRValuePredictionParameters::reinitStaticVars();
    EXPECT_EQ(ZYRPredictionParameters::pcvResult, nullptr);
}
