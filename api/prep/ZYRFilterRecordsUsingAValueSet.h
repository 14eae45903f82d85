// ZYRFilterRecordsUsingAValueSet: the data-preparation settings (class 25,
// code "FRU") that keep (flag 1) or omit (flag 0) the input rows whose value
// in one field occurs in a field of a second table, the matching values,
// of the same database. The flag is stored as given.
#ifndef ZYR_API_PREP_ZYRFILTERRECORDSUSINGAVALUESET_H
#define ZYR_API_PREP_ZYRFILTERRECORDSUSINGAVALUESET_H

#include "api/prep/ZYRProcessingMember.h"

#include <cstdint>
#include <iosfwd>
#include <string>

typedef int32_t ZYR_KeepRecordType;

struct ZYRValueSetParameters {
    ZYR_KeepRecordType keepRecordType = 1;
    std::string inputFieldName;
    std::string matchingValuesSchema;
    std::string matchingValuesName;
    std::string matchingValuesField;
};

class ZYRFilterRecordsUsingAValueSet
    : public ZYRProcessingMember<ZYRFilterRecordsUsingAValueSet, ZYRValueSetParameters> {
public:
    using Own = ZYRValueSetParameters;
    static constexpr ZYR_MiningClass cvMiningClass = 25;
    static constexpr ZYR_MiningClass cvPatternClass = 25;
    static constexpr long cvInvalidObjectMsg = 4590;
    static constexpr long cvNotFoundMsg = 4590;
    static constexpr long cvCopyMsg = 4590;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    // The key of the class's section in an export's description file.
    static const char* const cvDescriptionKey;
    static ZYRFilterRecordsUsingAValueSet* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    // 4693 (-1, "field to filter"), 4593, 4591, 4592, then 4696 when the
    // output would replace the matching values; 1017 for a line break.
    static short checkParameters(const Own& own, const std::string& outputSchema,
                                 const std::string& outputName, ZYR_OutputOption outputOption);
    using ZYRProcessingSettings::checkParameters;

    // The matching-values table from a data object over a database table of
    // the settings' server; a success is a change of the mining base.
    short setMatchingValuesData(ZYRData& data);
    // The output, which may not replace the matching values.
    short setOutputData(ZYRData& output) override;

    static void saveOwn(std::ostream& out, const Own& own);
    static void readOwn(std::istream& in, Own& own);
    static void writeParameters(std::ostream& out, const Own& own);
    static void printOwn(std::ostream& out, const Own& own);
    // The two description lines of an export, and their reading on import.
    static short saveDescription(std::ostream& des, const Own& own);
    static void readDescription(std::istream& des, Own& own);

    static void registerLoaders();
};

#endif
