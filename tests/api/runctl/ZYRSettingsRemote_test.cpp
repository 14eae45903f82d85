// Run control on a server host: the test kernel started by a daemon of this
// test's own (scripts/zyrsrvd-test) as the test user zyrt1 of
// scripts/test-users, watched and waited for, and stopped while the daemon
// cannot be reached. They need root and a port mapper and skip with the
// reason otherwise.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRSettings.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "api/rpc/ZYRRpcClient.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/support/api/ZYRRemoteUserTest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zyrtest;

namespace {

const std::string cvHost = "127.0.0.1";
const std::string cvInstance = "runctl";

std::string ownerOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "";
    const passwd* entry = getpwuid(status.st_uid);
    return entry != nullptr ? entry->pw_name : std::to_string(status.st_uid);
}

// A loopback port that nothing listens on.
int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
    socklen_t length = sizeof in;
    getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length);
    close(fd);
    return ntohs(in.sin_port);
}

int modeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
}

class RemoteRun : public RemoteUserTest {
protected:
    RemoteRun() : RemoteUserTest(cvInstance) {}

    void SetUp() override {
        RemoteUserTest::SetUp();
        if (!ready())
            return;

        // The daemon runs the test kernel from its installation directory.
        const std::string build = environment("ZYR_BUILD_DIR");
        const std::string tree = environment("ZYR_BIN_DIR");
        fs::copy_file(build + "/tests/zyrt_runkernel", daemon_.bin + "/zyrt_runkernel",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(tree + "/zyr.cat", daemon_.bin + "/zyr.cat",
                      fs::copy_options::overwrite_existing);
        writeFile(daemon_.bin + "/zyrassoc", "");
        shell("chmod -R a+rX " + daemon_.bin);

        makeRemote("zyrrunctl");
        ASSERT_EQ(chmod(remote_.c_str(), 0755), 0);
        ASSERT_EQ(ZYRBase::setHostName(cvHost), 0) << numberOf(ZYRBase::pcvException);
        // The server's ZYR_MNB_DIR and ZYR_RES_DIR for this test: the cached
        // values.
        ZYRBase::cvMnbDir = remote_.string();
        ZYRBase::cvResDir = remote_.string();
        ZYRResult::ncvResults = 0;
        ZYRResult::cvDeletedFileIds.clear();
        zyrTestRegisterLoaders({8, 34, 42});
        ASSERT_EQ(ZYRMiningBase::createObject("B", "", base_), 0)
            << numberOf(ZYRBase::pcvException);
        settings_ = new ZYRTestSettings(base_, 34, "Settings A");
        ZYRException::clear(ZYRBase::pcvException);
    }

    void TearDown() override {
        unsetenv("ZYR_SERVER_PORT");
        delete base_;
        RemoteUserTest::TearDown();
    }

    // Asks the state until the run has left "running"; the test has let it
    // end.
    short watch(ZYR_JobState& state, long& exitCode) {
        short rc = 0;
        ZYRException* holder = nullptr;
        const bool ended = eventually([&] {
            rc = settings_->getState(state, exitCode, holder);
            return state != ZYR_JobRunning;
        });
        ZYRException::clear(holder);
        EXPECT_TRUE(ended);
        return rc;
    }
    std::string runFile(const std::string& extension) const {
        const std::string& lst = settings_->getLastMsgFileName();
        return lst.substr(0, lst.size() - 3) + extension;
    }
    // A file the kernel waits for, written by its user.
    void release(const std::string& path) {
        writeFile(path, "");
        ASSERT_EQ(chown(path.c_str(), testUser()->pw_uid, testUser()->pw_gid), 0);
    }

    ZYRMiningBase* base_ = nullptr;
    ZYRTestSettings* settings_ = nullptr;
};

TEST_F(RemoteRun, AWatchedRunRunsAsTheUser) {
    const std::string hold = remote_.string() + "/release";
    ASSERT_EQ(settings_->set("", "-hold " + hold + " -exit 0", "", 0, 0, 0), 0);
    ASSERT_EQ(settings_->start(0, 0, 0), 0)
        << numberOf(ZYRBase::pcvException) << " " << insertOf(ZYRBase::pcvException);
    EXPECT_EQ(modeOf(runFile("par")), 0600);
    EXPECT_EQ(ownerOf(runFile("par")), "zyrt1");
    ASSERT_FALSE(ZYRSettings::getRunningSettings().empty());
    EXPECT_EQ(ZYRSettings::getRunningSettings().back(), settings_);
    release(hold);
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = -1;
    EXPECT_EQ(watch(state, exitCode), 0) << numberOf(ZYRBase::pcvException);
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(settings_->getRemoteJob(), nullptr);
    EXPECT_TRUE(ZYRSettings::getRunningSettings().empty());
    for (const char* extension : {"par.echo", "sts"}) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(ownerOf(runFile(extension)), "zyrt1");
    }
    EXPECT_NE(readFile(runFile("par.echo")).find("settings-name Settings A\n"), std::string::npos);
}

TEST_F(RemoteRun, AFailedWaitingRun) {
    ASSERT_EQ(settings_->set("", "-exit 3", "", 0, 0, 0), 0);
    EXPECT_EQ(settings_->start(1, 0, 0), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1511);
    EXPECT_EQ(insertOf(ZYRBase::pcvException, 1), "Settings A");
    EXPECT_EQ(insertOf(ZYRBase::pcvException, 2), "3");
    EXPECT_EQ(settings_->getRemoteJob(), nullptr);
}

TEST_F(RemoteRun, AStopWhileTheDaemonCannotBeReachedKeepsTheRun) {
    const std::string hold = remote_.string() + "/release";
    ASSERT_EQ(settings_->set("", "-hold " + hold + " -exit 0", "", 0, 0, 0), 0);
    ASSERT_EQ(settings_->start(0, 0, 0), 0) << numberOf(ZYRBase::pcvException);
    // A port where nothing listens: no connection can be made.
    closeConnection();
    setenv("ZYR_SERVER_PORT", std::to_string(closedPort()).c_str(), 1);
    const short stopped = settings_->stop();
    unsetenv("ZYR_SERVER_PORT");
    closeConnection();
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 201);
    // The job may still run: nothing of the run is given up.
    EXPECT_NE(settings_->getRemoteJob(), nullptr);
    ASSERT_FALSE(ZYRSettings::getRunningSettings().empty());
    EXPECT_EQ(ZYRSettings::getRunningSettings().back(), settings_);

    // Once the daemon answers again, asking the state finishes the run.
    release(hold);
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = -1;
    EXPECT_EQ(watch(state, exitCode), 0) << numberOf(ZYRBase::pcvException);
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(settings_->getRemoteJob(), nullptr);
    EXPECT_TRUE(ZYRSettings::getRunningSettings().empty());
}

} // namespace
