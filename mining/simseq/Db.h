// Db and DbIter: the time-series input. Db binds the kernel's data source
// input and the sequence id, time and value fields; DbIter cuts the record
// stream into series, one a sequence id, and checks that the input is
// grouped by id and ordered by time within each group.
#ifndef ZYR_MINING_SIMSEQ_DB_H
#define ZYR_MINING_SIMSEQ_DB_H

#include "mining/simseq/Data.h"

#include <string>
#include <vector>

class ZYRDataSourceInput;
class ZYRField;

namespace zyr::simseq {

class Db {
public:
    // Over the run's data source input and the fields the time-series part
    // of the parameter file names.
    Db();

    // Name table indexed by sequence index: the sequence id field's values,
    // empty where the list has none; at least count entries.
    std::vector<std::string> gen_map(long count) const;

    ZYRDataSourceInput* cursor = nullptr;
    long sequenceCount = 0;
    ZYRField* seqIdField = nullptr;
    ZYRField* timeField = nullptr;
    ZYRField* valueField = nullptr;
};

class DbIter {
public:
    // Opens the cursor (exit -1 when it cannot be opened) and reads ahead.
    explicit DbIter(Db& db);
    // The next series, valid until the next call; null after the last one.
    Sequence* operator()();

private:
    // Reads the next record into (id, time, value); false at the end. A
    // record without a valid id, time or value ends the run with 8228.
    bool readRecord(long& id, std::int64_t& time, double& value);

    Db& db_;
    bool atEnd_ = false;
    Sequence sequence_;
    long pendingId_ = 0;
    std::int64_t pendingTime_ = 0;
    double pendingValue_ = 0.0;
    std::vector<char> seenIds_;
    long recordNumber_ = 0;
};

} // namespace zyr::simseq

#endif
