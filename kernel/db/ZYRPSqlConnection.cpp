// The SQL connection: the connection block reader, connecting with
// autocommit off, product recognition and manager construction, and the
// orderly end (rollback, disconnect, free). The password goes to SQLConnect
// only; no trace or debug text shows it, and it is wiped when the
// connection ends.
#include "kernel/db/ZYRPSqlConnection.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUNLS.h"
#include "kernel/db/ZYRPManagerSelect.h"
#include "kernel/db/ZYRPSqlReturn.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

const char* ZYRPSqlConnection::ClassName = "ZYRPSqlConnection";

namespace {
const char* CN = "ZYRPSqlConnection";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}

void trace(const char* method, const std::string& text) {
    ZYRMsg::trace(1, 4891, CN, method, text.c_str());
}

// Overwrites a secret before its memory is given back.
void wipe(std::string& secret) {
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

// One line of the block: false when it is missing (read failure, empty or
// white space only).
bool readLine(std::istream& in, std::string& line) {
    std::getline(in, line);
    if (in.fail())
        return false;
    return line.find_first_not_of(" \t\r\f\v") != std::string::npos;
}
} // namespace

ZYRPSqlConnection::ZYRPSqlConnection(short& rc, const ZYRPConnectionInfo& info) : ivInfo(info) {
    trace(CN,
          "Input parameters:\n  Server = " + ivInfo.serverName + "\n  Userid = " + ivInfo.userId);
    ivProductName = new std::string();
    ivProductVersion = new std::string();
    rc = connect();
    trace(CN, returnCode(rc));
}

ZYRPSqlConnection::ZYRPSqlConnection(short& rc, std::istream& in) {
    ivProductName = new std::string();
    ivProductVersion = new std::string();
    trace("load", std::string("Input parameters:\n  Input stream is ") +
                      (in.fail() ? "NOT valid." : "valid."));
    rc = 0;
    std::string line;
    long count = 0;
    if (!readLine(in, line)) {
        rc = ZYRMsg::exception(-1, 1, 4753, "connection information count");
    } else {
        count = std::strtol(line.c_str(), nullptr, 10);
        if (count <= 0)
            rc = ZYRMsg::exception(-1, 1, 4753, "server name");
    }
    if (rc >= 0) {
        if (!readLine(in, line))
            rc = ZYRMsg::exception(-1, 1, 4753, "server name");
        else
            ivInfo.serverName = line;
    }
    if (rc >= 0 && count >= 2) {
        if (!readLine(in, line))
            rc = ZYRMsg::exception(-1, 1, 4754, "server user id");
        else
            ivInfo.userId = line;
    }
    if (rc >= 0 && count > 2) {
        if (!readLine(in, line)) {
            rc = ZYRMsg::exception(-1, 1, 4754, "server password");
        } else {
            char* clear = ZYRUNLS::decodeNLS(line.c_str());
            if (clear != nullptr) {
                ivInfo.password = clear;
                explicit_bzero(clear, std::strlen(clear));
                delete[] clear;
            }
        }
        wipe(line);
    }
    trace(CN, returnCode(rc));
}

ZYRPSqlConnection::~ZYRPSqlConnection() {
    trace("~ZYRPSqlConnection", "");
    if (ivConnected != 0) {
        processSQLRETURN(ivHenv, ivHdbc,
                         SQLTransact(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), SQL_ROLLBACK),
                         0);
        processSQLRETURN(ivHenv, ivHdbc, SQLDisconnect(zyrpCliHandle(ivHdbc)), 0);
    }
    if (ivHdbc != 0)
        processSQLRETURN(ivHenv, ivHdbc, SQLFreeConnect(zyrpCliHandle(ivHdbc)), 0);
    if (ivHenv != 0)
        processSQLRETURN(ivHenv, 0, SQLFreeEnv(zyrpCliHandle(ivHenv)), 0);
    delete ivManager;
    delete ivProductName;
    delete ivProductVersion;
    wipe(ivInfo.password);
}

