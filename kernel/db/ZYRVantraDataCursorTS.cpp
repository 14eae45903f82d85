// The database input cursor of the Tessel Server edition: construction from
// the database section, open with the task restriction, row sets, the move
// of a row into the fields, rewind, close and the input size (see
// ZYRVantraDataCursorTS.h).
#include "kernel/db/ZYRVantraDataCursorTS.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPSqlReturn.h"
#include "kernel/db/ZYRVantraDatabaseDescrTS.h"
#include "kernel/db/ZYRVantraFieldDescr.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"

#include <cmath>
#include <cstring>
#include <string>

#ifndef SQL_CURSOR_HOLD
// A CLI option that plain ODBC headers do not define; a definition from the driver's own headers
// takes precedence.
#define SQL_CURSOR_HOLD 1250
#endif
#ifndef SQL_CURSOR_HOLD_ON
#define SQL_CURSOR_HOLD_ON 1
#endif

namespace {

// Both the smallest row buffer and the space that is divided among the rows of a set.
constexpr long rowSetBytes = 100000;

void trace(const std::string& text) {
    ZYRMsg::trace(0, 2099, text.c_str());
}

// A warning counts as success; its diagnostics are not fetched here.
bool ok(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// Has to accept the same field types as the test in the column description, which selects the
// double transfer for them.
bool isNumericType(ZYR_FieldType t) {
    return t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC;
}

} // namespace

// Each column takes a length indicator followed by its value slot. With 8-byte indicators, three
// columns of widths 23, 23 and 11 need 3 * 8 + 57 = 81 bytes.
long zyrVantraRowWidth(long columns, long sumOfWidths) {
    return static_cast<long>(sizeof(SQLLEN)) * columns + sumOfWidths;
}

// The buffer has room for all rows of the set in each case. A row of 81 bytes gives 100000 / 81 =
// 1234 rows; a row of 250000 bytes gives a buffer of that size and one row.
void zyrVantraRowSetSize(long rowWidth, int oldRelease, unsigned long& rows, long& bufferSize) {
    bufferSize = rowWidth > rowSetBytes ? rowWidth : rowSetBytes;
    // The test for a width of 0 also protects the division below.
    if (oldRelease || rowWidth <= 0) {
        rows = 1;
        return;
    }
    const long n = rowSetBytes / rowWidth;
    rows = static_cast<unsigned long>(n >= 1 ? n : 1);
}

// Turns a CLI return code into what the fetch loop does next. The SQLSTATE matters only for codes
// other than success, warning and end; null is treated as an empty state and leads to
// ZYR_FETCH_FAIL.
ZYRVantraFetchOutcome zyrVantraFetchRule(SQLRETURN rc, const char* sqlstate, int oldRelease,
                                         int& skipRow) {
    skipRow = 0;
    if (rc == SQL_SUCCESS)
        return ZYR_FETCH_ROWS;
    if (rc == SQL_SUCCESS_WITH_INFO)
        return ZYR_FETCH_ROWS_WARNED;
    if (rc == SQL_NO_DATA)
        return ZYR_FETCH_END;
    const char* s = sqlstate != nullptr ? sqlstate : "";
    // Number out of range, error in assignment and truncated text concern single values, so
    // reading goes on. An old release fetches one row at a time and that row is dropped; otherwise
    // the row status array tells which rows are bad.
    if (std::strcmp(s, "22003") == 0 || std::strcmp(s, "22005") == 0 ||
        std::strcmp(s, "01004") == 0) {
        skipRow = oldRelease ? 1 : 0;
        return ZYR_FETCH_ROWS_ERROR;
    }
    return ZYR_FETCH_FAIL;
}

// Reads the parameter stream strictly in its order: database, table, columns, where clause. The
// connection is needed only for the catalog queries and is given back at the end; openLocal
// connects again. The outcome is in rc, and what was allocated before a failure is left to the
// destructor.
ZYRVantraDataCursorTS::ZYRVantraDataCursorTS(short& rc, std::istream& par, const char* name,
                                             ZYR_CursorType type) {
    trace("ZYRVantraDataCursorTS::Begin constructor.");
    ivCursorType = type;
    setName(name);
    rc = ZYRVantraDatabaseDescrTS::create(par, &pivConnection);
    if (rc != 0 && rc != 1)
        return;
    trace("ZYRVantraDataCursorTS::End constructor after create.");
    if (!pivConnection->DbConnect()) {
        rc = -2;
        return;
    }
    // Ends the connection made by DbConnect above, so each later failure has to leave through
    // here.
    auto fail = [&](short code) {
        pivConnection->DbTerminate();
        rc = code;
    };
    pivTable = new ZYRVantraTableDescrTS(pivConnection);
    short r = readTable(par, pivTable);
    if (r != 0) {
        fail(r);
        return;
    }
    int exists = 0;
    if (!pivTable->tableExist(&exists)) {
        fail(-2);
        return;
    }
    if (!exists) {
        ZYRMsg::exception(-2, 0, 2305, pivTable->getSchema(), pivTable->getTable());
        {
            fail(-2);
            return;
        }
    }
    if (!pivTable->initPDbManager(pivConnection)) {
        fail(-2);
        return;
    }
    if (!pivTable->determinePartitioningKey()) {
        fail(-2);
        return;
    }
    r = readColumnDescr(par, pivTable);
    if (r != 0) {
        fail(r);
        return;
    }
    if (readWhereClause(par, &pivWhere, &pivOrder) != 0) {
        fail(-2);
        return;
    }
    pivConnection->DbTerminate();
    rc = 0;
    trace("ZYRVantraDataCursorTS::End constructor. No error has occurred.");
}

// The statement goes before the connection it belongs to, and the table, which was built on that
// connection, before the connection is dropped. closeStatement nulls the buffers, so the later
// deletes do no harm.
ZYRVantraDataCursorTS::~ZYRVantraDataCursorTS() {
    if (ivHstmt != 0)
        closeStatement();
    delete pivTable;
    ZYRVantraDatabaseDescrTS::drop(pivConnection);
    delete[] pivWhere;
    delete[] pivOrder;
    delete[] pivBuffer;
    delete[] pivRowStatus;
}

int ZYRVantraDataCursorTS::appendPartitioningKey(ZYRArray<char*>* names) {
    return pivTable != nullptr ? pivTable->appendPartitioningKey(names) : 1;
}

// Lays out one row of the buffer and ties each selected column to its field by name. The sequence
// must equal that of the SELECT list, because DbOpenCursor binds by position. A column without a
// matching field still gets a binding, which keeps the later positions right; getNextRecord2
// passes over it.
void ZYRVantraDataCursorTS::bindingsFromColumns() {
    ivBindings.clear();
    ZYRArray<ZYRVantraColumnDescr*>* cols = pivTable->getColumns();
    const long n = cols != nullptr ? cols->numberOfElements() : 0;
    // The order of the SELECT: numeric columns first, then the others.
    long offset = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (long i = 0; i < n; ++i) {
            ZYRVantraColumnDescr* c = cols->get(i);
            // Pass 0 keeps the numeric columns, pass 1 the rest.
            if (isNumericType(c->getFieldType()) != (pass == 0))
                continue;
            ZYRField* field = nullptr;
            if (pass == 0) {
                for (long k = 0; k < ivNumShortcutCount && field == nullptr; ++k)
                    if (std::strcmp(pivNumShortcuts[k]->getName(), c->getName()) == 0)
                        field = pivNumShortcuts[k];
            } else {
                for (long k = 0; k < ivCatShortcutCount && field == nullptr; ++k)
                    if (std::strcmp(pivCatShortcuts[k]->getName(), c->getName()) == 0)
                        field = pivCatShortcuts[k];
            }
            ivBindings.push_back({c, field, offset});
            // With 8-byte indicators and widths 23 and 11, the offsets are 0 and 31 and the row
            // width is 50.
            offset += static_cast<long>(sizeof(SQLLEN)) + c->getWidth();
        }
    }
    ivRowWidth = offset;
}

