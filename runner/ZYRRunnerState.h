// The runner's program-wide state and its one way of reporting what the
// object model returned.
//
// One process runs one settings object: the flags, the error stream, the
// loaded mining base and the check directory live for the process. Every
// return code of the object model goes through zyrHandleException, which
// ends the runner (status 2) on a negative code after its error line;
// zyrCleanExit is the only other way out before the end of the main flow.
// Both delete the loaded mining base first, which releases its lock.
#ifndef ZYR_RUNNER_ZYRRUNNERSTATE_H
#define ZYR_RUNNER_ZYRRUNNERSTATE_H

#include <iosfwd>
#include <string>

class ZYRMiningBase;

struct ZYRRunnerState {
    int verbose = 0;
    int trace = 0;
    // The standard error stream or the "-errorlog" file.
    std::ostream* errorOut = nullptr;
    ZYRMiningBase* miningBase = nullptr;
    std::string checkDirectory = ".";
};

ZYRRunnerState& zyrRunner();

// 0: with trace, "<context> : OK". Non-zero: "<context> : <number>,<text>" to
// the error stream; a negative code then deletes the mining base and exits
// with status 2.
void zyrHandleException(short rc, const std::string& context);
// The same lines without the end: the caller goes on.
void zyrReportException(short rc, const std::string& context);

// The message and a line end to the error stream, the mining base deleted,
// and the process ends with the status.
[[noreturn]] void zyrCleanExit(const std::string& message, int status);

// Deletes the loaded mining base, if any.
void zyrReleaseMiningBase();

#endif
