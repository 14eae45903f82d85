// Why a server-mode test cannot run here: it needs root, the daemon
// fixture's start may have recorded a reason, and the test users must be
// there. An empty text when it can run.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRSERVERTESTSKIP_H
#define ZYR_TESTS_SUPPORT_API_ZYRSERVERTESTSKIP_H

#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace zyrtest {

inline std::string serverTestSkipReason() {
    if (getuid() != 0)
        return "the server tests need root";
    const std::string marker = environment("ZYR_BUILD_DIR") + "/rpc-state/main/skip";
    if (std::filesystem::exists(marker))
        return readFile(marker);
    if (testPasswords().count("zyrt1") == 0 || testUser() == nullptr)
        return "the test users are missing (scripts/test-users create)";
    return "";
}

} // namespace zyrtest

#endif
