// ZYRMbClear: the mining-base clear tool. It logs in to the daemon of a host
// and runs zyrmbwipe there as a remote system call (on platform 3 with the
// user's mining-base directory as its parameter). Every failure, a wipe
// that ended with a non-zero exit code included, is one line on the
// standard output and exit status 1.
#ifndef ZYR_TOOLS_ZYRMBCLEAR_ZYRMBCLEAR_H
#define ZYR_TOOLS_ZYRMBCLEAR_ZYRMBCLEAR_H

#include <ostream>
#include <string>

namespace ZYRMbClear {

constexpr int cvOk = 0;
constexpr int cvFailed = 1;

int run(const std::string& host, const std::string& user, const std::string& password,
        std::ostream& out);

} // namespace ZYRMbClear

#endif
