// ZYRPDbOrvan: the manager of the mainframe edition. Tables live in table
// spaces of databases, space comes from storage groups, and a partitioned
// table space holds one table whose partitioning index gives each
// partition a limit key. The manager reads the SYSKOV catalog in that
// edition's layout, creates table spaces and partitioned indexes, drops a
// partitioned table with its table space, and gives each MPI task a
// condition over limit-key ranges.
#ifndef ZYR_KERNEL_DB_ZYRPDBORVAN_H
#define ZYR_KERNEL_DB_ZYRPDBORVAN_H

#include "kernel/db/ZYRPDbManager.h"

class ZYRPDbOrvan : public ZYRPDbManager {
public:
    ZYRPDbOrvan(long henv, long hdbc);
    ~ZYRPDbOrvan() override;

    static const char* ClassName;
    static const char* const orvanDataTypes[ZYRP_SQL_DATA_TYPE_COUNT];

    short getPartitioningKey(const ZYRPTableInfo& table, ZYRPIndexInfo& index,
                             int commit) const override;
    int isPartitioningInfoOK(const ZYRPIndexInfo& index,
                             const ZYRPTableSpaceInfo& tableSpace) const override;
    short dropTableView(const ZYRPTableInfo& table, int commit) const override;
    short getParallelWhereClause(const ZYRPTableInfo& table, const std::string& column,
                                 const std::string& where, long tasks, long task,
                                 std::string& clause) const override;
    std::string asColumnExpression(ZYRVantraColumnDescr* column) const override;
    std::string asSQLConstant(const std::string& value, ZYRP_SQL_DATA_TYPE type) const override;
    std::string asDebugInfo() const override;
    std::string dataType(ZYRP_SQL_DATA_TYPE type) const override;
    ZYRP_SQL_DATA_TYPE sqlDataType(const std::string& typeName, long length) const override;
    ZYRP_SQL_DATA_TYPE sqlDataType(long typeCode, long length) const override;
    short sql4QueryTable(const ZYRPTableInfo& table, std::string& sql,
                         long& columns) const override;
    short moreTableInfo(ZYRPTableInfo& table) const override;
    short sql4ColumnDefs(const std::string& schema, const std::string& table,
                         const std::string& column, std::string& sql, long& columns) const override;
    short sql4Indexes(const std::string& schema, const std::string& table, std::string& sql,
                      long& columns) const override;
    short sql4IndexPart(const std::string& schema, const std::string& index, std::string& sql,
                        long& columns) const override;
    short sql4QueryTableSpace(const ZYRPTableSpaceInfo& tableSpace, std::string& sql,
                              long& columns) const override;
    short sql4TableSpacePart(const std::string& database, const std::string& name, std::string& sql,
                             long& columns) const override;
    int isImplicitTableSpace(const std::string& database,
                             const std::string& tablespace) const override;
    short checkTableSpace(const ZYRPTableInfo& newTable, ZYR_PARTITION_OPTION option,
                          const ZYRPTableSpaceInfo& basedOnTableSpace,
                          const ZYRPTableInfo& basedOnTable,
                          ZYRPTableSpaceInfo& tableSpace) const override;
    short checkPartDefault(ZYRPTableInfo& newTable, ZYR_PARTINFO_SRC source,
                           const ZYRPTableSpaceInfo& tableSpace) const override;
    short internalDropTableView(const ZYRPTableInfo& newTable, ZYR_PARTINFO_SRC source,
                                const ZYRPTableInfo& existing,
                                const ZYRPTableSpaceInfo& tableSpace) const override;
    short addCreateTableInfo(std::string& sql, const ZYRPTableInfo& table, const ZYRPIndexInfo& key,
                             ZYR_PARTITION_OPTION option) const override;
    short createPartitioningKey(const ZYRPTableInfo& table, const ZYRPIndexInfo& key,
                                ZYR_INDEX_OPTION option) const override;
    short addCreateIndexInfo(const ZYRPTableInfo& table, const ZYRPIndexInfo& index,
                             std::string& sql) const override;
    short createTableSpace(const ZYRPTableSpaceInfo& tableSpace) const override;
    std::string alterTableStmt(const std::string& table,
                               const std::vector<ZYRPIndexColumnInfo>& columns) const override;
    std::string addPrimaryKeyString() const override;

    // The storage groups whose names begin with ZYR_STOGROUP_PREFIX, except
    // the one named exactly so.
    short getZYRStorageGroups(std::vector<std::string>& groups, int commit) const;
    // 4809 for the first partition with a quantity of 0.
    short validatePartitions(const std::vector<ZYRPPartInfo>& partitions,
                             const std::string name) const;
    // The lower and upper condition of a block from two limit-key texts
    // (consumed). lowPart and highPart name the partitions in messages.
    short prepareWhereClause(const ZYRPTableInfo& table, const ZYRPIndexInfo& index,
                             std::string& lowKey, std::string& highKey, std::string& lowClause,
                             std::string& highClause, long lowPart = 0, long highPart = 0) const;
    // Takes the first value off key as an SQL constant for column: 0, or -2
    // (no message) for a value that does not fit the column's type.
    short getNextLimitKey(const ZYRPColumnInfo& column, std::string& key, std::string& value) const;

private:
    // The limit keys of index, each value checked, as the CLUSTER clause
    // writes them; -2 with message 4813 for a refused value.
    short checkedLimitKey(const ZYRPTableInfo& table, const std::vector<ZYRPColumnInfo>& keyColumns,
                          const ZYRPPartInfo& part, std::string& text) const;
    // " BUFFERPOOL name", or -2 (4814) for a name that is not a plain one.
    short bufferPoolClause(const std::string& name, std::string& clause) const;
};

#endif
