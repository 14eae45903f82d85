// ZYREncodeNonvalidValues: the six values of the function
// "EncodeNonvalidValues", their check against the output, the setters of the
// expected-values table and of the output, their lines (the same in the
// mining-base text and the parameter file), the export description lines and
// the printed form.
#include "api/prep/ZYREncodeNonvalidValues.h"

#include "api/prep/ZYRProcessingLines.h"

#include <istream>
#include <ostream>

const char* const ZYREncodeNonvalidValues::cvFunctionName = "EncodeNonvalidValues";
const char* const ZYREncodeNonvalidValues::cvKeyPrefix = "ENV";
const char* const ZYREncodeNonvalidValues::cvDescriptionKey =
    "#zyr-encode-nonvalid-values-objects_v6";
ZYREncodeNonvalidValues* ZYREncodeNonvalidValues::pcvOriginalPtr = nullptr;

namespace {
using ENV = ZYREncodeNonvalidValues;
constexpr long cvNoExpectedName = 4582;
constexpr long cvNoExpectedField = 4583;
constexpr long cvNoExpectedSchema = 4584;
constexpr long cvNoInputField = 4693;
constexpr long cvSameAsOutput = 4696;
constexpr long cvNoEncodingValue = 4761;

const ZYRProcessingLoaderRegistration<ENV> cvRegistration;
} // namespace

void ENV::registerLoaders() {
    zyrRegisterProcessingLoader<ENV>();
}

short ENV::checkParameters(const Own& own, const std::string& outputSchema,
                           const std::string& outputName, ZYR_OutputOption outputOption) {
    if (own.inputField.empty())
        return assignException(pcvException, -1, cvNoInputField, "field to check");
    if (own.expectedSchema.empty())
        return assignException(pcvException, -1, cvNoExpectedSchema);
    if (own.expectedName.empty())
        return assignException(pcvException, -1, cvNoExpectedName);
    if (own.expectedField.empty())
        return assignException(pcvException, -1, cvNoExpectedField);
    if (own.encodingValue.empty())
        return assignException(pcvException, -1, cvNoEncodingValue);
    if (outputSchema == own.expectedSchema && outputName == own.expectedName && outputOption == 1)
        return assignException(pcvException, -1, cvSameAsOutput);
    return refuseLineBreaks({&own.inputField, &own.expectedSchema, &own.expectedName,
                             &own.expectedField, &own.encodingValue, &own.newField});
}

short ENV::setExpectedValuesData(ZYRData& expected) {
    return setSecondTable(expected, &Own::expectedSchema, &Own::expectedName);
}

short ENV::setOutputData(ZYRData& output) {
    return setCheckedOutputData(output);
}

void ENV::saveOwn(std::ostream& out, const Own& own) {
    writeParameters(out, own);
}

void ENV::readOwn(std::istream& in, Own& own) {
    for (std::string* value : {&own.inputField, &own.expectedSchema, &own.expectedName,
                               &own.expectedField, &own.encodingValue, &own.newField})
        zyrReadLine(in, *value);
}

void ENV::writeParameters(std::ostream& out, const Own& own) {
    out << own.inputField << '\n'
        << own.expectedSchema << '\n'
        << own.expectedName << '\n'
        << own.expectedField << '\n'
        << own.encodingValue << '\n'
        << own.newField << '\n';
}

short ENV::saveDescription(std::ostream& des, const Own& own) {
    des << own.expectedSchema << '\n' << own.expectedName << '\n';
    return des.fail() ? assignException(pcvException, -3, 1004) : 0;
}

void ENV::readDescription(std::istream& des, Own& own) {
    zyrReadLine(des, own.expectedSchema);
    zyrReadLine(des, own.expectedName);
}

void ENV::printOwn(std::ostream& out, const Own& own) {
    out << label("input field name:") << own.inputField << '\n'
        << label("expected values schema:") << own.expectedSchema << '\n'
        << label("expected values data source:") << own.expectedName << '\n'
        << label("expected values field:") << own.expectedField << '\n'
        << label("encoding value:") << own.encodingValue << '\n'
        << label("new field name:") << own.newField << '\n'
        << '\n';
}
