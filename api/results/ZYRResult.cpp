// The result object: construction (new, as a copy of another result's data
// file, from a mining-base text, in the old format), renaming and moving
// into a result set, deletion, detached copies, refreshing for a new run,
// the result type, and the mining-base text with what export and import do
// to the data file.
#include "api/results/ZYRResult.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRLocalDir.h"
#include "api/core/ZYRPathNames.h"
#include "api/core/ZYRRemoteSystemCall.h"
#include "api/core/ZYRSettings.h"
#include "api/core/ZYRTypedPointer.h"
#include "api/core/ZYRUseRel.h"
#include "api/core/ZYRUseRelT.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResultInternal.h"
#include "api/results/ZYRResultSet.h"

#include <cstdlib>
#include <exception>
#include <istream>
#include <new>
#include <ostream>

using namespace zyrres;

namespace {

// Ties a named entry in a mining base, or in one of its result sets, to a data file on the host
// cvHostName, and carries both through creation, copying, renaming, saving and loading. New
// results pass analyzeDir, checkNewName and buildFileName before they are listed; read ones pass
// readText and, while the base is importing, importDataFile. save writes the lines in the order
// readText takes them, so the two must change together. When a step fails, abandonFile removes a
// file made for the new result, whereas disownStoredFile only makes the object forget a stored
// one.
short loadResultSection(std::istream& in, ZYRMiningBase* base, const std::string&, long, long) {
    return ZYRResult::load(in, base);
}

short loadResultSetSection(std::istream& in, ZYRMiningBase* base, const std::string&, long, long) {
    return ZYRResultSet::load(in, base);
}

short loadOldResults(ZYRIFStream& in, ZYRMiningBase* base) {
    return ZYRResult::loadV1(in, base);
}

short loadOldResultSets(ZYRIFStream& in, ZYRMiningBase* base) {
    return ZYRResultSet::loadV1(in, base);
}

// The readers and the typed-pointer deleter exist as soon as the library
// is loaded.
struct Registration {
    Registration() {
        ZYRResult::registerLoaders();
        // The typed pointer holds a void*, so the deleter has to cast back to ZYRResult for the
        // right destructor to run.
        ZYRTypedPointer::registerDeleter(ZYRTypedPointerType<ZYRResult>::value, [](void* object) {
            ZYRDelete(static_cast<ZYRResult*>(object));
        });
    }
};
const Registration cvRegistration;

// Without a base the state is ZYR_PortNormal. The query runs under KeepException, so asking for
// the state does not replace an exception the session already holds.
ZYR_PortState portStateOf(ZYRMiningBase* base) {
    ZYR_PortState port = ZYR_PortNormal;
    if (base != nullptr) {
        KeepException keep;
        ZYRQueryPortState(base, port);
    }
    return port;
}

// Strips blanks only, not tabs. For "  a b " the first kept position is 2 and the last is 4, so 4
// - 2 + 1 = 3 characters remain: "a b". Text of blanks alone gives an empty string.
std::string trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return "";
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

} // namespace

void ZYRResult::registerLoaders() {
    ZYRRegisterSectionLoader(ZYRResult::cvMiningClass, loadResultSection);
    ZYRRegisterSectionLoader(ZYRResultSet::cvMiningClass, loadResultSetSection);
    ZYRRegisterOldSectionLoader(ZYRResult::cvMiningClass, loadOldResults);
    ZYRRegisterOldSectionLoader(ZYRResultSet::cvMiningClass, loadOldResultSets);
}

void ZYRDelete(ZYRResult* result) {
    delete result;
}

// Recognises the first two lines of the "\n\n0\n" that save writes in the states without results:
// an empty name and an empty count.
int zyrIsResultPlaceholder(const std::string& first, const std::string& second) {
    return first.empty() && second.empty() ? 1 : 0;
}

// --- Construction ---

ZYRResult::ZYRResult() {
    ivRc = 0;
    ivClassType = cvMiningClass;
}

