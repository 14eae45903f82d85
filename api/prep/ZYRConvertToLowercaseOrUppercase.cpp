// ZYRConvertToLowercaseOrUppercase: the list of the function "ConvertToLowercaseOrUppercase", its
// check, its lines in the mining-base text and the parameter file (the same lines: the count, then
// each entry's values) and the printed form.
#include "api/prep/ZYRConvertToLowercaseOrUppercase.h"

#include "api/prep/ZYRProcessingLines.h"

#include <cstdint>
#include <istream>
#include <ostream>

const char* const ZYRConvertToLowercaseOrUppercase::cvFunctionName =
    "ConvertToLowercaseOrUppercase";
const char* const ZYRConvertToLowercaseOrUppercase::cvKeyPrefix = "CLU";
ZYRConvertToLowercaseOrUppercase* ZYRConvertToLowercaseOrUppercase::pcvOriginalPtr = nullptr;

namespace {
const ZYRProcessingLoaderRegistration<ZYRConvertToLowercaseOrUppercase> cvRegistration;
} // namespace

void ZYRConvertToLowercaseOrUppercase::registerLoaders() {
    zyrRegisterProcessingLoader<ZYRConvertToLowercaseOrUppercase>();
}

short ZYRConvertToLowercaseOrUppercase::checkParameters(const Own& list) {
    if (list.empty())
        return assignException(pcvException, -1, 4631);
    for (const CastingStruct& item : list) {
        if (item.fieldName.empty())
            return assignException(pcvException, -1, 4693, "field to convert");
        if (item.newFieldName.empty())
            return assignException(pcvException, -1, 4692);
    }
    // Each value is one line of the texts; a line break would add lines.
    for (const CastingStruct& item : list)
        if (refuseLineBreaks({&item.fieldName, &item.newFieldName}) < 0)
            return -1;
    return 0;
}

void ZYRConvertToLowercaseOrUppercase::saveOwn(std::ostream& out, const Own& list) {
    writeParameters(out, list);
}

// A count that promises more entries than the text holds ends at the first
// line that cannot be read; that entry stays, incomplete, for the check to
// refuse.
void ZYRConvertToLowercaseOrUppercase::readOwn(std::istream& in, Own& list) {
    list.clear();
    const long count = zyrReadNumber(in);
    std::string line;
    for (long i = 0; i < count; ++i) {
        CastingStruct item;
        bool complete = true;
        line.clear();
        complete = complete && zyrReadLine(in, item.fieldName);
        complete = complete && zyrReadLine(in, line);
        item.upperCaseFlag = static_cast<int32_t>(zyrLeadingNumber(line));
        complete = complete && zyrReadLine(in, item.newFieldName);
        list.push_back(item);
        if (!complete)
            break;
    }
}

void ZYRConvertToLowercaseOrUppercase::writeParameters(std::ostream& out, const Own& list) {
    out << list.size() << '\n';
    for (const CastingStruct& item : list) {
        out << item.fieldName << '\n';
        out << item.upperCaseFlag << '\n';
        out << item.newFieldName << '\n';
    }
}

void ZYRConvertToLowercaseOrUppercase::printOwn(std::ostream& out, const Own& list) {
    out << "# of (fld name, upper case flag,\n"
        << "      new field name) triplets: " << list.size() << '\n';
    for (const CastingStruct& item : list) {
        out << label("field name:") << item.fieldName << '\n';
        out << label("upper case flag:") << item.upperCaseFlag << '\n';
        out << label("new field name:") << item.newFieldName << '\n';
    }
    out << '\n';
}
