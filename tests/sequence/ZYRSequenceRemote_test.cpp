// A sequence job on a server host: zyrseqrun and its elements started by a
// daemon of this test's own (scripts/zyrsrvd-test) as the test user zyrt1,
// and an abort through the daemon. They need root and a port mapper and
// skip with the reason otherwise.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "api/rpc/ZYRRpcClient.h"
#include "api/sequence/ZYRSequence.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/support/api/ZYRRemoteUserTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace zyrtest;

namespace {

const std::string cvHost = "127.0.0.1";
const std::string cvInstance = "sequences";

std::string ownerOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "";
    const passwd* entry = getpwuid(status.st_uid);
    return entry != nullptr ? entry->pw_name : std::to_string(status.st_uid);
}

class RemoteSequence : public RemoteUserTest {
protected:
    RemoteSequence() : RemoteUserTest(cvInstance) {}

    void SetUp() override {
        RemoteUserTest::SetUp();
        if (!ready())
            return;

        // The daemon runs the runner and the test kernel from its
        // installation directory.
        const std::string build = environment("ZYR_BUILD_DIR");
        const std::string tree = environment("ZYR_BIN_DIR");
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {build + "/tests/zyrt_runkernel", "zyrt_runkernel"},
                 {tree + "/zyrseqrun", "zyrseqrun"},
                 {tree + "/zyr.cat", "zyr.cat"}})
            fs::copy_file(from, daemon_.bin + "/" + to, fs::copy_options::overwrite_existing);
        writeFile(daemon_.bin + "/zyrassoc", "");
        shell("chmod -R a+rX " + daemon_.bin);

        makeRemote("zyrseq");
        ASSERT_EQ(chmod(remote_.c_str(), 0755), 0);
        ASSERT_EQ(ZYRBase::setHostName(cvHost), 0) << numberOf(ZYRBase::pcvException);
        ZYRBase::cvMnbDir = remote_.string();
        ZYRBase::cvResDir = remote_.string();
        ZYRResult::ncvResults = 0;
        ZYRResult::cvDeletedFileIds.clear();
        zyrTestRegisterLoaders({8, 34, 42});
        ZYRSequence::registerLoaders();
        ASSERT_EQ(ZYRMiningBase::createObject("B", "", base_), 0)
            << numberOf(ZYRBase::pcvException);
        e1_ = new ZYRTestSettings(base_, 34, "E1");
        e2_ = new ZYRTestSettings(base_, 34, "E2");
        ASSERT_EQ(e2_->set("", "-exit 0", "", 0, 0, 0), 0);
        ASSERT_EQ(ZYRSequence::createObject("Seq A", base_, {{e1_, 1}, {e2_, 1}}, 0, sequence_), 0);
        ZYRException::clear(ZYRBase::pcvException);
    }

    void TearDown() override {
        delete base_;
        RemoteUserTest::TearDown();
    }

    std::string runFile(ZYRSettings& s, const std::string& extension) {
        std::string err, trc;
        s.getMsgFileNames(err, trc);
        return err.substr(0, err.size() - 3) + extension;
    }
    void release(const std::string& path) {
        writeFile(path, "");
        ASSERT_EQ(chown(path.c_str(), testUser()->pw_uid, testUser()->pw_gid), 0);
    }

    ZYRMiningBase* base_ = nullptr;
    ZYRTestSettings* e1_ = nullptr;
    ZYRTestSettings* e2_ = nullptr;
    ZYRSequence* sequence_ = nullptr;
};

TEST_F(RemoteSequence, TheJobAndItsElementsRunAsTheUser) {
    const std::string hold = remote_.string() + "/release";
    ASSERT_EQ(e1_->set("", "-hold " + hold + " -exit 0", "", 0, 0, 0), 0);
    ASSERT_EQ(sequence_->start(0, 0, 0), 0) << numberOf(ZYRBase::pcvException);
    EXPECT_EQ(ownerOf(runFile(*sequence_, "par")), "zyrt1");
    release(hold);
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = -1;
    ZYRException* holder = nullptr;
    EXPECT_TRUE(eventually([&] {
        sequence_->getState(state, exitCode, holder);
        return state != ZYR_JobRunning;
    }));
    ZYRException::clear(holder);
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 0);
    for (ZYRSettings* element : {static_cast<ZYRSettings*>(e1_), static_cast<ZYRSettings*>(e2_)})
        EXPECT_EQ(ownerOf(runFile(*element, "par.echo")), "zyrt1") << element->getName();
}

TEST_F(RemoteSequence, AnAbortThroughTheDaemonEndsTheJob) {
    ASSERT_EQ(e1_->set("", "-hold " + remote_.string() + "/never -exit 0", "", 0, 0, 0), 0);
    ASSERT_EQ(sequence_->start(0, 0, 0), 0) << numberOf(ZYRBase::pcvException);
    const std::string echo = runFile(*e1_, "par.echo");
    ASSERT_TRUE(eventually([&] { return fs::exists(echo); }));
    ZYRRemoteJob* job = sequence_->getRemoteJob();
    ASSERT_NE(job, nullptr);
    char* text = nullptr;
    ASSERT_EQ(job->abort(&text), 0);
    ZYR_JobState state = ZYR_JobUndefined;
    int code = 0;
    EXPECT_TRUE(eventually(
        [&] { return job->getState(state, code, &text) != 0 || state != ZYR_JobRunning; }));
    EXPECT_EQ(state, ZYR_JobAborted);
    EXPECT_FALSE(fs::exists(runFile(*e2_, "par.echo")));
    EXPECT_EQ(sequence_->stop(), 0);
}

} // namespace
