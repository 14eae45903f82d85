// The daemon's database procedures 20 to 27 and its table of database
// connections.
#include "server/ZYRDbProcs.h"

#include "api/rpc/zyr_rpc.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPCatalogInfo.h"
#include "kernel/db/ZYRPDbFerronVersion5.h"
#include "kernel/db/ZYRPDbFerronVersion6.h"
#include "kernel/db/ZYRPDbPXVersion11.h"
#include "kernel/db/ZYRPDbPXVersion12.h"
#include "kernel/db/ZYRPManagerSelect.h"
#include "kernel/db/ZYRPSqlReturn.h"
#include "server/ZYRCSHandle.h"
#include "server/ZYRConnection.h"
#include "server/ZYRServerAuth.h"
#include "server/ZYRServerCodePage.h"
#include "server/ZYRServerTrace.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <pwd.h>
#include <string.h>
#include <string>
#include <sys/random.h>
#include <vector>

namespace {
// Answers clients' database requests over connections that the daemon keeps open between calls. A
// connect stores a DbConnection in gvConnections and returns a pair of numbers; later calls pass
// the pair to connectionOf, which finds the record and checks its owner, and most then run a fixed
// catalog query. Listing data sources, connecting and counting partitions are done under the
// caller's identity. Each procedure fills its own static reply and releases the old contents on
// its next call, so calls must not overlap. An rc of 0 means success.
constexpr int cvRefused = 7;
constexpr int cvDatabase = 8;
constexpr int cvNoPartitioning = 10;
constexpr int cvConversion = 12;
constexpr int cvNoManager = 999;

constexpr SQLUSMALLINT cvStatementIsolation = 1261;
// Characters of a catalog name a reply carries.
constexpr SQLLEN cvNameBuffer = 259;

const char* const cvInvalidHandleText =
    "An SQL error occured, SQLError() returned SQL_INVALID_HANDLE.";

// One database connection the daemon holds for a client.
struct DbConnection {
    // The uid the opening connection was logged in as. Later requests are matched by this uid and
    // not by connection, so another connection of the same user can use the pair.
    uid_t owner = 0;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    std::string database;
    // A random number sent to the client as conn_handle. It is nonzero for every entry in the
    // table, since freshToken uses 0 to report failure.
    int token = 0;
};

// The table holds plain pointers. Freeing a slot does not close the database, so whoever frees one
// must also release the entry and its handles.
ZYRCSHandle<DbConnection> gvConnections;

// The database's diagnostic of a failed call.
struct SqlError {
    std::string message;
    std::string sqlState;
};

// ---- Reply texts ----

void freeText(char*& value, u_int& length) {
    // The value must come from malloc, as in setText. Clearing the pointer and length makes a
    // second call harmless.
    std::free(value);
    value = nullptr;
    length = 0;
}

// Sets an opaque field to a local text in the network code page.
bool setText(char*& value, u_int& length, const std::string& text) {
    // The old text goes first, so a failure further down leaves the field empty and not holding
    // the text of an earlier reply.
    freeText(value, length);
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (buffer == nullptr)
        return false;
    // The terminating NUL is copied too, because toUCS is not told the size of the text: for "ABC"
    // four bytes are copied. The field's length is the one toUCS reports and not text.size().
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    unsigned n = 0;
    if (ZYRServerCodePage::toUCS(buffer, n) != 0) {
        std::free(buffer);
        return false;
    }
    value = buffer;
    length = n;
    return true;
}

template <class Reply> void clearDiagnostics(Reply& reply) {
    freeText(reply.message.message_val, reply.message.message_len);
    freeText(reply.sqlstate.sqlstate_val, reply.sqlstate.sqlstate_len);
}

// The database's message and SQLSTATE in the reply; the code of a database
// failure (8), or 12 when they cannot be converted.
template <class Reply> int fail(Reply& reply, const SqlError& error) {
    // The message is converted first, and a failure there skips the SQLSTATE. If only the SQLSTATE
    // fails, the message stays in the reply although the code is 12.
    if (!setText(reply.message.message_val, reply.message.message_len, error.message) ||
        !setText(reply.sqlstate.sqlstate_val, reply.sqlstate.sqlstate_len, error.sqlState))
        return cvConversion;
    return cvDatabase;
}

void freeNames(zyr_db_list& list) {
    while (list != nullptr) {
        // The successor is read before the entry is deleted. As list is a reference, the reply's
        // own head ends up null and the next call starts with an empty list.
        zyr_db_entry* next = list->next;
        std::free(list->name.name_val);
        delete list;
        list = next;
    }
}

void freeColumns(zyr_db_col_list& list) {
    while (list != nullptr) {
        zyr_db_col_entry* next = list->next;
        std::free(list->name.name_val);
        std::free(list->type_name.type_name_val);
        delete list;
        list = next;
    }
}

// A list of names in the order given; false when one cannot be converted.
bool makeNames(const std::vector<std::string>& names, zyr_db_list& list) {
    // tail points at the pointer to fill next: first the head, then the next field of the last
    // entry. This keeps the order without a special case for the first name, so {"A", "B"} gives
    // A, B, null.
    zyr_db_entry** tail = &list;
    for (const std::string& name : names) {
        // The entry is linked in before its text is converted. If that fails, the partial list
        // still hangs on the reply, and freeNames releases it on the next call.
        auto* entry = new zyr_db_entry{};
        *tail = entry;
        tail = &entry->next;
        if (!setText(entry->name.name_val, entry->name.name_len, name))
            return false;
    }
    return true;
}

std::string rtrim(std::string text) {
    // Only blanks at the end are dropped: "AB  " becomes "AB", and a text of nothing but blanks
    // becomes empty.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// Converts a request's name field in place; an absent one is empty.
bool decodeName(char*& bytes, u_int length, std::string& text) {
    if (ZYRServerCodePage::fromUCS(bytes, length) != 0)
        return false;
    // zyrFieldText may give null, from which a std::string must not be built. The text is left
    // unchanged when the conversion above fails.
    text = orEmpty(zyrFieldText(bytes, length));
    return true;
}

// ---- Diagnostics ----

SqlError sqlErrorOf(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt) {
    ZYR_TRACE("getSqlErrorMsg()      called...\n");
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR text[1025] = {};
    SQLSMALLINT length = 0;
    // The caller passes null for the levels it has no handle for. One diagnostic is fetched, so
    // further ones on the same handle are not reported.
    const SQLRETURN rc = SQLError(env, dbc, stmt, state, &native, text, sizeof text, &length);
    SqlError error;
    switch (rc) {
    case SQL_INVALID_HANDLE:
        error.message = cvInvalidHandleText;
        break;
    case SQL_NO_DATA_FOUND:
        error.message = "An SQL error occured, SQLError() returned SQL_NO_DATA_FOUND.";
        break;
    case SQL_ERROR:
        error.message = "An SQL error occured, SQLError() returned SQL_ERROR.";
        break;
    // This covers success and also success with information, which SQLError returns for a message
    // longer than the buffer; the shortened message is then used. In the cases above the SQLSTATE
    // stays empty.
    default:
        error.message = reinterpret_cast<const char*>(text);
        error.sqlState = reinterpret_cast<const char*>(state);
        break;
    }
    ZYR_TRACE(" NativeError : %ld\n", static_cast<long>(native));
    ZYR_TRACE(" SQLstate    : %s\n", zyrTraceText(error.sqlState).c_str());
    ZYR_TRACE(" SQLMessage  : %s\n", zyrTraceText(error.message).c_str());
    ZYR_TRACE("leaving getSqlErrorMsg()  ...\n");
    return error;
}

// ---- Callers and their connections ----

// The identity the request's connection is logged in as.
struct Caller {
    uid_t uid = 0;
    gid_t gid = 0;
};

// False when the connection has not logged in.
bool callerOf(svc_req* request, Caller& caller) {
    const ZYRConnection& connection = ZYRConnection::of(request);
    if (!connection.loggedIn)
        return false;
    caller.uid = connection.loginUid;
    // The account may have been removed since the login. Without an entry there is no group to
    // switch to, so the caller counts as not logged in.
    const passwd* entry = getpwuid(caller.uid);
    caller.gid = entry != nullptr ? entry->pw_gid : static_cast<gid_t>(-1);
    return entry != nullptr;
}

// The operation under the caller's identity; false when the daemon cannot
// take it (the operation did not run) or cannot give it back.
template <class Operation> bool asCaller(const Caller& caller, Operation operation) {
    ZYRSavedIdentity saved;
    if (switchUser(caller.uid, caller.gid, saved) != 0)
        return false;
    // The operation has to return normally, because the identity is given back only after it. Its
    // own errors must travel through captured variables, as the result here tells only about the
    // identity.
    operation();
    return restoreUser(saved) == 0;
}

// The connection a request's pair names, when the request's connection is
// logged in as its owner. rc: 0, 7 (not logged in) or 8 (no such
// connection, or another's).
DbConnection* connectionOf(svc_req* request, const zyr_db_handles& handles, int& rc) {
    const ZYRConnection& connection = ZYRConnection::of(request);
    if (!connection.loggedIn) {
        rc = cvRefused;
        return nullptr;
    }
    // slotOf gives -1 for a handle whose slot was freed or whose tag differs, so a stale
    // env_handle does not reach a newer connection in the same slot.
    const int slot = gvConnections.slotOf(handles.env_handle);
    DbConnection* entry = slot >= 0 ? gvConnections.get(slot) : nullptr;
    // A wrong token and a wrong owner give the same code as an unknown handle, so the client
    // cannot tell from the reply that somebody else's connection exists.
    if (entry == nullptr || entry->token != handles.conn_handle ||
        entry->owner != connection.loginUid) {
        rc = cvDatabase;
        return nullptr;
    }
    rc = 0;
    return entry;
}

// Code 8 with the invalid-handle text, or 7, for a pair that names nothing
// of the caller's.
template <class Reply> int refuse(Reply& reply, int rc) {
    // Only code 8 carries a text; a reply with code 7 keeps the empty diagnostics set at the start
    // of the call.
    if (rc == cvDatabase)
        return fail(reply, SqlError{cvInvalidHandleText, ""});
    return rc;
}

int freshToken() {
    int token = 0;
    // A draw of 0 is repeated, since 0 is what the caller takes for failure. Negative tokens are
    // possible and valid.
    while (token == 0) {
        if (getrandom(&token, sizeof token, 0) != static_cast<ssize_t>(sizeof token))
            return 0;
    }
    return token;
}

void closeDatabase(DbConnection* entry) {
    // The order is fixed by the database interface: disconnect, free the connection, then free the
    // environment it belongs to. The slot in gvConnections is left to the caller.
    if (entry->dbc != SQL_NULL_HDBC) {
        SQLDisconnect(entry->dbc);
        SQLFreeConnect(entry->dbc);
    }
    if (entry->env != SQL_NULL_HENV)
        SQLFreeEnv(entry->env);
    delete entry;
}

// ---- Catalog statements ----

// Column kinds of the type names the catalog reports.
int kindOf(const std::string& type) {
    // The comparison is exact, so padding must be trimmed first: "INTEGER" gives 4, but "INTEGER "
    // would fall through to 3, as any name not listed does.
    for (const char* name : {"CHAR", "VARCHAR", "DATE", "TIME", "TIMESTMP"})
        if (type == name)
            return 0;
    for (const char* name : {"DOUBLE", "REAL", "FLOAT", "DOUBLE PRECISION", "DECIMAL"})
        if (type == name)
            return 1;
    for (const char* name : {"INTEGER", "BIGINT", "SMALLINT"})
        if (type == name)
            return 4;
    return 3;
}

// Runs a read-only catalog statement on the connection, the parameters
// bound as values, and reads every row's columns as texts. 0 or 8.
int runCatalog(const DbConnection& connection, const std::string& sql,
               const std::vector<std::string>& parameters, int columns,
               std::vector<std::vector<std::string>>& rows, SqlError& error) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocStmt(connection.dbc, &stmt))) {
        // There is no statement yet, so the diagnostic is read from the connection.
        error = sqlErrorOf(connection.env, connection.dbc, SQL_NULL_HSTMT);
        return cvDatabase;
    }
    // Frees the statement on every way out. failed() has read the diagnostic by then, because a
    // return value is computed before the destructors run.
    struct Drop {
        SQLHSTMT s;
        ~Drop() { SQLFreeStmt(s, SQL_DROP); }
    } drop{stmt};
    auto failed = [&]() {
        error = sqlErrorOf(connection.env, connection.dbc, stmt);
        return cvDatabase;
    };
    if (!SQL_SUCCEEDED(SQLSetStmtOption(stmt, cvStatementIsolation, 1)))
        return failed();
    // Binding stores addresses that are read only at SQLExecute. The copies must therefore outlive
    // the loop, and neither vector may be resized after the first bind.
    std::vector<std::string> values = parameters;
    std::vector<SQLLEN> indicators(values.size(), SQL_NTS);
    std::string text = sql;
    if (values.empty()) {
        if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)))
            return failed();
    } else {
        if (!SQL_SUCCEEDED(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)))
            return failed();
        // Parameters are numbered from 1, and each question mark needs its own value even where
        // the same name occurs twice.
        for (size_t i = 0; i < values.size(); ++i) {
            if (!SQL_SUCCEEDED(
                    SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                     SQL_C_CHAR, SQL_VARCHAR, 128, 0, values[i].data(),
                                     static_cast<SQLLEN>(values[i].size() + 1), &indicators[i])))
                return failed();
        }
        if (!SQL_SUCCEEDED(SQLExecute(stmt)))
            return failed();
    }
    // Each fetch writes into these same buffers, so a row is copied out before the next fetch. A
    // text can have 258 bytes plus the NUL; a longer one is cut, and SQL_SUCCEEDED accepts that.
    std::vector<std::vector<char>> buffers(static_cast<size_t>(columns),
                                           std::vector<char>(cvNameBuffer, '\0'));
    std::vector<SQLLEN> lengths(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        if (!SQL_SUCCEEDED(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR,
                                      buffers[c].data(), cvNameBuffer, &lengths[c])))
            return failed();
    }
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA_FOUND)
            break;
        if (!SQL_SUCCEEDED(rc))
            return failed();
        std::vector<std::string> row(static_cast<size_t>(columns));
        // A NULL column leaves its buffer untouched, which would still show the text of the row
        // before. The length indicator is checked first, and NULL becomes an empty text.
        for (int c = 0; c < columns; ++c)
            row[c] = lengths[c] == SQL_NULL_DATA ? std::string() : buffers[c].data();
        rows.push_back(std::move(row));
    }
    return 0;
}

