// Save-as: the mining base in memory becomes a new mining base with its own
// registry entry, file and result files, while the stored one it came from
// stays as it was last saved. Saving into a string: chosen objects as a
// mining-base text.
#include "api/minbase/ZYRMiningBase.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRLockFile.h"
#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYRRemoteSystemCall.h"
#include "api/core/ZYRSettings.h"
#include "api/minbase/ZYRMiningBaseInternal.h"
#include "api/results/ZYRResult.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "api/rules/ZYRItemCategory.h"

#include <clocale>
#include <exception>
#include <locale>
#include <sstream>

using namespace zyrmnb;

namespace {

// Gives the mining base in memory a new identity and writes it out there, or writes chosen objects
// into a string. saveAs checks the name, lets saveAsCommon create the new base and take over its
// entry, number and lock, then copies the result files and saves, in that order, so that the saved
// text names the copies. saveAsWithoutResults takes the same path with two slots emptied for its
// duration. A negative return is a failure, and its message goes to pcvException.
void forgetFile(ZYRResult* result) {
    result->setPending(1);
    result->setFileName("");
}

// saveInString casts by this answer without a further check, so the classes listed must be ones
// whose objects are ZYRSettings. Both ranges include their ends: 14 and 40 give true, 15 and 41
// false.
bool savesOwnResult(ZYR_MiningClass cls) {
    return (cls >= 8 && cls <= 14) || (cls >= 34 && cls <= 40) || cls == 44;
}

} // namespace

short ZYRMiningBase::saveAsCommon(std::string name, ZYRMiningBase*& newBase) {
    newBase = nullptr;
    short rc = ivComment.getText().empty() ? createObject(name, newBase)
                                           : createObject(name, ivComment.getText(), newBase);
    if (rc < 0)
        return rc;
    // The old file is unlocked while ivRegistryEntry still names it. A failed unlock is kept in rc
    // and skips the deletion below, but the take-over goes on.
    if (ivPermission == 1) {
        const short unlocked = ZYRUnlockFile(ivRegistryEntry.fileName, cvHostName, pcvException);
        if (unlocked < 0)
            rc = unlocked;
    }
    if (rc >= 0 && ivNewBase == 1 && ivFileId != 0)
        rc = deleteMiningBase();

    // From here on this object is the new base, even if rc is already negative: the caller then
    // gets a failure and the new name.
    ivRegistryEntry = newBase->ivRegistryEntry;
    ivName = newBase->ivName;
    ivPermission = 1;
    ivChangeBit = 0;
    ivFileId = newBase->ivFileId;
    // What was queued belongs to the stored base left behind, whose file
    // still names it: a leaked file is better than lost data.
    dropDeletions();

    // The settings are gathered first and reset afterwards, so a reset that changes
    // ivRunningSettings cannot upset the loop over it.
    std::vector<ZYRSettings*> takenOver;
    for (ZYRSettings* settings : ivRunningSettings) {
        ZYRRemoteJob* job = settings != nullptr ? settings->getRemoteJob() : nullptr;
        if (job != nullptr && job->getReleaseAtReset() == 0) {
            job->setCleanUp(0);
            takenOver.push_back(settings);
        }
    }
    for (ZYRSettings* settings : takenOver)
        settings->reset(-1, 1);
    return rc;
}

short ZYRMiningBase::copyResultFiles(const std::vector<ZYRResult*>& results) {
    const bool server = !cvHostName.empty();
    if (server) {
        // The job splits its arguments at white space: refuse such a name
        // before any job starts.
        for (ZYRResult* result : results)
            if (result->getPending() == 0 && zyrSplitsOnTheWire(result->getFileName()))
                return assignException(pcvException, -2, cvSplitsOnTheWire, result->getFileName());
    }
    for (ZYRResult* result : results) {
        if (result->getPending() != 0)
            continue;
        const std::string old = result->getFileName();
        ZYRException* own = nullptr;
        // A message from this check is dropped, since a missing file does not fail the save-as.
        // Only the answer 0 makes the result forget its file; a negative one goes on to the copy.
        const int exists = ZYRRemoteFileExists(old, cvHostName, own);
        ZYRException::clear(own);
        if (exists == 0) {
            forgetFile(result);
            continue;
        }
        std::string fresh;
        short rc = result->buildFileName(fresh);
        if (rc >= 0) {
            if (!server) {
                rc = ZYRCopyFile(old, fresh, pcvException);
            } else if (zyrSplitsOnTheWire(fresh)) {
                rc = assignException(pcvException, -2, cvSplitsOnTheWire, fresh);
            } else {
                long exitCode = 0;
                rc = ZYRRemoteSystemCall("zyrfilecopy", old + " " + fresh, cvHostName, exitCode,
                                         pcvException);
                // The job can run and still fail: rc 0 with exit code 1 becomes -3 here.
                if (rc >= 0 && exitCode != 0)
                    rc = assignException(pcvException, -3, 1004, fresh);
            }
        }
        if (rc < 0) {
            forgetFile(result);
            if (!fresh.empty()) {
                FirstFailure keep;
                // The partial copy is removed with own as the message holder, so the copy's error
                // stays the one reported. Results handled earlier keep their new names.
                ZYRRemoveRemoteFile(fresh, cvHostName, own);
                ZYRException::clear(own);
            }
            return rc;
        }
        result->setFileName(fresh);
    }
    return 0;
}

