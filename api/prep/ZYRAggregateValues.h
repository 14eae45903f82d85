// ZYRAggregateValues: the data-preparation settings (class 16, code
// "AGG") that computes a list of aggregation expressions over the whole input
// table or view and stores each value under a new field name in the output.
// Its one parameter is the list of (expression, new field name) pairs; the
// expressions are the user's SQL, written as they stand.
#ifndef ZYR_API_PREP_AGGREGATEVALUES_H
#define ZYR_API_PREP_AGGREGATEVALUES_H

#include "api/prep/ZYRExpressionPairMember.h"
#include "api/prep/ZYRPairStructs.h"

class ZYRAggregateValues
    : public ZYRExpressionPairMember<ZYRAggregateValues, AggregationPairStruct> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 16;
    static constexpr ZYR_MiningClass cvPatternClass = 16;
    static constexpr long cvInvalidObjectMsg = 4500;
    static constexpr long cvNotFoundMsg = 4500;
    static constexpr long cvCopyMsg = 4500;
    static constexpr long cvEmptyListMsg = 4690;
    static constexpr long cvEmptyExpressionMsg = 4691;
    static constexpr const char* cvCountLabel = "# of (agg., field name) pairs:";
    static constexpr const char* cvExpressionLabel = "aggregation expression:";
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRAggregateValues* pcvOriginalPtr;

    using ZYRExpressionPairMember::ZYRExpressionPairMember;

    // The mining base's reader of class 16, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
