// The clustering result: its file in both written versions byte for byte,
// the first format, the setters' checks, removed clusters, the numeric
// locale of the readers and saves that are refused.
#include "kernel/results/ZYRDClusteringResult.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/results/ZYRDDataSample.h"

#include "tests/results/models_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using zyrtest::arrayOf;
using zyrtest::MessageLog;
using zyrtest::ModelFields;
using zyrtest::modelsFixture;
using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

// The result of the golden files: Seg with one cluster.
struct GoldenClustering {
    // Members are built in this order and destroyed in reverse, so fields outlives the result that
    // the constructor binds to it.
    ModelFields fields;
    // Has to stand before result: the constructor of result writes to it, and in a later position
    // its initial -1 would overwrite that outcome.
    short rc = -1;
    ZYRDClusteringResult result;
    ZYRDCluster* cluster = nullptr;

    // Leaves an unsaved result, so that a test can still add clusters or switch the version before
    // it calls save().
    explicit GoldenClustering(const std::string& file) : result(rc, "Seg", file.c_str()) {
        EXPECT_EQ(rc, 0);
        result.setResultType(ZYR_CLUS_DEMO_RESULT);
        fields.bind(result);
        short crc = -1;
        cluster = new ZYRDCluster(crc, "Cluster 1", &result, &fields.cs, &fields.ds,
                                  ZYR_CLUSTER_APPL_AND_VISUAL);
        EXPECT_EQ(crc, 0);
        cluster->setCondorcetValue(0.5);
        ZYRArray<double> cc = arrayOf<double>({0.125});
        cluster->setContFieldCondorcetValues(&cc);
        result.setGlobalCondorcetValue(0.5);
        ZYRArray<double> weights = arrayOf<double>({1.5});
        result.setContFieldWeights(&weights);
        ZYRArray<ZYR_WeightingType> types(static_cast<ZYR_WeightingType>(0), 2);
        // The constructor arguments add no element, so this 2 is the entry at index 0 that the
        // round trip reads back.
        types.addAsLast(static_cast<ZYR_WeightingType>(2));
        result.setContValueWeightingTypes(&types);
        long mrc = -1;
        ZYRMatrix<double> m(mrc, 1, 1, 0.0, 1);
        // Cells are counted from 1 here, so (1, 1) is the single cell. The one row fits the one
        // cluster built above; a matrix with another row count is refused, so the cluster has to
        // come first.
        m.setValue(1, 1, 1.0);
        EXPECT_EQ(result.setClusterSimilarities(m), 0);
        ZYRArray<double> units = arrayOf<double>({10});
        result.setContFieldDistanceUnits(&units);
        ZYRArray<double> c1 = arrayOf<double>({0.25});
        result.setContFieldCondorcetValues(&c1);
        ZYRArray<double> c2 = arrayOf<double>({0.75});
        result.setDiscrFieldCondorcetValues(&c2);
        result.setAccuracy(0.9);
        EXPECT_EQ(result.setNbOfPasses(3), 0);
    }
};

} // namespace

