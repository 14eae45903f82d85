// ZYRPDbQuillet: the manager of the midrange edition, whose catalog lives
// in XCAT2 (a table's schema in SYS_DNAME, an index's in SYS_IDNAME). The
// class is complete, though the product selection never picks it.
#ifndef ZYR_KERNEL_DB_ZYRPDBQUILLET_H
#define ZYR_KERNEL_DB_ZYRPDBQUILLET_H

#include "kernel/db/ZYRPDbTessel.h"

class ZYRPDbQuillet : public ZYRPDbTessel {
public:
    ZYRPDbQuillet(long henv, long hdbc);
    ~ZYRPDbQuillet() override;

    static const char* ClassName;
    static const char* const quilletDataTypes[ZYRP_SQL_DATA_TYPE_COUNT];

    std::string asColumnExpression(ZYRVantraColumnDescr* column) const override;
    std::string asDebugInfo() const override;
    std::string dataType(ZYRP_SQL_DATA_TYPE type) const override;
    ZYRP_SQL_DATA_TYPE sqlDataType(const std::string& typeName, long length) const override;
    ZYRP_SQL_DATA_TYPE sqlDataType(long typeCode, long length) const override;
    std::string sqlSysSchema() const override;
    short sql4QueryTable(const ZYRPTableInfo& table, std::string& sql,
                         long& columns) const override;
    short sql4ColumnNames(const std::string& schema, const std::string& table, std::string& sql,
                          long& columns) const override;
    short sql4ColumnDefs(const std::string& schema, const std::string& table,
                         const std::string& column, std::string& sql, long& columns) const override;
    short sql4IndexNames(const std::string& schema, std::string& sql, long& columns) const override;
    short sql4Indexes(const std::string& schema, const std::string& table, std::string& sql,
                      long& columns) const override;
};

#endif
