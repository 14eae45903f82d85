// Element access by class and name, the registration of objects and
// registry entries, and the plain functions through which the object
// classes reach their mining base.
#include "api/minbase/ZYRMiningBase.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRSettings.h"
#include "api/minbase/ZYRMiningBaseInternal.h"
#include "api/prep/ZYRProcessingSettings.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "api/rules/ZYRTaxonomyRelation.h"

#include <algorithm>

using namespace zyrmnb;

namespace {

std::string taxRelName(const ZYRMiningClass& relation) {
    return zyrKeyTaxRelName(&relation) + "->" + zyrParentTaxRelName(&relation);
}

// Settings classes have their slots from class 8's to class 14's.
bool isSettingsClass(ZYR_MiningClass cls) {
    const int slot = ZYRMiningBase::getMclIndex(cls);
    return cls != 0 && slot >= ZYRMiningBase::getMclIndex(8) &&
           slot <= ZYRMiningBase::getMclIndex(14);
}

} // namespace

short zyrNoMiningBase() {
    return assignException(ZYRBase::pcvException, -2, cvNoBase);
}

short ZYRMiningBase::getExtend(std::map<std::string, ZYRProcessingSettings*>& set) {
    if (ivState < 0)
        return assignException(pcvException, -2, cvUnusable);
    set.clear();
    for (ZYR_MiningClass cls = 15; cls <= 33; ++cls)
        for (const auto& [key, object] : ivSlots[getMclIndex(cls)])
            set.emplace(key, static_cast<ZYRProcessingSettings*>(object));
    return 0;
}

short ZYRMiningBase::getExtend(ZYRTaxRelationSet& relations) {
    if (ivState < 0)
        return assignException(pcvException, -2, cvUnusable);
    if (&relations != &ivTaxRelations)
        relations = ivTaxRelations;
    return 0;
}

short ZYRMiningBase::getExtend(ZYR_MiningClass cls, std::map<std::string, ZYRSettings*>& set) {
    if (ivState < 0)
        return assignException(pcvException, -2, cvUnusable);
    set.clear();
    if (isSettingsClass(cls))
        for (const auto& [key, object] : ivSlots[getMclIndex(cls)])
            set.emplace(key, static_cast<ZYRSettings*>(object));
    return 0;
}

short ZYRMiningBase::getExtend(ZYR_MiningClass cls, ZYRObjectSet& set) {
    if (ivState < 0)
        return assignException(pcvException, -2, cvUnusable);
    const int slot = getMclIndex(cls);
    if (&set != &ivSlots[slot])
        set = slot == 0 ? ZYRObjectSet() : ivSlots[slot];
    return 0;
}

ZYRObjectSet& ZYRMiningBase::getExtend(ZYR_MiningClass cls) {
    return ivSlots[getMclIndex(cls)];
}

short ZYRMiningBase::getElement(const std::string& child, const std::string& parent,
                                ZYRMiningClass*& relation) {
    relation = nullptr;
    if (ivState < 0)
        return assignException(pcvException, -2, cvUnusable);
    const auto [begin, end] = ivTaxRelations.equal_range(child);
    for (auto it = begin; it != end; ++it)
        if (zyrParentTaxRelName(it->second) == parent) {
            relation = it->second;
            break;
        }
    return 0;
}

short ZYRMiningBase::getElement(const std::string& name, ZYR_MiningClass cls,
                                ZYRSettings*& settings) {
    settings = nullptr;
    if (ivState < 0)
        return assignException(pcvException, -2, cvUnusable);
    if (!isSettingsClass(cls))
        return 0;
    ZYRMiningClass* object = nullptr;
    const short rc = getElement(name, cls, object);
    settings = static_cast<ZYRSettings*>(object);
    return rc;
}

short ZYRMiningBase::getElement(const std::string& name, ZYR_MiningClass cls,
                                ZYRMiningClass*& object) {
    object = nullptr;
    if (ivState < 0)
        return assignException(pcvException, -2, cvUnusable);
    const int slot = getMclIndex(cls);
    if (slot == 0)
        return 0;
    auto found = ivSlots[slot].find(name);
    if (found != ivSlots[slot].end())
        object = found->second;
    return 0;
}

