// ZYRFlatFileFieldDescr: where one field's value lies in a record of a flat
// file or a pipe: one or more column ranges whose bytes, concatenated, are
// the value. The value is cut into a buffer of the descriptor's own, which
// grows with the longest value cut so far (never beyond the field's width).
#ifndef ZYR_KERNEL_INPUT_ZYRFLATFILEFIELDDESCR_H
#define ZYR_KERNEL_INPUT_ZYRFLATFILEFIELDDESCR_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRFieldDescr.h"

class ZYRFlatFileFieldDescr : public ZYRFieldDescr {
public:
    // Takes over the arrays: range starts (0-based), lengths, and offsets
    // (0, then the running sum of the lengths). Null starts give no ranges
    // and a one-byte buffer.
    ZYRFlatFileFieldDescr(ZYRArray<long>* starts, ZYRArray<long>* lengths, ZYRArray<long>* offsets);
    ZYRFlatFileFieldDescr(const ZYRFlatFileFieldDescr&) = delete;
    ZYRFlatFileFieldDescr& operator=(const ZYRFlatFileFieldDescr&) = delete;
    ~ZYRFlatFileFieldDescr() override;

    // Copies every range out of the record with the semantics of a bounded
    // string copy (it stops at a NUL; the rest of the range is NUL-filled).
    void readValue(const char* record);
    // The same for a record of recordLength bytes: a range, or the part of
    // a range, past the end of the record reads as empty.
    void readValue(const char* record, long recordLength);
    // The value as readValue(record, recordLength) gives it, as a C string
    // (up to its first NUL; what follows that NUL is left undefined); its
    // length.
    long cutValue(const char* record, long recordLength);

    // The buffer of the last value; it may move when a longer value is cut.
    char* getValueBuffer() const { return pivValue; }
    long getValueLength() const { return ivFieldWidth; }
    long getNbRanges() const { return ivNbRanges; }
    long getRangeStart(long i) const { return pivStarts ? pivStarts->get(i) : 0; }
    long getRangeLength(long i) const { return pivLengths ? pivLengths->get(i) : 0; }

private:
    static constexpr long kInitialCapacity = 64;
    // Room for length bytes and a NUL.
    void reserve(long length);

    long ivSecond = 0;
    long ivCapacity = 0;
    ZYRArray<long>* pivStarts = nullptr;
    ZYRArray<long>* pivLengths = nullptr;
    ZYRArray<long>* pivOffsets = nullptr;
    long ivNbRanges = 0;
    long* pivStartView = nullptr;
    long* pivLengthView = nullptr;
    long* pivOffsetView = nullptr;
    char* pivValue = nullptr;
};

#endif
