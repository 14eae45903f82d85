// ZYRPAggregateValues: the function "AGG" computes the user's
// aggregations over the whole input into one row.
#ifndef ZYR_PREP_ZYRPAGGREGATEVALUES_H
#define ZYR_PREP_ZYRPAGGREGATEVALUES_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPAggregateValues : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPAggregateValues(short& rc, std::istream& in);
    ~ZYRPAggregateValues() override;

    short load(std::istream& in);
    short execute() override;

    short buildSELECTclause(std::string& select);

protected:
    const char* className() const override { return ClassName; }

private:
    std::vector<AggregationPairStruct> ivPairs;
};

#endif
