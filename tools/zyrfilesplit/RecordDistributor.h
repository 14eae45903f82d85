// RecordDistributor: the per-task side of the file splitter. Records for
// a partition collect in that partition's buffer; a full buffer is written
// to the task's own partition file or sent as one message to the task that
// owns the partition. Every task holds one distributor; a receiving task
// uses only its own buffer.
#ifndef ZYR_TOOLS_ZYRFILESPLIT_RECORDDISTRIBUTOR_H
#define ZYR_TOOLS_ZYRFILESPLIT_RECORDDISTRIBUTOR_H

#include <cstdio>

class RecordDistributor {
public:
    // Allocates the buffers; ends the process with status 3 when memory
    // runs out.
    RecordDistributor(int parts, int recordLength);
    ~RecordDistributor();
    RecordDistributor(const RecordDistributor&) = delete;
    RecordDistributor& operator=(const RecordDistributor&) = delete;

    // Opens this task's partition file under "<outName>.I<task>", or
    // standard output for the name "-"; aborts the job when it cannot.
    void setOutputFile(const char* outName, long inputRecords);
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
};

// Writes the message and "Abend" on the error stream and ends the whole
// job with code 2.
[[noreturn]] void zyrFileSplitAbend(const char* message);

#endif
