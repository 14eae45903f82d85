// ZYRRecordBufferFIFO: the first-in-first-out discipline over the slots.
#include "kernel/filters/ZYRRecordBufferFIFO.h"

#include "kernel/filters/ZYRRecBufCursor.h"

ZYRRecordBufferFIFO::ZYRRecordBufferFIFO(ZYRArray<ZYRField*>* fields, long capacity)
    : ZYRRecordBuffer(fields, capacity) {}

ZYRRecordBufferFIFO::~ZYRRecordBufferFIFO() = default;

void ZYRRecordBufferFIFO::clearData() {
    ivOldest = 0;
    ivHeld = 0;
    ZYRRecordBuffer::clearData();
}

ZYRRecBufCursor* ZYRRecordBufferFIFO::newCursor() const {
    ZYRRecBufCursor* cursor = new ZYRRecBufCursor(this);
    // The cursor gets the oldest slot and the held count, so slots not yet filled are left out.
    cursor->setRange(ivOldest, ivHeld);
    return cursor;
}

long ZYRRecordBufferFIFO::getNextFIFOIndex() const {
    if (ivCapacity < 1) {
        return -1;
    }
    if (ivHeld >= ivCapacity) {
        return ivOldest;
    }
    return (ivOldest + ivHeld) % ivCapacity;
}

long ZYRRecordBufferFIFO::putRecord(ZYRArray<ZYRField*>* fields) {
    // Asked for before the counters move, since the answer depends on them. With capacity 3, the
    // fifth put finds oldest 1 and three held: it takes slot 1, oldest becomes 2 and the held
    // count stays 3.
    long slot = getNextFIFOIndex();
    if (slot < 0) {
        return -1;
    }
    if (ivHeld >= ivCapacity) {
        ivOldest = ivOldest + 1 >= ivCapacity ? 0 : ivOldest + 1;
    } else {
        ++ivHeld;
    }
    return storeRecord(slot, fields) == 0 ? slot : -2;
}
