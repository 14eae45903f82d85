// ZYRMiningBase: the persistent container of a session's mining objects.
//
// A mining base holds every named object of the object model, one keyed set
// per object class (a slot) plus the taxonomy relations keyed by their
// child category, and lives on the server host as one text file
// "mnb<N>.dat" in <ZYR_MNB_DIR>/zyrmnb, listed in the registry
// "mnbases.dat" and numbered through the id file "fileids.dat". Changes of
// the registry and the id file are serialised between processes by lock
// files; a mining base's own file stays locked by the object that created or
// loaded it until that object is destroyed, and a second process gets it
// read-only.
//
// The code is split by concern: ZYRMiningBaseFiles.cpp (registry, id file,
// locks, listing), ZYRMiningBase.cpp (object, load, save),
// ZYRMiningBaseOperations.cpp (create, rename, delete, results),
// ZYRMiningBasePort.cpp (export and import), ZYRMiningBaseElements.cpp
// (element access and the plain entry points) and ZYRMiningBaseSaveAs.cpp
// (save-as and saving into a string).
//
// Operations return 0, 1 (warning) or a negative severity, with the message
// in the session's exception.
#ifndef ZYR_API_MINBASE_ZYRMININGBASE_H
#define ZYR_API_MINBASE_ZYRMININGBASE_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRText.h"
#include "api/core/ZYRTimeStamp.h"
#include "api/data/ZYRComputedField.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBaseFile.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

class ZYRMiningBase;
class ZYRMiningClass;
class ZYRSettings;
class ZYRProcessingSettings;
class ZYRResult;
class ZYRRemoteJob;
class ZYRIFStream;
class ZYRILFStream;
class ZYROFStream;
typedef int ZYR_MiningClass;
typedef int ZYR_Permission;

// 0 normal, 1 export, 2 export without results, 3 import, 4 save-as
// without results.
typedef int ZYR_PortState;
constexpr ZYR_PortState ZYR_PortNormal = 0;
constexpr ZYR_PortState ZYR_PortExport = 1;
constexpr ZYR_PortState ZYR_PortExportWithoutResults = 2;
constexpr ZYR_PortState ZYR_PortImport = 3;
constexpr ZYR_PortState ZYR_PortSaveAsWithoutResults = 4;

// One slot's objects by key, and the taxonomy relations by child name.
using ZYRObjectSet = std::map<std::string, ZYRMiningClass*>;
using ZYRTaxRelationSet = std::multimap<std::string, ZYRMiningClass*>;

// Reads one object of a class from a mining-base text and registers it in
// the base. version is the file's version line (the classes 11 and 13 read
// a further line in "Version6.1.00" files); position (from 1) and count
// tell a sequence (class 14) where it is in its section.
using ZYRSectionLoader = short (*)(std::istream& in, ZYRMiningBase* base,
                                   const std::string& version, long position, long count);
// Reads a class's whole part of an old-format ("Version6") file.
using ZYROldSectionLoader = short (*)(ZYRIFStream& in, ZYRMiningBase* base);

// Each object class registers its readers from its own source. The old
// reader of the data-preparation settings (all of classes 15 to 33) is
// registered under class 15. Null removes a reader.
void ZYRRegisterSectionLoader(ZYR_MiningClass cls, ZYRSectionLoader loader);
void ZYRRegisterOldSectionLoader(ZYR_MiningClass cls, ZYROldSectionLoader loader);

class ZYRMiningBase : public ZYRBase {
public:
    static constexpr int cvMaxMiningClass = 44;
    static constexpr int cvNumberOfSlots = 46;

    // Creates a new mining base: registry entry, file number, empty file and
    // the file's lock. rc is also the state.
    ZYRMiningBase(short& rc, std::string name, std::string comment);
    ZYRMiningBase(short& rc, std::string name);
    // An empty, read-only object.
    ZYRMiningBase();
    ZYRMiningBase(const ZYRMiningBase&) = delete;
    ZYRMiningBase& operator=(const ZYRMiningBase&) = delete;
    // Destroys every object, releases pending jobs without cleaning them up,
    // removes the files of finished runs and releases the file's lock.
    ~ZYRMiningBase() override;

    ZYRException* getStaticException() override;

