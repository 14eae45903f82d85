// The one rule by which the database managers judge every return code of
// the call-level interface, and the conversions between the managers' long
// handles and the CLI's handle types.
#ifndef ZYR_KERNEL_DB_ZYRPSQLRETURN_H
#define ZYR_KERNEL_DB_ZYRPSQLRETURN_H

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

inline SQLHANDLE zyrpCliHandle(long handle) {
    return reinterpret_cast<SQLHANDLE>(static_cast<intptr_t>(handle));
}

inline long zyrpLongHandle(SQLHANDLE handle) {
    return static_cast<long>(reinterpret_cast<intptr_t>(handle));
}

// Reads the first diagnostic record, as SQLError does.
typedef SQLRETURN (*ZYRPDiagReader)(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*,
                                    SQLSMALLINT, SQLSMALLINT*);

// 0 for SQL_SUCCESS and for SQL_SUCCESS_WITH_INFO (reported as warning 2303
// with SQLSTATE and text), -2 for everything else, reported as 4795 (invalid
// handle), 4796 (no data), 2303 (error with its diagnostic), 4793 or 4794
// (the diagnostic cannot be read). hstmt is the call's statement, or 0 for
// calls on the connection or the environment.
short processSQLRETURN(long henv, long hdbc, const short rc, const long hstmt);

// The same rule with the diagnostic reader given.
short processSQLRETURNUsing(ZYRPDiagReader reader, long henv, long hdbc, const short rc,
                            const long hstmt);

#endif
