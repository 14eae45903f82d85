// Test connections to the Vantra stand-in through the call-level layer.
#include "tests/vantra/VantraTestDb.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Opens ODBC connections for the tests and hands back what their statements give as VantraResult
// values, whose rows this function turns into one string. loadEnvironment belongs before the first
// connect, since the lines it exports are what the password lookup and the driver manager then
// find. The three connect methods differ only in the credentials they pass to open, which first
// closes whatever the object held. After that exec, commit and rollback work on the one connection
// handle, and with autocommit off a change lasts only once commit has run.
std::string VantraResult::text() const {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            out += (i > 0 ? " " : "") + row[i];
        }
        out += "\n";
    }
    return out;
}

bool loadEnvironment() {
    // scripts/vantra-db, when a test runs it, finds the same cluster.
    setenv("ZYR_BUILD_DIR", VANTRA_BUILD_DIR, 0);
    // The setenv above does not overwrite, so a directory already in the environment wins over the
    // compiled-in one, and getenv has a value here either way.
    std::ifstream in(std::string(std::getenv("ZYR_BUILD_DIR")) + "/vantra/env");
    if (!in) {
        return false;
    }
    // Lines of the form: export NAME='value' (a quote inside as '\'').
    std::string line;
    while (std::getline(in, line)) {
        const std::string prefix = "export ";
        // The first '=' ends the name, so the value may contain more of them.
        std::size_t eq = line.find('=');
        if (line.rfind(prefix, 0) != 0 || eq == std::string::npos) {
            continue;
        }
        std::string name = line.substr(prefix.size(), eq - prefix.size());
        std::string raw = line.substr(eq + 1), value;
        bool quoted = false;
        // Undoes shell quoting: 'it'\''s' opens, copies it, closes, takes the escaped quote
        // outside, opens again and copies s, giving it's. Inside quotes a backslash is an ordinary
        // character.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\'') {
                quoted = !quoted;
            } else if (!quoted && raw[i] == '\\' && i + 1 < raw.size()) {
                value += raw[++i];
            } else {
                value += raw[i];
            }
        }
        setenv(name.c_str(), value.c_str(), 1);
    }
    return true;
}

// Reads the first line only, without its line end. A file that cannot be opened gives an empty
// password and no error here.
std::string vantraPassword() {
    const char* file = std::getenv("ZYR_VANTRA_PWFILE");
    std::ifstream in(file != nullptr ? file : "");
    std::string password;
    std::getline(in, password);
    return password;
}

// Callers pass the handle that failed and null for the others. Without a record, into keeps what
// it had; a message too long for the buffer is cut and still taken.
void vantraDiag(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt, VantraResult& into) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {0};
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLError(env, dbc, stmt, state, &native, message, sizeof message, &length))) {
        into.state = reinterpret_cast<char*>(state);
        into.message = reinterpret_cast<char*>(message);
    }
}

VantraTestConnection::~VantraTestConnection() {
    close();
}

void VantraTestConnection::close() {
    if (dbc_ != SQL_NULL_HDBC) {
        // The open transaction has to end first, because ODBC refuses to disconnect while one is
        // active.
        SQLTransact(SQL_NULL_HENV, dbc_, SQL_ROLLBACK);
        SQLDisconnect(dbc_);
        SQLFreeConnect(dbc_);
        dbc_ = SQL_NULL_HDBC;
    }
    if (env_ != SQL_NULL_HENV) {
        SQLFreeEnv(env_);
        env_ = SQL_NULL_HENV;
    }
}

VantraResult VantraTestConnection::open(const std::string& dsn, const std::string* user,
                                        const std::string* password) {
    close();
    VantraResult r;
    SQLAllocEnv(&env_);
    SQLAllocConnect(env_, &dbc_);
    // A missing string must reach SQLConnect as a null pointer, not as an empty string;
    // connectImplicit depends on that.
    auto c = [](const std::string* s) {
        return s != nullptr ? reinterpret_cast<SQLCHAR*>(const_cast<char*>(s->c_str())) : nullptr;
    };
    r.rc = SQLConnect(dbc_, c(&dsn), SQL_NTS, c(user), SQL_NTS, c(password), SQL_NTS);
    if (!SQL_SUCCEEDED(r.rc)) {
        vantraDiag(SQL_NULL_HENV, dbc_, SQL_NULL_HSTMT, r);
        return r;
    }
    r.rc = SQLSetConnectOption(dbc_, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
    return r;
}

VantraResult VantraTestConnection::connect(const std::string& dsn) {
    const std::string user = "ZYRTEST", password = vantraPassword();
    return open(dsn, &user, &password);
}

VantraResult VantraTestConnection::connectImplicit(const std::string& dsn) {
    return open(dsn, nullptr, nullptr);
}

VantraResult VantraTestConnection::connectAs(const std::string& dsn, const std::string& user,
                                             const std::string& password) {
    return open(dsn, &user, &password);
}

VantraResult VantraTestConnection::exec(const std::string& sql) {
    VantraResult r;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    r.rc = SQLAllocStmt(dbc_, &stmt);
    if (!SQL_SUCCEEDED(r.rc)) {
        vantraDiag(SQL_NULL_HENV, dbc_, SQL_NULL_HSTMT, r);
        return r;
    }
    r.rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                         static_cast<SQLINTEGER>(sql.size()));
    // Warnings are recorded too, so a result can be ok() and still carry a state and message.
    if (r.rc != SQL_SUCCESS) {
        vantraDiag(SQL_NULL_HENV, SQL_NULL_HDBC, stmt, r);
    }
    SQLSMALLINT columns = 0;
    if (r.ok() && SQL_SUCCEEDED(SQLNumResultCols(stmt, &columns)) && columns > 0) {
        // All buffers get their full size before binding, since the driver keeps these addresses
        // and writes to them at each fetch.
        std::vector<std::vector<char>> values(columns, std::vector<char>(32701));
        std::vector<SQLLEN> ind(columns);
        for (SQLSMALLINT c = 0; c < columns; ++c) {
            SQLBindCol(stmt, c + 1, SQL_C_CHAR, values[c].data(),
                       static_cast<SQLLEN>(values[c].size()), &ind[c]);
        }
        for (;;) {
            SQLRETURN f = SQLFetch(stmt);
            if (f == SQL_NO_DATA_FOUND) {
                break;
            }
            if (!SQL_SUCCEEDED(f)) {
                // The fetch's code replaces that of the execution; rows read so far stay in the
                // result.
                r.rc = f;
                vantraDiag(SQL_NULL_HENV, SQL_NULL_HDBC, stmt, r);
                break;
            }
            std::vector<std::string> row;
            for (SQLSMALLINT c = 0; c < columns; ++c) {
                row.push_back(ind[c] == SQL_NULL_DATA ? "NULL" : std::string(values[c].data()));
            }
            r.rows.push_back(row);
        }
    }
    SQLFreeStmt(stmt, SQL_DROP);
    return r;
}

VantraResult VantraTestConnection::commit() {
    VantraResult r;
    r.rc = SQLTransact(SQL_NULL_HENV, dbc_, SQL_COMMIT);
    if (!SQL_SUCCEEDED(r.rc)) {
        vantraDiag(SQL_NULL_HENV, dbc_, SQL_NULL_HSTMT, r);
    }
    return r;
}

VantraResult VantraTestConnection::rollback() {
    VantraResult r;
    r.rc = SQLTransact(SQL_NULL_HENV, dbc_, SQL_ROLLBACK);
    return r;
}