// Makes a new, empty result and lists it in the set named, or directly in the mining base when
// resultSetName is empty. The outcome goes to rc and to ivRc, so the object still exists after a
// failure and the caller has to delete it, as createObject does.
ZYRResult::ZYRResult(short& rc, std::string name, ZYRMiningBase* miningBase,
                     std::string resultSetName)
    : ZYRResult() {
    pivMiningBase = miningBase;
    rc = analyzeDir();
    if (rc >= 0)
        rc = checkNewName(name);
    if (rc >= 0) {
        ivName = name;
        std::string fileName;
        rc = buildFileName(fileName);
        if (rc == 0) {
            ivResultFileName = fileName;
            rc = resultSetName.empty() ? createElement(miningBase)
                                       : createResultSetElement(resultSetName);
            // The file name and its id were already taken, so a failed listing has to give both
            // back.
            if (rc < 0)
                abandonFile();
        } else {
            ivFileId = 0;
        }
    }
    if (rc >= 0)
        setUpdateMarks();
    ivRc = rc;
}

// Makes a separate result with its own name, file id and data file. Only the type, the type text
// and the data come from the source here; the settings relation is not taken over.
ZYRResult::ZYRResult(short& rc, std::string name, ZYRResult& source, std::string resultSetName)
    : ZYRResult() {
    pivMiningBase = source.pivMiningBase;
    rc = analyzeDir();
    if (rc >= 0)
        rc = checkNewName(name);
    if (rc < 0) {
        ivRc = rc;
        return;
    }
    ivName = name;
    ivResultType = source.ivResultType;
    ivResultTypeString = source.ivResultTypeString;
    std::string fresh;
    rc = buildFileName(fresh);
    if (rc < 0) {
        ivFileId = 0;
        ivRc = rc;
        return;
    }
    ivResultFileName = fresh;
    const std::string& old = source.ivResultFileName;
    ZYRException* own = nullptr;
    // Anything but 1 skips the copying: the new result is then listed with its file name but
    // without data. The exception of this check is dropped, since a source without a file is no
    // error.
    const int exists = old.empty() ? 0 : ZYRRemoteFileExists(old, cvHostName, own);
    ZYRException::clear(own);
    if (exists == 1) {
        if (cvHostName.empty()) {
            rc = ZYRCopyFile(old, fresh, pcvException);
        } else if (zyrSplitsOnTheWire(old) || zyrSplitsOnTheWire(fresh)) {
            // The job splits its parameters at white space.
            rc = assignException(pcvException, -2, cvSplitsOnTheWire,
                                 zyrSplitsOnTheWire(old) ? old : fresh);
        } else {
            long exitCode = 0;
            // rc tells whether the call itself worked and exitCode whether the job did, so both
            // are tested; a nonzero exit code becomes -3.
            rc = ZYRRemoteSystemCall("zyrfilecopy", old + " " + fresh, cvHostName, exitCode,
                                     pcvException);
            if (rc >= 0 && exitCode != 0)
                rc = assignException(pcvException, -3, cvCannotWrite, fresh);
        }
    }
    if (rc >= 0)
        rc = resultSetName.empty() ? createElement(pivMiningBase)
                                   : createResultSetElement(resultSetName);
    if (rc < 0) {
        abandonFile();
        ivRc = rc;
        return;
    }
    setUpdateMarks();
    ivRc = rc;
}

// Reads one result from its text. The data file is imported before the result is listed, so the
// base never lists an imported result that still carries the path of the exporting system. With
// noRegister nonzero the listing is left to the caller.
ZYRResult::ZYRResult(short& rc, ZYRMiningBase* miningBase, std::istream& in, int noRegister)
    : ZYRResult() {
    pivMiningBase = miningBase;
    std::string name, count;
    std::getline(in, name);
    std::getline(in, count);
    rc = readText(name, count, in);
    const ZYR_PortState port = portStateOf(miningBase);
    if (rc >= 0 && port == ZYR_PortImport)
        rc = importDataFile();
    if (rc >= 0 && noRegister == 0 && !ivName.empty())
        rc = ZYRCreateElementWithName(miningBase, *this, port);
    if (rc < 0)
        disownStoredFile();
    ivRc = rc;
}

