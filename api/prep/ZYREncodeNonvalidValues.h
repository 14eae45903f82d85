// ZYREncodeNonvalidValues: the data-preparation settings (class 24, code
// "ENV") that check one field of the input against the values of a field of
// an expected-values table of the same database: the output gets a new
// field holding the value where it is expected and the encoding value where
// it is not.
#ifndef ZYR_API_PREP_ZYRENCODENONVALIDVALUES_H
#define ZYR_API_PREP_ZYRENCODENONVALIDVALUES_H

#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>

// The six parameters, in their order.
struct ZYRExpectedValuesParameters {
    std::string inputField;
    std::string expectedSchema;
    std::string expectedName;
    std::string expectedField;
    std::string encodingValue;
    std::string newField;
};

class ZYREncodeNonvalidValues
    : public ZYRProcessingMember<ZYREncodeNonvalidValues, ZYRExpectedValuesParameters> {
public:
    using Own = ZYRExpectedValuesParameters;
    static constexpr ZYR_MiningClass cvMiningClass = 24;
    static constexpr ZYR_MiningClass cvPatternClass = 24;
    static constexpr long cvInvalidObjectMsg = 4580;
    static constexpr long cvNotFoundMsg = 4580;
    static constexpr long cvCopyMsg = 4580;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    // The key of the class's section in an export's description file.
    static const char* const cvDescriptionKey;
    static ZYREncodeNonvalidValues* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    // 4693 (-1, "field to check"), 4584, 4582, 4583, 4761, then 4696 when
    // the output would replace the expected-values table; 1017 (-1) for a
    // value with a line break.
    static short checkParameters(const Own& own, const std::string& outputSchema,
                                 const std::string& outputName, ZYR_OutputOption outputOption);
    using ZYRProcessingSettings::checkParameters;

    // The expected-values table from a data object over a database table of
    // the settings' server.
    short setExpectedValuesData(ZYRData& expected);
    // The output, which may not replace the expected-values table.
    short setOutputData(ZYRData& output) override;

    static void saveOwn(std::ostream& out, const Own& own);
    static void readOwn(std::istream& in, Own& own);
    static void writeParameters(std::ostream& out, const Own& own);
    static void printOwn(std::ostream& out, const Own& own);
    // The two description lines of an export, and their reading on import.
    static short saveDescription(std::ostream& des, const Own& own);
    static void readDescription(std::istream& des, Own& own);

    // The mining base's reader of class 24, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
