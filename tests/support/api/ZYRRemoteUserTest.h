// The frame of the tests that reach a server daemon as the test user zyrt1:
// the skip where server tests cannot run, the daemon (the fixture's "main",
// or one the test starts), the client's code-page converters and login, a
// directory of the user's on the server side and one of this process on the
// client side that also takes the temporaries, and the resets afterwards.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRREMOTEUSERTEST_H
#define ZYR_TESTS_SUPPORT_API_ZYRREMOTEUSERTEST_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRpcClient.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRServerTestSkip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace zyrtest {

class RemoteUserTest : public ::testing::Test {
protected:
    // The fixture's daemon "main" by default; a test that starts its own
    // names it here (and the frame stops it at the end).
    explicit RemoteUserTest(std::string ownDaemon = "") : own_(std::move(ownDaemon)) {}

    void SetUp() override {
        const std::string reason = serverTestSkipReason();
        if (!reason.empty())
            GTEST_SKIP() << reason;
        if (own_.empty()) {
            ASSERT_TRUE(loadInstance("main", daemon_)) << "the daemon fixture did not start";
        } else {
            started_ = true;
            ASSERT_TRUE(startInstance(own_, "", daemon_));
        }
        use(daemon_);
        setenv("LC_ALL", "C.UTF-8", 1);
        std::string failed;
        ASSERT_EQ(setConverter(failed), 0) << failed;
        user_ = "zyrt1";
        password_ = testPasswords()["zyrt1"];
        ZYRBase::setUserId(user_);
        ZYRBase::setPassword(password_);
    }

    void TearDown() override {
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::setUserId("");
        ZYRBase::setPassword("");
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 6;
        ZYRBase::cvMnbDir.clear();
        ZYRBase::cvResDir.clear();
        closeConnection();
        unsetenv("TMPDIR");
        if (started_)
            stopInstance(own_);
        std::error_code ignored;
        if (!remote_.empty())
            std::filesystem::remove_all(remote_, ignored);
        if (!local_.empty())
            std::filesystem::remove_all(local_, ignored);
    }

    // False once the frame's SetUp has skipped or failed.
    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

    // Points the client at a daemon, on a new connection.
    static void use(const Instance& instance) {
        setenv("ZYR_SERVER_PROGRAM", instance.program.c_str(), 1);
        setenv("ZYR_SERVER_SOCKET", instance.socket.c_str(), 1);
        closeConnection();
    }

    // /tmp/<prefix>_remote_XXXXXX, owned by the test user.
    void makeRemote(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "_remote_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        remote_ = pattern;
        ASSERT_EQ(chown(pattern.c_str(), testUser()->pw_uid, testUser()->pw_gid), 0);
    }

    // /tmp/<prefix>_local_XXXXXX of this process with tmp/ in it as TMPDIR.
    void makeLocal(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "_local_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        local_ = pattern;
        std::filesystem::create_directory(local_ / "tmp");
        setenv("TMPDIR", (local_ / "tmp").c_str(), 1);
    }

    Instance daemon_;
    std::string user_, password_;
    std::filesystem::path remote_, local_;

private:
    std::string own_;
    bool started_ = false;
};

} // namespace zyrtest

#endif