// Brings in the next row set. 1 means there are rows to look at, some perhaps marked bad; 0 means
// ivState has become 1 at the end of the data or 2 after a failure.
int ZYRVantraDataCursorTS::DbFetchRecords() {
    const int old = pivTable->isOldRelease();
    SQLHSTMT hstmt = zyrpCliHandle(ivHstmt);
    SQLRETURN rc;
    if (old) {
        // SQLFetch fills no status array, so the single row is marked good by hand; the error case
        // below overwrites the mark.
        rc = SQLFetch(hstmt);
        ivRowsInSet = 1;
        if (pivRowStatus != nullptr)
            pivRowStatus[0] = SQL_ROW_SUCCESS;
    } else {
        SQLULEN fetched = 0;
        rc = SQLExtendedFetch(hstmt, SQL_FETCH_NEXT, 0, &fetched, pivRowStatus);
        ivRowsInSet = fetched;
    }
    int skip = 0;
    // Five characters of SQLSTATE and the ending zero.
    char state[6] = {0};
    ZYRVantraFetchOutcome outcome = ZYR_FETCH_ROWS;
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA) {
        outcome = zyrVantraFetchRule(rc, nullptr, old, skip);
        if (outcome == ZYR_FETCH_ROWS_WARNED)
            pivConnection->getSqlErrorMsg(ivHstmt);
    } else {
        pivConnection->getSqlErrorMsg(ivHstmt, state);
        outcome = zyrVantraFetchRule(rc, state, old, skip);
    }
    switch (outcome) {
    case ZYR_FETCH_ROWS:
    case ZYR_FETCH_ROWS_WARNED:
        return 1;
    case ZYR_FETCH_ROWS_ERROR:
        // The cursor is to outlive this commit, for which DbOpenCursor sets SQL_CURSOR_HOLD.
        pivConnection->commit();
        if (skip) {
            // The row cannot be read; it is counted and passed over.
            ++ivRecordsFetched;
            ++ivRecordsSkipped;
            if (pivRowStatus != nullptr)
                pivRowStatus[0] = SQL_ROW_ERROR;
        }
        return 1;
    case ZYR_FETCH_END:
        ivState = 1;
        ivRowsInSet = 0;
        // The counts are reported when something was read. Otherwise the table is reported as
        // empty, unless ivQuietEmpty is set: a task may have no rows while others do, and open2
        // then reports after the agreement.
        if (ivRecordsFetched > 0) {
            const std::string f = std::to_string(ivRecordsFetched);
            const std::string s = std::to_string(ivRecordsSkipped);
            ZYRMsg::exception(0, 0, 2318, f.c_str(), s.c_str());
        } else if (!ivQuietEmpty) {
            ZYRMsg::exception(-2, 0, 2320, pivTable->getSchema(), pivTable->getTable());
        }
        pivConnection->commit();
        trace("ZYRVantraDataCursorTS::DbFetchRecords ivState=ZYR_END_OF_TABLE.");
        return 0;
    case ZYR_FETCH_FAIL:
    default:
        ivState = 2;
        ivRowsInSet = 0;
        pivConnection->commit();
        trace("ZYRVantraDataCursorTS::DbFetchRecords ivState=ZYR_FAIL.");
        return 0;
    }
}

