// ZYRJoinDataSources: the data-preparation settings (class 28, code "JDS")
// that join the input with a second table of the same database over pairs of
// fields (a field of the input, the field of the second table it equals).
#ifndef ZYR_API_PREP_ZYRJOINDATASOURCES_H
#define ZYR_API_PREP_ZYRJOINDATASOURCES_H

#include "api/prep/ZYRPairStructs.h"
#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>
#include <vector>

struct ZYRJoinParameters {
    std::string inputSchema2;
    std::string inputName2;
    std::vector<FieldPairStruct> fieldPairs;
};

class ZYRJoinDataSources : public ZYRProcessingMember<ZYRJoinDataSources, ZYRJoinParameters> {
public:
    using Own = ZYRJoinParameters;
    static constexpr ZYR_MiningClass cvMiningClass = 28;
    static constexpr ZYR_MiningClass cvPatternClass = 28;
    static constexpr long cvInvalidObjectMsg = 4620;
    static constexpr long cvNotFoundMsg = 4620;
    static constexpr long cvCopyMsg = 4620;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRJoinDataSources* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    // 4706, 4707, 4621, 4622, then 4696 when the output would replace the
    // second table (option 1, exact names); 1017 for a line break.
    static short checkParameters(const Own& own, const std::string& outputSchema,
                                 const std::string& outputName, ZYR_OutputOption outputOption);
    using ZYRProcessingSettings::checkParameters;

    // The second table from a data object over a database table of the
    // settings' server; a success is a change of the mining base.
    short setInput2Data(ZYRData& data);
    // The output, which may not replace the second table.
    short setOutputData(ZYRData& output) override;

    static void saveOwn(std::ostream& out, const Own& own);
    static void readOwn(std::istream& in, Own& own);
    static void writeParameters(std::ostream& out, const Own& own);
    static void printOwn(std::ostream& out, const Own& own);

    static void registerLoaders();
};

#endif