// Gives null for an unknown kind and also when memory runs out, since new is called with nothrow.
// The caller has to test for it.
std::unique_ptr<ZYRPDbManager> newManager(ZYRPManagerKind kind, long henv, long hdbc) {
    switch (kind) {
    case ZYRP_MANAGER_PX12:
        return std::unique_ptr<ZYRPDbManager>(new (std::nothrow) ZYRPDbPXVersion12(henv, hdbc));
    case ZYRP_MANAGER_PX11:
        return std::unique_ptr<ZYRPDbManager>(new (std::nothrow) ZYRPDbPXVersion11(henv, hdbc));
    case ZYRP_MANAGER_FERRON5:
        return std::unique_ptr<ZYRPDbManager>(new (std::nothrow) ZYRPDbFerronVersion5(henv, hdbc));
    case ZYRP_MANAGER_FERRON6:
        return std::unique_ptr<ZYRPDbManager>(new (std::nothrow) ZYRPDbFerronVersion6(henv, hdbc));
    default:
        return nullptr;
    }
}

// The manager of the partition count: the parallel edition by its release,
// any other product by its major release; none (one partition) otherwise.
ZYRPManagerKind partitionManagerOf(const std::string& product, const std::string& version) {
    // The release has the form 01.02.0000, with the major number at position 0 and the minor at
    // position 3. That example gives 1 and 2, which for the parallel edition selects
    // ZYRP_MANAGER_PX12.
    const long major = zyrpReleaseField(version, 0);
    const long minor = zyrpReleaseField(version, 3);
    // The product is tested before the release, so a parallel edition of release 5 gets
    // ZYRP_MANAGER_PX11 and not a Ferron manager.
    if (product == "Vantra/Unix PX")
        return major == 1 && minor == 2 ? ZYRP_MANAGER_PX12 : ZYRP_MANAGER_PX11;
    if (major == 5)
        return ZYRP_MANAGER_FERRON5;
    if (major == 6)
        return ZYRP_MANAGER_FERRON6;
    return ZYRP_MANAGER_NONE;
}

