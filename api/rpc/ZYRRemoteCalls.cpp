// Remote directory, file and environment calls of the API library.
#include "api/rpc/ZYRRemoteCalls.h"

#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRPassword.h"
#include "api/rpc/ZYRRpcClient.h"
#include "api/rpc/ZYRRpcRequest.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace {
constexpr int cvNotAuthenticated = 202;
constexpr int cvEmptyFileName = 213;
constexpr int cvCannotList = 217;
constexpr int cvHomeUnknown = 222;
constexpr int cvListNotPermitted = 224;
constexpr int cvNotADirectory = 241;
constexpr int cvCannotMakeDir = 242;
constexpr int cvEmptyDirName = 243;
constexpr int cvEmptyVariableName = 244;
constexpr int cvVariableNotRead = 245;
constexpr int cvPlaceOfAnother = 256;
// The daemon's reply of a getenv whose user's place belongs to another
// user; its value names the place.
constexpr int cvReplyPlaceOfAnother = 13;
constexpr int cvCannotRemove = 248;
constexpr int cvDirNotPermitted = 249;
constexpr int cvRemoveNotPermitted = 250;
constexpr int cvLockNotMade = 219;
constexpr int cvLockExists = 225;
constexpr int cvNameTooLong = 226;
// Bytes of a name the protocol carries (network form, terminator included).
constexpr u_int cvMaxNameBytes = 514;

// Message numbers for the server's reply codes 7, 6, 12, 9 and any other.
struct ReplyMap {
    int refused;
    int switchFailed;
    int conversion;
    int noUser;
    int other;

    int operator()(int reply) const {
        switch (reply) {
        case 0:
            return 0;
        case 7:
            return refused;
        case 6:
            return switchFailed;
        case 12:
            return conversion;
        case 9:
            return noUser;
        default:
            return other;
        }
    }
};

const int cvConv = ZYR_RPC_SERVER_CONVERSION;
const int cvBad = ZYR_RPC_BAD_REPLY;
const ReplyMap cvListDirMap{cvNotAuthenticated, cvListNotPermitted, cvConv, cvCannotList,
                            cvCannotList};
const ReplyMap cvPartitionsMap{cvNotAuthenticated, cvListNotPermitted, cvConv, cvBad, cvBad};
const ReplyMap cvPlatformMap{cvNotAuthenticated, cvBad, cvBad, cvBad, cvBad};
const ReplyMap cvRemoveMap{cvNotAuthenticated, cvRemoveNotPermitted, cvConv, cvCannotRemove,
                           cvCannotRemove};
const ReplyMap cvCheckFileMap{0, 0, cvConv, 0, 0};
const ReplyMap cvMakeDirMap{cvNotAuthenticated, cvDirNotPermitted, cvConv, cvCannotMakeDir,
                            cvCannotMakeDir};
const ReplyMap cvCheckDirMap{cvNotAuthenticated, cvDirNotPermitted, cvConv, cvNotADirectory,
                             cvNotADirectory};
const ReplyMap cvGetEnvMap{cvVariableNotRead, cvVariableNotRead, cvConv, cvHomeUnknown,
                           cvVariableNotRead};

// A name and a user, the shape of zyr_file_name, zyr_dir_name and
// zyr_envvar_name.
template <class Arg>
bool buildNameRequest(ZYRRpcRequest& request, Arg& argument, const std::string& name,
                      const std::string& user, const std::string& password) {
    std::memset(&argument, 0, sizeof argument);
    return request.convert(name, argument.name.name_val, argument.name.name_len) &&
           request.convertUser(argument.user, user, password);
}

// Text of the network code page as a local string; false when it cannot be
// converted.
bool toLocal(const char* bytes, u_int length, std::string& text) {
    text.clear();
    if (length == 0 || bytes == nullptr)
        return true;
    char* buffer = static_cast<char*>(std::malloc(length + 1));
    if (buffer == nullptr)
        return false;
    std::memcpy(buffer, bytes, length);
    buffer[length] = '\0';
    const bool ok = fromUCS(buffer, length) == 0;
    if (ok)
        text = buffer;
    std::free(buffer);
    return ok;
}

