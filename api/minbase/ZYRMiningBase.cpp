// The mining base object: slot tables, construction and destruction, and
// the mining-base file's text, written by save and read by load and
// loadFromString through the readers that the object classes register.
#include "api/minbase/ZYRMiningBase.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRLockFile.h"
#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRSettings.h"
#include "api/minbase/ZYRMiningBaseInternal.h"
#include "api/results/ZYRResult.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "api/rpc/ZYRRpcClient.h"
#include "api/rules/ZYRItemCategory.h"
#include "api/sequence/ZYRSequence.h"

#include <clocale>
#include <exception>
#include <iostream>
#include <locale>
#include <new>
#include <sstream>

using namespace zyrmnb;

// Guards initStaticMembers: it stays 0 until both slot tables are filled.
int ZYRMiningBase::cvIsInitialized = 0;
// Slot for a given class number, where 0 means that the class has no slot.
int ZYRMiningBase::cvMclIndexes[ZYRMiningBase::cvMaxMiningClass + 1];
// The inverse table, giving the class number held in a slot. saveExtends walks it upwards from
// slot 1, so the slot order is also the order of the sections in the file.
ZYR_MiningClass ZYRMiningBase::cvMclTypes[ZYRMiningBase::cvNumberOfSlots];

namespace {

// Readers indexed by class number. An entry still null means that the class cannot be read:
// loadSections and loadFromString report an unreadable section as soon as such a section holds an
// object.
ZYRSectionLoader cvLoaders[ZYRMiningBase::cvMaxMiningClass + 1];
ZYROldSectionLoader cvOldLoaders[ZYRMiningBase::cvMaxMiningClass + 1];

// The parts of an old-format file, in their fixed order; 15 stands for all
// data-preparation settings.
const ZYR_MiningClass cvOldOrder[] = {2, 6, 7, 1, 4, 5, 3, 8, 9, 11, 10, 15, 12, 13, 41, 42};

// Restores the numeric locale when it goes out of scope.
class NumericLocale {
public:
    // Switches the C library's number parsing and printing to the "C" locale, whose decimal sign
    // is a point. The setting belongs to the whole process, so other threads see it too while an
    // object of this class lives.
    NumericLocale() {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        // Copied into a string before the next setlocale call, because that call may overwrite the
        // buffer the pointer refers to.
        ivSaved = current != nullptr ? current : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, ivSaved.c_str()); }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

private:
    std::string ivSaved;
};

// Accepts a first line that contains "Version" anywhere, except four exact old names. The
// comparison takes the whole line, so "Version2" is refused while "Version2.1.01" passes. Passing
// is just the first test; load still chooses the format or rejects the version.
bool isVersionLine(const std::string& line) {
    if (line.find("Version") == std::string::npos)
        return false;
    return line != "Version2" && line != "Version3" && line != "Version4" && line != "Version5";
}

} // namespace

// A class number outside the table is ignored without a message, and a second registration for the
// same class replaces the first.
void ZYRRegisterSectionLoader(ZYR_MiningClass cls, ZYRSectionLoader loader) {
    if (cls >= 0 && cls <= ZYRMiningBase::cvMaxMiningClass)
        cvLoaders[cls] = loader;
}

void ZYRRegisterOldSectionLoader(ZYR_MiningClass cls, ZYROldSectionLoader loader) {
    if (cls >= 0 && cls <= ZYRMiningBase::cvMaxMiningClass)
        cvOldLoaders[cls] = loader;
}

