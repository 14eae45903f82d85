// ZYRRunSQL: the statement of the function "RunSQL", its check, its lines
// in the mining-base text (its length and bytes, or a text in an export) and
// the parameter file, and the printed form.
#include "api/prep/ZYRRunSQL.h"

#include "api/core/ZYRText.h"
#include "api/prep/ZYRProcessingLines.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>

const char* const ZYRRunSQL::cvFunctionName = "RunSQL";
const char* const ZYRRunSQL::cvKeyPrefix = "SQL";
ZYRRunSQL* ZYRRunSQL::pcvOriginalPtr = nullptr;

namespace {
constexpr long cvNotSupported = 4719;
const ZYRProcessingLoaderRegistration<ZYRRunSQL> cvRegistration;
} // namespace

void ZYRRunSQL::registerLoaders() {
    zyrRegisterProcessingLoader<ZYRRunSQL>();
}

ZYRRunSQL::ZYRRunSQL(short& rc, const std::string& name, ZYRMiningBase* base,
                     const std::string& server, const std::string& database,
                     const std::string& tableSpace, const Own& statement)
    : ZYRProcessingMember(WithoutDataObjects(), rc, name, base, server, database, tableSpace,
                          statement) {}

ZYRRunSQL::ZYRRunSQL(short& rc, ZYRMiningBase* base, std::istream& in)
    : ZYRProcessingMember(rc, base, in) {}

short ZYRRunSQL::createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const Own& statement,
                              ZYRRunSQL*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, statement);
}

// A loaded object that warned is as usable as any other: every state that
// is not negative is accepted.
short ZYRRunSQL::get(std::string& name, ZYRMiningBase*& base, std::string& server,
                     std::string& database, std::string& tableSpace, Own& statement) const {
    std::string inputSchema, inputName, outputSchema, outputName, comment;
    ZYR_OutputType outputType = 0;
    ZYR_OutputOption outputOption = 0;
    return ZYRProcessingMember::get(name, base, server, database, tableSpace, inputSchema,
                                    inputName, outputType, outputSchema, outputName, outputOption,
                                    comment, statement);
}

short ZYRRunSQL::update(const std::string& name, const std::string& server,
                        const std::string& database, const std::string& tableSpace,
                        const Own& statement) {
    return ZYRProcessingMember::update(name, server, database, tableSpace, "", "", 1, "", "", 0, "",
                                       statement);
}

short ZYRRunSQL::setInputData(ZYRData&) {
    return assignException(pcvException, -2, cvNotSupported);
}

short ZYRRunSQL::setOutputData(ZYRData&) {
    return assignException(pcvException, -2, cvNotSupported);
}

short ZYRRunSQL::getOutputData(const std::string&, ZYRData*& data, ZYR_DataUseMode) {
    data = nullptr;
    return assignException(pcvException, -2, cvNotSupported);
}

namespace {
constexpr long cvNoStatement = 4611;
constexpr long cvTooLong = 4612;
constexpr long cvBadForm = 4703;
const char* const cvTextFormat = "#zyr-v6-Text-Format";
} // namespace

short ZYRRunSQL::checkParameters(const Own& statement) {
    if (statement.empty())
        return assignException(pcvException, -1, cvNoStatement);
    if (statement.size() > cvMaxStatementBytes)
        return assignException(pcvException, -1, cvTooLong, std::to_string(statement.size()),
                               std::to_string(cvMaxStatementBytes));
    return 0;
}

void ZYRRunSQL::saveOwn(std::ostream& out, const Own& statement, ZYRMiningBase* base) {
    ZYR_PortState port = ZYR_PortNormal;
    ZYRQueryPortState(base, port);
    if (port == ZYR_PortExport || port == ZYR_PortExportWithoutResults) {
        out << cvTextFormat << '\n';
        ZYRText(statement).save(out);
        return;
    }
    writeParameters(out, statement);
}

short ZYRRunSQL::readOwn(std::istream& in, Own& statement) {
    std::string line;
    zyrReadLine(in, line);
    const bool digits = !line.empty() && std::all_of(line.begin(), line.end(), [](unsigned char c) {
        return std::isdigit(c);
    });
    if (digits) {
        const long length = zyrLeadingNumber(line);
        statement.clear();
        if (length <= 0)
            return 0;
        // The length is the text's own: it may not reach past the text.
        std::string bytes;
        char buffer[4096];
        long left = length;
        while (left > 0 && in) {
            in.read(buffer, std::min<long>(left, sizeof buffer));
            bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
            left -= in.gcount();
        }
        if (left > 0)
            return assignException(pcvException, -3, cvBadForm);
        in.get();
        statement = bytes;
        return 0;
    }
    if (line == cvTextFormat) {
        ZYRText text;
        text.load(in);
        statement = text.getText();
        return 0;
    }
    statement = line;
    return 0;
}

void ZYRRunSQL::writeParameters(std::ostream& out, const Own& statement) {
    out << statement.size() << '\n' << statement << '\n';
}

void ZYRRunSQL::printOwn(std::ostream& out, const Own& statement) {
    out << label("SQL statement:") << statement << '\n' << '\n';
}
