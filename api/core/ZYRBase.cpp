// ZYRBase: the session state of the object model.
#include "api/core/ZYRBase.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRLocalDir.h"
#include "api/data/ZYRFunctionDeclaration.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRemoteCalls.h"

#include <cstdlib>
#include <exception>
#include <set>

std::string ZYRBase::cvHostName;
int ZYRBase::cvPlatform = 6;
std::string ZYRBase::cvUserId;
std::string ZYRBase::cvPassword;
std::string ZYRBase::cvVantraUserId;
std::string ZYRBase::cvVantraPassword;
ZYRVantraServerUserSet ZYRBase::cvVantraServerUser;
long ZYRBase::cvMemorySize = 0;
std::string ZYRBase::cvWorkingDirectory;
int ZYRBase::cvDebugMode = -1;
const std::string ZYRBase::cvVersion = "6.1.0";
std::string ZYRBase::cvBinDir;
std::string ZYRBase::cvMnbDir;
std::string ZYRBase::cvResDir;
ZYRException* ZYRBase::pcvException = nullptr;

namespace {
// Message numbers of the session.
constexpr long cvNameTaken = 1000;
constexpr long cvVariableNotSet = 1013;
constexpr long cvEmptyName = 1016;
constexpr long cvNameWithLineBreak = 1017;
constexpr long cvNoAssociationProgram = 1020;
constexpr long cvNegativeMemorySize = 1050;
// Numbers of the remote calls whose first insert is the RPC error text.
constexpr long cvNoServerConnection = 201;
constexpr long cvServerCallFailed = 204;
// Numbers of the environment look-up with an insert of their own.
constexpr long cvVariableNotRead = 245;
constexpr long cvPlaceOfAnother = 256;
constexpr long cvHomeUnknown = 222;

std::string upperCased(const std::string& text) {
    std::string result = text;
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string errorInsert(const char* errorText) {
    return errorText != nullptr ? std::string(errorText) : std::string();
}
} // namespace

ZYRBase::~ZYRBase() = default;

ZYRException* ZYRBase::getStaticException() {
    return pcvException;
}

std::string ZYRBase::getHostName() {
    return cvHostName;
}

short ZYRBase::getHostName(std::string& host) {
    host = cvHostName;
    return 0;
}

short ZYRBase::setHostName(const std::string& host) {
    cvMnbDir.clear();
    cvResDir.clear();
    cvBinDir.clear();

    std::string failedCodeSet;
    int number = setConverter(failedCodeSet);
    if (number != 0)
        return assignException(pcvException, -2, number, failedCodeSet);

    if (host.empty()) {
        const std::string previous = cvHostName;
        cvHostName.clear();
        std::string binDir;
        short rc = getRemotePath("ZYR_BIN_DIR", "", "", binDir);
        if (rc != 0) {
            cvHostName = previous;
            return rc;
        }
        std::set<std::string> subdirectories, files;
        zyrListDir(binDir, subdirectories, files);
        if (files.count("zyrassocp") != 0) {
            cvPlatform = 8;
        } else if (files.count("zyrassoc") != 0) {
            cvPlatform = 6;
        } else {
            cvHostName = previous;
            return assignException(pcvException, -2, cvNoAssociationProgram);
        }
    } else {
        int platform = 0;
        char* errorText = nullptr;
        int number = ::getPlatform(&platform, host, &errorText, cvUserId, cvPassword);
        if (number == cvNoServerConnection || number == cvServerCallFailed)
            return assignException(pcvException, -2, number, errorInsert(errorText));
        if (number != 0)
            return assignException(pcvException, -2, number, host);
        cvPlatform = platform;
    }

    cvHostName = host;
    ZYRUndeclareFunctions();
    return 0;
}

int ZYRBase::getPlatform() {
    return cvPlatform;
}

std::string ZYRBase::getUserId() {
    return cvUserId;
}
void ZYRBase::setUserId(const std::string& userId) {
    cvUserId = userId;
}
std::string ZYRBase::getPassword() {
    return cvPassword;
}
void ZYRBase::setPassword(const std::string& password) {
    cvPassword = password;
}
std::string ZYRBase::getVantraUserId() {
    return cvVantraUserId;
}
void ZYRBase::setVantraUserId(const std::string& userId) {
    cvVantraUserId = userId;
}
std::string ZYRBase::getVantraPassword() {
    return cvVantraPassword;
}
void ZYRBase::setVantraPassword(const std::string& password) {
    cvVantraPassword = password;
}

short ZYRBase::addVantraServerUser(const ZYRVantraServerUserPair& pair) {
    try {
        ZYRVantraServerUserPair stored = pair;
        stored.setServerName(upperCased(pair.getServerName()));
        if (!cvVantraServerUser.emplace(stored.key(), stored).second)
            return assignException(pcvException, -1, cvNameTaken, pair.getServerName());
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

int ZYRBase::getVantraServerUser(const std::string& server, ZYRVantraServerUserPair& pair) {
    auto found = cvVantraServerUser.find(upperCased(server));
    if (found == cvVantraServerUser.end())
        return 0;
    pair = found->second;
    return 1;
}

ZYRVantraServerUserSet ZYRBase::getVantraServerUserPairs() {
    return cvVantraServerUser;
}

void ZYRBase::setVantraServerUserPairs(const ZYRVantraServerUserSet& pairs) {
    cvVantraServerUser.clear();
    for (const auto& entry : pairs) {
        ZYRVantraServerUserPair stored = entry.second;
        stored.setServerName(upperCased(entry.second.getServerName()));
        cvVantraServerUser.emplace(stored.key(), stored);
    }
}

long ZYRBase::getMemorySize() {
    return cvMemorySize;
}

short ZYRBase::setMemorySize(long size) {
    if (size < 0)
        return assignException(pcvException, -2, cvNegativeMemorySize, std::to_string(size));
    cvMemorySize = size;
    return 0;
}

std::string ZYRBase::getWorkingDirectory() {
    return cvWorkingDirectory;
}

std::string ZYRBase::getVersion() {
    return cvVersion;
}

int ZYRBase::debugMode() {
    if (cvDebugMode < 0) {
        cvDebugMode = 0;
        if (const char* value = std::getenv("ZYR_DEBUG")) {
            std::string text = value;
            size_t begin = 0, end = text.size();
            while (begin < end && isBlank(text[begin]))
                ++begin;
            while (end > begin && isBlank(text[end - 1]))
                --end;
            text = text.substr(begin, end - begin);
            for (char& c : text)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            if (text == "on")
                cvDebugMode = 1;
        }
    }
    return cvDebugMode;
}

ZYRException* ZYRBase::getException() {
    return pcvException;
}

std::string ZYRBase::getPathDelimiter() {
    // The local host is always this one; a platform number left over from a
    // server host must not change how local paths are built.
    if (cvHostName.empty())
        return "/";
    return cvPlatform == 7 || cvPlatform == 9 ? "\\" : "/";
}

short ZYRBase::getRemoteEnvVar(const std::string& name, std::string& value) {
    value.clear();
    const std::string defaultValue = "." + getPathDelimiter();
    std::string* cache = nullptr;
    if (name == "ZYR_MNB_DIR")
        cache = &cvMnbDir;
    else if (name == "ZYR_RES_DIR")
        cache = &cvResDir;
    else if (name == "ZYR_BIN_DIR")
        cache = &cvBinDir;
    if (cache == nullptr)
        return getRemoteEnvVar2(name, "", value);
    if (!cache->empty()) {
        value = *cache;
        return 0;
    }
    short rc = getRemoteEnvVar2(name, defaultValue, value);
    if (rc == 0)
        *cache = value;
    return rc;
}

short ZYRBase::getRemoteEnvVar2(const std::string& name, const std::string& defaultValue,
                                std::string& value) {
    if (cvHostName.empty())
        return getLocalEnvVar(name, defaultValue, value);
    char* errorText = nullptr;
    std::string remote;
    int number = getRemoteEnv(remote, name, cvHostName, &errorText, cvUserId, cvPassword);
    if (number == 0) {
        value = remote.empty() ? defaultValue : remote;
        return 0;
    }
    if (number == cvVariableNotRead)
        return assignException(pcvException, -2, number, name);
    if (number == cvPlaceOfAnother)
        return assignException(pcvException, -2, number, remote);
    if (number == cvHomeUnknown)
        return assignException(pcvException, -2, number, cvUserId);
    return assignException(pcvException, -2, number, errorInsert(errorText));
}

short ZYRBase::getLocalEnvVar(const std::string& name, const std::string& defaultValue,
                              std::string& value) {
    const char* text = std::getenv(name.c_str());
    if (text == nullptr)
        return assignException(pcvException, -2, cvVariableNotSet, name);
    value = *text != '\0' ? std::string(text) : defaultValue;
    return 0;
}

short ZYRBase::getRemotePath(const std::string& variable, const std::string& subdirectory,
                             const std::string& file, std::string& path) {
    path.clear();
    std::string value;
    short rc = getRemoteEnvVar(variable, value);
    if (rc != 0)
        return rc;
    const std::string delimiter = getPathDelimiter();
    auto endsWithDelimiter = [&delimiter](const std::string& text) {
        return !text.empty() && text.back() == delimiter[0];
    };
    // An empty value (possible only for other variables) means the current
    // directory, never the root.
    path = value.empty() ? "." : value;
    if (!endsWithDelimiter(path))
        path += delimiter;
    if (!subdirectory.empty())
        path += subdirectory;
    if (!file.empty()) {
        if (!endsWithDelimiter(path))
            path += delimiter;
        path += file;
    }
    return 0;
}

short ZYRBase::checkName(std::string& name) {
    size_t begin = name.find_first_not_of(' ');
    if (begin == std::string::npos) {
        name.clear();
        return assignException(pcvException, -1, cvEmptyName);
    }
    size_t end = name.find_last_not_of(' ');
    name = name.substr(begin, end - begin + 1);
    if (name.find_first_of("\r\n") != std::string::npos)
        return assignException(pcvException, -1, cvNameWithLineBreak);
    return 0;
}