// Fills both tables once and returns at once on later calls. The lookups and the constructors call
// it, so no caller has to set the tables up first.
void ZYRMiningBase::initStaticMembers() {
    if (cvIsInitialized)
        return;
    for (int& index : cvMclIndexes)
        index = 0;
    for (ZYR_MiningClass& type : cvMclTypes)
        type = 0;
    // Pairs of class and slot for the classes that break the regular pattern; for example class 2
    // goes to slot 1 and class 43 to slot 7. Together with the three loops below, classes 1 to 44
    // take slots 1 to 44 and no slot is used twice. A change here must keep that, or two classes
    // would share one set of objects and one file section.
    const int fixed[][2] = {{2, 1}, {4, 2},   {5, 3},   {3, 4},   {6, 5},   {7, 6},  {43, 7},
                            {1, 8}, {34, 34}, {44, 41}, {14, 42}, {41, 43}, {42, 44}};
    for (const auto& [cls, slot] : fixed)
        cvMclIndexes[cls] = slot;
    // Classes 8 to 13 move up by one, to slots 9 to 14, because class 1 occupies slot 8.
    for (int cls = 8; cls <= 13; ++cls)
        cvMclIndexes[cls] = cls + 1;
    for (int cls = 15; cls <= 33; ++cls)
        cvMclIndexes[cls] = cls;
    for (int cls = 35; cls <= 40; ++cls)
        cvMclIndexes[cls] = cls;
    // Inverts the first table, so both directions come from a single definition.
    for (int cls = 1; cls <= cvMaxMiningClass; ++cls)
        cvMclTypes[cvMclIndexes[cls]] = cls;
    // Slot 0 stands for "no class". A class left without a slot would have written its number here
    // in the loop above.
    cvMclTypes[0] = 0;
    cvIsInitialized = 1;
}

// An unknown class yields slot 0, which the loops over the object sets skip because they begin or
// end at slot 1.
int ZYRMiningBase::getMclIndex(ZYR_MiningClass cls) {
    initStaticMembers();
    return cls >= 0 && cls <= cvMaxMiningClass ? cvMclIndexes[cls] : 0;
}

ZYR_MiningClass ZYRMiningBase::getMclType(int slot) {
    initStaticMembers();
    return slot >= 0 && slot < cvNumberOfSlots ? cvMclTypes[slot] : 0;
}

void ZYRMiningBase::initMembers() {
    initStaticMembers();
}

ZYRMiningBase::ZYRMiningBase() {
    initMembers();
}

// Creates and registers a new mining base. Each step runs only while rc is 0, and the outcome is
// passed back in rc and kept in ivState, because a constructor has no return value. A negative
// state makes save refuse the object.
ZYRMiningBase::ZYRMiningBase(short& rc, std::string name, std::string comment) {
    initMembers();
    try {
        rc = checkName(name);
        // The registry marker would pass as an ordinary name, so it is refused separately.
        if (rc == 0 && name == cvRegistryMarker)
            rc = assignException(pcvException, -1, cvReservedName, name);
        std::string fileName;
        long number = 0;
        if (rc == 0)
            rc = createNewMiningBase(name, fileName, number, comment);
        if (rc == 0) {
            ivRegistryEntry.name = name;
            ivRegistryEntry.fileName = fileName;
            ivRegistryEntry.comment.set(comment);
            ivName = name;
            ivFileId = number;
            // From here on the object counts as holder of its file's lock: save is allowed to
            // write, and the destructor gives the lock back.
            ivPermission = 1;
            ivChangeBit = 0;
            ivNewBase = 1;
            ivComment.set(comment);
            // Comes last, so the entry enters the registry set with its name, file name and
            // comment already filled in.
            rc = createElement(ivRegistryEntry);
        }
    } catch (const std::exception& e) {
        rc = assignException(pcvException, -2, &e);
    }
    ivState = rc;
}

ZYRMiningBase::ZYRMiningBase(short& rc, std::string name) : ZYRMiningBase(rc, name, "") {}