short ZYRMiningBase::saveAs(std::string name) {
    short rc = checkName(name);
    if (rc < 0)
        return rc;
    // Read before saveAsCommon, because the question is about the base left behind. Without a
    // stored file naming the old result files, they can simply stay with this object, and no copy
    // is made.
    const int neverSaved = ivNewBase;
    ZYRMiningBase* newBase = nullptr;
    rc = saveAsCommon(name, newBase);
    if (rc >= 0) {
        std::vector<ZYRResult*> results;
        try {
            results = getAllResults();
        } catch (const std::exception& e) {
            rc = assignException(pcvException, -2, &e);
        }
        if (rc >= 0 && neverSaved != 1)
            rc = copyResultFiles(results);
        if (rc >= 0)
            rc = save();
    }
    // Stands outside the success branch because saveAsCommon can fail after it has created
    // newBase.
    if (newBase != nullptr) {
        // This object holds the new file's lock now.
        newBase->ivPermission = 0;
        FirstFailure keep;
        delete newBase;
    }
    return rc;
}

short ZYRMiningBase::saveAsWithoutResults(std::string name) {
    if (!ivRunningSettings.empty())
        return assignException(pcvException, -2, cvRunningSettings, ivName);
    ivPortState = ZYR_PortSaveAsWithoutResults;
    ZYRObjectSet& resultSlot = ivSlots[getMclIndex(ZYRResult::cvMiningClass)];
    ZYRObjectSet& setSlot = ivSlots[getMclIndex(41)];
    ZYRObjectSet results;
    ZYRObjectSet sets;
    // With both slots swapped out, saveAs works on a base that has no results or result sets. The
    // swap back comes before rc is looked at, so a failure leaves them in memory.
    results.swap(resultSlot);
    sets.swap(setSlot);
    short rc = saveAs(name);
    results.swap(resultSlot);
    sets.swap(setSlot);
    if (rc < 0) {
        ivPortState = ZYR_PortNormal;
        return rc;
    }
    while (!resultSlot.empty()) {
        const std::string key = resultSlot.begin()->first;
        ZYRMiningClass* result = resultSlot.begin()->second;
        delete result;
        // The entry is looked up again by its copied key, as the destructor may have removed it
        // already. Either way the slot shrinks and the loop ends.
        auto left = resultSlot.find(key);
        if (left != resultSlot.end() && left->second == result)
            resultSlot.erase(left);
    }
    while (!setSlot.empty() && rc >= 0) {
        const std::string key = setSlot.begin()->first;
        ZYRMiningClass* set = setSlot.begin()->second;
        rc = set->deleteObject();
        auto left = setSlot.find(key);
        if (left != setSlot.end() && left->second == set) {
            setSlot.erase(left);
            if (rc < 0)
                delete set;
        }
    }
    ivPortState = ZYR_PortNormal;
    return rc;
}

short ZYRMiningBase::saveInString(const ZYRObjectSet* sets, const ZYRTaxRelationSet& relations,
                                  std::string& text) {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // pointer. The setting is process-wide, so it is put back before the return.
    const std::string saved = current != nullptr ? current : "C";
    std::setlocale(LC_NUMERIC, "C");
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << cvCurrentVersion << '\n';
    short rc = 0;
    const int relationSlot = getMclIndex(ZYRMiningClass::cvTaxonomyRelationClass);
    for (int slot = 1; slot < cvNumberOfSlots && rc >= 0; ++slot) {
        const ZYR_MiningClass cls = cvMclTypes[slot];
        // Relations come in their own container, so their count is taken there and
        // sets[relationSlot] is ignored.
        const size_t count = slot == relationSlot ? relations.size() : sets[slot].size();
        if (count == 0)
            continue;
        out << cls << '\n' << count << '\n';
        if (cls == ZYRItemCategory::cvMiningClass)
            out << ZYRItemCategory::cvCounter << '\n';
        if (slot == relationSlot) {
            for (const auto& [key, relation] : relations)
                if ((rc = relation->save(out)) < 0)
                    break;
            continue;
        }
        for (const auto& [key, object] : sets[slot]) {
            // Saving clears a result's pending flag; a text is no save.
            ZYRResult* result = nullptr;
            if (savesOwnResult(cls))
                result = static_cast<ZYRSettings*>(object)->getResultPointer();
            else if (cls == ZYRResult::cvMiningClass)
                result = static_cast<ZYRResult*>(object);
            const int pending = result != nullptr ? result->getPending() : 0;
            rc = object->save(out);
            if (result != nullptr)
                result->setPending(pending);
            if (rc < 0)
                break;
        }
    }
    text = out.str();
    std::setlocale(LC_NUMERIC, saved.c_str());
    // A warning, a positive rc, is returned as 0. On failure text still receives what was written
    // up to then.
    return rc < 0 ? rc : 0;
}
