// The database output cursor of the Tessel Server edition: construction
// from the output's database section, open with the result table, batched
// inserts with arrays of parameters, interval commits, close with indexes
// and the output-parameter file (see ZYRVantraOutputCursorTS.h).
#include "kernel/db/ZYRVantraOutputCursorTS.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPDbManager.h"
#include "kernel/db/ZYRVantraDatabaseDescrTS.h"
#include "kernel/fields/ZYRField.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The target size in bytes of one batch's parameter arrays. A single row wider than this still
// gets a batch of its own, so the figure is not a hard limit.
constexpr long batchBytes = 100000;

void trace(const std::string& text) {
    ZYRMsg::trace(0, 2099, text.c_str());
}

// Driver warnings while allocating, preparing, binding or setting the array size do not stop the
// cursor. insRecords looks at the SQLExecute code itself, because a warning there has to be
// reported.
bool ok(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

bool isNumericKind(ZYR_FieldType t) {
    return t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC;
}

// putRecord2 returns -2 for a field that is of neither a numeric nor a string kind, so a new field
// type has to join one of the two tests or get its own branch there.
bool isStringKind(ZYR_FieldType t) {
    return t == ZYR_FT_CATEGORICAL || t == ZYR_FT_BINARY;
}

// A number read from a date or time column (its day number or its seconds
// since midnight) travels back as the text the column takes: bound as a
// double, the driver would make a date of the number itself.
bool isDayOrSecondNumber(const ZYRVantraColumnDescr* c) {
    // open2 chooses the C type of the binding with this test and putRecord2 chooses what it writes
    // into the slot with it. The two must agree: a double stored in an array bound as SQL_C_CHAR
    // would be read as text.
    const short t = c->getSQLType();
    return isNumericKind(c->getFieldType()) &&
           (t == SQL_DATE || t == SQL_TIME || t == SQL_TIMESTAMP);
}

} // namespace

bool zyrVantraDayOrSecondText(short sqlType, double value, char* out, std::size_t size) {
    // Fractions and NaN fail here, since NaN never equals itself. An infinity passes this test and
    // is refused by the range checks below.
    if (!(value == std::floor(value)))
        return false;
    // 3661 becomes 01:01:01. The upper bound is inclusive, so 86400 is written as 24:00:00.
    if (sqlType == SQL_TIME) {
        if (value < 0 || value > 86400)
            return false;
        const long s = static_cast<long>(value);
        return std::snprintf(out, size, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60) <
               static_cast<int>(size);
    }
    // Day 1 is 0001-01-01; 3,652,059 is 9999-12-31.
    if (value < 1 || value > 3652059)
        return false;
    // Days since 0000-03-01 of the proleptic Gregorian calendar, then
    // era, year of era, day of year and month from March.
    const long z = static_cast<long>(value) + 305;
    // The Gregorian calendar repeats every 400 years, which is 146097 days. The range check keeps
    // z positive, so integer division rounds down as needed. Day 730179 gives z 730484, era 4 and
    // doe 146096, the last day of its era.
    const long era = z / 146097;
    const long doe = z - era * 146097;
    // The correction terms remove the leap days before the division by 365. For doe 146096 this is
    // (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400, a year outside the era.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // With the year starting in March the leap day comes last, so the month lengths follow one
    // pattern of 153 days in five months. The example has doy 365 and mp 11, hence day 365 - 337 +
    // 1 = 29 and month 2.
    const long mp = (5 * doy + 2) / 153;
    const long day = doy - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they count to the next calendar
    // year: 399 + 1600 + 1 makes the example 2000-02-29.
    const long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    const int n = sqlType == SQL_TIMESTAMP
                      ? std::snprintf(out, size, "%04ld-%02ld-%02ld 00:00:00", year, month, day)
                      : std::snprintf(out, size, "%04ld-%02ld-%02ld", year, month, day);
    // snprintf returns the length it needed, so a text that does not fit the slot counts as a
    // failure and putRecord2 stores a null instead of a cut date.
    return n > 0 && n < static_cast<int>(size);
}

void zyrVantraBatchSize(long rowWidth, int oldRelease, long commitInterval, long& rows,
                        long& bufferSize) {
    // Keeps the division below from failing when the width is zero.
    if (rowWidth < 1)
        rowWidth = 1;
    // insRecords does not call SQLParamOptions for such servers, so one execute sends one row and
    // the batch must not hold more.
    if (oldRelease) {
        rows = 1;
        bufferSize = rowWidth;
        return;
    }
    // A row of 300 bytes gives 333 rows in a buffer of 100000 bytes. A row of 250000 bytes gives
    // 0, which is raised to 1, and the buffer grows to 250000.
    rows = batchBytes / rowWidth;
    if (rows < 1)
        rows = 1;
    bufferSize = rows * rowWidth > batchBytes ? rows * rowWidth : batchBytes;
    // With rows of 300 bytes an interval of 50 gives 50 rows and 15000 bytes. A longer interval
    // leaves the batch as it is, and insRecords counts rows over several batches.
    if (commitInterval > 0 && commitInterval < rows) {
        rows = commitInterval;
        bufferSize = rows * rowWidth;
    }
}

