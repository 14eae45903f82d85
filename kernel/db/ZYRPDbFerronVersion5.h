// ZYRPDbFerronVersion5: release 5 of the Ferron server, the first partitioned
// serial release: catalog views in SYSCAT, node groups, partitioning keys
// and REAL.
#ifndef ZYR_KERNEL_DB_ZYRPDBFERRONVERSION5_H
#define ZYR_KERNEL_DB_ZYRPDBFERRONVERSION5_H

#include "kernel/db/ZYRPDbSVSVersion2.h"

class ZYRPDbFerronVersion5 : public ZYRPDbSVSVersion2 {
public:
    ZYRPDbFerronVersion5(long henv, long hdbc);
    ~ZYRPDbFerronVersion5() override;

    static const char* ClassName;
    static const char* const v5DataTypes[ZYRP_SQL_DATA_TYPE_COUNT];

    std::string asDebugInfo() const override;
    std::string dataType(ZYRP_SQL_DATA_TYPE type) const override;
    ZYRP_SQL_DATA_TYPE sqlDataType(const std::string& typeName, long length) const override;
    // A 4-byte FLOAT is REAL.
    ZYRP_SQL_DATA_TYPE sqlDataType(long typeCode, long length) const override;
    std::string sqlSysSchema() const override;
    short sql4QueryTable(const ZYRPTableInfo& table, std::string& sql,
                         long& columns) const override;
    // Partitioned with its key's table space's node count, or one partition.
    short moreTableInfo(ZYRPTableInfo& table) const override;
    short sql4ColumnNames(const std::string& schema, const std::string& table, std::string& sql,
                          long& columns) const override;
    short sql4IndexNames(const std::string& schema, std::string& sql, long& columns) const override;
    short sql4Indexes(const std::string& schema, const std::string& table, std::string& sql,
                      long& columns) const override;
    short sql4QueryTableSpace(const ZYRPTableSpaceInfo& tableSpace, std::string& sql,
                              long& columns) const override;
    short sql4NGName(const ZYRPTableInfo& table, std::string& sql, long& columns) const override;
    short sql4Nodes(const std::string& nodeGroup, std::string& sql, long& columns) const override;
    short sql4PartitioningKey(const std::string& schema, const std::string& table, std::string& sql,
                              long& columns) const override;
};

#endif
