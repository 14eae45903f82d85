// The call-level interface of the Vantra stand-in (library zyrvantracli).
//
// Exports the CLI functions the system calls, under their standard names,
// over the unixODBC driver manager and psqlODBC. On a data source whose
// odbc.ini names a Vantra product (ZyrProductName, ZyrProductRelease) it
// presents the server as that product and release, adapts the dialect
// (ZYRVantraRewriter) and answers the options the driver refuses. On every
// data source it checks each handle, runs one statement per execution, and
// sends a connect without user id and password over the private socket
// (ZyrSocketDir) so that the server authenticates the process's own user.
#include "platform/vantra/cli/ZYRVantraDriverManager.h"
#include "platform/vantra/cli/ZYRVantraHandleTable.h"
#include "platform/vantra/cli/ZYRVantraRewriter.h"
#include "platform/vantra/cli/ZYRVantraTokenizer.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// C linkage keeps the standard names unmangled, so a C caller can bind to them, and default
// visibility exports them even when the library is built with hidden symbols.
#define ZYR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Kind = ZYRVantraHandleKind;

// Statement options of the Vantra client that the driver does not know.
constexpr SQLUSMALLINT cursorHold = 1250;         // SQL_CURSOR_HOLD
constexpr SQLUSMALLINT statementIsolation = 1261; // SQL_STMTTXN_ISOLATION
// Column attribute of the Vantra client: the distinct type of a column.
constexpr SQLUSMALLINT columnDistinctType = 1250;

ZYRVantraHandleTable& table() {
    return ZYRVantraHandleTable::instance();
}

// Dereferences the pointer without a test, so the driver manager must be loaded. The entry points
// meet this through the handle table: its first entries come from SQLAllocEnv, which checks
// loaded() before it adds one, and connections and statements need such an entry as their
// ancestor.
const ZYRVantraDriverManager& dm() {
    return *ZYRVantraDriverManager::get();
}

bool loaded() {
    return ZYRVantraDriverManager::get() != nullptr;
}

// Reads a CLI string argument into out and returns false for a length that is neither SQL_NTS nor
// zero or more. A null pointer counts as an empty string whatever its length, so a caller that
// needs a string must test for null itself, as statementText does. It is a template because
// connection strings carry SQLSMALLINT lengths and statements SQLINTEGER ones.
template <typename Length> bool text(SQLCHAR* p, Length length, std::string& out) {
    out.clear();
    if (p == nullptr) {
        return true;
    }
    // SQL_NTS is itself negative, so this test has to come before the one that refuses negative
    // lengths.
    if (length == SQL_NTS) {
        out = reinterpret_cast<const char*>(p);
        return true;
    }
    if (length < 0) {
        return false;
    }
    out.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
    return true;
}

// Puts a handle into its state at the start of a call. With the list empty and dmDiags true,
// SQLError passes on to the driver manager, which suits calls that are simply handed through.
void clear(ZYRVantraHandle& h) {
    h.diags.clear();
    h.dmDiags = true;
}

// Makes the layer's message the single record of the handle. Setting dmDiags to false matters as
// much as the record: once SQLError has handed it out, the next call ends with SQL_NO_DATA_FOUND
// instead of going on to driver manager records that belong to some other call. The return code is
// passed through, so a caller can report and return in one step, with SQL_ERROR as the default.
SQLRETURN own(ZYRVantraHandle& h, const char* state, const std::string& message,
              SQLRETURN rc = SQL_ERROR) {
    h.diags.clear();
    h.diags.push_back({state, 0, "[zyrvantracli]" + message});
    h.dmDiags = false;
    return rc;
}

// Moves the driver manager's records of a handle into the layer's list.
void takeDiags(ZYRVantraHandle& into, SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt) {
    into.dmDiags = false;
    // Reading a record through SQLError also consumes it, so the loop moves forward and ends at
    // the first code that is not a success. A message cut to the buffer returns
    // SQL_SUCCESS_WITH_INFO, which still counts as success, so the records after it are collected
    // too. Records are appended to those already in the list.
    for (;;) {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {0};
        SQLSMALLINT length = 0;
        SQLRETURN rc = dm().error(env, dbc, stmt, state, &native, message, sizeof message, &length);
        if (!SQL_SUCCEEDED(rc)) {
            return;
        }
        into.diags.push_back(
            {reinterpret_cast<const char*>(state), native, reinterpret_cast<const char*>(message)});
    }
}

// Copies a string answer under the CLI's buffer rules: cut to the buffer,
// SQL_SUCCESS_WITH_INFO and 01004 when it did not fit.
SQLRETURN answer(ZYRVantraHandle& h, const std::string& value, SQLPOINTER buffer, SQLSMALLINT size,
                 SQLSMALLINT* length) {
    clear(h);
    h.dmDiags = false;
    if (size < 0) {
        return own(h, "S1090", "Invalid string or buffer length");
    }
    if (length != nullptr) {
        *length = static_cast<SQLSMALLINT>(value.size());
    }
    // A null buffer is a pure length query and succeeds without a truncation warning.
    if (buffer == nullptr) {
        return SQL_SUCCESS;
    }
    if (size > 0) {
        std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, value.data(), n);
        static_cast<char*>(buffer)[n] = '\0';
    }
    // The comparison includes equality because the terminating zero needs a place: 6 characters do
    // not fit a buffer of 6.
    if (value.size() >= static_cast<std::size_t>(size)) {
        return own(h, "01004", "String data, right truncated", SQL_SUCCESS_WITH_INFO);
    }
    return SQL_SUCCESS;
}

