// ZYRFilterFields: the data-preparation settings (class 17, code "FFD") that
// keep only the listed fields of the input (flag 1) or all other fields
// (flag 0). The flag is stored as given; the executor refuses other values.
#ifndef ZYR_API_PREP_ZYRFILTERFIELDS_H
#define ZYR_API_PREP_ZYRFILTERFIELDS_H

#include "api/prep/ZYRProcessingMember.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

typedef int32_t ZYR_KeepFieldType;

struct ZYRFilterFieldsParameters {
    ZYR_KeepFieldType keepFieldType = 1;
    std::vector<std::string> fieldNames;
};

class ZYRFilterFields : public ZYRProcessingMember<ZYRFilterFields, ZYRFilterFieldsParameters> {
public:
    using Own = ZYRFilterFieldsParameters;
    static constexpr ZYR_MiningClass cvMiningClass = 17;
    static constexpr ZYR_MiningClass cvPatternClass = 17;
    static constexpr long cvInvalidObjectMsg = 4510;
    static constexpr long cvNotFoundMsg = 4510;
    static constexpr long cvCopyMsg = 4510;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRFilterFields* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    // 4511 (-1) for an empty list, 4512 (-1) for an empty name, 1017 (-1)
    // for a name with a line break.
    static short checkParameters(const Own& own);
    using ZYRProcessingSettings::checkParameters;

    static void saveOwn(std::ostream& out, const Own& own);
    static void readOwn(std::istream& in, Own& own);
    static void writeParameters(std::ostream& out, const Own& own);
    static void printOwn(std::ostream& out, const Own& own);

    static void registerLoaders();
};

#endif