// Executes the statement, binds the columns into a fresh buffer and resets position and counts.
// Except on an old release, the first row set is fetched at once, so an empty result already shows
// here as return 0 with ivState 1.
int ZYRVantraDataCursorTS::DbOpenCursor(const char* stmt) {
    trace("ZYRVantraDataCursorTS::DbOpenCursor() begin.");
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    if (!ok(SQLAllocStmt(zyrpCliHandle(pivConnection->getConnHandle()), &hstmt))) {
        pivConnection->getSqlErrorMsg();
        trace("ZYRVantraDataCursorTS::DbOpenCursor() SQLAllocStmt failed.");
        return 0;
    }
    // Stored before the first possible failure, so that closeStatement can drop the handle.
    ivHstmt = zyrpLongHandle(hstmt);
    auto fail = [&](const char* text) {
        // The diagnostics belong to the statement, so they are read before it is dropped.
        pivConnection->getSqlErrorMsg(ivHstmt);
        closeStatement();
        trace(text);
        return 0;
    };
    // Set before execution, since it governs the cursor that SQLExecDirect opens.
    if (!ok(SQLSetStmtOption(hstmt, SQL_CURSOR_HOLD, SQL_CURSOR_HOLD_ON)))
        return fail("ZYRVantraDataCursorTS::DbOpenCursor() SQLSetStmtOptions(SQL_CURSOR_HOLD) "
                    "failed.");
    if (!ok(SQLExecDirect(hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(stmt)), SQL_NTS)))
        return fail("ZYRVantraDataCursorTS::DbOpenCursor() SQLExecDirect failed.");
    // Row-set size, buffer and binding all depend on the row width computed here.
    bindingsFromColumns();
    const int old = pivTable->isOldRelease();
    zyrVantraRowSetSize(ivRowWidth, old, ivRowsPerSet, ivBufferSize);
    delete[] pivBuffer;
    delete[] pivRowStatus;
    pivBuffer = new char[static_cast<std::size_t>(ivBufferSize) + 1]();
    pivRowStatus = new unsigned short[ivRowsPerSet]();
    if (!old) {
        if (!ok(SQLSetStmtOption(hstmt, SQL_ROWSET_SIZE, ivRowsPerSet)))
            return fail("ZYRVantraDataCursorTS::DbOpenCursor() SQLSetStmtOptions(SQL_ROWSET_SIZE) "
                        "failed.");
        // Selects row-wise binding: the driver puts row r at r * ivRowWidth from the bound
        // addresses, the same step getNextRecord2 uses.
        if (!ok(SQLSetStmtOption(hstmt, SQL_BIND_TYPE, static_cast<SQLULEN>(ivRowWidth))))
            return fail("ZYRVantraDataCursorTS::DbOpenCursor() SQLSetStmtOptions(SQL_BIND_TYPE) "
                        "failed.");
    }
    for (std::size_t k = 0; k < ivBindings.size(); ++k) {
        const Binding& b = ivBindings[k];
        char* indicator = pivBuffer + b.offset;
        char* value = indicator + sizeof(SQLLEN);
        // CLI columns count from 1. Only the first row's addresses are bound; the driver derives
        // the others from the row width.
        if (!ok(SQLBindCol(hstmt, static_cast<SQLUSMALLINT>(k + 1), b.column->getCType(), value,
                           b.column->getWidth(), reinterpret_cast<SQLLEN*>(indicator))))
            return fail(isNumericType(b.column->getFieldType())
                            ? "ZYRVantraDataCursorTS::DbOpenCursor() SQLBindCol for numeric "
                              "field failed."
                            : "ZYRVantraDataCursorTS::DbOpenCursor() SQLBindCol for nonnumeric "
                              "field failed.");
    }
    // The state must be 0 before the first fetch, because the fetch changes it only at the end or
    // on failure. Index -1 lets the first getNextRecord2 step to row 0.
    ivState = 0;
    ivRecordsFetched = 0;
    ivRecordsSkipped = 0;
    ivRowIndex = -1;
    if (!old) {
        DbFetchRecords();
        if (ivState != 0) {
            // ivState stays as the fetch left it, so the caller can tell an empty result from a
            // failure.
            closeStatement();
            return 0;
        }
    } else {
        // With no rows in the set, the first getNextRecord2 does the fetch.
        ivRowsInSet = 0;
    }
    trace("ZYRVantraDataCursorTS::DbOpenCursor() end.");
    return 1;
}

