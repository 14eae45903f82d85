// ZYRAggregateValues: the data-preparation settings (class 16, code
// "AGG") that computes a list of aggregation expressions over the whole input
// table or view and stores each value under a new field name in the output.
// Its one parameter is the list of (expression, new field name) pairs; the
// expressions are the user's SQL, written as they stand.
#ifndef ZYR_API_PREP_AGGREGATEVALUES_H
#define ZYR_API_PREP_AGGREGATEVALUES_H

#include "api/prep/ZYRPairStructs.h"
#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZYRAggregateValues
    : public ZYRProcessingMember<ZYRAggregateValues, std::vector<AggregationPairStruct>> {
public:
    using Own = std::vector<AggregationPairStruct>;
    static constexpr ZYR_MiningClass cvMiningClass = 16;
    static constexpr ZYR_MiningClass cvPatternClass = 16;
    static constexpr long cvInvalidObjectMsg = 4500;
    static constexpr long cvNotFoundMsg = 4500;
    static constexpr long cvCopyMsg = 4500;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRAggregateValues* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    static short checkParameters(const Own& list);
    using ZYRProcessingSettings::checkParameters;

    static void saveOwn(std::ostream& out, const Own& list);
    static void readOwn(std::istream& in, Own& list);
    static void writeParameters(std::ostream& out, const Own& list);
    static void printOwn(std::ostream& out, const Own& list);

    // The mining base's reader of class 16, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
