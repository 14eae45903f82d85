// ZYRVantraTable: the catalog queries. The local forms run the catalog SQL
// through the call-level interface on the caller's connection; in server
// mode they rebuild the pseudo connection's record and call the handles
// forms, which ask the server.
#include "api/data/ZYRVantraTable.h"

#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRVantraTableInternal.h"
#include "kernel/base/ZYRSqlText.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <exception>
#include <functional>
#include <memory>

using namespace zyrvantra;

namespace {

// Both option numbers are passed to SQLSetStmtOption in runQuery before the statement is executed,
// because the settings have to be in place when the cursor is opened.
constexpr SQLUSMALLINT cvIsolationOption = 1261;
constexpr SQLUSMALLINT cvCursorHoldOption = 1250;
// Size in bytes of each bound result column. SQL_C_CHAR data is stored with a terminating zero, so
// 128 bytes of text fit.
constexpr size_t cvColumnBuffer = 129;

// Removes trailing blanks but no other white space and no leading blanks; a text of blanks becomes
// empty. Fixed-length catalog columns are delivered padded, so without this a schema name or type
// name would not compare equal to its plain form.
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Replaces each %s of the template, in order, by the given texts.
std::string fill(const char* templ, std::initializer_list<std::string> parts) {
    // Inserted text is not scanned again, so a %s inside a table name stays literal and cannot
    // shift the later parts. Placeholders beyond the last part are copied as they are: "A %s B %s"
    // with the single part x gives "A x B %s". The order and number of parts must therefore match
    // the template, since no mismatch is reported.
    std::string out;
    auto part = parts.begin();
    for (const char* p = templ; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's' && part != parts.end()) {
            out += *part++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The field type of a catalog column type (trimmed and upper-cased).
ZYR_FieldType fieldTypeOf(const std::string& type) {
    // The comparison is for the whole text, so the caller has to trim and upper-case first:
    // "DECIMAL" gives 1, while "decimal" or "DECIMAL " would fall through to 3. A type name
    // missing from the three lists is traced and also gives 3.
    static const char* const categorical[] = {"CHAR", "VARCHAR", "DATE", "TIME", "TIMESTMP"};
    static const char* const continuous[] = {
        "DOUBLE", "DOUBLE PRECISION", "REAL", "FLOAT", "NUMERIC", "DEC", "PACKED", "DECIMAL"};
    static const char* const numeric[] = {"INTEGER", "BIGINT", "SMALLINT"};
    for (const char* t : categorical)
        if (type == t)
            return 0;
    for (const char* t : continuous)
        if (type == t)
            return 1;
    for (const char* t : numeric)
        if (type == t)
            return 4;
    trace("API field type set to UNDEFINDED, " + type);
    return 3;
}

// Failure dispatch of a local query.
short dispatch(SQLRETURN rc, long henv, long hdbc, long hstmt, long rows) {
    // Turns a call-level return code into the class's result: -2 for a failure, 1 for a warning, 0
    // to go on. hstmt is 0 where there is no usable statement handle. rows matters for
    // SQL_NO_DATA_FOUND alone: with 0 rows the query found nothing and that is an error, with 5
    // rows it is just the normal end of the data.
    switch (rc) {
    case SQL_INVALID_HANDLE:
        return assignException(ZYRBase::pcvException, -2, cvInvalidHandle);
    case SQL_ERROR:
        return ZYRVantraTable::handleVantraError(henv, hdbc, hstmt, -2);
    case SQL_SUCCESS_WITH_INFO:
        return ZYRVantraTable::handleVantraError(henv, hdbc, hstmt, 1);
    case SQL_NO_DATA_FOUND:
        if (rows == 0)
            return assignException(ZYRBase::pcvException, -2, cvNoCatalogData);
        return 0;
    default:
        return 0;
    }
}

// One local catalog query: the statement, its result columns as texts,
// and a row handler (negative: the row failed). The statement handle is
// freed on every path.
short runQuery(long henv, long hdbc, const std::string& name, const std::string& sql, int columns,
               bool traceCalls, const std::function<short(const std::vector<std::string>&)>& row) {
    // Tracing is chosen by the caller; name serves just as the label in these lines and has no
    // effect on the query.
    auto traceCall = [&](const std::string& line) {
        if (traceCalls)
            trace("API: in " + name + line);
    };
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    traceCall(" before SQLAllocStmt ");
    SQLRETURN rc = SQLAllocStmt(reinterpret_cast<SQLHDBC>(hdbc), &stmt);
    traceCall(" after SQLAllocStmt " + std::to_string(rc));
    if (rc != SQL_SUCCESS)
        return dispatch(rc, henv, hdbc, 0, 0);
    // Drops the statement on the early returns and when an exception passes through. The value of
    // a return expression is computed before destructors run, so dispatch can still read the error
    // details from the statement before it is dropped.
    struct Free {
        SQLHSTMT s;
        ~Free() {
            if (s != SQL_NULL_HSTMT)
                SQLFreeStmt(s, SQL_DROP);
        }
    } freeStmt{stmt};
    // handleVantraError takes handles as long, so the statement handle is converted once here and
    // passed to each later dispatch.
    const long hstmt = reinterpret_cast<long>(stmt);
    traceCall(" before SQLSetStmtOption SQL_STMTTXN_ISOLATION ");
    rc = SQLSetStmtOption(stmt, cvIsolationOption, 1);
    if (rc != SQL_SUCCESS)
        return dispatch(rc, henv, hdbc, hstmt, 0);
    traceCall(" before SQLSetStmtOption SQL_CURSOR_HOLD ");
    rc = SQLSetStmtOption(stmt, cvCursorHoldOption, 0);
    traceCall(" after SQLSetStmtOption " + std::to_string(rc));
    if (rc != SQL_SUCCESS)
        return dispatch(rc, henv, hdbc, hstmt, 0);
    // SQLExecDirect wants a non-const character pointer, hence the private copy of the constant
    // text. SQL_NTS makes the driver find the end by the terminating zero.
    std::string text = sql;
    traceCall(" before SQLExecDirect ");
    rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    traceCall(" after SQLExecDirect " + std::to_string(rc));
    // A warning from the execution does not end the query; the rows are still bound and fetched.
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return dispatch(rc, henv, hdbc, hstmt, 0);
    // SQLBindCol stores the addresses of these buffers and lengths, and each SQLFetch writes
    // through them. Both vectors get their full size here and must not be resized or reallocated
    // before the last fetch.
    std::vector<std::vector<char>> buffers(columns, std::vector<char>(cvColumnBuffer));
    std::vector<SQLLEN> lengths(columns);
    for (int c = 0; c < columns; ++c) {
        traceCall(" before SQLBindCol ");
        // Result columns are numbered from 1 in the call-level interface and from 0 in the
        // vectors, so buffers[0] receives column 1.
        rc = SQLBindCol(stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, buffers[c].data(),
                        cvColumnBuffer, &lengths[c]);
        traceCall(" after SQLBindCol " + std::to_string(rc));
        if (rc != SQL_SUCCESS)
            return dispatch(rc, henv, hdbc, hstmt, 0);
    }
    // Counts the fetched rows so that an empty result can be told from the end of a filled one.
    long rows = 0;
    std::vector<std::string> values(columns);
    while (true) {
        // The buffers are reused for each row; emptying them keeps text of the previous row from
        // showing through where the driver writes nothing.
        for (auto& b : buffers)
            b[0] = '\0';
        rc = SQLFetch(stmt);
        traceCall(" after SQLFetch " + std::to_string(rc));
        if (rc != SQL_SUCCESS)
            break;
        ++rows;
        // For an SQL NULL the driver sets the length to SQL_NULL_DATA and leaves the buffer alone,
        // so the length has to be tested before the buffer is read. The row handler sees NULL as
        // an empty text.
        for (int c = 0; c < columns; ++c)
            values[c] = lengths[c] == SQL_NULL_DATA ? std::string() : buffers[c].data();
        // A negative result of the handler ends the query at once and becomes the result. The
        // commit below is then skipped, and what the handler stored for earlier rows stays in the
        // caller's container.
        const short r = row(values);
        if (r < 0)
            return r;
    }
    // Goes on to the commit only after at least one row and a regular end of data. A query without
    // rows ends here with -2, so callers get an error and not an empty list when the catalog has
    // no match.
    if (rc != SQL_NO_DATA_FOUND || rows == 0)
        return dispatch(rc, henv, hdbc, hstmt, rows);
    traceCall(" before SQLTransact ");
    // The commit applies to the whole connection, not to this statement alone, so other work
    // pending on the caller's connection is committed with it.
    rc = SQLTransact(reinterpret_cast<SQLHENV>(henv), reinterpret_cast<SQLHDBC>(hdbc), SQL_COMMIT);
    traceCall(" after SQLTransact " + std::to_string(rc));
    if (rc != SQL_SUCCESS)
        return dispatch(rc, henv, hdbc, hstmt, rows);
    // Takes the handle away from the guard object before the explicit free. Otherwise the
    // destructor would free the same statement a second time on return, even after a failed
    // SQLFreeStmt.
    freeStmt.s = SQL_NULL_HSTMT;
    traceCall(" before SQLFreeStmt ");
    rc = SQLFreeStmt(stmt, SQL_DROP);
    traceCall(" after SQLFreeStmt " + std::to_string(rc));
    // The statement is no longer to be used at this point, so 0 is passed and the error is looked
    // up without it.
    if (rc != SQL_SUCCESS)
        return dispatch(rc, henv, hdbc, 0, rows);
    return 0;
}

// Turns a standard exception thrown in the body into -2 with the text recorded in the session's
// exception, so that callers deal with result codes only. Anything not derived from std::exception
// passes through.
short guard(const std::function<short()>& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        return assignException(ZYRBase::pcvException, -2, &e);
    }
}

// Qualifier of the catalog tables in the two column queries. The schema and table queries below
// carry the same two names literally in their SQL, so a change here has to be made there as well.
const char* catalogName() {
    return ZYRBase::getPlatform() == 3 ? "XCAT2" : "SYSKOV";
}

void traceEnd(const std::string& line, short rc) {
    trace(line + std::to_string(rc));
}

} // namespace

// Locally, builds the SQL for the platform and turns each row into a new field. In server mode
// hdbc is a pseudo connection position: its record is rebuilt, used for one call of the handles
// form and deleted on return. If there is no such record the result is -2 and fields is left as it
// was. wireName is applied here because the handles form sends the names just as it receives them.
short ZYRVantraTable::getVantraColumns(long henv, long hdbc, std::string schema, std::string table,
                                       ZYRDataFieldSet& fields) {
    trace("API: ZYRVantraTable:getVantraColumns begin ");
    short result = 0;
    if (!localMode()) {
        std::unique_ptr<ZYRDBHandles> record(pseudoRecord(hdbc));
        result =
            record ? getVantraColumns(record.get(), wireName(schema), wireName(table), fields) : -2;
    } else {
        result = guard([&]() -> short {
            // On platform 3 the schema argument is compared with DBNAME, elsewhere with TBCREATOR.
            // Apart from platforms 2, 3 and 5 the query is a UNION that resolves distinct types:
            // for a column AMT whose distinct type is based on DECIMAL, the first half skips the
            // row because COLTYPE is 'DISTINCT', the second half joins SYSDATATYPES and returns
            // AMT with DECIMAL, which fieldTypeOf maps to 1.
            const int platform = getPlatform();
            const std::string cat = catalogName();
            const std::string t = asSQLConstantName(table);
            const std::string s = asSQLConstantName(schema);
            std::string sql;
            if (platform == 3)
                sql = fill(" SELECT NAME, COLTYPE  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s'  AND  "
                           " DBNAME = '%s' FOR FETCH ONLY",
                           {cat, t, s});
            else if (platform == 2 || platform == 5)
                sql = schema.empty()
                          ? fill(" SELECT NAME, COLTYPE  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s' "
                                 "FOR FETCH ONLY",
                                 {cat, t})
                          : fill(" SELECT NAME, COLTYPE  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s' "
                                 " AND   TBCREATOR = '%s' FOR FETCH ONLY",
                                 {cat, t, s});
            else if (!schema.empty())
                sql = fill(" SELECT NAME, COLTYPE  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s'  AND  "
                           " TBCREATOR = '%s'  AND   COLTYPE <> 'DISTINCT'  UNION SELECT C.NAME, "
                           "T.SOURCETYPE  FROM %s.SYSCOLUMNS C,       %s.SYSDATATYPES T  WHERE "
                           "T.NAME = C.TYPENAME  AND   T.SCHEMA = C.TYPESCHEMA  AND   C.TBNAME   "
                           " = '%s'  AND   C.TBCREATOR = '%s'  AND   C.COLTYPE   = 'DISTINCT'  FOR "
                           "FETCH ONLY",
                           {cat, t, s, cat, cat, t, s});
            else
                sql = fill(" SELECT NAME, COLTYPE  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s'  AND  "
                           " COLTYPE <> 'DISTINCT'  UNION SELECT C.NAME, T.SOURCETYPE  FROM "
                           "%s.SYSCOLUMNS C,       %s.SYSDATATYPES T  WHERE T.NAME = C.TYPENAME  "
                           "AND   T.SCHEMA = C.TYPESCHEMA  AND   C.TBNAME    = '%s'  AND   "
                           "C.COLTYPE   = 'DISTINCT'  FOR FETCH ONLY",
                           {cat, t, cat, cat, t});
            // Clearing the map drops the pointers without deleting the fields. Fields already in
            // it must have another owner or be deleted by the caller before the call.
            fields.clear();
            return runQuery(henv, hdbc, "getVantraColumns", sql, 2, true,
                            [&](const std::vector<std::string>& v) -> short {
                                // The type is normalised before the lookup because fieldTypeOf
                                // compares exactly; "decimal  " becomes "DECIMAL" and gives 1.
                                const std::string type = upper(rtrim(v[1]));
                                const ZYR_FieldType ft = fieldTypeOf(type);
                                short rc = 0;
                                // The column is first tried as a local object, so nothing has been
                                // allocated when it is rejected or is a duplicate. A negative rc
                                // ends the query, while a duplicate is passed over with 0.
                                // Duplicates arise when the schema is empty and tables of the same
                                // name exist in several schemas: the result is then the union of
                                // their columns, and the row fetched first decides the type of a
                                // shared name.
                                ZYRDataField probe(rc, v[0], ft);
                                if (rc < 0 || fields.count(probe.getName()) != 0)
                                    return rc < 0 ? rc : 0;
                                ZYRDataField* field = new ZYRDataField(probe);
                                // The field enters the map before its data type is set. If that
                                // step fails and -2 ends the query, the field is already in the
                                // caller's map and is released along with the others.
                                fields[field->getName()] = field;
                                return field->setVantraDataType(type) < 0 ? -2 : 0;
                            });
        });
    }
    traceEnd("API: ZYRVantraTable:getVantraColumns end, rc = ", result);
    return result;
}

// Collects names alone, so distinct types need no resolving and one plain query serves. The set
// merges equal names from tables of several schemas. Server mode works as in the form that returns
// fields, including -2 when hdbc has no record.
short ZYRVantraTable::getVantraColumns(long henv, long hdbc, std::string schema, std::string table,
                                       std::set<std::string>& names) {
    trace("API: ZYRVantraTable:getVantraColumns begin ");
    short result = 0;
    if (!localMode()) {
        std::unique_ptr<ZYRDBHandles> record(pseudoRecord(hdbc));
        result =
            record ? getVantraColumns(record.get(), wireName(schema), wireName(table), names) : -2;
    } else {
        result = guard([&]() -> short {
            const std::string cat = catalogName();
            const std::string t = asSQLConstantName(table);
            const std::string s = asSQLConstantName(schema);
            std::string sql;
            // An empty schema is tested before the platform, so the schema condition is dropped on
            // platform 3 too.
            if (schema.empty())
                sql = fill(" SELECT NAME  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s' FOR FETCH ONLY",
                           {cat, t});
            else if (getPlatform() == 3)
                sql = fill(" SELECT NAME  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s'  AND   DBNAME "
                           "= '%s' FOR FETCH ONLY",
                           {cat, t, s});
            else
                sql = fill(" SELECT NAME  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s'  AND   "
                           "TBCREATOR = '%s' FOR FETCH ONLY",
                           {cat, t, s});
            // The clearing stands inside the guarded body after the SQL is built; if building the
            // SQL throws, the caller's names are still the old ones.
            names.clear();
            return runQuery(henv, hdbc, "getVantraColumns", sql, 1, false,
                            [&](const std::vector<std::string>& v) -> short {
                                names.insert(v[0]);
                                return 0;
                            });
        });
    }
    traceEnd("API: ZYRVantraTable:getVantraColumns end, rc =  ", result);
    return result;
}

// Derives the schemas from the tables in the catalog, so a schema without tables does not appear.
// The catalog's own schemas are excluded, and if no other table exists the result is -2 through
// runQuery. On platform 3 the listed values are DBNAME, not CREATOR.
short ZYRVantraTable::getVantraSchemas(long henv, long hdbc, std::vector<std::string>& schemas) {
    trace("API: ZYRVantraTable:getVantraSchemans begin ");
    short result = 0;
    if (!localMode()) {
        std::unique_ptr<ZYRDBHandles> record(pseudoRecord(hdbc));
        result = record ? getVantraSchemas(record.get(), schemas) : -2;
    } else {
        result = guard([&]() -> short {
            const std::string sql =
                getPlatform() == 3
                    ? " SELECT DISTINCT DBNAME  FROM XCAT2.SYSTABLES  WHERE CREATOR  <> 'XCAT2' "
                      "FOR FETCH ONLY"
                    : " SELECT DISTINCT CREATOR FROM SYSKOV.SYSTABLES   WHERE CREATOR  NOT IN   "
                      "('SYSSTAT', 'SYSCAT', 'SYSKOV') FOR FETCH ONLY";
            schemas.clear();
            return runQuery(henv, hdbc, "getVantraSchemas", sql, 1, true,
                            [&](const std::vector<std::string>& v) -> short {
                                // Trimmed so that the name can be compared and used without the
                                // padding of the catalog column.
                                schemas.push_back(rtrim(v[0]));
                                return 0;
                            });
        });
    }
    traceEnd("API: ZYRVantraTable:getVantraSchemans end, rc = ", result);
    return result;
}

short ZYRVantraTable::getVantraTables(long henv, long hdbc, std::string schema,
                                      std::vector<std::string>& tables) {
    trace("API: ZYRVantraTable:getVantraTables begin ");
    short result = 0;
    if (!localMode()) {
        std::unique_ptr<ZYRDBHandles> record(pseudoRecord(hdbc));
        result = record ? getVantraTables(record.get(), wireName(schema), tables) : -2;
    } else {
        result = guard([&]() -> short {
            const std::string s = asSQLConstantName(schema);
            const std::string sql =
                getPlatform() == 3
                    ? fill(" SELECT NAME           FROM XCAT2.SYSTABLES  WHERE CREATOR = '%s' FOR "
                           "FETCH ONLY",
                           {s})
                    : fill(" SELECT  NAME            FROM SYSKOV.SYSTABLES   WHERE CREATOR = '%s' "
                           "FOR FETCH ONLY",
                           {s});
            tables.clear();
            return runQuery(henv, hdbc, "getVantraTables", sql, 1, true,
                            [&](const std::vector<std::string>& v) -> short {
                                // The name is taken as fetched, without trimming, and in the order
                                // of the rows; the SQL asks for no particular order.
                                tables.push_back(v[0]);
                                return 0;
                            });
        });
    }
    traceEnd("API: ZYRVantraTable:getVantraTables end, rc = ", result);
    return result;
}

namespace {

// Each variant selects the schema column first and the table name second, and the row handlers of
// both callers depend on that order. The flag makes no difference to the rows: the two texts
// differ by a trailing blank.
const char* allTablesSql(bool twoSequences) {
    if (ZYRBase::getPlatform() == 3)
        return " SELECT DISTINCT DBNAME, NAME  FROM XCAT2.SYSTABLES  WHERE CREATOR  <> 'XCAT2' "
               "FOR FETCH ONLY";
    return twoSequences ? " SELECT CREATOR, NAME    FROM SYSKOV.SYSTABLES   WHERE CREATOR  NOT "
                          "IN   ('SYSSTAT', 'SYSCAT', 'SYSKOV') FOR FETCH ONLY "
                        : " SELECT CREATOR, NAME    FROM SYSKOV.SYSTABLES   WHERE CREATOR  NOT "
                          "IN   ('SYSSTAT', 'SYSCAT', 'SYSKOV') FOR FETCH ONLY";
}

} // namespace

short ZYRVantraTable::getVantraTables(long henv, long hdbc,
                                      std::vector<ZYRVantraTableInfo>& tables) {
    trace("API: ZYRVantraTable:getVantraTables begin");
    short result = 0;
    if (!localMode()) {
        std::unique_ptr<ZYRDBHandles> record(pseudoRecord(hdbc));
        result = record ? getVantraTables(record.get(), tables) : -2;
    } else {
        result = guard([&]() -> short {
            tables.clear();
            return runQuery(henv, hdbc, "getVantraTables", allTablesSql(false), 2, false,
                            [&](const std::vector<std::string>& v) -> short {
                                // ZYRVantraTableInfo is built with the table first and the schema
                                // second, the reverse of the column order in the query. The
                                // handles form below uses the same order.
                                tables.emplace_back(v[1], rtrim(v[0]));
                                return 0;
                            });
        });
    }
    traceEnd("API: ZYRVantraTable:getVantraTables end, rc = ", result);
    return result;
}

// Fills two parallel lists: schemas[i] belongs to tables[i], so a schema is repeated for each of
// its tables. A with T1 and T2 and B with T3 give A, A, B and T1, T2, T3. Both lists are cleared
// together and get one entry per row, which keeps their lengths equal.
short ZYRVantraTable::getVantraTables(long henv, long hdbc, std::vector<std::string>& schemas,
                                      std::vector<std::string>& tables) {
    trace("API: ZYRVantraTable:getVantraTables begin");
    short result = 0;
    if (!localMode()) {
        std::unique_ptr<ZYRDBHandles> record(pseudoRecord(hdbc));
        result = record ? getVantraTables(record.get(), schemas, tables) : -2;
    } else {
        result = guard([&]() -> short {
            schemas.clear();
            tables.clear();
            return runQuery(henv, hdbc, "getVantraTables", allTablesSql(true), 2, false,
                            [&](const std::vector<std::string>& v) -> short {
                                schemas.push_back(rtrim(v[0]));
                                tables.push_back(v[1]);
                                return 0;
                            });
        });
    }
    traceEnd("API: ZYRVantraTable:getVantraTables end. rc = ", result);
    return result;
}

// Locally, walks through the data sources known to the environment henv; no connection is needed.
// In server mode henv is not used.
short ZYRVantraTable::getVantraDatabases(long henv, std::set<std::string>& databases) {
    trace("API: ZYRVantraTable:getVantraDatabases begin");
    short result = 0;
    if (!localMode()) {
        // Must be the form without henv. The form with henv calls back into this method, and the
        // two would call each other without end.
        result = getVantraDatabaseServers(databases);
    } else {
        result = guard([&]() -> short {
            // Unlike the queries run by runQuery, an empty list is no error here:
            // SQL_NO_DATA_FOUND on the first call returns 0 with no databases.
            databases.clear();
            while (true) {
                // The buffers are declared inside the loop and so start zeroed for each entry. The
                // name can hold 32 bytes and its terminating zero.
                SQLCHAR name[33] = {};
                SQLCHAR description[255] = {};
                SQLSMALLINT nameLength = 0, descriptionLength = 0;
                trace("API: in getVantraDatabase before SQLDataSources ");
                // SQL_FETCH_NEXT moves a position kept in the environment handle, so each round
                // delivers the next data source and the loop ends by the return code.
                const SQLRETURN rc = SQLDataSources(reinterpret_cast<SQLHENV>(henv), SQL_FETCH_NEXT,
                                                    name, sizeof name, &nameLength, description,
                                                    sizeof description, &descriptionLength);
                trace("API: in getVantraDatabase after SQLDataSources " + std::to_string(rc));
                if (rc == SQL_SUCCESS)
                    databases.insert(reinterpret_cast<char*>(name));
                else if (rc == SQL_SUCCESS_WITH_INFO)
                    handleVantraError(henv, 0, 0, 1);
                else if (rc == SQL_NO_DATA_FOUND)
                    return 0;
                else if (rc == SQL_ERROR)
                    return handleVantraError(henv, 0, 0, -2);
                else if (rc == SQL_INVALID_HANDLE)
                    return assignException(pcvException, -2, cvInvalidHandle);
                else
                    return 0;
            }
        });
    }
    traceEnd("API: ZYRVantraTable:getVantraDatabases end, rc = ", result);
    return result;
}

short ZYRVantraTable::getVantraDatabaseServers(long henv, std::set<std::string>& databases) {
    return getVantraDatabases(henv, databases);
}

// Handles forms: the server runs the catalog SQL. A copy of the record
// goes with each request; the caller's record is never changed.
namespace {

// A null record becomes a default-constructed one, so a request can be made without a connection
// record.
ZYRDBHandles copyOf(const ZYRDBHandles* handles) {
    return handles != nullptr ? *handles : ZYRDBHandles();
}

// The schemas of the connection and, for each in the server's order, its
// tables; add receives (schema, table).
template <class Add> short allTables(ZYRDBHandles* handles, Add add) {
    // One remote object is kept for the whole walk, which takes one request for the schemas and
    // one for each schema: 3 schemas make 4 requests. The other handles forms make a single
    // request through a temporary object.
    std::unique_ptr<ZYRRemoteDB> remote = remoteDb();
    std::string message, sqlState;
    char* errorText = nullptr;
    // Kept apart from the caller's list on purpose: the caller may want one schema entry per
    // table, while this list has one per schema and is being iterated while add runs.
    std::vector<std::string> schemas;
    int reply = remote->getSchemas(copyOf(handles), schemas, message, sqlState, &errorText);
    if (reply != 0)
        return remoteResult(reply, message, sqlState, errorText);
    for (const std::string& schema : schemas) {
        std::vector<std::string> tables;
        reply = remote->getTables(copyOf(handles), schema, tables, message, sqlState, &errorText);
        // The first failing request ends the walk. Tables of the schemas before it have already
        // been passed to add and remain in the caller's containers.
        if (reply != 0)
            return remoteResult(reply, message, sqlState, errorText);
        for (const std::string& table : tables)
            add(schema, table);
    }
    return 0;
}

} // namespace

// Builds the same kind of fields as the local form from the server's answer. The field type comes
// as a number in the column's type class, so fieldTypeOf is not used here. As in the local form,
// the clearing does not delete fields already in the map, and the new ones belong to the caller.
short ZYRVantraTable::getVantraColumns(ZYRDBHandles* handles, std::string schema, std::string table,
                                       ZYRDataFieldSet& fields) {
    fields.clear();
    return guard([&]() -> short {
        std::set<ZYRRemoteColumn> columns;
        std::string message, sqlState;
        char* errorText = nullptr;
        const int reply = remoteDb()->getColumns(copyOf(handles), schema, table, columns, message,
                                                 sqlState, &errorText);
        if (reply != 0)
            return remoteResult(reply, message, sqlState, errorText);
        short result = 0;
        // The columns arrive in a std::set, so they are visited in the order defined by
        // ZYRRemoteColumn and not in the order of the table.
        for (const ZYRRemoteColumn& column : columns) {
            result = 0;
            ZYRDataField probe(result, column.getName(),
                               static_cast<ZYR_FieldType>(column.getTypeClass()));
            if (result < 0 || fields.count(probe.getName()) != 0)
                continue;
            ZYRDataField* field = new ZYRDataField(probe);
            field->setVantraDataType(column.getTypeName());
            fields[field->getName()] = field;
        }
        return result;
    });
}

// Sends the same request as the form above and keeps just the names; the type information in the
// answer is dropped.
short ZYRVantraTable::getVantraColumns(ZYRDBHandles* handles, std::string schema, std::string table,
                                       std::set<std::string>& names) {
    names.clear();
    return guard([&]() -> short {
        std::set<ZYRRemoteColumn> columns;
        std::string message, sqlState;
        char* errorText = nullptr;
        const int reply = remoteDb()->getColumns(copyOf(handles), schema, table, columns, message,
                                                 sqlState, &errorText);
        if (reply != 0)
            return remoteResult(reply, message, sqlState, errorText);
        for (const ZYRRemoteColumn& column : columns)
            names.insert(column.getName());
        return 0;
    });
}

// The server's answer goes straight into the caller's list, with no filtering or trimming on this
// side, and remoteResult turns the reply into the result code.
short ZYRVantraTable::getVantraSchemas(ZYRDBHandles* handles, std::vector<std::string>& schemas) {
    schemas.clear();
    return guard([&]() -> short {
        std::string message, sqlState;
        char* errorText = nullptr;
        const int reply =
            remoteDb()->getSchemas(copyOf(handles), schemas, message, sqlState, &errorText);
        return remoteResult(reply, message, sqlState, errorText);
    });
}

// Unlike the local form, schema is sent as given; callers starting from a plain name have to
// convert it with wireName first, as the local form does.
short ZYRVantraTable::getVantraTables(ZYRDBHandles* handles, std::string schema,
                                      std::vector<std::string>& tables) {
    tables.clear();
    return guard([&]() -> short {
        std::string message, sqlState;
        char* errorText = nullptr;
        const int reply =
            remoteDb()->getTables(copyOf(handles), schema, tables, message, sqlState, &errorText);
        return remoteResult(reply, message, sqlState, errorText);
    });
}

short ZYRVantraTable::getVantraTables(ZYRDBHandles* handles,
                                      std::vector<ZYRVantraTableInfo>& tables) {
    tables.clear();
    return guard([&]() -> short {
        // A failure part way through leaves the tables gathered so far in the list, so the result
        // code has to be checked before the list is taken as complete.
        return allTables(handles, [&](const std::string& schema, const std::string& table) {
            tables.emplace_back(table, schema);
        });
    });
}

short ZYRVantraTable::getVantraTables(ZYRDBHandles* handles, std::vector<std::string>& schemas,
                                      std::vector<std::string>& tables) {
    schemas.clear();
    tables.clear();
    return guard([&]() -> short {
        return allTables(handles, [&](const std::string& schema, const std::string& table) {
            // Both lists grow in the same step, which keeps entry i of one matched to entry i of
            // the other, as in the local form.
            schemas.push_back(schema);
            tables.push_back(table);
        });
    });
}

// Needs neither a connection nor an environment handle, which is why it can stand in for the local
// data source list in server mode.
short ZYRVantraTable::getVantraDatabaseServers(std::set<std::string>& databases) {
    databases.clear();
    return guard([&]() -> short {
        std::string message, sqlState;
        char* errorText = nullptr;
        // The server does not read the request's user: none goes.
        const int reply = remoteDb()->getDatabaseServers(databases, message, sqlState, &errorText);
        return remoteResult(reply, message, sqlState, errorText, true);
    });
}

// Both texts are emptied before the request so that values from an earlier call cannot be mistaken
// for this connection's answer.
short ZYRVantraTable::getVantraInfo(ZYRDBHandles* handles, std::string& name,
                                    std::string& version) {
    name.clear();
    version.clear();
    std::string message, sqlState;
    char* errorText = nullptr;
    const int reply =
        remoteDb()->getInfo(copyOf(handles), name, version, message, sqlState, &errorText);
    return remoteResult(reply, message, sqlState, errorText);
}
