// ZYRDiscretizationUsingRanges: the data-preparation settings (class 22,
// code "DUR") that discretize one field of the input through a range table of
// the same database (boundary, flag and value fields): the output table gets
// a new field with the value of the range the row's value falls into. The
// output is always a table: no operation takes an output type.
#ifndef ZYR_API_PREP_ZYRDISCRETIZATIONUSINGRANGES_H
#define ZYR_API_PREP_ZYRDISCRETIZATIONUSINGRANGES_H

#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>

// The seven parameters, in their order.
struct ZYRRangeParameters {
    std::string inputField;
    std::string rangeSchema;
    std::string rangeName;
    std::string boundaryField;
    std::string flagField;
    std::string valueField;
    std::string newField;
};

class ZYRDiscretizationUsingRanges
    : public ZYRProcessingMember<ZYRDiscretizationUsingRanges, ZYRRangeParameters> {
public:
    using Own = ZYRRangeParameters;
    static constexpr ZYR_MiningClass cvMiningClass = 22;
    static constexpr ZYR_MiningClass cvPatternClass = 22;
    static constexpr long cvInvalidObjectMsg = 4560;
    static constexpr long cvNotFoundMsg = 4560;
    static constexpr long cvCopyMsg = 4560;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    // The key of the class's section in an export's description file.
    static const char* const cvDescriptionKey;
    static ZYRDiscretizationUsingRanges* pcvOriginalPtr;

    ZYRDiscretizationUsingRanges(short& rc, const std::string& name, ZYRMiningBase* base,
                                 ZYRData& input, const std::string& database,
                                 const std::string& tableSpace, ZYRData& output,
                                 ZYR_OutputOption outputOption, const std::string& comment,
                                 const std::string& inputField, const std::string& rangeSchema,
                                 const std::string& rangeName, const std::string& boundaryField,
                                 const std::string& flagField, const std::string& valueField,
                                 const std::string& newField);
    ZYRDiscretizationUsingRanges(short& rc, const std::string& name, ZYRMiningBase* base,
                                 const std::string& server, const std::string& database,
                                 const std::string& tableSpace, const std::string& inputSchema,
                                 const std::string& inputName, ZYRData& output,
                                 ZYR_OutputOption outputOption, const std::string& comment,
                                 const std::string& inputField, const std::string& rangeSchema,
                                 const std::string& rangeName, const std::string& boundaryField,
                                 const std::string& flagField, const std::string& valueField,
                                 const std::string& newField);
    ZYRDiscretizationUsingRanges(short& rc, const std::string& name, ZYRMiningBase* base,
                                 ZYRData& input, const std::string& database,
                                 const std::string& tableSpace, const std::string& outputSchema,
                                 const std::string& outputName, ZYR_OutputOption outputOption,
                                 const std::string& comment, const std::string& inputField,
                                 const std::string& rangeSchema, const std::string& rangeName,
                                 const std::string& boundaryField, const std::string& flagField,
                                 const std::string& valueField, const std::string& newField);
    ZYRDiscretizationUsingRanges(short& rc, const std::string& name, ZYRMiningBase* base,
                                 const std::string& server, const std::string& database,
                                 const std::string& tableSpace, const std::string& inputSchema,
                                 const std::string& inputName, const std::string& outputSchema,
                                 const std::string& outputName, ZYR_OutputOption outputOption,
                                 const std::string& comment, const std::string& inputField,
                                 const std::string& rangeSchema, const std::string& rangeName,
                                 const std::string& boundaryField, const std::string& flagField,
                                 const std::string& valueField, const std::string& newField);
    // The forms of the pattern, for its loaders (the output type is 0).
    using ZYRProcessingMember::ZYRProcessingMember;

    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              ZYRData& output, ZYR_OutputOption outputOption,
                              const std::string& comment, const std::string& inputField,
                              const std::string& rangeSchema, const std::string& rangeName,
                              const std::string& boundaryField, const std::string& flagField,
                              const std::string& valueField, const std::string& newField,
                              ZYRDiscretizationUsingRanges*& out);
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, ZYRData& output,
                              ZYR_OutputOption outputOption, const std::string& comment,
                              const std::string& inputField, const std::string& rangeSchema,
                              const std::string& rangeName, const std::string& boundaryField,
                              const std::string& flagField, const std::string& valueField,
                              const std::string& newField, ZYRDiscretizationUsingRanges*& out);
    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              const std::string& outputSchema, const std::string& outputName,
                              ZYR_OutputOption outputOption, const std::string& comment,
                              const std::string& inputField, const std::string& rangeSchema,
                              const std::string& rangeName, const std::string& boundaryField,
                              const std::string& flagField, const std::string& valueField,
                              const std::string& newField, ZYRDiscretizationUsingRanges*& out);
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, const std::string& outputSchema,
                              const std::string& outputName, ZYR_OutputOption outputOption,
                              const std::string& comment, const std::string& inputField,
                              const std::string& rangeSchema, const std::string& rangeName,
                              const std::string& boundaryField, const std::string& flagField,
                              const std::string& valueField, const std::string& newField,
                              ZYRDiscretizationUsingRanges*& out);

    short get(std::string& name, ZYRMiningBase*& base, std::string& server, std::string& database,
              std::string& tableSpace, std::string& inputSchema, std::string& inputName,
              std::string& outputSchema, std::string& outputName, ZYR_OutputOption& outputOption,
              std::string& comment, std::string& inputField, std::string& rangeSchema,
              std::string& rangeName, std::string& boundaryField, std::string& flagField,
              std::string& valueField, std::string& newField) const;
    short update(const std::string& name, const std::string& server, const std::string& database,
                 const std::string& tableSpace, const std::string& inputSchema,
                 const std::string& inputName, const std::string& outputSchema,
                 const std::string& outputName, ZYR_OutputOption outputOption,
                 const std::string& comment, const std::string& inputField,
                 const std::string& rangeSchema, const std::string& rangeName,
                 const std::string& boundaryField, const std::string& flagField,
                 const std::string& valueField, const std::string& newField);

    // 4693 (-1, "discretize field"), 4565, 4561, 4562, 4563, 4564, then 4696
    // when the output would replace the range table; 1017 (-1) for a value
    // with a line break.
    static short checkParameters(const Own& own, const std::string& outputSchema,
                                 const std::string& outputName, ZYR_OutputOption outputOption);
    using ZYRProcessingSettings::checkParameters;

    // The range table from a data object over a database table of the
    // settings' server.
    short setRangeData(ZYRData& range);
    // The output, which may not replace the range table.
    short setOutputData(ZYRData& output) override;

    static void saveOwn(std::ostream& out, const Own& own);
    static void readOwn(std::istream& in, Own& own);
    static void writeParameters(std::ostream& out, const Own& own);
    static void printOwn(std::ostream& out, const Own& own);
    // The two description lines of an export, and their reading on import.
    static short saveDescription(std::ostream& des, const Own& own);
    static void readDescription(std::istream& des, Own& own);

    // The mining base's reader of class 22, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