// Reads the layer's own keys for one data source from odbc.ini. SQLConnect calls it before
// connecting, since the socket directory decides how the connection is made.
ZYRVantraDataSource readSource(const std::string& name) {
    ZYRVantraDataSource s;
    s.name = name;
    auto key = [&](const char* k) {
        char buffer[1024] = {0};
        dm().getProfileString(name.c_str(), k, "", buffer, sizeof buffer, "odbc.ini");
        return std::string(buffer);
    };
    s.productName = key("ZyrProductName");
    s.productRelease = key("ZyrProductRelease");
    s.socketDir = key("ZyrSocketDir");
    // A product name of any kind turns the adaptation on, while mainframe needs the exact,
    // case-sensitive name tested below. A mainframe source is therefore an adapted one as well.
    s.adapted = !s.productName.empty();
    s.mainframe = s.productName == "Vantra";
    return s;
}

// Looks the connection up by the parent id stored when the statement was allocated. The result is
// null when the table no longer holds that connection, so code that has not already passed
// adapted() must test it.
ZYRVantraHandle* connectionOf(const ZYRVantraHandle& stmt) {
    return table().find(stmt.parent);
}

// A statement whose connection cannot be found counts as not adapted, and its text then goes to
// the driver unchanged. A true result also tells the caller that connectionOf will find the
// connection.
bool adapted(const ZYRVantraHandle& stmt) {
    const ZYRVantraHandle* dbc = connectionOf(stmt);
    return dbc != nullptr && dbc->source.adapted;
}

// Runs one statement of the stand-in on a statement of its own on the
// caller's connection (so in the caller's unit of work), with parameters.
// Its diagnostics go to the caller's statement.
SQLRETURN internal(ZYRVantraHandle& dbc, ZYRVantraHandle& into, const std::string& sql,
                   const std::vector<std::optional<std::string>>& params,
                   std::string* firstValue = nullptr) {
    SQLHSTMT s = SQL_NULL_HSTMT;
    SQLRETURN rc = dm().allocStmt(dbc.dm, &s);
    if (!SQL_SUCCEEDED(rc)) {
        takeDiags(into, SQL_NULL_HENV, dbc.dm, SQL_NULL_HSTMT);
        return SQL_ERROR;
    }
    // Sized in full before the loop because the driver keeps the address of each element until
    // execute. Growing the vector while binding would move the elements and leave those addresses
    // dangling. The strings in params must stay alive just as long.
    std::vector<SQLLEN> indicators(params.size());
    rc = dm().prepare(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                      static_cast<SQLINTEGER>(sql.size()));
    for (std::size_t i = 0; SQL_SUCCEEDED(rc) && i < params.size(); ++i) {
        const std::optional<std::string>& v = params[i];
        indicators[i] = v ? static_cast<SQLLEN>(v->size()) : SQL_NULL_DATA;
        SQLPOINTER data = v ? const_cast<char*>(v->data()) : nullptr;
        // A VARCHAR parameter is declared with a size of at least 1, even for an empty value. "ab"
        // is bound with size 2 and indicator 2, an empty string with size 1 and indicator 0, and a
        // missing value with a null pointer and SQL_NULL_DATA.
        SQLULEN size = v ? std::max<SQLULEN>(v->size(), 1) : 1;
        SQLLEN bufferLength = v ? static_cast<SQLLEN>(v->size()) : 0;
        rc = dm().bindParameter(s, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                SQL_VARCHAR, size, 0, data, bufferLength, &indicators[i]);
    }
    if (SQL_SUCCEEDED(rc)) {
        rc = dm().execute(s);
    }
    if (SQL_SUCCEEDED(rc) && firstValue != nullptr) {
        char value[256] = {0};
        SQLLEN ind = 0;
        rc = dm().bindCol(s, 1, SQL_C_CHAR, value, sizeof value, &ind);
        if (SQL_SUCCEEDED(rc)) {
            rc = dm().fetch(s);
            // An empty result is a valid answer to a look-up, so it is turned into success and
            // leaves no diagnostics behind.
            if (rc == SQL_NO_DATA_FOUND) {
                rc = SQL_SUCCESS;
            } else if (SQL_SUCCEEDED(rc) && ind != SQL_NULL_DATA) {
                *firstValue = value;
            }
        }
    }
    // The records must be fetched before the statement is dropped, as they go away with it. The
    // test is for anything but SQL_SUCCESS, so warnings reach the caller as well as errors.
    if (rc != SQL_SUCCESS) {
        takeDiags(into, SQL_NULL_HENV, SQL_NULL_HDBC, s);
    }
    dm().freeStmt(s, SQL_DROP);
    return rc;
}

// Carries out a plan made by planOf. It is reached only for adapted statements, directly from
// SQLExecDirect or through a plan that SQLPrepare stored, so the connection is used without a null
// test.
SQLRETURN run(ZYRVantraHandle& stmt, const ZYRVantraPlan& plan) {
    ZYRVantraHandle* dbc = connectionOf(stmt);
    switch (plan.kind) {
    case ZYRVantraPlan::Kind::NoStatement:
        // Nothing is sent to the server. The flag makes SQLNumResultCols answer 0 columns and the
        // fetch functions refuse, since the driver's statement knows nothing of this execution.
        stmt.noResult = true;
        stmt.dmDiags = false;
        return SQL_SUCCESS;
    case ZYRVantraPlan::Kind::Error:
        return own(stmt, plan.sqlState.c_str(), plan.message);
    case ZYRVantraPlan::Kind::Call: {
        // The call runs on a statement of its own, with the values held in the plan. The caller's
        // driver statement is never executed, so its result and its records would be misleading:
        // noResult hides the first and dmDiags the second, whether the call succeeded or failed.
        SQLRETURN rc = internal(*dbc, stmt, plan.text, plan.params);
        stmt.noResult = true;
        stmt.dmDiags = false;
        return rc;
    }
    case ZYRVantraPlan::Kind::CommentOn: {
        // PostgreSQL wants COMMENT ON VIEW for a view.
        std::string kind;
        // A throwaway handle takes the diagnostics of the look-up, so that they do not appear on
        // the caller's statement. If no relation is found, kind stays empty and the plain text is
        // sent, which lets the server report the unknown name itself.
        ZYRVantraHandle scratch;
        internal(*dbc, scratch,
                 "SELECT c.relkind FROM pg_catalog.pg_class c "
                 "WHERE c.oid = pg_catalog.to_regclass(?)",
                 {plan.objectName}, &kind);
        const std::string& sql = (kind == "v" || kind == "m") ? plan.viewText : plan.text;
        return dm().execDirect(stmt.dm, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                               static_cast<SQLINTEGER>(sql.size()));
    }
    case ZYRVantraPlan::Kind::Pass:
        break;
    }
    return dm().execDirect(stmt.dm,
                           reinterpret_cast<SQLCHAR*>(const_cast<char*>(plan.text.c_str())),
                           static_cast<SQLINTEGER>(plan.text.size()));
}

