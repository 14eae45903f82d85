// Run-time loading of the unixODBC driver manager for the call-level layer.
#include "platform/vantra/cli/ZYRVantraDriverManager.h"

#include <dlfcn.h>

#include <string>

namespace {

std::string lastError;

template <typename F> bool bind(void* lib, const char* name, F& slot) {
    void* sym = dlsym(lib, name);
    if (sym == nullptr) {
        lastError = std::string("missing ") + name + " in the ODBC driver manager";
        return false;
    }
    slot = reinterpret_cast<F>(sym);
    return true;
}

} // namespace

bool ZYRVantraDriverManager::load() {
    const int flags = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
    void* dm = dlopen("libodbc.so.2", flags);
    if (dm == nullptr) {
        const char* why = dlerror();
        lastError = why != nullptr ? why : "libodbc.so.2 cannot be loaded";
        return false;
    }
    void* inst = dlopen("libodbcinst.so.2", flags);
    if (inst == nullptr) {
        const char* why = dlerror();
        lastError = why != nullptr ? why : "libodbcinst.so.2 cannot be loaded";
        return false;
    }
    return bind(dm, "SQLAllocEnv", allocEnv) && bind(dm, "SQLAllocConnect", allocConnect) &&
           bind(dm, "SQLConnect", connect) && bind(dm, "SQLDriverConnect", driverConnect) &&
           bind(dm, "SQLSetConnectOption", setConnectOption) && bind(dm, "SQLGetInfo", getInfo) &&
           bind(dm, "SQLDataSources", dataSources) && bind(dm, "SQLAllocStmt", allocStmt) &&
           bind(dm, "SQLSetStmtOption", setStmtOption) && bind(dm, "SQLPrepare", prepare) &&
           bind(dm, "SQLBindParameter", bindParameter) &&
           bind(dm, "SQLParamOptions", paramOptions) && bind(dm, "SQLExecute", execute) &&
           bind(dm, "SQLExecDirect", execDirect) && bind(dm, "SQLNumResultCols", numResultCols) &&
           bind(dm, "SQLDescribeCol", describeCol) && bind(dm, "SQLColAttributes", colAttributes) &&
           bind(dm, "SQLBindCol", bindCol) && bind(dm, "SQLFetch", fetch) &&
           bind(dm, "SQLExtendedFetch", extendedFetch) && bind(dm, "SQLTransact", transact) &&
           bind(dm, "SQLFreeStmt", freeStmt) && bind(dm, "SQLDisconnect", disconnect) &&
           bind(dm, "SQLFreeConnect", freeConnect) && bind(dm, "SQLFreeEnv", freeEnv) &&
           bind(dm, "SQLError", error) &&
           bind(inst, "SQLGetPrivateProfileString", getProfileString);
}

const ZYRVantraDriverManager* ZYRVantraDriverManager::get() {
    // Loaded once and kept for the life of the process, like any driver manager.
    static ZYRVantraDriverManager manager;
    static const bool loaded = manager.load();
    return loaded ? &manager : nullptr;
}

const char* ZYRVantraDriverManager::loadError() {
    return lastError.c_str();
}
