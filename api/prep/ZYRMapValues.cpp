// ZYRMapValues: the type and the six names of the function "MapValues",
// their check against the output, the setters of the mapping table and of
// the output, their lines in the mining-base text and the parameter file, the
// export description lines and the printed form.
#include "api/prep/ZYRMapValues.h"

#include "api/prep/ZYRProcessingLines.h"

#include <istream>
#include <ostream>

// The static functions here work on a parameter record passed in; ZYRProcessingMember holds that
// record and calls them from its constructors, save, load and update. writeParameters and readOwn
// share one line order and must change together. On import, readDescription may replace the
// mapping table's names before checkParameters decides whether the object is registered.
const char* const ZYRMapValues::cvFunctionName = "MapValues";
const char* const ZYRMapValues::cvKeyPrefix = "MVL";
const char* const ZYRMapValues::cvDescriptionKey = "#zyr-map-values-objects_v6";
ZYRMapValues* ZYRMapValues::pcvOriginalPtr = nullptr;

namespace {
using MVL = ZYRMapValues;
// Registers at static initialization; cvKeyPrefix, which it reads, is constant-initialized and so
// already set.
const ZYRProcessingLoaderRegistration<MVL> cvRegistration;
} // namespace

void MVL::registerLoaders() {
    zyrRegisterProcessingLoader<MVL>();
}

short MVL::checkParameters(const Own& own, const std::string& outputSchema,
                           const std::string& outputName, ZYR_OutputOption outputOption) {
    if (own.inputFieldName.empty())
        return assignException(pcvException, -1, 4693, "field to map");
    if (own.mappingSchema.empty())
        return assignException(pcvException, -1, 4686);
    if (own.mappingName.empty())
        return assignException(pcvException, -1, 4683);
    if (own.lookupFieldName.empty())
        return assignException(pcvException, -1, 4684);
    if (own.valueFieldName.empty())
        return assignException(pcvException, -1, 4685);
    // With option 1, output S.T against mapping table S.T is refused; with option 0, or as s.T, it
    // passes.
    if (outputSchema == own.mappingSchema && outputName == own.mappingName && outputOption == 1)
        return assignException(pcvException, -1, 4696);
    // Each name takes one line, so a break inside one would shift every later name in readOwn. An
    // empty newFieldName is accepted.
    return refuseLineBreaks({&own.inputFieldName, &own.mappingSchema, &own.mappingName,
                             &own.lookupFieldName, &own.valueFieldName, &own.newFieldName});
}

// The other names are checked along with the new table, so an empty lookupFieldName still gives
// 4684.
short MVL::setMappingData(ZYRData& data) {
    return setSecondTable(data, &Own::mappingSchema, &Own::mappingName);
}

short MVL::setOutputData(ZYRData& output) {
    return setCheckedOutputData(output);
}

void MVL::saveOwn(std::ostream& out, const Own& own) {
    writeParameters(out, own);
}

// Missing lines raise no error here: they leave 0 or empty names. A text ending after mappingName
// leaves lookupFieldName empty, which the later check refuses with 4684.
void MVL::readOwn(std::istream& in, Own& own) {
    own.valueMappingType = static_cast<ZYR_ValueMappingType>(zyrReadNumber(in));
    for (std::string* value : {&own.inputFieldName, &own.mappingSchema, &own.mappingName,
                               &own.lookupFieldName, &own.valueFieldName, &own.newFieldName})
        zyrReadLine(in, *value);
}

void MVL::writeParameters(std::ostream& out, const Own& own) {
    out << own.valueMappingType << '\n';
    for (const std::string* value : {&own.inputFieldName, &own.mappingSchema, &own.mappingName,
                                     &own.lookupFieldName, &own.valueFieldName, &own.newFieldName})
        out << *value << '\n';
}

// The pattern calls this only during an export, and a negative result becomes the result of save.
short MVL::saveDescription(std::ostream& des, const Own& own) {
    des << own.mappingSchema << '\n' << own.mappingName << '\n';
    return des.fail() ? assignException(pcvException, -3, 1004) : 0;
}

// Missing lines clear the names already read by readOwn, and the check then returns 4686.
void MVL::readDescription(std::istream& des, Own& own) {
    zyrReadLine(des, own.mappingSchema);
    zyrReadLine(des, own.mappingName);
}

void MVL::printOwn(std::ostream& out, const Own& own) {
    out << label("replace/copy type:") << own.valueMappingType << '\n'
        << label("input field name:") << own.inputFieldName << '\n'
        << label("mapping schema name:") << own.mappingSchema << '\n'
        << label("mapping data source:") << own.mappingName << '\n'
        << label("mapping table lookup field:") << own.lookupFieldName << '\n'
        << label("mapping table value field:") << own.valueFieldName << '\n'
        << label("new field name:") << own.newFieldName << '\n'
        << '\n';
}
