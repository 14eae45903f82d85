// ZYROutFile: the local file of an output stream and its present content.
#include "api/core/ZYROutFile.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRPathNames.h"
#include "api/rpc/ZYRRemoteFile.h"
#include "kernel/base/ZYRUFile.h"

#include <iostream>
#include <new>

namespace {
constexpr long cvNoMemory = 1003;
constexpr long cvCannotWrite = 1004;
constexpr long cvBadMode = 1008;
constexpr long cvLocalCannotOpen = 214;

// A registered temporary; in local mode beside the file the target finally
// names, so that the rename stays on one file system.
std::string newTemporary(const char* directory) {
    return zyrNewTemporary(directory != nullptr ? directory : "");
}

void trace(const char* prefix, const std::string& fileName, const std::string& local) {
    if (ZYRBase::debugMode() == 1)
        std::cout << prefix << fileName << ": " << local << std::endl;
}

// An empty holder gives 0, which lets ivRc serve as both success flag and message number.
long numberOf(const ZYRException* exception) {
    if (exception == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    exception->get(type, number);
    return number;
}
} // namespace

ZYROutFile::ZYROutFile() = default;

ZYROutFile::ZYROutFile(const std::string& fileName, const std::string& hostName, long mode,
                       ZYRException*& exception) {
    ivHostName = hostName;
    ivFileName = fileName;
    ZYRException::clear(exception);
    if (ivHostName.empty()) {
        // The temporary string behind c_str lives until the end of this statement, long enough for
        // newTemporary to make its own string from it.
        ivLocalFileName = newTemporary(zyrReplacementDirectory(fileName).c_str());
        trace("API: ZYROutFile local: local temp file for ", fileName, ivLocalFileName);
        if (ivLocalFileName.empty()) {
            // Nothing can be written beside the target.
            ivRc = cvCannotWrite;
            assignException(exception, -2, cvCannotWrite, fileName);
            return;
        }
        // getRemoteFile clears the holder first, so it may be called only while no failure is
        // pending; that is why each failure above returns at once.
        getRemoteFile(mode, exception);
        return;
    }

    ivLocalFileName = newTemporary(nullptr);
    trace("API: ZYROutFile C/S: local temp file for ", fileName, ivLocalFileName);
    if (ivLocalFileName.empty()) {
        ivRc = cvLocalCannotOpen;
        assignException(exception, -2, cvLocalCannotOpen, "", fileName);
        return;
    }
    int rc = 0;
    // Two failures are told apart here: a null pointer means the allocation failed, while a
    // nonzero rc comes from the constructor and is itself the message number.
    pivRemoteFile = new (std::nothrow) ZYRRemoteFile(rc, 1, ivLocalFileName, fileName, hostName,
                                                     ZYRBase::getUserId(), ZYRBase::getPassword());
    if (pivRemoteFile == nullptr) {
        ivRc = cvNoMemory;
        assignException(exception, -3, cvNoMemory);
        return;
    }
    ivRc = rc;
    if (ivRc != 0) {
        assignException(exception, -2, ivRc, fileName);
        return;
    }
    getRemoteFile(mode, exception);
}

void ZYROutFile::getRemoteFile(long mode, ZYRException*& exception) {
    ZYRException::clear(exception);
    // Replacing needs none of the present content, so the target is neither read nor fetched.
    if (mode == ZYR_OPEN_OUTPUT) {
        ivRc = 0;
        return;
    }
    if (mode != ZYR_OPEN_APPEND) {
        ivRc = cvBadMode;
        assignException(exception, -2, cvBadMode, std::to_string(mode));
        return;
    }
    if (ivHostName.empty()) {
        // The copy reports only through the holder, which was cleared above; ivRc is therefore 0
        // exactly when the holder is still empty or holds number 0.
        ZYRCopyFile(ivFileName, ivLocalFileName, exception);
        ivRc = numberOf(exception);
        return;
    }
    char* errorText = nullptr;
    // Without a remote file object there is nothing to fetch with; the out-of-memory number then
    // stands in for the transfer's result and the pointer is not followed.
    ivRc = pivRemoteFile != nullptr ? pivRemoteFile->fetch(&errorText) : cvNoMemory;
    if (ivRc != 0)
        raiseTransferFailure(exception, ivRc, errorText, ivLocalFileName, ivFileName, false);
}
