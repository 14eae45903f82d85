// ZYRFilterRecords: the condition of the function "FilterRecords", its
// check, its counted lines in the parameter file and the mining-base text
// (the text form in an export) and the printed form.
#include "api/prep/ZYRFilterRecords.h"

#include "api/core/ZYRText.h"
#include "api/prep/ZYRProcessingLines.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <ostream>

const char* const ZYRFilterRecords::cvFunctionName = "FilterRecords";
const char* const ZYRFilterRecords::cvKeyPrefix = "FRD";
ZYRFilterRecords* ZYRFilterRecords::pcvOriginalPtr = nullptr;

namespace {
using FRD = ZYRFilterRecords;
constexpr long cvEmptyCondition = 4651;
constexpr long cvBadForm = 4703;
const char* const cvTextFormat = "#zyr-v6-Text-Format";

const ZYRProcessingLoaderRegistration<FRD> cvRegistration;

// An empty line or digits only: a count (saturated, so that a huge one
// stays huge).
bool countLine(const std::string& line, uint64_t& count) {
    count = 0;
    for (char c : line) {
        if (c < '0' || c > '9')
            return false;
        count = count > (UINT64_MAX - 9) / 10 ? UINT64_MAX : count * 10 + (c - '0');
    }
    return true;
}

// Reads up to count bytes in pieces, so that a count larger than the text
// takes no memory ahead of what the text holds; false when fewer came.
bool readBytes(std::istream& in, uint64_t count, std::string& out) {
    out.clear();
    char piece[65536];
    while (count > 0) {
        const std::streamsize want =
            static_cast<std::streamsize>(std::min<uint64_t>(count, sizeof(piece)));
        in.read(piece, want);
        const std::streamsize got = in.gcount();
        out.append(piece, static_cast<std::size_t>(got));
        if (got < want)
            return false;
        count -= static_cast<uint64_t>(got);
    }
    return true;
}
} // namespace

void FRD::registerLoaders() {
    zyrRegisterProcessingLoader<FRD>();
}

short FRD::checkParameters(const Own& condition) {
    if (condition.empty())
        return assignException(pcvException, -1, cvEmptyCondition);
    return 0;
}

void FRD::saveOwn(std::ostream& out, const Own& condition, ZYRMiningBase* base) {
    ZYR_PortState port = ZYR_PortNormal;
    ZYRQueryPortState(base, port);
    if (port == ZYR_PortExport || port == ZYR_PortExportWithoutResults) {
        out << cvTextFormat << '\n';
        ZYRText(condition).save(out);
        return;
    }
    out << condition.size() << '\n';
    if (!condition.empty())
        out << condition << '\n';
}

short FRD::readOwn(std::istream& in, Own& condition) {
    condition.clear();
    std::string line;
    zyrReadLine(in, line);
    uint64_t count = 0;
    if (countLine(line, count)) {
        if (count == 0)
            return 0;
        std::string text;
        if (!readBytes(in, count, text))
            return assignException(pcvException, -3, cvBadForm);
        condition = std::move(text);
        in.get();
        return 0;
    }
    if (line == cvTextFormat) {
        ZYRText text;
        text.load(in);
        condition = text.getText();
        return 0;
    }
    condition = line;
    return 0;
}

short FRD::readOwnV1(std::istream& in, Own& condition) {
    condition.clear();
    std::string line;
    zyrReadLine(in, line);
    uint64_t count = 0;
    if (!countLine(line, count)) {
        condition = line;
        return 0;
    }
    std::string text;
    if (count > 0 && !readBytes(in, count, text)) {
        // The caller sees the failed stream and reports the old format's
        // read failure.
        in.setstate(std::ios::failbit);
        return 0;
    }
    condition = std::move(text);
    if (count > 0)
        in.get();
    return 0;
}

void FRD::writeParameters(std::ostream& out, const Own& condition) {
    out << condition.size() << '\n' << condition << '\n';
}

void FRD::printOwn(std::ostream& out, const Own& condition) {
    out << label("filtering condition:") << condition << '\n' << '\n';
}
