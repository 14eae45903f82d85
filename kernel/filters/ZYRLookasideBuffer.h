// ZYRLookasideBuffer: an input filter for programs that read their input in
// many passes.
//
// In the first pass it copies chosen fields of every record into a private
// file of fixed-length records (the input buffer); later passes read those
// values back instead of reading the lower input again. A second file (the
// updatable buffer) holds values the program computes per record: it
// appends one record per input record in the first pass and rewrites that
// record in place in every later pass (the rewrites of a pass reach the
// file at the latest when the pass ends, before the next one reads them).
//
// Both files are "LB" temporary files (mode 0600) in the run's working
// directory, removed at close, at exit and when an end signal stops the
// run. A record holds 8-byte doubles in machine order (a missing number is
// the pattern 0x0010000000000000, so a value equal to that pattern reads
// back as missing) followed by 4-byte stable indexes of the categorical
// fields.
//
// The error and warning word collects codes: errors in the low byte (any of
// them puts the filter into the error state, getState 2), warnings in the
// byte above.
#ifndef ZYR_KERNEL_INPUT_ZYRLOOKASIDEBUFFER_H
#define ZYR_KERNEL_INPUT_ZYRLOOKASIDEBUFFER_H

#include "kernel/filters/ZYRInputFilter.h"

#include <cstdio>
#include <vector>

class ZYRLookasideBuffer : public ZYRInputFilter {
public:
    enum LABbuffertype { ZYR_LAB_INPUT = 0, ZYR_LAB_UPDATABLE = 1 };
    enum LABerrwarn {
        ZYR_LAB_FIELDS_TWICE = 1,
        ZYR_LAB_NO_FILE = 4,
        ZYR_LAB_READ_FAILED = 5,
        ZYR_LAB_WRITE_FAILED = 6,
        ZYR_LAB_POSITION_FAILED = 7,
        ZYR_LAB_UPDATABLE_COUNT = 8,
        ZYR_LAB_UNUSABLE = 0x100,
        ZYR_LAB_COUNT_MISMATCH = 0x200,
        ZYR_LAB_NO_FIELDS = 0x300,
        ZYR_LAB_UNDETERMINED = 0x400,
        ZYR_LAB_NO_WORKDIR = 0x500,
        ZYR_LAB_MORE_RECORDS = 0x600
    };
    // One buffer. States: 0 none, 1 fields chosen (file not yet created),
    // 2 file created and empty, 3 being filled by the current pass,
    // 5 complete.
    struct LABdata {
        char* fileName = nullptr;
        FILE* file = nullptr;
        ZYRArray<ZYRNumericField*>* numeric = nullptr;
        ZYRArray<ZYRCategoricalField*>* categorical = nullptr;
        long numericCount = 0;
        long categoricalCount = 0;
        long readInPass = 0;
        long writtenInPass = 0;
        long recordLength = 0;
        long state = 0;
        std::vector<char> record;
        // Rewrites of records read in this pass, not yet in the file: the
        // record numbers and, one after the other, the records.
        std::vector<long> pendingAt;
        std::vector<char> pending;
    };

    explicit ZYRLookasideBuffer(ZYRDataInput* lower);
    ~ZYRLookasideBuffer() override;

    // Fields of the input buffer (either list may be null; the second form
    // buffers both numeric lists). 0 when the file was created, 1 when the
    // number of records is undetermined (open creates the file), -2 on an
    // error.
    short setInputBufferFields(ZYRArray<ZYRNumericField*>* numeric,
                               ZYRArray<ZYRCategoricalField*>* categorical);
    short setInputBufferFields(ZYRArray<ZYRNumericField*>* numeric1,
                               ZYRArray<ZYRNumericField*>* numeric2,
                               ZYRArray<ZYRCategoricalField*>* categorical);
    // Fields of the updatable buffer; results as above.
    short setUpdatableBufferFields(ZYRArray<ZYRNumericField*>* numeric,
                                   ZYRArray<ZYRCategoricalField*>* categorical);
    // Stores the updatable fields' values for the current record; 0 or -2.
    short writeRecordToUpdatableBuffer();
    // Drops the updatable buffer; 0.
    short closeUpdatableBuffer();
    // With use other than 1 drops both buffers (later passes read the lower
    // input); with 1 checks that they can be used. 0.
    short useBuffer(int use);

    short open() override;
    long getInputSize() override;
    int getNextRecord() override;
    int skipRecord(long n) override;
    long getState() const override;
    short rewind() override;
    void close() override;
    long getRecordNumber() const override;

    long getErrorWord() const { return ivErrWarn; }
    long getBufferState(LABbuffertype type) const { return buffer(type).state; }
    const char* getBufferFileName(LABbuffertype type) const { return buffer(type).fileName; }

protected:
    void setWarning(LABerrwarn code) { ivErrWarn |= code; }
    void setError(LABerrwarn code) { ivErrWarn |= code; }
    void copyFields(LABdata* data, ZYRArray<ZYRNumericField*>* numeric,
                    ZYRArray<ZYRCategoricalField*>* categorical);
    void calcRecsize(LABdata* data);
    // The working directory: 0, or 1 after warning 2345 when none is set.
    short getWorkdir();
    // Creates the buffer file; 0, or -2 after error 4 and message 2338.
    short createBuffer(LABdata* data);
    short createBufferFile(LABdata* data);
    LABdata* getBufInfo(LABbuffertype type);
    // One record from the fields to the file and back; 0 or -2 (errno kept
    // for the caller's message).
    short writeBuffer(LABbuffertype type);
    // The fields' values as one record in the buffer's record.
    void packRecord(LABdata* data);
    // Writes the pending rewrites into the file; with `resume` the file is
    // positioned again where reading stopped. 0 or -2 (errno kept).
    short writePending(LABdata& data, bool resume);
    short readBuffer(LABbuffertype type);
    // The work at the end of every pass; 0 or -2.
    short rewindBufferFiles();
    void resetPassCounters();
    void killBuffer(LABbuffertype type);

private:
    const LABdata& buffer(LABbuffertype type) const {
        return type == ZYR_LAB_INPUT ? ivInput : ivUpdatable;
    }
    // Chooses the fields of one buffer (the common part of the setters).
    short chooseFields(LABbuffertype type, ZYRArray<ZYRNumericField*>* numeric,
                       ZYRArray<ZYRCategoricalField*>* categorical);
    // Reports a failed file operation with the file name and errno.
    void reportFileError(long message, const LABdata& data, int error);
    // Writes the current record to a filling input buffer; 0 or -2.
    short fillInputBuffer();

    long ivErrWarn = 0;
    LABdata ivInput;
    LABdata ivUpdatable;
    const char* pcvWorkingDirectory = nullptr;
    long ivExpectedCount = -2;
    long ivDelivered = 0;
};

#endif
