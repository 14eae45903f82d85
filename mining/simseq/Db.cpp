// Db and DbIter: series from the kernel's cursor, with the input's order
// checks.
#include "mining/simseq/Db.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRTimeSeriesParameters.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace zyr::simseq {

namespace {

// Turns the kernel's record stream into series, one Sequence at a time. Db looks up the three
// fields on the cursor, and DbIter keeps one record read ahead in its pending members, because a
// series is known to be complete only when a record with another id arrives or the input ends. The
// constructor fetches the first record; a call of operator() starts from the pending one and
// leaves the first record of the next group there. Unusable input ends the process, so callers
// have no error result to check.
std::string decimal(std::int64_t v) {
    return std::to_string(v);
}

const char* describe(const ZYRField* field, long index) {
    const char* d = field != nullptr ? field->getDescriptionOfIndex(index) : nullptr;
    return d != nullptr ? d : "";
}

} // namespace

Db::Db() {
    cursor = ZYRMiningParameters::pcvDataSourceInput;
    if (cursor != nullptr) {
        cursor->getField(ZYRTimeSeriesParameters::pcvSequenceIdField, seqIdField);
        cursor->getField(ZYRTimeSeriesParameters::pcvTimeField, timeField);
        cursor->getField(ZYRTimeSeriesParameters::pcvValueField, valueField);
        cursor->allValuesAreValid(0);
    }
}

// Takes over the value array and its strings and frees both. A value list longer than count
// extends the table, and without an id field the count entries are still there, empty.
std::vector<std::string> Db::gen_map(long count) const {
    std::vector<std::string> names(static_cast<std::size_t>(count > 0 ? count : 0));
    ZYRArray<char*>* values = seqIdField != nullptr ? seqIdField->getAllStringValues() : nullptr;
    if (values != nullptr) {
        for (long i = 0; i < values->numberOfElements(); ++i) {
            char* v = (*values)[i];
            if (i >= static_cast<long>(names.size())) {
                names.resize(static_cast<std::size_t>(i + 1));
            }
            names[static_cast<std::size_t>(i)] = v != nullptr ? v : "";
            delete[] v;
        }
        delete values;
    }
    return names;
}

DbIter::DbIter(Db& db) : db_(db) {
    sequence_.values.reserve(100);
    sequence_.times.reserve(100);
    if (db_.cursor == nullptr || db_.cursor->open() < 0) {
        std::exit(-1);
    }
    // An empty input has no series at all.
    if (!readRecord(pendingId_, pendingTime_, pendingValue_)) {
        atEnd_ = true;
        return;
    }
    seenIds_.assign(static_cast<std::size_t>(pendingId_ + 1), 0);
    seenIds_[static_cast<std::size_t>(pendingId_)] = 1;
}

bool DbIter::readRecord(long& id, std::int64_t& time, double& value) {
    if (!db_.cursor->getNextRecord()) {
        // State 2 after a failed read counts as an error, not as the end. recordNumber_ has not
        // been raised yet, so the message names the record that would have come next.
        if (db_.cursor->getState() == 2) {
            std::string n = decimal(recordNumber_ + 1);
            ZYRMsg::exception(-2, 2, 8228, n.c_str());
            std::exit(-2);
        }
        return false;
    }
    ++recordNumber_;
    id = db_.seqIdField != nullptr ? db_.seqIdField->getIndexValue() : -1;
    double t = 0.0;
    // The bound lies just below 2^63, about 9.223e18, so the cast to int64 further down is
    // defined.
    bool timeOk = db_.timeField != nullptr && db_.timeField->getRealValue(t) != 0 &&
                  std::isfinite(t) && std::fabs(t) < 9.2e18;
    bool valueOk = db_.valueField != nullptr && db_.valueField->getRealValue(value) != 0 &&
                   std::isfinite(value);
    if (id < 0 || !timeOk || !valueOk) {
        // The id indexes the run's tables and the value enters a window: a
        // missing one cannot be used.
        std::string n = decimal(recordNumber_);
        ZYRMsg::exception(-2, 2, 8228, n.c_str());
        std::exit(-2);
    }
    // The fraction goes before operator() compares times: 10.2 and 10.9 both become 10, and within
    // one series the second is then refused as not later.
    time = static_cast<std::int64_t>(std::trunc(t));
    return true;
}

Sequence* DbIter::operator()() {
    sequence_.values.clear();
    sequence_.times.clear();
    if (atEnd_) {
        return nullptr;
    }
    sequence_.seqId = pendingId_;
    sequence_.times.push_back(pendingTime_);
    sequence_.values.push_back(pendingValue_);
    ++db_.sequenceCount;
    long id = 0;
    std::int64_t time = 0;
    double value = 0.0;
    bool more = false;
    while ((more = readRecord(id, time, value))) {
        if (id != sequence_.seqId) {
            // Ids 4, 4, 7, 4 stop here at the fourth record: 4 was marked when its group began,
            // and its second group would otherwise come out as another series.
            if (id < static_cast<long>(seenIds_.size()) && seenIds_[static_cast<std::size_t>(id)]) {
                ZYRMsg::exception(-2, 2, 8231, describe(db_.seqIdField, id));
                std::exit(-2);
            }
            if (id >= static_cast<long>(seenIds_.size())) {
                seenIds_.resize(static_cast<std::size_t>(id + 1), 0);
            }
            seenIds_[static_cast<std::size_t>(id)] = 1;
            pendingId_ = id;
            pendingTime_ = time;
            pendingValue_ = value;
            break;
        }
        std::int64_t previous = sequence_.times.back();
        if (time <= previous) {
            std::string t1 = decimal(time);
            std::string t0 = decimal(previous);
            ZYRMsg::exception(-2, 2, 8232, describe(db_.seqIdField, id), t1.c_str(), t0.c_str());
            std::exit(-2);
        }
        sequence_.times.push_back(time);
        sequence_.values.push_back(value);
    }
    // The series collected so far is still returned; the next call gives null.
    if (!more) {
        atEnd_ = true;
    }
    return &sequence_;
}

} // namespace zyr::simseq