// The plan of an adapted statement. One that calls NODENUMBER over a table
// with a recorded partitioning key is planned again with the key's columns,
// so that a row's node is that of its key, as the partitioned database
// places it.
ZYRVantraPlan planOf(ZYRVantraHandle& stmt, const std::string& statement) {
    const bool mainframe = connectionOf(stmt)->source.mainframe;
    ZYRVantraPlan plan = ZYRVantraRewriter::plan(statement, mainframe);
    // The look-up below costs a query on the server, so it is made only for a plan that will be
    // sent as it is and names a node table.
    if (plan.kind != ZYRVantraPlan::Kind::Pass || plan.nodeTable.empty()) {
        return plan;
    }
    std::string columns;
    ZYRVantraHandle scratch;
    internal(*connectionOf(stmt), scratch,
             "SELECT string_agg(a.attname, chr(10) ORDER BY k.keyseq) "
             "FROM zyrvantra.partkey k JOIN pg_catalog.pg_attribute a "
             "ON a.attrelid = k.reloid AND a.attnum = k.attnum "
             "WHERE k.reloid = pg_catalog.to_regclass(?)",
             {plan.nodeTable}, &columns);
    // The aggregate is NULL when the table is unknown or has no recorded key, which leaves columns
    // empty. The first plan then stands.
    if (columns.empty()) {
        return plan;
    }
    std::vector<std::string> key;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = columns.find('\n', from);
        // Names arrive in key order with a line feed between them. For "region\nid" the first pass
        // finds the line feed at 6 and takes "region", and the second starts at 7, finds none and
        // takes "id". In that last pass end is npos and the count is huge, which substr cuts to
        // the rest of the string.
        key.push_back(columns.substr(from, end - from));
        if (end == std::string::npos) {
            break;
        }
        from = end + 1;
    }
    return ZYRVantraRewriter::plan(statement, mainframe, key);
}

// Statements that open or end a unit of work or a savepoint run as they are.
bool controlsTransaction(const std::string& text) {
    for (const ZYRVantraToken& t : ZYRVantraTokenizer::tokenize(text)) {
        if (!ZYRVantraTokenizer::isSignificant(t)) {
            continue;
        }
        if (t.kind != ZYRVantraTokenKind::Word) {
            return false;
        }
        std::string word = text.substr(t.begin, t.end - t.begin);
        for (char& c : word) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        for (const char* control : {"COMMIT", "ROLLBACK", "BEGIN", "START", "END", "ABORT",
                                    "SAVEPOINT", "RELEASE", "PREPARE"}) {
            if (word == control) {
                return true;
            }
        }
        return false;
    }
    return false;
}

// Inside a unit of work, a failed statement undoes only itself: each
// execution runs in a savepoint of its own, rolled back when it fails and
// released when it succeeds. Cursors opened by earlier statements stay open.
// One statement of the layer's own without parameters or result, run
// directly: a server-side plan of a freed statement handle could collide
// with the next one's name.
SQLRETURN plain(ZYRVantraHandle& dbc, const char* sql) {
    // The savepoint commands get a statement of their own, so the caller's statement keeps its
    // result and its diagnostics while they run.
    SQLHSTMT s = SQL_NULL_HSTMT;
    SQLRETURN rc = dm().allocStmt(dbc.dm, &s);
    if (!SQL_SUCCEEDED(rc)) {
        return rc;
    }
    rc = dm().execDirect(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
    dm().freeStmt(s, SQL_DROP);
    return rc;
}

// Wraps exec, which does the actual work on the caller's statement, and returns its code. The
// outcome of the savepoint commands afterwards does not change what the caller sees. The text is
// the caller's original, not the rewritten one, and serves only to recognise transaction control.
template <class Exec>
SQLRETURN inStatementSavepoint(ZYRVantraHandle& stmt, const std::string& text, Exec exec) {
    ZYRVantraHandle* dbc = connectionOf(stmt);
    // With autocommit on, each statement is a transaction by itself and PostgreSQL already undoes
    // it alone. A savepoint there would have no transaction block to live in.
    if (dbc == nullptr || dbc->autocommit || controlsTransaction(text)) {
        return exec();
    }
    // If the savepoint cannot be set, the statement still runs, just without that protection, and
    // the caller gets the statement's own result.
    if (plain(*dbc, "SAVEPOINT ZYR_STATEMENT") != SQL_SUCCESS) {
        return exec();
    }
    SQLRETURN rc = exec();
    // SQL_NO_DATA_FOUND is not a failure here: an UPDATE that matches no row has done its work and
    // needs no rollback.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA_FOUND) {
        plain(*dbc, "ROLLBACK TO SAVEPOINT ZYR_STATEMENT");
    }
    // Needed after a rollback as well. ROLLBACK TO leaves the savepoint itself in place, and
    // without the release one more level would pile up with every failed statement in the unit of
    // work.
    plain(*dbc, "RELEASE SAVEPOINT ZYR_STATEMENT");
    return rc;
}

