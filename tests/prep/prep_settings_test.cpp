// The data-preparation settings against the Vantra stand-in: data objects
// over real tables, and runs of the executor that the settings prepare and
// start, compared with the committed expectations of the executor's own
// tests; and the kernel's reading of the header the settings write.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/prep/ZYRDiscardRecordsWithMissingValues.h"
#include "api/prep/ZYRGetRandomSample.h"
#include "kernel/base/ZYRBuffer.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "tests/prep/PrepParamFile.h"
#include "tests/prep/PrepSettingsFixture.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace prepsettings;
using DRN = ZYRDiscardRecordsWithMissingValues;
using GRS = ZYRGetRandomSample;

class PrepSettingsRuns : public PrepSettings {
protected:
    void registerLoaders() override {
        DRN::registerLoaders();
        GRS::registerLoaders();
    }
    DRN* drn(const std::string& output, ZYR_OutputType type = 0, ZYR_OutputOption option = 0,
             const std::string& input = "AIRQ") {
        DRN* s = nullptr;
        EXPECT_EQ(DRN::createObject("Drop nulls " + output, base_, "ZYRDB", "", "", "ZYRTEST",
                                    input, type, "ZYRTEST", output, option, "",
                                    {"Ozone", "Solar.R"}, s),
                  0);
        return s;
    }
};

TEST_F(PrepSettingsRuns, HeaderReadByTheKernel) {
    DRN* s = drn("AIRQ_DRN");
    ASSERT_NE(s, nullptr);
    std::string call, copy;
    ZYROutputInfoSet infos;
    ASSERT_EQ(s->prepareRun(call, copy, infos, 0, 0, {}, "", "", "", 0), 0);
    // As the executor reads its command line and the header.
    ZYRMiningParameters::reinitStaticVars();
    std::ifstream in;
    EXPECT_EQ(readParamFile(res("res1.par"), in), 0);
    EXPECT_EQ(ZYRMiningParameters::readParameterFile(in, "DiscardRecordsWithMissingValues", 0), 0);
    // The header's reader keeps the word it read past the header: the
    // executor's next word is the tag.
    EXPECT_EQ(ZYRBuffer::checkToken(in, "BBB2ABB4AFAFB3", -2), 1);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    EXPECT_EQ(line, "Version 0.3");
    // A registered user with a password: count 3.
    std::getline(in, line);
    EXPECT_EQ(line, "3");
}

TEST_F(PrepSettingsRuns, DataObjectsOverTables) {
    airquality("AIRQ");
    uses({"AIRQ_DRN"});
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "AIRQ", "ZYRTEST", vantraPassword());
    ASSERT_GE(rc, 0) << number();
    ZYRDataTable dt(rc, &table, {});
    ZYRData* data = nullptr;
    ASSERT_EQ(ZYRData::createObject("AIRQ data", base_, dt, 0, data), 0);

    DRN* s = nullptr;
    ASSERT_EQ(DRN::createObject("By names", base_, "ZYRDB", "", "", "S0", "T0", 0, "ZYRTEST",
                                "AIRQ_DRN", 0, "", {"Ozone"}, s),
              0);
    base_->setChangeBit(0);
    EXPECT_EQ(s->setInputData(*data), 0);
    EXPECT_EQ(s->getServerName(), "ZYRDB");
    EXPECT_EQ(s->getInputSchema(), "ZYRTEST");
    EXPECT_EQ(s->getInputName(), "AIRQ");
    EXPECT_EQ(base_->queryChange(), 1);

    // The output's data object has the columns of the table the run wrote.
    ASSERT_EQ(s->start(1, 0, 0), 0) << number();
    ZYRData* out = nullptr;
    ASSERT_EQ(s->getOutputData("out", out, 0), 0) << number();
    ASSERT_NE(out, nullptr);
    std::set<std::string> names;
    ASSERT_EQ(out->getDataTable().getFieldNames(names), 0);
    EXPECT_EQ(names, (std::set<std::string>{"Day", "Month", "Ozone", "Solar.R", "Temp", "Wind"}));
}

TEST_F(PrepSettingsRuns, RunsOfTheExecutor) {
    airquality("AIRQ");
    uses({"AIRQ_DRN", "AIRQ_V", "MISSING_DRN"});
    DRN* s = drn("AIRQ_DRN");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->start(1, 0, 0), 0) << number();
    // R: sum(complete.cases(airquality[, c("Ozone", "Solar.R")])) is 111.
    const Rows table = rows("AIRQ_DRN");
    EXPECT_EQ(table.size(), 111u);
    EXPECT_EQ(sorted(table), sorted(expected("expected/drn_both")));

    // The same rows through a view.
    DRN* v = drn("AIRQ_V", 1);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->start(1, 0, 0), 0) << number();
    EXPECT_EQ(sorted(rows("AIRQ_V")), sorted(expected("expected/drn_both")));

    // Option 0 refuses an existing output: the executor's message is the
    // caller's.
    EXPECT_LT(s->start(1, 0, 0), 0);
    const long refused = number();
    EXPECT_GE(refused, 4700) << refused;
    EXPECT_LT(refused, 4800) << refused;
    EXPECT_EQ(rows("AIRQ_DRN").size(), 111u);

    DRN* missing = drn("MISSING_DRN", 0, 0, "NO_SUCH_TABLE");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->start(1, 0, 0), -2);
    EXPECT_EQ(number(), 4792);

    // A deletion leaves none of the run's files, the parameter file with
    // its password included.
    const std::string prefix = ZYRResult::resultFilePrefix(s->getResultPointer()->getFileName());
    ASSERT_TRUE(fs::exists(prefix + "par"));
    EXPECT_EQ(s->deleteObject(), 0);
    const std::string stem = fs::path(prefix).filename().string();
    for (const auto& entry : fs::directory_iterator(t_ + "/zyrres"))
        EXPECT_NE(entry.path().filename().string().rfind(stem, 0), 0u) << entry.path();
}

TEST_F(PrepSettingsRuns, RandomSample) {
    uses({"G10K", "G10K_S"});
    sql("CREATE TABLE \"ZYRTEST\".\"G10K\" (\"i\" INTEGER)");
    sql("INSERT INTO \"ZYRTEST\".\"G10K\" SELECT generate_series(1, 10000)");
    GRS* g = nullptr;
    ASSERT_EQ(GRS::createObject("Sample", base_, "ZYRDB", "", "", "ZYRTEST", "G10K", 0, "ZYRTEST",
                                "G10K_S", 0, "", 30, g),
              0);
    ASSERT_EQ(g->start(1, 0, 0), 0) << number();
    // Six standard deviations of Binomial(10000, 0.3).
    const long k = static_cast<long>(rows("G10K_S").size());
    EXPECT_LE(std::labs(k - 3000), 275) << k;
}

} // namespace
