// ZYRVantraTable: database connections. Locally the call-level interface's
// environment and connection handles; in server mode pseudo handles, each a
// position of the class-level tables that hold the server's connection
// handle and the database name. Also the connection test and the
// translation of the interface's diagnostics into exceptions.
#include "api/data/ZYRVantraTable.h"

#include "api/data/ZYRVantraTableInternal.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <string.h>

using namespace zyrvantra;

// Locally this is the one environment shared by all connection handles. In server mode it holds
// the environment handle of the latest successful connect.
long ZYRVantraTable::cvHenv = 0;
// Locally counts the users of the shared environment, raised by initializeVantra and lowered by
// terminateVantra. In server mode it counts open pseudo connections, raised by connect and lowered
// by disconnect.
long ZYRVantraTable::cvNrHenv = 0;
// The four vectors grow and are cleared together, so one index is valid in all of them. A pseudo
// handle is that index plus one: hdbc 3 lives at index 2.
std::vector<long> ZYRVantraTable::cvHdbcSeqCon;
std::vector<long> ZYRVantraTable::cvHenvSeqCon;
// An empty name marks a position that is not connected; pseudoRecord relies on this.
std::vector<std::string> ZYRVantraTable::cvDbNames;
// True from the moment initializeVantra hands a position out until it is connected or given back
// by terminateVantra.
std::vector<bool> ZYRVantraTable::cvReserved;