// The statement text, refused when it holds a second statement.
bool statementText(ZYRVantraHandle& stmt, SQLCHAR* sql, SQLINTEGER length, std::string& out,
                   SQLRETURN& rc) {
    if (sql == nullptr || !text(sql, length, out)) {
        rc = own(stmt, "S1090", "Invalid string or buffer length");
        return false;
    }
    // A literal is read as the session reads it: with standard-conforming
    // strings (the server's default) a backslash is an ordinary character.
    // Only when the two readings disagree does the session's setting decide.
    const bool standard =
        ZYRVantraTokenizer::holdsSeveralStatements(ZYRVantraTokenizer::tokenize(out, false), out);
    const bool escaped =
        ZYRVantraTokenizer::holdsSeveralStatements(ZYRVantraTokenizer::tokenize(out, true), out);
    bool several = standard;
    // The readings part where a backslash stands before a quote. In SELECT 'a\'; DELETE FROM t --'
    // the standard reading ends the literal after the backslash and sees a second statement, while
    // the escaped reading sees one long literal. The server is asked only for such texts, so
    // ordinary ones cost no extra round trip.
    if (standard != escaped) {
        ZYRVantraHandle* dbc = connectionOf(stmt);
        std::string setting;
        ZYRVantraHandle scratch;
        if (dbc == nullptr || !SQL_SUCCEEDED(internal(
                                  *dbc, scratch, "SHOW standard_conforming_strings", {}, &setting)))
            several = true; // the reading cannot be known: refused under either
        else
            several = setting == "off" ? escaped : standard;
    }
    if (several) {
        rc = own(stmt, "42601",
                 "Syntax error: the text holds more than one statement; one statement is run per "
                 "execution");
        return false;
    }
    // The driver appends text of its own to some statements; a line comment
    // at the end would swallow it.
    if (ZYRVantraTokenizer::endsInLineComment(ZYRVantraTokenizer::tokenize(out), out)) {
        out += '\n';
    }
    return true;
}

// True when the driver's own statement has no result that belongs to the caller's last call. That
// is so after a plan which ran elsewhere or not at all, and for as long as SQLPrepare keeps a plan
// in prepared, before and after its execution.
bool unusable(const ZYRVantraHandle& stmt) {
    return stmt.noResult || stmt.prepared.has_value();
}

// The frame of an entry point on one handle: the table's lock, the look-up
// (a handle that is unknown or of another kind is SQL_INVALID_HANDLE) and
// the reset of its diagnostics before the call.
// A fetch through the layer's strict conversion of numeric text; its own
// diagnostics replace the driver's.
SQLRETURN strictFetch(ZYRVantraHandle& s, bool extended, SQLUSMALLINT orientation, SQLLEN offset,
                      SQLULEN* rows, SQLUSMALLINT* status) {
    const ZYRVantraStrictFetch::Outcome o =
        s.strictFetch.fetch(dm(), s.dm, extended, orientation, offset, rows, status);
    // An empty state means that the conversion had nothing to report. dmDiags then stays true from
    // the start of the call, and SQLError still reaches the driver's records for this fetch.
    if (!o.state.empty()) {
        return own(s, o.state.c_str(), o.message, o.rc);
    }
    return o.rc;
}

// The lock is held for the whole call, so calls on different handles and connections also wait for
// one another, even during a long query. std::mutex is not recursive: code inside call must use
// dm() and the helpers here, because calling an exported function that takes the lock would
// deadlock. The handle pointer is not touched after a normal return, so call may remove its own
// entry.
template <class Call> SQLRETURN onHandle(SQLHANDLE handle, Kind kind, Call call) {
    std::lock_guard<std::mutex> guard(table().mutex());
    ZYRVantraHandle* h = table().find(handle, kind);
    if (h == nullptr) {
        return SQL_INVALID_HANDLE;
    }
    clear(*h);
    try {
        return call(h);
    } catch (const std::exception& e) {
        // Nothing may unwind into the caller's C frames.
        return own(*h, "HY001", std::string("Internal error of the call-level layer: ") + e.what());
    }
}

} // namespace

// Creates the root of the handle tree, so there is no parent entry to find and onHandle cannot be
// used. Callers receive the table's handle rather than the driver manager's, and the other entry
// points translate it back.
ZYR_EXPORT SQLRETURN SQLAllocEnv(SQLHENV* env) {
    std::lock_guard<std::mutex> guard(table().mutex());
    if (env == nullptr) {
        return SQL_ERROR;
    }
    *env = SQL_NULL_HENV;
    if (!loaded()) {
        return SQL_ERROR;
    }
    SQLHENV handle = SQL_NULL_HENV;
    SQLRETURN rc = dm().allocEnv(&handle);
    // The test is on the handle and not on rc. If the driver manager reports an error but still
    // returns an environment, it is registered, so the caller can read the error through SQLError
    // and free it.
    if (handle != SQL_NULL_HENV) {
        *env = ZYRVantraHandleTable::asHandle(table().add(Kind::Env, handle, 0));
    }
    return rc;
}

