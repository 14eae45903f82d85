// The SQL runner of the Vantra stand-in, over the call-level layer.
#include "platform/vantra/tools/ZYRVantraSqlTool.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Prints every diagnostic record of a handle; answers whether any was an error.
void report(SQLHENV env, SQLHDBC dbc, SQLHSTMT stmt, const char* what) {
    for (;;) {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {0};
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLError(env, dbc, stmt, state, &native, message, sizeof message, &length);
        if (!SQL_SUCCEEDED(rc)) {
            return;
        }
        std::cerr << "zyrvantra-sql: " << what << ": SQLSTATE " << state << ": " << message << "\n";
    }
}

bool readPassword(const std::string& file, std::string& password) {
    std::ifstream in(file);
    if (!in || !std::getline(in, password)) {
        std::cerr << "zyrvantra-sql: cannot read the password file " << file << "\n";
        return false;
    }
    return true;
}

std::string infoText(SQLHDBC dbc, SQLUSMALLINT type) {
    char value[256] = {0};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetInfo(dbc, type, value, sizeof value, &length);
    if (!SQL_SUCCEEDED(rc)) {
        report(SQL_NULL_HENV, dbc, SQL_NULL_HSTMT, "SQLGetInfo");
        return "";
    }
    return value;
}

// Runs one statement and prints its rows; false when it failed.
bool execute(SQLHDBC dbc, const std::string& sql) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocStmt(dbc, &stmt))) {
        report(SQL_NULL_HENV, dbc, SQL_NULL_HSTMT, "SQLAllocStmt");
        return false;
    }
    SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                                 static_cast<SQLINTEGER>(sql.size()));
    if (rc == SQL_SUCCESS_WITH_INFO) {
        report(SQL_NULL_HENV, SQL_NULL_HDBC, stmt, "warning");
    }
    bool ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA_FOUND;
    if (!ok) {
        report(SQL_NULL_HENV, SQL_NULL_HDBC, stmt, "error");
    }
    SQLSMALLINT columns = 0;
    if (ok && SQL_SUCCEEDED(SQLNumResultCols(stmt, &columns)) && columns > 0) {
        std::vector<std::vector<char>> values(columns);
        std::vector<SQLLEN> indicators(columns);
        for (SQLSMALLINT c = 0; c < columns && ok; ++c) {
            SQLCHAR name[256];
            SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            if (!SQL_SUCCEEDED(SQLDescribeCol(stmt, c + 1, name, sizeof name, &nameLength, &type,
                                              &size, &digits, &nullable))) {
                report(SQL_NULL_HENV, SQL_NULL_HDBC, stmt, "SQLDescribeCol");
                ok = false;
                break;
            }
            values[c].resize(std::clamp<SQLULEN>(size, 64, 32700) + 1);
            if (!SQL_SUCCEEDED(SQLBindCol(stmt, c + 1, SQL_C_CHAR, values[c].data(),
                                          static_cast<SQLLEN>(values[c].size()), &indicators[c]))) {
                report(SQL_NULL_HENV, SQL_NULL_HDBC, stmt, "SQLBindCol");
                ok = false;
            }
        }
        while (ok) {
            rc = SQLFetch(stmt);
            if (rc == SQL_NO_DATA_FOUND) {
                break;
            }
            if (rc == SQL_SUCCESS_WITH_INFO) {
                report(SQL_NULL_HENV, SQL_NULL_HDBC, stmt, "warning");
            } else if (rc != SQL_SUCCESS) {
                report(SQL_NULL_HENV, SQL_NULL_HDBC, stmt, "error");
                ok = false;
                break;
            }
            for (SQLSMALLINT c = 0; c < columns; ++c) {
                if (c > 0) {
                    std::cout << '\t';
                }
                std::cout << (indicators[c] == SQL_NULL_DATA ? "NULL" : values[c].data());
            }
            std::cout << '\n';
        }
    }
    SQLFreeStmt(stmt, SQL_DROP);
    return ok;
}

} // namespace

int ZYRVantraSqlTool::run(const ZYRVantraSqlOptions& options) {
    std::string password;
    if (!options.implicit && !options.user.empty() && !options.passwordFile.empty() &&
        !readPassword(options.passwordFile, password)) {
        return 1;
    }
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocEnv(&env))) {
        std::cerr << "zyrvantra-sql: SQLAllocEnv failed\n";
        return 1;
    }
    if (!SQL_SUCCEEDED(SQLAllocConnect(env, &dbc))) {
        report(env, SQL_NULL_HDBC, SQL_NULL_HSTMT, "SQLAllocConnect");
        SQLFreeEnv(env);
        return 1;
    }
    auto* dsn = reinterpret_cast<SQLCHAR*>(const_cast<char*>(options.dsn.c_str()));
    SQLRETURN rc;
    if (options.implicit || options.user.empty()) {
        rc = SQLConnect(dbc, dsn, SQL_NTS, nullptr, SQL_NTS, nullptr, SQL_NTS);
    } else {
        rc = SQLConnect(dbc, dsn, SQL_NTS,
                        reinterpret_cast<SQLCHAR*>(const_cast<char*>(options.user.c_str())),
                        SQL_NTS, reinterpret_cast<SQLCHAR*>(password.data()), SQL_NTS);
    }
    std::fill(password.begin(), password.end(), '\0');
    if (!SQL_SUCCEEDED(rc)) {
        report(SQL_NULL_HENV, dbc, SQL_NULL_HSTMT, "SQLConnect");
        SQLFreeConnect(dbc);
        SQLFreeEnv(env);
        return 1;
    }
    int status = 0;
    if (!SQL_SUCCEEDED(SQLSetConnectOption(dbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF))) {
        report(SQL_NULL_HENV, dbc, SQL_NULL_HSTMT, "SQLSetConnectOption");
        status = 1;
    }
    if (status == 0 && options.info) {
        std::cout << "product: " << infoText(dbc, SQL_DBMS_NAME) << "\n"
                  << "release: " << infoText(dbc, SQL_DBMS_VER) << "\n"
                  << "user: " << infoText(dbc, SQL_USER_NAME) << "\n";
    }
    for (const std::string& sql : options.statements) {
        if (status != 0 && !options.keepGoing) {
            break;
        }
        if (!execute(dbc, sql)) {
            status = 1;
        }
    }
    const bool commit = !options.rollback && (status == 0 || options.keepGoing);
    if (!SQL_SUCCEEDED(SQLTransact(SQL_NULL_HENV, dbc, commit ? SQL_COMMIT : SQL_ROLLBACK))) {
        report(SQL_NULL_HENV, dbc, SQL_NULL_HSTMT, "SQLTransact");
        status = 1;
    }
    SQLDisconnect(dbc);
    SQLFreeConnect(dbc);
    SQLFreeEnv(env);
    return status;
}
