// A second client process for the daemon's job tests:
//   zyrjobclient start <host> <program> <parameters> [processes]
//       starts a waiting job with the session's user and password (empty
//       without ZYR_TEST_USER) and prints "<rc> <state> <exit code>"
//   zyrjobclient follow <saved form file>
//       reads a job back from its saved form (writable), queries its state
//       until it no longer runs, prints "<rc> <state> <exit code>", and
//       releases the job when it ends
// The session's user and password come from ZYR_TEST_USER and
// ZYR_TEST_USER_PASSWORD.
#include "api/core/ZYRBase.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sched.h>
#include <string>

namespace {
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::string failed;
    if (setConverter(failed) != 0) {
        std::fprintf(stderr, "zyrjobclient: no converter for %s\n", failed.c_str());
        return 2;
    }
    ZYRBase::setUserId(env("ZYR_TEST_USER"));
    ZYRBase::setPassword(env("ZYR_TEST_USER_PASSWORD"));
    const std::string mode = argv[1];
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    char* text = nullptr;
    int rc = 0;
    if (mode == "start" && argc >= 5) {
        ZYRRemoteJob job(rc, argv[2], argv[3], argv[4], ZYRBase::getUserId(),
                         ZYRBase::getPassword(), 0, argc > 5 ? std::atol(argv[5]) : 0);
        if (rc == 0)
            rc = job.start(state, exitCode, &text);
    } else if (mode == "follow") {
        std::ifstream in(argv[2]);
        ZYRRemoteJob job(in, 1);
        // The test lets the job end first; only the moment until the daemon
        // has noted the end is waited for here.
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        do {
            rc = job.getState(state, exitCode, &text);
            sched_yield();
        } while (rc == 0 && state == ZYR_JobRunning && std::chrono::steady_clock::now() < end);
    } else {
        return 2;
    }
    std::printf("%d %d %d\n", rc, static_cast<int>(state), exitCode);
    return 0;
}