bool productInfo(const DbConnection& connection, std::string& name, std::string& version,
                 SqlError& error) {
    SQLCHAR product[257] = {};
    SQLCHAR release[257] = {};
    SQLSMALLINT length = 0;
    // The second query is skipped when the first fails, so the diagnostic belongs to the call that
    // failed. name and version are assigned only when both succeed.
    if (!SQL_SUCCEEDED(
            SQLGetInfo(connection.dbc, SQL_DBMS_NAME, product, sizeof product, &length)) ||
        !SQL_SUCCEEDED(
            SQLGetInfo(connection.dbc, SQL_DBMS_VER, release, sizeof release, &length))) {
        error = sqlErrorOf(connection.env, connection.dbc, SQL_NULL_HSTMT);
        return false;
    }
    name = reinterpret_cast<const char*>(product);
    version = reinterpret_cast<const char*>(release);
    return true;
}

// Wipes the wire bytes of a password field that is not read.
void wipeField(zyr_user& user) {
    // explicit_bzero is used because a compiler may drop a memset whose result is not read again.
    if (user.password.password_val != nullptr)
        explicit_bzero(user.password.password_val, user.password.password_len);
}
} // namespace

void zyrLimitDatabaseConnections(int connections) {
    gvConnections.setLimit(connections);
}

