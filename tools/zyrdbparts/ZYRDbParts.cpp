// The partition count's run: the parameter file, the connection under the
// caller's own identity, the product's release and the node lookup of the
// partitioned-database manager. Messages go into the parameter file itself
// and the run's last-message file; the answer replaces the parameter file
// in one step.
#include "tools/zyrdbparts/ZYRDbParts.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUReplaceFile.h"
#include "kernel/db/ZYRPCatalogInfo.h"
#include "kernel/db/ZYRPDbFerronVersion5.h"
#include "kernel/db/ZYRPDbPXVersion11.h"
#include "kernel/db/ZYRPDbPXVersion12.h"
#include "kernel/db/ZYRPManagerSelect.h"
#include "kernel/db/ZYRPSqlReturn.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

bool succeeded(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// Records the diagnostic of the failed call on the environment and the
// connection.
void reportError(SQLHENV env, SQLHDBC dbc) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR text[1024] = {0};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLError(env, dbc, SQL_NULL_HSTMT, state, &native, text, sizeof text, &length);
    std::string sqlState(reinterpret_cast<const char*>(state));
    ZYRDbPartsReport report = zyrDbPartsErrorReport(static_cast<short>(rc), sqlState);
    if (report.number == 0) {
        return;
    }
    if (report.number == 2303) {
        ZYRMsg::exception(report.severity, 0, report.number, sqlState.c_str(),
                          reinterpret_cast<const char*>(text));
    } else {
        ZYRMsg::exception(report.severity, 0, report.number);
    }
}

// The CLI handles, freed in every case.
struct Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    ~Handles() {
        if (connected) {
            SQLDisconnect(dbc);
        }
        if (dbc != SQL_NULL_HDBC) {
            SQLFreeConnect(dbc);
        }
        if (env != SQL_NULL_HENV) {
            SQLFreeEnv(env);
        }
    }
};

// The six lines of the parameter file; a line the file lacks is empty.
std::vector<std::string> readParameterLines(const std::string& path) {
    std::vector<std::string> lines(6);
    std::ifstream in(path);
    for (std::string& line : lines) {
        if (!std::getline(in, line)) {
            line.clear();
            break;
        }
    }
    return lines;
}

// Replaces the parameter file's contents by the answer, whole, through the
// kernel's replacing writer: a link keeps its link and its target gets the
// answer; the file keeps its mode.
bool writeAnswer(const std::string& path, long answer) {
    return ZYRUReplaceFile::writeWhole(path.c_str(), std::to_string(answer) + "\n", 0600, false) ==
           0;
}

std::unique_ptr<ZYRPDbManager> newManager(ZYRDbPartsChoice choice, long henv, long hdbc) {
    switch (choice) {
    case ZYRDBPARTS_FERRON5:
        return std::unique_ptr<ZYRPDbManager>(new (std::nothrow) ZYRPDbFerronVersion5(henv, hdbc));
    case ZYRDBPARTS_PX11:
        return std::unique_ptr<ZYRPDbManager>(new (std::nothrow) ZYRPDbPXVersion11(henv, hdbc));
    case ZYRDBPARTS_PX12:
        return std::unique_ptr<ZYRPDbManager>(new (std::nothrow) ZYRPDbPXVersion12(henv, hdbc));
    case ZYRDBPARTS_ONE:
        break;
    }
    return nullptr;
}

} // namespace

ZYRDbPartsChoice zyrDbPartsChoose(const std::string& product, const std::string& version) {
    const long major = zyrpReleaseField(version, 0);
    const long minor = zyrpReleaseField(version, 3);
    if (product == "Vantra/Unix") {
        return major == 5 ? ZYRDBPARTS_FERRON5 : ZYRDBPARTS_ONE;
    }
    if (product == "Vantra/Unix PX") {
        return major == 1 && minor == 2 ? ZYRDBPARTS_PX12 : ZYRDBPARTS_PX11;
    }
    return ZYRDBPARTS_ONE;
}

