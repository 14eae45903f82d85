// ZYRRecordBuffer: a fixed number of numbered record slots over a field list.
//
// A filter stores the current values of the fields in a slot and later loads
// them back into the same fields: the sampling filter holds the last N
// records or a random sample, the sorting filter every record until the sort
// is done. Slots are grouped into pages of equal size; one page is in memory
// and the others live in spill files ("zyrdr" temporary files, mode 0600,
// removed at close, at exit and on an end signal). Normally one page holds
// every slot and no file is written.
//
// Slot layout, in field-list order: a field of type 0 or 5 takes 4 bytes
// (its stable index), one of type 1, 2 or 4 takes 8 bytes (a double in
// machine order; a missing value is the pattern 0x0010000000000000); fields
// of other types take no room. Spill files are private to one run.
//
// After a spill file could not be written or read the buffer is failed: the
// failure is reported once and every later store, load and save returns -2.
#ifndef ZYR_KERNEL_INPUT_ZYRRECORDBUFFER_H
#define ZYR_KERNEL_INPUT_ZYRRECORDBUFFER_H

#include "kernel/base/ZYRArray.h"

#include <cstdint>
#include <cstdio>
#include <vector>

class ZYRField;
class ZYRRecBufCursor;

class ZYRRecordBuffer {
public:
    // Neither the list nor its fields are owned. No memory until open.
    ZYRRecordBuffer(ZYRArray<ZYRField*>* fields, long capacity);
    ZYRRecordBuffer(const ZYRRecordBuffer&) = delete;
    ZYRRecordBuffer& operator=(const ZYRRecordBuffer&) = delete;
    // Does what close does.
    virtual ~ZYRRecordBuffer();

    // Clears every availability bit; pages and files are not touched.
    virtual void clearData();
    // 1 for capacity 0; else 1 when page memory and availability bits exist.
    virtual int isConsistentAndOpen();
    // 1 when 0 <= slot < capacity and the slot holds a stored record.
    virtual int isAvailable(long slot) const;
    // A new cursor (the caller owns it) over every slot from slot 0.
    virtual ZYRRecBufCursor* newCursor() const;

    // Directory of the spill files (not copied); none: the system's
    // temporary directory. Call the limits before open.
    void setTempSpaceDirectory(const char* dir) { pcvTempSpaceDirectory = dir; }
    void limitMemSizeMB(long mb) { ivMemoryLimit = mb * 1048576L; }
    void limitMemSizeKB(long kb) { ivMemoryLimit = kb * 1024L; }

    // Computes the record layout and allocates the page; 0, or -2 after
    // message 2201 when no page memory could be had.
    short open();
    // 0; -2 for a slot outside the buffer or a failed buffer.
    short storeRecord(long slot, ZYRArray<ZYRField*>* fields);
    // Loads the slot (availability is not checked); 0 or -2 as storeRecord.
    short retrieveRecord(long slot, ZYRArray<ZYRField*>* fields) const;
    // Copies the slot into the save area; 0 or -2.
    short saveRecord(long slot);
    // Loads the save area into the fields; 0, or -2 when nothing was saved.
    short retrieveSavedRecord(ZYRArray<ZYRField*>* fields) const;
    // Removes the spill files and frees everything; 0, or the severity of
    // the reported failure when the page file cannot be closed.
    short close();

    // Adds slots so that the buffer holds at least capacity slots: a single
    // page in memory grows while the memory limit allows, otherwise further
    // pages are added. 0, or -2 after message 2201 when a buffer without
    // memory cannot get any.
    short growCapacity(long capacity);

    long getCapacity() const { return ivCapacity; }
    long getRecordLength() const { return ivRecordLength; }
    long getRecordsPerPage() const { return ivRecordsPerPage; }
    long getPageCount() const { return static_cast<long>(ivPageMap.size()); }
    // 1 after a spill file could not be written or read.
    int hasFailed() const { return ivFailed; }

    // Steps of open and of the slot access.
    void initialize();
    short allocateMBuf();
    void allocatePageMap() const;
    // Brings the slot's page into memory; 0, or the severity of the reported
    // failure.
    short prepareAccessToRecord(long slot) const;
    // Writes the page in memory when it was modified, else closes its file.
    short dumpMBuf() const;
    // Reads the slot's page from its spill file into memory.
    short loadMBuf(long slot) const;
    // Loads the record bytes at record into the fields.
    void retrieveRec(const char* record, ZYRArray<ZYRField*>* fields) const;
    // Reports the last utility failure (ZYRUError) with severity -2.
    short tellUFileError() const;

    // The bit pattern that stands for a missing number in the kernel's
    // private record files.
    static constexpr std::uint64_t cvMissingPattern = 0x0010000000000000ULL;

protected:
    struct PageEntry {
        long first;
        long last;
        bool stored; // written to the spill file, at its page's place
    };

    // Encodes the fields into the record bytes by their types.
    void storeRec(char* record, ZYRArray<ZYRField*>* fields) const;
    // Marks the buffer failed and reports the recorded utility failure.
    short fail() const;
    void freePageMap() const;
    // Where a page lies in the spill file.
    long long pageOffset(long page) const;

    ZYRArray<ZYRField*>* pivFields;
    long ivFieldCount = 0;
    long ivRecordLength = 0;
    long ivCapacity;
    mutable char* pivPageMemory = nullptr;
    std::vector<char> ivSaveArea;
    int ivSaved = 0;
    std::vector<unsigned char> ivAvailability;
    long ivRecordsPerPage = 0;
    mutable std::vector<PageEntry> ivPageMap;
    mutable long ivCurrentFirst = 0;
    mutable long ivCurrentLast = -1;
    long ivPageSize = 0;
    long ivMemoryLimit = 0;
    const char* pcvTempSpaceDirectory = nullptr;
    // The spill file of the pages, without a name while it is open.
    mutable FILE* pivPageFile = nullptr;
    mutable int ivPageModified = 0;
    mutable int ivFailed = 0;
};

#endif
