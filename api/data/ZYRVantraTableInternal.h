// What the source files of ZYRVantraTable share and nobody else uses: the
// trace line writer, the message numbers, and the stand-in for the server's
// database requests until the remote database client is built.
#ifndef ZYR_API_DATA_ZYRVANTRATABLEINTERNAL_H
#define ZYR_API_DATA_ZYRVANTRATABLEINTERNAL_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"

#include <iostream>
#include <string>

namespace zyrvantra {

constexpr long cvNoEnvironment = 1280;
constexpr long cvInvalidHandle = 1281;
constexpr long cvNoDiagnostics = 1282;
constexpr long cvDiagnosticsFailed = 1283;
constexpr long cvNoInstance = 1283;
constexpr long cvNoCatalogData = 1285;
constexpr long cvCliError = 2303;
constexpr long cvNoServerConnection = 201;

// A trace line to standard output while tracing is on.
inline void trace(const std::string& line) {
    if (ZYRBase::debugMode())
        std::cout << line << std::endl;
}

// The server's database requests are not available yet: every request
// fails as an unreachable server does.
inline short remoteUnavailable() {
    return assignException(ZYRBase::pcvException, -2, cvNoServerConnection,
                           "the server's database requests are not available");
}

// A schema or table name as the server's requests carry it: the server
// binds it as a value, so it goes raw, only its trailing blanks removed.
inline std::string wireName(std::string name) {
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

} // namespace zyrvantra

#endif
