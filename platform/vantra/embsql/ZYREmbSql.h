// The embedded-SQL runtime of the executor, over the call-level layer.
//
// Statements of a package are identified by their section number. Every
// operation fills the one process-wide communication area; the first
// operation of a package in a process checks the package against the
// database's package registry (-805 when it is not bound, -818 when it was
// bound with another consistency token). The runtime works on the CLI
// handles of the caller's connection, in the caller's unit of work.
#pragma once

#include <sql.h>

#include <cstdint>

// SQL type codes of descriptor entries; the odd code is the nullable twin.
enum : int16_t {
    ZYREMB_DATE = 384,
    ZYREMB_TIME = 388,
    ZYREMB_TIMESTAMP = 392,
    ZYREMB_BLOB = 404,
    ZYREMB_CLOB = 408,
    ZYREMB_DBCLOB = 412,
    ZYREMB_VARCHAR = 448,
    ZYREMB_CHAR = 452,
    ZYREMB_LONGVARCHAR = 456,
    ZYREMB_NTS = 460,
    ZYREMB_FLOAT = 480,
    ZYREMB_DECIMAL = 484,
    ZYREMB_BIGINT = 492,
    ZYREMB_INTEGER = 496,
    ZYREMB_SMALLINT = 500,
};

// SQLCODE values the runtime gives besides the driver's errors.
enum : int32_t {
    ZYREMB_OK = 0,
    ZYREMB_NOT_FOUND = 100,
    ZYREMB_DESCRIPTOR_SMALL = 236,
    ZYREMB_DESCRIPTOR_NO_LOB = 237,
    ZYREMB_ERROR = -1,
    ZYREMB_NULL_NO_INDICATOR = -305,
    ZYREMB_BAD_DESCRIPTOR = -822,
    ZYREMB_PACKAGE_NOT_FOUND = -805,
    ZYREMB_TOKEN_CONFLICT = -818,
    ZYREMB_NO_CONNECTION = -900,
};

struct sqlname {
    int16_t length;
    char data[30];
};

struct sqlvar {
    int16_t sqltype;
    int32_t sqllen; // DECIMAL: precision in the high byte, scale in the low byte
    char* sqldata;
    int16_t* sqlind;
    struct sqlname sqlname;
};

// In a doubled descriptor (sqldaid[6] == '2') entry sqld + i is the second
// entry of entry i; for a large-object column its sqllen is the byte count of
// the host variable: a 4-byte length, then the bytes.
struct sqlda {
    char sqldaid[8];
    int64_t sqldabc;
    int16_t sqln;
    int16_t sqld;
    struct sqlvar sqlvar[1];
};

constexpr int64_t zyrSqldaSize(int n) {
    return static_cast<int64_t>(sizeof(sqlda) - sizeof(sqlvar)) +
           static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(sqlvar));
}

// The communication area: SQLCODE, SQLSTATE and the message text
// ("SQLSTATE: driver text", at most 1024 bytes).
struct sqlca {
    int32_t sqlcode;
    char sqlstate[6];
    char sqlerrmc[1025];
    int64_t sqlerrd3; // rows affected by the last EXECUTE
};

// A package as the program was built with it.
struct ZYREmbPackage {
    const char* creator; // "ZYRVNT"
    const char* name;    // "ZYRPSSQL"
    const char* token;   // consistency token, 8 characters
};

// The process-wide communication area.
sqlca& zyrEmbSqlca();

// The connection the following statements run on (the run's own handles).
// Closes every statement of the previous connection.
void zyrEmbSetConnection(SQLHENV env, SQLHDBC dbc);

// Forgets the registry check results (a new run in the same process).
void zyrEmbResetPackages();

// Binds a bind file into its package: writes the registry row (upsert) and
// commits. A non-empty message file gets the bind's report.
int32_t zyrEmbBind(const char* bindFile, const char* messageFile, const char* grantee);

int32_t zyrEmbExecuteImmediate(const ZYREmbPackage& pkg, const char* text);
int32_t zyrEmbPrepare(const ZYREmbPackage& pkg, int section, const char* text);
int32_t zyrEmbDescribe(const ZYREmbPackage& pkg, int section, sqlda* out);
int32_t zyrEmbOpen(const ZYREmbPackage& pkg, int section, sqlda* input = nullptr);
int32_t zyrEmbFetch(const ZYREmbPackage& pkg, int section, sqlda* out);
int32_t zyrEmbExecute(const ZYREmbPackage& pkg, int section, sqlda* input);
int32_t zyrEmbClose(const ZYREmbPackage& pkg, int section);
int32_t zyrEmbCommit(const ZYREmbPackage& pkg);
int32_t zyrEmbRollback(const ZYREmbPackage& pkg);

// Byte count of the host variable of a described entry in its native form.
int64_t zyrEmbHostLength(const sqlda& da, int i);
