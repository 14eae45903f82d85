// Remote system calls over the loading program's job class.
#include "api/core/ZYRRemoteSystemCall.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <iostream>
#include <new>

namespace {
constexpr long cvNoMemory = 1003;
constexpr long cvNotStarted = 1567;
constexpr long cvAborted = 1576;

void trace(const std::string& line) {
    if (ZYRBase::debugMode() == 1)
        std::cout << "API zyrcfstr RemoteSystemCall... " << line << std::endl;
}
} // namespace

short ZYRRemoteSystemCallWithNodes(const std::string& program, const std::string& parameters,
                                   long nodes, const std::string& hostName, long& exitCode,
                                   ZYRException*& exception) {
    ZYRException::clear(exception);
    trace("before new ZYRRemoteJob ");
    int rc = 0;
    ZYRRemoteJob* job = new (std::nothrow) ZYRRemoteJob(
        rc, hostName, program, parameters, ZYRBase::getUserId(), ZYRBase::getPassword(), 0, nodes);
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
    rc = job->start(state, exit, &errorText);
    trace("after start jobState iTmpExit csRc: " + std::to_string(static_cast<int>(state)) + " " +
          std::to_string(exit) + " " + std::to_string(rc));
    exitCode = exit;

    short result = 0;
    if (rc != 0) {
        const bool withText = rc == 201 || rc == 204;
        const std::string insert =
            withText ? (errorText != nullptr ? std::string(errorText) : std::string()) : program;
        result = assignException(exception, -2, rc, insert);
    } else if (state == ZYR_JobNotStarted) {
        result = assignException(exception, -2, cvNotStarted, program);
    } else if (state == ZYR_JobAborted) {
        result = assignException(exception, -2, cvAborted, program);
    }
    delete job;
    return result;
}

short ZYRRemoteSystemCall(const std::string& program, const std::string& parameters,
                          const std::string& hostName, long& exitCode, ZYRException*& exception) {
    return ZYRRemoteSystemCallWithNodes(program, parameters, 0, hostName, exitCode, exception);
}

bool zyrSplitsOnTheWire(const std::string& name) {
    return name.find_first_of(" \t\r\n") != std::string::npos;
}