long zyrVantraCommitInterval(const char* value) {
    if (value == nullptr || value[0] == '\0')
        return 0;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    // The whole value must be a number: "500" gives 500, "500x" gives 0. A result of 0 turns
    // interval commits off, so the rows are committed in close2.
    if (end == value || *end != '\0' || n < 0)
        return 0;
    return n;
}

ZYRVantraOutputCursorTS::ZYRVantraOutputCursorTS(short& rc, const char* outParFile,
                                                 std::istream& par, const char* name)
    : ZYRVantraOutBaseCursor(name, outParFile) {
    trace("ZYRVantraOutputCursorTS::Constructor begin.");
    rc = ZYRVantraDatabaseDescrTS::create(par, &pivConnection);
    if (rc != 0 && rc != 1)
        return;
    if (!pivConnection->DbConnect()) {
        rc = -2;
        return;
    }
    pivTable = new ZYRVantraTableDescrTS(pivConnection);
    const short r = readTable(par, pivTable);
    if (r != 0) {
        pivConnection->DbTerminate();
        rc = r;
        return;
    }
    if (!ZYRBuffer::checkToken(par, "endofVantrasettings", -2)) {
        pivConnection->DbTerminate();
        rc = -2;
        return;
    }
    // The connection is open only while the section is read; open2 connects again before it
    // touches the result table.
    pivConnection->DbTerminate();
    rc = 0;
}

ZYRVantraOutputCursorTS::~ZYRVantraOutputCursorTS() {
    // The statement handle belongs to the connection, so it has to be freed first.
    dropStatement();
    if (pivConnection != nullptr)
        ZYRVantraDatabaseDescrTS::drop(pivConnection);
    delete pivTable;
}

void ZYRVantraOutputCursorTS::dropStatement() {
    // Zero stands for no statement, which makes a repeated call harmless; close2, the destructor
    // and the error paths all rely on this.
    if (ivHstmt != 0) {
        SQLFreeStmt(reinterpret_cast<SQLHSTMT>(ivHstmt), SQL_DROP);
        ivHstmt = 0;
    }
}

short ZYRVantraOutputCursorTS::initRecord(ZYRArray<ZYRField*>* fields) {
    if (fields == nullptr || fields->numberOfElements() == 0)
        return ZYRMsg::exception(-2, 0, 2306);
    return ZYROutputCursor::initRecord(fields);
}

