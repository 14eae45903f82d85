// ZYRInSortFilter: open reads and sorts, later reads deliver in key order.
#include "kernel/filters/ZYRInSortFilter.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/filters/ZYRRecordBuffer.h"

// Puts a sort step between a reader and the lower input. With a sort key, open reads the lower
// input to its end and sorts, and later reads and skips move a cursor over the kept records;
// without one, reads go straight to the lower input and the sort values are gathered on the way
// until rewind completes the sort. ivState governs both: reads and skips do nothing unless it is
// 0.
ZYRInSortFilter::ZYRInSortFilter(ZYRDataInput* lower) : ZYRInputFilter(lower) {}

ZYRInSortFilter::~ZYRInSortFilter() = default;

short ZYRInSortFilter::fillBuffer() {
    while (pivLowerInput->getNextRecord()) {
        if (memoRecord() < 0) {
            return -2;
        }
    }
    // The loop stops for the end of data and for a failure alike; only the state of the lower
    // input tells them apart.
    return pivLowerInput->getState() == 2 ? -2 : 0;
}

short ZYRInSortFilter::open() {
    ivRecordNumber = 0;
    short rc = ZYRInputFilter::open();
    if (rc < 0) {
        return rc;
    }
    if (hasSortKey() && pivRecordFields == nullptr) {
        pivRecordFields = getFields();
    }
    // The buffer is allocated for n records before any is read, so an unknown size cannot be
    // worked with.
    long n = getInputSize();
    if (n < 0) {
        ivState = 2;
        return ZYRMsg::exception(-2, 0, 2204);
    }
    deallocateBuffer();
    if (allocateBuffer(n) < 0) {
        ivState = 2;
        return -2;
    }
    if (hasSortKey()) {
        ivKeptCount = 0;
        if (fillBuffer() < 0) {
            ivState = 2;
            return -2;
        }
        completeSort();
    }
    ivState = 0;
    return rc;
}

int ZYRInSortFilter::getNextRecord() {
    if (ivState != 0) {
        return 0;
    }
    if (hasSortKey()) {
        if (!getNextFromBuffer()) {
            ivState = (pivRecordBuffer != nullptr && pivRecordBuffer->hasFailed()) ? 2 : 1;
            return 0;
        }
        ++ivRecordNumber;
        return 1;
    }
    if (!pivLowerInput->getNextRecord()) {
        ivState = pivLowerInput->getState() == 2 ? 2 : 1;
        return 0;
    }
    ++ivRecordNumber;
    if (!sortIsComplete() && memoRecord() < 0) {
        ivState = 2;
    }
    return 1;
}

int ZYRInSortFilter::skipRecord(long n) {
    if (ivState != 0) {
        return 0;
    }
    if (!hasSortKey()) {
        ivRecordNumber += n;
        return pivLowerInput->skipRecord(n);
    }
    long step = ivAscending ? 1 : -1;
    for (long i = 0; i < n && ivCursor >= 0 && ivCursor < ivKeptCount; ++i) {
        ivCursor += step;
        ++ivRecordNumber;
    }
    // With 5 kept records, ascending and the cursor at 3, a skip of 2 takes it to 5 and ends the
    // data; descending, the data ends below 0.
    if (ivCursor < 0 || ivCursor >= ivKeptCount) {
        ivState = 1;
        return 0;
    }
    return 1;
}

short ZYRInSortFilter::rewind() {
    if (ivState == 3) {
        return -2;
    }
    completeSort();
    ivRecordNumber = 0;
    if (hasSortKey()) {
        if (pivLowerInput->getState() == 1) {
            short rc = pivLowerInput->rewind();
            if (rc < 0) {
                return rc;
            }
        }
        initCursorOnBuffer();
        // An earlier error is kept across a rewind here, whereas without a key the state follows
        // the result of the lower input's rewind.
        if (ivState != 2) {
            ivState = 0;
        }
        return 0;
    }
    short rc = pivLowerInput->rewind();
    ivState = rc < 0 ? 2 : 0;
    return rc;
}

void ZYRInSortFilter::close() {
    ivState = 3;
    deallocateBuffer();
    ZYRInputFilter::close();
}