// Tears down in a fixed order: settings files first, while the running settings still exist to be
// asked for their file names, then the objects, then the queued deletions, and the file lock near
// the end. Nothing is saved here.
ZYRMiningBase::~ZYRMiningBase() {
    FirstFailure keep;
    if (ivState >= 0) {
        // Files of settings that are still running are taken off the list, so that the loop below
        // does not remove them.
        for (ZYRSettings* settings : ivRunningSettings)
            if (settings != nullptr && !settings->getCurrentSettingsFile().empty())
                ivUsedSettingsFiles.erase(settings->getCurrentSettingsFile());
        for (const std::string& file : ivUsedSettingsFiles) {
            // Only the last path component's "." counts: a dot in a directory
            // name must not widen the prefix to that directory.
            const size_t slash = file.rfind('/');
            const size_t start = slash == std::string::npos ? 0 : slash + 1;
            const size_t dot = file.rfind('.');
            if (dot == std::string::npos || dot < start)
                continue;
            ZYRException* own = nullptr;
            // The prefix runs up to and including the last dot. For "dir.x/run7.set" the slash is
            // at 5, start is 6 and dot is 10, so the prefix is "dir.x/run7."; for "dir.x/run7" the
            // dot at 3 lies before start and the file is skipped.
            ZYRRemoveRemoteFiles(file.substr(0, dot + 1), cvHostName, own);
            ZYRException::clear(own);
        }
    }
    ivUsedSettingsFiles.clear();
    destroyObjects(false);
    // Follows destroyObjects so that anything queued while the objects were being destroyed is
    // dropped as well.
    dropDeletions();
    if (ivPermission == 1) {
        ZYRException* own = nullptr;
        ZYRUnlockFile(ivRegistryEntry.fileName, cvHostName, own);
        ZYRException::clear(own);
    }
    closeConnection();
}

ZYRException* ZYRMiningBase::getStaticException() {
    return pcvException;
}

// Changes the comment in memory alone. saveExtends notices that it differs from the registry entry
// and updates the registry then.
short ZYRMiningBase::setComment(const std::string& text) {
    ivComment.set(text);
    ivChangeBit = 1;
    return 0;
}

short ZYRMiningBase::setChangeBit(int value) {
    ivChangeBit = value;
    return 0;
}

// Empties all slots from the highest to the lowest, the reverse of the order in which they are
// written. With throughDeleteObject set, relations and class 41 objects go through their own
// deleteObject, where a negative result means that the object still exists and has to be deleted
// here; the other classes are deleted directly in both modes.
void ZYRMiningBase::destroyObjects(bool throughDeleteObject) {
    for (int slot = cvNumberOfSlots - 1; slot >= 1; --slot) {
        // Relations are kept in ivTaxRelations and not in the set of their slot, so they need a
        // loop of their own.
        if (slot == getMclIndex(ZYRMiningClass::cvTaxonomyRelationClass)) {
            while (!ivTaxRelations.empty()) {
                ZYRMiningClass* relation = ivTaxRelations.begin()->second;
                bool alive = true;
                if (throughDeleteObject)
                    alive = relation->deleteObject() < 0;
                else {
                    delete relation;
                    alive = false;
                }
                // An object that stays in its collection is taken out here,
                // so that the loop ends.
                for (auto it = ivTaxRelations.begin(); it != ivTaxRelations.end(); ++it)
                    if (it->second == relation) {
                        ivTaxRelations.erase(it);
                        break;
                    }
                if (alive)
                    delete relation;
            }
            continue;
        }
        ZYRObjectSet& set = ivSlots[slot];
        const ZYR_MiningClass cls = cvMclTypes[slot];
        while (!set.empty()) {
            // Copied, because the entry that holds the key may be gone once the object is
            // destroyed.
            const std::string key = set.begin()->first;
            ZYRMiningClass* object = set.begin()->second;
            bool alive = true;
            if (cls == 41 && throughDeleteObject) {
                alive = object->deleteObject() < 0;
            } else {
                // In the direct mode a class 41 object leaves the set before its destructor runs;
                // the other classes leave it afterwards.
                if (cls == 41)
                    set.erase(set.begin());
                delete object;
                alive = false;
            }
            // The object may have removed its own entry already. The pointer is compared too, so
            // that an entry of a different object under the same key stays.
            auto left = set.find(key);
            if (left != set.end() && left->second == object)
                set.erase(left);
            if (alive)
                delete object;
        }
    }
}

