// Demographic clustering and descriptive statistics through the object
// model: settings over the vote flat file, started locally and waited for,
// run the real programs; the clustering result loads with every record but
// the one without votes in the final clusters.
#include "api/models/ZYRClusteringSettings.h"
#include "api/models/ZYRDescQuantSampleSettings.h"
#include "tests/support/api/ZYRClusSettingsTestFixture.h"

#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/results/ZYRResult.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

class SettingsRun : public ZYRClusSettingsTest {
protected:
    void SetUp() override {
        ZYRClusSettingsTest::SetUp();
        for (const char* program : {"zyrdclus", "zyrdesc", "zyrerrgather", "zyrfileparts"})
            std::filesystem::create_symlink(tree_ + "/" + program, t_ + "/bin/" + program);
        ZYRBase::cvBinDir.clear();
        // The vote table as the program's own fixtures describe it.
        const std::string source = std::getenv("ZYR_SOURCE_DIR");
        std::ifstream description(source + "/tests/democlus/vote.fields");
        std::string line;
        std::getline(description, line);
        std::getline(description, line);
        ZYRFlatFileFieldSet fields;
        for (std::string name;
             std::getline(description, name) && std::getline(description, line);) {
            std::istringstream words(line);
            std::string kind, single, one;
            long first = 0, last = 0;
            words >> kind >> single >> one >> first >> last;
            short rc = 0;
            fields[name] = new ZYRFlatFileField(rc, name, 0, {first, last}, 0);
            ASSERT_EQ(rc, 0) << name;
            names_.push_back(name);
        }
        std::vector<std::string> files{source + "/tests/democlus/vote.dat"};
        short rc = 0;
        ZYRFlatFileTable flat(rc, files, 0, fields);
        ASSERT_GE(rc, 0);
        zyrDeleteFields(fields);
        ZYRDataTable table(rc, &flat, {});
        ASSERT_EQ(rc, 0);
        ASSERT_EQ(ZYRData::createObject("Votes", base_, table, 0, votes_), 0) << number();
        ZYRDataTable out = zyrTestFlatTable(t_ + "/votes.out", "k1\n", {{"K", 0, 1, 2}});
        ASSERT_EQ(ZYRData::createObject("Assigned", base_, out, 0, assigned_), 0);
        ZYRException::clear(ZYRBase::pcvException);
    }

    Strings names_;
    ZYRData* votes_ = nullptr;
    ZYRData* assigned_ = nullptr;
};

TEST_F(SettingsRun, DemographicTrainingRunsToAResult) {
    const Strings active(names_.begin(), names_.end() - 1);
    ASSERT_EQ(active.size(), 16u);
    ZYRClusteringSettings* s = nullptr;
    ASSERT_EQ(ZYRClusteringSettings::createObject(
                  1, "Vote segments", base_, votes_, {}, ZYR_USE_TRAINING, active, {"Class"},
                  assigned_, {"Class"}, "Cluster", "Score", "Confidence", "Second", "SecondScore",
                  {}, 0, 9, ZYR_AS_VALID_VALUES, "", s),
              0)
        << number();
    ASSERT_EQ(s->setDemoClusParameters(0.5, 2), 0);
    // A working directory gives the program its second scoring mode.
    ASSERT_EQ(ZYRBase::setWorkingDirectory(t_), 0);
    s->optimizeForTime(1);
    // The record without any vote is reported as a warning: the run
    // succeeds with 1.
    ASSERT_EQ(s->start(1, 0, 0), 1) << number() << " " << insert(1) << " " << insert(2);
    EXPECT_EQ(number(), 3135);
    const std::string result = s->getResultPointer()->getFileName();
    ASSERT_FALSE(result.empty());
    std::string clusters;
    ASSERT_EQ(runTool({ZYRDCLUS_DUMP, result}, clusters), 0) << clusters;
    long population = 0;
    std::istringstream lines(clusters);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind, mode, name;
        long members = 0;
        std::getline(fields, kind, '\t');
        if (kind != "cluster")
            continue;
        std::getline(fields, mode, '\t');
        std::getline(fields, name, '\t');
        fields >> members;
        if (mode == "1")
            population += members;
    }
    EXPECT_EQ(population, 434) << clusters;

    // Started without waiting, the settings cannot go while the job is
    // held; stopped, they can.
    ASSERT_GE(s->start(0, 0, 0), 0) << number();
    EXPECT_EQ(s->deleteObject(), -2);
    EXPECT_EQ(number(), 1574);
    EXPECT_GE(s->stop(), 0);
    EXPECT_EQ(s->deleteObject(), 0) << number();
}

TEST_F(SettingsRun, DescriptiveStatisticsRunToAResult) {
    ZYRDescQuantSampleSettings* s = nullptr;
    ASSERT_EQ(ZYRDescQuantSampleSettings::createObject("Vote statistics", base_, votes_, {}, names_,
                                                       "", 0, {}, {}, 0, nullptr, {}, {}, 0, 0, s),
              0)
        << number();
    ASSERT_EQ(s->start(1, 0, 0), 0) << number() << " " << insert(1) << " " << insert(2);
    EXPECT_EQ(s->getResultPointer()->getResultType(), ZYR_DESC_STAT_QUANT_RESULT);
    EXPECT_TRUE(exists(s->getResultPointer()->getFileName()));
}

} // namespace
