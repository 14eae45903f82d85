// ZYRSettings: the common header of a run's kernel parameter file, and the
// owner-only opening of parameter files.
#include "api/core/ZYRSettings.h"

#include "api/core/ZYRException.h"
#include "api/core/ZYROFStream.h"
#include "api/data/ZYRData.h"

#include <algorithm>
#include <new>
#include <sstream>

namespace {
constexpr long cvNoMemory = 1003;
constexpr long cvLocalWriteFailed = 1004;
constexpr long cvServerWriteFailed = 219;

// The option string without the first "-exec" and the first "-resultType",
// each with the word after it: those options are for the object model.
std::string kernelOptions(const std::string& options) {
    std::vector<std::string> words;
    std::istringstream in(options);
    for (std::string word; in >> word;)
        words.push_back(word);
    for (const char* option : {"-exec", "-resultType"}) {
        auto found = std::find(words.begin(), words.end(), option);
        if (found != words.end())
            words.erase(found, found + 1 == words.end() ? found + 1 : found + 2);
    }
    std::string cleaned;
    for (const std::string& word : words)
        cleaned += (cleaned.empty() ? "" : " ") + word;
    return cleaned;
}

} // namespace

short ZYRSettings::openParameterFile(const std::string& fileName, ZYROFStream*& stream) {
    stream = nullptr;
    const std::string host = getHostName();
    // A parameter file may carry a password: owner-only in both modes.
    stream = new (std::nothrow) ZYROFStream(fileName, host, ZYR_OPEN_OUTPUT, pcvException, 1);
    if (stream == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (!stream->is_open() || stream->fail()) {
        const short severity = pcvException != nullptr ? pcvException->getSeverity() : -2;
        stream->discard();
        delete stream;
        stream = nullptr;
        return severity < 0 ? severity : -2;
    }
    return 0;
}

short ZYRSettings::writeParameterHeader(
    ZYROFStream& out, const std::string& algorithm, const std::string&, const std::string& msgFile,
    const std::string& lastMsgFile, const std::string& traceFile, long traceLevel,
    const std::string& statusFile, const std::vector<std::string>& callStack,
    const std::string& settingsName, ZYR_MiningClass cls, ZYROutputInfoSet& outputInfo,
    const std::vector<ZYRSortSpec>& sorts, const std::string& dataSource, ZYRTaxonomy* taxonomy) {
    out << "Version   6.0\n";
    out << "TB-Version  " << cvVersion << '\n';
    out << "settings-name\n" << settingsName << '\n';
    out << "algorithm " << algorithm << '\n';
    out << "message-file " << msgFile << '\n';
    out << "last-message-file " << lastMsgFile << '\n';
    out << "trace-file " << traceFile << '\n';
    out << "trace-level " << traceLevel << '\n';
    out << "status-file " << statusFile << '\n';

    if (!ivSettingsText.empty()) {
        std::string settingsFile;
        short rc = ivResult.miningSettingsFileName(settingsFile);
        if (rc < 0)
            return rc;
        ZYROFStream* stream = nullptr;
        if (openParameterFile(settingsFile, stream) != 0)
            return -2;
        *stream << std::count(ivSettingsText.begin(), ivSettingsText.end(), '\n') << '\n'
                << ivSettingsText << '\n';
        ZYRException::clear(pcvException);
        stream->close(pcvException);
        delete stream;
        if (pcvException != nullptr) {
            ZYR_ExceptionType type;
            long number = 0;
            pcvException->get(type, number);
            return number == cvLocalWriteFailed || number == cvServerWriteFailed ? -3 : -2;
        }
        out << "settings-file " << settingsFile << '\n';
    }

    out << "mining-class-type " << (cls != 0 ? cls : ivClassType) << '\n';
    if (!callStack.empty()) {
        out << "callstack " << callStack.size() << '\n';
        for (const std::string& entry : callStack)
            out << entry << '\n';
    }
    const std::string workingDirectory = getWorkingDirectory();
    if (!workingDirectory.empty())
        out << "temp-directory " << workingDirectory << '\n';
    if (ivOptimizeForTime == 1)
        out << "working-directory " << workingDirectory << '\n';
    if (getMemorySize() > 0)
        out << "memory-size " << getMemorySize() << '\n';
    ZYRText(kernelOptions(ivOptions.getText())).writeParFile(out);
    if (ivResult.getResultType() != 0)
        out << "result-type " << static_cast<long>(ivResult.getResultType()) << '\n';

    ZYRData* input = getInputData();
    if (input == nullptr)
        return 0;
    std::string outputName;
    int sourceFlag = 0;
    auto named = outputInfo.find(ZYROutputInfo("I" + input->getName()));
    if (named != outputInfo.end()) {
        outputName = named->ivName;
    } else if (outputInfo.count(ZYROutputInfo("D" + input->getVantraInfoString())) != 0) {
        sourceFlag = 1;
    }
    return input->writeParameterDataSource(out, ivParamFields, ivSelections, sorts, dataSource,
                                           taxonomy, getValueMappings(), outputName, sourceFlag);
}