    // --- Registry, id file, locks (class-level unless said otherwise) ---
    static short getMiningBaseNames(std::set<std::string>& names);
    static short getMiningBaseInfos(std::set<ZYRMiningBaseInfo>& infos);
    static short loadComment(std::string name, std::string& comment);
    static short createNewMiningBase(std::string name, std::string& fileName, long& number,
                                     std::string comment);
    // Removes this mining base's file, registry entry and file number.
    short deleteMiningBase();
    static short analyzeMiningBasesDir(int& created);
    static short createFiles();
    static short lockFiles(std::string& lockedRegistry, std::string& registry,
                           std::string& lockedIds, std::string& ids);
    static short unlockFiles(std::string registry, std::string ids, ZYRException*& exception);
    static short loadMiningBaseFilesKeySet();
    static short loadMnbKeySet(std::string& firstLine, ZYRILFStream& in);
    static short loadV2Comment(std::string file, std::string& comment);
    static short loadFileIds(std::string path);
    static short saveFileIds(std::string path);
    static short buildMnbFilename(std::string idPath, std::string& fileName, long& number);
    static short appendToMiningBasesFile(std::string registry, std::string name,
                                         std::string fileName, std::string comment);
    static short writeToMiningBasesFile(std::string registry);
    static short createMnbFile(std::string path);

    // --- Object, load and save ---
    static short load(std::string name, ZYRMiningBase*& base);
    static short loadFromString(std::string text, ZYRMiningBase*& base);
    short save();
    short saveExtends(std::ostream& out);
    short loadExtends(std::istream& in, const std::string& version);
    short loadExtendsV1(ZYRIFStream& in);
    short saveRunningSettings(std::ostream& out);
    short loadRunningSettings(std::istream& in);
    static void initStaticMembers();
    static int getMclIndex(ZYR_MiningClass cls);
    static ZYR_MiningClass getMclType(int slot);

    std::string getName() const { return ivName; }
    std::string getComment() const { return ivComment.getText(); }
    const std::string& keyMnbName() const { return ivName; }
    short setComment(const std::string& text);
    const ZYRTimeStamp& getCreationTimeStamp() const { return ivCreated; }
    const ZYRTimeStamp& getUpdateTimeStamp() const { return ivUpdated; }
    std::string getCreationTimeStampString() const { return ivCreated.asString(); }
    std::string getUpdateTimeStampString() const { return ivUpdated.asString(); }
    short setChangeBit(int value);
    int queryChange() const { return ivChangeBit; }
    int queryLoadState() const { return ivLoadState; }
    ZYR_Permission queryPermission() const { return ivPermission; }
    short getState() const { return ivState; }
    long getFileId() const { return ivFileId; }
    const ZYRMiningBaseFile& getRegistryEntry() const { return ivRegistryEntry; }

    // --- Operations on the whole mining base ---
    static short createObject(std::string name, std::string comment, ZYRMiningBase*& base);
    static short createObject(std::string name, ZYRMiningBase*& base);
    short get(std::string& name, std::string& comment, ZYR_Permission& permission,
              ZYRTimeStamp& created, ZYRTimeStamp& changed) const;
    short get(std::string& name) const;
    short update(std::string name, std::string comment);
    short update(std::string name);
    // Deletes the mining base with its objects, result files and pending
    // jobs, and destroys this object, whatever the result.
    short deleteObject();
    std::vector<ZYRResult*> getAllResults();

    // --- Export and import ("export" is a keyword of the language) ---
    short exportBase(std::string directory, std::string name);
    short exportWithoutResults(std::string directory, std::string name);
    short import(std::string directory, std::string name);

    // --- Save-as and saving into a string ---
    short saveAs(std::string name);
    short saveAsWithoutResults(std::string name);
    short saveInString(const ZYRObjectSet* sets, const ZYRTaxRelationSet& relations,
                       std::string& text);

    // --- Element access ---
    template <class T> short getExtend(std::map<std::string, T*>& set);
    short getExtend(std::map<std::string, ZYRProcessingSettings*>& set);
    short getExtend(ZYRTaxRelationSet& relations);
    short getExtend(ZYR_MiningClass cls, std::map<std::string, ZYRSettings*>& set);
    short getExtend(ZYR_MiningClass cls, ZYRObjectSet& set);
    ZYRObjectSet& getExtend(ZYR_MiningClass cls);
    template <class T> short getElement(const std::string& name, T*& object);
    short getElement(const std::string& child, const std::string& parent,
                     ZYRMiningClass*& relation);
    short getElement(const std::string& name, ZYR_MiningClass cls, ZYRSettings*& settings);
    short getElement(const std::string& name, ZYR_MiningClass cls, ZYRMiningClass*& object);

