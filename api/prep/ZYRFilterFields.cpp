// ZYRFilterFields: the flag and the field list of the function
// "FilterFields", their check, their lines (the same in the mining-base text
// and the parameter file) and the printed form.
#include "api/prep/ZYRFilterFields.h"

#include "api/prep/ZYRProcessingLines.h"

#include <istream>
#include <ostream>

const char* const ZYRFilterFields::cvFunctionName = "FilterFields";
const char* const ZYRFilterFields::cvKeyPrefix = "FFD";
ZYRFilterFields* ZYRFilterFields::pcvOriginalPtr = nullptr;

namespace {
using FFD = ZYRFilterFields;
const ZYRProcessingLoaderRegistration<FFD> cvRegistration;
} // namespace

void FFD::registerLoaders() {
    zyrRegisterProcessingLoader<FFD>();
}

short FFD::checkParameters(const Own& own) {
    if (own.fieldNames.empty())
        return assignException(pcvException, -1, 4511);
    for (const std::string& name : own.fieldNames)
        if (name.empty())
            return assignException(pcvException, -1, 4512);
    for (const std::string& name : own.fieldNames)
        if (refuseLineBreaks({&name}) < 0)
            return -1;
    return 0;
}

void FFD::saveOwn(std::ostream& out, const Own& own) {
    writeParameters(out, own);
}

// A count beyond the text ends at the first missing line, kept as an empty
// name for the check to refuse.
void FFD::readOwn(std::istream& in, Own& own) {
    own.keepFieldType = static_cast<ZYR_KeepFieldType>(zyrReadNumber(in));
    own.fieldNames.clear();
    const long count = zyrReadNumber(in);
    std::string line;
    for (long i = 0; i < count; ++i) {
        const bool read = zyrReadLine(in, line);
        own.fieldNames.push_back(line);
        if (!read)
            break;
    }
}

void FFD::writeParameters(std::ostream& out, const Own& own) {
    out << own.keepFieldType << '\n' << own.fieldNames.size() << '\n';
    for (const std::string& name : own.fieldNames)
        out << name << '\n';
}

void FFD::printOwn(std::ostream& out, const Own& own) {
    out << label("keep/omit flag:") << own.keepFieldType << '\n';
    out << label("number of fields:") << own.fieldNames.size() << '\n';
    out << label("field names:");
    for (const std::string& name : own.fieldNames)
        out << name << '\n' << label("");
    out << '\n';
}
