// ZYRDBasicPartition: one partition of a statistics result (a cluster, a
// region, a split-field value, a histogram bucket) with one statistics
// record per field of its result: entry k of the discrete list belongs to
// discrete field k, entry k of the continuous list to continuous field k,
// and a continuous entry has the buckets of the field's own statistics.
//
// A partition registers with its result when it is constructed successfully
// and unregisters when it is destroyed; the result destroys the partitions
// it still holds. The clusters, regions and partitions of the derived
// results derive from it.
#ifndef ZYR_KERNEL_RESULTS_ZYRDBASICPARTITION_H
#define ZYR_KERNEL_RESULTS_ZYRDBASICPARTITION_H

#include "kernel/base/ZYRArray.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"

class ZYRDBasicDescrStatsResult;

class ZYRDBasicPartition {
public:
    // No owner, no name, no statistics.
    ZYRDBasicPartition();
    // Empty statistics with the buckets of the owner's fields. rc 0, or 2069
    // (no owner) or 2116 (owner not bound to its fields); the partition is
    // then not registered.
    ZYRDBasicPartition(short& rc, const char* name, ZYRDBasicDescrStatsResult* owner);
    // Copies of the given statistics, checked against the owner's fields
    // (2026, 2069, 2070 to 2075). After an error the partition is not
    // registered and the caller destroys it.
    ZYRDBasicPartition(short& rc, const char* name, ZYRDBasicDescrStatsResult* owner,
                       const ZYRArray<ZYRContinuousStatistics*>* continuous,
                       const ZYRArray<ZYRDiscreteStatistics*>* discrete);
    virtual ~ZYRDBasicPartition();
    ZYRDBasicPartition(const ZYRDBasicPartition&) = delete;
    ZYRDBasicPartition& operator=(const ZYRDBasicPartition&) = delete;

    // Replaces the name (null clears it).
    void updateName(const char* name);
    // Adds the current record of the owner's fields.
    void updateStatistics();
    // Marks the discrete statistics complete and completes the continuous.
    void completeStatistics();
    // The record count: the largest total of its statistics; 0 without.
    long getFrequency() const;

    const char* getName() const { return pivName; }
    ZYRDBasicDescrStatsResult* getResult() const { return pivResult; }
    const ZYRArray<ZYRDiscreteStatistics*>* getDiscreteStatistics() const {
        return pivDiscrStatistics;
    }
    const ZYRArray<ZYRContinuousStatistics*>* getContinuousStatistics() const {
        return pivContStatistics;
    }
    ZYRDiscreteStatistics* getDiscreteStatistics(long k) const;
    ZYRContinuousStatistics* getContinuousStatistics(long k) const;

protected:
    ZYRDBasicDescrStatsResult* pivResult = nullptr;
    char* pivName = nullptr;
    ZYRArray<ZYRDiscreteStatistics*>* pivDiscrStatistics = nullptr;
    ZYRArray<ZYRContinuousStatistics*>* pivContStatistics = nullptr;

private:
    void registerWithOwner();
    short checkGiven(const ZYRArray<ZYRContinuousStatistics*>* continuous,
                     const ZYRArray<ZYRDiscreteStatistics*>* discrete);
};

#endif