ZYRDbPartsReport zyrDbPartsErrorReport(short diagnosticRc, const std::string& sqlState) {
    ZYRDbPartsReport report;
    switch (diagnosticRc) {
    case SQL_INVALID_HANDLE:
        report = {1281, -2};
        break;
    case SQL_ERROR:
        report = {1283, -2};
        break;
    case SQL_SUCCESS: {
        const bool warning = sqlState == "22003" || sqlState == "22005" || sqlState == "01004" ||
                             sqlState == "01S01";
        report = {2303, static_cast<short>(warning ? 1 : -2)};
        break;
    }
    case SQL_NO_DATA_FOUND:
        report = {1282, -2};
        break;
    default:
        break;
    }
    return report;
}

int zyrDbPartsMain(int argc, char** argv) {
    if (argc < 2) {
        std::cout << "Usage: zyrdbparts full_path_parfilename \n";
        return 1;
    }
    const std::string parFile = argv[1];
    const std::vector<std::string> lines = readParameterLines(parFile);
    const std::string& lstFile = lines[0];
    const std::string& database = lines[1];
    const std::string& schema = lines[2];
    const std::string& table = lines[3];

    ZYRMsg::init(nullptr, parFile.c_str(), lstFile.c_str(), 0, nullptr);

    Handles h;
    if (!succeeded(SQLAllocEnv(&h.env))) {
        reportError(h.env, SQL_NULL_HDBC);
        return 1;
    }
    if (!succeeded(SQLAllocConnect(h.env, &h.dbc))) {
        reportError(h.env, h.dbc);
        return 1;
    }
    // No user id and no password: the database takes the identity of the
    // process, which the server started as the caller.
    std::string dsn = database;
    SQLCHAR empty[1] = {0};
    if (!succeeded(SQLConnect(h.dbc, reinterpret_cast<SQLCHAR*>(dsn.data()), SQL_NTS, empty,
                              SQL_NTS, empty, SQL_NTS))) {
        reportError(h.env, h.dbc);
        return 1;
    }
    h.connected = true;

    SQLCHAR product[255] = {0};
    SQLCHAR version[255] = {0};
    SQLSMALLINT length = 0;
    if (!succeeded(SQLGetInfo(h.dbc, SQL_DBMS_NAME, product, sizeof product, &length))) {
        reportError(h.env, h.dbc);
        return 1;
    }
    if (!succeeded(SQLGetInfo(h.dbc, SQL_DBMS_VER, version, sizeof version, &length))) {
        reportError(h.env, h.dbc);
        return 1;
    }

    ZYRDbPartsChoice choice = zyrDbPartsChoose(reinterpret_cast<const char*>(product),
                                               reinterpret_cast<const char*>(version));
    if (choice == ZYRDBPARTS_ONE) {
        // Also for products other than the two partitioned editions: the
        // caller reads a number after exit status 0.
        return writeAnswer(parFile, 1) ? 0 : 1;
    }

    long answer = 0;
    {
        std::unique_ptr<ZYRPDbManager> manager =
            newManager(choice, zyrpLongHandle(h.env), zyrpLongHandle(h.dbc));
        if (!manager) {
            return 1;
        }
        ZYRPTableInfo info;
        info.name = table;
        info.schema = schema;
        if (manager->getNGName(info, 0) < 0) {
            // The node group's query found no row: the caller learns which
            // table is missing, not only that a call found no data.
            ZYR_Component component = 0;
            long number = 0;
            const char* text = nullptr;
            if (ZYRMsg::getLastException(component, number, text) != 0 && number == 4796) {
                ZYRMsg::exception(-2, 0, 4792, info.schema.c_str(), info.name.c_str());
            }
            return 1;
        }
        std::vector<ZYRPNodeInfo> nodes;
        if (manager->getNodes(info.ngName, nodes, 0) < 0) {
            return 1;
        }
        answer = static_cast<long>(nodes.size());
    }
    return writeAnswer(parFile, answer) ? 0 : 1;
}
