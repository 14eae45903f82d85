// Test connections to the Vantra stand-in through the call-level layer.
//
// loadEnvironment() reads the env file that scripts/vantra-db start wrote
// into the build tree (ODBCINI, ODBCSYSINI, ZYRTEST's password file, ...).
// A VantraTestConnection connects like the system does (autocommit off) and
// runs statements, giving back return code, SQLSTATE, message and rows as
// text (NULL for a null).
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

struct VantraResult {
    SQLRETURN rc = SQL_SUCCESS;
    std::string state;   // SQLSTATE of the first diagnostic record, if any
    std::string message; // its text
    std::vector<std::vector<std::string>> rows;

    bool ok() const { return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA_FOUND; }
    // The rows, values joined by blanks, one line each.
    std::string text() const;
};

// Sets the cluster's environment in this process; false when it is not running.
bool loadEnvironment();

class VantraTestConnection {
public:
    VantraTestConnection() = default;
    ~VantraTestConnection();
    VantraTestConnection(const VantraTestConnection&) = delete;
    VantraTestConnection& operator=(const VantraTestConnection&) = delete;

    // As ZYRTEST with its password.
    VantraResult connect(const std::string& dsn);
    // With neither user id nor password (null pointers).
    VantraResult connectImplicit(const std::string& dsn);
    VantraResult connectAs(const std::string& dsn, const std::string& user,
                           const std::string& password);

    VantraResult exec(const std::string& sql);
    VantraResult commit();
    VantraResult rollback();
    void close();

    SQLHENV env() const { return env_; }
    SQLHDBC dbc() const { return dbc_; }

private:
    VantraResult open(const std::string& dsn, const std::string* user, const std::string* password);
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
};

// First diagnostic record of a handle.
void vantraDiag(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt, VantraResult& into);

std::string vantraPassword();
