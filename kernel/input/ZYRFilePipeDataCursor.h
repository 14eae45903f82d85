// ZYRFilePipeDataCursor: what the flat-file and the pipe cursor share: the
// record layout (fixed-length records or text lines, the fields and their
// column ranges), reading raw records in large blocks and cutting the field
// values out of them in place, and skipping records.
#ifndef ZYR_KERNEL_INPUT_ZYRFILEPIPEDATACURSOR_H
#define ZYR_KERNEL_INPUT_ZYRFILEPIPEDATACURSOR_H

#include "kernel/input/ZYRDataSourceInput.h"

#include <cstdio>
#include <istream>
#include <memory>
#include <vector>

class ZYRFlatFileFieldDescr;
class ZYRULineReader;

class ZYRFilePipeDataCursor : public ZYRDataSourceInput {
public:
    ZYRFilePipeDataCursor();
    ~ZYRFilePipeDataCursor() override;

    long getInputType() const override { return 4; }
    long getInputSize() override { return ivInputSize; }

    // The longest record (recllen, reclen) and the widest field: 64 MiB.
    static constexpr long cvMaxRecordLength = 64L << 20;

    long getRecordLength() const { return ivRecordLength; }
    int hasLineRecords() const { return ivLineRecords; }
    long getNbDataFiles() const { return ivNbDataFiles; }
    const char* getDataFileName(long i) const { return pivDataFileNames->get(i); }

protected:
    // Reads the record layout: "recllen" or "reclen" and the record length,
    // "datafields" and the fields. 0, or the first negative code.
    short readCommonParameters(std::istream& par);

    int getNextRecord2() override;
    int skipRecord2(long n) override;

    // Closes every open file (with pclose when piped) and frees the stream
    // buffers; the list of open files is emptied.
    void closeOpenFiles(int piped);
    // Reads the current file from its current position: after it became
    // current, was rewound or positioned.
    void restartReading();

    long ivRecordLength = 0;
    int ivLineRecords = 0;
    long ivNbDataFiles = 0;
    ZYRArray<char*>* pivDataFileNames;
    ZYRArray<FILE*>* pivOpenFiles;
    ZYRArray<char*>* pivStreamBuffers;
    long ivCurrentFileIndex = 0;
    FILE* pivCurrentFile = nullptr;
    char* pivTempCopy = nullptr;
    long ivInputSize = -1;
    // Lines that precede the first record of a file (the file offset), so
    // that a failure names the line as the file counts it.
    long ivLinesBefore = 0;

private:
    struct DataField {
        ZYRField* field;
        ZYRFlatFileFieldDescr* descr;
        bool numeric;
    };

    // Reads one raw record, in place in the reader's buffer; 1 with its
    // start and length (an empty line has length 0: all its values are
    // missing), 0 at the end of the file, -1 on an error (over-long line,
    // read error), reported with the file's name and the line or record.
    int readRawRecord(const char*& record, long& length);
    // Reports a read error of the current file after the records counted.
    void reportReadError(int err);
    // Moves to the next open file; 0 after the last one.
    int nextFile();

    std::vector<DataField> ivDataFields;
    std::unique_ptr<ZYRULineReader> pivReader;
    // Lines or records of the current file read or skipped so far.
    long ivRecordInFile = 0;
};

#endif
