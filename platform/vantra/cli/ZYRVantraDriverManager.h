// The ODBC driver manager behind the call-level layer.
//
// The layer exports the standard CLI function names itself, and the driver
// manager calls some of its own exported functions by name. So the manager
// (and its configuration library) is loaded at run time with RTLD_DEEPBIND:
// its calls stay inside it and never reach the layer, and no program links
// it. get() loads it once and answers null when it cannot be loaded.
#pragma once

#include <sql.h>
#include <sqlext.h>

class ZYRVantraDriverManager {
public:
    static const ZYRVantraDriverManager* get();

    // Why get() answered null.
    static const char* loadError();

    decltype(&::SQLAllocEnv) allocEnv = nullptr;
    decltype(&::SQLAllocConnect) allocConnect = nullptr;
    decltype(&::SQLConnect) connect = nullptr;
    decltype(&::SQLDriverConnect) driverConnect = nullptr;
    decltype(&::SQLSetConnectOption) setConnectOption = nullptr;
    decltype(&::SQLGetInfo) getInfo = nullptr;
    decltype(&::SQLDataSources) dataSources = nullptr;
    decltype(&::SQLAllocStmt) allocStmt = nullptr;
    decltype(&::SQLSetStmtOption) setStmtOption = nullptr;
    decltype(&::SQLPrepare) prepare = nullptr;
    decltype(&::SQLBindParameter) bindParameter = nullptr;
    decltype(&::SQLParamOptions) paramOptions = nullptr;
    decltype(&::SQLExecute) execute = nullptr;
    decltype(&::SQLExecDirect) execDirect = nullptr;
    decltype(&::SQLNumResultCols) numResultCols = nullptr;
    decltype(&::SQLDescribeCol) describeCol = nullptr;
    decltype(&::SQLColAttributes) colAttributes = nullptr;
    decltype(&::SQLBindCol) bindCol = nullptr;
    decltype(&::SQLFetch) fetch = nullptr;
    decltype(&::SQLExtendedFetch) extendedFetch = nullptr;
    decltype(&::SQLTransact) transact = nullptr;
    decltype(&::SQLFreeStmt) freeStmt = nullptr;
    decltype(&::SQLDisconnect) disconnect = nullptr;
    decltype(&::SQLFreeConnect) freeConnect = nullptr;
    decltype(&::SQLFreeEnv) freeEnv = nullptr;
    decltype(&::SQLError) error = nullptr;
    // SQLGetPrivateProfileString of the configuration library: a key of a
    // data source from the odbc.ini files the manager reads.
    int (*getProfileString)(const char* section, const char* key, const char* fallback,
                            char* buffer, int size, const char* file) = nullptr;

private:
    ZYRVantraDriverManager() = default;
    bool load();
};