    // --- Registration ---
    short createElement(ZYRMiningClass& object);
    short deleteElement(ZYRMiningClass& object);
    static short createElement(ZYRMiningBaseFile entry);
    static short deleteElement(ZYRMiningBaseFile entry);

    // Class-level registry state (one copy a process).
    static std::map<std::string, ZYRMiningBaseFile> cvMiningBaseFiles;
    static std::set<long> cvDeletedFileIds;
    static long ncvMiningBases;
    static int cvLockedByThisUser;

private:
    friend short ZYRQueryPortState(ZYRMiningBase*, ZYR_PortState&);
    friend short ZYRGetPortParms(ZYRMiningBase*, std::string&, std::string&);
    friend short ZYRGetDesInFile(ZYRMiningBase*, ZYRIFStream*&);
    friend short ZYRGetDesOutFile(ZYRMiningBase*, ZYROFStream*&);
    friend short ZYRGetReclenAdapter(ZYRMiningBase*, long&);
    friend short ZYRGetProcIdentifier(ZYRMiningBase*, std::string&);
    friend short ZYRSetChangeBit(ZYRMiningBase*);
    friend void ZYRAddRunningSettings(ZYRMiningBase&, ZYRSettings*);
    friend void ZYRRemoveRunningSettings(ZYRMiningBase&, ZYRSettings*);
    friend void ZYRAddUsedSettingsFile(ZYRMiningBase&, std::string);
    friend void ZYRAddDeletedRemoteJob(ZYRMiningBase&, ZYRRemoteJob*);
    friend void ZYRAddDeletedResultFile(ZYRMiningBase&, int, std::string);
    friend void ZYRAddComputedFieldObjectNamePair(ZYRMiningBase&, ZYRComputedFieldObjectNamePair);
    friend void ZYRAddFieldNmpNamePair(ZYRMiningBase&, ZYRFieldNmpNamePair&);

    void initMembers();
    short exportCommon();
    short saveAsCommon(std::string name, ZYRMiningBase*& newBase);
    short loadSections(std::istream& in, const std::string& version);
    // The description key of a section: written while exporting, checked
    // while importing.
    short writeSectionKey(ZYR_MiningClass cls);
    short checkSectionKey(ZYR_MiningClass cls);
    short copyResultFiles(const std::vector<ZYRResult*>& results);
    // Destroys every object, slot 45 down to slot 1.
    void destroyObjects(bool throughDeleteObject);
    // Deletes the queued result files and releases the queued jobs (with
    // their clean-up flag as it is, or cleared).
    void workOffDeletions(bool cleanUpJobs);
    void dropDeletions();
    void clearPairs();

    long ivFileId = 0;
    short ivState = 0;
    std::string ivName;
    ZYRMiningBaseFile ivRegistryEntry;
    ZYR_Permission ivPermission = 0;
    int ivChangeBit = 0;
    int ivNewBase = 1;
    int ivLoadState = 0;
    // Whether the last load of sections reached the closing one.
    bool ivClosingSectionRead = false;
    ZYR_PortState ivPortState = ZYR_PortNormal;
    std::string ivPortDirectory;
    std::string ivPortFileName;
    ZYROFStream* pivDesOutFile = nullptr;
    ZYRIFStream* pivDesInFile = nullptr;
    long ivReclenAdapter = 0;
    std::string ivProcIdentifier;
    ZYRText ivComment;
    ZYRTimeStamp ivCreated;
    ZYRTimeStamp ivUpdated;
    std::vector<std::string> ivDeletedResultFiles;
    std::vector<std::string> ivDeletedResultFileSets;
    std::set<std::string> ivUsedSettingsFiles;
    std::set<ZYRRemoteJob*> ivDeletedRemoteJobs;
    std::vector<ZYRComputedFieldObjectNamePair> ivComputedFieldPairs;
    std::vector<ZYRFieldNmpNamePair> ivFieldNmpPairs;
    std::vector<ZYRSettings*> ivRunningSettings;
    ZYRTaxRelationSet ivTaxRelations;
    ZYRObjectSet ivSlots[cvNumberOfSlots];

    static int cvIsInitialized;
    static int cvMclIndexes[cvMaxMiningClass + 1];
    static ZYR_MiningClass cvMclTypes[cvNumberOfSlots];
};

