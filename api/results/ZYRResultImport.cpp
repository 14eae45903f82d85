// Import of an outside result file onto a result's data file: the result
// type is recognised from the file's first line (the kernels' keyword line,
// an association result, a statistics result), then the file is copied (or
// put to the server) over the data file. The type and the cleared
// missing-file mark are set only once the data has arrived.
#include "api/results/ZYRResult.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRFileOperations.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRRemoteFile.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <new>
#include <sstream>

namespace {

constexpr long cvNoMemory = 1003;
constexpr long cvNoFileName = 1703;
constexpr long cvReadOnlyBase = 1714;

std::string trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos)
        return "";
    const size_t end = text.find_last_not_of(space);
    return text.substr(begin, end - begin + 1);
}

// The type that the first line of a result file names; current when the
// line names none.
ZYR_ResultType recognisedType(const std::string& line, ZYR_ResultType current) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (first == "ZYR-RESULT-TYPE") {
        long value = 0;
        const char* begin = second.data();
        if (!second.empty() && second[0] == '+')
            ++begin;
        std::from_chars(begin, second.data() + second.size(), value);
        return value != 0 ? static_cast<ZYR_ResultType>(value) : current;
    }
    if (line.find("vornex.exe") != std::string::npos)
        return ZYR_ASS_RESULT;
    const size_t comma = line.rfind(',');
    if (comma == std::string::npos)
        return current;
    static const std::pair<const char*, ZYR_ResultType> kinds[] = {
        {"STAT Cross correlation result", ZYR_STAT_CROSS_CORRELATION_RESULT},
        {"STAT Correlation matrices result", ZYR_STAT_CORR_MATRICES_RESULT},
        {"STAT Univariate curve result", ZYR_STAT_UNIVARIATE_CURVE_RESULT},
        {"STAT Linear regression result", ZYR_STAT_LINEAR_REGRESSION_RESULT},
        {"STAT Principal component analysis result", ZYR_STAT_PRIN_COM_ANALYSIS_RESULT},
        {"STAT Factor analysis result", ZYR_STAT_FACTOR_ANALYSIS_RESULT}};
    const std::string kind = trim(line.substr(comma + 1));
    for (const auto& [text, type] : kinds)
        if (kind == text)
            return type;
    return current;
}

} // namespace

short ZYRResult::import(std::string fileName) {
    if (fileName.empty())
        return assignException(pcvException, -1, cvNoFileName);
    // A result outside any mining base has nothing that could be read-only.
    if (pivMiningBase != nullptr) {
        ZYR_Permission permission = 1;
        if (ZYRQueryPermission(pivMiningBase, permission) == 0 && permission == 0 && ivNewFile == 0)
            return assignException(pcvException, -2, cvReadOnlyBase, ivResultFileName);
    }

    ZYR_ResultType type = ivResultType;
    {
        std::ifstream in(fileName);
        std::string line;
        if (in.is_open() && std::getline(in, line))
            type = recognisedType(line, ivResultType);
    }

    if (getHostName().empty()) {
        const short rc = ZYRCopyFile(fileName, ivResultFileName, pcvException);
        if (rc < 0)
            return rc;
        ivResultType = type;
        ivFileMissing = 0;
        return rc;
    }

    int rc = 0;
    ZYRRemoteFile* transfer = new (std::nothrow) ZYRRemoteFile(
        rc, ZYR_RF_TEXT, fileName, ivResultFileName, getHostName(), getUserId(), getPassword());
    if (transfer == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    char* message = nullptr;
    if (rc == 0)
        rc = transfer->put(&message);
    const std::string text = message != nullptr ? message : "";
    delete transfer;
    if (rc != 0) {
        std::string insert = text;
        if (rc == 214 || rc == 215)
            insert = fileName;
        else if (rc == 217 || rc == 219)
            insert = ivResultFileName;
        return assignException(pcvException, -2, rc, insert);
    }
    ivResultType = type;
    ivFileMissing = 0;
    return 0;
}