namespace {

// Handles travel through the class as long, so a long must be wide enough for a pointer. A 0
// becomes the null handle, which handleVantraError uses for levels that do not apply.
SQLHENV envOf(long h) {
    return reinterpret_cast<SQLHENV>(h);
}
SQLHDBC dbcOf(long h) {
    return reinterpret_cast<SQLHDBC>(h);
}
SQLHSTMT stmtOf(long h) {
    return reinterpret_cast<SQLHSTMT>(h);
}
// The interface wants mutable, zero-terminated text. The pointer is valid only while the string
// lives and is not changed.
SQLCHAR* text(std::string& s) {
    return reinterpret_cast<SQLCHAR*>(s.data());
}

// A database password must be encodable for the wire.
constexpr size_t cvMaxWirePassword = 16;

// Uses explicit_bzero because an ordinary memset on a string about to die may be optimized away.
// The zeroing must come before clear(), which sets the size to 0 and would leave nothing to
// overwrite.
void wipe(std::string& secret) {
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace

// The mere presence of the variable counts, even with an empty value. It is evaluated anew on each
// call, and a handle means something different in each mode, so the mode must not change between
// initializeVantra and terminateVantra.
bool ZYRVantraTable::localMode() {
    return std::getenv("ZYR_CLI_USED") != nullptr || getHostName().empty();
}

// Turns a connected position into a handle record for the server. The caller owns the result; on
// nullptr the exception is already set.
ZYRDBHandles* ZYRVantraTable::pseudoRecord(long hdbc) {
    // The range test has to come first, since the later tests index with hdbc - 1. With two
    // positions, 0 and 3 are refused here, and so is 2 while it is reserved or after its
    // disconnect.
    if (hdbc < 1 || static_cast<size_t>(hdbc) > cvDbNames.size() || cvReserved[hdbc - 1] ||
        cvDbNames[hdbc - 1].empty()) {
        assignException(pcvException, -2, cvInvalidHandle);
        return nullptr;
    }
    ZYRDBHandles* record = new (std::nothrow)
        ZYRDBHandles(cvDbNames[hdbc - 1], cvHenvSeqCon[hdbc - 1], cvHdbcSeqCon[hdbc - 1]);
    if (record == nullptr)
        assignException(pcvException, -3, 1003);
    return record;
}

namespace {

// Prints only in debug mode.
void traceTables(const char* what, long nrHenv, const std::vector<long>& handles,
                 const std::vector<std::string>& names) {
    if (!ZYRBase::debugMode())
        return;
    std::cout << what << '\n' << "API: cvNrHenv " << nrHenv << '\n';
    for (long h : handles)
        std::cout << "API: cvHdbcSeqCon element: " << h << '\n';
    for (const std::string& n : names)
        std::cout << "API: cvDbNames element: " << n << '\n';
    std::cout.flush();
}

} // namespace

// Hands out a handle pair but opens no database; connectVantraDatabase does that. Each successful
// call should be paired with terminateVantra.
short ZYRVantraTable::initializeVantra(long* henv, long* hdbc) {
    if (!localMode()) {
        if (cvNrHenv > 0) {
            *henv = cvHenv;
        } else {
            *henv = 1;
            // A position handed out and not connected yet keeps the tables.
            bool pending = false;
            // Two calls in a row must yield positions 1 and 2. Clearing the tables on the second
            // call would hand out 1 twice, so a single reservation is enough to keep them.
            for (bool reserved : cvReserved)
                pending = pending || reserved;
            if (!pending) {
                // With nothing connected or reserved, no live handle refers to the tables and
                // numbering restarts at 1. Otherwise closed positions are not reused: after
                // connecting 1 and 2 and closing 1, the next position is 3.
                cvHdbcSeqCon.clear();
                cvHenvSeqCon.clear();
                cvDbNames.clear();
                cvReserved.clear();
                trace("API: Vantra initialize, henv=1, sequences removed. ");
            }
        }
        // The placeholders are filled in by connectVantraDatabase. The size after the push is the
        // new one-based position.
        cvHdbcSeqCon.push_back(0);
        cvHenvSeqCon.push_back(0);
        cvDbNames.emplace_back();
        cvReserved.push_back(true);
        *hdbc = static_cast<long>(cvHdbcSeqCon.size());
        trace("API: Vantra initialize, hdbc " + std::to_string(*hdbc));
        return 0;
    }
    if (std::getenv("VANTRAINSTANCE") == nullptr) {
        trace("API: VANTRAINSTANCE variable not set ");
        return assignException(pcvException, -2, cvNoInstance);
    }
    // Only the first user allocates the environment; later ones just raise the count.
    if (cvNrHenv == 0) {
        trace("API: in initializeVantra before SQLAllocEnv ");
        SQLHENV env = SQL_NULL_HENV;
        const SQLRETURN rc = SQLAllocEnv(&env);
        trace("API: in initializeVantra after SQLAllocEnv, sqlRc " + std::to_string(rc));
        if (rc == SQL_ERROR) {
            // A failed allocation can still return a handle that carries the diagnostics. They
            // must be read before the handle is freed.
            if (env != SQL_NULL_HENV) {
                const short r = handleVantraError(reinterpret_cast<long>(env), 0, 0, -2);
                SQLFreeEnv(env);
                return r;
            }
            return assignException(pcvException, -2, cvNoEnvironment);
        }
        if (rc == SQL_INVALID_HANDLE)
            return assignException(pcvException, -2, cvInvalidHandle);
        cvHenv = reinterpret_cast<long>(env);
        cvNrHenv = 1;
    } else {
        ++cvNrHenv;
    }
    *henv = cvHenv;
    trace("API: in initializeVantra before SQLAllocConnect ");
    SQLHDBC dbc = SQL_NULL_HDBC;
    const SQLRETURN rc = SQLAllocConnect(envOf(cvHenv), &dbc);
    trace("API: in initializeVantra after SQLAllocConnect, sqlRc " + std::to_string(rc));
    *hdbc = reinterpret_cast<long>(dbc);
    if (rc == SQL_INVALID_HANDLE)
        return assignException(pcvException, -2, cvInvalidHandle);
    // No connection handle exists at this point, so the diagnostics are taken from the
    // environment.
    if (rc == SQL_ERROR)
        return handleVantraError(cvHenv, 0, 0, -2);
    return 0;
}

// In server mode this does not close a connection; disconnectVantraDatabase does. Locally the
// connection must already be disconnected, or SQLFreeConnect fails.
short ZYRVantraTable::terminateVantra(long henv, long hdbc) {
    if (!localMode()) {
        trace("API: Vantra terminate");
        // A position that was never connected gives its reservation back.
        if (hdbc >= 1 && static_cast<size_t>(hdbc) <= cvReserved.size())
            cvReserved[hdbc - 1] = false;
        return 0;
    }
    trace("API: in terminateVantra before SQLFreeConnect ");
    const SQLRETURN rc = SQLFreeConnect(dbcOf(hdbc));
    trace("API: in terminateVantra after SQLFreeConnect " + std::to_string(rc));
    if (rc == SQL_SUCCESS) {
        // The environment can be freed only after its last connection handle. With a count of 2,
        // the first call leaves 1 and keeps it; the second reaches 0 and frees it. A failed
        // SQLFreeConnect leaves the count alone because the handle still exists.
        if (cvNrHenv > 0 && --cvNrHenv == 0) {
            SQLFreeEnv(envOf(cvHenv));
            cvHenv = 0;
        }
        return 0;
    }
    if (rc == SQL_INVALID_HANDLE)
        return assignException(pcvException, -2, cvInvalidHandle);
    if (rc == SQL_ERROR)
        return handleVantraError(henv, hdbc, 0, -2);
    return 0;
}

// Returns 0 on success and a negative value on failure; locally a connect with a warning is
// reported with severity 1. The strings are taken by value because text() needs mutable buffers.
short ZYRVantraTable::connectVantraDatabase(long henv, long hdbc, std::string database,
                                            std::string userId, std::string password) {
    trace("API: ZYRVantraTable:connectVantraDatabase begin");
    short result = 0;
    if (localMode()) {
        resolveCredentials(database, userId, password);
        trace("API: in connectVantraDatabase before SQLConnect ");
        const SQLRETURN rc = SQLConnect(dbcOf(hdbc), text(database), SQL_NTS, text(userId), SQL_NTS,
                                        text(password), SQL_NTS);
        trace("API: in connectVantraDatabase after SQLConnect " + std::to_string(rc));
        if (rc == SQL_INVALID_HANDLE)
            result = assignException(pcvException, -2, cvInvalidHandle);
        else if (rc == SQL_ERROR)
            result = handleVantraError(henv, hdbc, 0, -2);
        else if (rc == SQL_SUCCESS_WITH_INFO)
            result = handleVantraError(henv, hdbc, 0, 1);
    } else if (hdbc < 1 || static_cast<size_t>(hdbc) > cvReserved.size() || !cvReserved[hdbc - 1]) {
        // Only a position handed out by initializeVantra and not connected
        // yet can take the connection.
        result = assignException(pcvException, -2, cvInvalidHandle);
    } else {
        ZYRDBHandles* record = nullptr;
        result = connectVantraDatabaseServer(database, record, userId, password);
        // A positive result also counts as connected. After a failure the position stays reserved,
        // so the same hdbc can be tried again.
        if (result >= 0) {
            ++cvNrHenv;
            cvHenv = record->getHenv();
            cvHdbcSeqCon[hdbc - 1] = record->getHdbc();
            cvHenvSeqCon[hdbc - 1] = record->getHenv();
            cvDbNames[hdbc - 1] = database;
            cvReserved[hdbc - 1] = false;
            traceTables("API: Vantra connect: ", cvNrHenv, cvHdbcSeqCon, cvDbNames);
        }
        // The server call leaves the record with this method on success and failure alike. It is
        // null if its allocation failed, and deleting null does nothing.
        delete record;
    }
    trace("API: ZYRVantraTable:connectVantraDatabase end, rc = " + std::to_string(result));
    return result;
}

// Same signature as the plain connect and the same work; the overload with a record parameter is
// the one that talks to the server.
short ZYRVantraTable::connectVantraDatabaseServer(long henv, long hdbc, std::string database,
                                                  std::string userId, std::string password) {
    return connectVantraDatabase(henv, hdbc, database, userId, password);
}

// Locally this closes the session but keeps the connection handle, which terminateVantra frees
// afterwards.
short ZYRVantraTable::disconnectVantraDatabase(long hdbc) {
    trace("API: ZYRVantraTable:disconnectVantraDatabase begin");
    short result = 0;
    if (localMode()) {
        trace("API: in disconnectVantraDatabase before SQLDisconnect ");
        const SQLRETURN rc = SQLDisconnect(dbcOf(hdbc));
        trace("API: in disconnectVantraDatabase after SQLDisconnect " + std::to_string(rc));
        if (rc == SQL_INVALID_HANDLE)
            result = assignException(pcvException, -2, cvInvalidHandle);
        else if (rc == SQL_ERROR)
            result = handleVantraError(0, hdbc, 0, -2);
        else if (rc == SQL_SUCCESS_WITH_INFO)
            result = handleVantraError(0, hdbc, 0, 1);
    } else {
        ZYRDBHandles* record = pseudoRecord(hdbc);
        if (record == nullptr) {
            result = -2;
        } else {
            // The callee deletes the record when the server replies 0. On a negative result it has
            // left the record alone, so it is deleted here.
            result = disconnectVantraDatabaseServer(record);
            if (result < 0)
                delete record;
            // The pseudo connection is closed whatever the server said.
            if (cvNrHenv > 0)
                --cvNrHenv;
            // Clearing the name closes the position: a second disconnect fails in pseudoRecord and
            // does not lower the count again. The entry itself stays, so the other handles keep
            // their positions.
            cvDbNames[hdbc - 1].clear();
            traceTables("API: Vantra disconnect: ", cvNrHenv, cvHdbcSeqCon, cvDbNames);
        }
    }
    trace("API: ZYRVantraTable:disconnectVantraDatabase end, rc = " + std::to_string(result));
    return result;
}

short ZYRVantraTable::disconnectVantraDatabaseServer(long hdbc) {
    return disconnectVantraDatabase(hdbc);
}

// Creates the record and passes it to the caller, who must delete it even when the result is
// negative.
short ZYRVantraTable::connectVantraDatabaseServer(const std::string& database,
                                                  ZYRDBHandles*& record, std::string userId,
                                                  std::string password) {
    record = new (std::nothrow) ZYRDBHandles();
    if (record == nullptr)
        return assignException(pcvException, -3, 1003);
    record->setName(database);
    // On this platform value no remote call is made, and the record keeps its default handles.
    if (getPlatform() == 2)
        return 0;
    resolveCredentials(database, userId, password);
    // Checked after resolveCredentials, so it measures the password that would be sent. 16
    // characters pass, 17 are refused.
    if (password.size() > cvMaxWirePassword) {
        wipe(password);
        return assignException(pcvException, -2, 254, "the database password");
    }
    std::string message, sqlState;
    char* errorText = nullptr;
    const int reply =
        remoteDb(userId, password)->connect(database, *record, message, sqlState, &errorText);
    wipe(password);
    // Set again so that the record carries the requested name whatever the call did to it.
    record->setName(database);
    return remoteResult(reply, message, sqlState, errorText);
}

// Deletes the record only when returning 0 from here directly; after a failed reply it still
// belongs to the caller.
short ZYRVantraTable::disconnectVantraDatabaseServer(ZYRDBHandles* record) {
    if (getPlatform() == 2) {
        delete record;
        return 0;
    }
    if (record == nullptr)
        return assignException(pcvException, -2, cvInvalidHandle);
    std::string message, sqlState;
    char* errorText = nullptr;
    const int reply = remoteDb()->disconnect(*record, message, sqlState, &errorText);
    if (reply == 0) {
        delete record;
        return 0;
    }
    return remoteResult(reply, message, sqlState, errorText);
}

// Tests whether a database can be reached. The server branch does not look at the handles, so 1
// and 1 are mere fillers; locally a temporary pair is made and released around the test.
short ZYRVantraTable::queryDatabase(const std::string& database, int& flag) {
    if (!localMode())
        return queryDatabase(1, 1, database, flag);
    long henv = 0, hdbc = 0;
    const short rc = initializeVantra(&henv, &hdbc);
    if (rc < 0)
        return rc;
    const short result = queryDatabase(henv, hdbc, database, flag);
    terminateVantra(henv, hdbc);
    return result;
}

// The answer is in flag: 0 when the connect succeeded, 1 when the database refused it for a reason
// other than authorization. On a negative return flag has not been written.
short ZYRVantraTable::queryDatabase(long henv, long hdbc, const std::string& database, int& flag) {
    if (!localMode()) {
        if (getPlatform() == 2) {
            flag = 0;
            return 0;
        }
        // A connection without user id and password: the caller's own.
        std::unique_ptr<ZYRRemoteDB> remote = remoteDb();
        // A record on the stack, outside the class-level tables, so the test changes neither the
        // positions nor cvNrHenv.
        ZYRDBHandles record(database, 0, 0);
        std::string message, sqlState;
        char* errorText = nullptr;
        const int reply = remote->connect(database, record, message, sqlState, &errorText);
        if (reply == 0) {
            flag = 0;
            // The reply is ignored because the connect has already answered the question.
            remote->disconnect(record, message, sqlState, &errorText);
            return 0;
        }
        // SQLSTATE 28000 means the authorization was rejected, which says nothing about the
        // database itself. It is therefore reported as an error and not through flag.
        if (reply == cvRemoteDatabaseError && sqlState != "28000") {
            flag = 1;
            return 0;
        }
        return remoteResult(reply, message, sqlState, errorText);
    }
    std::string name = database;
    const SQLRETURN rc =
        SQLConnect(dbcOf(hdbc), text(name), SQL_NTS, nullptr, SQL_NTS, nullptr, SQL_NTS);
    if (rc == SQL_SUCCESS) {
        disconnectVantraDatabase(hdbc);
        flag = 0;
        return 0;
    }
    // Five characters of SQLSTATE plus the terminator.
    SQLCHAR state[6] = {};
    SQLCHAR message[1025] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Must run before any other call on this connection handle, because the next call discards its
    // diagnostics. That is why the disconnect below waits.
    const SQLRETURN got =
        SQLError(envOf(henv), dbcOf(hdbc), SQL_NULL_HSTMT, state, &native, message, 1025, &length);
    // A connect with a warning has opened a session, which has to be closed too.
    if (rc == SQL_SUCCESS_WITH_INFO)
        disconnectVantraDatabase(hdbc);
    switch (got) {
    case SQL_SUCCESS: {
        const std::string sqlState(reinterpret_cast<char*>(state));
        if (sqlState != "28000") {
            flag = 1;
            return 0;
        }
        return assignException(pcvException, -2, native, reinterpret_cast<char*>(message),
                               sqlState);
    }
    case SQL_ERROR:
        return assignException(pcvException, -2, cvDiagnosticsFailed);
    case SQL_INVALID_HANDLE:
        return assignException(pcvException, -2, cvInvalidHandle);
    case SQL_NO_DATA_FOUND:
        return assignException(pcvException, -2, cvNoDiagnostics);
    default:
        return 0;
    }
}

// Both server variants merely forward; localMode() inside the called method picks the path.
short ZYRVantraTable::queryDatabaseServer(const std::string& database, int& flag) {
    return queryDatabase(database, flag);
}

short ZYRVantraTable::queryDatabaseServer(long henv, long hdbc, const std::string& database,
                                          int& flag) {
    return queryDatabase(henv, hdbc, database, flag);
}

// Fetches one diagnostic from the most specific handle that is not 0: statement, then connection,
// then environment. With severity 1 a warning is recorded and returned as a positive result, with
// -2 an error.
short ZYRVantraTable::handleVantraError(long henv, long hdbc, long hstmt, short severity) {
    trace("API: in handleVantraError before SQLError");
    SQLCHAR state[6] = {};
    SQLCHAR message[1025] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const SQLRETURN rc =
        SQLError(envOf(henv), dbcOf(hdbc), stmtOf(hstmt), state, &native, message, 1025, &length);
    trace("API: in handleVantraError after SQLError, sqlRc " + std::to_string(rc));
    switch (rc) {
    case SQL_SUCCESS:
        return assignCliException(pcvException, severity, cvCliError,
                                  reinterpret_cast<char*>(message), reinterpret_cast<char*>(state));
    // In these three cases there is no diagnostic text to pass on, so the result is -2 whatever
    // severity was asked for.
    case SQL_ERROR:
        return assignException(pcvException, -2, cvDiagnosticsFailed);
    case SQL_INVALID_HANDLE:
        return assignException(pcvException, -2, cvInvalidHandle);
    case SQL_NO_DATA_FOUND:
        return assignException(pcvException, -2, cvNoDiagnostics);
    default:
        return severity;
    }
}
