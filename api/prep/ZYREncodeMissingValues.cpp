// ZYREncodeMissingValues: the list of the function "EncodeMissingValues", its check, its
// lines in the mining-base text and the parameter file (the same lines: the
// count, then each entry's values) and the printed form.
#include "api/prep/ZYREncodeMissingValues.h"

#include "api/prep/ZYRProcessingLines.h"

#include <cstdint>
#include <istream>
#include <ostream>

const char* const ZYREncodeMissingValues::cvFunctionName = "EncodeMissingValues";
const char* const ZYREncodeMissingValues::cvKeyPrefix = "EMV";
ZYREncodeMissingValues* ZYREncodeMissingValues::pcvOriginalPtr = nullptr;

namespace {
const ZYRProcessingLoaderRegistration<ZYREncodeMissingValues> cvRegistration;
} // namespace

void ZYREncodeMissingValues::registerLoaders() {
    zyrRegisterProcessingLoader<ZYREncodeMissingValues>();
}

short ZYREncodeMissingValues::checkParameters(const Own& list) {
    if (list.empty())
        return assignException(pcvException, -1, 4571);
    for (const EncodingStruct& item : list) {
        if (item.fieldName.empty())
            return assignException(pcvException, -1, 4693, "field to check");
        if (item.encodingValue.empty())
            return assignException(pcvException, -1, 4761);
        if (item.newFieldName.empty())
            return assignException(pcvException, -1, 4692);
    }
    // Each value is one line of the texts; a line break would add lines.
    for (const EncodingStruct& item : list)
        if (refuseLineBreaks({&item.fieldName, &item.encodingValue, &item.newFieldName}) < 0)
            return -1;
    return 0;
}

void ZYREncodeMissingValues::saveOwn(std::ostream& out, const Own& list) {
    writeParameters(out, list);
}

// A count that promises more entries than the text holds ends at the first
// line that cannot be read; that entry stays, incomplete, for the check to
// refuse.
void ZYREncodeMissingValues::readOwn(std::istream& in, Own& list) {
    list.clear();
    const long count = zyrReadNumber(in);
    std::string line;
    for (long i = 0; i < count; ++i) {
        EncodingStruct item;
        bool complete = true;
        line.clear();
        complete = complete && zyrReadLine(in, item.fieldName);
        complete = complete && zyrReadLine(in, item.encodingValue);
        complete = complete && zyrReadLine(in, item.newFieldName);
        list.push_back(item);
        if (!complete)
            break;
    }
}

void ZYREncodeMissingValues::writeParameters(std::ostream& out, const Own& list) {
    out << list.size() << '\n';
    for (const EncodingStruct& item : list) {
        out << item.fieldName << '\n';
        out << item.encodingValue << '\n';
        out << item.newFieldName << '\n';
    }
}

void ZYREncodeMissingValues::printOwn(std::ostream& out, const Own& list) {
    out << "# of (fld name, encoding value, \n"
        << "      new field name) triplets: " << list.size() << '\n';
    for (const EncodingStruct& item : list) {
        out << label("field name:") << item.fieldName << '\n';
        out << label("encoding value:") << item.encodingValue << '\n';
        out << label("new field name:") << item.newFieldName << '\n';
    }
    out << '\n';
}
