// ZYRPivotFieldsToRecords: the two field lists and the pivoted field name of
// the function "PivotFieldsToRecords", their check, their lines (the same
// in the mining-base text and the parameter file) and the printed form.
#include "api/prep/ZYRPivotFieldsToRecords.h"

#include "api/prep/ZYRProcessingLines.h"

#include <istream>
#include <ostream>

const char* const ZYRPivotFieldsToRecords::cvFunctionName = "PivotFieldsToRecords";
const char* const ZYRPivotFieldsToRecords::cvKeyPrefix = "PIV";
ZYRPivotFieldsToRecords* ZYRPivotFieldsToRecords::pcvOriginalPtr = nullptr;

namespace {
using PIV = ZYRPivotFieldsToRecords;
constexpr long cvNoPivotFields = 4641;
constexpr long cvEmptyPivotField = 4642;
constexpr long cvNoFieldsToPivot = 4643;
constexpr long cvEmptyFieldToPivot = 4644;
constexpr long cvNoPivotedField = 4645;

const ZYRProcessingLoaderRegistration<PIV> cvRegistration;

// A count, then that many names; a count beyond the text ends at the first
// line that cannot be read, which stays as an empty name.
void readNames(std::istream& in, std::vector<std::string>& names) {
    names.clear();
    const long count = zyrReadNumber(in);
    for (long i = 0; i < count; ++i) {
        std::string name;
        const bool read = zyrReadLine(in, name);
        names.push_back(name);
        if (!read)
            break;
    }
}

void writeNames(std::ostream& out, const std::vector<std::string>& names) {
    out << names.size() << '\n';
    for (const std::string& name : names)
        out << name << '\n';
}

void printNames(std::ostream& out, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        out << name << '\n' << ZYRProcessingSettings::label("");
    out << '\n';
}
} // namespace

void PIV::registerLoaders() {
    zyrRegisterProcessingLoader<PIV>();
}

short PIV::checkParameters(const Own& own) {
    if (own.pivotFields.empty())
        return assignException(pcvException, -1, cvNoPivotFields);
    for (const std::string& name : own.pivotFields)
        if (name.empty())
            return assignException(pcvException, -1, cvEmptyPivotField);
    if (own.fieldsToPivot.empty())
        return assignException(pcvException, -1, cvNoFieldsToPivot);
    for (const std::string& name : own.fieldsToPivot)
        if (name.empty())
            return assignException(pcvException, -1, cvEmptyFieldToPivot);
    if (own.pivotedField.empty())
        return assignException(pcvException, -1, cvNoPivotedField);
    // Each name is one line of the texts; a line break would add lines.
    for (const auto* list : {&own.pivotFields, &own.fieldsToPivot})
        for (const std::string& name : *list)
            if (refuseLineBreaks({&name}) < 0)
                return -1;
    return refuseLineBreaks({&own.pivotedField});
}

void PIV::saveOwn(std::ostream& out, const Own& own) {
    writeParameters(out, own);
}

void PIV::readOwn(std::istream& in, Own& own) {
    readNames(in, own.pivotFields);
    readNames(in, own.fieldsToPivot);
    zyrReadLine(in, own.pivotedField);
}

void PIV::writeParameters(std::ostream& out, const Own& own) {
    writeNames(out, own.pivotFields);
    writeNames(out, own.fieldsToPivot);
    out << own.pivotedField << '\n';
}

void PIV::printOwn(std::ostream& out, const Own& own) {
    out << label("# of pivot field names:") << own.pivotFields.size() << '\n'
        << label("pivot field names:");
    printNames(out, own.pivotFields);
    out << label("# of field names to pivot:") << own.fieldsToPivot.size() << '\n'
        << label("field names to pivot:");
    printNames(out, own.fieldsToPivot);
    out << label("Pivoted field name:") << own.pivotedField << '\n' << '\n';
}
