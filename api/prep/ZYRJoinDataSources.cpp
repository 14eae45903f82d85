// ZYRJoinDataSources: the second table and the field pairs of the function
// "JoinDataSources", their check against the output, the setters of the
// second table and of the output, their lines (the same in the mining-base
// text and the parameter file) and the printed form.
#include "api/prep/ZYRJoinDataSources.h"

#include "api/prep/ZYRProcessingLines.h"

#include <istream>
#include <ostream>

const char* const ZYRJoinDataSources::cvFunctionName = "JoinDataSources";
const char* const ZYRJoinDataSources::cvKeyPrefix = "JDS";
ZYRJoinDataSources* ZYRJoinDataSources::pcvOriginalPtr = nullptr;

namespace {
using JDS = ZYRJoinDataSources;
const ZYRProcessingLoaderRegistration<JDS> cvRegistration;
} // namespace

void JDS::registerLoaders() {
    zyrRegisterProcessingLoader<JDS>();
}

short JDS::checkParameters(const Own& own, const std::string& outputSchema,
                           const std::string& outputName, ZYR_OutputOption outputOption) {
    if (own.inputSchema2.empty())
        return assignException(pcvException, -1, 4706);
    if (own.inputName2.empty())
        return assignException(pcvException, -1, 4707);
    if (own.fieldPairs.empty())
        return assignException(pcvException, -1, 4621);
    for (const FieldPairStruct& pair : own.fieldPairs)
        if (pair.firstField.empty() || pair.secondField.empty())
            return assignException(pcvException, -1, 4622);
    if (outputSchema == own.inputSchema2 && outputName == own.inputName2 && outputOption == 1)
        return assignException(pcvException, -1, 4696);
    if (refuseLineBreaks({&own.inputSchema2, &own.inputName2}) < 0)
        return -1;
    for (const FieldPairStruct& pair : own.fieldPairs)
        if (refuseLineBreaks({&pair.firstField, &pair.secondField}) < 0)
            return -1;
    return 0;
}

short JDS::setInput2Data(ZYRData& data) {
    return setSecondTable(data, &Own::inputSchema2, &Own::inputName2);
}

short JDS::setOutputData(ZYRData& output) {
    return setCheckedOutputData(output);
}

void JDS::saveOwn(std::ostream& out, const Own& own) {
    writeParameters(out, own);
}

// A count beyond the text ends at the first missing line; that pair stays,
// incomplete, for the check to refuse.
void JDS::readOwn(std::istream& in, Own& own) {
    zyrReadLine(in, own.inputSchema2);
    zyrReadLine(in, own.inputName2);
    own.fieldPairs.clear();
    const long count = zyrReadNumber(in);
    for (long i = 0; i < count; ++i) {
        FieldPairStruct pair;
        const bool complete = zyrReadLine(in, pair.firstField) && zyrReadLine(in, pair.secondField);
        own.fieldPairs.push_back(pair);
        if (!complete)
            break;
    }
}

void JDS::writeParameters(std::ostream& out, const Own& own) {
    out << own.inputSchema2 << '\n' << own.inputName2 << '\n' << own.fieldPairs.size() << '\n';
    for (const FieldPairStruct& pair : own.fieldPairs)
        out << pair.firstField << '\n' << pair.secondField << '\n';
}

void JDS::printOwn(std::ostream& out, const Own& own) {
    out << label("input schema name 2:") << own.inputSchema2 << '\n';
    out << label("input data SRC name 2:") << own.inputName2 << '\n';
    out << label("number of field pairs:") << own.fieldPairs.size() << '\n';
    for (const FieldPairStruct& pair : own.fieldPairs) {
        out << label("table 1 field name:") << pair.firstField << '\n';
        out << label("table 2 field name:") << pair.secondField << '\n';
    }
    out << '\n';
}