void clearErrorText(char** errorText) {
    if (errorText != nullptr)
        *errorText = nullptr;
}

// A call of a procedure that takes a name and a user: the checks every such
// call makes, the request, and onReply over the daemon's result. An
// exception leaves the client in an unknown state, so it is closed.
template <class Arg, class Res, class OnReply>
int namedCall(Res* (*stub)(Arg*, CLIENT*), int procedure, const std::string& name,
              const std::string& host, char** errorText, const std::string& user,
              const std::string& password, int emptyName, OnReply onReply) {
    clearErrorText(errorText);
    if (host.empty())
        return ZYR_RPC_NO_HOST;
    if (name.empty())
        return emptyName;
    try {
        ZYRRpcRequest request;
        Arg argument;
        if (!buildNameRequest(request, argument, name, user, password))
            return ZYR_RPC_CLIENT_CONVERSION;
        // A name the request cannot carry would only fail to encode.
        if (argument.name.name_len > cvMaxNameBytes)
            return cvNameTooLong;
        int rc = 0;
        Res* result =
            zyrRpcCall(stub, &argument, procedure, 1, host.c_str(), user.c_str(), errorText, rc);
        if (result == nullptr)
            return rc;
        return onReply(result);
    } catch (const std::exception&) {
        closeRpc(&cl);
        return ZYR_RPC_CLASS_LIBRARY_EXCEPTION;
    }
}

// The procedures that reply a bare int code (makedir, checkfile,
// deletefile, deletefiles).
template <class Arg>
int nameCall(int* (*stub)(Arg*, CLIENT*), int procedure, const std::string& name,
             const std::string& host, char** errorText, const std::string& user,
             const std::string& password, int emptyName, const ReplyMap& map, int* reply) {
    return namedCall(stub, procedure, name, host, errorText, user, password, emptyName,
                     [&](int* result) {
                         if (reply != nullptr)
                             *reply = *result;
                         return map(*result);
                     });
}

std::string text(const char* value) {
    return value != nullptr ? std::string(value) : std::string();
}

// A lock procedure: the lock file's name, the user and the token.
int lockCall(int* (*stub)(zyr_lock_arg*, CLIENT*), int procedure, const std::string& lock,
             const std::string& token, const std::string& host, char** errorText,
             const std::string& user, const std::string& password, int& reply) {
    clearErrorText(errorText);
    reply = -1;
    if (host.empty())
        return ZYR_RPC_NO_HOST;
    if (lock.empty())
        return cvEmptyFileName;
    try {
        ZYRRpcRequest request;
        zyr_lock_arg argument;
        std::memset(&argument, 0, sizeof argument);
        if (!request.convert(lock, argument.file.name.name_val, argument.file.name.name_len) ||
            !request.convertUser(argument.file.user, user, password))
            return ZYR_RPC_CLIENT_CONVERSION;
        if (argument.file.name.name_len > cvMaxNameBytes)
            return cvNameTooLong;
        argument.file.mode = 2;
        argument.token.token_val = const_cast<char*>(token.data());
        argument.token.token_len = static_cast<u_int>(token.size());
        int rc = 0;
        int* result =
            zyrRpcCall(stub, &argument, procedure, 1, host.c_str(), user.c_str(), errorText, rc);
        if (result == nullptr)
            return rc;
        reply = *result;
        return 0;
    } catch (const std::exception&) {
        closeRpc(&cl);
        return ZYR_RPC_CLASS_LIBRARY_EXCEPTION;
    }
}
} // namespace

int lockRemoteFile(const std::string& lock, const std::string& token, const std::string& host,
                   char** errorText, const std::string& user, const std::string& password) {
    int reply = 0;
    const int rc = lockCall(zyr_rpc_lockfile_6, ZYR_RPC_LOCKFILE, lock, token, host, errorText,
                            user, password, reply);
    if (rc != 0)
        return rc;
    switch (reply) {
    case 0:
        return 0;
    case 3:
        return cvLockExists;
    case 10:
        return cvNotAuthenticated;
    case 1:
        return cvListNotPermitted;
    case 12:
        return cvConv;
    default:
        return cvLockNotMade;
    }
}