// Typed access: T names its class number as T::cvMiningClass.
template <class T> short ZYRMiningBase::getExtend(std::map<std::string, T*>& set) {
    ZYRObjectSet all;
    const short rc = getExtend(T::cvMiningClass, all);
    if (rc < 0)
        return rc;
    set.clear();
    for (const auto& [key, object] : all)
        set.emplace(key, static_cast<T*>(object));
    return 0;
}

template <class T> short ZYRMiningBase::getElement(const std::string& name, T*& object) {
    object = nullptr;
    ZYRMiningClass* found = nullptr;
    const short rc = getElement(name, T::cvMiningClass, found);
    object = static_cast<T*>(found);
    return rc;
}

// --- Plain entry points ---
// The unchecked ones answer 1102 (-2) for a null base, like the checked
// ones; a name that is not found is no failure (0 and null).
short ZYRGetElement(ZYRMiningBase* base, std::string name, ZYR_MiningClass cls,
                    ZYRMiningClass*& object);
short ZYRGetElement(ZYRMiningBase* base, std::string name, ZYR_MiningClass cls,
                    ZYRSettings*& settings);
short ZYRGetElement(ZYRMiningBase* base, std::string child, std::string parent,
                    ZYRMiningClass*& relation);
template <class T> short ZYRGetElement(ZYRMiningBase* base, std::string name, T*& object);
template <class T> short getExtend(ZYRMiningBase* base, std::map<std::string, T*>& set);
short getExtend(ZYRMiningBase* base, ZYRTaxRelationSet& relations);
short createElement(ZYRMiningBase* base, ZYRMiningClass* object);
short deleteElement(ZYRMiningBase* base, ZYRMiningClass* object);

void ZYRAddRunningSettings(ZYRMiningBase& base, ZYRSettings* settings);
void ZYRRemoveRunningSettings(ZYRMiningBase& base, ZYRSettings* settings);
void ZYRAddUsedSettingsFile(ZYRMiningBase& base, std::string fileName);
// The base owns the job from then on.
void ZYRAddDeletedRemoteJob(ZYRMiningBase& base, ZYRRemoteJob* job);
// Kind 0: one result file; any other kind: a run's file set. A name that the
// list holds already is not added again.
void ZYRAddDeletedResultFile(ZYRMiningBase& base, int kind, std::string fileName);
void ZYRAddComputedFieldObjectNamePair(ZYRMiningBase& base, ZYRComputedFieldObjectNamePair pair);
void ZYRAddFieldNmpNamePair(ZYRMiningBase& base, ZYRFieldNmpNamePair& pair);
std::string ZYRMiningBaseName(ZYRMiningBase* base);

// Checked entry points: a null base gives 1102 (-2) and leaves the out
// arguments alone.
short ZYRQueryPortState(ZYRMiningBase* base, ZYR_PortState& state);
short ZYRQueryPermission(ZYRMiningBase* base, ZYR_Permission& permission);
short ZYRQueryLoadState(ZYRMiningBase* base, int& loadState);
short ZYRGetPortParms(ZYRMiningBase* base, std::string& directory, std::string& fileName);
short ZYRGetDesInFile(ZYRMiningBase* base, ZYRIFStream*& stream);
short ZYRGetDesOutFile(ZYRMiningBase* base, ZYROFStream*& stream);
short ZYRGetReclenAdapter(ZYRMiningBase* base, long& adapter);
short ZYRGetProcIdentifier(ZYRMiningBase* base, std::string& identifier);
short ZYRSetChangeBit(ZYRMiningBase* base);
int ZYRGetMclIndex(ZYRMiningBase* base, ZYR_MiningClass cls);
// Registers the object; while importing (port state 3) a taken name is
// retried as name_1, name_2, ...
short ZYRCreateElementWithName(ZYRMiningBase* base, ZYRMiningClass& object, ZYR_PortState state);
short ZYRSaveInString(ZYRMiningBase* base, const ZYRObjectSet* sets,
                      const ZYRTaxRelationSet& relations, std::string& text);

// The null-base answer of the plain functions: 1102 (-2).
short zyrNoMiningBase();

template <class T> short ZYRGetElement(ZYRMiningBase* base, std::string name, T*& object) {
    object = nullptr;
    if (base == nullptr)
        return zyrNoMiningBase();
    return base->getElement(name, object);
}

template <class T> short getExtend(ZYRMiningBase* base, std::map<std::string, T*>& set) {
    if (base == nullptr)
        return zyrNoMiningBase();
    return base->getExtend(set);
}

#endif
