// ZYRVantraTableInfo: one entry of the all-tables catalog queries, the
// table name and the schema it belongs to (on server platform 3 the
// database name that the catalog lists in the schema's place).
#ifndef ZYR_API_DATA_ZYRVANTRATABLEINFO_H
#define ZYR_API_DATA_ZYRVANTRATABLEINFO_H

#include <string>

class ZYRVantraTableInfo {
public:
    ZYRVantraTableInfo() = default;
    ZYRVantraTableInfo(std::string table, std::string schema)
        : ivTableName(std::move(table)), ivSchema(std::move(schema)) {}

    const std::string& getTableName() const { return ivTableName; }
    const std::string& getSchema() const { return ivSchema; }

private:
    std::string ivTableName;
    std::string ivSchema;
};

#endif