int unlockRemoteFile(const std::string& lock, const std::string& token, const std::string& host,
                     char** errorText, const std::string& user, const std::string& password) {
    int reply = 0;
    const int rc = lockCall(zyr_rpc_unlockfile_6, ZYR_RPC_UNLOCKFILE, lock, token, host, errorText,
                            user, password, reply);
    if (rc != 0)
        return rc;
    switch (reply) {
    case 0:
        return 0;
    case 10:
        return cvNotAuthenticated;
    case 1:
        return cvListNotPermitted;
    case 12:
        return cvConv;
    default:
        return cvCannotRemove;
    }
}

int listDir(const std::string& directory, const std::string& host, std::set<std::string>& files,
            std::set<std::string>& directories, char** errorText, const std::string& user,
            const std::string& password) {
    return namedCall(zyr_rpc_listdir_6, ZYR_RPC_LISTDIR, directory, host, errorText, user, password,
                     cvEmptyDirName, [&](zyr_dir_result* result) {
                         int rc = cvListDirMap(result->rc);
                         if (rc == 0) {
                             files.clear();
                             directories.clear();
                             for (zyr_dir_entry* entry = result->entries; entry != nullptr;
                                  entry = entry->next) {
                                 std::string name;
                                 if (!toLocal(entry->name.name_val, entry->name.name_len, name)) {
                                     rc = ZYR_RPC_CLIENT_CONVERSION;
                                     break;
                                 }
                                 (entry->kind == 2 ? directories : files).insert(name);
                             }
                         }
                         zyrRpcFreeResult(reinterpret_cast<xdrproc_t>(xdr_zyr_dir_result), result,
                                          "zyr_rpc_listdir");
                         return rc;
                     });
}

int listDir(const char* directory, const char* host, std::set<std::string>& files,
            std::set<std::string>& directories, char** errorText, const char* user,
            const char* password) {
    return listDir(text(directory), text(host), files, directories, errorText, text(user),
                   text(password));
}

int getFilePartitions(int* count, const std::string& file, const std::string& host,
                      char** errorText, const std::string& user, const std::string& password) {
    return namedCall(zyr_rpc_fl_partitions_6, ZYR_RPC_FL_PARTITIONS, file, host, errorText, user,
                     password, cvEmptyFileName, [&](zyr_rc_int* result) {
                         if (count != nullptr)
                             *count = result->value;
                         return cvPartitionsMap(result->rc);
                     });
}

int getFilePartitions(int* count, const char* file, const char* host, char** errorText,
                      const char* user, const char* password) {
    return getFilePartitions(count, text(file), text(host), errorText, text(user), text(password));
}

int getPlatform(int* platform, const std::string& host, char** errorText, const std::string& user,
                const std::string& password) {
    clearErrorText(errorText);
    if (host.empty())
        return ZYR_RPC_NO_HOST;
    try {
        ZYRRpcRequest request;
        zyr_user argument;
        std::memset(&argument, 0, sizeof argument);
        if (!request.convertUser(argument, user, password))
            return ZYR_RPC_CLIENT_CONVERSION;
        // A new host always gets a new client, and a failed query is final.
        closeRpc(&cl);
        openRpc(&cl, 1, host.c_str(), user.c_str(), errorText);
        if (cl == nullptr)
            return ZYR_RPC_NO_CLIENT;
        zyr_rc_int* result = zyr_rpc_getplatform_6(&argument, cl);
        if (result == nullptr) {
            if (errorText != nullptr)
                *errorText = clnt_sperror(cl, "");
            closeRpc(&cl);
            return ZYR_RPC_CALL_FAILED;
        }
        const int rc = cvPlatformMap(result->rc);
        if (rc != 0)
            return rc;
        if (result->value < 1 || result->value > 9)
            return ZYR_RPC_BAD_REPLY;
        if (platform != nullptr)
            *platform = result->value;
        return 0;
    } catch (const std::exception&) {
        return ZYR_RPC_CLASS_LIBRARY_EXCEPTION;
    }
}