short ZYRVantraOutputCursorTS::open2(long) {
    if (ivState == 0 || ivState == 1)
        return 0;
    if (ivState == 2)
        return -2;
    trace("ZYRVantraOutputCursorTS::open2 begin.");
    // The state is failed until the last step succeeds, so each early return below leaves a cursor
    // that refuses records and that close2 rolls back.
    ivState = 2;
    // Every task reaches each agreement of the result table's creation,
    // also after its own failure, so that no task waits for another.
    short rc = pivConnection != nullptr && pivConnection->DbConnect() ? 0 : -2;
    ivRowsSinceCommit = 0;
    ivCommitInterval = zyrVantraCommitInterval(std::getenv("ZYR_DB_COMMIT_COUNT"));
    if (rc == 0 && !pivTable->initPDbManager(pivConnection))
        rc = -2;
    // initResultTable stands first in the condition on purpose: with rc tested first, a task that
    // failed to connect would skip the agreement and the others would wait for it.
    if (!initResultTable(pivTable) || rc != 0)
        return -2;

    char* insert = nullptr;
    pivTable->getInsertStmt(&insert);
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!ok(SQLAllocStmt(reinterpret_cast<SQLHDBC>(pivConnection->getConnHandle()), &stmt))) {
        pivConnection->getSqlErrorMsg();
        delete[] insert;
        return -2;
    }
    ivHstmt = reinterpret_cast<long>(stmt);
    const SQLRETURN prc = SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(insert), SQL_NTS);
    // The caller owns the INSERT text. It is released before the result is tested, so the failure
    // path needs no second delete.
    delete[] insert;
    if (!ok(prc)) {
        pivConnection->getSqlErrorMsg(ivHstmt);
        dropStatement();
        return -2;
    }

    ZYRArray<ZYRVantraColumnDescr*>* columns = pivTable->getColumns();
    const long n = columns->numberOfElements();
    long widths = 0;
    for (long i = 0; i < n; ++i)
        widths += columns->get(i)->getWidth();
    // Each row needs one indicator word per column besides the values, so this is the full share
    // of the buffer that one row takes.
    const long rowWidth = static_cast<long>(sizeof(SQLLEN)) * n + widths;
    long bufferSize = 0;
    zyrVantraBatchSize(rowWidth, pivTable->isOldRelease(), ivCommitInterval, ivRowsPerBatch,
                       bufferSize);
    ivBuffer.assign(static_cast<std::size_t>(bufferSize), 0);
    ivIndicators.assign(static_cast<std::size_t>(n), nullptr);
    ivValues.assign(static_cast<std::size_t>(n), nullptr);
    // Column-wise arrays: each column's indicator words, then its values.
    std::size_t offset = 0;
    // With 100 rows, 8-byte indicators and two columns of widths 8 and 21, the parts start at 0,
    // 800, 1600 and 2400 and end at 4500, which is 100 times the row width of 45. The driver keeps
    // these addresses, so ivBuffer must not be resized while the statement is in use.
    for (long i = 0; i < n; ++i) {
        ZYRVantraColumnDescr* c = columns->get(i);
        ivIndicators[static_cast<std::size_t>(i)] =
            reinterpret_cast<SQLLEN*>(ivBuffer.data() + offset);
        offset += sizeof(SQLLEN) * static_cast<std::size_t>(ivRowsPerBatch);
        ivValues[static_cast<std::size_t>(i)] = ivBuffer.data() + offset;
        offset +=
            static_cast<std::size_t>(c->getWidth()) * static_cast<std::size_t>(ivRowsPerBatch);
        const SQLSMALLINT cType = isDayOrSecondNumber(c) ? SQL_C_CHAR : c->getCType();
        // The column width passed as the buffer length is also the distance from one row's text to
        // the next in a character array, so it must match the step used in putRecord2.
        const SQLRETURN brc =
            SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, cType,
                             c->getSQLType(), static_cast<SQLULEN>(c->getLength()), c->getScale(),
                             ivValues[static_cast<std::size_t>(i)], c->getWidth(),
                             ivIndicators[static_cast<std::size_t>(i)]);
        if (!ok(brc)) {
            pivConnection->getSqlErrorMsg(ivHstmt);
            dropStatement();
            return -2;
        }
    }
    ivState = 0;
    ivRowsPending = 0;
    trace("ZYRVantraOutputCursorTS::open2 end.");
    return 0;
}

short ZYRVantraOutputCursorTS::putRecord2() {
    if (ivState != 0 || refuseNonFinite() != 0)
        return -2;
    if (ivHstmt == 0) {
        ivState = 2;
        return ZYRMsg::exception(-2, 0, 2309);
    }
    ZYRArray<ZYRVantraColumnDescr*>* columns = pivTable->getColumns();
    // The slot of this record in each column's arrays. Field k is written to parameter k, so
    // fields and columns must stay in the same order.
    const std::size_t r = static_cast<std::size_t>(ivRowsPending);
    for (long k = 0; k < ivNbFields; ++k) {
        ZYRField* f = pivFieldView[k];
        const std::size_t i = static_cast<std::size_t>(k);
        const ZYR_FieldType t = f->getFieldType();
        SQLLEN* indicator = ivIndicators[i] + r;
        if (isNumericKind(t) && isDayOrSecondNumber(columns->get(k))) {
            double v = 0;
            const std::size_t width = static_cast<std::size_t>(columns->get(k)->getWidth());
            char* slot = reinterpret_cast<char*>(ivValues[i] + r * width);
            *indicator =
                f->getRealValue(v) && f->isValid() &&
                        zyrVantraDayOrSecondText(columns->get(k)->getSQLType(), v, slot, width)
                    ? SQL_NTS
                    : SQL_NULL_DATA;
        } else if (isNumericKind(t)) {
            double v = 0;
            if (f->getRealValue(v) && f->isValid()) {
                // The value array of a double holds one double a row.
                std::memcpy(ivValues[i] + r * sizeof(double), &v, sizeof v);
                *indicator = sizeof(double);
            } else {
                *indicator = SQL_NULL_DATA;
            }
        } else if (isStringKind(t)) {
            const char* s = nullptr;
            const std::size_t width = static_cast<std::size_t>(columns->get(k)->getWidth());
            // A zero width is excluded because width - 1 is unsigned and would wrap to a huge
            // length.
            if (f->getStringValue(s) && f->isValid() && s != nullptr && width > 0) {
                char* slot = reinterpret_cast<char*>(ivValues[i] + r * width);
                // One byte is kept for the terminator that SQL_NTS requires: in a width of 5,
                // "ABCDEFG" is stored as "ABCD".
                const std::size_t len = std::min(std::strlen(s), width - 1);
                std::memcpy(slot, s, len);
                slot[len] = '\0';
                *indicator = SQL_NTS;
            } else {
                *indicator = SQL_NULL_DATA;
            }
        } else {
            return -2;
        }
    }
    // The row counts only once all its fields are stored. After an early return the next record
    // overwrites the same slot.
    ++ivRowsPending;
    if (ivRowsPending < ivRowsPerBatch)
        return 0;
    const short rc = insRecords();
    if (rc >= 0) {
        ivRowsPending = 0;
        return rc;
    }
    // Without a statement and in the failed state no further record is accepted, and close2
    // discards the pending rows and rolls back.
    dropStatement();
    ivState = 2;
    trace("putRecord2: INSERT of record failed.");
    return rc;
}

