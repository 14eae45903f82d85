// The runner's program-wide state and error reporting.
#include "runner/ZYRRunnerState.h"

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/minbase/ZYRMiningBase.h"

#include <cstdlib>
#include <iostream>

// Keeps the runner's shared state in one object, created on first use, and turns return codes into
// output or the end of the process. The reporting functions take trace flag, stream and mining
// base from it. Both ending paths write their message, release the mining base, and then let
// leave() flush and exit.
ZYRRunnerState& zyrRunner() {
    static ZYRRunnerState state;
    return state;
}

namespace {

std::ostream& errorOut() {
    ZYRRunnerState& state = zyrRunner();
    return state.errorOut != nullptr ? *state.errorOut : std::cerr;
}

[[noreturn]] void leave(int status) {
    std::cout.flush();
    errorOut().flush();
    std::exit(status);
}

} // namespace

void zyrReleaseMiningBase() {
    ZYRRunnerState& state = zyrRunner();
    delete state.miningBase;
    // Cleared so that a second call deletes null, which does nothing.
    state.miningBase = nullptr;
}

void zyrReportException(short rc, const std::string& context) {
    if (rc == 0) {
        if (zyrRunner().trace)
            std::cout << context << " : OK" << std::endl;
        return;
    }
    long number = 0;
    std::string text;
    if (ZYRException* exception = ZYRBase::getException()) {
        ZYR_ExceptionType type;
        exception->get(type, number, text);
    }
    errorOut() << context << " : " << number << "," << text << std::endl;
}

void zyrHandleException(short rc, const std::string& context) {
    zyrReportException(rc, context);
    // A positive code is reported, but the runner goes on.
    if (rc < 0) {
        zyrReleaseMiningBase();
        leave(2);
    }
}

void zyrCleanExit(const std::string& message, int status) {
    errorOut() << message << std::endl;
    zyrReleaseMiningBase();
    leave(status);
}
