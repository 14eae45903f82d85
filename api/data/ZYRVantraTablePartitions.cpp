// ZYRVantraTable: the partition count of a table. Without a server host the
// partition-count program zyrdbparts runs on this host: it reads a small
// parameter file, replaces it with the count, and writes its reasons into a
// message file when it cannot count. With a server host the server's
// partitions request answers.
#include "api/data/ZYRVantraTable.h"

#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRLastMessageFile.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRRemoteSystemCall.h"
#include "api/data/ZYRVantraTableInternal.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string.h>

using namespace zyrvantra;

namespace {

constexpr long cvCountFailed = 1287;
constexpr long cvNoPartitions = 1289;
constexpr int cvPartitionsFailed = 252;

// The job code splits its argument text at blanks: a path with a blank or a
// control character would hand the program other arguments.
bool unsafePath(const std::string& path) {
    for (unsigned char c : path)
        if (c <= ' ' || c == 0x7f)
            return true;
    return false;
}

// A new name "<prefix>.<16 hex digits>.dat" in the directory, created
// exclusively with mode 0600; empty when none can be made.
std::string newExclusiveFile(const std::string& directory, const char* prefix) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        unsigned char bytes[8];
        if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
            return "";
        char hex[17];
        for (int i = 0; i < 8; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", bytes[i]);
        std::string path = directory;
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += std::string(prefix) + "." + hex + ".dat";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            return "";
    }
    return "";
}

} // namespace

short ZYRVantraTable::determineNbProcesses(const std::string& resultFile,
                                           const std::string& messageFile, long& count,
                                           long& messageNumber) {
    count = 0;
    messageNumber = 0;
    const std::string host = getHostName();
    if (!host.empty()) {
        ZYRDBHandles* record = nullptr;
        short rc = connectVantraDatabaseServer(ivDatabase, record, "", "");
        if (rc < 0) {
            delete record;
            return rc;
        }
        std::string userId, password;
        resolveCredentials(ivDatabase, userId, password);
        std::string message, sqlState;
        char* errorText = nullptr;
        const int reply = remoteDb(userId, password)
                              ->getPartitions(*record, wireName(ivSchema), wireName(ivTable),
                                              messageFile, count, message, sqlState, &errorText);
        if (!password.empty())
            explicit_bzero(password.data(), password.size());
        if (reply == 0) {
            rc = disconnectVantraDatabaseServer(record);
            if (rc < 0)
                delete record;
            return rc;
        }
        if (reply == cvPartitionsFailed) {
            // The server recorded its reasons in the message file.
            messageNumber = 1;
            ZYRException::clear(pcvException);
            rc = -2;
        } else {
            rc = remoteResult(reply, message, sqlState, errorText);
        }
        ZYRException* kept = pcvException;
        pcvException = nullptr;
        if (disconnectVantraDatabaseServer(record) < 0)
            delete record;
        ZYRException::clear(pcvException);
        pcvException = kept;
        return rc;
    }
    if (unsafePath(resultFile) || unsafePath(messageFile))
        return assignException(pcvException, -2, cvCountFailed,
                               unsafePath(resultFile) ? resultFile : messageFile);
    {
        // The tool connects under its own identity: the file carries no
        // credential, its last two lines stay empty.
        ZYRException* exc = nullptr;
        ZYROFStream out(resultFile, "", ZYR_OPEN_OUTPUT, exc, 1);
        out << messageFile << '\n'
            << ivDatabase << '\n'
            << ivSchema << '\n'
            << ivTable << '\n'
            << '\n'
            << '\n';
        out.close(exc);
        if (exc != nullptr) {
            const short severity = exc->getSeverity();
            ZYRException::move(exc, pcvException);
            return severity;
        }
    }
    long exitCode = 0;
    short rc = ZYRRemoteSystemCall("zyrdbparts", resultFile, "", exitCode, pcvException);
    if (rc < 0) {
        ::unlink(resultFile.c_str());
        return rc;
    }
    messageNumber = exitCode;
    if (messageNumber != 0) {
        ::unlink(resultFile.c_str());
        return 0;
    }
    std::ifstream in(resultFile);
    if (!in)
        return assignException(pcvException, -2, 1019, resultFile);
    if (!(in >> count))
        count = 0;
    if (count == 0)
        return assignException(pcvException, -2, cvNoPartitions, ivSchema, ivTable);
    return 0;
}

short ZYRVantraTable::isPartitionedVantraTable(int& partitioned, long& count) {
    partitioned = 0;
    count = 1;
    // The count is kept with the answer; a table read from a text knows
    // the answer but not the count, and counts again.
    if (ivPartitionChecked != 0 && (ivPartitioned == 0 || ivPartitionCount > 0)) {
        partitioned = ivPartitioned;
        count = ivPartitioned != 0 ? ivPartitionCount : 1;
        return 0;
    }
    std::string directory;
    short rc = getRemotePath("ZYR_RES_DIR", "zyrres", "", directory);
    if (rc < 0)
        return rc;
    if (unsafePath(directory))
        return assignException(pcvException, -2, cvCountFailed, directory);
    const bool local = getHostName().empty();
    const std::string resultFile =
        local ? newExclusiveFile(directory, "partres") : directory + "/partres.dat";
    const std::string messageFile =
        local ? newExclusiveFile(directory, "partmsg") : directory + "/partmsg.dat";
    ZYRException* ignored = nullptr;
    auto removeBoth = [&]() {
        if (!resultFile.empty())
            ZYRRemoveRemoteFile(resultFile, getHostName(), ignored);
        if (!messageFile.empty())
            ZYRRemoveRemoteFile(messageFile, getHostName(), ignored);
        ZYRException::clear(ignored);
    };
    if (resultFile.empty() || messageFile.empty()) {
        removeBoth();
        return assignException(pcvException, -2, 1004, directory);
    }
    long n = 0, messageNumber = 0;
    rc = determineNbProcesses(resultFile, messageFile, n, messageNumber);
    if (rc >= 0 && messageNumber == 0) {
        ivPartitionChecked = 1;
        ivPartitioned = n > 1 ? 1 : 0;
        ivPartitionCount = n > 1 ? n : 1;
        partitioned = ivPartitioned;
        count = ivPartitionCount;
    } else if (rc >= 0 || messageNumber != 0) {
        // A count that failed with its reasons in the message file: they
        // become the last exception.
        ZYRException* exc = nullptr;
        ZYRIFStream in(messageFile, getHostName(), exc);
        ZYRException::clear(pcvException);
        if (exc == nullptr && ZYRReadLastMessageFile(in, messageNumber, pcvException) == 0 &&
            pcvException != nullptr) {
            rc = pcvException->getSeverity();
        } else {
            rc = assignException(pcvException, -2, cvCountFailed,
                                 "exit status " + std::to_string(messageNumber));
        }
        ZYRException::clear(exc);
    }
    removeBoth();
    return rc;
}
