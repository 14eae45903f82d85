// The manager base: construction, capabilities, the current user, the debug
// text, statement execution and units of work, and the defaults of the
// virtual operations that no catalog file owns.
#include "kernel/db/ZYRPDbManager.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/db/ZYRPSqlReturn.h"

// Runs statements and units of work over the CLI connection and supplies the behaviour that
// editions share. Each CLI result passes through processSQLRETURN, which turns it into the short
// code that callers test for a negative value. A failed statement is undone through rollbackWork,
// and a successful one is committed only if both the caller and the class's commit policy ask for
// it. Subclass constructors adjust the capability flags after the base constructor has run. The
// defaults at the end do nothing or give a general text until a subclass overrides them.
const char* ZYRPDbManager::ClassName = "ZYRPDbManager";

// These pointers are initialized from literals before any dynamic initialization runs, so release
// tables in other source files can copy them at start-up whatever the link order.
const char* const ZYRPDbManager::pNULLSTR = "";
const char* const ZYRPDbManager::pBLOB = "BLOB";
const char* const ZYRPDbManager::pCHARACTER = "CHARACTER";
const char* const ZYRPDbManager::pCLOB = "CLOB";
const char* const ZYRPDbManager::pDATE = "DATE";
const char* const ZYRPDbManager::pDBCLOB = "DBCLOB";
const char* const ZYRPDbManager::pDECIMAL = "DECIMAL";
const char* const ZYRPDbManager::pDISTINCT = "DISTINCT";
const char* const ZYRPDbManager::pDOUBLE = "DOUBLE";
const char* const ZYRPDbManager::pDPREC = "DOUBLE PRECISION";
const char* const ZYRPDbManager::pFLOAT = "FLOAT";
const char* const ZYRPDbManager::pGRAPHIC = "GRAPHIC";
const char* const ZYRPDbManager::pINTEGER = "INTEGER";
const char* const ZYRPDbManager::pLVARCHAR = "LONG VARCHAR";
const char* const ZYRPDbManager::pLVARGRAPH = "LONG VARGRAPHIC";
const char* const ZYRPDbManager::pNUMERIC = "NUMERIC";
const char* const ZYRPDbManager::pREAL = "REAL";
const char* const ZYRPDbManager::pSMALLINT = "SMALLINT";
const char* const ZYRPDbManager::pBIGINT = "BIGINT";
const char* const ZYRPDbManager::pTIME = "TIME";
const char* const ZYRPDbManager::pTIMESTAMP = "TIMESTAMP";
const char* const ZYRPDbManager::pVARCHAR = "VARCHAR";
const char* const ZYRPDbManager::pVARGRAPH = "VARGRAPHIC";
const char* const ZYRPDbManager::pCHAR = "CHAR";
const char* const ZYRPDbManager::pLONGVAR = "LONGVAR";
const char* const ZYRPDbManager::pLONGVARG = "LONGVARG";
const char* const ZYRPDbManager::pTIMESTMP = "TIMESTMP";
const char* const ZYRPDbManager::pVARG = "VARG";

void zyrpTrace(const char* className, const char* method, const std::string& text) {
    ZYRMsg::trace(1, 4891, className, method, text.c_str());
}

// The two parts are joined without a separator, so text has to bring its own leading blank. The
// result is whatever ZYRMsg::exception returns, which lets a caller refuse and return in one
// statement.
short zyrpRefuse(const char* className, const std::string& text) {
    std::string insert = std::string(className) + text;
    return ZYRMsg::exception(-2, 1, 4799, insert.c_str());
}

namespace {
const char* CN = "ZYRPDbManager";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}
} // namespace

ZYRPDbManager::ZYRPDbManager(long henv, long hdbc) : ivHenv(henv), ivHdbc(hdbc) {
    zyrpTrace(CN, CN, "Constructing a DataBase Manager Object.");
}

ZYRPDbManager::~ZYRPDbManager() {
    zyrpTrace(CN, "~ZYRPDbManager", "");
}

// ---- Current user and debug text ----

short ZYRPDbManager::getCurrentUser(std::string& user) const {
    short rc = 0;
    // An empty cache means the name has not been read yet. After a failed read it stays empty, so
    // the next call asks the server again, and user keeps the caller's value.
    if (ivCurrentUser.empty())
        rc = updateCurrentUser();
    if (rc >= 0)
        user = ivCurrentUser;
    zyrpTrace(CN, "getCurrentUser", returnCode(rc));
    return rc;
}

