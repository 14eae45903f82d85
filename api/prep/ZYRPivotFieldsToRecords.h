// ZYRPivotFieldsToRecords: the data-preparation settings (class 30, code
// "PIV") that turn columns into rows: for every input row and every field to
// pivot, one output row holding the pivot fields and that field's value,
// under the pivoted field name.
#ifndef ZYR_API_PREP_ZYRPIVOTFIELDSTORECORDS_H
#define ZYR_API_PREP_ZYRPIVOTFIELDSTORECORDS_H

#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>
#include <vector>

// The three parameters, in their order.
struct ZYRPivotParameters {
    std::vector<std::string> pivotFields;
    std::vector<std::string> fieldsToPivot;
    std::string pivotedField;
};

class ZYRPivotFieldsToRecords
    : public ZYRProcessingMember<ZYRPivotFieldsToRecords, ZYRPivotParameters> {
public:
    using Own = ZYRPivotParameters;
    static constexpr ZYR_MiningClass cvMiningClass = 30;
    static constexpr ZYR_MiningClass cvPatternClass = 30;
    static constexpr long cvInvalidObjectMsg = 4640;
    static constexpr long cvNotFoundMsg = 4640;
    static constexpr long cvCopyMsg = 4640;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRPivotFieldsToRecords* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    // 4641 to 4645 (-1) in the order of the parameters; 1017 (-1) for a
    // name with a line break.
    static short checkParameters(const Own& own);
    using ZYRProcessingSettings::checkParameters;

    static void saveOwn(std::ostream& out, const Own& own);
    static void readOwn(std::istream& in, Own& own);
    static void writeParameters(std::ostream& out, const Own& own);
    static void printOwn(std::ostream& out, const Own& own);

    // The mining base's reader of class 30, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
