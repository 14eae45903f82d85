// ZYRPMapValues: the function "MVL" adds a column holding the value
// that a mapping table assigns to the value of one input column.
#ifndef ZYR_PREP_ZYRPMAPVALUES_H
#define ZYR_PREP_ZYRPMAPVALUES_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPMapValues : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPMapValues(short& rc, std::istream& in);
    ~ZYRPMapValues() override;

    short load(std::istream& in);
    short execute() override;

    short buildSELECTclause(const std::vector<std::string>& quotedInputColumns,
                            const std::vector<std::string>& newColumns,
                            const ZYRPColumnInfo& inputColumn, std::string& select);

protected:
    const char* className() const override { return ClassName; }
    std::vector<std::pair<std::string, std::string>> otherInputs() const override {
        return {{ivMapSchema, ivMapTable}};
    }

private:
    int ivType = 0; // 0 an unmatched row keeps its value, 1 it gets null
    std::string ivInputField;
    std::string ivMapSchema;
    std::string ivMapTable;
    std::string ivLookupField;
    std::string ivValueField;
    std::string ivNewField;
    int ivNameDefaulted = 0;
};

#endif