// Each version is saved twice, once from a result built in memory and once from the result read
// back, and both must give the golden bytes. The second save shows a value that the reader
// dropped.
TEST(results_io, ClusteringBothVersionsByteForByteAndBack) {
    MessageLog log;
    ScratchDir dir;
    for (const char* version : {"61", "20"}) {
        SCOPED_TRACE(version);
        std::string file = dir.file(std::string("c") + version);
        std::string golden =
            readFile(modelsFixture(std::string("models_clustering_") + version + ".golden"));
        {
            // The first result ends with this block, before its file is read, so back gets its
            // values from the file alone.
            GoldenClustering g(file);
            if (std::string(version) == "20") {
                // Version 6.1 needs no such call, as a new result is written in it.
                g.result.setVersion(2.0);
            }
            ASSERT_EQ(g.result.save(), 0);
        }
        EXPECT_EQ(readFile(file), golden);

        short rc = -1;
        ZYRDClusteringResult back(rc, file.c_str());
        ASSERT_EQ(rc, 0);
        EXPECT_DOUBLE_EQ(back.getVersion(), std::string(version) == "20" ? 2.0 : 6.1);
        EXPECT_EQ(back.resultType(), ZYR_CLUS_DEMO_RESULT);
        EXPECT_STREQ(back.getName(), "Seg");
        ASSERT_EQ(back.numberOfPartitions(), 1);
        auto* c = dynamic_cast<ZYRDCluster*>(back.getPartition(0));
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->getName(), "Cluster 1");
        EXPECT_DOUBLE_EQ(c->getCondorcetValue(), 0.5);
        EXPECT_EQ(c->getFrequency(), 5);
        EXPECT_EQ(back.getClustersForApplication()->numberOfElements(), 1);
        // A cluster for application and visualization stands in both lists, as the same object
        // that getPartition(0) returned and not as a copy.
        EXPECT_EQ(back.getClustersForVisualization()->get(0), c);
        EXPECT_EQ(back.getNbOfPasses(), 3);
        EXPECT_DOUBLE_EQ(back.getAccuracy(), 0.9);
        EXPECT_DOUBLE_EQ(back.getGlobalCondorcetValue(), 0.5);
        EXPECT_EQ(back.getClusterSimilarities().getNbRows(), 1);
        // The fixture sets distance units for continuous fields only. An array that was not set
        // comes back as a null pointer, not as an empty array.
        EXPECT_EQ(back.getDiscrFieldDistanceUnits(), nullptr);
        // The weight 1.5 set by the fixture survives the 6.1 file but not the 2.0 file.
        if (std::string(version) == "61") {
            ASSERT_NE(back.getContFieldWeights(), nullptr);
            EXPECT_DOUBLE_EQ(back.getContFieldWeights()->get(0), 1.5);
            EXPECT_EQ(back.getDiscrFieldWeights(), nullptr);
            EXPECT_EQ(back.getDiscrValueWeightingTypes(), nullptr);
            EXPECT_EQ(back.getContValueWeightingTypes()->get(0), 2);
        } else {
            EXPECT_EQ(back.getContFieldWeights(), nullptr);
        }
        std::string again = dir.file(std::string("again") + version);
        // Only the target changes. The version stays the one that was read, otherwise the 2.0 pass
        // would not match its golden file again.
        ASSERT_EQ(back.updateResultFile(again.c_str()), 0);
        ASSERT_EQ(back.save(), 0);
        EXPECT_EQ(readFile(again), golden);
    }
    EXPECT_TRUE(log.numbers().empty()) << log.text();
}

TEST(results_io, ClusteringFirstFormats) {
    MessageLog log;
    {
        short rc = -1;
        ZYRDClusteringResult r(rc, modelsFixture("models_clustering_v10.txt").c_str());
        ASSERT_EQ(rc, 0) << log.text();
        EXPECT_STREQ(r.getName(), "Old");
        // Once read, the old file is reported as 6.1, so getVersion() does not tell which format
        // the result came from.
        EXPECT_DOUBLE_EQ(r.getVersion(), 6.1);
        EXPECT_DOUBLE_EQ(r.getGlobalCondorcetValue(), 0.75);
        ASSERT_EQ(r.numberOfPartitions(), 1);
        auto* c = dynamic_cast<ZYRDCluster*>(r.getPartition(0));
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->getName(), "Cluster A");
        EXPECT_DOUBLE_EQ(c->getCondorcetValue(), 0.5);
        EXPECT_EQ(c->getUseMode(), ZYR_CLUSTER_APPL_AND_VISUAL);
        ASSERT_EQ(r.numberOfDiscreteFields(), 1);
        EXPECT_EQ(r.getDiscreteFields()->get(0)->getDiscreteStatistics()->getFrequencies()->get(1),
                  1);
        EXPECT_EQ(r.getClustersForApplication()->numberOfElements(), 1);
    }
    {
        short rc = -1;
        ZYRDClusteringResult r(rc, modelsFixture("models_clustering_v11.txt").c_str());
        ASSERT_EQ(rc, 0) << log.text();
        ASSERT_EQ(r.numberOfContinuousFields(), 1);
        EXPECT_STREQ(r.getContinuousFields()->get(0)->getName(), "Age");
        auto* c = dynamic_cast<ZYRDCluster*>(r.getPartition(0));
        ASSERT_NE(c, nullptr);
        EXPECT_DOUBLE_EQ(c->getCondorcetValue(), 0.25);
        EXPECT_EQ(c->getContinuousStatistics(0)->getTotalFrequency(), 4);
    }
    EXPECT_TRUE(log.numbers().empty()) << log.text();
}

