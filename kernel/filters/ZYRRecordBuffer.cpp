// ZYRRecordBuffer: record layout, page memory, spill files and slot access.
#include "kernel/filters/ZYRRecordBuffer.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRRecBufCursor.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Bytes a field takes in a slot.
long fieldBytes(const ZYRField* f) {
    if (f == nullptr) {
        return 0;
    }
    // Layout, store and load all take a field's width from here, so the offsets used when writing
    // agree with those used when reading.
    switch (f->getFieldType()) {
    case ZYR_FT_CATEGORICAL:
    case ZYR_FT_BINARY:
        return 4;
    case ZYR_FT_CONTINUOUS:
    case ZYR_FT_DISCRETE_NUMERIC:
    case ZYR_FT_NUMERIC:
        return 8;
    // A type without a case takes no room: storeRec leaves the field out, and retrieveRec leaves
    // its present value alone.
    default:
        return 0;
    }
}

// Page memory comes from malloc, which reports a failure instead of calling
// the process's out-of-memory handler.
char* allocatePage(long bytes) {
    if (bytes <= 0) {
        return nullptr;
    }
    return static_cast<char*>(std::malloc(static_cast<std::size_t>(bytes)));
}

} // namespace

ZYRRecordBuffer::ZYRRecordBuffer(ZYRArray<ZYRField*>* fields, long capacity)
    : pivFields(fields), ivCapacity(capacity < 0 ? 0 : capacity) {}

ZYRRecordBuffer::~ZYRRecordBuffer() {
    close();
}

void ZYRRecordBuffer::clearData() {
    std::fill(ivAvailability.begin(), ivAvailability.end(), 0);
}

int ZYRRecordBuffer::isConsistentAndOpen() {
    if (ivCapacity == 0) {
        return 1;
    }
    return (pivPageMemory != nullptr && !ivAvailability.empty()) ? 1 : 0;
}

int ZYRRecordBuffer::isAvailable(long slot) const {
    if (slot < 0 || slot >= ivCapacity) {
        return 0;
    }
    std::size_t byte = static_cast<std::size_t>(slot / 8);
    // Before open and after close the bit array is empty while the capacity is still set; this
    // test keeps the lookup inside the array.
    if (byte >= ivAvailability.size()) {
        return 0;
    }
    // Slot 10 is bit 2 of byte 1.
    return (ivAvailability[byte] >> (slot % 8)) & 1;
}

ZYRRecBufCursor* ZYRRecordBuffer::newCursor() const {
    return new ZYRRecBufCursor(this);
}

void ZYRRecordBuffer::initialize() {
    ivFieldCount = pivFields != nullptr ? pivFields->numberOfElements() : 0;
    ivRecordLength = 0;
    for (long i = 0; i < ivFieldCount; ++i) {
        ivRecordLength += fieldBytes(pivFields->get(i));
    }
    ivPageModified = 0;
    freePageMap();
}

short ZYRRecordBuffer::open() {
    close();
    // A failed buffer becomes usable again only here; close leaves the mark standing.
    ivFailed = 0;
    // Must come before allocateMBuf, which sizes the page from ivRecordLength.
    initialize();
    // A multiple of 4 bytes, as many as the slots need.
    std::size_t bytes = static_cast<std::size_t>((ivCapacity + 7) / 8);
    // 33 slots need 5 bytes, rounded up to 8.
    bytes = (bytes + 3) / 4 * 4;
    ivAvailability.assign(bytes, 0);
    return allocateMBuf();
}

short ZYRRecordBuffer::allocateMBuf() {
    ivRecordsPerPage = ivCapacity;
    ivPageSize = ivCapacity * ivRecordLength;
    // Under a limit the page holds as many whole records as fit: 1 KB and 12-byte records give 85
    // per page and a page of 1020 bytes. A record longer than the limit gives 0 per page, and no
    // memory is asked for.
    if (ivMemoryLimit > 0 && ivPageSize > ivMemoryLimit) {
        ivRecordsPerPage = ivRecordLength == 0 ? LONG_MAX : ivMemoryLimit / ivRecordLength;
        ivPageSize = ivRecordsPerPage * ivRecordLength;
    }
    std::free(pivPageMemory);
    pivPageMemory = ivRecordsPerPage >= 1 ? allocatePage(ivPageSize) : nullptr;
    // Each refused allocation halves the page. The loop gives up once the capacity is more than
    // 1000 times the records per page: with 10000 slots, 16 per page (625) is halved to 8, but 8
    // (1250) is not halved again.
    while (pivPageMemory == nullptr && ivRecordsPerPage >= 1 && ivPageSize > 0) {
        if (ivCapacity / ivRecordsPerPage > 1000) {
            break;
        }
        ivRecordsPerPage /= 2;
        ivPageSize = ivRecordsPerPage * ivRecordLength;
        if (ivRecordsPerPage < 1) {
            break;
        }
        pivPageMemory = allocatePage(ivPageSize);
    }
    // The window covers page 0 from the start, without a load, since nothing has been stored yet.
    // With capacity 0 it runs from 0 to -1 and matches no slot.
    ivCurrentFirst = 0;
    ivCurrentLast = ivRecordsPerPage - 1;
    if (ivCapacity >= 1 && pivPageMemory == nullptr) {
        char kb[32];
        std::snprintf(kb, sizeof kb, "%d", static_cast<int>(ivPageSize / 1024));
        return ZYRMsg::exception(-2, 0, 2201, kb);
    }
    return 0;
}

