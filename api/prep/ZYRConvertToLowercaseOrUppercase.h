// ZYRConvertToLowercaseOrUppercase: the data-preparation settings (class 29, code
// "CLU") that adds, for each (field, upper-case flag, new field name) triplet,
// a column holding the field's value in upper case (flag not 0) or lower
// case (flag 0). Flags keep their sign.
#ifndef ZYR_API_PREP_CONVERTTOLOWERCASEORUPPERCASE_H
#define ZYR_API_PREP_CONVERTTOLOWERCASEORUPPERCASE_H

#include "api/prep/ZYRPairStructs.h"
#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZYRConvertToLowercaseOrUppercase
    : public ZYRProcessingMember<ZYRConvertToLowercaseOrUppercase, std::vector<CastingStruct>> {
public:
    using Own = std::vector<CastingStruct>;
    static constexpr ZYR_MiningClass cvMiningClass = 29;
    static constexpr ZYR_MiningClass cvPatternClass = 29;
    static constexpr long cvInvalidObjectMsg = 4630;
    static constexpr long cvNotFoundMsg = 4630;
    static constexpr long cvCopyMsg = 4630;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRConvertToLowercaseOrUppercase* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    static short checkParameters(const Own& list);
    using ZYRProcessingSettings::checkParameters;

    static void saveOwn(std::ostream& out, const Own& list);
    static void readOwn(std::istream& in, Own& list);
    static void writeParameters(std::ostream& out, const Own& list);
    static void printOwn(std::ostream& out, const Own& list);

    // The mining base's reader of class 29, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