// Carries out the deletions that were held back until a save. save calls it after the file has
// been closed without failure; until then the old file may still refer to these results and jobs.
void ZYRMiningBase::workOffDeletions(bool cleanUpJobs) {
    for (const std::string& name : ivDeletedResultFiles)
        ZYRResult::deleteResultFile(name);
    for (const std::string& name : ivDeletedResultFileSets) {
        ZYRResult::deleteResultFiles(name, 1);
        ivUsedSettingsFiles.erase(name);
    }
    ivDeletedResultFiles.clear();
    ivDeletedResultFileSets.clear();
    for (ZYRRemoteJob* job : ivDeletedRemoteJobs) {
        // With cleanUpJobs false the job object is freed with its clean-up switched off.
        if (!cleanUpJobs)
            job->setCleanUp(0);
        delete job;
    }
    ivDeletedRemoteJobs.clear();
}

// Forgets the queued result files without touching them on disk. With both name lists empty,
// workOffDeletions has just the job objects left to free, and it does so without their clean-up.
void ZYRMiningBase::dropDeletions() {
    ivDeletedResultFiles.clear();
    ivDeletedResultFileSets.clear();
    workOffDeletions(false);
}

void ZYRMiningBase::clearPairs() {
    ivComputedFieldPairs.clear();
    ivFieldNmpPairs.clear();
}