// Called at the first dump, so the map stays empty while one page is enough. It must run before
// the spill file is opened, because freePageMap closes that file.
void ZYRRecordBuffer::allocatePageMap() const {
    freePageMap();
    long perPage = ivRecordsPerPage > 0 ? ivRecordsPerPage : 1;
    // Rounds up: 10000 slots at 85 per page give 9999 / 85 + 1 = 118 pages. The last entry runs to
    // slot 10029, past the capacity, as all pages have the same size.
    long count = ivCapacity > 0 ? (ivCapacity - 1) / perPage + 1 : 1;
    ivPageMap.reserve(static_cast<std::size_t>(count));
    for (long p = 0; p < count; ++p) {
        ivPageMap.push_back(PageEntry{p * perPage, (p + 1) * perPage - 1, false});
    }
}

void ZYRRecordBuffer::freePageMap() const {
    // The spill file goes with its stream: it has no name.
    if (pivPageFile != nullptr) {
        std::fclose(pivPageFile);
        pivPageFile = nullptr;
    }
    ivPageMap.clear();
}

long long ZYRRecordBuffer::pageOffset(long page) const {
    // Widened first so that the product is computed as long long: page 2 with 85 records of 12
    // bytes starts at byte 2040.
    return static_cast<long long>(page) * ivRecordsPerPage * ivRecordLength;
}

short ZYRRecordBuffer::tellUFileError() const {
    return ZYRMsg::exception(-2, 0, ZYRUError::cvErrorId, ZYRUError::cvErrorArg1,
                             ZYRUError::cvErrorArg2, ZYRUError::cvErrorArg3);
}

short ZYRRecordBuffer::fail() const {
    ivFailed = 1;
    if (pivPageFile != nullptr) {
        std::fclose(pivPageFile);
        pivPageFile = nullptr;
    }
    return tellUFileError();
}

// Writes the page in memory to its place in the spill file, creating the map and the file at the
// first need. An unmodified page is skipped: its bytes are already in the file, or no record was
// stored in it.
short ZYRRecordBuffer::dumpMBuf() const {
    if (!ivPageModified) {
        return 0;
    }
    if (ivPageMap.empty()) {
        allocatePageMap();
    }
    std::size_t page = static_cast<std::size_t>(ivCurrentFirst / ivRecordsPerPage);
    if (page >= ivPageMap.size()) {
        ZYRUError::error(-2, 2203);
        return fail();
    }
    PageEntry& entry = ivPageMap[page];
    unsigned int length = static_cast<unsigned int>(ivRecordLength);
    unsigned int count = static_cast<unsigned int>(ivRecordsPerPage);
    if (pivPageFile == nullptr) {
        char* name = ZYRUFile::newTempDirFileName(pcvTempSpaceDirectory, "zyrdr");
        if (name == nullptr) {
            return fail();
        }
        pivPageFile = ZYRUFile::fopenFixRec(name, "wb+", length, count);
        // The file holds copies of the user's records, reached only through
        // the stream: without a name, nothing of it stays however the run
        // ends.
        unlink(name);
        delete[] name;
        if (pivPageFile == nullptr) {
            return fail();
        }
    }
    // The stream is both read and written, and C requires a positioning call or a flush when
    // switching between the two; this seek also finds the page's place.
    if (fseeko(pivPageFile, static_cast<off_t>(pageOffset(static_cast<long>(page))), SEEK_SET) !=
        0) {
        ZYRUError::error(-2, 2395, std::to_string(page).c_str(), std::to_string(errno).c_str(),
                         std::strerror(errno));
        return fail();
    }
    if (ZYRUFile::fwriteFixRecN(pivPageMemory, length, count, pivPageFile) != count ||
        ZYRUFile::fflushFixRec(pivPageFile) != 0) {
        return fail();
    }
    // Set only after write and flush have both succeeded: loadMBuf goes by this flag when it
    // chooses between reading the page and filling it with zeros.
    entry.stored = true;
    ivPageModified = 0;
    return 0;
}