void zyrCloseAllDatabases() {
    // closeDatabase deletes the entry, but the walk goes on from the table's cursor and not from
    // the entry. Until freeAllHandles runs, the slots hold pointers to deleted entries, so nothing
    // may look one up in between.
    for (DbConnection* entry = gvConnections.getFirstUsed(); entry != nullptr;
         entry = gvConnections.getNextUsed())
        closeDatabase(entry);
    gvConnections.freeAllHandles();
}

zyr_db_result* zyr_rpc_db_servers_6_svc(zyr_user* argument, svc_req* request) {
    // The reply is static because the RPC library encodes it after this function has returned.
    static zyr_db_result reply;
    freeNames(reply.names);
    clearDiagnostics(reply);
    reply.rc = 0;
    // The caller is taken from the connection's login, so the password is not needed. It is wiped
    // before the first return, which covers refused callers too.
    wipeField(*argument);
    ZYR_TRACE("rpc_db_servers() called...\n");
    Caller caller;
    if (!callerOf(request, caller)) {
        reply.rc = cvRefused;
        return &reply;
    }
    std::vector<std::string> names;
    SqlError error;
    int rc = 0;
    // The data sources the caller's own database client would list.
    const bool served = asCaller(caller, [&] {
        SQLHENV env = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocEnv(&env))) {
            error = sqlErrorOf(env, SQL_NULL_HDBC, SQL_NULL_HSTMT);
            rc = cvDatabase;
            // A failed allocation can still leave a handle that carries the diagnostic, so it is
            // freed only after the error has been read.
            if (env != SQL_NULL_HENV)
                SQLFreeEnv(env);
            return;
        }
        SQLUSMALLINT direction = SQL_FETCH_FIRST;
        for (;;) {
            SQLCHAR name[129] = {};
            SQLCHAR description[256] = {};
            SQLSMALLINT nameLength = 0, descriptionLength = 0;
            const SQLRETURN got =
                SQLDataSources(env, direction, name, sizeof name, &nameLength, description,
                               sizeof description, &descriptionLength);
            direction = SQL_FETCH_NEXT;
            if (got == SQL_NO_DATA_FOUND)
                break;
            // Success with information also ends the listing here, so a name or description too
            // long for its buffer gives code 8 and not a shortened entry.
            if (got != SQL_SUCCESS) {
                error = sqlErrorOf(env, SQL_NULL_HDBC, SQL_NULL_HSTMT);
                rc = cvDatabase;
                break;
            }
            names.emplace_back(reinterpret_cast<const char*>(name));
        }
        SQLFreeEnv(env);
    });
    // An identity failure outweighs whatever the listing produced. Names are converted only when
    // both the switch and the listing went well.
    if (!served)
        rc = fail(reply, SqlError{"The server cannot act as the caller.", ""});
    else if (rc == cvDatabase)
        rc = fail(reply, error);
    else if (!makeNames(names, reply.names))
        rc = cvConversion;
    reply.rc = rc;
    ZYR_TRACE("leaving rpc_db_servers()...\n");
    return &reply;
}

