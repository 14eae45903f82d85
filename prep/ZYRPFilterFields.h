// ZYRPFilterFields: the function "FFD" copies the input with the
// listed fields only, or without them.
#ifndef ZYR_PREP_ZYRPFILTERFIELDS_H
#define ZYR_PREP_ZYRPFILTERFIELDS_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPFilterFields : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPFilterFields(short& rc, std::istream& in);
    ~ZYRPFilterFields() override;

    short load(std::istream& in);
    short execute() override;

    short getTargetColumns(std::vector<ZYRPColumnInfo>& inputColumns,
                           std::vector<ZYRPColumnInfo>& targetColumns, std::string& selectList);
    short createTargetTable(std::string& selectList);
    short buildCREATEVIEW(std::string& statement, std::string& selectList);

protected:
    const char* className() const override { return ClassName; }

private:
    int ivKeep = 1; // 1 keep the listed fields, 0 omit them
    std::vector<std::string> ivFields;
};

#endif
