// ZYRDiscardRecordsWithMissingValues: the field list of the function
// "DiscardRecordsWithMissingValues", its check, its lines in the mining-base
// text, the parameter file and the printed form.
#include "api/prep/ZYRDiscardRecordsWithMissingValues.h"

#include <cstdlib>
#include <istream>
#include <ostream>

const char* const ZYRDiscardRecordsWithMissingValues::cvFunctionName =
    "DiscardRecordsWithMissingValues";
const char* const ZYRDiscardRecordsWithMissingValues::cvKeyPrefix = "DRN";
ZYRDiscardRecordsWithMissingValues* ZYRDiscardRecordsWithMissingValues::pcvOriginalPtr = nullptr;

namespace {
using DRN = ZYRDiscardRecordsWithMissingValues;
constexpr long cvNoFields = 4551;
constexpr long cvEmptyField = 4552;

const ZYRProcessingLoaderRegistration<DRN> cvRegistration;
} // namespace

void DRN::registerLoaders() {
    zyrRegisterProcessingLoader<DRN>();
}

DRN::ZYRDiscardRecordsWithMissingValues(short& rc, const std::string& name, ZYRMiningBase* base,
                                        ZYRData& input, const std::string& database,
                                        const std::string& tableSpace, ZYR_OutputType outputType,
                                        ZYRData& output, ZYR_OutputOption outputOption,
                                        const std::string& comment, const Own& fieldNames)
    : ZYRProcessingMember(rc, name, base, input, database, tableSpace, outputType, output,
                          outputOption, comment, fieldNames) {}

DRN::ZYRDiscardRecordsWithMissingValues(short& rc, const std::string& name, ZYRMiningBase* base,
                                        const std::string& server, const std::string& database,
                                        const std::string& tableSpace,
                                        const std::string& inputSchema,
                                        const std::string& inputName, ZYR_OutputType outputType,
                                        ZYRData& output, ZYR_OutputOption outputOption,
                                        const std::string& comment, const Own& fieldNames)
    : ZYRProcessingMember(rc, name, base, server, database, tableSpace, inputSchema, inputName,
                          outputType, output, outputOption, comment, fieldNames) {}

DRN::ZYRDiscardRecordsWithMissingValues(short& rc, const std::string& name, ZYRMiningBase* base,
                                        ZYRData& input, const std::string& database,
                                        const std::string& tableSpace, ZYR_OutputType outputType,
                                        const std::string& outputSchema,
                                        const std::string& outputName,
                                        ZYR_OutputOption outputOption, const std::string& comment,
                                        const Own& fieldNames)
    : ZYRProcessingMember(rc, name, base, input, database, tableSpace, outputType, outputSchema,
                          outputName, outputOption, comment, fieldNames) {}

DRN::ZYRDiscardRecordsWithMissingValues(
    short& rc, const std::string& name, ZYRMiningBase* base, const std::string& server,
    const std::string& database, const std::string& tableSpace, const std::string& inputSchema,
    const std::string& inputName, ZYR_OutputType outputType, const std::string& outputSchema,
    const std::string& outputName, ZYR_OutputOption outputOption, const std::string& comment,
    const Own& fieldNames)
    : ZYRProcessingMember(rc, name, base, server, database, tableSpace, inputSchema, inputName,
                          outputType, outputSchema, outputName, outputOption, comment, fieldNames) {
}

DRN::ZYRDiscardRecordsWithMissingValues(short& rc, ZYRMiningBase* base, std::istream& in)
    : ZYRProcessingMember(rc, base, in) {}

short DRN::createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        ZYR_OutputType outputType, ZYRData& output, ZYR_OutputOption outputOption,
                        const std::string& comment, const Own& fieldNames, DRN*& out) {
    return Pattern::createObject(out, name, base, input, database, tableSpace, outputType, output,
                                 outputOption, comment, fieldNames);
}

short DRN::createObject(const std::string& name, ZYRMiningBase* base, const std::string& server,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& inputSchema, const std::string& inputName,
                        ZYR_OutputType outputType, ZYRData& output, ZYR_OutputOption outputOption,
                        const std::string& comment, const Own& fieldNames, DRN*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, inputSchema,
                                 inputName, outputType, output, outputOption, comment, fieldNames);
}

short DRN::createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        ZYR_OutputType outputType, const std::string& outputSchema,
                        const std::string& outputName, ZYR_OutputOption outputOption,
                        const std::string& comment, const Own& fieldNames, DRN*& out) {
    return Pattern::createObject(out, name, base, input, database, tableSpace, outputType,
                                 outputSchema, outputName, outputOption, comment, fieldNames);
}

short DRN::createObject(const std::string& name, ZYRMiningBase* base, const std::string& server,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& inputSchema, const std::string& inputName,
                        ZYR_OutputType outputType, const std::string& outputSchema,
                        const std::string& outputName, ZYR_OutputOption outputOption,
                        const std::string& comment, const Own& fieldNames, DRN*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, inputSchema,
                                 inputName, outputType, outputSchema, outputName, outputOption,
                                 comment, fieldNames);
}

short DRN::checkParameters(const Own& fieldNames) {
    if (fieldNames.empty())
        return assignException(pcvException, -1, cvNoFields);
    for (const std::string& name : fieldNames)
        if (name.empty())
            return assignException(pcvException, -1, cvEmptyField);
    // Each name is one line of the texts; a line break would add lines.
    for (const std::string& name : fieldNames)
        if (refuseLineBreaks({&name}) < 0)
            return -1;
    return 0;
}

void DRN::saveOwn(std::ostream& out, const Own& fieldNames) {
    writeParameters(out, fieldNames);
}

// A count that promises more lines than the text holds ends at the first
// line that cannot be read; that line counts as one empty name, which the
// check refuses.
void DRN::readOwn(std::istream& in, Own& fieldNames) {
    fieldNames.clear();
    std::string line;
    std::getline(in, line);
    const long count = std::strtol(line.c_str(), nullptr, 10);
    for (long i = 0; i < count; ++i) {
        if (!std::getline(in, line)) {
            fieldNames.emplace_back();
            break;
        }
        fieldNames.push_back(line);
    }
}

void DRN::writeParameters(std::ostream& out, const Own& fieldNames) {
    out << fieldNames.size() << '\n';
    for (const std::string& name : fieldNames)
        out << name << '\n';
}

void DRN::printOwn(std::ostream& out, const Own& fieldNames) {
    out << label("number of fields:") << fieldNames.size() << '\n';
    out << label("field names:");
    for (const std::string& name : fieldNames)
        out << name << '\n' << label("");
    out << '\n';
}
