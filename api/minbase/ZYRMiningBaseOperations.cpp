// Operations on a mining base as a whole: creating it, reading its
// identity, renaming it and changing its comment in the registry, deleting
// it with everything that belongs to it, and collecting its results.
#include "api/minbase/ZYRMiningBase.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRLockFile.h"
#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRSettings.h"
#include "api/minbase/ZYRMiningBaseInternal.h"
#include "api/results/ZYRResult.h"
#include "api/results/ZYRResultSet.h"

#include <exception>
#include <new>

using namespace zyrmnb;

short ZYRMiningBase::createObject(std::string name, std::string comment, ZYRMiningBase*& base) {
    short rc = 0;
    base = new (std::nothrow) ZYRMiningBase(rc, name, comment);
    if (base == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (rc < 0) {
        delete base;
        base = nullptr;
    }
    return rc;
}

short ZYRMiningBase::createObject(std::string name, ZYRMiningBase*& base) {
    short rc = 0;
    base = new (std::nothrow) ZYRMiningBase(rc, name);
    if (base == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (rc < 0) {
        delete base;
        base = nullptr;
    }
    return rc;
}

short ZYRMiningBase::get(std::string& name, std::string& comment, ZYR_Permission& permission,
                         ZYRTimeStamp& created, ZYRTimeStamp& changed) const {
    name = ivName;
    comment = ivComment.getText();
    permission = ivPermission;
    created = ivCreated;
    changed = ivUpdated;
    return 0;
}

short ZYRMiningBase::get(std::string& name) const {
    name = ivName;
    return 0;
}

namespace {

// The rename and comment change shared by both forms of update.
short renameInRegistry(ZYRMiningBase& base, const std::string& name, const std::string* comment,
                       ZYRMiningBaseFile& entry, std::string& baseName, short& state,
                       int& changeBit) {
    std::string registry, locked;
    short rc = mnbPath(cvRegistryName, registry);
    if (rc < 0)
        return rc;
    rc = ZYRLockFile(registry, ZYRBase::cvHostName, locked, ZYRBase::pcvException);
    if (rc < 0)
        return rc;
    ZYRMiningBase::cvLockedByThisUser = 1;
    auto unlock = [&registry]() {
        ZYRException* own = nullptr;
        ZYRUnlockFile(registry, ZYRBase::cvHostName, own);
        ZYRException::clear(own);
        ZYRMiningBase::cvLockedByThisUser = 0;
    };
    short warning = 0;
    try {
        rc = ZYRMiningBase::loadMiningBaseFilesKeySet();
        if (rc != 0) {
            unlock();
            return rc;
        }
        if (name != baseName && ZYRMiningBase::cvMiningBaseFiles.count(name) != 0) {
            rc = assignException(ZYRBase::pcvException, -1, cvBaseExists, name);
        } else {
            ZYRMiningBaseFile old;
            old.name = entry.name;
            rc = ZYRMiningBase::deleteElement(old);
            if (rc < 0) {
                state = rc;
            } else {
                warning = rc;
                changeBit = 1;
                if (name != baseName) {
                    baseName = name;
                    entry.name = name;
                }
                if (comment != nullptr) {
                    entry.comment.set(*comment);
                    base.setComment(*comment);
                }
                rc = ZYRMiningBase::createElement(entry);
                if (rc == 0)
                    rc = ZYRMiningBase::writeToMiningBasesFile(locked);
                state = rc;
            }
        }
    } catch (const std::exception& e) {
        rc = assignException(ZYRBase::pcvException, -3, &e);
    }
    unlock();
    return rc == 0 ? warning : rc;
}

} // namespace

short ZYRMiningBase::update(std::string name, std::string comment) {
    const short rc = checkName(name);
    if (rc < 0)
        return rc;
    if (ivPermission != 1)
        return assignException(pcvException, -2, cvReadOnlyUpdate, ivName);
    if (name == ivName && comment == ivRegistryEntry.comment.getText())
        return rc;
    if (name == cvRegistryMarker)
        return assignException(pcvException, -1, cvReservedName, name);
    return renameInRegistry(*this, name, &comment, ivRegistryEntry, ivName, ivState, ivChangeBit);
}

short ZYRMiningBase::update(std::string name) {
    const short rc = checkName(name);
    if (rc < 0)
        return rc;
    if (ivPermission != 1)
        return assignException(pcvException, -2, cvReadOnlyUpdate, ivName);
    if (name == ivName)
        return rc;
    if (name == cvRegistryMarker)
        return assignException(pcvException, -1, cvReservedName, name);
    return renameInRegistry(*this, name, nullptr, ivRegistryEntry, ivName, ivState, ivChangeBit);
}

short ZYRMiningBase::deleteObject() {
    if (ivState < 0)
        return assignException(pcvException, -2, cvUnusable);
    if (ivPermission == 0)
        return assignException(pcvException, -2, cvReadOnlyDelete, ivName);
    const short rc = deleteMiningBase();
    {
        FirstFailure keep;
        destroyObjects(true);
        if (rc < 0) {
            // The file and the entry may still be there and name the result
            // files and jobs: keep those.
            dropDeletions();
        } else {
            workOffDeletions(true);
        }
    }
    delete this;
    return rc;
}

std::vector<ZYRResult*> ZYRMiningBase::getAllResults() {
    std::vector<ZYRResult*> results;
    for (const auto& [key, object] : ivSlots[getMclIndex(ZYRResult::cvMiningClass)])
        results.push_back(static_cast<ZYRResult*>(object));
    for (const auto& [key, object] : ivSlots[getMclIndex(ZYRResultSet::cvMiningClass)])
        for (const auto& [name, result] : static_cast<ZYRResultSet*>(object)->getResults())
            results.push_back(result);
    for (int slot = 1; slot <= cvMaxMiningClass; ++slot) {
        const ZYR_MiningClass cls = cvMclTypes[slot];
        if (!((cls >= 8 && cls <= 40) || cls == 44))
            continue;
        for (const auto& [key, object] : ivSlots[slot]) {
            ZYRResult* own = static_cast<ZYRSettings*>(object)->getResultPointer();
            if (own != nullptr && !own->getFileName().empty())
                results.push_back(own);
        }
    }
    return results;
}
