// ZYRCalculateValues: the data-preparation settings (class 19, code
// "CVL") that adds computed columns to the rows of the input table: one for
// each (expression, new field name) pair, after the input's columns. The
// expressions are the user's SQL, written as they stand.
#ifndef ZYR_API_PREP_CALCULATEVALUES_H
#define ZYR_API_PREP_CALCULATEVALUES_H

#include "api/prep/ZYRPairStructs.h"
#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZYRCalculateValues
    : public ZYRProcessingMember<ZYRCalculateValues, std::vector<MathPairStruct>> {
public:
    using Own = std::vector<MathPairStruct>;
    static constexpr ZYR_MiningClass cvMiningClass = 19;
    static constexpr ZYR_MiningClass cvPatternClass = 19;
    static constexpr long cvInvalidObjectMsg = 4530;
    static constexpr long cvNotFoundMsg = 4530;
    static constexpr long cvCopyMsg = 4530;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRCalculateValues* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    static short checkParameters(const Own& list);
    using ZYRProcessingSettings::checkParameters;

    static void saveOwn(std::ostream& out, const Own& list);
    static void readOwn(std::istream& in, Own& list);
    static void writeParameters(std::ostream& out, const Own& list);
    static void printOwn(std::ostream& out, const Own& list);

    // The mining base's reader of class 19, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
