// ZYRGroupRecords: the data-preparation settings (class 26, code "GRP") that
// write one row per group of input rows with equal values in the grouping
// fields, with the values of a list of aggregation expressions (the user's
// SQL, each under a new field name). The list may be empty.
#ifndef ZYR_API_PREP_ZYRGROUPRECORDS_H
#define ZYR_API_PREP_ZYRGROUPRECORDS_H

#include "api/prep/ZYRPairStructs.h"
#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>
#include <vector>

struct ZYRGroupRecordsParameters {
    std::vector<AggregationPairStruct> aggregationPairs;
    std::vector<std::string> groupingFields;
};

class ZYRGroupRecords : public ZYRProcessingMember<ZYRGroupRecords, ZYRGroupRecordsParameters> {
public:
    using Own = ZYRGroupRecordsParameters;
    static constexpr ZYR_MiningClass cvMiningClass = 26;
    static constexpr ZYR_MiningClass cvPatternClass = 26;
    static constexpr long cvInvalidObjectMsg = 4600;
    static constexpr long cvNotFoundMsg = 4600;
    static constexpr long cvCopyMsg = 4600;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRGroupRecords* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    // The pairs first (4691 expression, 4692 new name), then the grouping
    // fields (4601 none, 4602 an empty name); 1017 for a line break.
    static short checkParameters(const Own& own);
    using ZYRProcessingSettings::checkParameters;

    static void saveOwn(std::ostream& out, const Own& own);
    static void readOwn(std::istream& in, Own& own);
    static void writeParameters(std::ostream& out, const Own& own);
    static void printOwn(std::ostream& out, const Own& own);

    static void registerLoaders();
};

#endif
