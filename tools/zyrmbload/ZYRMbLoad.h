// ZYRMbLoad: the mining-base load tool. It loads (or creates) the mining
// base named by ZYR_MNB_NAME and defines in it one flat-file data object
// whose data file and fields a description file (ZYR_DESC_FILE) lists:
// "0 0 <record length> <data file>" and "<first> <last> <type> <name>"
// lines, "#" comments. All it says goes to the standard output; nothing is
// saved unless every step succeeded, and a mining base that the run created
// does not survive a failure.
#ifndef ZYR_TOOLS_ZYRMBLOAD_ZYRMBLOAD_H
#define ZYR_TOOLS_ZYRMBLOAD_ZYRMBLOAD_H

#include <ostream>
#include <string>

namespace ZYRMbLoad {

// Exit statuses.
constexpr int cvOk = 0;
constexpr int cvHostFailed = 1;
constexpr int cvCannotOpen = 2;
constexpr int cvNoDescFile = 3;
constexpr int cvNoMiningBase = 4;
constexpr int cvInvalidSyntax = 5;
constexpr int cvEndAfterNumbers = 6;
constexpr int cvBlankName = 7;
constexpr int cvInvalidType = 8;
constexpr int cvFieldFailed = 9;
constexpr int cvDataFailed = 10;
constexpr int cvSaveFailed = 11;
constexpr int cvUsage = 99;

// The session: host (empty: local mode), user id and password.
int run(const std::string& host, const std::string& user, const std::string& password,
        std::ostream& out);

} // namespace ZYRMbLoad

#endif
