// The runner's command line: options and the two names, the usage text, and
// the session values that the options and their environment defaults give.
//
// Arguments are examined left to right and compared exactly. An option that
// takes a value takes the next argument whatever it looks like; as the last
// argument it counts as not given. Any other argument is the mining-base
// name, then the settings name; a third is refused. A password given on the
// command line is overwritten in the argument vector as soon as it is
// copied, so that the process list does not show it.
#ifndef ZYR_RUNNER_ZYRRUNNEROPTIONS_H
#define ZYR_RUNNER_ZYRRUNNEROPTIONS_H

#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

// 1 run, 2 synchronous test, 3 asynchronous test, 4 check only, 5 no run.
enum ZYRRunCheckMode {
    ZYRRunOnly = 1,
    ZYRTestSync = 2,
    ZYRTestAsync = 3,
    ZYRCheckOnly = 4,
    ZYRNoRun = 5
};

struct ZYRRunnerOptions {
    std::string miningBase;
    std::string settings;
    std::optional<std::string> host;
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<std::string> dbUser;
    std::optional<std::string> dbPassword;
    std::optional<std::string> resultFile;
    bool readPassword = false;
    bool saveMnb = false;
    bool view = false;
    bool verbose = false;
    bool trace = false;
    ZYRRunCheckMode mode = ZYRRunOnly;
    std::string checkDirectory = ".";
    // Open from the moment "-errorlog" is read.
    std::unique_ptr<std::ofstream> errorLog;
};

// Reads the command line. 0, or the exit status 2 after the messages and the
// usage text went to err: a refused argument, an error log that cannot be
// written, a missing name.
int zyrRunnerParse(int argc, char** argv, ZYRRunnerOptions& options, std::ostream& err);

// The usage text; the "-view" lines only with verbose.
void zyrRunnerUsage(std::ostream& err, bool verbose);

// A session value: the option's, else the environment variable's, else none.
std::optional<std::string> zyrRunnerValue(const std::optional<std::string>& option,
                                          const char* variable);

// The password: "-p-" (read by readPassword, an empty read included) over
// "-p" over ZYR_PASSWORD.
std::optional<std::string> zyrRunnerPassword(const ZYRRunnerOptions& options,
                                             const std::function<std::string()>& readPassword);

#endif
