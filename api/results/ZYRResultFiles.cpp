// The result directory and its files: the id file "fileids.dat" that
// numbers the data files "res<id>.dat" (read and rewritten only under its
// lock), the names of a run's files beside a data file, and which files are
// removed or handed to the mining base when.
//
// Every file operation goes through the remote-file functions with the
// session's host: on the server with a host, on this machine without.
#include "api/results/ZYRResult.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRLocalDir.h"
#include "api/core/ZYRLockFile.h"
#include "api/core/ZYROFStream.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResultInternal.h"
#include "api/rpc/ZYRRemoteCalls.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <limits>
#include <set>
#include <thread>

using namespace zyrres;

// Gives results their numbered data files, derives the names beside them and removes them again. A
// result gets its file on first need: buildResultFilePrefix calls analyzeDir to set up the
// directory, then buildFileName to take an id. The two statics here are the process's copy of the
// id file, so buildFileName, releaseFileId and deleteResultFiles each lock, load, change, save and
// unlock. Failures are mostly caught in a local holder and then moved to ZYRBase::pcvException,
// and a failure while unlocking does not replace an earlier one.
std::set<long> ZYRResult::cvDeletedFileIds;
// The highest id handed out. buildFileName goes above it only when cvDeletedFileIds, the ids free
// for reuse, is empty.
long ZYRResult::ncvResults = 0;