// Opens a registered mining base by name. The result is negative on failure, 0 on success and 1
// with a warning, for instance when someone else holds the lock and the base is read-only. base
// can be non-null even after a failure, so the caller has to look at both; it stays null when the
// name is not registered or memory runs out.
short ZYRMiningBase::load(std::string name, ZYRMiningBase*& base) {
    base = nullptr;
    short rc = loadMiningBaseFilesKeySet();
    if (rc != 0) {
        base = new (std::nothrow) ZYRMiningBase();
        return rc;
    }
    auto entry = cvMiningBaseFiles.find(name);
    if (entry == cvMiningBaseFiles.end())
        return assignException(pcvException, -2, cvNotRegistered, name);
    base = new (std::nothrow) ZYRMiningBase();
    if (base == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    base->ivRegistryEntry = entry->second;

    ZYRException* kept = nullptr;
    short warning = 0;
    std::string locked;
    rc = ZYRLockFile(entry->second.fileName, cvHostName, locked, kept);
    if (rc == 0) {
        base->ivPermission = 1;
    } else if (numberOf(kept) == cvLocked) {
        // A file locked elsewhere is still read. The lock message waits in kept and reaches
        // pcvException at the end if the reading itself returns 0.
        base->ivPermission = 0;
        warning = 1;
        rc = 0;
    } else {
        ZYRException::move(kept, pcvException);
    }
    if (rc == 0) {
        base->ivName = name;
        base->ivChangeBit = 0;
        base->ivNewBase = 0;
        base->ivLoadState = 1;
        ZYRException* failure = nullptr;
        ZYRIFStream in(entry->second.fileName, cvHostName, failure);
        if (failure != nullptr) {
            rc = readOpenFailure(failure);
        } else {
            std::string version, line;
            std::getline(in, version);
            if (!isVersionLine(version)) {
                rc = assignException(pcvException, -2, cvBadVersion);
            } else {
                // The second and third lines hold the file number and the state, in the order in
                // which save writes them.
                std::getline(in, line);
                base->ivFileId = lineNumber(line);
                std::getline(in, line);
                base->ivState = static_cast<short>(lineNumber(line));
                // This version has no class and count lines, so it needs the reader with the fixed
                // order of parts.
                if (version == "Version6")
                    rc = base->loadExtendsV1(in);
                else if (acceptedVersion(version)) {
                    rc = base->loadExtends(in, version);
                    // The current writer always ends with the running
                    // settings: a file without them was cut, or a damaged
                    // count took in what followed it.
                    if (rc >= 0 && version == cvCurrentVersion && !base->ivClosingSectionRead)
                        rc = assignException(pcvException, -2, cvNoClosingSection, name,
                                             entry->second.fileName);
                } else
                    rc = assignException(pcvException, -2, cvBadVersion);
            }
        }
        in.close();
        // Reset after reading, so that a base just loaded does not count as changed by its own
        // load.
        base->ivChangeBit = 0;
    }
    if (rc == 0) {
        rc = warning;
        if (kept != nullptr)
            ZYRException::move(kept, pcvException);
    }
    ZYRException::clear(kept);
    base->ivLoadState = 0;
    if (rc < 0 && base->ivPermission == 1) {
        // A base that was read only in part must not overwrite its file:
        // make it read-only and give its lock back.
        ZYRException* own = nullptr;
        ZYRUnlockFile(base->ivRegistryEntry.fileName, cvHostName, own);
        ZYRException::clear(own);
        base->ivPermission = 0;
    }
    return rc;
}

// Reads the text after the three header lines: an optional comment, two time records and the
// sections. Names that could not be resolved while the sections were read are resolved afterwards,
// when all objects exist.
short ZYRMiningBase::loadExtends(std::istream& in, const std::string& version) {
    // The comment stands in the text for this version and for an import; otherwise the registry
    // holds it. saveExtends likewise writes it into the text for exports alone, and a mismatch
    // would shift all following lines.
    if (version == "Version2.1.01" || ivPortState == ZYR_PortImport)
        ivComment.load(in);
    else
        ivComment = ivRegistryEntry.comment;
    ivCreated.load(in);
    ivUpdated.load(in);
    short rc = loadSections(in, version);
    if (rc >= 0) {
        for (const ZYRComputedFieldObjectNamePair& pair : ivComputedFieldPairs) {
            const short r = pair.field->refreshUseRel(this, pair.objectName);
            if (r < 0) {
                rc = r;
                break;
            }
        }
    }
    if (rc >= 0) {
        for (const ZYRFieldNmpNamePair& pair : ivFieldNmpPairs) {
            const short r = ZYRDataField::refreshUseRel(pair.field, this, pair.nameMappingName);
            if (r < 0) {
                rc = r;
                break;
            }
        }
    }
    // Runs after a failure too, since the pairs point to fields and are of no use beyond this
    // load.
    clearPairs();
    return rc;
}

// The sections of a current-format text up to its end; the result is the
// first negative one, else 1 when a reader warned.
short ZYRMiningBase::loadSections(std::istream& in, const std::string& version) {
    short warning = 0;
    std::string line;
    ivClosingSectionRead = false;
    while (std::getline(in, line)) {
        // This section starts with a key instead of a class number, so it must be recognised
        // before the line is parsed as a number.
        if (line == cvRunningSettingsKey) {
            const short rc = loadRunningSettings(in);
            if (rc < 0)
                return rc;
            ivClosingSectionRead = true;
            continue;
        }
        // A class or count that is no number, a section of objects without
        // a class, or more objects than the file holds: the file is damaged,
        // and reading on would take object lines for counts or loop on.
        long cls = 0;
        long count = 0;
        // A section is a class line, a count line and then the objects. With "2" and "3", the
        // reader of class 2 is called three times, with i from 1 to 3 and count 3. A count of 0 is
        // valid and calls no reader.
        if (!wholeLineNumber(line, cls) || !std::getline(in, line) ||
            !wholeLineNumber(line, count) || count < 0)
            return assignException(pcvException, -2, cvDamagedCount, ivName,
                                   ivRegistryEntry.fileName, line);
        if (cls == 0 && count > 0)
            return assignException(pcvException, -2, cvUnreadableSection, std::to_string(cls),
                                   ivName);
        if (count > 0 && ivPortState == ZYR_PortImport) {
            const short rc = checkSectionKey(static_cast<ZYR_MiningClass>(cls));
            if (rc < 0)
                return rc;
        }
        // Item categories have one more line between the count and the objects, the counter.
        // saveExtends writes it even when the count is 0, so it is read before the loop.
        if (cls == ZYRItemCategory::cvMiningClass) {
            std::getline(in, line);
            ZYRItemCategory::raiseCounter(lineNumber(line));
        }
        for (long i = 1; i <= count; ++i) {
            if (cls < 0 || cls > cvMaxMiningClass || cvLoaders[cls] == nullptr)
                return assignException(pcvException, -2, cvUnreadableSection, std::to_string(cls),
                                       ivName);
            // Without this test a reader would be started on an exhausted stream. If the count is
            // 5 and the text ends after the third object, i is 4 here and the message names 3 of
            // 5.
            if (in.peek() == std::char_traits<char>::eof())
                return assignException(pcvException, -2, cvSectionCut, ivName,
                                       ivRegistryEntry.fileName, std::to_string(i - 1),
                                       std::to_string(count), std::to_string(cls));
            const short rc = cvLoaders[cls](in, this, version, i, count);
            if (rc < 0)
                return rc;
            if (rc == 1)
                warning = 1;
        }
    }
    return warning;
}

// Reads the old format, where the position in cvOldOrder alone tells which part comes next. A
// missing reader is therefore an error at once, as there is no count by which an empty part could
// be passed over. If several parts warn, the code of the last one is returned.
short ZYRMiningBase::loadExtendsV1(ZYRIFStream& in) {
    short warning = 0;
    short last = 0;
    for (ZYR_MiningClass cls : cvOldOrder) {
        if (cls == ZYRItemCategory::cvMiningClass)
            ZYRItemCategory::raiseCounter(0);
        if (cvOldLoaders[cls] == nullptr)
            return assignException(pcvException, -2, cvUnreadableSection, std::to_string(cls),
                                   ivName);
        const short rc = cvOldLoaders[cls](in, this);
        if (rc < 0)
            return rc;
        if (rc != 0) {
            last = rc;
            warning = 1;
        }
    }
    return last != 0 ? last : warning;
}

// Restores the running settings from pairs of lines, class then name. They are looked up among the
// objects already loaded, which is why this section has to follow the object sections. The list
// refers to those objects and does not own them.
short ZYRMiningBase::loadRunningSettings(std::istream& in) {
    ivRunningSettings.clear();
    std::string line;
    std::getline(in, line);
    const long n = lineNumber(line);
    if (n < 1)
        return 0;
    short rc = 0;
    for (long i = 0; i < n; ++i) {
        std::string name;
        std::getline(in, line);
        std::getline(in, name);
        const ZYR_MiningClass cls = static_cast<ZYR_MiningClass>(lineNumber(line));
        ZYRSettings* settings = nullptr;
        rc = getElement(name, cls, settings);
        if (rc < 0)
            return rc;
        if (settings == nullptr)
            return assignException(pcvException, -2, cvNoSuchSettings, name,
                                   ZYRMiningClass::classNameAsString(cls));
        ivRunningSettings.push_back(settings);
    }
    return rc;
}

// Exports write a count of 0, so an imported base starts with no running settings.
short ZYRMiningBase::saveRunningSettings(std::ostream& out) {
    if (ivPortState == ZYR_PortExport || ivPortState == ZYR_PortExportWithoutResults) {
        out << "0\n";
        return 0;
    }
    // Null entries go first, so that the count written next equals the number of pairs that
    // follow.
    std::erase(ivRunningSettings, nullptr);
    out << ivRunningSettings.size() << '\n';
    for (ZYRSettings* settings : ivRunningSettings) {
        out << settings->getClassType() << '\n' << settings->getName() << '\n';
        // The job is recorded in the file now: it must outlive the settings
        // object and go through the deleted remote jobs.
        if (ZYRRemoteJob* job = settings->getRemoteJob())
            job->setReleaseAtReset(0);
    }
    return 0;
}

// Writes the whole base to its file. The change bit is cleared and queued deletions are carried
// out only after a close without failure; a failure before that leaves both as they were, so the
// save can be tried again.
short ZYRMiningBase::save() {
    if (ivState < 0)
        return assignException(pcvException, ivState, cvUnusable);
    if (ivPermission == 0) {
        if (ivName.empty())
            return assignException(pcvException, -2, cvReadOnlyNoName);
        return assignException(pcvException, -2, cvReadOnlySave, ivName);
    }
    ZYRException* failure = nullptr;
    ZYROFStream out(ivRegistryEntry.fileName, cvHostName, 2, failure, 1);
    if (failure != nullptr) {
        out.discard();
        ZYRException::move(failure, pcvException);
        return -2;
    }
    out << cvCurrentVersion << '\n' << ivFileId << '\n' << ivState << '\n';
    const short rc = saveExtends(out);
    if (rc < 0) {
        out.discard();
        return rc;
    }
    out.close(failure);
    if (failure != nullptr)
        return writeCloseFailure(failure);
    ivChangeBit = 0;
    ivNewBase = 0;
    workOffDeletions(true);
    return rc;
}

// Writes what loadExtends reads, in the same order; a change to one must be matched in the other.
// A positive result is a warning from replacing the registry entry.
short ZYRMiningBase::saveExtends(std::ostream& out) {
    short warning = 0;
    if (ivPortState == ZYR_PortExport || ivPortState == ZYR_PortExportWithoutResults) {
        ivComment.save(out);
    } else if (ivComment.getText() != ivRegistryEntry.comment.getText()) {
        std::string registry, locked;
        short rc = mnbPath(cvRegistryName, registry);
        if (rc < 0)
            return rc;
        rc = ZYRLockFile(registry, cvHostName, locked, pcvException);
        if (rc < 0)
            return rc;
        cvLockedByThisUser = 1;
        try {
            // The registry is read again under the lock, because other users may have changed it
            // since this base was loaded; writing the older set back would lose their entries.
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
            if (rc == 0) {
                ZYRMiningBaseFile entry = ivRegistryEntry;
                entry.comment = ivComment;
                rc = createElement(entry);
                if (rc == 0)
                    rc = writeToMiningBasesFile(locked);
                // Updated after the registry file has been written, so a failed attempt leaves the
                // difference in place and the next save tries again.
                if (rc == 0)
                    ivRegistryEntry.comment = ivComment;
            }
        } catch (const std::exception& e) {
            rc = assignException(pcvException, -3, &e);
        }
        // Reached on failure and after an exception as well, so the registry does not stay locked.
        // The unlock has its own exception object and cannot replace the first message.
        ZYRException* own = nullptr;
        ZYRUnlockFile(registry, cvHostName, own);
        ZYRException::clear(own);
        cvLockedByThisUser = 0;
        if (rc < 0)
            return rc;
    }
    ivCreated.save(out);
    ivUpdated.save(out);
    const int relationSlot = getMclIndex(ZYRMiningClass::cvTaxonomyRelationClass);
    for (int slot = 1; slot < cvNumberOfSlots; ++slot) {
        const ZYR_MiningClass cls = cvMclTypes[slot];
        const ZYRObjectSet& set = ivSlots[slot];
        const size_t count = slot == relationSlot ? ivTaxRelations.size() : set.size();
        if ((ivPortState == ZYR_PortExport || ivPortState == ZYR_PortExportWithoutResults) &&
            count > 0) {
            const short rc = writeSectionKey(cls);
            if (rc < 0)
                return rc;
        }
        out << cls << '\n';
        // Classes 41 and 42 keep their section but with a count of 0, so the sequence of sections
        // stays complete.
        if ((ivPortState == ZYR_PortExportWithoutResults ||
             ivPortState == ZYR_PortSaveAsWithoutResults) &&
            (cls == 41 || cls == 42)) {
            out << "0\n";
            continue;
        }
        out << count << '\n';
        if (cls == ZYRItemCategory::cvMiningClass)
            out << ZYRItemCategory::cvCounter << '\n';
        short rc = 0;
        if (slot == relationSlot) {
            for (const auto& [key, relation] : ivTaxRelations)
                if ((rc = relation->save(out)) < 0)
                    return rc;
        } else if (cls == ZYRSequence::cvMiningClass) {
            // Sequences are written in two passes, first all of them without their elements, then
            // the elements. The element part therefore begins after the last sequence of the
            // section.
            for (const auto& [key, object] : set)
                if ((rc = static_cast<ZYRSequence*>(object)->saveWithoutElements(out)) < 0)
                    return rc;
            for (const auto& [key, object] : set)
                if ((rc = static_cast<ZYRSequence*>(object)->saveElements(out)) < 0)
                    return rc;
        } else {
            for (const auto& [key, object] : set)
                if ((rc = object->save(out)) < 0)
                    return rc;
        }
    }
    out << cvRunningSettingsKey << '\n';
    const short rc = saveRunningSettings(out);
    if (rc < 0)
        return rc;
    return warning;
}

// Builds a base from text in memory, without a registry entry, lock or file. The text has no
// number, state or time lines; sections follow directly. base is set even when the result is
// negative, and the caller has to dispose of it.
short ZYRMiningBase::loadFromString(std::string text, ZYRMiningBase*& base) {
    base = new (std::nothrow) ZYRMiningBase();
    if (base == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    base->ivLoadState = 1;
    NumericLocale locale;
    const int debug = debugMode();
    if (debug)
        std::cout << "API: ZYRMiningBase::loadFromString...." << std::endl;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string first;
    std::getline(in, first);
    if (debug)
        std::cout << "API: Mining Base Version " << first << std::endl;
    const bool current = first == cvCurrentVersion;
    // Text without the current version line is read as "Version2.1.01", so the readers expect that
    // layout.
    const std::string version = current ? cvCurrentVersion : "Version2.1.01";
    std::string line = first;
    // In that case the first line already belongs to the data. Text starting with "2" and "1" has
    // its class line in first, and haveLine makes the loop use it instead of reading past it.
    bool haveLine = !current && !first.empty();
    short rc = 0;
    short warning = 0;
    long position = 0;
    while (rc >= 0 && (haveLine || std::getline(in, line))) {
        haveLine = false;
        if (debug)
            std::cout << "API: string: " << line << std::endl;
        long cls = 0;
        long count = 0;
        const bool numbered = wholeLineNumber(line, cls);
        const std::string classLine = line;
        std::getline(in, line);
        if (debug)
            std::cout << "API: number of elements: " << line << std::endl;
        // As in a file: a damaged class or count, or a section without a
        // class, ends the load instead of a walk through object lines.
        if (!numbered || !wholeLineNumber(line, count) || count < 0 || (cls == 0 && count > 0)) {
            rc = assignException(pcvException, -2, cvUnreadableSection, classLine);
            break;
        }
        if (cls == ZYRItemCategory::cvMiningClass) {
            std::getline(in, line);
            ZYRItemCategory::raiseCounter(lineNumber(line));
        }
        for (long i = 1; i <= count && rc >= 0; ++i) {
            // Counts objects across sections for the debug output: after a section of 3, the
            // second object of the next one is number 5.
            ++position;
            if (cls == 0)
                continue;
            const bool supported =
                (cls >= 1 && cls <= 13) || cls == 34 || cls == 42 || cls == 43 || cls == 44;
            short r;
            // The supported test must come first, as it also keeps cls within the bounds of
            // cvLoaders. An unsupported class with a count of 0 passes, because this loop is not
            // entered.
            if (!supported || cvLoaders[cls] == nullptr ||
                in.peek() == std::char_traits<char>::eof())
                r = assignException(pcvException, -2, cvUnreadableSection, std::to_string(cls));
            else
                r = cvLoaders[cls](in, base, version, i, count);
            // A negative rc ends both loops, so the first failure is the one returned.
            if (r < 0) {
                rc = r;
                if (debug) {
                    std::string message;
                    ZYR_ExceptionType type;
                    long number = 0;
                    if (pcvException != nullptr)
                        pcvException->get(type, number, message);
                    std::cout << "API: error occurred. number of element " << position << std::endl;
                    std::cout << "API: error: " << message << std::endl;
                }
            } else if (r == 1) {
                warning = 1;
            }
        }
    }
    base->ivLoadState = 0;
    return rc < 0 ? rc : warning;
}