short ZYRPSqlConnection::connect() {
    if (ivInfo.serverName.empty())
        return ZYRMsg::exception(-2, 1, 4753, "server name");
    if (!ivInfo.userId.empty() && ivInfo.password.empty())
        return ZYRMsg::exception(-2, 1, 4753, "password");

    SQLHENV env = SQL_NULL_HENV;
    SQLRETURN r = SQLAllocEnv(&env);
    short rc;
    if (r == SQL_ERROR) {
        if (env != SQL_NULL_HENV) {
            ivHenv = zyrpLongHandle(env);
            rc = processSQLRETURN(ivHenv, 0, r, 0);
        } else {
            rc = ZYRMsg::exception(-2, 1, 1280);
        }
        trace("connect", "Call to SQLAllocEnv failed.");
        return rc;
    }
    ivHenv = zyrpLongHandle(env);
    SQLHDBC dbc = SQL_NULL_HDBC;
    r = SQLAllocConnect(env, &dbc);
    rc = processSQLRETURN(ivHenv, 0, r, 0);
    if (rc < 0) {
        trace("connect", "Call to SQLAllocConnect failed.");
        return rc;
    }
    ivHdbc = zyrpLongHandle(dbc);
    rc = processSQLRETURN(ivHenv, ivHdbc,
                          SQLSetConnectOption(dbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF), 0);
    if (rc < 0) {
        trace("connect", "Call to SQLSetConnectOption failed.");
        return rc;
    }
    const bool withUser = !ivInfo.userId.empty();
    std::string noText;
    r = SQLConnect(
        dbc, reinterpret_cast<SQLCHAR*>(ivInfo.serverName.data()), SQL_NTS,
        reinterpret_cast<SQLCHAR*>(withUser ? ivInfo.userId.data() : noText.data()), SQL_NTS,
        reinterpret_cast<SQLCHAR*>(withUser ? ivInfo.password.data() : noText.data()), SQL_NTS);
    rc = processSQLRETURN(ivHenv, ivHdbc, r, 0);
    if (rc < 0) {
        trace("connect", "Call to SQLConnect failed.");
        return rc;
    }
    ivConnected = 1;
    if (ivManager == nullptr)
        rc = initProductInfo(nullptr);
    trace("connect", returnCode(rc));
    return rc;
}

short ZYRPSqlConnection::initProductInfo(ZYRPProduct* product) {
    short rc = 0;
    if (ivProductName->empty()) {
        SQLCHAR buffer[18] = {0};
        SQLSMALLINT length = 0;
        rc = processSQLRETURN(
            ivHenv, ivHdbc,
            SQLGetInfo(zyrpCliHandle(ivHdbc), SQL_DBMS_NAME, buffer, sizeof(buffer), &length), 0);
        if (rc < 0) {
            trace("initProductInfo", "Failed to get the DBMS name.");
        } else {
            *ivProductName = reinterpret_cast<const char*>(buffer);
            SQLCHAR version[18] = {0};
            rc = processSQLRETURN(
                ivHenv, ivHdbc,
                SQLGetInfo(zyrpCliHandle(ivHdbc), SQL_DBMS_VER, version, sizeof(version), &length),
                0);
            if (rc < 0) {
                trace("initProductInfo", "Failed to get the DBMS version.");
            } else {
                *ivProductVersion = reinterpret_cast<const char*>(version);
                ZYRPManagerKind kind = zyrpSelectManager(*ivProductName, *ivProductVersion);
                ivManager = zyrpNewManager(kind, ivHenv, ivHdbc);
                if (ivManager == nullptr)
                    rc = ZYRMsg::exception(-2, 1, 4798, ivProductName->c_str(),
                                           ivProductVersion->c_str());
            }
        }
    }
    if (product != nullptr) {
        product->name = *ivProductName;
        product->version = *ivProductVersion;
    }
    trace("initProductInfo",
          "Product info:\n  Name    = " + *ivProductName + "\n  Version = " + *ivProductVersion);
    return rc;
}

short ZYRPSqlConnection::getServer(std::string& out) const {
    out = ivInfo.serverName;
    return 0;
}

std::string ZYRPSqlConnection::asDebugInfo() const {
    return "ZYRPSqlConnection:  Server name = " + ivInfo.serverName +
           ", SQLHENV = " + std::to_string(ivHenv) + ", SQLHDBC = " + std::to_string(ivHdbc);
}