namespace zyrres {

const char* const cvIdFileName = "fileids.dat";

// Takes the pending exception aside, so that calls made during the object's life start with none
// and cannot overwrite it.
KeepException::KeepException() : ivSaved(ZYRBase::pcvException) {
    ZYRBase::pcvException = nullptr;
}

KeepException::~KeepException() {
    // Whatever was raised meanwhile is dropped before the saved exception returns.
    ZYRException::clear(ZYRBase::pcvException);
    ZYRBase::pcvException = ivSaved;
}

long numberOf(const ZYRException* exception) {
    if (exception == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    exception->get(type, number);
    return number;
}

short lockIdFile(const std::string& idFile) {
    // About a second in all; a stale lock is never removed here, since
    // several hosts may share the directory.
    constexpr int cvTries = 20;
    for (int attempt = 1;; ++attempt) {
        std::string locked;
        const short rc = ZYRLockFile(idFile, ZYRBase::cvHostName, locked, ZYRBase::pcvException);
        // Only 1009 is worth another try; any other failure returns at once. Twenty tries have 19
        // pauses of 50 ms between them, so 950 ms of waiting, and the last failure's exception
        // stays for the caller.
        if (rc >= 0 || attempt == cvTries || numberOf(ZYRBase::pcvException) != 1009)
            return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

short checkNewName(const std::string& name) {
    if (name.empty())
        return assignException(ZYRBase::pcvException, -1, cvEmptyName);
    if (name.find_first_of("\r\n") != std::string::npos)
        return assignException(ZYRBase::pcvException, -1, cvLineBreak);
    return 0;
}

void trace(const std::string& text) {
    if (ZYRBase::debugMode())
        std::cout << "zyrcres::" << text << std::endl;
}

} // namespace zyrres

namespace {

short idFilePath(std::string& path) {
    return ZYRBase::getRemotePath("ZYR_RES_DIR", "zyrres", cvIdFileName, path);
}

short readOpenFailure(ZYRException*& holder) {
    // The number is taken while the holder still has the exception; it decides between -3 (1007 or
    // 216) and -2 after the move.
    const long number = numberOf(holder);
    ZYRException::move(holder, ZYRBase::pcvException);
    return number == 1007 || number == 216 ? -3 : -2;
}

short writeCloseFailure(ZYRException*& holder) {
    const long number = numberOf(holder);
    ZYRException::move(holder, ZYRBase::pcvException);
    return number == 1004 || number == 219 ? -3 : -2;
}

// Unlocks the id file; the result is the first failure's, or the unlock's.
short unlockIdFile(const std::string& idFile, short rc) {
    if (rc != 0) {
        // The unlock's own exception is thrown away here, so the caller sees the one that belongs
        // to rc.
        KeepException keep;
        ZYRUnlockFile(idFile, ZYRBase::cvHostName, ZYRBase::pcvException);
        return rc;
    }
    return ZYRUnlockFile(idFile, ZYRBase::cvHostName, ZYRBase::pcvException);
}

bool fileExists(const std::string& name) {
    // The query gets its own holder, so a failure leaves pcvException alone and counts as "does
    // not exist".
    ZYRException* own = nullptr;
    const int exists = ZYRRemoteFileExists(name, ZYRBase::cvHostName, own);
    ZYRException::clear(own);
    return exists == 1;
}

// 1 when the directory holds nothing but the id file's lock (or nothing at
// all); 0 otherwise, also when it cannot be listed.
bool holdsOnlyTheLock(const std::string& directory) {
    std::set<std::string> files, subdirectories;
    if (ZYRBase::cvHostName.empty()) {
        if (zyrListDir(directory, subdirectories, files) != 0)
            return false;
    } else {
        char* errorText = nullptr;
        const int rc = listDir(directory, ZYRBase::cvHostName, files, subdirectories, &errorText,
                               ZYRBase::getUserId(), ZYRBase::getPassword());
        // The error text is C memory that the caller has to free, on success too; free accepts the
        // null it starts with.
        std::free(errorText);
        if (rc != 0)
            return false;
    }
    subdirectories.erase(".");
    subdirectories.erase("..");
    files.erase("fileids.lck");
    return subdirectories.empty() && files.empty();
}

short writeNewIdFile(const std::string& path) {
    ZYRException* own = nullptr;
    ZYROFStream out(path, ZYRBase::cvHostName, ZYR_OPEN_OUTPUT, own, 1);
    if (own != nullptr) {
        out.discard();
        ZYRException::move(own, ZYRBase::pcvException);
        return -2;
    }
    // A count of 0 means that no highest id and no free ids follow.
    out << "0\n";
    out.close(own);
    if (own != nullptr)
        return writeCloseFailure(own);
    return 0;
}

// Creates the id file of a directory that another process may be setting
// up at the same moment: only under the lock, and only when it is still
// missing and nothing but the lock lies beside it.
short createIdFile(const std::string& directory, const std::string& path, bool& other) {
    other = false;
    short rc = lockIdFile(path);
    if (rc < 0)
        return rc;
    // Looked up again under the lock, since another process may have written the file while this
    // one waited. In that case the file is left as it is.
    if (!fileExists(path)) {
        if (holdsOnlyTheLock(directory))
            rc = writeNewIdFile(path);
        else
            other = true;
    }
    return unlockIdFile(path, rc);
}

// Reads the first line of an existing id file.
short checkIdFile(const std::string& path) {
    ZYRException* own = nullptr;
    ZYRIFStream in(path, ZYRBase::cvHostName, own);
    if (own != nullptr) {
        in.close();
        return readOpenFailure(own);
    }
    std::string line;
    std::getline(in, line);
    // Fails for an empty file. Whether the line is a number is not tested here but in loadFileIds.
    const bool failed = in.fail() || in.bad();
    in.close();
    if (failed)
        return assignException(ZYRBase::pcvException, -2, cvBadIdFile, path);
    return 0;
}

// Whether a data-file name from a mining base is ours: only "res<digits>.dat"
// (or its stem "res<digits>.") in the current result directory.
bool ownDataFile(const std::string& name, long& id) {
    std::string directory;
    {
        // A failure to find the directory just means "not ours" and must not disturb the exception
        // the caller may hold.
        KeepException keep;
        if (ZYRResult::resultDirectory(directory) != 0)
            return false;
    }
    const std::string delimiter = ZYRBase::getPathDelimiter();
    const std::string prefix = directory + delimiter + "res";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string rest = name.substr(prefix.size());
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    // With digits required and the tail compared whole, "res12.dat" and "res12." give 12, while
    // "res.dat", "res12.par" and "res12.dat.old" are refused.
    const std::string tail = rest.substr(digits);
    if (digits == 0 || (tail != ".dat" && tail != "."))
        return false;
    // strtol yields the largest long for a number that is too big, and loadFileIds refuses that
    // value as a highest id.
    id = std::strtol(rest.substr(0, digits).c_str(), nullptr, 10);
    return true;
}

} // namespace

short ZYRResult::resultDirectory(std::string& directory) {
    return ZYRBase::getRemotePath("ZYR_RES_DIR", "zyrres", "", directory);
}

// Makes sure that the directory and its id file exist. A new or empty directory, or one where a
// lock lies without an id file, goes through createIdFile; otherwise the existing id file is
// checked.
short ZYRResult::analyzeDir() {
    std::string directory, path;
    short rc = resultDirectory(directory);
    if (rc != 0)
        return rc;
    rc = idFilePath(path);
    if (rc != 0)
        return rc;
    int exists = 0, empty = 0;
    ZYRException* own = nullptr;
    rc = ZYRCheckRemoteDir(directory, cvHostName, exists, empty, own);
    if (rc < 0) {
        ZYRException::move(own, pcvException);
        return rc;
    }
    ZYRException::clear(own);
    bool setUp = false;
    if (!exists) {
        rc = ZYRMakeRemoteDir(directory, cvHostName, own);
        if (rc != 0) {
            // Another process may have made it meanwhile.
            int nowExists = 0, nowEmpty = 0;
            ZYRException* again = nullptr;
            ZYRCheckRemoteDir(directory, cvHostName, nowExists, nowEmpty, again);
            ZYRException::clear(again);
            // The first failure counts only if the directory is still not there; its exception is
            // in own and is not mixed with the second query's.
            if (!nowExists) {
                ZYRException::move(own, pcvException);
                return rc;
            }
        }
        ZYRException::clear(own);
        setUp = true;
    } else if (empty) {
        setUp = true;
    } else if (!fileExists(path) && fileExists(directory + getPathDelimiter() + "fileids.lck")) {
        // Another process is creating the id file.
        setUp = true;
    }
    if (setUp) {
        bool other = false;
        rc = createIdFile(directory, path, other);
        // Done unless createIdFile found foreign files without an id file; then checkIdFile tries
        // to open it and reports the failure.
        if (rc < 0 || !other)
            return rc;
    }
    return checkIdFile(path);
}

// Reads the id file into the two statics; callers hold its lock. The first line counts the lines
// after it: "3", "5", "2", "4" means highest id 5 with 2 and 4 free. A count of 0 leaves the
// statics as they are, so in a new process the first id is 1.
short ZYRResult::loadFileIds(std::string idFilePath) {
    ZYRException* own = nullptr;
    ZYRIFStream in(idFilePath, cvHostName, own);
    if (own != nullptr) {
        in.close();
        return readOpenFailure(own);
    }
    auto unreadable = [&in, &idFilePath]() {
        in.close();
        return assignException(pcvException, -2, cvBadIdFile, idFilePath);
    };
    // Every line one whole number: a damaged one read as 0 or as its
    // leading digits would hand out the file of a result in use again.
    auto whole = [](const std::string& text, long& value) {
        // A trailing carriage return is accepted, but blanks, a plus sign, an empty line or a
        // number too big for long make the line invalid.
        size_t end = text.size();
        if (end > 0 && text[end - 1] == '\r')
            --end;
        const char* last = text.data() + end;
        const auto parsed = std::from_chars(text.data(), last, value);
        return end > 0 && parsed.ec == std::errc() && parsed.ptr == last;
    };
    std::string line;
    std::getline(in, line);
    long n = 0;
    if (in.fail() || in.bad() || !whole(line, n) || n < 0)
        return unreadable();
    if (n >= 1) {
        // Read everything first: a file shorter than its count changes
        // nothing.
        long highest = 0;
        // The largest long is refused because the next ++ncvResults would overflow.
        if (!std::getline(in, line) || !whole(line, highest) || highest < 0 ||
            highest == std::numeric_limits<long>::max())
            return unreadable();
        std::set<long> free;
        // Starts at 1 because the line with the highest id is already part of the count.
        for (long i = 1; i < n; ++i) {
            long id = 0;
            if (!std::getline(in, line) || !whole(line, id) || id < 1 || id > highest)
                return unreadable();
            free.insert(id);
        }
        ncvResults = highest;
        cvDeletedFileIds = std::move(free);
    }
    in.close();
    return 0;
}

// Rewrites the whole file in the form loadFileIds reads. The caller must hold the lock and have
// loaded first, or ids taken by other processes would be lost.
short ZYRResult::saveFileIds(std::string idFilePath) {
    ZYRException* own = nullptr;
    ZYROFStream out(idFilePath, cvHostName, ZYR_OPEN_OUTPUT, own, 1);
    if (own != nullptr) {
        out.discard();
        ZYRException::move(own, pcvException);
        return -2;
    }
    // The 1 added is for the line with the highest id, so the count written here is at least 1.
    out << cvDeletedFileIds.size() + 1 << '\n' << ncvResults << '\n';
    for (long id : cvDeletedFileIds)
        out << id << '\n';
    out.close(own);
    if (own != nullptr)
        return writeCloseFailure(own);
    return 0;
}

// Takes the smallest free id, or the next one above the highest: with highest 5 and 2 and 4 free
// it gives res2.dat, and with none free res6.dat. The name is set even if saving fails, so callers
// must go by the return code.
short ZYRResult::buildFileName(std::string& fileName) {
    fileName.clear();
    std::string path;
    short rc = idFilePath(path);
    if (rc < 0)
        return rc;
    rc = lockIdFile(path);
    if (rc < 0)
        return rc;
    // Loaded afresh under the lock, because other processes may have taken or freed ids since the
    // last call.
    rc = loadFileIds(path);
    std::string name;
    if (rc == 0) {
        long id = 0;
        if (!cvDeletedFileIds.empty()) {
            id = *cvDeletedFileIds.begin();
            cvDeletedFileIds.erase(cvDeletedFileIds.begin());
        } else {
            id = ++ncvResults;
        }
        ivFileId = id;
        rc = getRemotePath("ZYR_RES_DIR", "zyrres", "res" + std::to_string(id) + ".dat", name);
        if (rc == 0)
            rc = saveFileIds(path);
    }
    fileName = name;
    return unlockIdFile(path, rc);
}

// Gives back an id without touching any file; an id outside 1 to ncvResults changes nothing.
short ZYRResult::releaseFileId(long id) {
    std::string path;
    short rc = idFilePath(path);
    if (rc < 0)
        return rc;
    rc = lockIdFile(path);
    if (rc < 0)
        return rc;
    rc = loadFileIds(path);
    if (rc == 0 && id >= 1 && id <= ncvResults) {
        // The highest id goes back by counting down, so the id file is as
        // it was before the allocation.
        if (id == ncvResults)
            --ncvResults;
        else
            cvDeletedFileIds.insert(id);
        rc = saveFileIds(path);
    }
    return unlockIdFile(path, rc);
}

// Removes the data file, or with allFiles every file of its run, and frees the id. An empty name
// or a file that is not ours returns 0 without any removal.
short ZYRResult::deleteResultFiles(std::string fileName, int allFiles) {
    if (fileName.empty())
        return 0;
    trace("deleteResultFiles " + fileName + " " + std::to_string(allFiles));
    long id = 0;
    if (!ownDataFile(fileName, id)) {
        trace("deleteResultFiles " + fileName +
              " is not a data file of the result directory and "
              "stays in place");
        return 0;
    }
    if (fileName.back() == '.')
        fileName += "dat";
    std::string path;
    short rc = idFilePath(path);
    if (rc < 0)
        return rc;
    rc = lockIdFile(path);
    if (rc < 0)
        return rc;
    ZYRException* own = nullptr;
    // The files go first and the id is freed afterwards, all under one lock. Otherwise another
    // process could get the id and lose its new file to this removal. If the removal fails, the id
    // stays taken.
    if (allFiles != 0)
        rc = ZYRRemoveRemoteFiles(resultFilePrefix(fileName), cvHostName, own);
    else
        rc = ZYRRemoveRemoteFile(fileName, cvHostName, own);
    if (own != nullptr)
        ZYRException::move(own, pcvException);
    if (rc >= 0) {
        rc = loadFileIds(path);
        // An id above the highest one handed out would be handed out twice.
        if (rc >= 0 && id >= 1 && id <= ncvResults) {
            cvDeletedFileIds.insert(id);
            rc = saveFileIds(path);
        }
    }
    return unlockIdFile(path, rc);
}

short ZYRResult::deleteResultFile(std::string fileName) {
    return deleteResultFiles(fileName, 0);
}

std::string ZYRResult::resultFilePrefix(std::string fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return "";
    // The dot is kept, so "res1." is not also the start of "res12.dat".
    return fileName.substr(0, dot + 1);
}

// Names the files of a run beside the data file. For a result without a file this takes an id and
// changes the id file. On failure the arguments stay untouched.
short ZYRResult::buildFileNames(std::string& result, std::string& par, std::string& out,
                                std::string& err, std::string& lst, std::string& trc,
                                std::string& sts) {
    std::string prefix;
    const short rc = buildResultFilePrefix(prefix);
    if (rc < 0)
        return rc;
    result = ivResultFileName;
    par = prefix + "par";
    out = prefix + "out";
    err = prefix + "err";
    lst = prefix + "lst";
    trc = prefix + "trc";
    sts = prefix + "sts";
    return rc;
}

short ZYRResult::buildFileNames(std::string& result, std::string& par, std::string& err,
                                std::string& trc, std::string& sts) {
    std::string out, lst;
    return buildFileNames(result, par, out, err, lst, trc, sts);
}

short ZYRResult::buildResultFilePrefix(std::string& prefix) {
    short rc = 0;
    // An id is taken once per result; later calls reuse the name. It is stored only after success,
    // so a failed call can be repeated.
    if (ivResultFileName.empty()) {
        rc = analyzeDir();
        if (rc < 0)
            return rc;
        std::string name;
        rc = buildFileName(name);
        if (rc < 0)
            return rc;
        ivResultFileName = name;
    }
    prefix = resultFilePrefix(ivResultFileName);
    return rc;
}

// The extension comes without a dot, since the prefix ends in one: "set" gives "res12.set".
short ZYRResult::buildAuxFileName(std::string extension, std::string& fileName) {
    std::string prefix;
    const short rc = buildResultFilePrefix(prefix);
    if (rc >= 0)
        fileName = prefix + extension;
    return rc;
}

short ZYRResult::miningSettingsFileName(std::string& fileName) {
    return buildAuxFileName("set", fileName);
}

short ZYRResult::hostlistFileName(std::string& fileName) {
    return buildAuxFileName("nod", fileName);
}

short ZYRResult::nodesFileName(std::string& fileName) {
    return buildAuxFileName("nbn", fileName);
}

short ZYRResult::outParamFileName(std::string& fileName) {
    return buildAuxFileName("out", fileName);
}

short ZYRResult::lastMsgFileName(std::string& fileName) {
    return buildAuxFileName("lst", fileName);
}

// Removes a new file at once but leaves an old one to the mining base, which is told its name.
// Copies and results without a file are skipped. A result with a name loses only its data file,
// one without a name all files of the run.
short ZYRResult::cleanUpFiles(int mode) {
    try {
        if (ivIsCopy != 0 || ivResultFileName.empty())
            return 0;
        const bool named = !ivName.empty();
        if (ivNewFile != 0) {
            // With a mode other than 0 the id is freed as well; with 0 the files go but the id
            // file is neither locked nor changed.
            if (mode != 0)
                return deleteResultFiles(ivResultFileName, named ? 0 : 1);
            long id = 0;
            if (!ownDataFile(ivResultFileName, id)) {
                trace("cleanUpFiles " + ivResultFileName + " stays in place");
                return 0;
            }
            ZYRException* own = nullptr;
            const short rc =
                named ? ZYRRemoveRemoteFile(ivResultFileName, cvHostName, own)
                      : ZYRRemoveRemoteFiles(resultFilePrefix(ivResultFileName), cvHostName, own);
            if (own != nullptr)
                ZYRException::move(own, pcvException);
            return rc;
        }
        if (pivMiningBase == nullptr)
            return 0;
        ZYR_PortState port = ZYR_PortNormal;
        const short rc = ZYRQueryPortState(pivMiningBase, port);
        // In the state ZYR_PortSaveAsWithoutResults nothing is registered, so the file stays; a
        // failed query is returned.
        if (rc < 0 || port == ZYR_PortSaveAsWithoutResults)
            return rc < 0 ? rc : 0;
        ZYRAddDeletedResultFile(*pivMiningBase, named ? 0 : 1, ivResultFileName);
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Removes the files beside the data file and keeps the data file itself. With a file name already
// set, building the names takes no new id.
short ZYRResult::deleteAuxFiles() {
    if (ivResultFileName.empty())
        return 0;
    std::string result, par, out, err, lst, trc, sts;
    short rc = buildFileNames(result, par, out, err, lst, trc, sts);
    auto remove = [](const std::string& file) {
        ZYRException* own = nullptr;
        // The result is ignored, since a run need not have left every one of these files. Clearing
        // pcvException also drops an exception that was pending before.
        ZYRRemoveRemoteFile(file, cvHostName, own);
        ZYRException::clear(own);
        ZYRException::clear(pcvException);
    };
    if (rc >= 0)
        for (const std::string* file : {&par, &out, &err, &lst, &trc, &sts})
            remove(*file);
    std::string name;
    if (nodesFileName(name) >= 0)
        remove(name);
    if (hostlistFileName(name) >= 0)
        remove(name);
    rc = miningSettingsFileName(name);
    if (rc >= 0)
        remove(name);
    // This tells whether the last name could be built, not whether files were removed.
    return rc;
}