ZYR_EXPORT SQLRETURN SQLAllocConnect(SQLHENV env, SQLHDBC* dbc) {
    return onHandle(env, Kind::Env, [&](ZYRVantraHandle* e) -> SQLRETURN {
        SQLHDBC handle = SQL_NULL_HDBC;
        // A null output pointer is passed on as null, so that the driver manager gives its own
        // answer to it. The new entry records env as its parent.
        SQLRETURN rc = dm().allocConnect(e->dm, dbc != nullptr ? &handle : nullptr);
        if (dbc != nullptr) {
            *dbc = SQL_SUCCEEDED(rc) && handle != SQL_NULL_HDBC
                       ? ZYRVantraHandleTable::asHandle(
                             table().add(Kind::Dbc, handle, ZYRVantraHandleTable::asId(env)))
                       : SQL_NULL_HDBC;
        }
        return rc;
    });
}

// Chooses between two ways to connect. The socket route needs the user id and the password both
// empty and a socket directory configured; with any one of these conditions unmet, the caller's
// original pointers and lengths go to the driver manager unchanged.
ZYR_EXPORT SQLRETURN SQLConnect(SQLHDBC dbc, SQLCHAR* server, SQLSMALLINT serverLength,
                                SQLCHAR* user, SQLSMALLINT userLength, SQLCHAR* password,
                                SQLSMALLINT passwordLength) {
    return onHandle(dbc, Kind::Dbc, [&](ZYRVantraHandle* d) -> SQLRETURN {
        std::string name, uid, pwd;
        if (!text(server, serverLength, name) || !text(user, userLength, uid) ||
            !text(password, passwordLength, pwd)) {
            return own(*d, "S1090", "Invalid string or buffer length");
        }
        ZYRVantraDataSource source = readSource(name);
        SQLRETURN rc;
        if (uid.empty() && pwd.empty() && !source.socketDir.empty()) {
            // The process's own identity: peer authentication over the socket.
            const std::string special = ";{}=";
            // Both values are pasted into a connection string, where these characters act as
            // syntax. A name such as "a;Port=1" would otherwise add a keyword of its own instead
            // of naming a data source.
            if (name.find_first_of(special) != std::string::npos ||
                source.socketDir.find_first_of(special) != std::string::npos) {
                return own(*d, "IM002", "Data source name not valid: " + name);
            }
            std::string conn = "DSN=" + name + ";Servername=" + source.socketDir + ";";
            rc = dm().driverConnect(d->dm, nullptr, reinterpret_cast<SQLCHAR*>(conn.data()),
                                    static_cast<SQLSMALLINT>(conn.size()), nullptr, 0, nullptr,
                                    SQL_DRIVER_NOPROMPT);
        } else {
            rc = dm().connect(d->dm, server, serverLength, user, userLength, password,
                              passwordLength);
        }
        // The source is stored only once the connection stands, because SQLGetInfo and adapted()
        // act on what is recorded here.
        if (SQL_SUCCEEDED(rc)) {
            d->source = source;
            d->connected = true;
        }
        return rc;
    });
}

ZYR_EXPORT SQLRETURN SQLSetConnectOption(SQLHDBC dbc, SQLUSMALLINT option, SQLULEN value) {
    return onHandle(dbc, Kind::Dbc, [&](ZYRVantraHandle* d) -> SQLRETURN {
        SQLRETURN rc = dm().setConnectOption(d->dm, option, value);
        if (option == SQL_AUTOCOMMIT && SQL_SUCCEEDED(rc)) {
            // Kept in step with the driver because inStatementSavepoint decides by it. It changes
            // only after the driver has accepted the option, and any value other than
            // SQL_AUTOCOMMIT_OFF counts as on.
            d->autocommit = value != SQL_AUTOCOMMIT_OFF;
        }
        return rc;
    });
}

ZYR_EXPORT SQLRETURN SQLGetInfo(SQLHDBC dbc, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size,
                                SQLSMALLINT* length) {
    return onHandle(dbc, Kind::Dbc, [&](ZYRVantraHandle* d) -> SQLRETURN {
        // Only these two items are answered from the data source, and only while connected.
        // Everything else, and every item of a source that is not adapted, comes from the driver
        // manager.
        if (d->connected && d->source.adapted && (type == SQL_DBMS_NAME || type == SQL_DBMS_VER)) {
            return answer(*d,
                          type == SQL_DBMS_NAME ? d->source.productName : d->source.productRelease,
                          value, size, length);
        }
        return dm().getInfo(d->dm, type, value, size, length);
    });
}

ZYR_EXPORT SQLRETURN SQLDataSources(SQLHENV env, SQLUSMALLINT direction, SQLCHAR* name,
                                    SQLSMALLINT nameSize, SQLSMALLINT* nameLength,
                                    SQLCHAR* description, SQLSMALLINT descriptionSize,
                                    SQLSMALLINT* descriptionLength) {
    return onHandle(env, Kind::Env, [&](ZYRVantraHandle* e) -> SQLRETURN {
        return dm().dataSources(e->dm, direction, name, nameSize, nameLength, description,
                                descriptionSize, descriptionLength);
    });
}

ZYR_EXPORT SQLRETURN SQLAllocStmt(SQLHDBC dbc, SQLHSTMT* stmt) {
    return onHandle(dbc, Kind::Dbc, [&](ZYRVantraHandle* d) -> SQLRETURN {
        SQLHSTMT handle = SQL_NULL_HSTMT;
        SQLRETURN rc = dm().allocStmt(d->dm, stmt != nullptr ? &handle : nullptr);
        if (stmt != nullptr) {
            *stmt = SQL_SUCCEEDED(rc) && handle != SQL_NULL_HSTMT
                        ? ZYRVantraHandleTable::asHandle(
                              table().add(Kind::Stmt, handle, ZYRVantraHandleTable::asId(dbc)))
                        : SQL_NULL_HSTMT;
        }
        return rc;
    });
}

