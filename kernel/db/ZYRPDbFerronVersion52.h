// ZYRPDbFerronVersion52: release 5.2 of the Ferron server: BIGINT, clustering
// indexes with included columns and free space, ACTIVATE NOT LOGGED
// INITIALLY.
#ifndef ZYR_KERNEL_DB_ZYRPDBFERRONVERSION52_H
#define ZYR_KERNEL_DB_ZYRPDBFERRONVERSION52_H

#include "kernel/db/ZYRPDbFerronVersion5.h"

class ZYRPDbFerronVersion52 : public ZYRPDbFerronVersion5 {
public:
    ZYRPDbFerronVersion52(long henv, long hdbc);
    ~ZYRPDbFerronVersion52() override;

    static const char* ClassName;
    static const char* const v52DataTypes[ZYRP_SQL_DATA_TYPE_COUNT];

    std::string asDebugInfo() const override;
    std::string dataType(ZYRP_SQL_DATA_TYPE type) const override;
    ZYRP_SQL_DATA_TYPE sqlDataType(const std::string& typeName, long length) const override;
    ZYRP_SQL_DATA_TYPE sqlDataType(long typeCode, long length) const override;
    short sql4Indexes(const std::string& schema, const std::string& table, std::string& sql,
                      long& columns) const override;
    short addCreateIndexInfo(const ZYRPTableInfo& table, const ZYRPIndexInfo& index,
                             std::string& sql) const override;

protected:
    // INCLUDE, CLUSTER and PCTFREE of index, as release 5.2 writes them.
    static std::string indexClauses52(const ZYRPIndexInfo& index);
};

#endif
