// Lock files on this host (exclusive create) and on the server host (the
// daemon's create, which refuses an existing file).
#include "api/core/ZYRLockFile.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRPathNames.h"
#include "api/rpc/ZYRRemoteCalls.h"
#include "api/rpc/ZYRRemoteFile.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <unistd.h>

namespace {
constexpr long cvNoMemory = 1003;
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

    int rc = 0;
    std::unique_ptr<ZYRRemoteFile> remote(new (std::nothrow) ZYRRemoteFile(
        rc, 1, "", lock, ZYRBase::getHostName(), ZYRBase::getUserId(), ZYRBase::getPassword()));
    if (!remote)
        return assignException(exception, -3, cvNoMemory);
    if (rc != 0)
        return assignException(exception, -2, cvCannotLock, fileName);
    char* errorText = nullptr;
    rc = remote->create(&errorText);
    if (rc == 0)
        return 0;
    if (rc == cvFileExists)
        return assignException(exception, -2, cvLocked, fileName);
    if (rc == cvNoServerConnection || rc == cvServerCallFailed)
        return assignException(exception, -2, rc, text(errorText));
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
    int exists = 0;
    char* errorText = nullptr;
    if (checkRemoteFile(lock, hostName, &exists, &errorText, user, password) == 0 && exists == 1) {
        const int rc = deleteRemoteFile(lock, hostName, &errorText, user, password);
        if (rc == 0)
            return 0;
        if (rc == cvNoServerConnection || rc == cvServerCallFailed)
            return assignException(exception, -2, rc, text(errorText));
        if (rc != cvServerCannotRemove)
            return assignException(exception, -2, rc);
    }
    const long number =
        ZYRRemoteFileExists(fileName, hostName, exception) ? cvNotLocked : cvNotLockedNoFile;
    return assignException(exception, -2, number, fileName);
}