short ZYRPDbManager::updateCurrentUser() const {
    // Room for 128 characters and the terminator. The zero fill keeps the buffer a valid string
    // even if the call writes nothing.
    SQLCHAR buffer[129] = {0};
    SQLSMALLINT length = 0;
    SQLRETURN r = SQLGetInfo(zyrpCliHandle(ivHdbc), SQL_USER_NAME, buffer, sizeof(buffer), &length);
    short rc = processSQLRETURN(ivHenv, ivHdbc, r, 0);
    if (rc < 0) {
        zyrpTrace(CN, "updateCurrentUser", "Call to SQLGetInfo for SQL_USER_NAME failed.");
    } else {
        // Stored on success only, so a failed refresh leaves the earlier name in the cache. The
        // member is mutable because this method is const.
        ivCurrentUser = zyrUpperCase(reinterpret_cast<const char*>(buffer));
    }
    zyrpTrace(CN, "updateCurrentUser", returnCode(rc) + " ..Current user (" + ivCurrentUser + ")");
    return rc;
}

// Pure virtual yet defined: subclasses put their own heading in front and call it by its qualified
// name. It prints the cached user without asking the server, so the name is blank until
// getCurrentUser or updateCurrentUser has succeeded.
std::string ZYRPDbManager::asDebugInfo() const {
    // Closes the parenthesis that the label opens, so a label must end with one: "
    // MaxColumnNameLen (" and 18 give "  MaxColumnNameLen (18) " and a line end.
    auto item = [](const char* label, const std::string& value) {
        return std::string(label) + value + ") \n";
    };
    auto num = [](long v) { return std::to_string(v); };
    std::string s;
    s += item("  Current User(", ivCurrentUser);
    s += item("  Supports NLI(", num(ivSupportsNLI));
    s += item("  Supports Udts(", num(ivSupportsUdts));
    s += item(" Supports Escape Chars(", num(ivSupportsEscapeChars));
    s += item("  Supports tablespaces(", num(ivSupportsTablespaces));
    s += item("  Supports partitioning(", num(ivSupportsPartitioning));
    s += item(" Supports fullselect on INSERT INTO(", num(ivSupportsFullselectOnInsert));
    s += item(" Supports RAND function(", num(ivSupportsRANDFunction));
    s += item(" Supports LCASE/UCASE functions(", num(ivSupportsLUCASEFunction));
    s += item(" Avoids Commits (Quillet only) - (", num(ivAvoidCommits));
    s += " Avoids Rollbacks (Quillet only) = (" + num(ivAvoidRollbacks) + ") ";
    s += item("  Supports Activate NLI(", num(ivSupportsActivateNLI));
    s += item("  Supports Unifed (", num(ivSupportsUnifed));
    s += item("  MaxColumnNameLen (", num(ivMaxColumnNameLen));
    return s;
}

// ---- Statements and units of work ----

short ZYRPDbManager::executeSql(const std::string& sql, int commit) const {
    zyrpTrace(CN, "executeSql",
              "Input parameters:\n  SQL statement = " + sql +
                  "\n  Commit flag   = " + std::to_string(commit));
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLRETURN r = SQLAllocStmt(zyrpCliHandle(ivHdbc), &stmt);
    short rc = processSQLRETURN(ivHenv, ivHdbc, r, zyrpLongHandle(stmt));
    // No statement has run yet, so there is nothing to roll back and no handle to free.
    if (rc < 0) {
        zyrpTrace(CN, "executeSql", "Call to SQLAllocStmt failed.");
        zyrpTrace(CN, "executeSql", returnCode(rc));
        return rc;
    }
    long hstmt = zyrpLongHandle(stmt);
    // SQL_NTS: statements may be longer than a 16-bit count can say.
    r = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    // The result is processed before any rollback or commit, while the statement handle still
    // belongs to the failed call.
    rc = processSQLRETURN(ivHenv, ivHdbc, r, hstmt);
    // rc keeps the statement's error; the result of the rollback is not passed on, so the caller
    // sees the original cause.
    if (rc < 0) {
        zyrpTrace(CN, "executeSql", "Call to SQLExecDirect failed.");
        // Inside a sub-unit (a savepoint is set) only the sub-unit is undone.
        rollbackWork();
    } else if (commit != 0 && avoidCommits() == 0) {
        zyrpTrace(CN, "doCommit", "COMMIT being issued.");
        // From here on rc is the result of the commit: a statement that ran well still returns a
        // failure if its commit fails.
        rc = processSQLRETURN(ivHenv, ivHdbc,
                              SQLTransact(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), SQL_COMMIT),
                              0);
    } else {
        // A positive code from the execution is reduced to 0, so callers cannot tell a warning
        // from plain success.
        rc = 0;
    }
    // Reached after success and failure alike, so the handle is not leaked. The result of the free
    // is left out of rc, which must go on describing the statement or its commit.
    processSQLRETURN(ivHenv, ivHdbc, SQLFreeStmt(stmt, SQL_DROP), hstmt);
    zyrpTrace(CN, "executeSql", returnCode(rc));
    return rc;
}