// The two client options are accepted here and not passed on, since the driver does not know them;
// their values are not stored either. On a source that is not adapted they go to the driver like
// any other option.
ZYR_EXPORT SQLRETURN SQLSetStmtOption(SQLHSTMT stmt, SQLUSMALLINT option, SQLULEN value) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        if (adapted(*s) && option == statementIsolation) {
            // Uncommitted read: the server reads committed data, which is stricter.
            s->dmDiags = false;
            return SQL_SUCCESS;
        }
        if (adapted(*s) && option == cursorHold) {
            // Result sets survive COMMIT with this driver in any case.
            if (value > 1) {
                return own(*s, "S1009", "Invalid argument value");
            }
            s->dmDiags = false;
            return SQL_SUCCESS;
        }
        SQLRETURN rc = dm().setStmtOption(s->dm, option, value);
        // The strict fetch works with the caller's bound buffers itself, so it has to know the
        // rowset size and the binding layout the driver uses. They are copied only after the
        // driver has accepted them; otherwise the two would disagree about where a row lies.
        if (SQL_SUCCEEDED(rc) && option == SQL_ROWSET_SIZE) {
            s->strictFetch.setRowsetSize(value);
        } else if (SQL_SUCCEEDED(rc) && option == SQL_BIND_TYPE) {
            s->strictFetch.setBindType(value);
        }
        return rc;
    });
}

// Checks and plans the text now, so that SQLExecute only has to run it. A plan of kind Pass is
// prepared in the driver and leaves prepared empty. An Error plan is reported at once, and the
// other kinds are stored without the driver seeing them.
ZYR_EXPORT SQLRETURN SQLPrepare(SQLHSTMT stmt, SQLCHAR* sql, SQLINTEGER length) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        // The old plan goes first, so that a text refused below cannot leave the previous one to
        // be executed.
        s->prepared.reset();
        s->noResult = false;
        std::string statement;
        SQLRETURN rc;
        if (!statementText(*s, sql, length, statement, rc)) {
            return rc;
        }
        // The caller's text is kept next to the plan because the savepoint logic in SQLExecute and
        // SQLNumResultCols looks at its first word.
        s->preparedText = statement;
        if (!adapted(*s)) {
            return dm().prepare(s->dm, reinterpret_cast<SQLCHAR*>(statement.data()),
                                static_cast<SQLINTEGER>(statement.size()));
        }
        ZYRVantraPlan plan = planOf(*s, statement);
        if (plan.kind == ZYRVantraPlan::Kind::Pass) {
            return dm().prepare(s->dm, reinterpret_cast<SQLCHAR*>(plan.text.data()),
                                static_cast<SQLINTEGER>(plan.text.size()));
        }
        if (plan.kind == ZYRVantraPlan::Kind::Error) {
            return own(*s, plan.sqlState.c_str(), plan.message);
        }
        s->prepared = std::move(plan);
        s->dmDiags = false;
        return SQL_SUCCESS;
    });
}

// Bindings go to the caller's own driver statement. A plan of kind Call does not see them, as it
// runs on a separate statement with the values stored in the plan.
ZYR_EXPORT SQLRETURN SQLBindParameter(SQLHSTMT stmt, SQLUSMALLINT number, SQLSMALLINT inout,
                                      SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN size,
                                      SQLSMALLINT scale, SQLPOINTER value, SQLLEN valueSize,
                                      SQLLEN* indicator) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        return dm().bindParameter(s->dm, number, inout, cType, sqlType, size, scale, value,
                                  valueSize, indicator);
    });
}

ZYR_EXPORT SQLRETURN SQLParamOptions(SQLHSTMT stmt, SQLULEN rows, SQLULEN* processed) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        return dm().paramOptions(s->dm, rows, processed);
    });
}

// Runs either the stored plan or the statement prepared in the driver, both inside the savepoint
// frame. The stored plan is kept, so the same statement can be executed again.
ZYR_EXPORT SQLRETURN SQLExecute(SQLHSTMT stmt) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        // Tells the strict fetch that what it knows of the previous result no longer holds. This
        // comes before the execution, so it applies even if the execution fails.
        s->strictFetch.resultChanged();
        return inStatementSavepoint(*s, s->preparedText, [&]() -> SQLRETURN {
            if (s->prepared) {
                ZYRVantraPlan plan = *s->prepared;
                return run(*s, plan);
            }
            s->noResult = false;
            return dm().execute(s->dm);
        });
    });
}

ZYR_EXPORT SQLRETURN SQLExecDirect(SQLHSTMT stmt, SQLCHAR* sql, SQLINTEGER length) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        s->strictFetch.resultChanged();
        s->prepared.reset();
        s->noResult = false;
        std::string statement;
        SQLRETURN rc;
        if (!statementText(*s, sql, length, statement, rc)) {
            return rc;
        }
        return inStatementSavepoint(*s, statement, [&]() -> SQLRETURN {
            if (!adapted(*s)) {
                return dm().execDirect(s->dm, reinterpret_cast<SQLCHAR*>(statement.data()),
                                       static_cast<SQLINTEGER>(statement.size()));
            }
            // Planning takes place inside the savepoint frame because planOf may itself query the
            // server in the caller's unit of work.
            return run(*s, planOf(*s, statement));
        });
    });
}

ZYR_EXPORT SQLRETURN SQLNumResultCols(SQLHSTMT stmt, SQLSMALLINT* columns) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        // A statement that the layer handles itself is described as one without a result: 0
        // columns and success, not an error. Programs commonly use this call to decide whether to
        // fetch.
        if (unusable(*s)) {
            s->dmDiags = false;
            if (columns != nullptr) {
                *columns = 0;
            }
            return SQL_SUCCESS;
        }
        // The driver parses a prepared statement only here; a statement it
        // cannot parse undoes only itself, as when it is executed.
        return inStatementSavepoint(
            *s, s->preparedText, [&]() -> SQLRETURN { return dm().numResultCols(s->dm, columns); });
    });
}