zyr_db_context* zyr_rpc_db_connect_6_svc(zyr_db_conn_arg* argument, svc_req* request) {
    static zyr_db_context reply;
    clearDiagnostics(reply);
    freeText(reply.db.server.server_val, reply.db.server.server_len);
    reply.db.env_handle = 0;
    reply.db.conn_handle = 0;
    reply.rc = 0;
    std::string database;
    // Decoding stops at the first field that fails, and the password is wiped on that path too.
    if (!zyrDecodeUser(argument->user) ||
        !decodeName(argument->server.server_val, argument->server.server_len, database)) {
        zyrWipePassword(argument->user);
        reply.rc = cvConversion;
        return &reply;
    }
    std::string user = orEmpty(zyrFieldText(argument->user.user_name.user_name_val,
                                            argument->user.user_name.user_name_len));
    // This points into the request and is not a copy, so the request's password must stay intact
    // until SQLConnect has returned.
    const char* password =
        zyrFieldText(argument->user.password.password_val, argument->user.password.password_len);
    // Without a password the user name is dropped as well: SQLConnect gets two empty strings,
    // whatever name the client sent.
    const bool implicit = password == nullptr || *password == '\0';
    ZYR_TRACE("rpc_db_connect() called...\n");
    ZYR_TRACE("dbname=%s, user=%s\n", zyrTraceText(database).c_str(), zyrTraceText(user).c_str());
    Caller caller;
    if (!callerOf(request, caller)) {
        zyrWipePassword(argument->user);
        reply.rc = cvRefused;
        return &reply;
    }
    // Every failing path below has to release this entry, until the table takes it over.
    auto* entry = new DbConnection;
    entry->owner = caller.uid;
    entry->database = database;
    SqlError error;
    bool connected = false;
    // Under the caller's identity: without a password the database takes
    // the connecting process's own identity, the caller's, never the
    // daemon's.
    const bool served = asCaller(caller, [&] {
        if (!SQL_SUCCEEDED(SQLAllocEnv(&entry->env))) {
            error = sqlErrorOf(entry->env, SQL_NULL_HDBC, SQL_NULL_HSTMT);
            return;
        }
        if (!SQL_SUCCEEDED(SQLAllocConnect(entry->env, &entry->dbc))) {
            error = sqlErrorOf(entry->env, entry->dbc, SQL_NULL_HSTMT);
            // The handle is needed for the diagnostic first, then cleared so that the cleanup
            // below does not free a connection that was not allocated.
            entry->dbc = SQL_NULL_HDBC;
            return;
        }
        std::string name = database;
        std::string uid = implicit ? std::string() : user;
        SQLCHAR empty[1] = {0};
        const SQLRETURN rc = SQLConnect(
            entry->dbc, reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS,
            implicit ? empty : reinterpret_cast<SQLCHAR*>(uid.data()), SQL_NTS,
            implicit ? empty : reinterpret_cast<SQLCHAR*>(const_cast<char*>(password)), SQL_NTS);
        if (SQL_SUCCEEDED(rc))
            connected = true;
        else
            error = sqlErrorOf(entry->env, entry->dbc, SQL_NULL_HSTMT);
    });
    // The wipe comes before the result is looked at, so it covers success and failure alike.
    zyrWipePassword(argument->user);
    // connected can be true while served is false, when the daemon could not take its identity
    // back. The new connection is then closed again. closeDatabase is not used here, as it would
    // also disconnect a handle that was not connected.
    if (!served || !connected) {
        if (connected)
            SQLDisconnect(entry->dbc);
        if (entry->dbc != SQL_NULL_HDBC)
            SQLFreeConnect(entry->dbc);
        if (entry->env != SQL_NULL_HENV)
            SQLFreeEnv(entry->env);
        delete entry;
        if (!served)
            error = SqlError{"The server cannot act as the caller.", ""};
        ZYR_TRACE("SQLConnect failed, sqlbuffer=%s\n", zyrTraceText(error.message).c_str());
        reply.rc = fail(reply, error);
        return &reply;
    }
    entry->token = freshToken();
    // Without a token no slot is taken, so the table does not receive an entry whose pair would
    // hold 0.
    const int slot = entry->token != 0 ? gvConnections.alloc(entry) : -1;
    if (slot < 0 || !setText(reply.db.server.server_val, reply.db.server.server_len, database)) {
        // The slot is freed before the entry is deleted, so the table does not keep a pointer to
        // freed memory.
        if (slot >= 0)
            gvConnections.free(slot);
        closeDatabase(entry);
        reply.rc = slot < 0 ? fail(reply, SqlError{"The server holds too many database "
                                                   "connections.",
                                                   ""})
                            : cvConversion;
        return &reply;
    }
    // The pair is filled in last; on every failing path both numbers stay 0.
    reply.db.env_handle = gvConnections.wireHandle(slot);
    reply.db.conn_handle = entry->token;
    ZYR_TRACE("leaving rpc_db_connect()...\n");
    return &reply;
}

