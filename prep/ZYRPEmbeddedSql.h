// Embedded-SQL services of the data-preparation executor: the package check
// and bind, the message rule of embedded statements, descriptor areas and
// their host variables, and the row-count and uniqueness queries of the
// package ZYRPSSQL.
#ifndef ZYR_PREP_ZYRPEMBEDDEDSQL_H
#define ZYR_PREP_ZYRPEMBEDDEDSQL_H

#include "platform/vantra/embsql/ZYREmbSql.h"

#include <cstdint>
#include <string>
#include <vector>

class ZYRPSqlConnection;

// Longest statement the statement host variable holds.
constexpr size_t zyrpMaxStatementLength = 32700;

// The package of this file's statements.
const ZYREmbPackage& zyrpssqlPackage();

// Embedded statements run on the run's connection, in its unit of work.
void zyrpUseEmbeddedConnection(const ZYRPSqlConnection& connection);

// Checks the package ZYRPSSQL and binds it when it is missing or out of date.
short bind_zyrpssql_file();

// Binds <ZYR_BIN_DIR>/<name>.bnd; a message directory gets <name>.log.
short bindPackage(const char* bindFileName, const char* messageDirectory);

// The message of the last embedded statement: 0, or 4790 / 4791.
short checkSqlError(const sqlca& area, int warningIsError);

short allocateSqlda(sqlda** where, int entries);
short deallocateSqlda(sqlda* area);
short allocateHostVars(sqlda* area);
short deallocateHostVars(sqlda* area);

// The statements of the two queries.
std::string isColumnUniqueStatement(const std::string& column, const std::string& table,
                                    const std::string& schema);
std::string countRowsStatement(const std::string& table, const std::vector<std::string>* columns);

// 1 when the column's values are unique (at most one NULL with
// nullsAllowed), else 0; rc is 0 or -2.
int isColumnUnique(short& rc, const std::string& column, const std::string& table,
                   const std::string& schema, int nullsAllowed);

// Rows of a table (qualified and quoted) in which none of the columns is NULL.
short countRowsSql(int64_t& count, const std::string& table,
                   const std::vector<std::string>* columns = nullptr);

#endif
