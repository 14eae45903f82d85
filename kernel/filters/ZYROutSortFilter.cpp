// ZYROutSortFilter: records pushed in, sorted at finish, pushed on.
#include "kernel/filters/ZYROutSortFilter.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/filters/ZYRRecordBuffer.h"

// Each record passed to putRecordRC is kept through memoRecord; finish sorts what was kept and
// replays it into the next output, one putRecordRC per record. State 0 gates the intake, so open
// has to succeed before the first put, and one failed put blocks further ones until open or
// forgetRecords resets the state.
ZYROutSortFilter::ZYROutSortFilter(ZYRDataOutput* next) : pivNextOutput(next) {}

ZYROutSortFilter::~ZYROutSortFilter() {
    delete pivInitFields;
}

short ZYROutSortFilter::initRecord(ZYRArray<ZYRField*>* fields) {
    delete pivInitFields;
    pivInitFields = fields != nullptr ? new ZYRArray<ZYRField*>(*fields) : nullptr;
    return pivNextOutput != nullptr ? pivNextOutput->initRecord(fields) : 0;
}

short ZYROutSortFilter::open(long expectedRecords) {
    short rc = 0;
    if (pivNextOutput != nullptr) {
        rc = pivNextOutput->open(expectedRecords);
        if (rc < 0) {
            return rc;
        }
    }
    // A record field list that is already set wins; the list from initRecord only fills the gap,
    // so initRecord has to come before open to have this effect.
    if (hasSortKey() && pivRecordFields == nullptr && pivInitFields != nullptr) {
        pivRecordFields = new ZYRArray<ZYRField*>(*pivInitFields);
    }
    if (expectedRecords < 0) {
        ivState = 2;
        return ZYRMsg::exception(-2, 0, 2204);
    }
    // Frees the buffer of an earlier run first, so the filter can be opened again with another
    // count.
    deallocateBuffer();
    if (allocateBuffer(expectedRecords) < 0) {
        ivState = 2;
        return -2;
    }
    ivState = 0;
    ivKeptCount = 0;
    ivRecordsSorted = 0;
    ivValuesSorted = 0;
    return rc;
}

short ZYROutSortFilter::putRecordRC() {
    if (ivState != 0) {
        return -2;
    }
    if (memoRecord() < 0) {
        ivState = 2;
        return -2;
    }
    return 0;
}

short ZYROutSortFilter::finish() {
    completeSort();
    short rc = 0;
    // Without a sort key nothing is replayed, and the result stays 0.
    if (pivNextOutput != nullptr && hasSortKey()) {
        initCursorOnBuffer();
        for (long i = 0; i < ivKeptCount; ++i) {
            // Running out before ivKeptCount records were loaded is an error, not a normal end.
            if (!getNextFromBuffer()) {
                ivState = 2;
                return -2;
            }
            rc = pivNextOutput->putRecordRC();
            if (rc < 0) {
                return rc;
            }
        }
    }
    return rc;
}

short ZYROutSortFilter::close() {
    ivState = 3;
    deallocateBuffer();
    return pivNextOutput != nullptr ? pivNextOutput->close() : 0;
}

// Empties the containers but keeps them allocated, and also lifts error state 2.
short ZYROutSortFilter::forgetRecords() {
    clearKeyEntries();
    if (pivRecordBuffer != nullptr) {
        pivRecordBuffer->clearData();
    }
    ivKeptCount = 0;
    ivRecordsSorted = 0;
    ivValuesSorted = 0;
    if (pivValueArrays != nullptr) {
        for (long i = 0; i < pivValueArrays->numberOfElements(); ++i) {
            pivValueArrays->get(i)->removeAll();
        }
    }
    ivState = 0;
    return 0;
}