// Can be called repeatedly, as pointers and handle are cleared. It touches neither ivState nor the
// connection; both are up to the caller.
void ZYRVantraDataCursorTS::closeStatement() {
    delete[] pivBuffer;
    pivBuffer = nullptr;
    delete[] pivRowStatus;
    pivRowStatus = nullptr;
    if (ivHstmt != 0) {
        SQLFreeStmt(zyrpCliHandle(ivHstmt), SQL_DROP);
        ivHstmt = 0;
    }
}

// Unlike close2, keeps the connection.
void ZYRVantraDataCursorTS::DbCloseCursor() {
    if (ivState == 3) {
        trace("ZYRVantraDataCursorTS::DbCloseCursor ivState=ZYR_CLOSED.");
        return;
    }
    closeStatement();
    ivState = 3;
}

// Gives 1 with an open cursor, 0 for an empty share and -2 on failure. The connection stays held
// for 1 and 0 and is released for -2; open2 counts on that difference.
short ZYRVantraDataCursorTS::openLocal() {
    if (!pivConnection->DbConnect()) {
        pivConnection->DbTerminate();
        return -2;
    }
    if (!pivTable->initPDbManager(pivConnection)) {
        pivConnection->DbTerminate();
        return -2;
    }
    char* stmt = nullptr;
    if (pivTable->getSelectStmt(&stmt, pivWhere, pivOrder, ivCursorType) < 0 || stmt == nullptr) {
        pivConnection->DbTerminate();
        return -2;
    }
    if (DbOpenCursor(stmt))
        return 1;
    // An empty share: the first fetch ended the data with nothing read.
    if (ivState == 1 && ivRecordsFetched == 0 && ivQuietEmpty)
        return 0;
    pivConnection->DbTerminate();
    return -2;
}

