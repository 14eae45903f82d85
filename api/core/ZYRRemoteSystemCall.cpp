// Remote system calls over the loading program's job class.
#include "api/core/ZYRRemoteSystemCall.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <thread>

namespace {
constexpr long cvNoMemory = 1003;
constexpr long cvNotStarted = 1567;
constexpr long cvAborted = 1576;
constexpr long cvTimedOut = 1577;
void trace(const std::string& line) {
    if (ZYRBase::debugMode() == 1)
        std::cout << "API zyrcfstr RemoteSystemCall... " << line << std::endl;
}

// Starts the job and asks for its state once a second until it no longer
// runs or the limit (0: none) passes; timedOut tells the latter (the job is
// then aborted). The start's or the failed query's number, else 0.
int runToEnd(ZYRRemoteJob& job, long limit, ZYR_JobState& state, int& exitCode, char** errorText,
             bool& timedOut) {
    timedOut = false;
    int rc = job.start(state, exitCode, errorText);
    if (rc != 0)
        return rc;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
    while (true) {
        rc = job.getState(state, exitCode, errorText);
        if (rc != 0 || state != ZYR_JobRunning)
            return rc;
        if (limit > 0 && std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            char* ignored = nullptr;
            job.abort(&ignored);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}
} // namespace

short ZYRRemoteSystemCallWithNodes(const std::string& program, const std::string& parameters,
                                   long nodes, const std::string& hostName, long& exitCode,
                                   ZYRException*& exception) {
    ZYRException::clear(exception);
    trace("before new ZYRRemoteJob ");
    int rc = 0;
    // Started without the job class's own wait, which has no limit: the
    // call watches the job itself.
    ZYRRemoteJob* job = new (std::nothrow) ZYRRemoteJob(
        rc, hostName, program, parameters, ZYRBase::getUserId(), ZYRBase::getPassword(), 1, nodes);
    if (job == nullptr)
        return assignException(exception, -3, cvNoMemory);
    trace("after new ZYRRemoteJob csRc: " + std::to_string(rc));
    if (rc != 0) {
        trace("before delete ZYRRemoteJob ");
        delete job;
        trace("before after ZYRRemoteJob ");
        return assignException(exception, -2, rc, program);
    }

    trace("before start ");
    ZYR_JobState state = ZYR_JobUndefined;
    int exit = 0;
    char* errorText = nullptr;
    const long limit = ZYRRemoteSystemCallLimit();
    bool timedOut = false;
    rc = runToEnd(*job, limit, state, exit, &errorText, timedOut);
    trace("after start jobState iTmpExit csRc: " + std::to_string(static_cast<int>(state)) + " " +
          std::to_string(exit) + " " + std::to_string(rc));
    exitCode = exit;

    // Only a job that ended ran to its end: one left stopped or in no known
    // state did not, and one still running past the limit was aborted.
    short result = 0;
    if (rc != 0) {
        const bool withText = rc == 201 || rc == 204;
        const std::string text = errorText != nullptr ? std::string(errorText) : std::string();
        result = withText ? assignException(exception, -2, rc, text)
                          : assignException(exception, -2, rc, program, text);
    } else if (timedOut) {
        result = assignException(exception, -2, cvTimedOut, program, std::to_string(limit));
    } else if (state == ZYR_JobNotStarted || state == ZYR_JobUndefined) {
        result = assignException(exception, -2, cvNotStarted, program);
    } else if (state != ZYR_JobExited) {
        result = assignException(exception, -2, cvAborted, program);
    }
    delete job;
    return result;
}

short ZYRRemoteSystemCall(const std::string& program, const std::string& parameters,
                          const std::string& hostName, long& exitCode, ZYRException*& exception) {
    return ZYRRemoteSystemCallWithNodes(program, parameters, 0, hostName, exitCode, exception);
}

long ZYRRemoteSystemCallLimit() {
    const char* text = std::getenv("ZYR_SYSCALL_TIMEOUT");
    if (text == nullptr || *text == '\0')
        return 0;
    long seconds = 0;
    const char* end = text + std::strlen(text);
    const auto parsed = std::from_chars(text, end, seconds);
    if (parsed.ec != std::errc() || parsed.ptr != end || seconds < 1)
        return 0;
    return seconds;
}

bool zyrSplitsOnTheWire(const std::string& name) {
    return name.find_first_of(" \t\r\n") != std::string::npos;
}
