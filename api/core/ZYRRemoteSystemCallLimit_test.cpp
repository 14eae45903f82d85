// The time limit of remote system calls: none unless ZYR_SYSCALL_TIMEOUT
// sets one, and a run that outlives a limit that was set is aborted (1577).
#include "api/core/ZYRRemoteSystemCall.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRRemoteJobScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zyrtest;

namespace {

class RemoteSystemCallLimit : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("ZYR_SYSCALL_TIMEOUT"); }
};

TEST_F(RemoteSystemCallLimit, NoneUnlessTheVariableSetsOne) {
    unsetenv("ZYR_SYSCALL_TIMEOUT");
    EXPECT_EQ(ZYRRemoteSystemCallLimit(), 0) << "unset";
    const struct {
        const char* value;
        long limit;
    } cases[] = {{"", 0},    {"1", 1},  {"86400", 86400}, {"4294967296", 4294967296L},
                 {"0", 0},   {"-1", 0}, {"nan", 0},       {"inf", 0},
                 {"10s", 0}, {" 5", 0}, {"1.5", 0},       {"99999999999999999999", 0}};
    for (const auto& c : cases) {
        setenv("ZYR_SYSCALL_TIMEOUT", c.value, 1);
        EXPECT_EQ(ZYRRemoteSystemCallLimit(), c.limit) << "[" << c.value << "]";
    }
}

TEST_F(RemoteSystemCallLimit, ARunPastTheLimitIsAborted) {
    setenv("ZYR_SYSCALL_TIMEOUT", "1", 1);
    ZYRTestJobScript script;
    script.state = ZYR_JobRunning;
    zyrTestSetJobScript(script);
    ZYRException* holder = nullptr;
    long exitCode = 9;
    EXPECT_EQ(ZYRRemoteSystemCall("zyrprog", "", "server", exitCode, holder), -2);
    EXPECT_EQ(numberOf(holder), 1577);
    EXPECT_EQ(insertOf(holder), "zyrprog");
    EXPECT_EQ(insertOf(holder, 2), "1");
    EXPECT_EQ(zyrTestJobsDestroyed(), 1);
    ZYRException::clear(holder);
}

} // namespace
