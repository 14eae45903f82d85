// ZYREncodeMissingValues: the data-preparation settings (class 23, code
// "EMV") that adds, for each (field, encoding value, new field name) triplet,
// a column holding the field's value, or the encoding value where the field
// has none. Encoding values are data, written as they stand.
#ifndef ZYR_API_PREP_ENCODEMISSINGVALUES_H
#define ZYR_API_PREP_ENCODEMISSINGVALUES_H

#include "api/prep/ZYRPairStructs.h"
#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZYREncodeMissingValues
    : public ZYRProcessingMember<ZYREncodeMissingValues, std::vector<EncodingStruct>> {
public:
    using Own = std::vector<EncodingStruct>;
    static constexpr ZYR_MiningClass cvMiningClass = 23;
    static constexpr ZYR_MiningClass cvPatternClass = 23;
    static constexpr long cvInvalidObjectMsg = 4570;
    static constexpr long cvNotFoundMsg = 4570;
    static constexpr long cvCopyMsg = 4570;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYREncodeMissingValues* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    static short checkParameters(const Own& list);
    using ZYRProcessingSettings::checkParameters;

    static void saveOwn(std::ostream& out, const Own& list);
    static void readOwn(std::istream& in, Own& list);
    static void writeParameters(std::ostream& out, const Own& list);
    static void printOwn(std::ostream& out, const Own& list);

    // The mining base's reader of class 23, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
