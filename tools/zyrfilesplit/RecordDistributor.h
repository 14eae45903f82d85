// RecordDistributor: the per-task side of the file splitter. Records for
// a partition collect in that partition's buffer; a full buffer is written
// to the task's own partition file or sent as one message to the task that
// owns the partition. Every task holds one distributor; a receiving task
// uses only its own buffer.
#ifndef ZYR_TOOLS_ZYRFILESPLIT_RECORDDISTRIBUTOR_H
#define ZYR_TOOLS_ZYRFILESPLIT_RECORDDISTRIBUTOR_H

#include "kernel/base/ZYRUReplaceFile.h"

#include <cstdio>
#include <string>

class RecordDistributor {
public:
    // Allocates the buffers; ends the process with status 3 when memory
    // runs out.
    RecordDistributor(int parts, int recordLength);
    ~RecordDistributor();
    RecordDistributor(const RecordDistributor&) = delete;
    RecordDistributor& operator=(const RecordDistributor&) = delete;

    // Opens the temporary of this task's partition file "<outName>.I<task>"
    // (through the kernel's replacing writer), or standard output for the
    // name "-". 0, or -2 after the error line when it cannot (the tasks then
    // agree to end).
    int setOutputFile(const char* outName, long inputRecords);
    // Puts the closed partition file in place of the earlier one (keep) or
    // removes it; 0, or -2 after the error line.
    int finish(bool keep);
    int writeRecord(const char* record, int length, int part);
    int flushRecords(int part);
    int fwriteRecords(int part);
    int receiveRecords(int source);
    void recvWriteLoop(int source);
    int close(int part);
    int closeAll();
    int recordLen() const { return ivRecordLength; }
    // The status is not exchanged between tasks: every error that a task
    // finds ends the whole job at once.
    int gatherErrorStatus(int status, int& anyError, int& second);
    int bufferSize() const { return ivBufferSize; }

private:
    int ivParts;
    int ivRecordLength;
    char** ivBuffers = nullptr;
    int* ivFill = nullptr;
    int ivBufferSize;
    FILE** ivFiles = nullptr;
    bool ivOwnStdout = false;
    ZYRUReplaceFile ivReplace;
    std::string ivName;
};

// The error line of a file that cannot be written, with the numbered
// refusal of a socket or a directory.
void zyrFileSplitCannotWrite(const std::string& name, long refusal);

// Writes the message and "Abend" on the error stream and tears the whole
// job down with code 2: for a failure that one task meets alone.
[[noreturn]] void zyrFileSplitAbend(const char* message);

// The same end for a failure that every task has found or agreed on: the
// message (when given) and "Abend", then an orderly end with status 2.
[[noreturn]] void zyrFileSplitEnd(const char* message);

#endif
