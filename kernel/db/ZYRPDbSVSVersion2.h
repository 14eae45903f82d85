// ZYRPDbSVSVersion2: release 2 of the serial Tessel server: table spaces,
// user-defined distinct types and large objects, and the column query over
// the SYSCAT views.
#ifndef ZYR_KERNEL_DB_ZYRPDBSVSVERSION2_H
#define ZYR_KERNEL_DB_ZYRPDBSVSVERSION2_H

#include "kernel/db/ZYRPDbSerialTessel.h"

class ZYRPDbSVSVersion2 : public ZYRPDbSerialTessel {
public:
    ZYRPDbSVSVersion2(long henv, long hdbc);
    ~ZYRPDbSVSVersion2() override;

    static const char* ClassName;
    static const char* const v2DataTypes[ZYRP_SQL_DATA_TYPE_COUNT];

    std::string asCompatibleValue(const std::string& value, ZYRP_SQL_DATA_TYPE type) const override;
    std::string asDebugInfo() const override;
    std::string dataType(ZYRP_SQL_DATA_TYPE type) const override;
    // A name that matches no entry is a distinct type.
    ZYRP_SQL_DATA_TYPE sqlDataType(const std::string& typeName, long length) const override;
    ZYRP_SQL_DATA_TYPE sqlDataType(long typeCode, long length) const override;
    short sql4ColumnDefs(const std::string& schema, const std::string& table,
                         const std::string& column, std::string& sql, long& columns) const override;
    std::string addPrimaryKeyString() const override;
};

#endif
