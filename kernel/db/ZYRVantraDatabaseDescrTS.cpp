// Shared connection descriptions of the Tessel Server edition: the registry,
// connect and terminate, units of work, direct statements and the report of
// interface errors (see ZYRVantraDatabaseDescrTS.h).
#include "kernel/db/ZYRVantraDatabaseDescrTS.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPSqlReturn.h"
#include "kernel/fields/ZYRHashTable.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>

ZYRHashTable* ZYRVantraDatabaseDescrTS::cvHashTable = nullptr;
ZYRArray<ZYRVantraDatabaseDescrTS*>* ZYRVantraDatabaseDescrTS::cvExtend = nullptr;

namespace {

void trace(const char* text) {
    ZYRMsg::trace(0, 2099, text);
}

bool ok(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

} // namespace

void zyrVantraErrorReportRule(short sqlErrorResult, const char* sqlstate, long& message,
                              short& severity) {
    message = 0;
    severity = 0;
    switch (sqlErrorResult) {
    case SQL_INVALID_HANDLE:
        message = 1281;
        severity = -2;
        break;
    case SQL_ERROR:
        message = 1283;
        severity = -2;
        break;
    case SQL_NO_DATA:
        message = 1282;
        severity = -2;
        break;
    case SQL_SUCCESS:
        message = 2303;
        severity =
            (std::strcmp(sqlstate, "01004") == 0 || std::strcmp(sqlstate, "01S01") == 0) ? 1 : -2;
        break;
    default:
        break;
    }
}

ZYRVantraDatabaseDescrTS::ZYRVantraDatabaseDescrTS(short& rc, std::istream& par)
    : ZYRVantraDatabaseDescr(rc, par) {
    ivReferenceCount = 0;
}

ZYRVantraDatabaseDescrTS::~ZYRVantraDatabaseDescrTS() {
    freeHandles();
}

void ZYRVantraDatabaseDescrTS::freeHandles() {
    if (ivHdbc != 0) {
        SQLDisconnect(zyrpCliHandle(ivHdbc));
        SQLFreeConnect(zyrpCliHandle(ivHdbc));
        ivHdbc = 0;
    }
    if (ivHenv != 0) {
        SQLFreeEnv(zyrpCliHandle(ivHenv));
        ivHenv = 0;
    }
}

ZYRVantraDatabaseDescrTS* ZYRVantraDatabaseDescrTS::registered(const char* key) {
    if (cvHashTable == nullptr || key == nullptr)
        return nullptr;
    long i = cvHashTable->lookup(key);
    return i < 0 ? nullptr : cvExtend->get(i);
}

short ZYRVantraDatabaseDescrTS::create(std::istream& par, ZYRVantraDatabaseDescrTS** out) {
    *out = nullptr;
    short rc = 0;
    ZYRVantraDatabaseDescrTS* descr = new ZYRVantraDatabaseDescrTS(rc, par);
    if (rc != 0 && rc != 1) {
        delete descr;
        return rc;
    }
    if (descr->getKey() == nullptr) {
        const passwd* pw = getpwuid(getuid());
        if (pw == nullptr || pw->pw_name == nullptr || pw->pw_name[0] == '\0') {
            delete descr;
            return ZYRMsg::exception(-2, 0, 222, "Vantra user unknown");
        }
        descr->setUserId(pw->pw_name);
        descr->buildHashKey();
        // The login only keys the connection; the schema comes from the
        // connection's current user, and a connect without a written user
        // runs as the process's identity.
        descr->ivLoginOnly = 1;
    }
    if (cvHashTable == nullptr) {
        cvHashTable = new ZYRHashTable(16384, 0.6);
        cvExtend = new ZYRArray<ZYRVantraDatabaseDescrTS*>(nullptr, 2);
    }
    long i = cvHashTable->lookup(descr->getKey());
    ZYRVantraDatabaseDescrTS* used = descr;
    if (i >= 0 && cvExtend->get(i) != nullptr) {
        used = cvExtend->get(i);
        delete descr;
    } else {
        if (i < 0)
            i = cvHashTable->convert(descr->getKey());
        cvExtend->replaceAtPosition(i, descr);
    }
    ++used->ivReferenceCount;
    *out = used;
    return 0;
}

short ZYRVantraDatabaseDescrTS::drop(ZYRVantraDatabaseDescrTS*& descr) {
    if (descr == nullptr) {
        trace("ZYRVantraDatabaseDescrTS::drop Multiple drop of same.");
        return 0;
    }
    --descr->ivReferenceCount;
    if (descr->ivReferenceCount >= 1) {
        trace("ZYRVantraDatabaseDescrTS::drop Connection is still in use.");
    } else {
        if (descr->ivConnectCount != 0)
            trace("ZYRVantraDatabaseDescrTS::drop Connection is still open.");
        if (cvHashTable != nullptr && descr->getKey() != nullptr) {
            long i = cvHashTable->lookup(descr->getKey());
            if (i >= 0 && cvExtend->get(i) == descr)
                cvExtend->replaceAtPosition(i, nullptr);
        }
        delete descr;
        trace("ZYRVantraDatabaseDescrTS::drop Connection information is finally dropped.");
    }
    descr = nullptr;
    return 0;
}

void ZYRVantraDatabaseDescrTS::readProduct() {
    delete[] pivProductName;
    delete[] pivProductRelease;
    pivProductName = new char[18]();
    pivProductRelease = new char[11]();
    SQLSMALLINT len = 0;
    SQLGetInfo(zyrpCliHandle(ivHdbc), SQL_DBMS_NAME, pivProductName, 18, &len);
    SQLGetInfo(zyrpCliHandle(ivHdbc), SQL_DBMS_VER, pivProductRelease, 11, &len);
}

int ZYRVantraDatabaseDescrTS::setDbProdRelease() {
    readProduct();
    return 1;
}

int ZYRVantraDatabaseDescrTS::DbConnect() {
    trace("ZYRVantraDatabaseDescrTS::DbConnect begin.");
    if (ivConnectCount >= 1) {
        ++ivConnectCount;
        trace("ZYRVantraDatabaseDescrTS::DbConnect end connection exists.");
        return 1;
    }
    ivState = 2;
    SQLHENV henv = SQL_NULL_HENV;
    if (!ok(SQLAllocEnv(&henv))) {
        getSqlErrorMsg();
        trace("ZYRVantraDatabaseDescrTS::DbConnect SQLAllocEnv failed.");
        return 0;
    }
    ivHenv = zyrpLongHandle(henv);
    SQLHDBC hdbc = SQL_NULL_HDBC;
    if (!ok(SQLAllocConnect(henv, &hdbc))) {
        getSqlErrorMsg();
        SQLFreeEnv(henv);
        ivHenv = 0;
        trace("ZYRVantraDatabaseDescrTS::DbConnect SQLAllocConnect failed.");
        return 0;
    }
    ivHdbc = zyrpLongHandle(hdbc);
    const bool withUser = pivPassword != nullptr && pivUserId != nullptr;
    SQLRETURN rc = SQLConnect(
        hdbc, reinterpret_cast<SQLCHAR*>(pivDbName), SQL_NTS,
        withUser ? reinterpret_cast<SQLCHAR*>(pivUserId) : nullptr, withUser ? SQL_NTS : 0,
        withUser ? reinterpret_cast<SQLCHAR*>(pivPassword) : nullptr, withUser ? SQL_NTS : 0);
    if (!ok(rc)) {
        getSqlErrorMsg();
        SQLFreeConnect(hdbc);
        SQLFreeEnv(henv);
        ivHdbc = 0;
        ivHenv = 0;
        trace("ZYRVantraDatabaseDescrTS::DbConnect SQLConnect failed.");
        return 0;
    }
    if (!ok(SQLSetConnectOption(hdbc, SQL_TXN_ISOLATION, SQL_TXN_READ_UNCOMMITTED))) {
        getSqlErrorMsg();
        trace("ZYRVantraDatabaseDescrTS::DbConnect SQLSetConnectOption(SQL_TXN_ISOLATION) "
              "failed.");
        ++ivConnectCount;
        DbTerminate();
        return 0;
    }
    if (!ok(SQLSetConnectOption(hdbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF))) {
        getSqlErrorMsg();
        trace("ZYRVantraDatabaseDescrTS::DbConnect SQLSetConnectOption(SQL_AUTOCOMMIT) failed.");
        ++ivConnectCount;
        DbTerminate();
        return 0;
    }
    readProduct();
    ++ivConnectCount;
    ivState = 0;
    trace("ZYRVantraDatabaseDescrTS::DbConnect end.");
    return 1;
}

int ZYRVantraDatabaseDescrTS::DbTerminate() {
    trace("ZYRVantraDatabaseDescrTS::DbTerminate begin.");
    if (ivConnectCount >= 2) {
        --ivConnectCount;
        trace("ZYRVantraDatabaseDescrTS::DbTerminate end more than one connection exist.");
        return 1;
    }
    int result = 1;
    if (ivHdbc != 0 && ivState == 0) {
        if (!ok(SQLTransact(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), SQL_COMMIT))) {
            getSqlErrorMsg();
            if (!ok(SQLTransact(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), SQL_ROLLBACK)))
                getSqlErrorMsg();
            ivState = 2;
            trace("COMMIT in DbTerminate failed.");
        } else {
            trace("COMMIT in DbTerminate successful executed.");
        }
    } else if (ivHdbc != 0 && ivState == 2) {
        if (!ok(SQLTransact(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), SQL_ROLLBACK)))
            getSqlErrorMsg();
        trace("ROLLBACK in DbTerminate executed.");
    }
    if (ivHdbc != 0) {
        if (!ok(SQLDisconnect(zyrpCliHandle(ivHdbc)))) {
            getSqlErrorMsg();
            result = 0;
        }
        if (!ok(SQLFreeConnect(zyrpCliHandle(ivHdbc)))) {
            getSqlErrorMsg();
            result = 0;
        }
        ivHdbc = 0;
    }
    if (ivHenv != 0) {
        if (!ok(SQLFreeEnv(zyrpCliHandle(ivHenv)))) {
            getSqlErrorMsg();
            result = 0;
        }
        ivHenv = 0;
    }
    if (ivConnectCount > 0)
        --ivConnectCount;
    trace(ivState == 2 ? "ZYRVantraDatabaseDescrTS::DbTerminate end ivState=ZYR_FAIL."
                       : "ZYRVantraDatabaseDescrTS::DbTerminate end.");
    return result;
}

