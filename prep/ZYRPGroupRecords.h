// ZYRPGroupRecords: the function "GRP" groups the input by its
// grouping fields with the user's aggregations, one row a group.
#ifndef ZYR_PREP_ZYRPGROUPRECORDS_H
#define ZYR_PREP_ZYRPGROUPRECORDS_H

#include "prep/ZYRPSetFunction.h"
#include "prep/ZYRPSetStructs.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPGroupRecords : public ZYRPSetFunction {
public:
    static const char* ClassName;
    static const char* FunctionName;

    ZYRPGroupRecords(short& rc, std::istream& in);
    ~ZYRPGroupRecords() override;

    short load(std::istream& in);
    short execute() override;

    short buildSELECTclause(std::string& select);

protected:
    const char* className() const override { return ClassName; }

private:
    ZYR_PARTITION_OPTION partitionOption();

    std::vector<AggregationPairStruct> ivPairs;
    std::vector<std::string> ivGroupingFields;
};

#endif
