// ZYRMapValues: the data-preparation settings (class 33, code "MVL") that
// map the values of one input field through a mapping table of the same
// database (a lookup field compared with the value, a value field giving the
// new value): type 0 replaces the field's values, type 1 writes them into a
// new field. The type is stored as given.
#ifndef ZYR_API_PREP_ZYRMAPVALUES_H
#define ZYR_API_PREP_ZYRMAPVALUES_H

#include "api/prep/ZYRProcessingMember.h"

#include <cstdint>
#include <iosfwd>
#include <string>

typedef int32_t ZYR_ValueMappingType;

struct ZYRMapValuesParameters {
    ZYR_ValueMappingType valueMappingType = 0;
    std::string inputFieldName;
    std::string mappingSchema;
    std::string mappingName;
    std::string lookupFieldName;
    std::string valueFieldName;
    std::string newFieldName;
};

class ZYRMapValues : public ZYRProcessingMember<ZYRMapValues, ZYRMapValuesParameters> {
public:
    using Own = ZYRMapValuesParameters;
    static constexpr ZYR_MiningClass cvMiningClass = 33;
    static constexpr ZYR_MiningClass cvPatternClass = 33;
    static constexpr long cvInvalidObjectMsg = 4680;
    static constexpr long cvNotFoundMsg = 4680;
    static constexpr long cvCopyMsg = 4680;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    // The key of the class's section in an export's description file.
    static const char* const cvDescriptionKey;
    static ZYRMapValues* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    // 4693 (-1, "field to map"), 4686, 4683, 4684, 4685, then 4696 when the
    // output would replace the mapping table; 1017 for a line break.
    static short checkParameters(const Own& own, const std::string& outputSchema,
                                 const std::string& outputName, ZYR_OutputOption outputOption);
    using ZYRProcessingSettings::checkParameters;

    // The mapping table from a data object over a database table of the
    // settings' server; a success is a change of the mining base.
    short setMappingData(ZYRData& data);
    // The output, which may not replace the mapping table.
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
