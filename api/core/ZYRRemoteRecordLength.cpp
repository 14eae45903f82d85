// The record-length probe: locally by reading the file, on a server host
// through the probe program zyrreclen.
#include "api/core/ZYRRemoteRecordLength.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRPathNames.h"
#include "api/core/ZYRRecordLength.h"
#include "api/core/ZYRRemoteSystemCall.h"
#include "api/rpc/ZYRRemoteFile.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <unistd.h>

namespace {
constexpr size_t cvMaxNameLength = 255;

std::string lastCharacters(const std::string& name) {
    return name.size() > cvMaxNameLength ? name.substr(name.size() - cvMaxNameLength) : name;
}

// Creates the empty result file, refusing an existing one: exclusively here,
// through the daemon's create on a server host.
bool createResultFile(const std::string& path, const std::string& host) {
    if (host.empty()) {
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }
    int rc = 0;
    ZYRRemoteFile remote(rc, 1, "", path, host, ZYRBase::getUserId(), ZYRBase::getPassword());
    if (rc != 0)
        return false;
    char* errorText = nullptr;
    return remote.create(&errorText) == 0;
}

// The first line of the result file as a length: a number of at least 1 or
// exactly -1; anything else is no answer.
bool readLength(std::istream& in, long& recordLength) {
    std::string line;
    if (!std::getline(in, line))
        return false;
    const char* begin = line.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno != 0 || (value < 1 && value != -1))
        return false;
    recordLength = value;
    return true;
}
} // namespace

int ZYRRemoteRecordLength(const std::string& fileName, const std::string& hostName,
                          long& recordLength) {
    if (hostName.empty())
        return zyrLocalRecordLength(fileName, zyrRecordLengthLookahead(), recordLength);
    return zyrProbeRecordLength(fileName, hostName, hostName, recordLength);
}

int zyrProbeRecordLength(const std::string& fileName, const std::string& jobHost,
                         const std::string& fileHost, long& recordLength) {
    ZYRException* holder = nullptr;
    std::string sample;
    const int rc =
        zyrProbeRecordLength(fileName, jobHost, fileHost, 0, 0, recordLength, sample, holder);
    ZYRException::clear(holder);
    return rc < 0 ? -2 : rc;
}

int zyrProbeRecordLength(const std::string& fileName, const std::string& jobHost,
                         const std::string& fileHost, long lookahead, long sampleRecords,
                         long& recordLength, std::string& sample, ZYRException*& holder) {
    ZYRException::clear(holder);
    if (zyrSplitsOnTheWire(fileName))
        return assignException(holder, -2, 1019, fileName);
    std::string resultFileName;
    const short named = ZYRReclenFileName(fileName, resultFileName, holder);
    if (named < 0 || resultFileName.empty())
        return named < 0 ? named : assignException(holder, -2, 1019, fileName);
    if (zyrSplitsOnTheWire(resultFileName))
        return assignException(holder, -2, 1019, resultFileName);
    ZYRException::clear(holder);
    const int platform = ZYRBase::getPlatform();
    const bool created = platform != 7 && platform != 9;
    if (created && !createResultFile(resultFileName, fileHost))
        return assignException(holder, -2, 1004, resultFileName);

    auto cleanUp = [&]() {
        ZYRException* ignored = nullptr;
        const short rc = ZYRRemoveRemoteFile(resultFileName, fileHost, ignored);
        ZYRException::clear(ignored);
        return rc;
    };

    std::string arguments = fileName + " " + resultFileName;
    if (lookahead > 0)
        arguments += " " + std::to_string(lookahead) + " " + std::to_string(sampleRecords);
    int rc = 0;
    std::unique_ptr<ZYRRemoteJob> job(new (std::nothrow) ZYRRemoteJob(
        rc, jobHost, "zyrreclen", arguments, ZYRBase::getUserId(), ZYRBase::getPassword(), 0, 0));
    if (!job || rc != 0) {
        job.reset();
        cleanUp();
        if (rc == 0)
            rc = 1003;
        return assignException(holder, rc == 1003 ? -3 : -2, rc);
    }
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    char* errorText = nullptr;
    rc = job->start(state, exitCode, &errorText);
    if (rc != 0 || state == ZYR_JobNotStarted || state == ZYR_JobAborted) {
        short severity;
        if (rc != 0)
            severity = rc == 201 || rc == 204
                           ? assignException(holder, -2, rc,
                                             errorText != nullptr ? std::string(errorText) : "")
                           : assignException(holder, -2, rc, "zyrreclen",
                                             errorText != nullptr ? std::string(errorText) : "");
        else
            severity =
                assignException(holder, -2, state == ZYR_JobNotStarted ? 1567 : 1576, "zyrreclen");
        job.reset();
        cleanUp();
        return severity;
    }

    bool answered = false;
    long length = 0;
    std::string lines;
    {
        ZYRIFStream in(resultFileName, fileHost, holder);
        if (holder == nullptr) {
            answered = readLength(in, length);
            std::string line;
            while (answered && std::getline(in, line))
                lines += line + "\n";
        }
        in.close();
    }
    job.reset();
    if (!answered) {
        if (holder == nullptr)
            assignException(holder, -2, 1019, resultFileName);
        cleanUp();
        return -2;
    }
    ZYRException::clear(holder);
    const short removed = cleanUp();
    recordLength = length;
    sample = lines;
    return removed;
}

short ZYRReclenFileName(const std::string& fileName, std::string& resultFileName,
                        ZYRException*& exception) {
    resultFileName.clear();
    ZYRException::clear(exception);
    const std::string host = ZYRBase::getHostName();
    try {
        const int platform = ZYRBase::getPlatform();
        std::string path;
        if (platform == 7 || platform == 9) {
            std::string name = fileName;
            for (char& c : name)
                if (c == '/' || c == '\\' || c == ':')
                    c = '_';
            name = lastCharacters(name);
            short rc = ZYRGetRemotePath("TEMP", name, host, path, exception);
            if (rc != 0)
                rc = ZYRGetRemotePath("ZYR_RES_DIR", name, host, path, exception);
            resultFileName = path;
            return rc;
        }
        const short rc = ZYRGetRemotePath("ZYR_RES_DIR", "zyrreclen." + zyrRandomHex() + ".tmp",
                                          host, path, exception);
        resultFileName = path;
        return rc;
    } catch (const std::bad_alloc&) {
        resultFileName.clear();
        return 1003;
    }
}
