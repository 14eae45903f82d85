// ZYRStatisticsMethods: field statistics collected while records pass, pass
// by pass, and their exchange between the tasks of an MPI run.
//
// The statistics input filter runs it on its records; a program can also
// drive it itself (updateStatistics per record, gatherStats at the end of a
// pass). The first pass collects counts, extremes, sums, the values of
// discrete fields and the buckets of histograms whose limits are known;
// histograms whose buckets depend on the data collect them in a second pass,
// and once more when a bucket configuration changed meanwhile. A numeric
// field of type "num" that shows too many distinct values switches from the
// discrete to the continuous list during the first pass.
//
// The lists are owned, the fields in them belong to the input. At the end of
// a pass in an MPI run the tasks exchange their statistics (every task
// allgatherMergeStats, or the root gatherMergeStatsFromSlaves and
// broadcastMergedStats while every other task sendStatsToMaster and
// receiveMergedStats), then every task copies the merged statistics into its
// fields with updateStatsFields and deletes the merged object.
#ifndef ZYR_KERNEL_INPUT_ZYRSTATISTICSMETHODS_H
#define ZYR_KERNEL_INPUT_ZYRSTATISTICSMETHODS_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/stats/ZYRFieldsStatistics.h"

class ZYRStatisticsMethods {
public:
    ZYRStatisticsMethods();
    virtual ~ZYRStatisticsMethods();
    ZYRStatisticsMethods(const ZYRStatisticsMethods&) = delete;
    ZYRStatisticsMethods& operator=(const ZYRStatisticsMethods&) = delete;

    // Per record: nothing when statistics are off or complete.
    void updateStatistics();
    // End of a pass: completes what the pass produced and decides whether
    // the statistics are complete.
    void gatherStats();
    // Start of the passes: statistics off without fields; else the pass
    // counter and complete start again and, unless the caller prepared them,
    // every field gets fresh statistics.
    void initStatistics();
    // The lists are taken over (the old ones deleted).
    void defineStatsFields(ZYRArray<ZYRNumericField*>* continuous, ZYRArray<ZYRField*>* discrete);
    void setStatsAreInitialized(int flag) { ivStatsAreInitialized = flag; }
    // 1 when the statistics will be complete at the end of the next pass.
    int completeStatsInNextPass() const;
    // New copies of the lists (the caller's; not the fields), or null.
    ZYRArray<ZYRNumericField*>* getContStatisticsFields() const;
    ZYRArray<ZYRField*>* getDiscrStatisticsFields() const;
    // The field, now continuous, leaves the discrete list for the end of the
    // continuous list. 0.
    short stateChangedToCont(ZYRNumericField* field);
    // Every discrete field that is now continuous moves likewise.
    void cleanupChangesToCont();
    // Copies merged statistics into the fields; the fields switched to
    // continuous move to the continuous list.
    short updateStatsFields(ZYRFieldsStatistics* merged);

    // Exchanges (see ZYRFieldsStatistics); the objects returned are the
    // caller's, null after a failure (the caller then keeps its local
    // statistics).
    ZYRFieldsStatistics* allgatherMergeStats(int taskId, int nTasks, int pass);
    short sendStatsToMaster(int root);
    ZYRFieldsStatistics* receiveMergedStats(int root);
    short broadcastMergedStats(int root, ZYRFieldsStatistics* merged);
    ZYRFieldsStatistics* gatherMergeStatsFromSlaves(int root, int nSlaves, int pass);

    int isWithStatistics() const { return ivWithStatistics; }
    int areFieldsDefined() const { return ivFieldsDefined; }
    int isComplete() const { return ivComplete; }
    long getPassCounter() const { return ivPassCounter; }
    const ZYRArray<ZYRNumericField*>* continuousStatisticsFields() const { return pivContFields; }
    const ZYRArray<ZYRField*>* discreteStatisticsFields() const { return pivDiscrFields; }

protected:
    // Refreshes the cached storage pointers and counts of the lists.
    void refreshCaches();
    // Appends a switched field to the continuous list; complete drops to 0
    // when its continuous statistics still need a pass.
    void appendToContinuous(ZYRNumericField* field);

    int ivWithStatistics = 1;
    int ivFieldsDefined = 0;
    ZYRArray<ZYRNumericField*>* pivContFields = nullptr;
    ZYRNumericField** pivContView = nullptr;
    long ivNbContFields = 0;
    ZYRArray<ZYRField*>* pivDiscrFields = nullptr;
    ZYRField** pivDiscrView = nullptr;
    long ivNbDiscrFields = 0;
    int ivStatsAreInitialized = 0;
    int ivComplete = 0;
    long ivPassCounter = 0;
};

#endif
