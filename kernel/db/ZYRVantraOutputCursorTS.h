// ZYRVantraOutputCursorTS: the database output cursor of the Tessel Server
// edition. It creates the result table (task 0, agreed by every task),
// inserts the records in batches through a prepared INSERT with arrays of
// parameters, commits at the interval that ZYR_DB_COMMIT_COUNT gives,
// gives the table its indexes at the end and writes the output-parameter
// file. States: 3 closed, 0 open, 2 failed.
#ifndef ZYR_KERNEL_DB_ZYRVANTRAOUTPUTCURSORTS_H
#define ZYR_KERNEL_DB_ZYRVANTRAOUTPUTCURSORTS_H

#include "kernel/db/ZYRVantraOutBaseCursor.h"
#include "kernel/db/ZYRVantraTableDescrTS.h"

#include <cstddef>
#include <istream>
#include <vector>

class ZYRVantraDatabaseDescrTS;

class ZYRVantraOutputCursorTS : public ZYRVantraOutBaseCursor {
public:
    // Reads the database section of the output; rc 0, or -2 (or a step's
    // failure code).
    ZYRVantraOutputCursorTS(short& rc, const char* outParFile, std::istream& par, const char* name);
    ~ZYRVantraOutputCursorTS() override;

    short open2(long expected) override;
    short putRecord2() override;
    short close2() override;
    // 0, or message 2306 for no fields.
    short initRecord(ZYRArray<ZYRField*>* fields) override;

    // Sends the pending rows; 0, 1 (warning) or negative.
    short insRecords();

    ZYRVantraTableDescrTS* getTableDescr() const { return pivTable; }
    long getRowsPerBatch() const { return ivRowsPerBatch; }
    long getCommitInterval() const { return ivCommitInterval; }

private:
    void dropStatement();

    ZYRVantraDatabaseDescrTS* pivConnection = nullptr;
    ZYRVantraTableDescrTS* pivTable = nullptr;
    long ivHstmt = 0;
    std::vector<unsigned char> ivBuffer;
    std::vector<SQLLEN*> ivIndicators;
    std::vector<unsigned char*> ivValues;
    long ivRowsPerBatch = 0;
    long ivRowsPending = 0;
    long ivCommitInterval = 0;
    long ivRowsSinceCommit = 0;
    SQLULEN ivProcessed = 0;
};

// The rows of one batch and the bytes of its buffer: one row for servers
// below "02.01.0000", else what 100,000 bytes hold (at least one), or the
// commit interval when that is smaller.
void zyrVantraBatchSize(long rowWidth, int oldRelease, long commitInterval, long& rows,
                        long& bufferSize);

// The text that a day number (DATE, TIMESTAMP; day 1 is 0001-01-01) or a
// count of seconds since midnight (TIME) is written as; false, and no text,
// for a number that names no day or time of day.
bool zyrVantraDayOrSecondText(short sqlType, double value, char* out, std::size_t size);

// The commit interval of a value of ZYR_DB_COMMIT_COUNT: absent, negative
// or not a number count as 0.
long zyrVantraCommitInterval(const char* value);

#endif