short ZYRMiningBase::createElement(ZYRMiningClass& object) {
    if (ivState < 0)
        return assignException(pcvException, -2, cvUnusable);
    const ZYR_MiningClass cls = object.getClassType();
    if (cls == ZYRMiningClass::cvTaxonomyRelationClass) {
        ZYRMiningClass* same = nullptr;
        getElement(zyrKeyTaxRelName(&object), zyrParentTaxRelName(&object), same);
        if (same != nullptr)
            return assignException(pcvException, -1, cvNameTaken, taxRelName(object));
        ivTaxRelations.emplace(zyrKeyTaxRelName(&object), &object);
        return 0;
    }
    const int slot = getMclIndex(cls);
    if (slot == 0)
        return assignException(pcvException, -2, cvUnreadableSection, std::to_string(cls), ivName);
    const std::string key = object.keyName();
    if (!ivSlots[slot].emplace(key, &object).second)
        return assignException(pcvException, -1, cvNameTaken, key);
    return 0;
}

// Only the registered object itself is taken out: a copy of the same name
// that is destroyed must not unregister the stored object.
short ZYRMiningBase::deleteElement(ZYRMiningClass& object) {
    if (ivState < 0)
        return assignException(pcvException, -2, cvUnusable);
    if (object.getClassType() == ZYRMiningClass::cvTaxonomyRelationClass) {
        const auto [begin, end] = ivTaxRelations.equal_range(zyrKeyTaxRelName(&object));
        for (auto it = begin; it != end; ++it)
            if (it->second == &object) {
                ivTaxRelations.erase(it);
                return 0;
            }
        return assignException(pcvException, 1, cvRelationNotRegistered, taxRelName(object));
    }
    ZYRObjectSet& set = ivSlots[getMclIndex(object.getClassType())];
    auto found = set.find(object.keyName());
    if (found == set.end() || found->second != &object)
        return assignException(pcvException, 1, cvNotRegistered, object.keyName());
    set.erase(found);
    return 0;
}

short ZYRMiningBase::createElement(ZYRMiningBaseFile entry) {
    if (!cvMiningBaseFiles.emplace(entry.name, entry).second)
        return assignException(pcvException, -1, cvNameTaken, entry.name);
    return 0;
}

short ZYRMiningBase::deleteElement(ZYRMiningBaseFile entry) {
    if (cvMiningBaseFiles.erase(entry.name) == 0)
        return assignException(pcvException, 1, cvNotRegistered, entry.name);
    return 0;
}

short ZYRGetElement(ZYRMiningBase* base, std::string name, ZYR_MiningClass cls,
                    ZYRMiningClass*& object) {
    object = nullptr;
    if (base == nullptr)
        return zyrNoMiningBase();
    return base->getElement(name, cls, object);
}

short ZYRGetElement(ZYRMiningBase* base, std::string name, ZYR_MiningClass cls,
                    ZYRSettings*& settings) {
    settings = nullptr;
    if (base == nullptr)
        return zyrNoMiningBase();
    return base->getElement(name, cls, settings);
}

short ZYRGetElement(ZYRMiningBase* base, std::string child, std::string parent,
                    ZYRMiningClass*& relation) {
    relation = nullptr;
    if (base == nullptr)
        return zyrNoMiningBase();
    return base->getElement(child, parent, relation);
}

short getExtend(ZYRMiningBase* base, ZYRTaxRelationSet& relations) {
    if (base == nullptr)
        return zyrNoMiningBase();
    return base->getExtend(relations);
}

short createElement(ZYRMiningBase* base, ZYRMiningClass* object) {
    if (base == nullptr)
        return zyrNoMiningBase();
    if (object == nullptr)
        return 0;
    return base->createElement(*object);
}

short deleteElement(ZYRMiningBase* base, ZYRMiningClass* object) {
    if (base == nullptr)
        return zyrNoMiningBase();
    if (object == nullptr)
        return 0;
    return base->deleteElement(*object);
}

void ZYRAddRunningSettings(ZYRMiningBase& base, ZYRSettings* settings) {
    if (settings != nullptr)
        base.ivRunningSettings.push_back(settings);
}

void ZYRRemoveRunningSettings(ZYRMiningBase& base, ZYRSettings* settings) {
    auto found = std::find(base.ivRunningSettings.begin(), base.ivRunningSettings.end(), settings);
    if (settings != nullptr && found != base.ivRunningSettings.end())
        base.ivRunningSettings.erase(found);
}

void ZYRAddUsedSettingsFile(ZYRMiningBase& base, std::string fileName) {
    if (!fileName.empty())
        base.ivUsedSettingsFiles.insert(fileName);
}

