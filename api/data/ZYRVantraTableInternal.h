// What the source files of ZYRVantraTable share and nobody else uses: the
// trace line writer, the message numbers, the server's database client as
// the table makes it, and the mapping of its replies to exceptions.
#ifndef ZYR_API_DATA_ZYRVANTRATABLEINTERNAL_H
#define ZYR_API_DATA_ZYRVANTRATABLEINTERNAL_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/rpc/ZYRRemoteDB.h"

#include <iostream>
#include <memory>
#include <string>

namespace zyrvantra {

constexpr long cvNoEnvironment = 1280;
constexpr long cvInvalidHandle = 1281;
constexpr long cvNoDiagnostics = 1282;
constexpr long cvDiagnosticsFailed = 1283;
constexpr long cvNoInstance = 1283;
constexpr long cvNoCatalogData = 1285;
constexpr long cvCliError = 2303;
constexpr int cvRemoteDatabaseError = 251;
constexpr int cvRemoteCannotList = 217;
constexpr int cvRemoteNotRead = 245;

// A trace line to standard output while tracing is on.
inline void trace(const std::string& line) {
    if (ZYRBase::debugMode())
        std::cout << line << std::endl;
}

// A client of the server's database procedures for the session's host:
// the database user pair given (used by the server list and the connect),
// and the session's own user id and password, as which it logs in.
inline std::unique_ptr<ZYRRemoteDB> remoteDb(const std::string& databaseUserId = "",
                                             const std::string& databasePassword = "") {
    int rc = 0;
    return std::make_unique<ZYRRemoteDB>(rc, ZYRBase::getHostName(), databaseUserId,
                                         databasePassword, ZYRBase::getUserId(),
                                         ZYRBase::getPassword());
}

// The reply of a server request as the table reports it: 251 is the
// database's own error (2303 with its message and SQLSTATE); 217 and 245 of
// the server list carry the server's message; any other code is raised
// with the RPC library's text when there is one. 0, or the severity -2.
inline short remoteResult(int reply, const std::string& message, const std::string& sqlState,
                          const char* errorText, bool serverList = false) {
    if (reply == 0)
        return 0;
    if (reply == cvRemoteDatabaseError)
        return assignCliException(ZYRBase::pcvException, -2, cvCliError, message.c_str(),
                                  sqlState.c_str());
    if (serverList && (reply == cvRemoteCannotList || reply == cvRemoteNotRead))
        return assignException(ZYRBase::pcvException, -2, reply, message);
    if (errorText != nullptr)
        return assignException(ZYRBase::pcvException, -2, reply, errorText);
    return assignException(ZYRBase::pcvException, -2, reply);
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