// Gives a detached copy: ivIsCopy is 1, so its destructor leaves the listings alone although
// pivResultSet and the file name are the same as in the source. The settings relation stays with
// the source.
ZYRResult::ZYRResult(const ZYRResult& source)
    : ZYRMiningClass(source), ivFileId(source.ivFileId), ivResultFileName(source.ivResultFileName),
      ivIsCopy(1), pivResultSet(source.pivResultSet), ivNewFile(source.ivNewFile),
      ivResultType(source.ivResultType), ivResultTypeString(source.ivResultTypeString),
      pivUseRel(nullptr), ivFileMissing(source.ivFileMissing) {}

// Moves the source's content into this object, which becomes a detached copy. The source is taken
// out of its result set or mining base in spite of the const reference, and this object is not
// listed in its place; a caller who needs that must do it.
ZYRResult& ZYRResult::operator=(const ZYRResult& source) {
    if (&source == this)
        return *this;
    ZYRMiningClass::operator=(source);
    ivIsCopy = 1;
    ivNewFile = source.ivNewFile;
    {
        // The source leaves where it is listed: the caller deletes it next.
        KeepException keep;
        auto& listed = const_cast<ZYRResult&>(source);
        if (source.pivResultSet != nullptr)
            source.pivResultSet->eraseResult(source.ivName, &source);
        else if (pivMiningBase != nullptr && !ivName.empty())
            ::deleteElement(pivMiningBase, &listed);
    }
    pivMiningBase = source.pivMiningBase;
    pivResultSet = source.pivResultSet;
    ivResultType = source.ivResultType;
    ivResultTypeString = source.ivResultTypeString;
    ivFileId = source.ivFileId;
    ivResultFileName = source.ivResultFileName;
    ivFileMissing = source.ivFileMissing;
    // getUsingSettings reads through pivUseRel, so the settings have to be stopped before the
    // relation is deleted.
    ZYRSettings* settings = getUsingSettings();
    if (settings != nullptr) {
        KeepException keep;
        zyrStopSettings(*settings);
    }
    delete pivUseRel;
    pivUseRel = nullptr;
    return *this;
}

ZYRResult::~ZYRResult() {
    // A destructor never replaces the session's exception: a failed
    // construction's message must survive the deletion that follows it.
    KeepException keep;
    cleanUpFiles(1);
    if (ivIsCopy == 0 && !ivName.empty()) {
        ZYRSettings* settings = getUsingSettings();
        if (ivNewFile != 0 && settings != nullptr)
            zyrStopSettings(*settings);
        bool removed = false;
        if (pivResultSet != nullptr) {
            // A failed construction can leave a name that belongs to another result. Comparing the
            // pointer as well as the name keeps this destructor from taking that other entry out;
            // the mining-base branch compares in the same way.
            auto found = pivResultSet->ivResults.find(ivName);
            if (found != pivResultSet->ivResults.end() && found->second == this) {
                pivResultSet->ivResults.erase(found);
                removed = true;
            }
        } else if (pivMiningBase != nullptr) {
            ZYRResult* registered = nullptr;
            ZYRGetElement(pivMiningBase, ivName, registered);
            if (registered == this)
                removed = ::deleteElement(pivMiningBase, this) >= 0;
        }
        // The base counts as changed only if an entry really went away; deleting a copy or an
        // unlisted result sets no marks.
        if (removed && pivMiningBase != nullptr)
            setUpdateMarks();
    }
    delete pivUseRel;
    pivUseRel = nullptr;
}

