// ZYRCalculateValues: the data-preparation settings (class 19, code
// "CVL") that adds computed columns to the rows of the input table: one for
// each (expression, new field name) pair, after the input's columns. The
// expressions are the user's SQL, written as they stand.
#ifndef ZYR_API_PREP_CALCULATEVALUES_H
#define ZYR_API_PREP_CALCULATEVALUES_H

#include "api/prep/ZYRExpressionPairMember.h"
#include "api/prep/ZYRPairStructs.h"

class ZYRCalculateValues : public ZYRExpressionPairMember<ZYRCalculateValues, MathPairStruct> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 19;
    static constexpr ZYR_MiningClass cvPatternClass = 19;
    static constexpr long cvInvalidObjectMsg = 4530;
    static constexpr long cvNotFoundMsg = 4530;
    static constexpr long cvCopyMsg = 4530;
    static constexpr long cvEmptyListMsg = 4531;
    static constexpr long cvEmptyExpressionMsg = 4532;
    static constexpr const char* cvCountLabel = "# of (math., field name) pairs:";
    static constexpr const char* cvExpressionLabel = "math expression:";
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRCalculateValues* pcvOriginalPtr;

    using ZYRExpressionPairMember::ZYRExpressionPairMember;

    // The mining base's reader of class 19, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
