// ZYRCalculateValues: the list of the function "CalculateValues", its check, its
// lines in the mining-base text and the parameter file (the same lines: the
// count, then each entry's values) and the printed form.
#include "api/prep/ZYRCalculateValues.h"

#include "api/prep/ZYRProcessingLines.h"

#include <cstdint>
#include <istream>
#include <ostream>

const char* const ZYRCalculateValues::cvFunctionName = "CalculateValues";
const char* const ZYRCalculateValues::cvKeyPrefix = "CVL";
ZYRCalculateValues* ZYRCalculateValues::pcvOriginalPtr = nullptr;

namespace {
const ZYRProcessingLoaderRegistration<ZYRCalculateValues> cvRegistration;
} // namespace

void ZYRCalculateValues::registerLoaders() {
    zyrRegisterProcessingLoader<ZYRCalculateValues>();
}

short ZYRCalculateValues::checkParameters(const Own& list) {
    if (list.empty())
        return assignException(pcvException, -1, 4531);
    for (const MathPairStruct& item : list) {
        if (item.expression.empty())
            return assignException(pcvException, -1, 4532);
        if (item.fieldName.empty())
            return assignException(pcvException, -1, 4692);
    }
    // Each value is one line of the texts; a line break would add lines.
    for (const MathPairStruct& item : list)
        if (refuseLineBreaks({&item.expression, &item.fieldName}) < 0)
            return -1;
    return 0;
}

void ZYRCalculateValues::saveOwn(std::ostream& out, const Own& list) {
    writeParameters(out, list);
}

// A count that promises more entries than the text holds ends at the first
// line that cannot be read; that entry stays, incomplete, for the check to
// refuse.
void ZYRCalculateValues::readOwn(std::istream& in, Own& list) {
    list.clear();
    const long count = zyrReadNumber(in);
    std::string line;
    for (long i = 0; i < count; ++i) {
        MathPairStruct item;
        bool complete = true;
        line.clear();
        complete = complete && zyrReadLine(in, item.expression);
        complete = complete && zyrReadLine(in, item.fieldName);
        list.push_back(item);
        if (!complete)
            break;
    }
}

void ZYRCalculateValues::writeParameters(std::ostream& out, const Own& list) {
    out << list.size() << '\n';
    for (const MathPairStruct& item : list) {
        out << item.expression << '\n';
        out << item.fieldName << '\n';
    }
}

void ZYRCalculateValues::printOwn(std::ostream& out, const Own& list) {
    out << ZYRProcessingSettings::label("# of (math., field name) pairs:") << list.size() << '\n';
    for (const MathPairStruct& item : list) {
        out << label("math expression:") << item.expression << '\n';
        out << label("new field name:") << item.fieldName << '\n';
    }
    out << '\n';
}
