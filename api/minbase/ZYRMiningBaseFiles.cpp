// The mining-base directory's bookkeeping: the registry "mnbases.dat", the
// id file "fileids.dat", their locks, the creation and removal of a mining
// base's file and entry, and the listings.
//
// Every file is written through ZYROFStream, which replaces its target in
// one step when it closes: a write that fails half-way leaves the old file
// whole.
#include "api/minbase/ZYRMiningBase.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRILFStream.h"
#include "api/core/ZYRLockFile.h"
#include "api/core/ZYROFStream.h"
#include "api/minbase/ZYRMiningBaseInternal.h"

#include <charconv>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>

using namespace zyrmnb;

namespace zyrmnb {

const char* const cvRegistryMarker = "ZYR_TBV6.1";
const char* const cvCurrentVersion = "Version6.1.00";
const char* const cvRegistryName = "mnbases.dat";
const char* const cvIdFileName = "fileids.dat";
const char* const cvRunningSettingsKey = "running-settings";

short mnbPath(const std::string& file, std::string& path) {
    return ZYRBase::getRemotePath("ZYR_MNB_DIR", "zyrmnb", file, path);
}

long numberOf(const ZYRException* exception) {
    if (exception == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    exception->get(type, number);
    return number;
}

short readOpenFailure(ZYRException*& holder) {
    const long number = numberOf(holder);
    ZYRException::move(holder, ZYRBase::pcvException);
    return number == 1007 || number == 216 ? -3 : -2;
}

short writeCloseFailure(ZYRException*& holder) {
    const long number = numberOf(holder);
    ZYRException::move(holder, ZYRBase::pcvException);
    return number == 1004 || number == 219 ? -3 : -2;
}

long lineNumber(const std::string& line) {
    size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return 0;
    if (line[begin] == '+')
        ++begin;
    long value = 0;
    std::from_chars(line.data() + begin, line.data() + line.size(), value);
    return value;
}

bool wholeLineNumber(const std::string& line, long& value) {
    size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    if (line[begin] == '+')
        ++begin;
    size_t end = line.size();
    if (end > begin && line[end - 1] == '\r')
        --end;
    const char* last = line.data() + end;
    const auto parsed = std::from_chars(line.data() + begin, last, value);
    return parsed.ec == std::errc() && parsed.ptr == last && end > begin;
}

int acceptedVersion(const std::string& line) {
    return line == "Version2.1.01" || line == cvCurrentVersion || line == "Version6" ? 1 : 0;
}

FirstFailure::FirstFailure() : ivSaved(ZYRBase::pcvException) {
    ZYRBase::pcvException = nullptr;
}

FirstFailure::~FirstFailure() {
    ZYRException::move(ivSaved, ZYRBase::pcvException);
}

} // namespace zyrmnb

std::map<std::string, ZYRMiningBaseFile> ZYRMiningBase::cvMiningBaseFiles;
std::set<long> ZYRMiningBase::cvDeletedFileIds;
long ZYRMiningBase::ncvMiningBases = 0;
int ZYRMiningBase::cvLockedByThisUser = 0;

namespace {

// Closes a written stream; its failure becomes the session's exception.
short closeWritten(ZYROFStream& out) {
    ZYRException* failure = nullptr;
    out.close(failure);
    if (failure != nullptr)
        return writeCloseFailure(failure);
    return 0;
}

// Writes the text whole into the file (mode 2 replaces, 8 appends).
short writeFile(const std::string& path, const std::string& text, long mode) {
    ZYRException* failure = nullptr;
    ZYROFStream out(path, ZYRBase::cvHostName, mode, failure, 1);
    if (failure != nullptr) {
        out.discard();
        ZYRException::move(failure, ZYRBase::pcvException);
        return -2;
    }
    out << text;
    return closeWritten(out);
}

void writeEntry(std::ostream& out, const std::string& name, const std::string& fileName,
                const std::string& comment) {
    out << name << '\n' << fileName << '\n';
    ZYRText(comment).save(out);
}

short unlockOwn(const std::string& file) {
    ZYRException* own = nullptr;
    const short rc = ZYRUnlockFile(file, ZYRBase::cvHostName, own);
    ZYRException::clear(own);
    return rc;
}

} // namespace

short ZYRMiningBase::analyzeMiningBasesDir(int& created) {
    created = 0;
    std::string root;
    short rc = getRemotePath("ZYR_MNB_DIR", "", "", root);
    if (rc < 0)
        return rc;
    int exists = 0;
    int empty = 0;
    rc = ZYRCheckRemoteDir(root, cvHostName, exists, empty, pcvException);
    if (rc < 0)
        return rc;
    if (exists == 0)
        return assignException(pcvException, -2, cvNoRoot, root);

    std::string directory;
    rc = mnbPath("", directory);
    if (rc < 0)
        return rc;
    rc = ZYRCheckRemoteDir(directory, cvHostName, exists, empty, pcvException);
    if (rc < 0)
        return rc;
    if (exists == 0) {
        rc = ZYRMakeRemoteDir(directory, cvHostName, pcvException);
        if (rc == 0) {
            rc = createFiles();
            created = 1;
        }
    } else if (empty == 1) {
        rc = createFiles();
        created = 1;
    }
    return rc;
}

short ZYRMiningBase::createFiles() {
    std::string ids;
    std::string registry;
    short rc = mnbPath(cvIdFileName, ids);
    if (rc == 0)
        rc = mnbPath(cvRegistryName, registry);
    if (rc == 0)
        rc = writeFile(ids, "0\n", 2);
    if (rc == 0)
        rc = writeFile(registry, std::string(cvRegistryMarker) + "\n", 2);
    return rc;
}

short ZYRMiningBase::lockFiles(std::string& lockedRegistry, std::string& registry,
                               std::string& lockedIds, std::string& ids) {
    short rc = mnbPath(cvRegistryName, registry);
    if (rc == 0)
        rc = mnbPath(cvIdFileName, ids);
    if (rc < 0)
        return rc;
    rc = ZYRLockFile(registry, cvHostName, lockedRegistry, pcvException);
    if (rc < 0)
        return rc;
    cvLockedByThisUser = 1;
    rc = ZYRLockFile(ids, cvHostName, lockedIds, pcvException);
    if (rc < 0) {
        unlockOwn(registry);
        cvLockedByThisUser = 0;
        return rc;
    }
    return 0;
}

short ZYRMiningBase::unlockFiles(std::string registry, std::string ids, ZYRException*& exception) {
    short rc = ZYRUnlockFile(ids, cvHostName, exception);
    ZYRException* second = nullptr;
    const short rc2 = ZYRUnlockFile(registry, cvHostName, second);
    cvLockedByThisUser = 0;
    if (rc == 0 && rc2 != 0) {
        ZYRException::move(second, exception);
        rc = rc2;
    }
    ZYRException::clear(second);
    return rc;
}

short ZYRMiningBase::loadMiningBaseFilesKeySet() {
    std::string registry;
    short rc = mnbPath(cvRegistryName, registry);
    if (rc < 0)
        return rc;
    ZYRException* failure = nullptr;
    ZYRILFStream in(registry, cvHostName, failure);
    if (failure != nullptr)
        return readOpenFailure(failure);
    std::string first;
    if (!std::getline(in, first)) {
        cvMiningBaseFiles.clear();
        return 0;
    }
    return loadMnbKeySet(first, in);
}

short ZYRMiningBase::loadMnbKeySet(std::string& firstLine, ZYRILFStream& in) {
    cvMiningBaseFiles.clear();
    if (firstLine == cvRegistryMarker) {
        short rc = 0;
        std::string name;
        while (rc == 0 && std::getline(in, name)) {
            ZYRMiningBaseFile entry;
            entry.name = name;
            std::getline(in, entry.fileName);
            entry.comment.load(in);
            if (createElement(entry) < 0)
                rc = assignException(pcvException, -2, cvNameTaken, name);
        }
        in.close();
        return rc;
    }
    in.close();

    // An old registry: convert it under the registry lock (this process may
    // hold that lock already, inside one of its own operations).
    std::string registry;
    short rc = mnbPath(cvRegistryName, registry);
    if (rc < 0)
        return rc;
    const int heldBefore = cvLockedByThisUser;
    std::string locked;
    rc = ZYRLockFile(registry, cvHostName, locked, pcvException);
    if (rc < 0 && heldBefore != 1)
        return rc;
    const bool tookLock = rc == 0;
    rc = 0;

    ZYRException* failure = nullptr;
    ZYRILFStream again(registry, cvHostName, failure);
    if (failure != nullptr) {
        rc = readOpenFailure(failure);
        if (tookLock)
            unlockOwn(registry);
        return rc;
    }
    std::string first;
    std::getline(again, first);
    if (first == cvRegistryMarker) {
        again.close();
        if (tookLock) {
            rc = ZYRUnlockFile(registry, cvHostName, pcvException);
            if (rc != 0)
                return rc;
        }
        return loadMiningBaseFilesKeySet();
    }

    std::map<std::string, ZYRMiningBaseFile> old;
    std::string name = first;
    while (again.good() && !name.empty()) {
        ZYRMiningBaseFile entry;
        entry.name = name;
        if (!std::getline(again, entry.fileName))
            break;
        old.emplace(entry.name, entry);
        name.clear();
        if (std::getline(again, name) && (name == "ZYRVNT" || name == "ZYRFILE")) {
            name.clear();
            std::getline(again, name);
        }
    }
    again.close();

    std::map<std::string, ZYRMiningBaseFile> converted;
    for (auto& [key, entry] : old) {
        std::string comment;
        rc = loadV2Comment(entry.fileName, comment);
        if (rc < 0)
            break;
        entry.comment.set(comment);
        converted.emplace(key, entry);
    }
    if (rc >= 0) {
        cvMiningBaseFiles = converted;
        rc = writeToMiningBasesFile(registry);
    }
    if (tookLock) {
        if (rc == 0) {
            rc = ZYRUnlockFile(registry, cvHostName, pcvException);
        } else {
            unlockOwn(registry);
        }
    }
    return rc;
}

short ZYRMiningBase::loadV2Comment(std::string file, std::string& comment) {
    comment.clear();
    ZYRException* failure = nullptr;
    ZYRIFStream in(file, cvHostName, failure);
    if (failure != nullptr)
        return readOpenFailure(failure);
    std::string version;
    std::getline(in, version);
    if (!acceptedVersion(version))
        return assignException(pcvException, -2, cvBadVersion);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    if (version == "Version2.1.01") {
        ZYRText text;
        text.load(in);
        comment = text.getText();
    }
    return 0;
}

short ZYRMiningBase::loadFileIds(std::string path) {
    ZYRException* failure = nullptr;
    ZYRIFStream in(path, cvHostName, failure);
    if (failure != nullptr)
        return readOpenFailure(failure);
    // A damaged number here would hand out the file of an existing base
    // again, and the new base's empty file would replace it: every line
    // must be a whole number, and the file must hold the lines it counts.
    std::string line;
    long n = 0;
    if (!std::getline(in, line) || !wholeLineNumber(line, n) || n < 0)
        return assignException(pcvException, -2, cvBadIdFile);
    if (n == 0) {
        // Written only for an empty registry: numbering starts again at 1.
        ncvMiningBases = 0;
        cvDeletedFileIds.clear();
        return 0;
    }
    long last = 0;
    if (!std::getline(in, line) || !wholeLineNumber(line, last) || last < 0 ||
        last == std::numeric_limits<long>::max())
        return assignException(pcvException, -2, cvBadIdFile);
    std::set<long> deleted;
    for (long i = 1; i < n; ++i) {
        long id = 0;
        if (!std::getline(in, line) || !wholeLineNumber(line, id) || id < 1 || id > last)
            return assignException(pcvException, -2, cvBadIdFile);
        deleted.insert(id);
    }
    ncvMiningBases = last;
    cvDeletedFileIds = std::move(deleted);
    return 0;
}

short ZYRMiningBase::saveFileIds(std::string path) {
    std::ostringstream text;
    text << cvDeletedFileIds.size() + 1 << '\n' << ncvMiningBases << '\n';
    for (long id : cvDeletedFileIds)
        text << id << '\n';
    return writeFile(path, text.str(), 2);
}

short ZYRMiningBase::buildMnbFilename(std::string idPath, std::string& fileName, long& number) {
    short rc = loadFileIds(idPath);
    if (rc != 0)
        return rc;
    // The new base's empty file replaces whatever has its name: a number
    // that an id file out of step with the registry gives out again is
    // passed over while a registered base has its file.
    auto registered = [](const std::string& path) {
        for (const auto& [key, entry] : cvMiningBaseFiles)
            if (entry.fileName == path)
                return true;
        return false;
    };
    do {
        if (!cvDeletedFileIds.empty()) {
            number = *cvDeletedFileIds.begin();
            cvDeletedFileIds.erase(cvDeletedFileIds.begin());
        } else if (ncvMiningBases < std::numeric_limits<long>::max()) {
            number = ++ncvMiningBases;
        } else {
            return assignException(pcvException, -2, cvBadIdFile);
        }
        rc = mnbPath("mnb" + std::to_string(number) + ".dat", fileName);
        if (rc != 0)
            return rc;
    } while (registered(fileName));
    return saveFileIds(idPath);
}

short ZYRMiningBase::appendToMiningBasesFile(std::string registry, std::string name,
                                             std::string fileName, std::string comment) {
    std::ostringstream text;
    writeEntry(text, name, fileName, comment);
    return writeFile(registry, text.str(), 8);
}

short ZYRMiningBase::writeToMiningBasesFile(std::string registry) {
    std::ostringstream text;
    text << cvRegistryMarker << '\n';
    for (const auto& [key, entry] : cvMiningBaseFiles)
        writeEntry(text, entry.name, entry.fileName, entry.comment.getText());
    return writeFile(registry, text.str(), 2);
}

short ZYRMiningBase::createMnbFile(std::string path) {
    return writeFile(path, "", 2);
}

short ZYRMiningBase::createNewMiningBase(std::string name, std::string& fileName, long& number,
                                         std::string comment) {
    initStaticMembers();
    if (name.empty())
        return assignException(pcvException, -1, cvEmptyName);
    int created = 0;
    short rc = analyzeMiningBasesDir(created);
    if (rc != 0)
        return rc;
    std::string lockedRegistry, registry, lockedIds, ids;
    rc = lockFiles(lockedRegistry, registry, lockedIds, ids);
    if (rc < 0)
        return rc;

    bool appended = false;
    bool fileMade = false;
    if (created == 1) {
        cvMiningBaseFiles.clear();
    } else {
        rc = loadMiningBaseFilesKeySet();
        if (rc == 0 && cvMiningBaseFiles.count(name) != 0)
            rc = assignException(pcvException, -1, cvBaseExists, name);
    }
    if (rc == 0)
        rc = buildMnbFilename(lockedIds, fileName, number);
    if (rc == 0) {
        rc = appendToMiningBasesFile(lockedRegistry, name, fileName, comment);
        appended = rc == 0;
    }
    if (rc == 0) {
        rc = createMnbFile(fileName);
        fileMade = rc == 0;
    }
    if (rc == 0) {
        std::string lockedFile;
        rc = ZYRLockFile(fileName, cvHostName, lockedFile, pcvException);
    }
    if (rc == 0)
        return unlockFiles(registry, ids, pcvException);

    if (appended) {
        // Undo the entry while both locks are held, so that no entry without
        // a usable file stays behind and its number is not lost.
        FirstFailure keep;
        writeToMiningBasesFile(lockedRegistry);
        if (fileMade) {
            ZYRException* own = nullptr;
            ZYRRemoveRemoteFile(fileName, cvHostName, own);
            ZYRException::clear(own);
        }
        if (cvMiningBaseFiles.empty()) {
            ncvMiningBases = 0;
            cvDeletedFileIds.clear();
            writeFile(lockedIds, "0\n", 2);
        } else {
            cvDeletedFileIds.insert(number);
            saveFileIds(lockedIds);
        }
        ZYRException::clear(pcvException);
    }
    ZYRException* own = nullptr;
    unlockFiles(registry, ids, own);
    ZYRException::clear(own);
    return rc;
}

short ZYRMiningBase::deleteMiningBase() {
    std::string lockedRegistry, registry, lockedIds, ids;
    short rc = lockFiles(lockedRegistry, registry, lockedIds, ids);
    if (rc < 0)
        return rc;
    short warning = 0;
    rc = ZYRRemoveRemoteFile(ivRegistryEntry.fileName, cvHostName, pcvException);
    if (rc != 0) {
        // A file that is gone already counts as removed: its entry must
        // still be removable.
        ZYRException* own = nullptr;
        if (ZYRRemoteFileExists(ivRegistryEntry.fileName, cvHostName, own) == 0) {
            ZYRException::clear(pcvException);
            rc = 0;
        }
        ZYRException::clear(own);
    }
    ivState = rc;
    if (rc == 0)
        rc = loadMiningBaseFilesKeySet();
    if (rc == 0) {
        ZYRMiningBaseFile entry;
        entry.name = ivRegistryEntry.name;
        rc = deleteElement(entry);
        if (rc > 0) {
            warning = rc;
            rc = 0;
        }
    }
    if (rc == 0)
        rc = writeToMiningBasesFile(lockedRegistry);
    if (rc == 0) {
        if (!cvMiningBaseFiles.empty()) {
            rc = loadFileIds(lockedIds);
            if (rc == 0) {
                cvDeletedFileIds.insert(ivFileId);
                rc = saveFileIds(lockedIds);
            }
        } else {
            ncvMiningBases = 0;
            cvDeletedFileIds.clear();
            rc = writeFile(lockedIds, "0\n", 2);
        }
    }
    if (rc == 0) {
        rc = unlockFiles(registry, ids, pcvException);
    } else {
        ZYRException* own = nullptr;
        unlockFiles(registry, ids, own);
        ZYRException::clear(own);
    }
    if (rc == 0)
        rc = warning;
    return rc;
}

short ZYRMiningBase::getMiningBaseNames(std::set<std::string>& names) {
    const int debug = debugMode();
    if (debug)
        std::cout << "API zyrcmnb getMiningBaseNames begin " << std::endl;
    names.clear();
    int created = 0;
    short rc = analyzeMiningBasesDir(created);
    if (rc >= 0 && created == 0) {
        rc = loadMiningBaseFilesKeySet();
        if (rc == 0)
            for (const auto& [key, entry] : cvMiningBaseFiles)
                names.insert(entry.name);
    }
    if (debug) {
        std::cout << "API zyrcmnb number of mining bases " << names.size() << std::endl;
        std::cout << "API zyrcmnb getMiningBaseNames end rc=" << rc << std::endl;
    }
    return rc;
}

short ZYRMiningBase::getMiningBaseInfos(std::set<ZYRMiningBaseInfo>& infos) {
    infos.clear();
    int created = 0;
    short rc = analyzeMiningBasesDir(created);
    if (rc < 0 || created == 1)
        return rc;
    rc = loadMiningBaseFilesKeySet();
    if (rc == 0)
        for (const auto& [key, entry] : cvMiningBaseFiles)
            infos.insert(ZYRMiningBaseInfo{entry.name, entry.comment});
    return rc;
}

short ZYRMiningBase::loadComment(std::string name, std::string& comment) {
    const int debug = debugMode();
    if (debug) {
        std::cout << "API zyrcmnb loadComment begin " << std::endl;
        std::cout << "API zyrcmnb loadComment miningBaseName= " << name << std::endl;
    }
    short rc = loadMiningBaseFilesKeySet();
    if (rc == 0) {
        auto found = cvMiningBaseFiles.find(name);
        if (found == cvMiningBaseFiles.end())
            rc = assignException(pcvException, -2, cvNotRegistered, name);
        else
            comment = found->second.comment.getText();
    }
    if (debug) {
        std::cout << "API zyrcmnb loadComment comment=" << comment << std::endl;
        std::cout << "API zyrcmnb loadComment end rc=" << rc << std::endl;
    }
    return rc;
}
