// ZYRFlatFileFieldDescr: cutting a field's value out of a record.
#include "kernel/input/ZYRFlatFileFieldDescr.h"

#include <cstring>

ZYRFlatFileFieldDescr::ZYRFlatFileFieldDescr(ZYRArray<long>* starts, ZYRArray<long>* lengths,
                                             ZYRArray<long>* offsets)
    : ZYRFieldDescr(0), pivStarts(starts), pivLengths(lengths), pivOffsets(offsets) {
    long total = 0;
    if (starts != nullptr && lengths != nullptr) {
        ivNbRanges = starts->numberOfElements();
        for (long i = 0; i < ivNbRanges; ++i) {
            total += lengths->get(i);
        }
        pivStartView = starts->array();
        pivLengthView = lengths->array();
        pivOffsetView = offsets != nullptr ? offsets->array() : nullptr;
    }
    ivFieldWidth = total;
    // The width comes from the description and may be far beyond any record
    // of the data: the buffer starts small and grows with the values cut.
    ivCapacity = (total < kInitialCapacity ? total : kInitialCapacity) + 1;
    pivValue = new char[static_cast<std::size_t>(ivCapacity)]();
}

void ZYRFlatFileFieldDescr::reserve(long length) {
    if (length < ivCapacity) {
        return;
    }
    long capacity = 2 * ivCapacity > length + 1 ? 2 * ivCapacity : length + 1;
    if (capacity > ivFieldWidth + 1) {
        capacity = ivFieldWidth + 1;
    }
    char* bigger = new char[static_cast<std::size_t>(capacity)]();
    std::memcpy(bigger, pivValue, static_cast<std::size_t>(ivCapacity));
    delete[] pivValue;
    pivValue = bigger;
    ivCapacity = capacity;
}

ZYRFlatFileFieldDescr::~ZYRFlatFileFieldDescr() {
    delete pivStarts;
    delete pivLengths;
    delete pivOffsets;
    delete[] pivValue;
}

void ZYRFlatFileFieldDescr::readValue(const char* record) {
    reserve(ivFieldWidth);
    long offset = 0;
    for (long i = 0; i < ivNbRanges; ++i) {
        std::strncpy(pivValue + offset, record + pivStartView[i],
                     static_cast<std::size_t>(pivLengthView[i]));
        offset += pivLengthView[i];
    }
    pivValue[ivFieldWidth] = '\0';
}

void ZYRFlatFileFieldDescr::readValue(const char* record, long recordLength) {
    reserve(ivFieldWidth);
    long offset = 0;
    for (long i = 0; i < ivNbRanges; ++i) {
        long start = pivStartView[i];
        long length = pivLengthView[i];
        // Only the bytes of the current record may be read: beyond its end
        // the shared buffer still holds an earlier, longer record.
        long available = recordLength - start;
        if (available < 0) {
            available = 0;
        }
        long take = available < length ? available : length;
        char* to = pivValue + offset;
        long k = 0;
        for (; k < take && record[start + k] != '\0'; ++k) {
            to[k] = record[start + k];
        }
        std::memset(to + k, 0, static_cast<std::size_t>(length - k));
        offset += length;
    }
    pivValue[ivFieldWidth] = '\0';
}

long ZYRFlatFileFieldDescr::cutValue(const char* record, long recordLength) {
    // One short range, the common case: a byte loop costs less than the
    // calls of the general path.
    if (ivNbRanges == 1 && ivFieldWidth <= 32) {
        long start = pivStartView[0];
        long available = recordLength - start;
        long take = available < ivFieldWidth ? (available < 0 ? 0 : available) : ivFieldWidth;
        reserve(take);
        const char* from = record + start;
        long k = 0;
        for (; k < take && from[k] != '\0'; ++k) {
            pivValue[k] = from[k];
        }
        // Only the text counts: the bytes after its NUL are never read.
        pivValue[k] = '\0';
        return k;
    }
    // The value ends at the first range that the record does not fill; the
    // ranges after it cannot change the text.
    long offset = 0;
    for (long i = 0; i < ivNbRanges; ++i) {
        long start = pivStartView[i];
        long length = pivLengthView[i];
        long available = recordLength - start;
        if (available < 0) {
            available = 0;
        }
        long take = available < length ? available : length;
        const char* from = record + start;
        const void* nul =
            take > 0 ? std::memchr(from, '\0', static_cast<std::size_t>(take)) : nullptr;
        long k = nul != nullptr ? static_cast<const char*>(nul) - from : take;
        reserve(offset + k);
        std::memcpy(pivValue + offset, from, static_cast<std::size_t>(k));
        offset += k;
        if (k < length) {
            break;
        }
    }
    pivValue[offset] = '\0';
    return offset;
}
