// ZYRPFilterRecordsUsingAValueSet: the function "FRU" keeps or omits
// the records whose value of one column is in a value set.
#ifndef ZYR_PREP_ZYRPFILTERRECORDSUSINGAVALUESET_H
#define ZYR_PREP_ZYRPFILTERRECORDSUSINGAVALUESET_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPFilterRecordsUsingAValueSet : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPFilterRecordsUsingAValueSet(short& rc, std::istream& in);
    ~ZYRPFilterRecordsUsingAValueSet() override;

    short load(std::istream& in);
    short execute() override;

protected:
    const char* className() const override { return ClassName; }
    std::vector<std::pair<std::string, std::string>> otherInputs() const override {
        return {{ivMatchSchema, ivMatchTable}};
    }

private:
    int ivKeep = 1;
    std::string ivInputColumn;
    std::string ivMatchSchema;
    std::string ivMatchTable;
    std::string ivMatchColumn;
};

#endif