// Opening a cursor that is open or at its end changes nothing, and a failed one stays failed until
// close2 or rewind2. Only the main cursor with several tasks is shared; in other cases the local
// result decides alone.
short ZYRVantraDataCursorTS::open2() {
    if (ivState == 0 || ivState == 1)
        return 0;
    if (ivState == 2)
        return -2;
    const bool shared = ivCursorType == ZYR_CT_MAIN && ZYRDMPI::numberOfTasks() > 1;
    // Set before openLocal, whose first fetch already consults it.
    ivQuietEmpty = shared ? 1 : 0;
    short local = openLocal();
    if (!shared) {
        if (local < 0) {
            ivState = 2;
            return -2;
        }
        return 0;
    }
    // Every task enters the agreement, whatever it met on its way.
    const short agreed = ZYRDMPI::agreeStatus(local);
    if (agreed < 0 || agreed == 0) {
        // Here the message about an empty table is given, which the fetch had held back.
        if (agreed == 0)
            ZYRMsg::exception(-2, 0, 2320, pivTable->getSchema(), pivTable->getTable());
        // A failed openLocal has already released its connection; a second DbTerminate would upset
        // the connect count.
        if (local >= 0) {
            closeStatement();
            pivConnection->DbTerminate();
        }
        ivState = 2;
        return -2;
    }
    // Remembered for rewind2, where the same empty share must again count as end of data and not
    // as an error.
    ivEmptyIsEnd = 1;
    if (local == 0)
        ivState = 1;
    return 0;
}

// Steps to the next good row and moves its values into the fields. 0 means no record; ivState
// tells whether the data ended or reading failed.
int ZYRVantraDataCursorTS::getNextRecord2() {
    if (ivState != 0)
        return 0;
    if (ivHstmt == 0) {
        ZYRMsg::exception(-2, 0, 2309);
        ivState = 2;
        return 0;
    }
    for (;;) {
        ++ivRowIndex;
        while (ivRowIndex >= static_cast<long>(ivRowsInSet)) {
            // The size of the finished set is subtracted before the fetch replaces it: index 1234
            // in a set of 1234 rows becomes row 0 of the next.
            ivRowIndex -= static_cast<long>(ivRowsInSet);
            if (!DbFetchRecords() || ivState != 0)
                return 0;
            // A successful fetch without rows is taken as the end; otherwise this loop would never
            // stop.
            if (ivRowsInSet == 0) {
                ivState = 1;
                return 0;
            }
        }
        if (zyrVantraSkipRowStatus(pivRowStatus[ivRowIndex])) {
            // On an old release DbFetchRecords has already counted the bad row.
            if (!pivTable->isOldRelease()) {
                ++ivRecordsFetched;
                ++ivRecordsSkipped;
            }
            continue;
        }
        break;
    }
    // Skipped rows are in this count too: 10 fetched and 2 skipped means 8 delivered.
    ++ivRecordsFetched;
    char* row = pivBuffer + ivRowIndex * ivRowWidth;
    for (const Binding& b : ivBindings) {
        if (b.field == nullptr)
            continue;
        SQLLEN indicator = 0;
        // Slots follow one another without padding, at offsets such as 31, so indicator and double
        // are copied out instead of being read through a cast pointer.
        std::memcpy(&indicator, row + b.offset, sizeof indicator);
        char* value = row + b.offset + sizeof(SQLLEN);
        // A numeric field type implies a double in the slot, as setFieldType picks a row of kind
        // real for it.
        if (isNumericType(b.column->getFieldType())) {
            ZYRNumericField* f = static_cast<ZYRNumericField*>(b.field);
            if (indicator == SQL_NULL_DATA) {
                // NULL becomes an invalid value, with 0.0 as filler.
                f->setValue(0.0, 0);
            } else {
                double d = 0.0;
                std::memcpy(&d, value, sizeof d);
                // NaN and the infinities are invalid values, as they are
                // in a flat file.
                if (std::isfinite(d))
                    f->setValue(d, 1);
                else
                    f->setValue(0.0, 0);
            }
            continue;
        }
        ZYRCategoricalField* f = static_cast<ZYRCategoricalField*>(b.field);
        if (indicator == SQL_NULL_DATA) {
            f->setCurrentText("");
            f->setValid(0);
            continue;
        }
        // The driver ends the text inside its slot, also when it cut it.
        long len =
            static_cast<long>(strnlen(value, static_cast<std::size_t>(b.column->getWidth())));
        // Removes the blanks that pad a fixed-length CHAR: "AB   " becomes "AB". The text is
        // shortened in the row buffer itself.
        while (len > 0 && value[len - 1] == ' ')
            --len;
        // Keeps the ending zero inside the slot; one byte further begins the next column's
        // indicator.
        if (len < b.column->getWidth())
            value[len] = '\0';
        // A blank CHAR from the database is a valid empty text.
        f->setCurrentText(value);
        f->setValid(1);
    }
    return 1;
}