short ZYRVantraOutputCursorTS::insRecords() {
    const SQLHSTMT stmt = reinterpret_cast<SQLHSTMT>(ivHstmt);
    if (!pivTable->isOldRelease()) {
        // Tells the driver how many array rows the next execute sends. It is set for each batch
        // because the last one, sent from close2, may be only partly filled.
        if (!ok(SQLParamOptions(stmt, static_cast<SQLULEN>(ivRowsPending), &ivProcessed))) {
            ivState = 2;
            return pivConnection->getSqlErrorMsg(ivHstmt);
        }
    }
    short result = 0;
    const SQLRETURN erc = SQLExecute(stmt);
    if (erc != SQL_SUCCESS) {
        result = pivConnection->getSqlErrorMsg(ivHstmt);
        // An execute error must not pass as success or warning, even when the message routine
        // returns a value that is not negative.
        if (erc == SQL_ERROR && result >= 0)
            result = -2;
        if (result < 0) {
            ivState = 2;
            trace("insRecord: SQLExecute for INSERT failed. Pirow is " +
                  std::to_string(static_cast<unsigned long>(ivProcessed)));
            return result;
        }
    }
    if (ivCommitInterval > 0) {
        ivRowsSinceCommit += ivRowsPending;
        // Commits fall on batch ends only: with 333 rows a batch and an interval of 1000, three
        // batches make 999 rows and the commit comes after the fourth, at 1332.
        if (ivRowsSinceCommit >= ivCommitInterval) {
            if (!pivConnection->commit())
                return -2;
            ivRowsSinceCommit = 0;
        }
    }
    ivRowsPending = 0;
    return result > 0 ? 1 : 0;
}

short ZYRVantraOutputCursorTS::close2() {
    if (ivState == 3) {
        trace("ZYRVantraOutputCursorTS::close2() end ivState=ZYR_CLOSED.");
        return 0;
    }
    short result = 0;
    // Sends the last, partly filled batch. In a failed cursor the rows are dropped instead.
    if (ivRowsPending > 0) {
        if (ivState == 0) {
            const short rc = insRecords();
            if (rc == 1) {
                trace("ZYRVantraOutputCursorTS::close2() insRecords returned a warning.");
            } else if (rc < 0) {
                ivState = 2;
                trace("ZYRVantraOutputCursorTS::close2() insRecords failed.");
            }
        }
        ivRowsPending = 0;
    }
    if (ivState == 0 && !pivConnection->commit())
        ivState = 2;
    // The tasks' own rows are committed or rolled back; then every task
    // learns whether any failed, and only then does task 0 make the indexes.
    short mine = ivState == 2 ? -2 : 0;
    // Each task that gets here takes part, whether it failed or not, as it does in the second
    // agreement at the end. A return added between the two would leave the other tasks waiting.
    const short all = ZYRDMPI::agreeStatus(mine);
    if (ZYRDMPI::myTaskId() == 0 && all == 0 && ivState == 0) {
        // The rows are already committed, so a failure to make the indexes is only a warning and
        // does not undo them.
        if (!pivTable->createIndexPDb(inputTable())) {
            trace("ZYRVantraOutputCursorTS::close2() createIndexPDb failed.");
            result = 1;
        }
    }
    ivBuffer.clear();
    ivIndicators.clear();
    ivValues.clear();
    if (ivState == 2) {
        pivConnection->setState(2);
        pivConnection->rollback();
        result = -2;
    } else {
        // Covers the work done since the commit above, such as the indexes made on task 0.
        pivConnection->commit();
    }
    ivState = 3;
    dropStatement();
    if (pivConnection->getConnectCount() > 0 && !pivConnection->DbTerminate())
        result = -2;
    if (ZYRDMPI::myTaskId() == 0 && !writeOutParFile(pivConnection->getDbName(), pivTable))
        result = -2;
    ivState = 3;
    trace("ZYRVantraOutputCursorTS::close2() end.");
    // A failure of any one task, for instance in writing the parameter file on task 0, makes all
    // tasks return -2, while a warning stays with the task that had it.
    return ZYRDMPI::agreeStatus(result < 0 ? -2 : result) < 0 ? -2 : result;
}
