// Fixed buffers for the result columns of the managers' catalog queries.
// Each column has a variable of its C type's width and its own indicator;
// clear() before each fetch makes a NULL read as the empty text or 0 instead
// of the previous row's bytes.
#ifndef ZYR_KERNEL_DB_ZYRPCOLUMNBUFFER_H
#define ZYR_KERNEL_DB_ZYRPCOLUMNBUFFER_H

#include "kernel/base/ZYRStringUtil.h"
#include "kernel/db/ZYRPSqlReturn.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ZYRPColumnBuffer {
public:
    // A character column of size bytes (terminator included).
    static ZYRPColumnBuffer chars(std::size_t size) { return ZYRPColumnBuffer(SQL_C_CHAR, size); }
    static ZYRPColumnBuffer shortInt() { return ZYRPColumnBuffer(SQL_C_SHORT, 0); }
    static ZYRPColumnBuffer longInt() { return ZYRPColumnBuffer(SQL_C_LONG, 0); }

    // SQLBindCol of column number on hstmt; the processed code.
    short bind(long henv, long hdbc, long hstmt, SQLUSMALLINT number) {
        SQLPOINTER target = nullptr;
        SQLLEN size = 0;
        if (ivType == SQL_C_CHAR) {
            target = ivChars.data();
            size = static_cast<SQLLEN>(ivChars.size());
        } else if (ivType == SQL_C_SHORT) {
            target = &ivShort;
            size = sizeof(ivShort);
        } else {
            target = &ivLong;
            size = sizeof(ivLong);
        }
        SQLRETURN rc = SQLBindCol(zyrpCliHandle(hstmt), number, ivType, target, size, &ivIndicator);
        return processSQLRETURN(henv, hdbc, rc, hstmt);
    }

    void clear() {
        std::fill(ivChars.begin(), ivChars.end(), '\0');
        ivShort = 0;
        ivLong = 0;
        ivIndicator = 0;
    }

    bool isNull() const { return ivIndicator == SQL_NULL_DATA; }
    // The text as fetched; empty for NULL.
    std::string raw() const {
        if (isNull() || ivChars.empty())
            return std::string();
        return std::string(ivChars.data(), strnlen(ivChars.data(), ivChars.size()));
    }
    // The text without white space at both ends.
    std::string text() const { return zyrStrip(raw()); }
    char first() const { return isNull() || ivChars.empty() ? '\0' : ivChars[0]; }
    long number() const {
        if (isNull())
            return 0;
        return ivType == SQL_C_SHORT ? static_cast<long>(ivShort) : static_cast<long>(ivLong);
    }

private:
    ZYRPColumnBuffer(SQLSMALLINT type, std::size_t size) : ivType(type), ivChars(size, '\0') {}

    SQLSMALLINT ivType;
    std::vector<char> ivChars;
    int16_t ivShort = 0;
    int32_t ivLong = 0;
    SQLLEN ivIndicator = 0;
};

// One statement of a catalog read on the manager's connection: allocation,
// direct execution, binding, fetching (a warning delivers its row), drop.
class ZYRPStatement {
public:
    ZYRPStatement(long henv, long hdbc) : ivHenv(henv), ivHdbc(hdbc) {}
    ~ZYRPStatement() { drop(); }
    ZYRPStatement(const ZYRPStatement&) = delete;
    ZYRPStatement& operator=(const ZYRPStatement&) = delete;

    short alloc() {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLRETURN r = SQLAllocStmt(zyrpCliHandle(ivHdbc), &stmt);
        short rc = processSQLRETURN(ivHenv, ivHdbc, r, zyrpLongHandle(stmt));
        if (rc >= 0) {
            ivStmt = zyrpLongHandle(stmt);
            ivAllocated = true;
        }
        return rc;
    }

    // The full statement is passed, whatever its length.
    short exec(const std::string& sql) {
        SQLRETURN r =
            SQLExecDirect(zyrpCliHandle(ivStmt),
                          reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        return processSQLRETURN(ivHenv, ivHdbc, r, ivStmt);
    }

    // Binds the columns in order from 1; stops at the first failure.
    short bind(std::vector<ZYRPColumnBuffer>& columns) {
        short rc = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            rc = columns[i].bind(ivHenv, ivHdbc, ivStmt, static_cast<SQLUSMALLINT>(i + 1));
            if (rc < 0)
                return rc;
        }
        return rc;
    }

    // 1 when a row arrived (a warning is reported and its row delivered), 0
    // at the end of the rows, -1 on a failure with rc the processed code.
    int fetch(std::vector<ZYRPColumnBuffer>& columns, short& rc) {
        for (ZYRPColumnBuffer& c : columns)
            c.clear();
        SQLRETURN r = SQLFetch(zyrpCliHandle(ivStmt));
        if (r == SQL_SUCCESS)
            return 1;
        if (r == SQL_NO_DATA_FOUND)
            return 0;
        short p = processSQLRETURN(ivHenv, ivHdbc, r, ivStmt);
        if (r == SQL_SUCCESS_WITH_INFO && p >= 0)
            return 1;
        rc = p;
        return -1;
    }

    // The processed code of a fetch result that is not a row (used where the
    // end of the rows itself is to be judged).
    short judge(SQLRETURN r) { return processSQLRETURN(ivHenv, ivHdbc, r, ivStmt); }

    void drop() {
        if (ivAllocated) {
            ivAllocated = false;
            processSQLRETURN(ivHenv, ivHdbc, SQLFreeStmt(zyrpCliHandle(ivStmt), SQL_DROP), ivStmt);
        }
    }

private:
    long ivHenv;
    long ivHdbc;
    long ivStmt = 0;
    bool ivAllocated = false;
};

#endif
