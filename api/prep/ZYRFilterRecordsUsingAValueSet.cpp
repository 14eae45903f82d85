// ZYRFilterRecordsUsingAValueSet: the flag and the four names of the
// function "FilterRecordsUsingAValueSet", their check against the output,
// the setters of the matching values and of the output, their lines in the
// mining-base text and the parameter file, the export description lines and
// the printed form.
#include "api/prep/ZYRFilterRecordsUsingAValueSet.h"

#include "api/prep/ZYRProcessingLines.h"

#include <istream>
#include <ostream>

// Checks, writes, reads and prints one flag and four names that travel together in a single
// parameter struct. The five-line layout of writeParameters also serves saveOwn, and readOwn takes
// the lines back in that order, so writer and reader must change together. An export adds a
// description of two lines with the schema and name of the matching values, and readDescription
// replaces just these two members. The readers store what they find; empty names are refused in
// checkParameters.
const char* const ZYRFilterRecordsUsingAValueSet::cvFunctionName = "FilterRecordsUsingAValueSet";
const char* const ZYRFilterRecordsUsingAValueSet::cvKeyPrefix = "FRU";
const char* const ZYRFilterRecordsUsingAValueSet::cvDescriptionKey =
    "#zyr-filter-records-using-a-value-set-objects_v6";
ZYRFilterRecordsUsingAValueSet* ZYRFilterRecordsUsingAValueSet::pcvOriginalPtr = nullptr;

namespace {
using FRU = ZYRFilterRecordsUsingAValueSet;
const ZYRProcessingLoaderRegistration<FRU> cvRegistration;
} // namespace

void FRU::registerLoaders() {
    zyrRegisterProcessingLoader<FRU>();
}

// The first fault decides the code, so the order of the tests is part of the behaviour: with both
// the schema and the field of the matching values empty, 4593 is reported and not 4592. The flag
// is not tested.
short FRU::checkParameters(const Own& own, const std::string& outputSchema,
                           const std::string& outputName, ZYR_OutputOption outputOption) {
    if (own.inputFieldName.empty())
        return assignException(pcvException, -1, 4693, "field to filter");
    if (own.matchingValuesSchema.empty())
        return assignException(pcvException, -1, 4593);
    if (own.matchingValuesName.empty())
        return assignException(pcvException, -1, 4591);
    if (own.matchingValuesField.empty())
        return assignException(pcvException, -1, 4592);
    // Schema, name and option must all agree for a refusal: output S.T with option 1 over matching
    // values S.T gives 4696, with another option it passes. Empty matching names have been refused
    // above, so two empty names never count as the same table here.
    if (outputSchema == own.matchingValuesSchema && outputName == own.matchingValuesName &&
        outputOption == 1)
        return assignException(pcvException, -1, 4696);
    // A line break inside a name would shift the lines that readOwn assigns by position.
    return refuseLineBreaks({&own.inputFieldName, &own.matchingValuesSchema,
                             &own.matchingValuesName, &own.matchingValuesField});
}

short FRU::setMatchingValuesData(ZYRData& data) {
    return setSecondTable(data, &Own::matchingValuesSchema, &Own::matchingValuesName);
}

short FRU::setOutputData(ZYRData& output) {
    return setCheckedOutputData(output);
}

void FRU::saveOwn(std::ostream& out, const Own& own) {
    writeParameters(out, own);
}

void FRU::readOwn(std::istream& in, Own& own) {
    own.keepRecordType = static_cast<ZYR_KeepRecordType>(zyrReadNumber(in));
    // The order of this list is the layout of the text, since the lines carry no labels.
    for (std::string* value : {&own.inputFieldName, &own.matchingValuesSchema,
                               &own.matchingValuesName, &own.matchingValuesField})
        zyrReadLine(in, *value);
}

void FRU::writeParameters(std::ostream& out, const Own& own) {
    out << own.keepRecordType << '\n'
        << own.inputFieldName << '\n'
        << own.matchingValuesSchema << '\n'
        << own.matchingValuesName << '\n'
        << own.matchingValuesField << '\n';
}

short FRU::saveDescription(std::ostream& des, const Own& own) {
    des << own.matchingValuesSchema << '\n' << own.matchingValuesName << '\n';
    // A failed stream stays failed, so one test after both lines also catches an error in the
    // first.
    return des.fail() ? assignException(pcvException, -3, 1004) : 0;
}

void FRU::readDescription(std::istream& des, Own& own) {
    // The flag and the two field names keep their values, as the description holds only where the
    // table is.
    zyrReadLine(des, own.matchingValuesSchema);
    zyrReadLine(des, own.matchingValuesName);
}

void FRU::printOwn(std::ostream& out, const Own& own) {
    out << label("keep/omit flag:") << own.keepRecordType << '\n'
        << label("input field name:") << own.inputFieldName << '\n'
        << label("matching values schema:") << own.matchingValuesSchema << '\n'
        << label("matching values data source:") << own.matchingValuesName << '\n'
        << label("matching values field:") << own.matchingValuesField << '\n'
        << '\n';
}
