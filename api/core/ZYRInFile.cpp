// ZYRInFile: local copies and fetches for the input streams.
#include "api/core/ZYRInFile.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRFileOperations.h"
#include "api/rpc/ZYRRemoteFile.h"
#include "kernel/base/ZYRUFile.h"

#include <iostream>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr long cvNoMemory = 1003;
constexpr long cvCannotRead = 1007;
constexpr long cvCannotCopy = 1004;
constexpr long cvLocalCannotOpen = 214;

// A new private temporary file in the default temporary directory,
// registered for removal at exit and on an end signal; empty when none can
// be made.
std::string newTemporary() {
    return zyrNewTemporary("");
}

void trace(const char* prefix, const std::string& fileName, const std::string& local) {
    if (ZYRBase::debugMode() == 1)
        std::cout << prefix << fileName << ": " << local << std::endl;
}

long numberOf(const ZYRException* exception) {
    if (exception == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    exception->get(type, number);
    return number;
}
} // namespace

ZYRInFile::ZYRInFile() : ivLocalCopy(0) {}

ZYRInFile::ZYRInFile(const std::string& fileName, const std::string& hostName,
                     ZYRException*& exception, int localCopy)
    : ivLocalCopy(localCopy) {
    ivHostName = hostName;
    ivFileName = fileName;
    ZYRException::clear(exception);
    if (ivHostName.empty()) {
        // A directory or a device opens as a stream too, but reads as no
        // file at all: only a regular file is read, as on the server host.
        struct stat status;
        if (::stat(fileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            !ZYRFileIsReadable(fileName)) {
            ivRc = cvCannotRead;
            assignException(exception, -3, cvCannotRead, fileName);
            return;
        }
        if (ivLocalCopy == 0) {
            ivLocalFileName = fileName;
            return;
        }
        ivLocalFileName = newTemporary();
        trace("API: ZYRInFile local: local temp file for ", fileName, ivLocalFileName);
        if (ivLocalFileName.empty()) {
            ivRc = cvCannotCopy;
            assignException(exception, -3, cvCannotCopy, fileName);
            return;
        }
        ZYRCopyFile(fileName, ivLocalFileName, exception);
        ivRc = numberOf(exception);
        return;
    }

    ivLocalFileName = newTemporary();
    trace("API: ZYRInFile C/S: local temp file for ", fileName, ivLocalFileName);
    if (ivLocalFileName.empty()) {
        ivRc = cvLocalCannotOpen;
        assignException(exception, -2, cvLocalCannotOpen, "", fileName);
        return;
    }
    int rc = 0;
    pivRemoteFile = new (std::nothrow) ZYRRemoteFile(rc, 1, ivLocalFileName, fileName, hostName,
                                                     ZYRBase::getUserId(), ZYRBase::getPassword());
    if (pivRemoteFile == nullptr) {
        ivRc = cvNoMemory;
        assignException(exception, -3, cvNoMemory);
        return;
    }
    ivRc = rc;
    char* errorText = nullptr;
    if (ivRc == 0)
        ivRc = pivRemoteFile->fetch(&errorText);
    if (ivRc != 0)
        raiseTransferFailure(exception, ivRc, errorText, ivLocalFileName, fileName, false);
}

ZYRInFile::~ZYRInFile() {
    if (ownsLocalFile() && !ivLocalFileName.empty())
        zyrRemoveTemporary(ivLocalFileName);
}
