// The best records of a segment: the five records that scored highest when
// they joined it, kept in descending order of score in a chain of record
// buffers between a head and a tail marker. The serial training run writes
// them into the result as a data sample.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSBESTRECORDS_H
#define ZYR_MINING_DEMOCLUS_ZYRSBESTRECORDS_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"

#include <memory>
#include <string>
#include <vector>

// One kept record: its score, the values of the active fields with a
// presence flag each, and its neighbours in the chain.
class ZYRSRecordBuffer {
public:
    double ivScore = 0.0;
    std::vector<std::unique_ptr<std::string>> ivCategorical;
    std::vector<int> ivCategoricalPresent;
    std::vector<double> ivDiscNum;
    std::vector<int> ivDiscNumPresent;
    std::vector<double> ivCont;
    std::vector<int> ivContPresent;
    long ivPrevious = -1;
    long ivNext = -1;
};

class ZYRSBestRecords {
public:
    static constexpr long cvCapacity = 5;
    static constexpr long cvHead = 0;
    static constexpr long cvTail = 6;

    ZYRSBestRecords();

    // Offers the fields' current record with its score.
    void addRecord(double score, ZYRArray<ZYRCategoricalField*>& categorical,
                   ZYRArray<ZYRNumericField*>& discNum, ZYRArray<ZYRNumericField*>& cont);
    // A new buffer, or the given one refilled.
    static std::unique_ptr<ZYRSRecordBuffer>
    constructRecordBuffer(double score, ZYRArray<ZYRCategoricalField*>& categorical,
                          ZYRArray<ZYRNumericField*>& discNum, ZYRArray<ZYRNumericField*>& cont);
    static void constructRecordBuffer(ZYRSRecordBuffer& buffer, double score,
                                      ZYRArray<ZYRCategoricalField*>& categorical,
                                      ZYRArray<ZYRNumericField*>& discNum,
                                      ZYRArray<ZYRNumericField*>& cont);
    // Warns 3141 for every record that scores above its predecessor.
    void showRecords() const;

    long getCount() const { return ivCount; }
    // The kept records from the highest score down.
    std::vector<const ZYRSRecordBuffer*> inOrder() const;

private:
    void link(long position, long before);
    void unlink(long position);

    long ivCount = 0;
    std::unique_ptr<ZYRSRecordBuffer> ivBuffers[7];
};

#endif