int getPlatform(int* platform, const char* host, char** errorText, const char* user,
                const char* password) {
    return getPlatform(platform, text(host), errorText, text(user), text(password));
}

int deleteRemoteFiles(const std::string& prefix, const std::string& host, char** errorText,
                      const std::string& user, const std::string& password) {
    return nameCall(zyr_rpc_deletefiles_6, ZYR_RPC_DELETEFILES, prefix, host, errorText, user,
                    password, cvEmptyFileName, cvRemoveMap, nullptr);
}

int deleteRemoteFiles(const char* prefix, const char* host, char** errorText, const char* user,
                      const char* password) {
    return deleteRemoteFiles(text(prefix), text(host), errorText, text(user), text(password));
}

int deleteRemoteFile(const std::string& file, const std::string& host, char** errorText,
                     const std::string& user, const std::string& password) {
    return nameCall(zyr_rpc_deletefile_6, ZYR_RPC_DELETEFILE, file, host, errorText, user, password,
                    cvEmptyFileName, cvRemoveMap, nullptr);
}

int deleteRemoteFile(const char* file, const char* host, char** errorText, const char* user,
                     const char* password) {
    return deleteRemoteFile(text(file), text(host), errorText, text(user), text(password));
}

int checkRemoteFile(const std::string& file, const std::string& host, int* exists, char** errorText,
                    const std::string& user, const std::string& password) {
    if (exists != nullptr)
        *exists = 0;
    int reply = -1;
    const int rc = nameCall(zyr_rpc_checkfile_6, ZYR_RPC_CHECKFILE, file, host, errorText, user,
                            password, cvEmptyFileName, cvCheckFileMap, &reply);
    if (rc == 0 && reply == 0 && exists != nullptr)
        *exists = 1;
    return rc;
}

int checkRemoteFile(const char* file, const char* host, int* exists, char** errorText,
                    const char* user, const char* password) {
    return checkRemoteFile(text(file), text(host), exists, errorText, text(user), text(password));
}

int makeDir(const std::string& directory, const std::string& host, char** errorText,
            const std::string& user, const std::string& password) {
    return nameCall(zyr_rpc_makedir_6, ZYR_RPC_MAKEDIR, directory, host, errorText, user, password,
                    cvEmptyDirName, cvMakeDirMap, nullptr);
}

int makeDir(const char* directory, const char* host, char** errorText, const char* user,
            const char* password) {
    return makeDir(text(directory), text(host), errorText, text(user), text(password));
}

int checkDir(const std::string& directory, const std::string& host, int* empty, char** errorText,
             const std::string& user, const std::string& password) {
    return namedCall(zyr_rpc_checkdir_6, ZYR_RPC_CHECKDIR, directory, host, errorText, user,
                     password, cvEmptyDirName, [&](zyr_rc_int* result) {
                         const int rc = cvCheckDirMap(result->rc);
                         if (rc == 0 && empty != nullptr)
                             *empty = result->value == 1 ? 1 : 0;
                         return rc;
                     });
}

int checkDir(const char* directory, const char* host, int* empty, char** errorText,
             const char* user, const char* password) {
    return checkDir(text(directory), text(host), empty, errorText, text(user), text(password));
}

int getRemoteEnv(std::string& value, const std::string& name, const std::string& host,
                 char** errorText, const std::string& user, const std::string& password) {
    return namedCall(zyr_rpc_getenv_6, ZYR_RPC_GETENV, name, host, errorText, user, password,
                     cvEmptyVariableName, [&](zyr_envvar_contents* result) {
                         int rc = cvGetEnvMap(result->rc);
                         if (result->rc == cvReplyPlaceOfAnother)
                             rc = cvPlaceOfAnother;
                         if ((rc == 0 || rc == cvPlaceOfAnother) &&
                             !toLocal(result->value.value_val, result->value.value_len, value))
                             rc = ZYR_RPC_CLIENT_CONVERSION;
                         zyrRpcFreeResult(reinterpret_cast<xdrproc_t>(xdr_zyr_envvar_contents),
                                          result, "zyr_rpc_getenv");
                         return rc;
                     });
}