zyr_db_context* zyr_rpc_db_disconnect_6_svc(zyr_db_handles* argument, svc_req* request) {
    static zyr_db_context reply;
    clearDiagnostics(reply);
    freeText(reply.db.server.server_val, reply.db.server.server_len);
    reply.db.env_handle = 0;
    reply.db.conn_handle = 0;
    reply.rc = 0;
    ZYR_TRACE("rpc_db_disconnect() called...\n");
    int rc = 0;
    DbConnection* entry = connectionOf(request, *argument, rc);
    if (entry == nullptr) {
        reply.rc = refuse(reply, rc);
        return &reply;
    }
    // If the database refuses to disconnect, the entry, its slot and the client's pair stay valid,
    // so the client can try again.
    if (!SQL_SUCCEEDED(SQLDisconnect(entry->dbc))) {
        reply.rc = fail(reply, sqlErrorOf(entry->env, entry->dbc, SQL_NULL_HSTMT));
        return &reply;
    }
    SQLFreeConnect(entry->dbc);
    SQLFreeEnv(entry->env);
    // The disconnect is already done, so the parts are released one by one and not through
    // closeDatabase. The slot is emptied before the entry goes.
    gvConnections.free(gvConnections.slotOf(argument->env_handle));
    delete entry;
    ZYR_TRACE("leaving rpc_db_disconnect()...\n");
    return &reply;
}

zyr_db_result* zyr_rpc_db_schemas_6_svc(zyr_db_handles* argument, svc_req* request) {
    static zyr_db_result reply;
    freeNames(reply.names);
    clearDiagnostics(reply);
    reply.rc = 0;
    ZYR_TRACE("rpc_db_schemas() called...\n");
    int rc = 0;
    DbConnection* entry = connectionOf(request, *argument, rc);
    if (entry == nullptr) {
        reply.rc = refuse(reply, rc);
        return &reply;
    }
    std::vector<std::vector<std::string>> rows;
    SqlError error;
    if (runCatalog(*entry,
                   " SELECT DISTINCT CREATOR  FROM SYSKOV.SYSTABLES    WHERE CREATOR NOT IN  ( "
                   "'SYSKOV', 'SYSCAT', 'SYSSTAT')  FOR FETCH ONLY ",
                   {}, 1, rows, error) != 0) {
        reply.rc = fail(reply, error);
        return &reply;
    }
    std::vector<std::string> names;
    // Schema names may come padded with blanks, which are cut before they are sent.
    for (const auto& row : rows)
        names.push_back(rtrim(row[0]));
    reply.rc = makeNames(names, reply.names) ? 0 : cvConversion;
    ZYR_TRACE("leaving rpc_db_schemas()...\n");
    return &reply;
}

