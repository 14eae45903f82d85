// ZYRPCalculateValues: the function "CVL" copies the input and adds a
// column for each of the user's expressions.
#ifndef ZYR_PREP_ZYRPCALCULATEVALUES_H
#define ZYR_PREP_ZYRPCALCULATEVALUES_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPCalculateValues : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPCalculateValues(short& rc, std::istream& in);
    ~ZYRPCalculateValues() override;

    short load(std::istream& in);
    short execute() override;

    short buildSELECTclause(std::string& select);

protected:
    const char* className() const override { return ClassName; }

private:
    std::vector<FieldExpressionPairStruct> ivPairs;
};

#endif
