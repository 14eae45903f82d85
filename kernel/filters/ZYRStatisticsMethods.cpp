// ZYRStatisticsMethods: the per-record and per-pass statistics work of the
// statistics filter, and the exchanges of the statistics between tasks.
#include "kernel/filters/ZYRStatisticsMethods.h"

#include "kernel/base/ZYRMsg.h"

#include <memory>

namespace {

// A list that does not exist counts as empty, so loops over it simply do not run.
template <class T> long countOf(const ZYRArray<T>* list) {
    return list != nullptr ? list->numberOfElements() : 0;
}

} // namespace

ZYRStatisticsMethods::ZYRStatisticsMethods() = default;

// Only the two lists are owned; the fields they point to are left alone.
ZYRStatisticsMethods::~ZYRStatisticsMethods() {
    delete pivContFields;
    delete pivDiscrFields;
}

// The loops over records work on these cached pointers and counts, not on the lists. Run this
// after every change to a list, because adding an element can move the storage and removing one
// leaves the count too high.
void ZYRStatisticsMethods::refreshCaches() {
    pivContView = pivContFields != nullptr ? pivContFields->array() : nullptr;
    ivNbContFields = countOf(pivContFields);
    pivDiscrView = pivDiscrFields != nullptr ? pivDiscrFields->array() : nullptr;
    ivNbDiscrFields = countOf(pivDiscrFields);
}

// Takes ownership of both lists and deletes the ones held before. Passing a list that is already
// held keeps it, and passing null leaves an empty list in its place.
void ZYRStatisticsMethods::defineStatsFields(ZYRArray<ZYRNumericField*>* continuous,
                                             ZYRArray<ZYRField*>* discrete) {
    if (continuous != pivContFields) {
        delete pivContFields;
        pivContFields = continuous;
    }
    if (discrete != pivDiscrFields) {
        delete pivDiscrFields;
        pivDiscrFields = discrete;
    }
    // Fields that switch to continuous treatment are appended later on.
    if (pivContFields == nullptr) {
        pivContFields = new ZYRArray<ZYRNumericField*>(nullptr, 2);
    }
    if (pivDiscrFields == nullptr) {
        pivDiscrFields = new ZYRArray<ZYRField*>(nullptr, 2);
    }
    ivFieldsDefined = 1;
    refreshCaches();
}

void ZYRStatisticsMethods::initStatistics() {
    if (!ivWithStatistics) {
        return;
    }
    if (ivNbContFields == 0 && ivNbDiscrFields == 0) {
        // With no field to work on, statistics are switched off, which turns the per-record and
        // per-pass calls into no-ops.
        ivWithStatistics = 0;
        return;
    }
    ivPassCounter = 0;
    ivComplete = 0;
    // If the fields are already initialized they keep what they have gathered; only the pass state
    // above starts again.
    if (!ivStatsAreInitialized) {
        for (long k = 0; k < ivNbContFields; ++k) {
            pivContView[k]->initStatistics();
        }
        for (long k = 0; k < ivNbDiscrFields; ++k) {
            pivDiscrView[k]->initStatistics();
        }
    }
}

// Called once per record. The first pass feeds both lists; later passes feed only the continuous
// fields, through their second update, until gatherStats marks the work complete.
void ZYRStatisticsMethods::updateStatistics() {
    if (!ivWithStatistics || ivComplete) {
        return;
    }
    if (ivPassCounter > 0) {
        for (long k = 0; k < ivNbContFields; ++k) {
            pivContView[k]->updateContStatistics2();
        }
        return;
    }
    // The continuous fields must come first. A field that switches below is appended to this list,
    // and with the loops reversed it would get a second update for the same record.
    for (long k = 0; k < ivNbContFields; ++k) {
        pivContView[k]->updateContStatistics();
    }
    long k = 0;
    while (k < ivNbDiscrFields) {
        ZYRField* field = pivDiscrView[k];
        int changed = 0;
        field->updateDiscrStatistics(changed);
        if (changed) {
            // The field behind it moves into this position and is updated
            // for the same record.
            pivDiscrFields->removeAtPosition(k);
            pivContFields->addAsLast(field->castNumeric());
            // The loop condition reads the cached count, so it has to be refreshed at once. With
            // three fields and a switch at k = 1, the count drops to 2 and k stays 1 for the
            // former third field.
            refreshCaches();
            continue;
        }
        ++k;
    }
}

// Called at the end of each pass. The first call completes the first-pass statistics of all
// fields; discrete fields need nothing further, so without continuous fields the work ends there.
void ZYRStatisticsMethods::gatherStats() {
    if (!ivWithStatistics || ivComplete) {
        return;
    }
    ++ivPassCounter;
    if (ivPassCounter == 1) {
        for (long k = 0; k < ivNbContFields; ++k) {
            pivContView[k]->completeContStatistics();
        }
        for (long k = 0; k < ivNbDiscrFields; ++k) {
            pivDiscrView[k]->completeDiscrStatistics();
        }
    }
    if (ivNbContFields == 0) {
        ivComplete = 1;
        return;
    }
    if (ivPassCounter > 1) {
        int all = 1;
        // The loop does not stop at the first unfinished field, since each one must close its
        // pass. If one of two fields returns 1 and the other 0, ivComplete stays 0 and another
        // pass follows.
        for (long k = 0; k < ivNbContFields; ++k) {
            if (pivContView[k]->completeContStatistics2() != 1) {
                all = 0;
            }
        }
        ivComplete = all;
    }
}

