// ZYRVantraDataCursorTS: the database input cursor of the Tessel Server
// edition. It reads its table with one SELECT in row sets of about 100,000
// bytes (row-wise bound) and moves one row per record into the fields. In
// a run of several tasks each task reads only its own database partitions,
// and the tasks agree at open whether any of them has a row.
#ifndef ZYR_KERNEL_DB_ZYRVANTRADATACURSORTS_H
#define ZYR_KERNEL_DB_ZYRVANTRADATACURSORTS_H

#include "kernel/db/ZYRVantraBaseCursor.h"
#include "kernel/db/ZYRVantraTableDescrTS.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

class ZYRVantraDatabaseDescrTS;

// Bytes of one bound row: a length/indicator word per column and the values.
long zyrVantraRowWidth(long columns, long sumOfWidths);
// Rows per set and the buffer's size for a row width: at least one row, in
// a buffer of at least 100,000 bytes; servers below "02.01.0000" fetch one
// row at a time.
void zyrVantraRowSetSize(long rowWidth, int oldRelease, unsigned long& rows, long& bufferSize);

// What a fetch's result means for the cursor.
enum ZYRVantraFetchOutcome {
    ZYR_FETCH_ROWS = 0,        // rows are there
    ZYR_FETCH_ROWS_WARNED = 1, // rows are there; report the warning (2303)
    ZYR_FETCH_END = 2,         // no more rows: state 1
    ZYR_FETCH_ROWS_ERROR = 3,  // an error that leaves the rows readable (report it)
    ZYR_FETCH_FAIL = 4         // an error: state 2 (report it)
};
// skipRow: on an older server the row of a readable error counts as skipped.
ZYRVantraFetchOutcome zyrVantraFetchRule(SQLRETURN rc, const char* sqlstate, int oldRelease,
                                         int& skipRow);
// 1 for a row the database marked as an error (skipped and counted).
inline int zyrVantraSkipRowStatus(unsigned short status) {
    return status == SQL_ROW_ERROR;
}

class ZYRVantraDataCursorTS : public ZYRVantraBaseCursor {
public:
    ZYRVantraDataCursorTS() = default;
    // Reads the database section; rc 0 (or 1), else -2 or a step's code.
    ZYRVantraDataCursorTS(short& rc, std::istream& par, const char* name, ZYR_CursorType type);
    ~ZYRVantraDataCursorTS() override;

    long getState() const override { return ivState; }
    int setInputSize() override;
    ZYRVantraTableDescrTS* getTableDescr() const { return pivTable; }
    int appendPartitioningKey(ZYRArray<char*>* names) override;

    int DbOpenCursor(const char* stmt);
    int DbFetchRecords();
    void DbCloseCursor();

    ZYRVantraDatabaseDescrTS* getConnection() const { return pivConnection; }
    unsigned long getRowsPerSet() const { return ivRowsPerSet; }

protected:
    short open2() override;
    int skipRecord2(long n) override;
    int getNextRecord2() override;
    short rewind2() override;
    short close2() override;

private:
    struct Binding {
        ZYRVantraColumnDescr* column;
        ZYRField* field;
        long offset; // of the indicator word within a row
    };
    void bindingsFromColumns();
    void closeStatement();
    // The open without the tasks' agreement: -2, or 1 with rows, 0 without.
    short openLocal();

    ZYRVantraDatabaseDescrTS* pivConnection = nullptr;
    ZYRVantraTableDescrTS* pivTable = nullptr;
    char* pivWhere = nullptr;
    char* pivOrder = nullptr;
    long ivHstmt = 0;
    char* pivBuffer = nullptr;
    long ivBufferSize = 100000;
    unsigned short* pivRowStatus = nullptr;
    long ivRowWidth = 0;
    unsigned long ivRowsInSet = 0;
    unsigned long ivRowsPerSet = 1;
    long ivRowIndex = -1;
    std::vector<Binding> ivBindings;
    // Several tasks: an empty share ends its data without 2320 when another
    // share had rows (agreed at open, kept for rewinds).
    int ivQuietEmpty = 0;
    int ivEmptyIsEnd = 0;
};

#endif
