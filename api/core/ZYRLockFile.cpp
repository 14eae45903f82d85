// Lock files on this host (exclusive create) and on the server host (the
// daemon's create, which refuses an existing file).
#include "api/core/ZYRLockFile.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRPathNames.h"
#include "api/rpc/ZYRRemoteCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/random.h>
#include <unistd.h>

namespace {
constexpr long cvLocked = 1009;
constexpr long cvCannotLock = 1010;
constexpr long cvNotLocked = 1011;
constexpr long cvNotLockedNoFile = 1012;
constexpr int cvNoServerConnection = 201;
constexpr int cvServerCallFailed = 204;
constexpr int cvServerCannotRemove = 248;
constexpr int cvFileExists = 225;

std::string text(const char* value) {
    return value != nullptr ? std::string(value) : std::string();
}

// The server locks of this process: the token each was taken (or tried)
// with, and whether it is held. A lock whose create had no answer keeps
// its token, so that taking it again finds it the caller's.
struct ServerLock {
    std::string token;
    bool held = false;
};

std::map<std::string, ServerLock>& serverLocks() {
    static std::map<std::string, ServerLock> locks;
    return locks;
}

std::string lockKey(const std::string& host, const std::string& lock) {
    return host + '\n' + lock;
}

// This host, the process and a random part, one line.
std::string newToken() {
    char host[256] = "";
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    host[sizeof host - 1] = '\0';
    for (char* c = host; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) <= 0x20 || *c == 0x7f)
            *c = '_';
    unsigned char random[8] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        for (unsigned char& r : random)
            r = static_cast<unsigned char>(std::rand());
    char hex[17];
    for (size_t i = 0; i < sizeof random; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", random[i]);
    return std::string(host) + " " + std::to_string(::getpid()) + " " + hex;
}
} // namespace

short ZYRLockFile(const std::string& fileName, const std::string& hostName, std::string& lockedName,
                  ZYRException*& exception) {
    ZYRException::clear(exception);
    if (fileName.empty())
        return 0;
    std::string lock;
    ZYRLockFileName(fileName, lock);
    lockedName = fileName;

    if (hostName.empty()) {
        const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return 0;
        }
        if (errno == EEXIST || ZYRFileExists(lock))
            return assignException(exception, -2, cvLocked, fileName);
        return assignException(exception, -2, cvCannotLock, fileName);
    }

    // The lock file holds the token of its holder: a create sent again
    // after a lost reply finds its own lock, and an unlock removes only the
    // caller's lock. Locks are not counted: the holder locking again fails.
    ServerLock& entry = serverLocks()[lockKey(hostName, lock)];
    if (entry.held)
        return assignException(exception, -2, cvLocked, fileName);
    if (entry.token.empty())
        entry.token = newToken();
    char* errorText = nullptr;
    const int rc = lockRemoteFile(lock, entry.token, hostName, &errorText, ZYRBase::getUserId(),
                                  ZYRBase::getPassword());
    if (rc == 0) {
        entry.held = true;
        return 0;
    }
    // Without an answer the lock may be the caller's: the token stays.
    if (rc == cvNoServerConnection || rc == cvServerCallFailed)
        return assignException(exception, -2, rc, text(errorText));
    serverLocks().erase(lockKey(hostName, lock));
    if (rc == cvFileExists)
        return assignException(exception, -2, cvLocked, fileName);
    return assignException(exception, -2, cvCannotLock, fileName);
}

short ZYRUnlockFile(const std::string& fileName, const std::string& hostName,
                    ZYRException*& exception) {
    ZYRException::clear(exception);
    if (fileName.empty())
        return 0;
    std::string lock;
    ZYRLockFileName(fileName, lock);

    if (hostName.empty()) {
        if (::unlink(lock.c_str()) == 0)
            return 0;
        const long number = ZYRFileExists(fileName) ? cvNotLocked : cvNotLockedNoFile;
        return assignException(exception, -2, number, fileName);
    }

    const std::string user = ZYRBase::getUserId();
    const std::string password = ZYRBase::getPassword();
    const std::string key = lockKey(hostName, lock);
    const auto found = serverLocks().find(key);
    const std::string token = found != serverLocks().end() ? found->second.token : std::string();
    char* errorText = nullptr;
    const int rc = unlockRemoteFile(lock, token, hostName, &errorText, user, password);
    if (rc == cvNoServerConnection || rc == cvServerCallFailed)
        return assignException(exception, -2, rc, text(errorText));
    serverLocks().erase(key);
    if (rc == 0)
        return 0;
    if (rc != cvServerCannotRemove)
        return assignException(exception, -2, rc);
    const long number =
        ZYRRemoteFileExists(fileName, hostName, exception) ? cvNotLocked : cvNotLockedNoFile;
    return assignException(exception, -2, number, fileName);
}