int ZYRStatisticsMethods::completeStatsInNextPass() const {
    if (ivPassCounter > 0) {
        return 1;
    }
    for (long k = 0; k < ivNbDiscrFields; ++k) {
        // A numeric field in the discrete list may still switch to continuous during the pass, so
        // completion cannot be promised.
        if (pivDiscrView[k]->getFieldType() == ZYR_FT_NUMERIC) {
            return 0;
        }
    }
    if (ivNbContFields == 0) {
        return 1;
    }
    for (long k = 0; k < ivNbContFields; ++k) {
        const ZYRContinuousStatistics* s = pivContView[k]->getContinuousStatistics();
        // A continuous field without a statistics object counts as not ready, like one whose
        // frequencies are not taken in the first pass.
        if (s == nullptr || !s->isFreqInFirstPass()) {
            return 0;
        }
    }
    return 1;
}

// The caller owns the returned copy and may change it without touching the filter's list, but the
// fields in it are shared. Null means that no list exists yet.
ZYRArray<ZYRNumericField*>* ZYRStatisticsMethods::getContStatisticsFields() const {
    return pivContFields != nullptr ? new ZYRArray<ZYRNumericField*>(*pivContFields) : nullptr;
}

ZYRArray<ZYRField*>* ZYRStatisticsMethods::getDiscrStatisticsFields() const {
    return pivDiscrFields != nullptr ? new ZYRArray<ZYRField*>(*pivDiscrFields) : nullptr;
}

// The field must not be null and should not be in the list yet, as no duplicate check is made.
void ZYRStatisticsMethods::appendToContinuous(ZYRNumericField* field) {
    if (pivContFields == nullptr) {
        pivContFields = new ZYRArray<ZYRNumericField*>(nullptr, 2);
    }
    pivContFields->addAsLast(field);
    const ZYRContinuousStatistics* s = field->getContinuousStatistics();
    // A newcomer with unfinished statistics reopens completed work; otherwise updateStatistics and
    // gatherStats would return at once and never finish it.
    if (ivComplete == 1 && s != nullptr && !s->isComplete()) {
        ivComplete = 0;
    }
    refreshCaches();
}

short ZYRStatisticsMethods::stateChangedToCont(ZYRNumericField* field) {
    if (pivDiscrFields != nullptr) {
        // find gives a negative position for an absent field, which is then still appended. The
        // caches are stale between the removal and the refresh at the end of appendToContinuous.
        long k = pivDiscrFields->find(field);
        if (k >= 0) {
            pivDiscrFields->removeAtPosition(k);
        }
    }
    appendToContinuous(field);
    return 0;
}

void ZYRStatisticsMethods::cleanupChangesToCont() {
    long k = 0;
    // The count is taken from the list itself on each turn, so it follows the removals, and k
    // advances only when nothing was removed.
    while (k < countOf(pivDiscrFields)) {
        ZYRField* field = pivDiscrFields->get(k);
        if (field != nullptr && field->getFieldType() == ZYR_FT_CONTINUOUS) {
            pivDiscrFields->removeAtPosition(k);
            appendToContinuous(field->castNumeric());
            continue;
        }
        ++k;
    }
    refreshCaches();
}

short ZYRStatisticsMethods::updateStatsFields(ZYRFieldsStatistics* merged) {
    if (merged == nullptr) {
        return ZYRMsg::exception(-2, 0, 2057);
    }
    short rc = merged->updateFields(pivContFields, pivDiscrFields);
    if (rc < 0) {
        return rc;
    }
    // Merged statistics can turn a discrete field into a continuous one, so the lists are brought
    // in line with the field types. After a failed update they stay as they were.
    cleanupChangesToCont();
    return rc;
}

// --- Exchanges ---------------------------------------------------------------
// Each builds its object from the lists even when that fails: the failed
// object still takes part in the collective steps and makes every task fail.

ZYRFieldsStatistics* ZYRStatisticsMethods::allgatherMergeStats(int taskId, int nTasks, int pass) {
    short rc = 0;
    ZYRFieldsStatistics own(rc, pivContFields, pivDiscrFields);
    // The local object only contributes this task's share and ends with the call; what the caller
    // gets is the separate merged object.
    return ZYRFieldsStatistics::allgatherMergeStatsNew(&own, taskId, nTasks, pass);
}

short ZYRStatisticsMethods::sendStatsToMaster(int root) {
    short rc = 0;
    ZYRFieldsStatistics own(rc, pivContFields, pivDiscrFields);
    return own.sendStatsToMaster(root);
}

ZYRFieldsStatistics* ZYRStatisticsMethods::receiveMergedStats(int root) {
    return ZYRFieldsStatistics::receiveMergedStats(root);
}

short ZYRStatisticsMethods::broadcastMergedStats(int root, ZYRFieldsStatistics* merged) {
    if (merged != nullptr) {
        return merged->broadcastMergedStats(root);
    }
    // Nothing was merged: the root still takes part, sending nothing.
    ZYRFieldsStatistics none;
    return none.broadcastMergedStats(root);
}

ZYRFieldsStatistics* ZYRStatisticsMethods::gatherMergeStatsFromSlaves(int root, int nSlaves,
                                                                      int pass) {
    short rc = 0;
    // Created on the heap because this object collects the merged statistics and becomes the
    // result, which the caller must delete. If the gathering fails it is deleted here and null is
    // returned.
    auto* own = new ZYRFieldsStatistics(rc, pivContFields, pivDiscrFields);
    rc = own->gatherMergeStatsFromSlaves(root, nSlaves, pass);
    if (rc < 0) {
        delete own;
        return nullptr;
    }
    return own;
}