short ZYRRecordBuffer::loadMBuf(long slot) const {
    long page = slot / ivRecordsPerPage;
    // The window moves before the read. If the read fails, the failed mark keeps later accesses
    // away from the partly loaded page.
    ivCurrentFirst = page * ivRecordsPerPage;
    ivCurrentLast = ivCurrentFirst + ivRecordsPerPage - 1;
    ivPageModified = 0;
    const PageEntry* entry = static_cast<std::size_t>(page) < ivPageMap.size()
                                 ? &ivPageMap[static_cast<std::size_t>(page)]
                                 : nullptr;
    if (entry == nullptr || !entry->stored || pivPageFile == nullptr) {
        // Never written: none of its slots holds a stored record.
        std::memset(pivPageMemory, 0, static_cast<std::size_t>(ivPageSize));
        return 0;
    }
    unsigned int length = static_cast<unsigned int>(ivRecordLength);
    unsigned int count = static_cast<unsigned int>(ivRecordsPerPage);
    if (fseeko(pivPageFile, static_cast<off_t>(pageOffset(page)), SEEK_SET) != 0) {
        ZYRUError::error(-2, 2395, std::to_string(page).c_str(), std::to_string(errno).c_str(),
                         std::strerror(errno));
        return fail();
    }
    if (ZYRUFile::freadFixRecN(pivPageMemory, length, count, pivPageFile) != count) {
        return fail();
    }
    return 0;
}

short ZYRRecordBuffer::prepareAccessToRecord(long slot) const {
    if (ivFailed || slot < 0 || slot >= ivCapacity || pivPageMemory == nullptr) {
        return -2;
    }
    if (slot >= ivCurrentFirst && slot <= ivCurrentLast) {
        return 0;
    }
    // The order matters: both steps use the one block of page memory, so changes must be written
    // out before loadMBuf overwrites them.
    short rc = dumpMBuf();
    if (rc != 0) {
        return rc;
    }
    return loadMBuf(slot);
}

void ZYRRecordBuffer::storeRec(char* record, ZYRArray<ZYRField*>* fields) const {
    long n = fields != nullptr ? fields->numberOfElements() : 0;
    long at = 0;
    for (long i = 0; i < n; ++i) {
        ZYRField* f = fields->get(i);
        long bytes = fieldBytes(f);
        // A field that would run past the record is left out and the offset stays, so a list
        // longer than the one given at construction cannot write beyond the slot.
        if (bytes == 0 || at + bytes > ivRecordLength) {
            continue;
        }
        if (bytes == 4) {
            ZYRCategoricalField* c = dynamic_cast<ZYRCategoricalField*>(f);
            std::int32_t s = c != nullptr ? static_cast<std::int32_t>(c->getStableIndex()) : -2;
            std::memcpy(record + at, &s, 4);
        } else {
            double v = 0.0;
            if (f->getRealValue(v)) {
                // Copied bytewise because a packed record aligns nothing: a number after a
                // categorical field can start at offset 4.
                std::memcpy(record + at, &v, 8);
            } else {
                std::memcpy(record + at, &cvMissingPattern, 8);
            }
        }
        at += bytes;
    }
}

void ZYRRecordBuffer::retrieveRec(const char* record, ZYRArray<ZYRField*>* fields) const {
    long n = fields != nullptr ? fields->numberOfElements() : 0;
    long at = 0;
    for (long i = 0; i < n; ++i) {
        ZYRField* f = fields->get(i);
        long bytes = fieldBytes(f);
        if (bytes == 0 || at + bytes > ivRecordLength) {
            continue;
        }
        if (bytes == 4) {
            std::int32_t s = 0;
            std::memcpy(&s, record + at, 4);
            ZYRCategoricalField* c = dynamic_cast<ZYRCategoricalField*>(f);
            if (c != nullptr) {
                c->setValueByStableIndex(s);
            }
        } else {
            std::uint64_t bits = 0;
            std::memcpy(&bits, record + at, 8);
            ZYRNumericField* num = dynamic_cast<ZYRNumericField*>(f);
            if (num != nullptr) {
                // Compared as bits, before any conversion to double, so the match is exact.
                if (bits == cvMissingPattern) {
                    num->setValid(0);
                } else {
                    double v = 0.0;
                    std::memcpy(&v, &bits, 8);
                    num->setValue(v);
                }
            }
        }
        at += bytes;
    }
}

