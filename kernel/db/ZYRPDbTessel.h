// ZYRPDbTessel: the manager base of the Tessel line, serial and parallel.
// It holds the line's catalog texts, its type names, the clauses that place
// a new table and give it a partitioning key, and the condition by which
// each MPI task reads only the rows of its own database partitions.
#ifndef ZYR_KERNEL_DB_ZYRPDBTESSEL_H
#define ZYR_KERNEL_DB_ZYRPDBTESSEL_H

#include "kernel/db/ZYRPDbManager.h"

class ZYRPDbTessel : public ZYRPDbManager {
public:
    ZYRPDbTessel(long henv, long hdbc);
    ~ZYRPDbTessel() override;

    static const char* ClassName;
    // Type names by data-type code.
    static const char* const v1DataTypes[ZYRP_SQL_DATA_TYPE_COUNT];

    short getPartitioningKey(const ZYRPTableInfo& table, ZYRPIndexInfo& key,
                             int commit) const override;
    // Deals the nodes in use of the table's node group out to the tasks in
    // turn: task t of T reads the nodes at positions t+1, t+1+T, ... A task
    // beyond the node count reads no row.
    short getParallelWhereClause(const ZYRPTableInfo& table, const std::string& column,
                                 const std::string& where, long tasks, long task,
                                 std::string& clause) const override;
    std::string dataType(ZYRP_SQL_DATA_TYPE type) const override;
    ZYRP_SQL_DATA_TYPE sqlDataType(const std::string& typeName, long length) const override;
    ZYRP_SQL_DATA_TYPE sqlDataType(long typeCode, long length) const override;
    short sql4QueryTable(const ZYRPTableInfo& table, std::string& sql,
                         long& columns) const override;
    short sql4ColumnDefs(const std::string& schema, const std::string& table,
                         const std::string& column, std::string& sql, long& columns) const override;
    short sql4Indexes(const std::string& schema, const std::string& table, std::string& sql,
                      long& columns) const override;
    short sql4QueryTableSpace(const ZYRPTableSpaceInfo& tableSpace, std::string& sql,
                              long& columns) const override;
    short collocate(ZYRPTableInfo& newTable, const ZYRPTableInfo& basedOn) const override;
    short addCreateTableInfo(std::string& sql, const ZYRPTableInfo& table, const ZYRPIndexInfo& key,
                             ZYR_PARTITION_OPTION option) const override;
    short createPartitioningKey(const ZYRPTableInfo& table, const ZYRPIndexInfo& key,
                                ZYR_INDEX_OPTION option) const override;
    short createTableSpace(const ZYRPTableSpaceInfo& tableSpace) const override;
    std::string alterTableStmt(const std::string& table,
                               const std::vector<ZYRPIndexColumnInfo>& columns) const override;
    std::string addPrimaryKeyString() const override;

protected:
    // The line's mapping of the database's column type codes (each with its
    // nullable twin); the length is not used.
    static ZYRP_SQL_DATA_TYPE lineTypeFromCode(long typeCode);
    // The entry of table at type; empty outside 0 to 26.
    static std::string typeNameOf(const char* const table[ZYRP_SQL_DATA_TYPE_COUNT],
                                  ZYRP_SQL_DATA_TYPE type);
    // The first code whose entry equals name, else otherwise.
    static ZYRP_SQL_DATA_TYPE typeOfName(const char* const table[ZYRP_SQL_DATA_TYPE_COUNT],
                                         const std::string& name, ZYRP_SQL_DATA_TYPE otherwise);
};

#endif
