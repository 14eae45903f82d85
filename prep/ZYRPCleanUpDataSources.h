// ZYRPCleanUpDataSources: the function "CDS" drops a list of tables and
// views in one unit of work.
#ifndef ZYR_PREP_ZYRPCLEANUPDATASOURCES_H
#define ZYR_PREP_ZYRPCLEANUPDATASOURCES_H

#include "prep/ZYRPParameterSettings.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct TableDef {
    int32_t type = 0; // 0 table, 1 view, as the file says
    std::string schema;
    std::string name;
};

class ZYRPCleanUpDataSources : public ZYRPParameterSettings {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPCleanUpDataSources(short& rc, std::istream& in);
    ~ZYRPCleanUpDataSources() override;

    short load(std::istream& in);
    short execute() override;

    const std::vector<TableDef>& entries() const { return ivEntries; }

protected:
    const char* className() const override { return ClassName; }

private:
    std::vector<TableDef> ivEntries;
};

#endif