short ZYRRecordBuffer::storeRecord(long slot, ZYRArray<ZYRField*>* fields) {
    short rc = prepareAccessToRecord(slot);
    if (rc != 0) {
        return rc < 0 ? rc : static_cast<short>(-2);
    }
    // The offset is relative to the window: with 85 records of 12 bytes per page, slot 172 lies at
    // (172 - 170) * 12 = 24 in page 2.
    storeRec(pivPageMemory + (slot - ivCurrentFirst) * ivRecordLength, fields);
    ivAvailability[static_cast<std::size_t>(slot / 8)] |=
        static_cast<unsigned char>(1U << (slot % 8));
    // Set after prepareAccessToRecord, because a page change clears it; without it dumpMBuf would
    // skip the page and the new record would be lost.
    ivPageModified = 1;
    return 0;
}

// Const for the caller, yet it may write out one page and load another through the mutable
// members.
short ZYRRecordBuffer::retrieveRecord(long slot, ZYRArray<ZYRField*>* fields) const {
    short rc = prepareAccessToRecord(slot);
    if (rc != 0) {
        return rc < 0 ? rc : static_cast<short>(-2);
    }
    retrieveRec(pivPageMemory + (slot - ivCurrentFirst) * ivRecordLength, fields);
    return 0;
}

short ZYRRecordBuffer::saveRecord(long slot) {
    if (ivSaveArea.size() != static_cast<std::size_t>(ivRecordLength)) {
        ivSaveArea.assign(static_cast<std::size_t>(ivRecordLength), 0);
    }
    short rc = prepareAccessToRecord(slot);
    if (rc != 0) {
        return rc < 0 ? rc : static_cast<short>(-2);
    }
    if (ivRecordLength > 0) {
        std::memcpy(ivSaveArea.data(), pivPageMemory + (slot - ivCurrentFirst) * ivRecordLength,
                    static_cast<std::size_t>(ivRecordLength));
    }
    // Marked only after the copy. The area is separate from the page, so the saved bytes survive
    // page changes and later stores to the slot.
    ivSaved = 1;
    return 0;
}

short ZYRRecordBuffer::retrieveSavedRecord(ZYRArray<ZYRField*>* fields) const {
    if (!ivSaved) {
        return -2;
    }
    // No page is touched, so this works on a failed buffer too.
    retrieveRec(ivSaveArea.data(), fields);
    return 0;
}

short ZYRRecordBuffer::growCapacity(long capacity) {
    if (capacity <= ivCapacity) {
        return 0;
    }
    if (ivFailed) {
        return -2;
    }
    std::size_t bytes = static_cast<std::size_t>((capacity + 7) / 8);
    bytes = (bytes + 3) / 4 * 4;
    if (bytes > ivAvailability.size()) {
        ivAvailability.resize(bytes, 0);
    }
    long oldCapacity = ivCapacity;
    if (pivPageMemory == nullptr) {
        // A buffer opened empty gets its first page now.
        ivCapacity = capacity;
        freePageMap();
        return allocateMBuf();
    }
    // Only a buffer still held in one page is enlarged in place; once a page has been spilled,
    // changing the records per page would move the file offsets.
    if (ivPageMap.empty() && ivRecordsPerPage == oldCapacity) {
        long wanted = capacity * ivRecordLength;
        if (ivMemoryLimit == 0 || wanted <= ivMemoryLimit) {
            char* grown =
                static_cast<char*>(std::realloc(pivPageMemory, static_cast<std::size_t>(wanted)));
            // A failed realloc leaves the old block valid: the page keeps its size and the added
            // slots are reached by paging.
            if (grown != nullptr) {
                pivPageMemory = grown;
                ivRecordsPerPage = capacity;
                ivPageSize = wanted;
                ivCurrentFirst = 0;
                ivCurrentLast = capacity - 1;
            }
        }
    }
    ivCapacity = capacity;
    if (!ivPageMap.empty()) {
        // Page size and file offsets stay; only entries are added. Going from 100 to 200 slots at
        // 85 per page, the map grows from 2 to 3 entries, the new one not yet stored.
        long perPage = ivRecordsPerPage;
        long count = (ivCapacity - 1) / perPage + 1;
        for (long p = static_cast<long>(ivPageMap.size()); p < count; ++p) {
            ivPageMap.push_back(PageEntry{p * perPage, (p + 1) * perPage - 1, false});
        }
    }
    return 0;
}

short ZYRRecordBuffer::close() {
    short rc = 0;
    if (pivPageFile != nullptr) {
        FILE* f = pivPageFile;
        // Taken out of the member first, or freePageMap would close the same stream again.
        pivPageFile = nullptr;
        if (ZYRUFile::fcloseFixRec(f) != 0) {
            rc = tellUFileError();
        }
    }
    freePageMap();
    std::free(pivPageMemory);
    pivPageMemory = nullptr;
    ivAvailability.clear();
    ivAvailability.shrink_to_fit();
    ivSaveArea.clear();
    ivSaved = 0;
    ivPageModified = 0;
    ivCurrentFirst = 0;
    ivCurrentLast = -1;
    return rc;
}
