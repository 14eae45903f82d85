// Sequence jobs of data-preparation elements against the Vantra stand-in:
// the sequence runner runs the executor for each element in turn, the second
// reading the table the first wrote; a disabled element under startAll; an
// element refused while a run of its own holds on.
#include "api/prep/ZYRDiscardRecordsWithMissingValues.h"
#include "api/prep/ZYRGetRandomSample.h"
#include "api/sequence/ZYRSequence.h"
#include "tests/prep/PrepSettingsFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace prepsettings;
using DRN = ZYRDiscardRecordsWithMissingValues;
using GRS = ZYRGetRandomSample;

class SequenceJobDb : public PrepSettings {
protected:
    void registerLoaders() override {
        DRN::registerLoaders();
        GRS::registerLoaders();
        ZYRSequence::registerLoaders();
    }
    // Until the job has ended; getState finishes it. The job table gives no
    // blocking wait, so its state is asked again until it leaves "running".
    static std::string readText(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static short watchJob(ZYRSettings& s, ZYR_JobState& state, long& exitCode) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        short rc = 0;
        ZYRException* holder = nullptr;
        do {
            rc = s.getState(state, exitCode, holder);
            if (state != ZYR_JobRunning)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        ZYRException::clear(holder);
        return rc;
    }
};

TEST_F(SequenceJobDb, DropNullsThenSample) {
    airquality("AIRQ");
    uses({"AIRQ_DRN", "AIRQ_S"});
    DRN* drn = nullptr;
    ASSERT_EQ(DRN::createObject("Drop nulls", base_, "ZYRDB", "", "", "ZYRTEST", "AIRQ", 0,
                                "ZYRTEST", "AIRQ_DRN", 0, "", {"Ozone", "Solar.R"}, drn),
              0);
    GRS* grs = nullptr;
    ASSERT_EQ(GRS::createObject("Sample", base_, "ZYRDB", "", "", "ZYRTEST", "AIRQ_DRN", 0,
                                "ZYRTEST", "AIRQ_S", 0, "", 50, grs),
              0);
    ZYRSequence* seq = nullptr;
    ASSERT_EQ(ZYRSequence::createObject("Seq A", base_, {{drn, 1}, {grs, 1}}, 1, seq), 0);

    ASSERT_EQ(seq->start(0, 0, 0), 0) << number();
    ASSERT_NE(seq->getRemoteJob(), nullptr);
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = -1;
    EXPECT_EQ(watchJob(*seq, state, exitCode), 0) << number();
    ASSERT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 0);

    // R: sum(complete.cases(airquality[, c("Ozone", "Solar.R")])) is 111.
    const Rows kept = rows("AIRQ_DRN");
    EXPECT_EQ(sorted(kept), sorted(expected("expected/drn_both")));
    // Six standard deviations of Binomial(111, 0.5) either side of 55.5.
    const Rows sample = rows("AIRQ_S");
    EXPECT_GE(sample.size(), 24u);
    EXPECT_LE(sample.size(), 87u);
    // The sample is drawn from the first element's output: every row is one
    // of it (Day and Month make a row's key).
    std::set<std::vector<std::string>> from(kept.begin(), kept.end());
    for (const auto& row : sample)
        EXPECT_EQ(from.count(row), 1u) << row.at(0);

    // The elements are released at the end and can go.
    EXPECT_EQ(drn->getOutermostSequence(), "");
    EXPECT_EQ(grs->getOutermostSequence(), "");
    EXPECT_EQ(seq->deleteObject(), 0) << number();
    EXPECT_EQ(grs->deleteObject(), 0) << number();
    EXPECT_EQ(drn->deleteObject(), 0) << number();
}

TEST_F(SequenceJobDb, DisabledElementRunsUnderStartAll) {
    airquality("AIRQ");
    uses({"AIRQ_DRN", "AIRQ_S"});
    DRN* drn = nullptr;
    ASSERT_EQ(DRN::createObject("Drop nulls", base_, "ZYRDB", "", "", "ZYRTEST", "AIRQ", 0,
                                "ZYRTEST", "AIRQ_DRN", 0, "", {"Ozone", "Solar.R"}, drn),
              0);
    GRS* grs = nullptr;
    ASSERT_EQ(GRS::createObject("Sample", base_, "ZYRDB", "", "", "ZYRTEST", "AIRQ_DRN", 0,
                                "ZYRTEST", "AIRQ_S", 0, "", 50, grs),
              0);
    ZYRSequence* seq = nullptr;
    ASSERT_EQ(ZYRSequence::createObject("Seq A", base_, {{drn, 1}, {grs, 0}}, 1, seq), 0);
    std::string par;
    ZYROutputInfoSet info;
    ASSERT_EQ(seq->createParameterFile(par, info, 0, {}, "", 0), 0) << number();
    EXPECT_NE(readText(par).find("element-count 1\n"), std::string::npos);
    EXPECT_EQ(readText(par).find("Sample"), std::string::npos);
    EXPECT_EQ(seq->reset(0, 0), 0);

    ASSERT_EQ(seq->startAll(0, 0), 0) << number();
    EXPECT_NE(readText(par).find("element-count 2\n"), std::string::npos);
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = -1;
    EXPECT_EQ(watchJob(*seq, state, exitCode), 0) << number();
    ASSERT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(rows("AIRQ_DRN").size(), 111u);
    EXPECT_FALSE(rows("AIRQ_S").empty());
}

TEST_F(SequenceJobDb, RefusedElementLeavesNoFile) {
    airquality("AIRQ");
    uses({"AIRQ_D1", "AIRQ_D2"});
    DRN* e1 = nullptr;
    DRN* e2 = nullptr;
    ASSERT_EQ(DRN::createObject("E1", base_, "ZYRDB", "", "", "ZYRTEST", "AIRQ", 0, "ZYRTEST",
                                "AIRQ_D1", 0, "", {"Ozone"}, e1),
              0);
    ASSERT_EQ(DRN::createObject("E2", base_, "ZYRDB", "", "", "ZYRTEST", "AIRQ", 0, "ZYRTEST",
                                "AIRQ_D2", 0, "", {"Ozone"}, e2),
              0);
    // E2's own run waits for the input table that this test's connection
    // holds, so its job is still running when the sequence starts.
    ASSERT_TRUE(db_.exec("LOCK TABLE \"ZYRTEST\".\"AIRQ\" IN ACCESS EXCLUSIVE MODE").ok());
    ASSERT_EQ(e2->start(0, 0, 0), 0) << number();
    ZYRSequence* seq = nullptr;
    ASSERT_EQ(ZYRSequence::createObject("Seq A", base_, {{e1, 1}, {e2, 1}}, 1, seq), 0);
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_EQ(seq->start(0, 0, 0), -2);
    EXPECT_EQ(number(), 1510);
    EXPECT_EQ(seq->getRemoteJob(), nullptr);
    EXPECT_EQ(e1->getOutermostSequence(), "");
    EXPECT_NE(e2->getRemoteJob(), nullptr);
    std::string result, par, out, err, lst, trc, sts;
    seq->getResultPointer()->buildFileNames(result, par, out, err, lst, trc, sts);
    struct stat st {};
    EXPECT_NE(::stat(par.c_str(), &st), 0) << par;

    // Released, E2's own run ends as it would have alone.
    db_.commit();
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = -1;
    EXPECT_EQ(watchJob(*e2, state, exitCode), 0) << number();
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(rows("AIRQ_D2").size(), 116u);
}

} // namespace
