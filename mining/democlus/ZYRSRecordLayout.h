// ZYRSRecordLayout: one global numbering of the records of all tasks of a
// parallel clustering run, derived on every task from the same table of
// record counts. Global and local record numbers start at 1.
//
// Striped layout: the tasks with records take turns with stripes of
// `Nstripe` records. It is used only when the counts are exactly such a deal
// and fit the pattern the sampling reader walks; otherwise (and for a stripe
// width of 0 or below) the records are numbered task after task.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSRECORDLAYOUT_H
#define ZYR_MINING_DEMOCLUS_ZYRSRECORDLAYOUT_H

#include <cstddef>
#include <cstdint>
#include <vector>

class ZYRSRecordLayout {
public:
    // Record counts on the wire: one big-endian int32 per count, the first
    // one of task `firstTask`. A count outside 0 ... 2^31 - 1 reports 3149
    // (task, count) before anything is written.
    static short packCounts(const std::vector<int64_t>& counts, int firstTask,
                            std::vector<char>& out);
    // Reads exactly `n` counts sent by task `sender`; a payload of another
    // length or a negative count reports 3139 (place, sender).
    static short readCounts(const char* data, long length, long n, int sender,
                            std::vector<int64_t>& counts);

    // `me` is the task whose own values (first and last record) are kept.
    void set(const std::vector<int64_t>& counts, long stripe, int me);

    // 0 in the contiguous layout.
    long stripe() const { return ivStripe; }
    long firstLocalRecord() const { return ivFirstLocalRecord; }
    long absLastRecord() const { return ivAbsLastRecord; }
    long numRecsInBand() const { return ivNumRecsInBand; }
    long bandToBandSkip() const { return ivBandToBandSkip; }
    long totalRecords() const { return ivTotal; }
    // The global number of each task's first record (0 for a task without
    // records in the striped layout).
    const std::vector<long>& firstRecords() const { return ivFirst; }

    // The global number of local record `local` of `task`; 0 when the task
    // holds no such record.
    long globalNumber(int task, long local) const;
    // The task holding global record g; -1 when no task holds it.
    int nodeHoldingRecord(long g) const;

private:
    bool stripedFits(long s) const;

    std::vector<int64_t> ivCounts;
    std::vector<long> ivFirst;
    std::vector<int> ivHolders;
    long ivStripe = 0;
    long ivFirstLocalRecord = 0;
    long ivAbsLastRecord = 0;
    long ivNumRecsInBand = 0;
    long ivBandToBandSkip = 0;
    long ivTotal = 0;
};

#endif
