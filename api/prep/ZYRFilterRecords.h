// ZYRFilterRecords: the data-preparation settings (class 31, code "FRD")
// that copy into the output the rows of the input for which a search
// condition holds. The condition is the user's SQL as it would follow WHERE,
// kept exactly as written; it may span several lines, so both texts store it
// with its length in bytes.
#ifndef ZYR_API_PREP_ZYRFILTERRECORDS_H
#define ZYR_API_PREP_ZYRFILTERRECORDS_H

#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>

class ZYRFilterRecords : public ZYRProcessingMember<ZYRFilterRecords, std::string> {
public:
    using Own = std::string;
    static constexpr ZYR_MiningClass cvMiningClass = 31;
    static constexpr ZYR_MiningClass cvPatternClass = 31;
    static constexpr long cvInvalidObjectMsg = 4650;
    static constexpr long cvNotFoundMsg = 4650;
    static constexpr long cvCopyMsg = 4650;
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    static ZYRFilterRecords* pcvOriginalPtr;

    using ZYRProcessingMember::ZYRProcessingMember;

    // 4651 (-1) for an empty condition; blanks are a condition.
    static short checkParameters(const Own& condition);
    using ZYRProcessingSettings::checkParameters;

    // The counted form, or the text form in an export.
    static void saveOwn(std::ostream& out, const Own& condition, ZYRMiningBase* base);
    // The counted form, the text form or a plain line; 4703 (-3) when the
    // text holds fewer bytes than its count.
    static short readOwn(std::istream& in, Own& condition);
    // The old format has no text form; a short condition fails the stream.
    static short readOwnV1(std::istream& in, Own& condition);
    static void writeParameters(std::ostream& out, const Own& condition);
    static void printOwn(std::ostream& out, const Own& condition);

    // The mining base's reader of class 31, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