// Moves the position by n rows, fetching sets as needed, without looking at the status of the rows
// passed. From index 4 in a set of 10, n = 12 gives 16, which is row 6 of the next set; the
// following getNextRecord2 reads row 7. n must not be negative, since the loop corrects the index
// only upwards of the set.
int ZYRVantraDataCursorTS::skipRecord2(long n) {
    if (ivHstmt == 0) {
        ZYRMsg::exception(-2, 0, 2309);
        ivState = 2;
        return 0;
    }
    if (ivState != 0)
        return 0;
    ivRowIndex += n;
    while (ivRowIndex >= static_cast<long>(ivRowsInSet)) {
        ivRowIndex -= static_cast<long>(ivRowsInSet);
        if (!DbFetchRecords() || ivState != 0)
            return 0;
        if (ivRowsInSet == 0) {
            ivState = 1;
            return 0;
        }
    }
    return 1;
}

// Drops the statement and runs the SELECT again, which also resets the counts. It makes no
// connection itself, so the one from open2 must still be held.
short ZYRVantraDataCursorTS::rewind2() {
    if (ivState != 3) {
        closeStatement();
        ivState = 3;
    }
    char* stmt = nullptr;
    if (pivTable->getSelectStmt(&stmt, pivWhere, pivOrder, ivCursorType) < 0 || stmt == nullptr) {
        ivState = 2;
        return -2;
    }
    if (DbOpenCursor(stmt))
        return 0;
    // An empty share stays at end of data, and the rewind has succeeded.
    if (ivEmptyIsEnd && ivState == 1 && ivRecordsFetched == 0)
        return 0;
    ivState = 2;
    return -2;
}

// The statement is dropped while the connection still exists. After a failed open the connect
// count may already be 0, and DbTerminate is then left out. The state becomes closed even if
// disconnecting fails.
short ZYRVantraDataCursorTS::close2() {
    if (ivState == 3) {
        trace("ZYRVantraDataCursorTS::close2() ivState=ZYR_CLOSED.");
        return 0;
    }
    closeStatement();
    short rc = 0;
    if (pivConnection->getConnectCount() > 0 && !pivConnection->DbTerminate())
        rc = -2;
    ivState = 3;
    return rc;
}

// At the end of the data the fetched count serves and no query is made. Otherwise a count
// statement runs on a handle of its own, so an open cursor keeps its position. Every path after
// DbConnect releases that connection again.
int ZYRVantraDataCursorTS::setInputSize() {
    if (ivState == 1) {
        ivInputSize = ivRecordsFetched;
        return 1;
    }
    if (!pivConnection->DbConnect())
        return 0;
    char* stmt = nullptr;
    if (pivTable->getManager() == nullptr && !pivTable->initPDbManager(pivConnection)) {
        pivConnection->DbTerminate();
        return 0;
    }
    if (pivTable->getCountStmt(&stmt, pivWhere, ivCursorType) < 0 || stmt == nullptr) {
        pivConnection->DbTerminate();
        return 0;
    }
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    if (!ok(SQLAllocStmt(zyrpCliHandle(pivConnection->getConnHandle()), &hstmt))) {
        pivConnection->getSqlErrorMsg();
        pivConnection->DbTerminate();
        return 0;
    }
    const long h = zyrpLongHandle(hstmt);
    // Bound as a 32-bit integer into a 32-bit slot, then widened.
    SQLINTEGER count = 0;
    SQLLEN ind = 0;
    // Evaluation stops at the first failing call, and its diagnostics are read before the handle
    // is dropped.
    if (!ok(SQLExecDirect(hstmt, reinterpret_cast<SQLCHAR*>(stmt), SQL_NTS)) ||
        !ok(SQLBindCol(hstmt, 1, SQL_C_LONG, &count, sizeof count, &ind)) || !ok(SQLFetch(hstmt))) {
        pivConnection->getSqlErrorMsg(h);
        SQLFreeStmt(hstmt, SQL_DROP);
        pivConnection->DbTerminate();
        return 0;
    }
    SQLFreeStmt(hstmt, SQL_DROP);
    pivConnection->DbTerminate();
    ivInputSize = count;
    // A negative ivMaxNbRecords means no limit. With a limit of 1000, a count of 5000 becomes
    // 1000.
    if (ivMaxNbRecords >= 0 && ivMaxNbRecords < ivInputSize)
        ivInputSize = ivMaxNbRecords;
    return 1;
}
