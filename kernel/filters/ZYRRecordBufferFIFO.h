// ZYRRecordBufferFIFO: a record buffer used first in, first out: it holds
// the last records put into it, at most its capacity, and its cursor visits
// them from the oldest on.
#ifndef ZYR_KERNEL_INPUT_ZYRRECORDBUFFERFIFO_H
#define ZYR_KERNEL_INPUT_ZYRRECORDBUFFERFIFO_H

#include "kernel/filters/ZYRRecordBuffer.h"

class ZYRRecordBufferFIFO : public ZYRRecordBuffer {
public:
    ZYRRecordBufferFIFO(ZYRArray<ZYRField*>* fields, long capacity);
    ~ZYRRecordBufferFIFO() override;

    // Oldest slot 0, nothing held, availability cleared.
    void clearData() override;
    // A cursor whose first slot is the oldest and that visits the held
    // records; the caller positions it with setToFirst.
    ZYRRecBufCursor* newCursor() const override;

    // The slot the next putRecord uses: -1 for a capacity below 1, the
    // oldest slot when full, else the slot after the newest.
    long getNextFIFOIndex() const;
    // Stores the record in that slot (a full buffer drops its oldest) and
    // returns the slot; -1 for a capacity below 1, -2 when the store failed.
    long putRecord(ZYRArray<ZYRField*>* fields);

    long getOldestSlot() const { return ivOldest; }
    long getHeldCount() const { return ivHeld; }

private:
    long ivOldest = 0;
    long ivHeld = 0;
};

#endif
