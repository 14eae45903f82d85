// ZYRDiscreteStatistics: value statistics of one field treated as discrete.
// Values are identified by their index in the field's value dictionary: the
// object counts how often each index occurred, the weight of valid values
// that had no index (out of range), and the weight of every value offered.
// total - (sum of frequencies + out of range) is the weight of missing values.
//
// Counts are 64-bit; their text forms are decimal.
#ifndef ZYR_KERNEL_STATS_ZYRDISCRETESTATISTICS_H
#define ZYR_KERNEL_STATS_ZYRDISCRETESTATISTICS_H

#include "kernel/base/ZYRArray.h"

#include <ostream>

class ZYRDiscreteStatistics {
public:
    ZYRDiscreteStatistics();
    // Validating construction from stored values (complete 1). frequencies and
    // fieldName may be null. A negative frequency (2051), a negative
    // out-of-range frequency (2082) or a total below out of range plus the
    // frequency sum (2083) is reported, each preceded by 2110 when a field
    // name is given; rc is the reported code and the frequencies stay empty.
    ZYRDiscreteStatistics(short& rc, const ZYRArray<long>* frequencies, const long outOfRange,
                          const long total, const char* fieldName);
    ZYRDiscreteStatistics(const ZYRDiscreteStatistics& other);
    ZYRDiscreteStatistics& operator=(const ZYRDiscreteStatistics& other);
    ~ZYRDiscreteStatistics();

    // Counts weight in the total; a valid value in the frequency of its index
    // (index >= 0) or as out of range (index < 0). Returns 0.
    short update(long index, int valid, long weight);
    // The exact reverse of update.
    short updateRemove(long index, int valid, long weight);
    // Takes over the given array (null: an empty one) in place of the old.
    void updateFrequencies(ZYRArray<long>* frequencies);
    void resetAll();

    // The cached sum when known; otherwise the sum, cached only when complete.
    long getSumOfFrequencies() const;
    // Number of indexes with a frequency above 0.
    long getNumberOfValues() const;
    // Index of the largest frequency, the first on ties; -1 without any.
    long getMode() const;

    int isComplete() const { return ivComplete; }
    void setComplete(int complete) { ivComplete = complete; }
    const ZYRArray<long>* getFrequencies() const { return pivFrequencies; }
    long getFrequency(long index) const { return pivFrequencies->get(index); }
    long getOutOfRangeFrequency() const { return ivOutOfRangeFrequency; }
    long getTotalFrequency() const { return ivTotalFrequency; }

private:
    int ivComplete = 0;
    ZYRArray<long>* pivFrequencies = nullptr;
    long ivOutOfRangeFrequency = 0;
    long ivTotalFrequency = 0;
    mutable long ivCachedSum = -1;
};

std::ostream& operator<<(std::ostream& os, const ZYRDiscreteStatistics& stats);

#endif
