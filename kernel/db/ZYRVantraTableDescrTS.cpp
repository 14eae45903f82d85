// Catalog reads of the Tessel Server edition and the choice of the database
// manager (see ZYRVantraTableDescrTS.h).
#include "kernel/db/ZYRVantraTableDescrTS.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/db/ZYRPDbManager.h"
#include "kernel/db/ZYRPManagerSelect.h"
#include "kernel/db/ZYRPSqlReturn.h"
#include "kernel/db/ZYRVantraDatabaseDescrTS.h"

#include <cstring>

namespace {

void trace(const std::string& text) {
    ZYRMsg::trace(0, 2099, text.c_str());
}

// A warning counts as success, while SQL_NO_DATA does not. A fetch loop therefore has to test for
// the end of the rows itself.
bool ok(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

char* newText(const std::string& s) {
    char* out = new char[s.size() + 1];
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// Catalog names are read whole.
constexpr SQLLEN nameSlot = 129;

} // namespace

// The connection is borrowed: it must outlive this object, and the base destructor does not delete
// it.
ZYRVantraTableDescrTS::ZYRVantraTableDescrTS(ZYRVantraDatabaseDescrTS* connection) {
    pivConnection = connection;
}

// The downcast relies on pivConnection having been set by the constructor, which accepts only the
// Tessel Server type.
ZYRVantraDatabaseDescrTS* ZYRVantraTableDescrTS::connection() const {
    return static_cast<ZYRVantraDatabaseDescrTS*>(pivConnection);
}

// Comparing as text works because the release has fixed-width, zero-padded parts: "01.02.0000"
// sorts before "02.01.0000" and is old, while "02.01.0000" itself is not. An unknown release is
// treated as a new one.
int ZYRVantraTableDescrTS::isOldRelease() const {
    const char* r = pivConnection != nullptr ? pivConnection->getProductRelease() : nullptr;
    return r != nullptr && std::strcmp(r, "02.01.0000") < 0;
}

// Picks the manager from the product name and release, with a missing value passed as an empty
// text. When no kind matches, message 4798 is issued and a manager set earlier stays in place.
int ZYRVantraTableDescrTS::initPDbManager(ZYRVantraDatabaseDescrTS* db) {
    trace("ZYRVantraTableDescrTS::initPDbManager begin.");
    const std::string product = db->getProductName() != nullptr ? db->getProductName() : "";
    const std::string release = db->getProductRelease() != nullptr ? db->getProductRelease() : "";
    ZYRPManagerKind kind = zyrpSelectManager(product, release);
    if (kind == ZYRP_MANAGER_NONE) {
        ZYRMsg::exception(-2, 1, 4798, product.c_str(), release.c_str());
        trace("ZYRVantraTableDescrTS::initPDbManager end with error.");
        return 0;
    }
    setManager(zyrpNewManager(kind, db->getEnvHandle(), db->getConnHandle()));
    trace("ZYRVantraTableDescrTS::initPDbManager end.");
    return pivManager != nullptr ? 1 : 0;
}

// Runs one catalog query and appends its rows as text to what rows already holds. The value of
// columns must equal the length of the select list, because callers index the row by position.
// After a 0, rows may still contain those read before the failure.
int ZYRVantraTableDescrTS::runQuery(const char* what, const std::string& sql, int columns,
                                    std::vector<std::vector<std::string>>& rows,
                                    std::vector<std::vector<int>>* nulls) {
    ZYRVantraDatabaseDescrTS* db = connection();
    trace(std::string(what) + " SELECT statement being issued: " + sql);
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    // No statement handle exists yet at this point, so the message is taken from the connection
    // and there is nothing to free.
    if (!ok(SQLAllocStmt(zyrpCliHandle(db->getConnHandle()), &hstmt))) {
        db->getSqlErrorMsg();
        trace(std::string(what) + " SQLAllocStmt failed.");
        return 0;
    }
    const long h = zyrpLongHandle(hstmt);
    // The message is fetched before the handle is dropped, since the diagnostics belong to the
    // statement and disappear with it.
    auto fail = [&](const char* step) {
        db->getSqlErrorMsg(h);
        SQLFreeStmt(hstmt, SQL_DROP);
        trace(std::string(what) + " " + step + " failed.");
        return 0;
    };
    if (!ok(SQLExecDirect(hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                          SQL_NTS)))
        return fail("SQLExecDirect");
    // The driver keeps the addresses of these buffers and indicators from SQLBindCol until the
    // handle is dropped, so neither vector may be resized while rows are being fetched.
    std::vector<std::vector<char>> buffers(columns, std::vector<char>(nameSlot));
    std::vector<SQLLEN> ind(columns);
    for (int c = 0; c < columns; ++c) {
        if (!ok(SQLBindCol(hstmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, buffers[c].data(),
                           nameSlot, &ind[c])))
            return fail("SQLBindCol");
    }
    for (;;) {
        // Each row starts from empty buffers and null indicators, so nothing from the previous row
        // can show through in a column the fetch does not write.
        for (int c = 0; c < columns; ++c) {
            std::fill(buffers[c].begin(), buffers[c].end(), '\0');
            ind[c] = SQL_NULL_DATA;
        }
        SQLRETURN rc = SQLFetch(hstmt);
        if (rc == SQL_NO_DATA)
            break;
        // A warning, such as a value cut to the 128 characters that fit the slot, is reported but
        // the row is kept.
        if (rc == SQL_SUCCESS_WITH_INFO)
            db->getSqlErrorMsg(h);
        else if (rc != SQL_SUCCESS)
            return fail("SQLFetch");
        std::vector<std::string> row;
        std::vector<int> rowNulls;
        for (int c = 0; c < columns; ++c) {
            // A null value becomes an empty text in the row. Only the parallel nulls list can tell
            // it from a value that is really empty.
            rowNulls.push_back(ind[c] == SQL_NULL_DATA ? 1 : 0);
            row.emplace_back(ind[c] == SQL_NULL_DATA ? "" : buffers[c].data());
        }
        rows.push_back(std::move(row));
        if (nulls != nullptr)
            nulls->push_back(std::move(rowNulls));
    }
    // A failed release makes the whole query count as failed, even though the rows have been read.
    if (!ok(SQLFreeStmt(hstmt, SQL_DROP))) {
        db->getSqlErrorMsg(h);
        return 0;
    }
    return 1;
}

// A schema already set wins, then the user id of the connection, and last the user name the server
// reports. The server is asked when there is no user id or when it serves for login only.
int ZYRVantraTableDescrTS::setSchema() {
    if (pivSchema != nullptr)
        return 1;
    ZYRVantraDatabaseDescrTS* db = connection();
    if (db->getUserId() != nullptr && !db->isLoginOnly()) {
        setSchema(newText(db->getUserId()));
        return 1;
    }
    char user[129] = {0};
    SQLSMALLINT len = 0;
    if (!ok(SQLGetInfo(zyrpCliHandle(db->getConnHandle()), SQL_USER_NAME, user, sizeof user,
                       &len))) {
        db->getSqlErrorMsg();
        return 0;
    }
    // Only the name reported by the server is put into upper case; a user id from the connection
    // is used as it stands.
    setSchema(newText(zyrUpperCase(user)));
    return 1;
}

// Reads the type and, on newer releases, the table space. A table that is not in the catalog is no
// error: the result is 1 with *exists 0. When the query fails, *exists is not written.
int ZYRVantraTableDescrTS::getTableInfo(int* exists) {
    const std::string t = asSQLConstantName(pivTable != nullptr ? pivTable : "");
    const std::string s = asSQLConstantName(pivSchema != nullptr ? pivSchema : "");
    const bool old = isOldRelease();
    const std::string sql =
        old ? " SELECT  TYPE    FROM SYSKOV.SYSTABLES   WHERE NAME    = '" + t +
                  "'    AND   CREATOR = '" + s + "' FOR FETCH ONLY  "
            : " SELECT TYPE, TBSPACE    FROM SYSKOV.SYSTABLES   WHERE NAME    = '" + t +
                  "'    AND   CREATOR = '" + s + "' FOR FETCH ONLY  ";
    std::vector<std::vector<std::string>> rows;
    // The column count follows the statement chosen above, and rows[0][1] exists only in the
    // two-column form.
    if (!runQuery("ZYRVantraTableDescrTS::getTableInfo", sql, old ? 1 : 2, rows))
        return 0;
    // Cleared before the rows are looked at, so an unknown table or an old release leaves an empty
    // table space and not that of an earlier call.
    pivCatalogTableSpace[0] = '\0';
    if (rows.empty()) {
        *exists = 0;
        return 1;
    }
    *exists = 1;
    ivTableType = rows[0][0].empty() ? 0 : rows[0][0][0];
    if (!old) {
        std::string ts = zyrStripTrailing(rows[0][1]);
        // strncpy writes no terminator when the name fills all 128 characters, so the last byte is
        // set explicitly.
        std::strncpy(pivCatalogTableSpace, ts.c_str(), 128);
        pivCatalogTableSpace[128] = '\0';
    }
    return 1;
}

// Uses its own statement because the count is fetched as an integer, while runQuery delivers text.
// COUNT(*) returns a row even when nothing matches, so an unknown table gives 1 with *n 0.
int ZYRVantraTableDescrTS::getNumberOfColumns(unsigned long* n) {
    ZYRVantraDatabaseDescrTS* db = connection();
    const std::string sql = " SELECT COUNT(*)  FROM SYSKOV.SYSCOLUMNS  WHERE TBNAME = '" +
                            asSQLConstantName(pivTable != nullptr ? pivTable : "") +
                            "'  AND   TBCREATOR = '" +
                            asSQLConstantName(pivSchema != nullptr ? pivSchema : "") + "' ";
    trace("ZYRVantraTableDescrTS::getNumberOfColumns SELECT statement being issued: " + sql);
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    if (!ok(SQLAllocStmt(zyrpCliHandle(db->getConnHandle()), &hstmt))) {
        db->getSqlErrorMsg();
        return 0;
    }
    const long h = zyrpLongHandle(hstmt);
    // The count is bound as a 32-bit integer, into a 32-bit slot.
    SQLINTEGER count = 0;
    SQLLEN ind = 0;
    // The steps stop at the first failure, and all three share one error path that reads the
    // message before dropping the handle. *n stays unwritten in that case.
    if (!ok(SQLExecDirect(hstmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                          SQL_NTS)) ||
        !ok(SQLBindCol(hstmt, 1, SQL_C_LONG, &count, sizeof count, &ind)) || !ok(SQLFetch(hstmt))) {
        db->getSqlErrorMsg(h);
        SQLFreeStmt(hstmt, SQL_DROP);
        trace("ZYRVantraTableDescrTS::getNumberOfColumns failed.");
        return 0;
    }
    SQLFreeStmt(hstmt, SQL_DROP);
    *n = count < 0 ? 0 : static_cast<unsigned long>(count);
    return 1;
}

// A table exists here if the catalog lists at least one column for it. Unlike getTableInfo, this
// leaves the table type and table space untouched.
int ZYRVantraTableDescrTS::tableExist(int* exists) {
    unsigned long n = 0;
    if (!getNumberOfColumns(&n))
        return 0;
    *exists = n != 0 ? 1 : 0;
    return 1;
}

// Names come back in table order, at most n of them, so columns that appear after the count was
// taken are not included. COLNO is selected only for the sorting.
int ZYRVantraTableDescrTS::getAllColumnNames(std::vector<std::string>& names, unsigned long n) {
    const std::string sql = " SELECT NAME,COLNO  FROM SYSKOV.SYSCOLUMNS  WHERE TBNAME = '" +
                            asSQLConstantName(pivTable != nullptr ? pivTable : "") +
                            "'  AND   TBCREATOR = '" +
                            asSQLConstantName(pivSchema != nullptr ? pivSchema : "") +
                            "'  ORDER BY COLNO FOR FETCH ONLY";
    std::vector<std::vector<std::string>> rows;
    if (!runQuery("ZYRVantraTableDescrTS::getAllColumnNames", sql, 2, rows))
        return 0;
    names.clear();
    for (const auto& r : rows) {
        if (names.size() >= n)
            break;
        // Trailing blanks are removed because names are later compared exactly, as in
        // partKeyInFields.
        names.push_back(zyrStripTrailing(r[0]));
    }
    return 1;
}

// Reads one column from the catalog and appends its description to pivColumns. A name the catalog
// does not have gives 0 with only a trace entry, no message.
int ZYRVantraTableDescrTS::addColumn(const char* name) {
    const std::string s = asSQLConstantName(pivSchema != nullptr ? pivSchema : "");
    const std::string t = asSQLConstantName(pivTable != nullptr ? pivTable : "");
    const std::string c = asSQLConstantName(name != nullptr ? name : "");
    const bool old = isOldRelease();
    std::string sql;
    if (old) {
        sql = " SELECT COLTYPE        ,NULLS        ,LENGTH        ,SCALE  FROM SYSKOV.SYSCOLUMNS "
              " WHERE TBCREATOR = '" +
              s + "'  AND   TBNAME    = '" + t + "'  AND   NAME      = '" + c + "' FOR FETCH ONLY ";
    } else {
        // The first half returns ordinary columns. The second joins a DISTINCT column to its type
        // definition and returns the source type with that type's length and scale. The two
        // COLTYPE conditions exclude each other, so a column is found by one half only, and both
        // halves must list their values in the same order.
        sql = " SELECT COLTYPE        ,NULLS        ,LENGTH        ,SCALE        ,TYPENAME      "
              "  ,TYPESCHEMA  FROM SYSKOV.SYSCOLUMNS  WHERE TBCREATOR = '" +
              s + "'  AND   TBNAME    = '" + t + "'  AND   NAME      = '" + c +
              "'  AND   COLTYPE  <> 'DISTINCT'  UNION       SELECT T.SOURCETYPE        ,C.NULLS  "
              "      ,T.LENGTH        ,T.SCALE        ,T.NAME        ,T.SCHEMA  FROM  "
              "SYSKOV.SYSCOLUMNS C       ,SYSKOV.SYSDATATYPES T  WHERE T.NAME   = C.TYPENAME  AND "
              "  T.SCHEMA = C.TYPESCHEMA  AND   C.TBCREATOR = '" +
              s + "'  AND   C.TBNAME    = '" + t + "'  AND   C.NAME      = '" + c +
              "'  AND   C.COLTYPE   = 'DISTINCT' FOR FETCH ONLY ";
    }
    std::vector<std::vector<std::string>> rows;
    if (!runQuery("ZYRVantraTableDescrTS::addColumn", sql, old ? 4 : 6, rows))
        return 0;
    if (rows.empty()) {
        trace("ZYRVantraTableDescrTS::addColumn SQLFetch returned no data for SELECT: " + sql);
        return 0;
    }
    const auto& r = rows[0];
    const std::string typeName = zyrStripTrailing(r[0]);
    // A null flag in the catalog is read as 'N', not nullable. In the same way an empty length or
    // scale turns into 0 through strtol.
    const char nullable = r[1].empty() ? 'N' : r[1][0];
    const short length = static_cast<short>(std::strtol(r[2].c_str(), nullptr, 10));
    const short scale = static_cast<short>(std::strtol(r[3].c_str(), nullptr, 10));
    std::string udt;
    std::string udtSchema;
    // Positions 4 and 5 exist only in the six-column form. A type from schema SYSKOV is described
    // without a user type; with any other schema both the type name and its schema are passed on.
    if (!old) {
        udtSchema = zyrStripTrailing(r[5]);
        if (udtSchema != "SYSKOV")
            udt = zyrStripTrailing(r[4]);
        else
            udtSchema.clear();
    }
    // Lets a single column be added without a prior allocColumnDesc, whereas addAllColumns has
    // already made the array for its full count.
    if (pivColumns == nullptr)
        allocColumnDesc(1);
    // The array takes over the new description, which is deleted by allocColumnDesc or the base
    // destructor. It must go in last, because addAllColumns picks up the last element right after
    // this call.
    pivColumns->addAsLast(new ZYRVantraColumnDescr(
        name, typeName.c_str(), udt.empty() ? nullptr : udt.c_str(),
        udtSchema.empty() ? nullptr : udtSchema.c_str(), nullable, length, scale));
    return 1;
}