zyr_db_result* zyr_rpc_db_tables_6_svc(zyr_db_arg1* argument, svc_req* request) {
    static zyr_db_result reply;
    freeNames(reply.names);
    clearDiagnostics(reply);
    reply.rc = 0;
    ZYR_TRACE("rpc_db_tables() called...\n");
    std::string schema;
    // Decoding precedes the connection check, so a name that cannot be converted gives 12 even
    // when the pair is invalid as well.
    if (!decodeName(argument->schema.schema_val, argument->schema.schema_len, schema)) {
        reply.rc = cvConversion;
        return &reply;
    }
    int rc = 0;
    DbConnection* entry = connectionOf(request, argument->db, rc);
    if (entry == nullptr) {
        reply.rc = refuse(reply, rc);
        return &reply;
    }
    // The schema is bound as a value and does not become part of the SQL text, so a quote in it is
    // ordinary data.
    const std::string sql = " SELECT NAME FROM SYSKOV.SYSTABLES WHERE CREATOR = ? FOR FETCH ONLY";
    ZYR_TRACE("SQL table stmt is : %s\n", sql.c_str());
    std::vector<std::vector<std::string>> rows;
    SqlError error;
    if (runCatalog(*entry, sql, {schema}, 1, rows, error) != 0) {
        reply.rc = fail(reply, error);
        return &reply;
    }
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(row[0]);
    reply.rc = makeNames(names, reply.names) ? 0 : cvConversion;
    ZYR_TRACE("leaving rpc_db_tables()...\n");
    return &reply;
}

zyr_db_col_result* zyr_rpc_db_columns_6_svc(zyr_db_arg2* argument, svc_req* request) {
    static zyr_db_col_result reply;
    freeColumns(reply.columns);
    clearDiagnostics(reply);
    reply.rc = 0;
    ZYR_TRACE("rpc_db_columns() called...\n");
    std::string schema, table;
    if (!decodeName(argument->schema.schema_val, argument->schema.schema_len, schema) ||
        !decodeName(argument->table.table_val, argument->table.table_len, table)) {
        reply.rc = cvConversion;
        return &reply;
    }
    ZYR_TRACE("schema: %s, table: \"%s\"\n", zyrTraceText(schema).c_str(),
              zyrTraceText(table).c_str());
    int rc = 0;
    DbConnection* entry = connectionOf(request, argument->db, rc);
    if (entry == nullptr) {
        reply.rc = refuse(reply, rc);
        return &reply;
    }
    // Columns of a distinct type are read with their source type.
    const std::string sql =
        " SELECT NAME, COLTYPE FROM SYSKOV.SYSCOLUMNS WHERE TBCREATOR = ? AND TBNAME = ? AND "
        "COLTYPE <> 'DISTINCT' UNION SELECT C.NAME, T.SOURCETYPE FROM SYSKOV.SYSCOLUMNS C, "
        "SYSKOV.SYSDATATYPES T WHERE T.NAME = C.TYPENAME AND T.SCHEMA = C.TYPESCHEMA AND "
        "C.TBCREATOR = ? AND C.TBNAME = ? AND C.COLTYPE = 'DISTINCT' FOR FETCH ONLY";
    ZYR_TRACE(" SQLStmt : %s\n", sql.c_str());
    std::vector<std::vector<std::string>> rows;
    SqlError error;
    // Schema and table are given twice, because each half of the UNION has its own two question
    // marks.
    if (runCatalog(*entry, sql, {schema, table, schema, table}, 2, rows, error) != 0) {
        reply.rc = fail(reply, error);
        return &reply;
    }
    zyr_db_col_entry** tail = &reply.columns;
    for (const auto& row : rows) {
        // As in makeNames, the entry is linked before its texts are set, so a failed conversion
        // leaves a partial list that freeColumns releases on the next call.
        auto* column = new zyr_db_col_entry{};
        *tail = column;
        tail = &column->next;
        const std::string type = rtrim(row[1]);
        // kindOf needs the trimmed type: "CHAR    " would give 3 in place of 0.
        column->type_class = kindOf(type);
        if (!setText(column->name.name_val, column->name.name_len, row[0]) ||
            !setText(column->type_name.type_name_val, column->type_name.type_name_len, type)) {
            reply.rc = cvConversion;
            return &reply;
        }
    }
    ZYR_TRACE("leaving rpc_db_columns()...\n");
    return &reply;
}

