// Reading the training records in budget-sized chunks and handing them to
// the attribute lists.
#include "mining/tree/data/DataArray.h"

#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/AttArray.h"
#include "mining/tree/data/Feature.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDataSourceInput.h"

#include <algorithm>

namespace zyr::tree {

int FirstRecordId = 0;

DataArray::DataArray(DataVector* init, long capacity) : Array<DataVector*>(init, capacity) {}

DataArray::~DataArray() {
    // Does nothing if the rows were released before, so the memory figure is not reduced twice.
    deallocate(fieldCount_);
}

void DataArray::allocate(int fieldCount) {
    // With capacity 0 the block stays empty, and fill takes that as the sign to give every record
    // a row of its own. A second call keeps the existing block.
    if (capacity_ < 1 || !values_.empty()) {
        return;
    }
    fieldCount_ = fieldCount;
    values_.assign(static_cast<std::size_t>(capacity_) * static_cast<std::size_t>(fieldCount), 0.0);
    vectors_.resize(static_cast<std::size_t>(capacity_));
    // Counts eight bytes a value plus the row headers: 1000 rows of 5 fields add 40000 bytes and
    // 1000 headers.
    MemUsed += static_cast<std::int64_t>(capacity_) * fieldCount * 8 +
               static_cast<std::int64_t>(capacity_) * static_cast<std::int64_t>(sizeof(DataVector));
    CheckMemoryUsage();
}

// The field count must be the one given to allocate, or the memory figure does not return to its
// earlier level.
void DataArray::deallocate(int fieldCount) {
    if (capacity_ < 1 || values_.empty()) {
        return;
    }
    MemUsed -= static_cast<std::int64_t>(capacity_) * fieldCount * 8 +
               static_cast<std::int64_t>(capacity_) * static_cast<std::int64_t>(sizeof(DataVector));
    values_.clear();
    values_.shrink_to_fit();
    vectors_.clear();
    vectors_.shrink_to_fit();
}

// Keeps the block for reuse but frees the single rows. It has to come between a full fill and the
// next one, because fill finds the next free row by the count.
void DataArray::reset() {
    count_ = 0;
    extra_.clear();
    extraVectors_.clear();
}

// Returns 0 as soon as the block is full and leaves the cursor in place for the next call. If the
// last record fills the block, the end shows only in the next call, which returns 1 with no rows.
int DataArray::fill(int fieldCount, float fraction, Array<Feature*>* features, int noValidFlags) {
    // Progress is reported in steps of one percent of the records: 250 records give a step of 2,
    // and fewer than 100 a step of 1.
    long step = NumPoints / 100;
    if (step < 1) {
        step = 1;
    }
    std::vector<int> flags;
    if (noValidFlags == 0) {
        flags.assign(static_cast<std::size_t>(fieldCount + 1), 1);
    }
    // Without a block of its own (capacity 0) every record gets its own row.
    bool own = values_.empty();
    DataVector scratch;
    std::vector<double> scratchRow;
    while (DataCursor->getNextRecord() == 1) {
        if (count_ > 0 && count_ % step == 0 && NumPoints > 0) {
            ZYRMsg::incrementStatusProgress(static_cast<double>(step) / NumPoints);
        }
        DataVector* v = &scratch;
        if (!own) {
            // The row follows from the count, which moves only on an insert, so a skipped or
            // rejected record leaves its row to the next one.
            v = &vectors_[static_cast<std::size_t>(count_)];
            v->values = values_.data() + static_cast<std::ptrdiff_t>(count_) * fieldCount;
        } else {
            scratchRow.assign(static_cast<std::size_t>(fieldCount), 0.0);
            scratch.values = scratchRow.data();
        }
        // One draw a record: an unselected record is skipped, so that any
        // fraction, 0 included, reads the input once.
        if (prob() > fraction) {
            continue;
        }
        if (v->read(fieldCount, 1, features, flags.empty() ? nullptr : flags.data()) != 0) {
            continue;
        }
        if (own) {
            // The row is copied and its header points at the copy. A deque does not move its
            // elements on push_back, so the pointers handed to the base array stay valid.
            extra_.push_back(scratchRow);
            extraVectors_.emplace_back(extra_.back().data());
            Array<DataVector*>::insert(&extraVectors_.back());
            continue;
        }
        Array<DataVector*>::insert(v);
        if (count_ == capacity_) {
            return 0;
        }
    }
    checkReadEnd();
    checkPassCount();
    ZYRMsg::updateStatusProgress(1.0);
    // Back to the first record, so that a later pass can read the input again.
    if (DataCursor->rewind() < 0) {
        ZYRLAbort(-2);
    }
    return 1;
}

void DataArray::distribute(int classIndex, Array<Feature*>* features, AttArray** lists,
                           ClassAttArray*) {
    // A regression's targets go to the table by record id, the entries
    // carry no class.
    bool regression = (*features)[classIndex]->type == FtrRegression;
    // Taken before the loop, because the inserts for attribute 0 raise the count. With 100 entries
    // present and first id 0, the rows get ids 100, 101 and so on, in the lists and the target
    // table alike.
    long first = lists[0] != nullptr ? lists[0]->count() + FirstRecordId : FirstRecordId;
    for (int i = 0; i <= classIndex; ++i) {
        Feature* f = (*features)[i];
        for (long k = 0; k < count_; ++k) {
            const double* row = buffer_[k]->values;
            f->updateStats(row[i]);
            if (f->type == FtrContinuous || f->type == FtrCategorical) {
                AttArray* list = lists[i];
                list->insert(SprintAtt(static_cast<float>(row[i]),
                                       static_cast<std::int32_t>(list->count() + FirstRecordId),
                                       regression ? 0.0 : row[classIndex]));
            } else if (i == classIndex && regression) {
                auto id = static_cast<std::size_t>(first + k);
                if (Targets.size() <= id) {
                    // At least doubles the table, so appending record by record stays cheap. Slots
                    // without a target yet hold 0.0.
                    Targets.resize(std::max(id + 1, 2 * Targets.size()), 0.0);
                }
                Targets[id] = row[i];
            }
        }
    }
}

} // namespace zyr::tree