// Wraps the constructor so that the caller gets either a listed object or a null pointer with a
// negative code. The half-made object is deleted here, and its destructor keeps the exception that
// explains the failure.
short ZYRResult::createObject(std::string name, ZYRMiningBase* miningBase, ZYRResult*& result,
                              std::string resultSetName) {
    result = nullptr;
    short rc = 0;
    auto* made = new (std::nothrow) ZYRResult(rc, name, miningBase, resultSetName);
    if (made == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (rc < 0) {
        delete made;
        return rc;
    }
    result = made;
    return rc;
}

// --- Private helpers ---

void ZYRResult::abandonFile() {
    KeepException keep;
    if (!ivResultFileName.empty()) {
        ZYRException* own = nullptr;
        // The removal uses an exception of its own, which is then dropped: the caller should see
        // why the construction failed, not how the clean-up went.
        ZYRRemoveRemoteFile(ivResultFileName, cvHostName, own);
        ZYRException::clear(own);
    }
    if (ivFileId != 0)
        releaseFileId(ivFileId);
    // With name and id cleared, the destructor that follows finds no file and no id to deal with a
    // second time.
    ivResultFileName.clear();
    ivFileId = 0;
}

// For a file that existed before this object was read (ivNewFile is 0). Clearing the name parts
// the object from the file before the destructor cleans up; a file new to this object keeps its
// name and is left to that clean-up.
void ZYRResult::disownStoredFile() {
    if (ivNewFile == 0)
        ivResultFileName.clear();
}

// The caller has already read the name and count lines, because readOne needs them to spot a
// placeholder. The count is the number of comment lines after the first: 2 means three lines,
// joined by newlines, and 0 means one. The loop also ends when the stream fails, so a count that
// is too large cannot keep it running.
short ZYRResult::readText(const std::string& name, const std::string& countLine, std::istream& in) {
    ivName = name;
    const long count = std::strtol(countLine.c_str(), nullptr, 10);
    std::string text, line;
    std::getline(in, text);
    for (long i = 0; i < count && in; ++i) {
        std::getline(in, line);
        text += '\n';
        text += line;
    }
    ivComment.set(text);
    std::getline(in, line);
    ivImported = std::strtol(line.c_str(), nullptr, 10);
    std::getline(in, ivImportName);
    ivCreated.load(in);
    ivModified.load(in);
    ivText.load(in);

    std::getline(in, ivResultFileName);
    // A path in the text means the data file was stored earlier; without a path, the next file
    // will be a new one.
    ivNewFile = ivResultFileName.empty() ? 1 : 0;
    std::getline(in, line);
    char* end = nullptr;
    // One line holds two numbers. For "12 1" the first strtol stops behind 12 and the second reads
    // 1 from there; for "12" alone the second finds no digits and gives 0.
    ivFileId = std::strtol(line.c_str(), &end, 10);
    ivFileMissing = static_cast<int>(std::strtol(end, nullptr, 10));
    std::string typeLine;
    std::getline(in, typeLine);
    std::getline(in, ivResultTypeString);
    // One test covers the reads above, since a getline on a failed stream fails too. The stored
    // file is disowned before the error is returned, because the caller will delete the object.
    if (in.fail()) {
        disownStoredFile();
        return assignException(pcvException, -2, cvUnreadableSection, std::to_string(cvMiningClass),
                               ZYRMiningBaseName(pivMiningBase));
    }

    // A line "3 7 My Set" gives type 3, class 7 and the settings name "My Set", inner blank
    // included. A line "3" leaves no name, and the result has no settings.
    ivResultType = static_cast<ZYR_ResultType>(std::strtol(typeLine.c_str(), &end, 10));
    const long settingsClass = std::strtol(end, &end, 10);
    // The settings name is the rest of the line after the class number.
    std::string settingsName = trimmed(end);
    if (settingsName.empty())
        return 0;
    ZYRSettings* settings = nullptr;
    const short rc = ZYRGetElement(pivMiningBase, settingsName,
                                   static_cast<ZYR_MiningClass>(settingsClass), settings);
    if (rc < 0)
        return rc;
    // A lookup that succeeds but finds no settings is not an error; the result is then loaded
    // without the relation.
    if (settings != nullptr)
        return setUsingSettings(settings);
    return 0;
}

// Marks the result as imported and gives its data file a new name and id in this system. ivNewFile
// is set first, so a later failure treats the file as one made here and not as a stored one.
short ZYRResult::importDataFile() {
    ivImported = 1;
    ivImportName = ivName;
    ivNewFile = 1;
    if (ivResultFileName.empty())
        return 0;
    // The exported path names nothing here: the data file is always a new
    // one of this result directory.
    ivResultFileName.clear();
    // The exported file is named after the old id, which buildFileName is about to replace, so it
    // has to be saved first.
    const long oldId = ivFileId;
    ivFileId = 0;
    short rc = analyzeDir();
    if (rc < 0)
        return rc;
    std::string fresh;
    rc = buildFileName(fresh);
    if (rc < 0) {
        ivFileId = 0;
        return rc;
    }
    ivResultFileName = fresh;
    std::string directory, base, local;
    rc = ZYRGetPortParms(pivMiningBase, directory, base);
    if (rc < 0)
        return rc;
    // Must build the same name as exportDataFile: base "mb" and old id 12 give "mb.12" in the port
    // directory.
    ZYRJoinPath(directory, base + "." + std::to_string(oldId), local);
    ZYRException* own = nullptr;
    rc = ZYRPutRemoteFile(local, fresh, cvHostName, own);
    if (rc < 0) {
        const long number = numberOf(own);
        // Only the numbers 201 and 204 stop the import and hand their exception on. With any other
        // number the exception is cleared and rc returns to 0.
        if (number == 201 || number == 204) {
            ZYRException::move(own, pcvException);
            return rc;
        }
        // A missing exported file: the result comes without data.
        ZYRException::clear(own);
        rc = 0;
    }
    return rc;
}

// Copies the data file to the port directory as base name, dot and file id. The directory is
// checked, and made if it does not exist, even when this result has no data file.
short ZYRResult::exportDataFile() {
    std::string directory, base;
    short rc = ZYRGetPortParms(pivMiningBase, directory, base);
    if (rc < 0)
        return rc;
    ZYR_DirectoryAccess access = ZYR_DirAccessible;
    if (checkDir(directory, access) < 0) {
        switch (access) {
        case ZYR_DirNotExisting:
            rc = makeDir(directory);
            if (rc < 0)
                return assignException(pcvException, rc, cvPortDirNotMade, directory);
            break;
        case ZYR_DirNotADirectory:
            return assignException(pcvException, -2, ZYR_DIR_NOT_A_DIRECTORY, directory);
        case ZYR_DirNoPermission:
            return assignException(pcvException, -2, ZYR_DIR_NO_PERMISSION, directory);
        default:
            return assignException(pcvException, -2, ZYR_DIR_OTHER_ERROR, directory);
        }
    }
    if (ivResultFileName.empty())
        return 0;
    ZYRException* own = nullptr;
    const int exists = ZYRRemoteFileExists(ivResultFileName, cvHostName, own);
    ZYRException::clear(own);
    // A result without an existing file is exported as text only and gives 0; importDataFile
    // accepts the gap.
    if (exists != 1)
        return 0;
    std::string local;
    ZYRJoinPath(directory, base + "." + std::to_string(ivFileId), local);
    rc = ZYRGetRemoteFile(local, ivResultFileName, cvHostName, own);
    if (rc < 0) {
        ZYRException::move(own, pcvException);
        return rc;
    }
    ZYRException::clear(own);
    return 0;
}

// --- Class operations ---

short ZYRResult::readOne(std::istream& in, ZYRMiningBase* miningBase, int noRegister,
                         ZYRResult*& result) {
    result = nullptr;
    // A placeholder of the export states stands for no object.
    std::string name, count;
    std::getline(in, name);
    std::getline(in, count);
    // Lines that are not there are no placeholder: a set whose count is
    // past its results would otherwise read on for as long as it says.
    if (in.fail())
        return assignException(pcvException, -2, cvUnreadableSection, std::to_string(cvMiningClass),
                               ZYRMiningBaseName(miningBase));
    if (zyrIsResultPlaceholder(name, count)) {
        std::string zero;
        // The third line of a placeholder, "0", has to be consumed too, or the next read would
        // take it for a name. The caller gets 0 together with a null result and must check for
        // that.
        std::getline(in, zero);
        return 0;
    }
    auto* made = new (std::nothrow) ZYRResult();
    if (made == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    made->pivMiningBase = miningBase;
    short rc = made->readText(name, count, in);
    const ZYR_PortState port = portStateOf(miningBase);
    if (rc >= 0 && port == ZYR_PortImport)
        rc = made->importDataFile();
    if (rc >= 0 && noRegister == 0 && !made->ivName.empty())
        rc = ZYRCreateElementWithName(miningBase, *made, port);
    made->ivRc = rc;
    if (rc < 0) {
        // Must come before the delete, which would otherwise run the destructor's clean-up with
        // the stored file's name still set.
        made->disownStoredFile();
        delete made;
        return rc;
    }
    result = made;
    return rc;
}

short ZYRResult::load(std::istream& in, ZYRMiningBase* miningBase) {
    ZYRResult* result = nullptr;
    return readOne(in, miningBase, 0, result);
}

// Reads the old format: a count line, then that many results. The overload for a single result
// does not list it, so this loop does; the first failure ends the loop, and results listed before
// it stay.
short ZYRResult::loadV1(ZYRIFStream& in, ZYRMiningBase* miningBase) {
    short rc = analyzeDir();
    if (rc != 0)
        return rc;
    std::string line;
    std::getline(in, line);
    const long count = std::strtol(line.c_str(), nullptr, 10);
    for (long i = 0; i < count && rc >= 0; ++i) {
        ZYRResult* result = nullptr;
        rc = loadV1(in, miningBase, result);
        if (rc < 0)
            break;
        rc = result->createElement(miningBase);
        if (rc < 0) {
            result->disownStoredFile();
            delete result;
        }
    }
    return rc;
}

short ZYRResult::loadV1(ZYRIFStream& in, ZYRMiningBase* miningBase, ZYRResult*& result) {
    result = nullptr;
    auto* made = new (std::nothrow) ZYRResult();
    if (made == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    std::string line;
    std::getline(in, made->ivName);
    std::getline(in, made->ivResultFileName);
    // The path decides how many lines follow. With "a.dat" the next line is the file id and the
    // one after it the type; a path without ".dat" has no id line, and the type follows at once.
    if (made->ivResultFileName.find(".dat") != std::string::npos) {
        std::getline(in, line);
        made->ivFileId = std::strtol(line.c_str(), nullptr, 10);
    }
    std::getline(in, line);
    made->ivResultType = static_cast<ZYR_ResultType>(std::strtol(line.c_str(), nullptr, 10));
    made->pivMiningBase = miningBase;
    made->ivNewFile = made->ivResultFileName.empty() ? 1 : 0;
    if (in.fail()) {
        made->disownStoredFile();
        delete made;
        return assignException(pcvException, -2, cvUnreadableSection, std::to_string(cvMiningClass),
                               ZYRMiningBaseName(miningBase));
    }
    result = made;
    return 0;
}

short ZYRResult::getElement(ZYRMiningBase* miningBase, std::string name, ZYRResult*& result) {
    result = nullptr;
    if (miningBase == nullptr)
        return assignException(pcvException, -2, cvNoMiningBase);
    return ZYRGetElement(miningBase, name, result);
}

short ZYRResult::getElement(ZYRMiningBase* miningBase, std::string name, ZYRResultSet*& set) {
    return ZYRResultSet::getElement(miningBase, name, set);
}

// --- Instance operations ---

short ZYRResult::get(std::string& name, ZYRMiningBase*& miningBase) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidResult);
    name = ivName;
    miningBase = pivMiningBase;
    return ivRc;
}

short ZYRResult::checkRc() {
    if (ivRc >= 0)
        return 0;
    return assignException(pcvException, -2, cvInvalidResult, ivName);
}

// Renames the result by taking it out of its set or base and listing it again, since both find it
// by name. The removal must happen while ivName is still the old name. If the new name is refused,
// the old entry is restored.
short ZYRResult::update(std::string newName) {
    short rc = checkNewName(newName);
    if (rc < 0)
        return rc;
    if (newName == ivName)
        return 0;
    const std::string old = ivName;
    if (pivResultSet != nullptr) {
        ZYRResultSet* set = pivResultSet;
        set->eraseResult(ivName, this);
        ivName = newName;
        rc = createResultSetElement(set->getName());
        if (rc < 0) {
            ivName = old;
            // Keeps the exception of the failed renaming while the old entry is restored. The code
            // -3 means that this failed as well and the result is now listed nowhere.
            KeepException keep;
            if (createResultSetElement(set->getName()) < 0)
                return -3;
            return rc;
        }
        setUpdateMarks();
        return rc;
    }
    const short removed = deleteElement(pivMiningBase);
    if (removed < 0)
        return removed;
    ivName = newName;
    rc = createElement(pivMiningBase);
    if (rc < 0) {
        ivName = old;
        KeepException keep;
        if (createElement(pivMiningBase) < 0)
            return -3;
        return rc;
    }
    setUpdateMarks();
    // A nonzero code of the removal is not lost: if it was 1 and the new listing gave 0, the
    // caller gets 1.
    return rc != 0 ? rc : removed;
}

// Moves a result from the mining base into a set. It enters the set first, so a missing set or a
// duplicate name leaves the entry in the base as it was.
short ZYRResult::put(std::string newName, std::string resultSetName) {
    short rc = checkNewName(newName);
    if (rc < 0)
        return rc;
    const std::string old = ivName;
    ivName = newName;
    rc = createResultSetElement(resultSetName);
    if (rc < 0) {
        ivName = old;
        return rc;
    }
    // The mining base lists the result under its old name.
    ivName = old;
    rc = deleteElement(pivMiningBase);
    ivName = newName;
    if (rc >= 0)
        setUpdateMarks();
    return rc;
}

// Deletes this very object on success, so it must have been made with new and the caller must not
// touch it afterwards. A copy goes at once; a listed result is refused with -2 while settings
// still use it.
short ZYRResult::deleteObject() {
    if (ivIsCopy != 0) {
        delete this;
        return 0;
    }
    if (ivName.empty())
        return 0;
    ZYRSettings* settings = getUsingSettings();
    if (settings != nullptr)
        return assignException(pcvException, -2, cvUsedBySettings, ivName,
                               zyrGetSettingsName(*settings));
    delete this;
    return 0;
}

// Prepares the result for a new run. A new file that still has its name after the clean-up is used
// again; a stored one is replaced by a fresh name, so the run does not write to the file that the
// saved text names.
short ZYRResult::refresh() {
    short rc = cleanUpFiles(0);
    if (rc < 0)
        return rc;
    if (ivNewFile != 0 && !ivResultFileName.empty())
        return rc;
    if (ivResultFileName.empty()) {
        rc = analyzeDir();
        if (rc < 0)
            return rc;
    }
    std::string fileName;
    rc = buildFileName(fileName);
    if (rc >= 0) {
        ivResultFileName = fileName;
        ivNewFile = 1;
    }
    return rc;
}

short ZYRResult::save(std::ostream& out) {
    const ZYR_PortState port = portStateOf(pivMiningBase);
    if (port == ZYR_PortExport) {
        // The data file goes out before any text, so if this fails nothing has been written for
        // the result.
        const short rc = exportDataFile();
        if (rc < 0)
            return rc;
    }
    if (port == ZYR_PortExportWithoutResults || port == ZYR_PortSaveAsWithoutResults) {
        out << "\n\n0\n";
    } else {
        saveBasic(out);
        // These lines mirror readText: path, then "id missing", then the type with the settings'
        // class and name on the same line, then the type text. Without settings the type stands
        // alone.
        out << ivResultFileName << '\n'
            << ivFileId << ' ' << ivFileMissing << '\n'
            << static_cast<int>(ivResultType);
        ZYRSettings* settings = getUsingSettings();
        if (settings != nullptr)
            out << ' ' << zyrGetSettingsClassType(*settings) << ' '
                << zyrGetSettingsName(*settings);
        out << '\n' << ivResultTypeString << '\n';
    }
    // From here on the file counts as stored, which makes refresh choose a new name and lets
    // disownStoredFile drop it.
    if (!ivResultFileName.empty())
        ivNewFile = 0;
    return 0;
}

ZYRSettings* ZYRResult::getUsingSettings() const {
    if (pivUseRel == nullptr)
        return nullptr;
    // The cast holds because setUsingSettings passes in a ZYRSettings pointer as void*; the
    // relation must not be given any other type.
    return static_cast<ZYRSettings*>(pivUseRel->getObject());
}

// The old relation ends first in every case, so null simply detaches the settings, and a failed
// creation leaves the result with none.
short ZYRResult::setUsingSettings(ZYRSettings* settings) {
    delete pivUseRel;
    pivUseRel = nullptr;
    if (settings == nullptr)
        return 0;
    pivUseRel = ZYRUseRelT<ZYRResult>::create(this, static_cast<void*>(settings));
    if (pivUseRel == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    return 0;
}

short ZYRResult::setResultType(ZYR_ResultType type) {
    ivResultType = type;
    return 0;
}

// The text is kept only for ZYR_GENERIC_KERNEL_RESULT and emptied for other types, so the type has
// to be set first.
short ZYRResult::setResultTypeString(std::string text) {
    ivResultTypeString = ivResultType == ZYR_GENERIC_KERNEL_RESULT ? text : "";
    return 0;
}

std::string ZYRResult::getResultTypeString() const {
    if (!ivResultTypeString.empty())
        return ivResultTypeString;
    return zyrResultTypeText(ivResultType);
}

short ZYRResult::setResultSetPointer(ZYRResultSet* set) {
    pivResultSet = set;
    return 0;
}

short ZYRResult::createResultSetElement(std::string resultSetName) {
    ZYRResultSet* set = nullptr;
    const short rc = ZYRResultSet::getElement(pivMiningBase, resultSetName, set);
    if (rc < 0)
        return rc;
    if (set == nullptr)
        return assignException(pcvException, -1, cvNoSuchSet, resultSetName);
    // emplace would silently keep the present entry under a taken name, hence the test before it.
    // pivResultSet changes only after the insertion, so a failure leaves the result belonging
    // where it did.
    if (set->ivResults.count(ivName) != 0)
        return assignException(pcvException, -1, cvNameInSet, ivName);
    set->ivResults.emplace(ivName, this);
    pivResultSet = set;
    return rc;
}

short ZYRResult::deleteResultSetElement() {
    if (pivResultSet != nullptr)
        pivResultSet->eraseResult(ivName, this);
    return 0;
}

short ZYRResult::createElement(ZYRMiningBase* miningBase) {
    if (miningBase == nullptr)
        return assignException(pcvException, -2, cvNoMiningBase);
    // The destructor, update and others choose between set and base by this pointer, so it must be
    // null for a result listed directly in the base.
    pivResultSet = nullptr;
    return ::createElement(miningBase, this);
}

short ZYRResult::deleteElement(ZYRMiningBase* miningBase) {
    if (miningBase == nullptr)
        return assignException(pcvException, -2, cvNoMiningBase);
    // The leading :: picks the free function; without it the name would mean this member.
    return ::deleteElement(miningBase, this);
}