TEST(results_clustering, VersionAfterBareKeywordMustBeKnown) {
    MessageLog log;
    ScratchDir dir;
    std::string file = dir.file("v12");
    writeFile(file, "ZYR-CLUSTERING-RESULTS 1.2\nOld\n");
    // Starts at 0, so the -2 below has to come from the constructor.
    short rc = 0;
    ZYRDClusteringResult r(rc, file.c_str());
    EXPECT_EQ(rc, -2);
    // The whole list is compared, so a second message after 2002 would fail the test as well.
    EXPECT_EQ(log.numbers(), std::vector<long>{2002});
}

TEST(results_clustering, ClusterLineWithoutUseModeAndEmptyWeightings) {
    MessageLog log;
    ScratchDir dir;
    std::string text = readFile(modelsFixture("models_clustering_61.golden"));
    std::string::size_type at = text.find("\n 0.5 0\n");
    ASSERT_NE(at, std::string::npos);
    // 8 is the length of the searched text: two line ends, two blanks, the three characters of 0.5
    // and the final 0. The line stays but loses its second number.
    text.replace(at, 8, "\n 0.5\n");
    std::string file = dir.file("nomode");
    writeFile(file, text);
    short rc = -1;
    ZYRDClusteringResult r(rc, file.c_str());
    ASSERT_EQ(rc, 0) << log.text();
    auto* c = dynamic_cast<ZYRDCluster*>(r.getPartition(0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getUseMode(), 0);
    EXPECT_DOUBLE_EQ(c->getCondorcetValue(), 0.5);
    // The 0.125 shows that the data behind the shortened line is still read from its right place.
    EXPECT_DOUBLE_EQ(c->getContFieldCondorcetValues()->get(0), 0.125);
    // "-1" arrays read back as none.
    EXPECT_EQ(r.getDiscrFieldWeights(), nullptr);
    EXPECT_EQ(r.getDiscrValueWeightingTypes(), nullptr);
}

TEST(results_clustering, SetterChecks) {
    MessageLog log;
    ScratchDir dir;
    GoldenClustering g(dir.file("x"));
    // A refused value must leave the old one standing, here the 3 set by the fixture.
    EXPECT_EQ(g.result.setNbOfPasses(0), -2);
    EXPECT_EQ(g.result.getNbOfPasses(), 3);
    for (int k = 0; k < 3; ++k) {
        short rc = -1;
        // The pointer is not kept, because the constructor enters the cluster in g.result. The
        // counts below confirm it: 1 + 3 = 4 for visualization and still 1 for application.
        new ZYRDCluster(rc, "more", &g.result, ZYR_CLUSTER_VISUAL_ONLY);
        EXPECT_EQ(rc, 0);
    }
    EXPECT_EQ(g.result.getClustersForVisualization()->numberOfElements(), 4);
    EXPECT_EQ(g.result.getClustersForApplication()->numberOfElements(), 1);
    long mrc = -1;
    // One row short: four clusters exist by now.
    ZYRMatrix<double> three(mrc, 3, 3, 0.5, 1);
    EXPECT_EQ(g.result.setClusterSimilarities(three), -2);
    // The size fits this time, so the refusal comes from the last argument, 0 here and 1 in the
    // matrix before.
    ZYRMatrix<double> plain(mrc, 4, 4, 0.5, 0);
    EXPECT_EQ(g.result.setClusterSimilarities(plain), -2);
    EXPECT_EQ(g.result.getClusterSimilarities().getNbRows(), 1);
    ZYRArray<double> empty(0.0, 2);
    // An empty array replaces the weight 1.5 by none and logs nothing: the three numbers below
    // belong to the three refusals above.
    g.result.setContFieldWeights(&empty);
    EXPECT_EQ(g.result.getContFieldWeights(), nullptr);
    EXPECT_EQ(log.numbers(), (std::vector<long>{2079, 2081, 2080}));
    EXPECT_NE(log.text().find("has 3 rows"), std::string::npos) << log.text();
}

TEST(results_clustering, RemovedClustersStayListedAndAreNotWritten) {
    MessageLog log;
    ScratchDir dir;
    std::string file = dir.file("removed");
    {
        GoldenClustering g(file);
        short rc = -1;
        // Built without statistics, unlike the cluster of the fixture, so it counts as empty.
        auto* empty = new ZYRDCluster(rc, "Empty", &g.result, ZYR_CLUSTER_APPL_ONLY);
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(g.result.numberOfPartitions(), 2);
        // Takes the cluster out of the partitions without destroying it. The application list
        // still holds it at index 1, behind Cluster 1, and its name must stay readable.
        g.result.removeEmptyClusters();
        EXPECT_EQ(g.result.numberOfPartitions(), 1);
        EXPECT_EQ(g.result.getClustersForApplication()->get(1), empty);
        EXPECT_STREQ(g.result.getClustersForApplication()->get(1)->getName(), "Empty");
        // The save leaves out the removed cluster although a list still names it, so the bytes
        // equal those of a result that had one cluster from the start.
        ASSERT_EQ(g.result.save(), 0);
    }
    EXPECT_EQ(readFile(file), readFile(modelsFixture("models_clustering_61.golden")));
}

TEST(results_safety, ClusteringReadersKeepTheLocale) {
    // German numbers use a decimal comma, so parsing 0.5 under this locale would stop at the
    // point. The readers must cope with that and still leave the locale set as they found it.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    MessageLog log;
    ScratchDir dir;
    std::string damaged = dir.file("damaged");
    std::string good = readFile(modelsFixture("models_clustering_61.golden"));
    // Half a file makes the read fail midway, which brings in the error exits, where a changed
    // locale is easily left behind.
    writeFile(damaged, good.substr(0, good.size() / 2));
    for (const std::string& file : {modelsFixture("models_clustering_61.golden"),
                                    modelsFixture("models_clustering_v10.txt"), damaged}) {
        short rc = 0;
        ZYRDClusteringResult r(rc, file.c_str());
        EXPECT_EQ(rc, file == damaged ? -2 : 0) << file;
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8") << file;
        std::ifstream in;
        ZYRDClusteringResult s(rc, file.c_str(), in);
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8") << file;
    }
    // The locale belongs to the whole process and later tests would inherit it. The checks in the
    // loop are EXPECT, so a failed one does not skip this line.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(results_safety, ClusteringStreamConstructorStopsBehindTheBody) {
    MessageLog log;
    ScratchDir dir;
    std::string file = dir.file("appended");
    writeFile(file, readFile(modelsFixture("models_clustering_61.golden")) + "AGENT 1\n");
    short rc = -1;
    std::ifstream in;
    // The stream has no file yet: the constructor opens it by name and leaves it placed for
    // whatever follows the result.
    ZYRDClusteringResult r(rc, file.c_str(), in);
    ASSERT_EQ(rc, 0);
    std::string rest;
    // std::ws passes over a line end left behind the body. Had the reader gone further, part of
    // AGENT 1 would be missing.
    std::getline(in >> std::ws, rest);
    EXPECT_EQ(rest, "AGENT 1");
}

namespace {

// n counts from 0: lineOf(text, 2) reads three lines and returns the third.
std::string lineOf(const std::string& text, long n) {
    std::istringstream in(text);
    std::string line;
    for (long k = 0; k <= n && std::getline(in, line); ++k) {
    }
    return line;
}

} // namespace

TEST(results_samples, SampleSurvivesASaveWithAnotherBodyLength) {
    MessageLog log;
    ScratchDir dir;
    std::string file = dir.file("sampled");
    {
        GoldenClustering g(file);
        ASSERT_EQ(g.result.save(), 0);
    }
    {
        short rc = -1;
        ZYRDDataSample sample(rc, "Sample", file.c_str());
        ASSERT_EQ(rc, 0);
        ZYRCategoricalField color("Color", 0, ZYR_FT_CATEGORICAL);
        ZYRNumericField age("Age", 1, ZYR_FT_NUMERIC);
        color.setAlwaysValid(0);
        age.setAlwaysValid(0);
        ZYRArray<ZYRField*> list(nullptr, 2);
        list.addAsLast(&color);
        list.addAsLast(&age);
        // The order matters: fields first, then records, then close(), which brings the sample
        // into the result file.
        ASSERT_EQ(sample.initialize(&list), 0);
        color.setValue("red");
        age.setValue(33.0);
        EXPECT_EQ(sample.putRecord(), 1);
        ASSERT_EQ(sample.close(), 0);
    }
    std::string before = readFile(file);
    {
        short rc = -1;
        ZYRDClusteringResult r(rc, file.c_str());
        ASSERT_EQ(rc, 0) << log.text();
        // Two weights and one more cluster change the length of the body, so the sample block
        // moves within the file.
        ZYRArray<double> weights = arrayOf<double>({0.5, 0.25});
        r.setDiscrFieldWeights(&weights);
        short crc = -1;
        new ZYRDCluster(crc, "Extra", &r, ZYR_CLUSTER_APPL_ONLY);
        ASSERT_EQ(crc, 0);
        ASSERT_EQ(r.save(), 0);
    }
    std::string after = readFile(file);
    EXPECT_NE(after.size(), before.size());
    EXPECT_EQ(lineOf(after, 0), lineOf(before, 0));
    EXPECT_NE(lineOf(after, 1), lineOf(before, 1));
    EXPECT_EQ(lineOf(after, 2), lineOf(before, 2));
    std::string::size_type at = before.find("ZYR-DATA-SAMPLE-RESULT");
    ASSERT_NE(at, std::string::npos);
    // The block has moved, so the ends of both files are compared, not equal positions.
    std::string tail = before.substr(at);
    ASSERT_GE(after.size(), tail.size());
    EXPECT_EQ(after.substr(after.size() - tail.size()), tail);

    ZYRArray<ZYRDDataSample*> samples(nullptr, 2);
    ASSERT_EQ(ZYRDDataSample::loadDataSamples(file.c_str(), samples), 0) << log.text();
    ASSERT_EQ(samples.numberOfElements(), 1);
    EXPECT_STREQ(samples.get(0)->getSampleName(), "Sample");
    for (long k = 0; k < samples.numberOfElements(); ++k) {
        // Loaded samples belong to the caller; the array holds plain pointers.
        delete samples.get(k);
    }
    short rc = -1;
    ZYRDClusteringResult again(rc, file.c_str());
    ASSERT_EQ(rc, 0);
    // Extra has no records but is still written: save() alone does not drop an empty cluster.
    EXPECT_EQ(again.numberOfPartitions(), 2);
    ASSERT_NE(again.getDiscrFieldWeights(), nullptr);
    EXPECT_EQ(again.getDiscrFieldWeights()->numberOfElements(), 2);
}
