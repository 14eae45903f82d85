// ZYRRecBufCursor: the walk over the slots of a record buffer.
#include "kernel/filters/ZYRRecBufCursor.h"

#include "kernel/filters/ZYRRecordBuffer.h"

// Walks the slots as a ring, with ivToVisit as a budget that shrinks across calls. setToFirst
// moves only the position, so another full walk needs setRange first.
ZYRRecBufCursor::ZYRRecBufCursor(const ZYRRecordBuffer* buffer)
    : pivBuffer(buffer), ivToVisit(buffer != nullptr ? buffer->getCapacity() : 0) {}

void ZYRRecBufCursor::setRange(long first, long count) {
    ivFirst = first;
    ivToVisit = count;
}

int ZYRRecBufCursor::setToFirst() {
    ivCurrent = ivFirst;
    return 1;
}

int ZYRRecBufCursor::getNextAvailableRecord(ZYRArray<ZYRField*>* fields) {
    if (pivBuffer == nullptr) {
        return 0;
    }
    long capacity = pivBuffer->getCapacity();
    while (ivToVisit > 0 && capacity > 0) {
        long slot = ivCurrent;
        // With capacity 4, first slot 2 and count 4 the order is 2, 3, 0, 1.
        ivCurrent = ivCurrent + 1 >= capacity ? 0 : ivCurrent + 1;
        // Empty slots use up budget too, which ends the loop on an empty buffer.
        --ivToVisit;
        if (pivBuffer->isAvailable(slot)) {
            return pivBuffer->retrieveRecord(slot, fields) == 0 ? 1 : 0;
        }
    }
    return 0;
}