// A Vantra server has no unbounded VARCHAR: the catalogs report a text
// column as LONG VARCHAR of this size, and the descriptions say the same, so
// that a table made from them holds what the source holds.
constexpr SQLULEN textColumnSize = 32700;

// Whether the driver names the type of column "text".
bool isTextColumn(ZYRVantraHandle& s, SQLUSMALLINT column) {
    char typeName[64] = {0};
    SQLSMALLINT length = 0;
    SQLLEN number = 0;
    // The comparison that follows is exact, so "varchar" or "bpchar" do not match. If the driver
    // cannot name the type, the answer is false and the callers go on with the driver's own
    // description.
    SQLRETURN rc = dm().colAttributes(s.dm, column, SQL_COLUMN_TYPE_NAME, typeName, sizeof typeName,
                                      &length, &number);
    return SQL_SUCCEEDED(rc) && std::strcmp(typeName, "text") == 0;
}

ZYR_EXPORT SQLRETURN SQLDescribeCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLCHAR* name,
                                    SQLSMALLINT nameSize, SQLSMALLINT* nameLength,
                                    SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* digits,
                                    SQLSMALLINT* nullable) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        if (unusable(*s)) {
            return own(*s, "07009", "Invalid descriptor index");
        }
        SQLRETURN rc = dm().describeCol(s->dm, column, name, nameSize, nameLength, type, size,
                                        digits, nullable);
        // The driver fills in everything first, and then type and size are overwritten for a text
        // column. Either pointer may be null, in which case that item is left out.
        if (SQL_SUCCEEDED(rc) && adapted(*s) && isTextColumn(*s, column)) {
            if (type != nullptr) {
                *type = SQL_LONGVARCHAR;
            }
            if (size != nullptr) {
                *size = textColumnSize;
            }
        }
        return rc;
    });
}

ZYR_EXPORT SQLRETURN SQLColAttributes(SQLHSTMT stmt, SQLUSMALLINT column, SQLUSMALLINT field,
                                      SQLPOINTER text, SQLSMALLINT textSize,
                                      SQLSMALLINT* textLength, SQLLEN* number) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        if (unusable(*s)) {
            return own(*s, "07009", "Invalid descriptor index");
        }
        if (adapted(*s) && field == columnDistinctType) {
            // The driver describes a domain column by its base type: no distinct type.
            SQLSMALLINT count = 0;
            SQLRETURN rc = dm().numResultCols(s->dm, &count);
            if (!SQL_SUCCEEDED(rc)) {
                return rc;
            }
            // The layer's own answer never reaches the driver's check of the column number, so the
            // range is checked here. Columns count from 1: with 3 columns, 0 and 4 are refused.
            if (column < 1 || column > count) {
                return own(*s, "07009", "Invalid descriptor index");
            }
            return answer(*s, "", text, textSize, textLength);
        }
        // If the type name cannot be read, this branch is skipped and the driver answers the
        // request below, with its own error where there is one.
        if (adapted(*s) && field == SQL_COLUMN_TYPE && isTextColumn(*s, column)) {
            if (number != nullptr) {
                *number = SQL_LONGVARCHAR;
            }
            return SQL_SUCCESS;
        }
        return dm().colAttributes(s->dm, column, field, text, textSize, textLength, number);
    });
}

ZYR_EXPORT SQLRETURN SQLBindCol(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type,
                                SQLPOINTER value, SQLLEN size, SQLLEN* indicator) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        SQLRETURN rc = dm().bindCol(s->dm, column, type, value, size, indicator);
        if (SQL_SUCCEEDED(rc)) {
            // The strict fetch keeps its own record of the binding, because it has to know where
            // the caller expects each value. A binding the driver refused is not recorded, so both
            // sides hold the same set.
            s->strictFetch.bind(column, type, value, size, indicator);
        }
        return rc;
    });
}

ZYR_EXPORT SQLRETURN SQLFetch(SQLHSTMT stmt) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        // Without this check the fetch would go to a driver statement that was never executed for
        // this call, or that still holds something unrelated.
        if (unusable(*s)) {
            return own(*s, "24000", "Invalid cursor state");
        }
        return strictFetch(*s, false, SQL_FETCH_NEXT, 0, nullptr, nullptr);
    });
}

ZYR_EXPORT SQLRETURN SQLExtendedFetch(SQLHSTMT stmt, SQLUSMALLINT orientation, SQLLEN offset,
                                      SQLULEN* rows, SQLUSMALLINT* status) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        if (unusable(*s)) {
            return own(*s, "24000", "Invalid cursor state");
        }
        return strictFetch(*s, true, orientation, offset, rows, status);
    });
}

// Takes one of two kinds of handle, so it does its own locking and look-up instead of using
// onHandle. A connection handle has precedence, and env is then ignored; the environment is used
// only when dbc is null.
ZYR_EXPORT SQLRETURN SQLTransact(SQLHENV env, SQLHDBC dbc, SQLUSMALLINT type) {
    std::lock_guard<std::mutex> guard(table().mutex());
    if (dbc != SQL_NULL_HDBC) {
        ZYRVantraHandle* d = table().find(dbc, Kind::Dbc);
        if (d == nullptr) {
            return SQL_INVALID_HANDLE;
        }
        clear(*d);
        return dm().transact(SQL_NULL_HENV, d->dm, type);
    }
    ZYRVantraHandle* e = table().find(env, Kind::Env);
    if (e == nullptr) {
        return SQL_INVALID_HANDLE;
    }
    clear(*e);
    return dm().transact(e->dm, SQL_NULL_HDBC, type);
}