zyr_db_info* zyr_rpc_db_info_6_svc(zyr_db_handles* argument, svc_req* request) {
    static zyr_db_info reply;
    clearDiagnostics(reply);
    freeText(reply.product_name.product_name_val, reply.product_name.product_name_len);
    freeText(reply.product_version.product_version_val, reply.product_version.product_version_len);
    reply.rc = 0;
    ZYR_TRACE("rpc_db_info() called...\n");
    int rc = 0;
    DbConnection* entry = connectionOf(request, *argument, rc);
    if (entry == nullptr) {
        reply.rc = refuse(reply, rc);
        return &reply;
    }
    std::string name, version;
    SqlError error;
    if (!productInfo(*entry, name, version, error)) {
        reply.rc = fail(reply, error);
        return &reply;
    }
    // The version is converted only after the name. If it fails, the reply has code 12 but may
    // already hold the product name.
    if (!setText(reply.product_name.product_name_val, reply.product_name.product_name_len, name) ||
        !setText(reply.product_version.product_version_val,
                 reply.product_version.product_version_len, version))
        reply.rc = cvConversion;
    ZYR_TRACE("leaving rpc_db_info()...\n");
    return &reply;
}

zyr_db_int* zyr_rpc_db_partitions_6_svc(zyr_db_part_arg* argument, svc_req* request) {
    static zyr_db_int reply;
    ZYR_TRACE("rpc_db_partitions() called...\n");
    clearDiagnostics(reply);
    reply.value = 0;
    reply.rc = 0;
    std::string schema, table, messageFile;
    if (!zyrDecodeUser(argument->user) ||
        !decodeName(argument->schema.schema_val, argument->schema.schema_len, schema) ||
        !decodeName(argument->table.table_val, argument->table.table_len, table) ||
        !decodeName(argument->message_file.message_file_val,
                    argument->message_file.message_file_len, messageFile)) {
        zyrWipePassword(argument->user);
        reply.rc = cvConversion;
        return &reply;
    }
    uid_t uid = 0;
    gid_t gid = 0;
    // uid and gid receive the identity the lookup runs under. The check that the pair belongs to
    // the caller is separate and follows in connectionOf.
    if (!zyrAdmitCaller(request, argument->user, "", &uid, &gid)) {
        ZYR_TRACE("Cannot authenticate user\n");
        reply.rc = cvRefused;
        return &reply;
    }
    int rc = 0;
    DbConnection* entry = connectionOf(request, argument->db, rc);
    if (entry == nullptr) {
        reply.rc = refuse(reply, rc);
        return &reply;
    }
    SqlError error;
    long value = 0;
    bool databaseFailed = false;
    ZYRSavedIdentity saved;
    // From here to restoreUser no path may return, or the daemon would go on under the caller's
    // identity. Results are therefore collected in local variables.
    if (switchUser(uid, gid, saved) != 0) {
        reply.rc = 6;
        return &reply;
    }
    // The lookup's messages go to the caller's file, written as the caller;
    // the service is reset before the daemon takes its own identity back.
    const std::new_handler daemonHandler = std::get_new_handler();
    ZYRMsg::init(nullptr, nullptr, messageFile.c_str(), 0, nullptr);
    std::string product, version;
    if (!productInfo(*entry, product, version, error)) {
        databaseFailed = true;
    } else {
        const ZYRPManagerKind kind = partitionManagerOf(product, version);
        if (kind == ZYRP_MANAGER_NONE) {
            // A product without a manager counts as one partition and is a success, with no lookup
            // made.
            value = 1;
        } else {
            std::unique_ptr<ZYRPDbManager> manager =
                newManager(kind, zyrpLongHandle(entry->env), zyrpLongHandle(entry->dbc));
            if (!manager) {
                rc = cvNoManager;
            } else {
                ZYRPTableInfo info;
                info.name = table;
                info.schema = schema;
                std::vector<ZYRPNodeInfo> nodes;
                // getNGName must succeed first, since getNodes reads the ngName taken from info. A
                // negative result of either gives 10 and leaves the value at 0; otherwise the
                // number of nodes is the answer, so four nodes give 4.
                if (manager->getNGName(info, 0) < 0 || manager->getNodes(info.ngName, nodes, 0) < 0)
                    rc = cvNoPartitioning;
                else
                    value = static_cast<long>(nodes.size());
            }
        }
    }
    ZYRMsg::init(nullptr, nullptr, nullptr, 0, nullptr);
    // Puts back the handler read before the message service was started, whatever has been
    // installed since.
    std::set_new_handler(daemonHandler);
    // A value already found is not sent when the identity cannot be given back; the reply then
    // keeps 0 with code 6.
    if (restoreUser(saved) != 0) {
        reply.rc = 6;
        return &reply;
    }
    // The diagnostic was collected during the lookup but is converted only now, when the daemon
    // has its own identity again.
    if (databaseFailed)
        rc = fail(reply, error);
    reply.value = static_cast<int>(value);
    reply.rc = rc;
    ZYR_TRACE("partitions=%ld , rc=%d\n", value, rc);
    ZYR_TRACE("leaving rpc_db_partitions()...\n");
    return &reply;
}
