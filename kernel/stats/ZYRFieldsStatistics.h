// ZYRFieldsStatistics: the statistics of a whole set of fields, taken out of
// one task's live fields so that they can travel as a text buffer to the
// other tasks of an MPI run, be merged with theirs, and be copied back into
// every task's fields. Every task then goes on with the statistics of the
// whole input instead of those of its own partition.
//
// It is a thin owner of a statistics result (ZYRDBasicDescrStatsResult),
// whose discrete and continuous field lists and continuous indicator list
// (here: one first-pass flag per continuous field, parallel to the list)
// carry the statistics, and whose body text is the exchange buffer. A result
// built from live fields refers to those fields; one read from a buffer owns
// new fields. Fields are matched by position while merging and by name when
// the statistics are copied back.
//
// The exchanges are collective over all tasks. Every task takes part in
// every collective step even when its own part failed (it then sends
// nothing), and every exchange ends with the kernel-wide status agreement,
// so either all tasks get the merged statistics or all get the failure. In
// the serial build the exchanges answer null or -2 without a message.
#ifndef ZYR_KERNEL_STATS_ZYRFIELDSSTATISTICS_H
#define ZYR_KERNEL_STATS_ZYRFIELDSSTATISTICS_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"

class ZYRDBasicDescrStatsResult;

class ZYRFieldsStatistics {
public:
    // No statistics.
    ZYRFieldsStatistics();
    // From live fields (the fields stay the caller's). rc is the result's
    // initialize code; after a failure the object holds no statistics.
    ZYRFieldsStatistics(short& rc, const ZYRArray<ZYRNumericField*>* numericFields,
                        const ZYRArray<ZYRField*>* fields);
    // From an exchange buffer; after a failure the object holds none.
    ZYRFieldsStatistics(short& rc, const char* buffer);
    ~ZYRFieldsStatistics();
    ZYRFieldsStatistics(const ZYRFieldsStatistics&) = delete;
    ZYRFieldsStatistics& operator=(const ZYRFieldsStatistics&) = delete;

    short loadFromBuffer(const char* buffer);
    // Without statistics: no buffer, length 0, 0.
    short saveToBuffer(char*& buffer, long& length) const;

    long numberOfContinuousFields() const;
    long numberOfDiscreteFields() const;
    const ZYRArray<ZYRNumericField*>* getContinuousFields() const;
    const ZYRArray<ZYRField*>* getDiscreteFields() const;
    // The first-pass flags, parallel to the continuous fields.
    const ZYRArray<long>* getContinuousFlags() const;
    int hasStatistics() const { return pivResult != nullptr ? 1 : 0; }
    // The code of a construction that failed (0 otherwise). An exchange of
    // an object that could not be built fails on every task.
    short buildCode() const { return ivBuildRc; }

    // Adds the other's statistics; secondPass 0 is the merge after the first
    // pass (fields may switch from discrete to continuous treatment).
    short mergeWith(ZYRFieldsStatistics* other, int secondPass);
    // Each element in order; at the first failure the own statistics go.
    short merge(const ZYRArray<ZYRFieldsStatistics*>* others, int secondPass);
    // Switches to continuous the discrete fields the other treats so, at the
    // same positions of the continuous lists.
    void moveToContinuous(ZYRFieldsStatistics& other);

    // Copies the statistics into the live fields of the same names.
    short updateFields(const ZYRArray<ZYRField*>* fields);
    short updateFields(const ZYRArray<ZYRNumericField*>* numericFields,
                       const ZYRArray<ZYRField*>* fields);
    // The copy; the fields matched are taken out of the list.
    short updateFields2(ZYRArray<ZYRField*>* fields);

    // --- Exchanges between tasks ----------------------------------------
    // pass 1 after the first pass, 2 after the second (the second-pass merge).
    // On the root: the merged statistics of all other tasks (the caller's),
    // or null.
    static ZYRFieldsStatistics* gatherMergeOtherStats(int root, int nTasks, int pass);
    static ZYRFieldsStatistics* gatherMergeNewStatsFromSlaves(int root, int nSlaves, int pass);
    // On the root: merges the other tasks' statistics into this object. 0,
    // -2 when nothing came, or the failing code.
    short gatherMergeStatsFromSlaves(int root, int nSlaves, int pass);
    // On every other task: the counterpart of the gather.
    short sendStatsToMaster(int root);
    // On the root: sends this object's statistics to every task.
    short broadcastMergedStats(int root);
    // On every other task: the counterpart of the broadcast (the caller's),
    // or null.
    static ZYRFieldsStatistics* receiveMergedStats(int root);
    // On every task: all tasks' statistics merged in rank order (the
    // caller's), or null. taskId is not used.
    static ZYRFieldsStatistics* allgatherMergeStatsNew(ZYRFieldsStatistics* own, int taskId,
                                                       int nTasks, int pass);
    // Reports 2185 with the task environment's code and the step.
    static short exceptionMessageMPI(int rc, int step);

    const ZYRDBasicDescrStatsResult* getResult() const { return pivResult; }

private:
    // The root's part of a gather: the other tasks' texts merged.
    static ZYRFieldsStatistics* gatherOnRoot(int root, int pass, short& rc);
    // Merges the texts of a gathered buffer (regions of the given lengths,
    // one a task; the task `skip` and empty regions are passed over) into a
    // new object; null with rc negative on a failure, null with rc 0 when
    // there was nothing.
    static ZYRFieldsStatistics* mergeRegions(const char* all, const int* lengths, int tasks,
                                             int skip, int pass, short& rc);

    ZYRDBasicDescrStatsResult* pivResult = nullptr;
    short ivBuildRc = 0;
};

#endif
