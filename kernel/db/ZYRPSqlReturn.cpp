// The return-code rule of the database managers (see ZYRPSqlReturn.h).
#include "kernel/db/ZYRPSqlReturn.h"

#include "kernel/base/ZYRMsg.h"

#include <string>

short processSQLRETURN(long henv, long hdbc, const short rc, const long hstmt) {
    return processSQLRETURNUsing(&SQLError, henv, hdbc, rc, hstmt);
}

short processSQLRETURNUsing(ZYRPDiagReader reader, long henv, long hdbc, const short rc,
                            const long hstmt) {
    switch (rc) {
    case SQL_SUCCESS:
        return 0;
    case SQL_INVALID_HANDLE:
        return ZYRMsg::exception(-2, 1, 4795);
    case SQL_NO_DATA_FOUND:
        return ZYRMsg::exception(-2, 1, 4796);
    case SQL_SUCCESS_WITH_INFO:
    case SQL_ERROR: {
        short result = rc == SQL_ERROR ? -2 : 0;
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {0};
        SQLSMALLINT length = 0;
        SQLRETURN d = reader(zyrpCliHandle(henv), zyrpCliHandle(hdbc), zyrpCliHandle(hstmt), state,
                             &native, text, sizeof(text), &length);
        if (d == SQL_SUCCESS) {
            ZYRMsg::exception(rc == SQL_ERROR ? -2 : 1, 1, 2303,
                              reinterpret_cast<const char*>(state),
                              reinterpret_cast<const char*>(text));
        } else if (d == SQL_INVALID_HANDLE) {
            result = ZYRMsg::exception(-2, 1, 4794);
        } else if (d == SQL_ERROR) {
            result = ZYRMsg::exception(-2, 1, 4793);
        }
        return result;
    }
    default:
        return -2;
    }
}
