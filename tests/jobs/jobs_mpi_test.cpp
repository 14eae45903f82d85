// The MPI launcher tmrun, alone and as the launcher of a local job of
// several processes.
#include "tests/jobs/JobsTestSupport.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"

#include <climits>
#include <csignal>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>

using namespace jobtest;

namespace {

std::string tmrun() {
    return env("ZYR_BIN_DIR") + "/tmrun";
}

std::string rankProgram() {
    return env("ZYR_BUILD_DIR") + "/tests/zyrjobrank";
}

// The ranks written into the directory, in order.
std::vector<std::string> ranks(const std::string& directory) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory))
        if (entry.path().filename().string().rfind("rank.", 0) == 0)
            found.push_back(entry.path().filename().string().substr(5));
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Launcher, RunsTheTasksAndEndsWithTheirStatus) {
    Scratch scratch;
    int status = -1;
    zyrtest::shell(tmrun() + " -np 3 " + rankProgram() + " " + scratch.path() + " 4", &status);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(ranks(scratch.path()), (std::vector<std::string>{"0", "1", "2"}));

    // 127 only when the program cannot be run or the call is wrong.
    const std::string plain = scratch.path() + "/plain";
    std::ofstream(plain) << "not a program\n";
    for (const std::string& arguments :
         {"-np 3 " + plain, "-np 3 " + scratch.path() + "/missing", std::string("-np"),
          "-n 3 " + rankProgram() + " " + scratch.path() + " 0", "-np x " + rankProgram()}) {
        zyrtest::shell(tmrun() + " " + arguments + " 2>/dev/null", &status);
        EXPECT_EQ(status, 127) << arguments;
    }
}

// A process that a task leaves behind in a session of its own is ended
// before tmrun ends, and the status stays the tasks'.
TEST(Launcher, EndsOnlyWhenNothingIsLeftBelowIt) {
    Scratch scratch;
    int status = -1;
    zyrtest::shell(tmrun() + " -np 2 " + rankProgram() + " " + scratch.path() + " 3 orphan",
                   &status);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(ranks(scratch.path()), (std::vector<std::string>{"0", "1"}));
    for (const char* rank : {"0", "1"}) {
        std::istringstream line(readText(scratch.path() + "/orphan." + rank));
        pid_t pid = 0;
        line >> pid;
        ASSERT_GT(pid, 0) << rank;
        EXPECT_TRUE(processGone(pid)) << "the orphan of task " << rank << " still runs";
    }
}

TEST(Launcher, AnAbortedParallelJobEndsEveryTask) {
    Scratch scratch;
    const std::string bin = scratch.path() + "/bin";
    fs::create_directories(bin);
    chmod(bin.c_str(), 0755);
    fs::copy_file(tmrun(), bin + "/tmrun");
    fs::copy_file(rankProgram(), bin + "/zyrjobrank");
    setenv("ZYR_BIN_DIR", bin.c_str(), 1);
    const std::string out = scratch.path() + "/out";
    fs::create_directories(out);

    // The tasks announce themselves by their rank files.
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, out.c_str(), IN_CLOSE_WRITE), 0);

    int rc = -1;
    ZYRRemoteJob job(rc, "", "zyrjobrank", out + " 0 pause", "", "", 1, 3);
    ASSERT_EQ(rc, 0);
    char* text = nullptr;
    ASSERT_EQ(job.start(&text), 0);
    int written = 0;
    while (written < 3) {
        pollfd descriptor{watch, POLLIN, 0};
        ASSERT_EQ(poll(&descriptor, 1, 60000), 1) << "the tasks did not start";
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            ++written;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    std::vector<pid_t> tasks;
    for (const std::string& rank : ranks(out)) {
        std::istringstream line(readText(out + "/rank." + rank));
        int number = -1;
        pid_t pid = 0;
        line >> number >> pid;
        tasks.push_back(pid);
    }
    ASSERT_EQ(tasks.size(), 3u);

    ASSERT_EQ(job.abort(&text), 0);
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    ASSERT_TRUE(waitLocalJob(job, state, exitCode));
    EXPECT_EQ(state, ZYR_JobAborted);
    for (const pid_t pid : tasks) {
        // The launcher has ended: the tasks it ran are gone or on their way.
        EXPECT_TRUE(waitProcessEnd(pid)) << "task " << pid << " still runs";
    }
    // The bracket keeps the pattern from matching the shell that runs pgrep.
    EXPECT_EQ(zyrtest::shell("pgrep -f '" + bin + "/[z]yrjobrank'"), "");

    // Aborted at once, while the launcher may still be starting them.
    for (int i = 0; i < 5; ++i) {
        ZYRRemoteJob early(rc, "", "zyrjobrank", out + " 0 pause", "", "", 1, 3);
        ASSERT_EQ(early.start(&text), 0);
        ASSERT_EQ(early.abort(&text), 0);
        ASSERT_TRUE(waitLocalJob(early, state, exitCode));
        EXPECT_EQ(state, ZYR_JobAborted);
        EXPECT_EQ(zyrtest::shell("pgrep -f '" + bin + "/[z]yrjobrank'"), "") << i;
    }
}

} // namespace