void ZYRAddDeletedRemoteJob(ZYRMiningBase& base, ZYRRemoteJob* job) {
    if (job != nullptr)
        base.ivDeletedRemoteJobs.insert(job);
}

// A name is queued once: two removals could otherwise hit a result number
// that another process was given in between.
void ZYRAddDeletedResultFile(ZYRMiningBase& base, int kind, std::string fileName) {
    if (fileName.empty())
        return;
    std::vector<std::string>& list =
        kind == 0 ? base.ivDeletedResultFiles : base.ivDeletedResultFileSets;
    if (std::find(list.begin(), list.end(), fileName) == list.end())
        list.push_back(fileName);
}

void ZYRAddComputedFieldObjectNamePair(ZYRMiningBase& base, ZYRComputedFieldObjectNamePair pair) {
    base.ivComputedFieldPairs.push_back(pair);
}

void ZYRAddFieldNmpNamePair(ZYRMiningBase& base, ZYRFieldNmpNamePair& pair) {
    base.ivFieldNmpPairs.push_back(pair);
}

std::string ZYRMiningBaseName(ZYRMiningBase* base) {
    return base != nullptr ? base->getName() : std::string();
}

short ZYRQueryPortState(ZYRMiningBase* base, ZYR_PortState& state) {
    if (base == nullptr)
        return zyrNoMiningBase();
    state = base->ivPortState;
    return 0;
}

short ZYRQueryPermission(ZYRMiningBase* base, ZYR_Permission& permission) {
    if (base == nullptr)
        return zyrNoMiningBase();
    permission = base->queryPermission();
    return 0;
}

short ZYRQueryLoadState(ZYRMiningBase* base, int& loadState) {
    if (base == nullptr)
        return zyrNoMiningBase();
    loadState = base->queryLoadState();
    return 0;
}

short ZYRGetPortParms(ZYRMiningBase* base, std::string& directory, std::string& fileName) {
    if (base == nullptr)
        return zyrNoMiningBase();
    directory = base->ivPortDirectory;
    fileName = base->ivPortFileName;
    return 0;
}

short ZYRGetDesInFile(ZYRMiningBase* base, ZYRIFStream*& stream) {
    if (base == nullptr)
        return zyrNoMiningBase();
    stream = base->pivDesInFile;
    return 0;
}

short ZYRGetDesOutFile(ZYRMiningBase* base, ZYROFStream*& stream) {
    if (base == nullptr)
        return zyrNoMiningBase();
    stream = base->pivDesOutFile;
    return 0;
}

short ZYRGetReclenAdapter(ZYRMiningBase* base, long& adapter) {
    if (base == nullptr)
        return zyrNoMiningBase();
    adapter = base->ivReclenAdapter;
    return 0;
}

short ZYRGetProcIdentifier(ZYRMiningBase* base, std::string& identifier) {
    if (base == nullptr)
        return zyrNoMiningBase();
    identifier = base->ivProcIdentifier;
    return 0;
}

short ZYRSetChangeBit(ZYRMiningBase* base) {
    if (base == nullptr)
        return zyrNoMiningBase();
    base->ivChangeBit = 1;
    return 0;
}

int ZYRGetMclIndex(ZYRMiningBase* base, ZYR_MiningClass cls) {
    if (base == nullptr)
        return -2;
    return ZYRMiningBase::getMclIndex(cls);
}

short ZYRCreateElementWithName(ZYRMiningBase* base, ZYRMiningClass& object, ZYR_PortState state) {
    if (base == nullptr)
        return zyrNoMiningBase();
    short rc = base->createElement(object);
    if (rc >= 0 || state != ZYR_PortImport ||
        object.getClassType() == ZYRMiningClass::cvTaxonomyRelationClass)
        return rc;
    if (numberOf(ZYRBase::pcvException) != cvNameTaken)
        return rc;
    const std::string baseName = object.ivName;
    for (long k = 1;; ++k) {
        object.ivName = baseName + "_" + std::to_string(k);
        rc = base->createElement(object);
        if (rc >= 0 || numberOf(ZYRBase::pcvException) != cvNameTaken)
            return rc;
    }
}

short ZYRSaveInString(ZYRMiningBase* base, const ZYRObjectSet* sets,
                      const ZYRTaxRelationSet& relations, std::string& text) {
    if (base == nullptr)
        return zyrNoMiningBase();
    return base->saveInString(sets, relations, text);
}