ZYR_EXPORT SQLRETURN SQLFreeStmt(SQLHSTMT stmt, SQLUSMALLINT option) {
    return onHandle(stmt, Kind::Stmt, [&](ZYRVantraHandle* s) -> SQLRETURN {
        SQLRETURN rc = dm().freeStmt(s->dm, option);
        if (SQL_SUCCEEDED(rc)) {
            if (option == SQL_DROP) {
                // The entry goes only after the driver manager has dropped its statement, so a
                // failed drop leaves a handle whose error can still be read. s must not be used
                // after this line.
                table().remove(ZYRVantraHandleTable::asId(stmt));
            } else if (option == SQL_CLOSE) {
                // Closing ends the result but not the preparation: a plan in prepared stays, so
                // the statement can be executed again without a new SQLPrepare.
                s->noResult = false;
                s->strictFetch.resultChanged();
            } else if (option == SQL_UNBIND) {
                s->strictFetch.unbindAll();
            }
        }
        return rc;
    });
}

ZYR_EXPORT SQLRETURN SQLDisconnect(SQLHDBC dbc) {
    return onHandle(dbc, Kind::Dbc, [&](ZYRVantraHandle* d) -> SQLRETURN {
        SQLRETURN rc = dm().disconnect(d->dm);
        if (SQL_SUCCEEDED(rc)) {
            // The driver manager has freed the connection's statements.
            table().removeChildren(ZYRVantraHandleTable::asId(dbc));
            d->connected = false;
            // Back to an unadapted source with no product name, so that a later connect on the
            // same handle starts without the settings of this one.
            d->source = ZYRVantraDataSource();
        }
        return rc;
    });
}

ZYR_EXPORT SQLRETURN SQLFreeConnect(SQLHDBC dbc) {
    return onHandle(dbc, Kind::Dbc, [&](ZYRVantraHandle* d) -> SQLRETURN {
        SQLRETURN rc = dm().freeConnect(d->dm);
        // The entry is kept when the driver manager refuses, for example because the connection is
        // still open. The caller can then read the error and disconnect through the same handle.
        if (SQL_SUCCEEDED(rc)) {
            table().remove(ZYRVantraHandleTable::asId(dbc));
        }
        return rc;
    });
}

ZYR_EXPORT SQLRETURN SQLFreeEnv(SQLHENV env) {
    return onHandle(env, Kind::Env, [&](ZYRVantraHandle* e) -> SQLRETURN {
        SQLRETURN rc = dm().freeEnv(e->dm);
        if (SQL_SUCCEEDED(rc)) {
            table().remove(ZYRVantraHandleTable::asId(env));
        }
        return rc;
    });
}

// Hands out one record per call, the oldest first, from the layer's list and, when that is empty
// and dmDiags allows it, from the driver manager. It does not use onHandle, which would clear the
// very records it is asked for.
ZYR_EXPORT SQLRETURN SQLError(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt, SQLCHAR* state,
                              SQLINTEGER* native, SQLCHAR* message, SQLSMALLINT size,
                              SQLSMALLINT* length) {
    std::lock_guard<std::mutex> guard(table().mutex());
    ZYRVantraHandle* h = nullptr;
    SQLHENV e = SQL_NULL_HENV;
    SQLHDBC d = SQL_NULL_HDBC;
    SQLHSTMT s = SQL_NULL_HSTMT;
    // The most specific handle given decides: statement, then connection, then environment. Only
    // that one is translated, so exactly one of e, d and s is set when the driver manager is
    // asked.
    if (stmt != SQL_NULL_HSTMT) {
        h = table().find(stmt, Kind::Stmt);
        s = h != nullptr ? h->dm : SQL_NULL_HSTMT;
    } else if (dbc != SQL_NULL_HDBC) {
        h = table().find(dbc, Kind::Dbc);
        d = h != nullptr ? h->dm : SQL_NULL_HDBC;
    } else if (env != SQL_NULL_HENV) {
        h = table().find(env, Kind::Env);
        e = h != nullptr ? h->dm : SQL_NULL_HENV;
    }
    if (h == nullptr) {
        return SQL_INVALID_HANDLE;
    }
    if (h->diags.empty()) {
        if (!h->dmDiags) {
            return SQL_NO_DATA_FOUND;
        }
        return dm().error(e, d, s, state, native, message, size, length);
    }
    // Copied before the removal, since a reference to the front element would dangle after
    // pop_front. The record is used up even if the message does not fit the caller's buffer.
    ZYRVantraDiag diag = h->diags.front();
    h->diags.pop_front();
    if (state != nullptr) {
        // The caller's state buffer must hold 6 bytes. All are zeroed and at most 5 characters
        // copied, so the state ends with a zero byte.
        std::memset(state, 0, 6);
        std::memcpy(state, diag.state.data(), std::min<std::size_t>(diag.state.size(), 5));
    }
    if (native != nullptr) {
        *native = diag.native;
    }
    if (length != nullptr) {
        *length = static_cast<SQLSMALLINT>(diag.message.size());
    }
    if (message != nullptr && size > 0) {
        std::size_t n = std::min(diag.message.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(message, diag.message.data(), n);
        message[n] = '\0';
        // As in answer, the terminating zero counts. A message of 20 characters in a buffer of 20
        // is cut to 19 and reported with SQL_SUCCESS_WITH_INFO, while length already holds the
        // full 20.
        if (diag.message.size() >= static_cast<std::size_t>(size)) {
            return SQL_SUCCESS_WITH_INFO;
        }
    }
    return SQL_SUCCESS;
}