// Commits whatever avoidCommits says; only executeSql consults that policy. Passing the connection
// handle limits the commit to this connection.
short ZYRPDbManager::doCommit() const {
    zyrpTrace(CN, "doCommit", "COMMIT being issued.");
    return processSQLRETURN(
        ivHenv, ivHdbc, SQLTransact(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), SQL_COMMIT), 0);
}

// Undoes the whole unit of work even while a savepoint is set, unlike rollbackWork, which
// executeSql uses.
short ZYRPDbManager::doRollback() const {
    zyrpTrace(CN, "doRollback", "ROLLBACK being issued.");
    return processSQLRETURN(
        ivHenv, ivHdbc, SQLTransact(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), SQL_ROLLBACK), 0);
}

// hstmt is assigned before the result is checked, so a caller must test the return code before
// using it. Each successful call needs a matching freeStmt.
short ZYRPDbManager::allocStmt(long& hstmt) const {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLRETURN r = SQLAllocStmt(zyrpCliHandle(ivHdbc), &stmt);
    hstmt = zyrpLongHandle(stmt);
    return processSQLRETURN(ivHenv, ivHdbc, r, hstmt);
}

// SQL_DROP releases the handle itself and not just its cursor. hstmt keeps its old value, so the
// caller must not use it again.
short ZYRPDbManager::freeStmt(long& hstmt) const {
    return processSQLRETURN(ivHenv, ivHdbc, SQLFreeStmt(zyrpCliHandle(hstmt), SQL_DROP), hstmt);
}

std::string ZYRPDbManager::asCLIArgument(const std::string& value) const {
    return value;
}

// ---- Defaults of slots whose logic lives with table creation ----

short ZYRPDbManager::getPKeyString(const ZYRPIndexInfo& key, std::string& clause) const {
    // Cleared first, so a key without columns gives an empty clause rather than the caller's old
    // text. Columns A and B give " PARTITIONING KEY(A, B )", with each name as asSQLIdentifier
    // renders it.
    clause.clear();
    if (!key.columns.empty()) {
        clause = " PARTITIONING KEY(";
        for (std::size_t i = 0; i < key.columns.size(); ++i) {
            if (i > 0)
                clause += ", ";
            clause += asSQLIdentifier(key.columns[i].name);
        }
        clause += " )";
        zyrpTrace(CN, "getPKeyString", "Partitioning key string:  " + clause);
    }
    return 0;
}

int ZYRPDbManager::isImplicitTableSpace(const std::string&, const std::string&) const {
    return 0;
}

short ZYRPDbManager::collocate(ZYRPTableInfo&, const ZYRPTableInfo&) const {
    return 0;
}

// Success with sql untouched means that an edition without extra index clauses needs no override.
short ZYRPDbManager::addCreateIndexInfo(const ZYRPTableInfo&, const ZYRPIndexInfo&,
                                        std::string&) const {
    return 0;
}

// The query below gets its schema through this virtual call, so a subclass can redirect it by
// overriding this method alone, provided its catalog has the same table and column names.
std::string ZYRPDbManager::sqlSysSchema() const {
    return "SYSKOV";
}

short ZYRPDbManager::moreTableInfo(ZYRPTableInfo&) const {
    return 0;
}

// schema comes before table here, while getColumnNames takes table first; both are strings, so the
// compiler does not notice a swap.
short ZYRPDbManager::sql4ColumnNames(const std::string& schema, const std::string& table,
                                     std::string& sql, long& columns) const {
    columns = 2;
    // NAME has to stay first, because getNamesUsingQuery keeps just the first column of each row.
    // Sorting by COLNO returns the names in table order.
    sql = "SELECT NAME, COLNO FROM " + sqlSysSchema() +
          ".SYSCOLUMNS WHERE TBNAME = " + asSQLConstant(table, ZYRP_NONE) +
          " AND TBCREATOR = " + asSQLConstant(schema, ZYRP_NONE) + " ORDER BY COLNO FOR FETCH ONLY";
    zyrpTrace(CN, "sql4ColumnNames", "SQL for column names:  " + sql);
    zyrpTrace(CN, "sql4ColumnNames", returnCode(0));
    return 0;
}
