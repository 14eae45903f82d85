// ZYRRecBufCursor: visits the stored records of a record buffer, from a
// first slot on, wrapping from the last slot to slot 0, for a given number
// of slots.
#ifndef ZYR_KERNEL_INPUT_ZYRRECBUFCURSOR_H
#define ZYR_KERNEL_INPUT_ZYRRECBUFCURSOR_H

#include "kernel/base/ZYRArray.h"

class ZYRField;
class ZYRRecordBuffer;

class ZYRRecBufCursor {
public:
    // First slot 0, current slot 0, every slot of the buffer to visit.
    explicit ZYRRecBufCursor(const ZYRRecordBuffer* buffer);

    // Sets the first slot and the number of slots to visit; the current
    // slot stays.
    void setRange(long first, long count);
    // Current slot = first slot; 1.
    int setToFirst();
    // Loads the next available slot into the fields and returns 1; 0 when
    // the slots to visit are used up (every visited slot counts, across
    // calls) or the slot could not be loaded.
    int getNextAvailableRecord(ZYRArray<ZYRField*>* fields);

    long getCurrentSlot() const { return ivCurrent; }

private:
    const ZYRRecordBuffer* pivBuffer;
    long ivFirst = 0;
    long ivCurrent = 0;
    long ivToVisit = 0;
};

#endif
