// ZYRCleanUpDataSources: the tables and views of the function
// "CleanUpDataSources", their check, their lines (the same in the
// mining-base text and the parameter file) and the printed form.
#include "api/prep/ZYRCleanUpDataSources.h"

#include "api/prep/ZYRProcessingLines.h"

#include <cstdint>
#include <istream>
#include <ostream>

const char* const ZYRCleanUpDataSources::cvFunctionName = "CleanUpDataSources";
const char* const ZYRCleanUpDataSources::cvKeyPrefix = "CDS";
ZYRCleanUpDataSources* ZYRCleanUpDataSources::pcvOriginalPtr = nullptr;

namespace {
constexpr long cvNotSupported = 4719;
const ZYRProcessingLoaderRegistration<ZYRCleanUpDataSources> cvRegistration;
} // namespace

void ZYRCleanUpDataSources::registerLoaders() {
    zyrRegisterProcessingLoader<ZYRCleanUpDataSources>();
}

ZYRCleanUpDataSources::ZYRCleanUpDataSources(short& rc, const std::string& name,
                                             ZYRMiningBase* base, const std::string& server,
                                             const std::string& database,
                                             const std::string& tableSpace, const Own& triplets)
    : ZYRProcessingMember(WithoutDataObjects(), rc, name, base, server, database, tableSpace,
                          triplets) {}

ZYRCleanUpDataSources::ZYRCleanUpDataSources(short& rc, ZYRMiningBase* base, std::istream& in)
    : ZYRProcessingMember(rc, base, in) {}

short ZYRCleanUpDataSources::createObject(const std::string& name, ZYRMiningBase* base,
                                          const std::string& server, const std::string& database,
                                          const std::string& tableSpace, const Own& triplets,
                                          ZYRCleanUpDataSources*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, triplets);
}

// A loaded object that warned is as usable as any other: every state that
// is not negative is accepted.
short ZYRCleanUpDataSources::get(std::string& name, ZYRMiningBase*& base, std::string& server,
                                 std::string& database, std::string& tableSpace,
                                 Own& triplets) const {
    std::string inputSchema, inputName, outputSchema, outputName, comment;
    ZYR_OutputType outputType = 0;
    ZYR_OutputOption outputOption = 0;
    return ZYRProcessingMember::get(name, base, server, database, tableSpace, inputSchema,
                                    inputName, outputType, outputSchema, outputName, outputOption,
                                    comment, triplets);
}

short ZYRCleanUpDataSources::update(const std::string& name, const std::string& server,
                                    const std::string& database, const std::string& tableSpace,
                                    const Own& triplets) {
    return ZYRProcessingMember::update(name, server, database, tableSpace, "", "", 1, "", "", 0, "",
                                       triplets);
}

short ZYRCleanUpDataSources::setInputData(ZYRData&) {
    return assignException(pcvException, -2, cvNotSupported);
}

short ZYRCleanUpDataSources::setOutputData(ZYRData&) {
    return assignException(pcvException, -2, cvNotSupported);
}

short ZYRCleanUpDataSources::getOutputData(const std::string&, ZYRData*& data, ZYR_DataUseMode) {
    data = nullptr;
    return assignException(pcvException, -2, cvNotSupported);
}

namespace {
constexpr long cvNoSources = 4521;
constexpr long cvNoSourceName = 4522;
constexpr long cvNoSchema = 4523;
constexpr long cvBadType = 4708;
} // namespace

short ZYRCleanUpDataSources::checkParameters(const Own& triplets) {
    if (triplets.empty())
        return assignException(pcvException, -1, cvNoSources);
    for (const CleanupPairStruct& item : triplets) {
        if (item.outputType != 0 && item.outputType != 1)
            return assignException(pcvException, -1, cvBadType, std::to_string(item.outputType));
        if (item.schemaName.empty())
            return assignException(pcvException, -1, cvNoSchema);
        if (item.dataSourceName.empty())
            return assignException(pcvException, -1, cvNoSourceName);
    }
    // Each name is one line of the texts; a line break would add lines.
    for (const CleanupPairStruct& item : triplets)
        if (refuseLineBreaks({&item.schemaName, &item.dataSourceName}) < 0)
            return -1;
    return 0;
}

void ZYRCleanUpDataSources::saveOwn(std::ostream& out, const Own& triplets) {
    writeParameters(out, triplets);
}

// A count beyond the text ends at the first line that cannot be read; that
// entry stays, incomplete, for the check to refuse.
void ZYRCleanUpDataSources::readOwn(std::istream& in, Own& triplets) {
    triplets.clear();
    const long count = zyrReadNumber(in);
    for (long i = 0; i < count; ++i) {
        CleanupPairStruct item;
        std::string line;
        bool complete = zyrReadLine(in, line);
        item.outputType = static_cast<int32_t>(zyrLeadingNumber(line));
        complete = complete && zyrReadLine(in, item.schemaName);
        complete = complete && zyrReadLine(in, item.dataSourceName);
        triplets.push_back(item);
        if (!complete)
            break;
    }
}

void ZYRCleanUpDataSources::writeParameters(std::ostream& out, const Own& triplets) {
    out << triplets.size() << '\n';
    for (const CleanupPairStruct& item : triplets)
        out << item.outputType << '\n' << item.schemaName << '\n' << item.dataSourceName << '\n';
}

void ZYRCleanUpDataSources::printOwn(std::ostream& out, const Own& triplets) {
    out << label("# of (output type, o/p schema,") << '\n'
        << label("     o/p data source) triplets:") << triplets.size() << '\n';
    for (const CleanupPairStruct& item : triplets)
        out << label("output type:") << item.outputType << '\n'
            << label("schema name:") << item.schemaName << '\n'
            << label("data source name:") << item.dataSourceName << '\n';
    out << '\n';
}