int ZYRVantraDatabaseDescrTS::rollback() {
    if (ok(SQLTransact(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), SQL_ROLLBACK)))
        return 1;
    getSqlErrorMsg();
    return 0;
}

int ZYRVantraDatabaseDescrTS::commit() {
    if (ok(SQLTransact(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), SQL_COMMIT))) {
        trace("ZYRVantraDatabaseDescrTS::commit executed.");
        return 1;
    }
    getSqlErrorMsg();
    rollback();
    trace("ZYRVantraDatabaseDescrTS::commit SQLTansact failed.");
    return 0;
}

int ZYRVantraDatabaseDescrTS::executeStmt(char* stmt) {
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    if (!ok(SQLAllocStmt(zyrpCliHandle(ivHdbc), &hstmt))) {
        getSqlErrorMsg();
        delete[] stmt;
        return 0;
    }
    SQLRETURN rc = SQLExecDirect(hstmt, reinterpret_cast<SQLCHAR*>(stmt), SQL_NTS);
    delete[] stmt;
    if (!ok(rc)) {
        getSqlErrorMsg(zyrpLongHandle(hstmt));
        SQLFreeStmt(hstmt, SQL_DROP);
        return 0;
    }
    if (!ok(SQLFreeStmt(hstmt, SQL_DROP))) {
        getSqlErrorMsg(zyrpLongHandle(hstmt));
        return 0;
    }
    return 1;
}

short ZYRVantraDatabaseDescrTS::getSqlErrorMsg() {
    return getSqlErrorMsg(0, nullptr);
}

short ZYRVantraDatabaseDescrTS::getSqlErrorMsg(long hstmt) {
    return getSqlErrorMsg(hstmt, nullptr);
}

short ZYRVantraDatabaseDescrTS::getSqlErrorMsg(long hstmt, char* sqlstate) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR text[1024] = {0};
    SQLSMALLINT len = 0;
    SQLRETURN rc = SQLError(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), zyrpCliHandle(hstmt),
                            state, &native, text, sizeof text, &len);
    if (sqlstate != nullptr)
        std::memcpy(sqlstate, state, 6);
    long message = 0;
    short severity = 0;
    zyrVantraErrorReportRule(rc, reinterpret_cast<const char*>(state), message, severity);
    if (message == 0)
        return 0;
    if (message == 2303)
        ZYRMsg::exception(severity, 0, 2303, reinterpret_cast<const char*>(state),
                          reinterpret_cast<const char*>(text));
    else
        ZYRMsg::exception(severity, 0, message);
    return severity;
}
