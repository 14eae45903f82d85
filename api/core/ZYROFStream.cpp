// ZYROFStream: the output stream, and the parameter-file writers of texts
// and selections that take one.
#include "api/core/ZYROFStream.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRText.h"
#include "api/rpc/ZYRRemoteFile.h"
#include "kernel/base/ZYRUFile.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <locale>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr long cvCannotWrite = 1004;
constexpr long cvOutcomeUnknown = 227;
constexpr int cvRemoteExists = 225;

std::ios::openmode streamMode(long mode) {
    return mode == ZYR_OPEN_APPEND ? std::ios::out | std::ios::app
                                   : std::ios::out | std::ios::trunc;
}

// True when the finished local file holds exactly `written` bytes; it is
// also forced to disk, so the rename cannot expose an empty file after a
// crash.
bool completeOnDisk(const std::string& name, std::streamoff written) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    const bool sized = ::fstat(fd, &status) == 0 && status.st_size == written;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return sized && synced;
}
} // namespace

ZYROFStream::ZYROFStream() = default;

ZYROFStream::ZYROFStream(const std::string& fileName, const std::string& hostName, long mode,
                         ZYRException*& exception)
    : ZYROutFile(fileName, hostName, mode, exception) {
    imbue(std::locale::classic());
    if (!ivLocalFileName.empty() && (mode == ZYR_OPEN_OUTPUT || mode == ZYR_OPEN_APPEND)) {
        open(ivLocalFileName, streamMode(mode));
        // Appending starts at the end: the write position must count the
        // present content for the size check at close.
        if (is_open() && mode == ZYR_OPEN_APPEND)
            seekp(0, std::ios::end);
    } else {
        setstate(std::ios::failbit);
    }
    openFile();
}

ZYROFStream::ZYROFStream(const std::string& fileName, const std::string& hostName, long mode,
                         ZYRException*& exception, int ownerOnly)
    : ZYROFStream(fileName, hostName, mode, exception) {
    ivOwnerOnly = ownerOnly != 0 ? 1 : 0;
}

ZYROFStream::~ZYROFStream() {
    if (ivClosed == 1)
        return;
    ZYRException* failure = nullptr;
    close(failure);
    if (failure != nullptr) {
        if (ZYRBase::debugMode() == 1)
            std::cout << "API: ZYROFStream destroyed without close, close failed for " << ivFileName
                      << std::endl;
        ZYRException::move(failure, ZYRBase::pcvException);
    }
}

void ZYROFStream::close(ZYRException*& exception) {
    if (ivClosed == 1)
        return;
    closeFile();
    ZYRException::clear(exception);

    if (ivLocalFileName.empty() || ::access(ivLocalFileName.c_str(), F_OK) != 0) {
        // Nothing was prepared: report the open's failure again.
        if (ivRc == 0)
            ivRc = cvCannotWrite;
        if (is_open())
            std::ofstream::close();
        assignException(exception, -2, ivRc, ivFileName);
        return;
    }

    bool written = true;
    if (!is_open() || fail()) {
        written = false;
    } else {
        flush();
        const std::streamoff position = fail() ? -1 : static_cast<std::streamoff>(tellp());
        std::ofstream::close();
        written = !fail() && position >= 0 && completeOnDisk(ivLocalFileName, position);
    }
    if (is_open())
        std::ofstream::close();

    const char* errorText = nullptr;
    bool moved = false;
    if (!written) {
        ivRc = cvCannotWrite;
        if (ZYRBase::debugMode() == 1)
            std::cout << "API: ZYROfstream::close, write failed " << std::endl;
    } else if (ivHostName.empty()) {
        const bool targetExists = ::access(ivFileName.c_str(), F_OK) == 0;
        if (ivRc != 0 && targetExists) {
            // The present content could not be copied for appending: the
            // target keeps it, and the copy's number is raised again.
        } else if (targetExists && !ZYRFileIsWritable(ivFileName)) {
            ivRc = cvCannotWrite;
        } else if (zyrMoveIntoPlace(ivLocalFileName, ivFileName, ivOwnerOnly != 0) != 0) {
            ivRc = cvCannotWrite;
        } else {
            ivRc = 0;
            moved = true;
        }
    } else if (ivRc == 0) {
        char* text = nullptr;
        // The server creates a new file owner-only; the upload keeps the
        // mode of the file it replaces.
        if (ivOwnerOnly != 0) {
            const int created = pivRemoteFile->create(&text);
            if (created != 0 && created != cvRemoteExists)
                ivRc = created;
        }
        if (ivRc == 0)
            ivRc = pivRemoteFile->put(&text);
        errorText = text;
    }

    const std::string localName = ivLocalFileName;
    if (ivRc == cvOutcomeUnknown) {
        // The server may not have the data: the local copy stays, also past
        // the end of the process, and the message names it.
        ZYRUFile::forgetRemove(localName.c_str());
    } else if (!moved) {
        zyrRemoveTemporary(localName);
    }
    ivLocalFileName.clear();

    if (ivRc != 0)
        raiseTransferFailure(exception, ivRc, errorText, localName, ivFileName, true);
}

void ZYROFStream::discard() {
    if (ivClosed == 1)
        return;
    closeFile();
    if (is_open())
        std::ofstream::close();
    if (!ivLocalFileName.empty())
        zyrRemoveTemporary(ivLocalFileName);
    ivLocalFileName.clear();
}

short ZYRText::writeParFile(ZYROFStream& out) const {
    if (ivText.empty())
        return 0;
    out << "options " << ivLineBreaks << '\n' << ivText << '\n';
    return 0;
}

short ZYRAtomicSelection::writeLiteral(ZYROFStream& out) const {
    out << (ivSign != 0 ? "+" : "-") << ' ' << ivPredicate << ' ' << ivOperands.size() << '\n';
    for (const std::string& operand : ivOperands)
        out << daccArg(operand) << '\n';
    // The stream reports the file and the system's reason when it closes.
    if (!out.good())
        return assignException(pcvException, -2, 1603, "the stream failed");
    return 0;
}
