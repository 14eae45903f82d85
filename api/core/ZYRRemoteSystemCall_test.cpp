// Remote system calls over the scripted job: the exit code comes back as it
// is, the final states 1 and 5 and refused starts become exceptions.
#include "api/core/ZYRRemoteSystemCall.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRRemoteJobScript.h"

#include <gtest/gtest.h>

using namespace zyrtest;

namespace {

struct Case {
    const char* what;
    ZYRTestJobScript script;
    short result;
    long exitCode;
    long number;
    const char* insert;
};

ZYRTestJobScript script(int startResult, ZYR_JobState state, int exitCode,
                        const char* errorText = "", int constructResult = 0) {
    ZYRTestJobScript s;
    s.startResult = startResult;
    s.state = state;
    s.exitCode = exitCode;
    s.errorText = errorText;
    s.constructResult = constructResult;
    return s;
}

TEST(RemoteSystemCall, TurnsTheJobsOutcomeIntoResults) {
    const Case cases[] = {
        {"exit code 3", script(0, ZYR_JobExited, 3), 0, 3, 0, ""},
        {"stopped", script(0, ZYR_JobStopped, 0), -2, 0, 1576, "zyrprog"},
        {"undefined", script(0, ZYR_JobUndefined, 0), -2, 0, 1567, "zyrprog"},
        {"not started", script(0, ZYR_JobNotStarted, -1), -2, -1, 1567, "zyrprog"},
        {"aborted", script(0, ZYR_JobAborted, 0), -2, 0, 1576, "zyrprog"},
        {"start refused", script(231, ZYR_JobUndefined, 0), -2, 0, 231, "zyrprog"},
        {"no connection", script(201, ZYR_JobUndefined, 0, "cannot reach host"), -2, 0, 201,
         "cannot reach host"},
        {"refused at construction", script(0, ZYR_JobExited, 0, "", 236), -2, 99, 236, "zyrprog"},
    };
    for (const Case& c : cases) {
        zyrTestSetJobScript(c.script);
        ZYRException* holder = nullptr;
        long exitCode = 99;
        EXPECT_EQ(ZYRRemoteSystemCall("zyrprog", "-a b", "server", exitCode, holder), c.result)
            << c.what;
        EXPECT_EQ(exitCode, c.exitCode) << c.what;
        EXPECT_EQ(numberOf(holder), c.number) << c.what;
        EXPECT_EQ(insertOf(holder), c.insert) << c.what;
        if (holder != nullptr) {
            EXPECT_EQ(holder->getSeverity(), -2) << c.what;
        }
        ZYRException::clear(holder);
        // One job, waited for, and always deleted.
        EXPECT_EQ(zyrTestJobsCreated(), 1) << c.what;
        EXPECT_EQ(zyrTestJobsDestroyed(), 1) << c.what;
        const ZYRTestJobRecord job = zyrTestLastJob();
        EXPECT_EQ(job.host, "server");
        EXPECT_EQ(job.program, "zyrprog");
        EXPECT_EQ(job.parameters, "-a b");
        // Started without the job class's wait: the call watches the job.
        EXPECT_EQ(job.noWait, 1);
        EXPECT_EQ(job.processes, 0);
    }
}

TEST(RemoteSystemCall, NodesAndAnEmptyProgram) {
    zyrTestSetJobScript(script(0, ZYR_JobExited, 0));
    ZYRException* holder = nullptr;
    long exitCode = 5;
    EXPECT_EQ(ZYRRemoteSystemCallWithNodes("zyrpar", "", 4, "", exitCode, holder), 0);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(zyrTestLastJob().processes, 4);

    zyrTestSetJobScript(script(0, ZYR_JobExited, 0));
    EXPECT_EQ(ZYRRemoteSystemCall("", "", "", exitCode, holder), -2);
    EXPECT_EQ(numberOf(holder), 230);
    EXPECT_EQ(zyrTestJobsDestroyed(), 1);
    ZYRException::clear(holder);
}

} // namespace
