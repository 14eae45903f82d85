// Export of a result's data file into a file that the caller names: the raw
// copy, the command export through a format that the client registers, and
// the transformer export through the transformer that the installed
// registration file has for a browse format; the export into a temporary
// file; the lists of formats and the loading of the registration data.
//
// With a server host the command or transformer runs on the server as a job
// and writes "res<id>.exp" in the result directory, which is fetched into
// the target and removed. The job code splits a parameter string at white
// space, so a path put into one must not hold any (1725).
#include "api/results/ZYRResult.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRRemoteSystemCall.h"
#include "api/core/ZYRSettings.h"
#include "api/results/ZYRBrowseFormatDefinitions.h"
#include "api/results/ZYRExportFormatDefinitions.h"
#include "api/results/ZYRExportFormats.h"
#include "api/results/ZYRResultInternal.h"
#include "api/rpc/ZYRLocalProcess.h"
#include "api/rpc/ZYRRemoteFile.h"
#include "kernel/base/ZYRUFile.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <unistd.h>
#include <vector>

// The exports here only look formats up in this map; a null entry is treated like an unknown name.
std::map<std::string, ZYRExportFormats*> ZYRResult::cvExportFormats;
// Both pointers start null and are filled on first use, here or in getBrowseFormats. A pointer
// that is set is not read again.
ZYRExportFormatDefinitions* ZYRResult::pcvZYRExportFormatDefinitions = nullptr;
ZYRBrowseFormatDefinitions* ZYRResult::pcvZYRBrowseFormatDefinitions = nullptr;

namespace {

constexpr long cvNoMemory = 1003;
constexpr long cvNoTarget = 1703;
constexpr long cvExitCode = 1704;
constexpr long cvNoExportFormat = 1707;
constexpr long cvUnknownFormat = 1708;
constexpr long cvUnknownOption = 1710;
constexpr long cvNoOutput = 1711;
constexpr long cvEmptyOption = 1713;
constexpr long cvInvalidBrowseFormat = 1715;
constexpr long cvNoTempName = 1717;
constexpr long cvRunInProgress = 1723;
constexpr long cvNoDataFile = 1724;
constexpr long cvUnreadableFile = 1007;

void debugLine(const std::string& line) {
    if (ZYRBase::debugMode())
        std::cout << line << std::endl;
}

// Text of white space only gives an empty string; " a b " gives "a b", with the inner blank kept.
std::string trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos)
        return "";
    const size_t end = text.find_last_not_of(space);
    return text.substr(begin, end - begin + 1);
}

// The search goes on behind the inserted value, so a value that holds the placeholder itself, such
// as "/d/%in" for "%in", is not replaced again without end. The placeholder must not be empty,
// since an empty one is found at every position.
void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    size_t at = 0;
    while ((at = text.find(placeholder, at)) != std::string::npos) {
        text.replace(at, placeholder.size(), value);
        at += value.size();
    }
}

// A piece of the command line of a command export: template text, or a
// path put in (the output file, the data file) that stays one argument.
struct Piece {
    std::string text;
    // True also hides the text from the search for "%in".
    bool value = false;
};

// The flat form of the pieces, in which the borders of the paths are lost. It serves for the
// printed line and for the server job; the local run uses words() instead.
std::string joined(const std::vector<Piece>& pieces) {
    std::string line;
    for (const Piece& piece : pieces)
        line += piece.text;
    return line;
}

// The argument vector of the command line: template text splits at white
// space as a shell would, a path put in is one word whatever it holds.
std::vector<std::string> words(const std::vector<Piece>& pieces) {
    // The pieces "conv ", the path "/a b" and " -q" give the three words "conv", "/a b" and "-q".
    // A path is a word of its own even without blanks around it.
    std::vector<std::string> out;
    for (const Piece& piece : pieces) {
        if (piece.value) {
            out.push_back(piece.text);
            continue;
        }
        size_t at = 0;
        while (at < piece.text.size()) {
            const size_t begin = piece.text.find_first_not_of(" \t\n", at);
            if (begin == std::string::npos)
                break;
            size_t end = piece.text.find_first_of(" \t\n", begin);
            if (end == std::string::npos)
                end = piece.text.size();
            out.push_back(piece.text.substr(begin, end - begin));
            at = end;
        }
    }
    return out;
}

// ZYR_MAX_EXP_RESULT_SIZE when it is made of decimal digits only, else 0.
double sizeFromEnvironment() {
    const char* text = std::getenv("ZYR_MAX_EXP_RESULT_SIZE");
    if (text == nullptr || *text == '\0')
        return 0;
    // A sign, a blank, a point or a unit makes the whole value count as not set: "5000" is taken,
    // "-5" and "12k" give 0.
    for (const char* c = text; *c != '\0'; ++c)
        if (*c < '0' || *c > '9')
            return 0;
    double value = 0;
    // Read as a double: a long digit string cannot overflow.
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// The buffer doubles while the path does not fit (ERANGE); any other error gives an empty string.
std::string currentDirectory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// The registration data of both files, each read when not held yet; -2
// when either reading left an exception.
short obtainBrowseThenExport() {
    // The callers clear the session's exception first, since one left from an earlier operation
    // would be taken for a failed reading here. The export data is not read when the browse data
    // failed.
    if (ZYRResult::pcvZYRBrowseFormatDefinitions == nullptr)
        ZYRResult::pcvZYRBrowseFormatDefinitions =
            ZYRBrowseFormatDefinitions::instance(ZYRBase::pcvException);
    if (ZYRBase::pcvException != nullptr)
        return -2;
    if (ZYRResult::pcvZYRExportFormatDefinitions == nullptr)
        ZYRResult::pcvZYRExportFormatDefinitions =
            ZYRExportFormatDefinitions::instance(ZYRBase::getHostName(), ZYRBase::pcvException);
    if (ZYRBase::pcvException != nullptr)
        return -2;
    return 0;
}

// Returns no code: callers judge by the session's exception or by the pointer. The host name
// matters only while the pointer is null; later calls keep the data of the first reading.
void obtainExport() {
    if (ZYRResult::pcvZYRExportFormatDefinitions == nullptr)
        ZYRResult::pcvZYRExportFormatDefinitions =
            ZYRExportFormatDefinitions::instance(ZYRBase::getHostName(), ZYRBase::pcvException);
}

} // namespace

// The common gate of the three exports, passed before the target is looked at. A use relation to a
// settings object counts as a run in progress. The order fixes which message wins when several
// reasons hold: 1723, then 1724, then 1007.
short ZYRResult::admitExport() const {
    ZYRSettings* settings = getUsingSettings();
    if (settings != nullptr)
        return assignException(pcvException, -2, cvRunInProgress, ivName,
                               zyrGetSettingsName(*settings));
    if (ivFileMissing != 0)
        return assignException(pcvException, -2, cvNoDataFile, ivName);
    // Only a settings object's own part has this name set, and only then is the server asked for
    // the file. A check that fails counts like a missing file; its exception goes to a local
    // pointer and is dropped, so that the caller sees the message naming the other result.
    if (!ivProducedResultName.empty()) {
        ZYRException* local = nullptr;
        const int exists = ZYRRemoteFileExists(ivResultFileName, getHostName(), local);
        ZYRException::clear(local);
        if (exists != 1)
            return assignException(pcvException, -2, cvUnreadableFile,
                                   ivResultFileName +
                                       " of the settings' own part (the run wrote its result to "
                                       "the mining-base result \"" +
                                       ivProducedResultName + "\", which getResultName() names)");
    }
    return 0;
}

// File id 17 gives "res17.exp" beside "res17.dat". Both server exports write there, and fetch and
// remove the file under this name.
short ZYRResult::exportOutputPath(std::string& path) const {
    return getRemotePath("ZYR_RES_DIR", "zyrres", "res" + std::to_string(ivFileId) + ".exp", path);
}

// The constructor reports through rc, and the fetch is tried only when that is 0. Either failure
// ends as message number rc with severity -2; only a failed allocation gives -3.
short ZYRResult::fetchInto(const std::string& serverFile, const std::string& target,
                           int kind) const {
    int rc = 0;
    ZYRRemoteFile* transfer = new (std::nothrow) ZYRRemoteFile(
        rc, ZYR_RF_TEXT, target, serverFile, getHostName(), getUserId(), getPassword());
    if (transfer == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    char* message = nullptr;
    if (rc == 0)
        rc = transfer->fetch(&message);
    // Copied while the transfer object still exists, so that the text does not depend on it after
    // the delete.
    const std::string text = message != nullptr ? message : "";
    delete transfer;
    if (rc == 0)
        return 0;
    // The local file's messages name it and the server file it was for.
    if (rc == 214 || rc == 216)
        return assignException(pcvException, -2, rc, target, serverFile);
    // Codes 217 and 218 name the server file. For other codes a raw or command export passes on
    // the transfer's own text, while a transformer export (kind 2) leaves the insert empty.
    std::string insert;
    if (rc == 217 || rc == 218)
        insert = serverFile;
    else if (kind != 2)
        insert = text;
    return assignException(pcvException, -2, rc, insert);
}

short ZYRResult::exportResult(std::string target) const {
    short rc = admitExport();
    if (rc != 0)
        return rc;
    std::string directory;
    // Called for its return code only, as the directory is not used below. A result directory that
    // cannot be determined is therefore reported before an empty target.
    rc = getRemotePath("ZYR_RES_DIR", "zyrres", "", directory);
    if (rc != 0)
        return rc;
    if (target.empty())
        return assignException(pcvException, -1, cvNoTarget);
    if (getHostName().empty())
        return ZYRCopyFile(ivResultFileName, target, pcvException);
    return fetchInto(ivResultFileName, target, 0);
}

// Builds the command line as pieces and runs it in one of two ways: locally from the argument
// vector, writing straight to the target, or on the server from the flat text, writing to the
// ".exp" file that is then fetched.
short ZYRResult::exportResult(std::string target, std::string format, std::string option) const {
    short rc = admitExport();
    if (rc != 0)
        return rc;
    std::string outputFile;
    rc = exportOutputPath(outputFile);
    if (rc != 0)
        return rc;
    if (target.empty())
        return assignException(pcvException, -1, cvNoTarget);
    const auto found = cvExportFormats.find(format);
    if (found == cvExportFormats.end() || found->second == nullptr)
        return assignException(pcvException, -1, cvUnknownFormat, format);
    const ZYRExportFormats& exportFormat = *found->second;

    const ZYRExportOptions* chosen = nullptr;
    // A format without options ignores the option argument altogether. One with options demands a
    // known name, compared after the blanks around it are dropped.
    if (!exportFormat.ivOptions.empty()) {
        const std::string name = trim(option);
        if (name.empty())
            return assignException(pcvException, -1, cvEmptyOption);
        const auto optionFound = exportFormat.ivOptions.find(name);
        if (optionFound == exportFormat.ivOptions.end() || optionFound->second == nullptr)
            return assignException(pcvException, -1, cvUnknownOption, name);
        chosen = optionFound->second;
    }

    // The output place is mandatory and must stand in the command itself; the format switch and
    // the option text are not searched for it. A missing "%in" is made up for below.
    const std::string& command = exportFormat.ivCommand;
    const size_t out = command.find("%out");
    if (out == std::string::npos)
        return assignException(pcvException, -2, cvNoOutput, command);

    const bool local = getHostName().empty();
    // With the command "conv %out %in -q" the pieces are "conv  ", the output name and " %in -q".
    // Only the first "%out" is replaced.
    const std::string outputName = local ? target : outputFile;
    // The placeholder and the one character after it give way to the name
    // between two blanks.
    std::vector<Piece> line{
        {command.substr(0, out) + " ", false},
        {outputName, true},
        {" " + (out + 5 < command.size() ? command.substr(out + 5) : ""), false}};
    // Switch and option text are added before the search for "%in", so either of them may carry
    // the placeholder when the command does not.
    if (!exportFormat.ivFormatSwitch.empty())
        line.push_back(
            {" " + exportFormat.ivFormatSwitch + " " + exportFormat.ivFormatName + " ", false});
    if (chosen != nullptr)
        line.push_back({chosen->ivOptionText + " ", false});
    // The first "%in" of the text built so far; a path put in is not
    // searched, so a target that holds "%in" stays the file it names.
    bool placed = false;
    for (size_t i = 0; i < line.size() && !placed; ++i) {
        if (line[i].value)
            continue;
        const size_t in = line[i].text.find("%in");
        if (in == std::string::npos)
            continue;
        // Both halves are copied before the piece is overwritten. In " %in -q" the placeholder and
        // the character after it go, which leaves two blanks, the data file and " -q". The
        // insertion moves the later pieces, and placed ends the loop right after it.
        const std::string before = line[i].text.substr(0, in) + " ";
        const std::string after =
            " " + (in + 4 < line[i].text.size() ? line[i].text.substr(in + 4) : "");
        line[i].text = before;
        line.insert(line.begin() + static_cast<long>(i) + 1,
                    {{ivResultFileName, true}, {after, false}});
        placed = true;
    }
    // Without any "%in" the data file becomes the last argument, behind the switch and the option.
    if (!placed) {
        line.push_back({" ", false});
        line.push_back({ivResultFileName, true});
    }
    const std::string commandLine = joined(line);

    if (local) {
        // Printed in every local run, not just in debug mode.
        std::cout << commandLine << std::endl;
        std::vector<std::string> arguments = words(line);
        const std::string program = arguments.empty() ? std::string() : arguments.front();
        if (!arguments.empty())
            arguments.erase(arguments.begin());
        int status = 0;
        // The -2 stands for a line without any word, so that nothing is started. That, a program
        // that did not run and an exit status other than 0 all give the same message 1704.
        const int ended = program.empty() ? -2 : zyrRunLocalProgram(program, arguments, status);
        if (ended != 0 || status != 0)
            return assignException(pcvException, -2, cvExitCode);
        return 0;
    }

    // Only the server run needs this check, as the local one passes each path as a single
    // argument. The target is not checked because it never enters the server's command line.
    for (const std::string& value : {outputFile, ivResultFileName})
        if (zyrSplitsOnTheWire(value))
            return assignException(pcvException, -2, zyrres::cvSplitsOnTheWire, value);
    // The flat line is cut at its first word: "conv  /r/res7.exp" gives the program "conv" and the
    // arguments "  /r/res7.exp", whose leading blanks stay.
    const size_t start = commandLine.find_first_not_of(" \t\r\n\f\v");
    const std::string stripped = start == std::string::npos ? "" : commandLine.substr(start);
    const size_t programEnd = stripped.find_first_of(" \t\r\n\f\v");
    const std::string program = stripped.substr(0, programEnd);
    const std::string arguments =
        programEnd == std::string::npos ? std::string() : stripped.substr(programEnd);
    long exitCode = 0;
    // The call puts its failure into the session's exception, so none is assigned here. The exit
    // code is looked at only after the call itself succeeded.
    if (ZYRRemoteSystemCall(program, arguments, getHostName(), exitCode, pcvException) != 0)
        return -2;
    if (exitCode != 0)
        return assignException(pcvException, -2, cvExitCode);
    const short fetched = fetchInto(outputFile, target, 1);
    if (fetched != 0) {
        // The output file goes after a failed fetch too. The removal gets an exception of its own,
        // so that its outcome cannot replace the message of the fetch.
        ZYRException* own = nullptr;
        ZYRRemoveRemoteFile(outputFile, getHostName(), own);
        ZYRException::clear(own);
        return fetched;
    }
    // The target is complete at this point; a code other than 0 then comes from the removal alone.
    return ZYRRemoveRemoteFile(outputFile, getHostName(), pcvException);
}

// Looks up the transformer by result type and format name, fills its parameters and runs it.
// Locally it writes the target itself; with a server host it writes the ".exp" file, which is
// fetched and removed as in the command export.
short ZYRResult::exportResult(const std::string& target,
                              const ZYRBrowseFormat& browseFormat) const {
    short rc = admitExport();
    if (rc != 0)
        return rc;
    // Needed before the registration data is obtained, because that step takes any exception it
    // finds as its own failure.
    ZYRException::clear(pcvException);
    if (obtainBrowseThenExport() != 0)
        return -2;
    if (debugMode()) {
        std::cout << "zyrcres::export to file name = " << target << "\n"
                  << "zyrcres::export using browser format:\n"
                  << browseFormat << std::flush;
    }
    if (target.empty())
        return assignException(pcvException, -1, cvNoTarget);
    if (!browseFormat.isValid())
        return assignException(pcvException, -1, cvInvalidBrowseFormat);

    const bool local = getHostName().empty();
    std::string outputPath;
    if (!local) {
        rc = exportOutputPath(outputPath);
        if (rc != 0)
            return rc;
        debugLine("zyrcres::export remote path after getRemotePath = " + outputPath);
    } else {
        // A relative target names a file of the current directory, as the
        // fetch of the server mode writes it.
        outputPath = target[0] == '/' ? target : currentDirectory() + "/" + target;
        debugLine("zyrcres::export to local file name = " + outputPath);
    }

    const ZYR_ResultType type = browseFormat.key().resultType();
    const std::string formatName = browseFormat.key().resultFormat();
    double size = browseFormat.maxResultSize();
    // The format's own limit wins over ZYR_MAX_EXP_RESULT_SIZE. When neither is above 0 the size
    // stays without effect, and "%lim" is replaced by nothing.
    if (!(size > 0)) {
        const double fromEnvironment = sizeFromEnvironment();
        if (fromEnvironment > 0)
            size = fromEnvironment;
    }

    ZYRExportFormatSet formats;
    // A type without any registered format gives 1715, as an invalid format does; a type that has
    // formats, but not this one, gives 1708 with the format name and the type.
    if (pcvZYRExportFormatDefinitions == nullptr ||
        pcvZYRExportFormatDefinitions->getFormatDefs(formats, type) != 0 || formats.empty())
        return assignException(pcvException, -1, cvInvalidBrowseFormat);
    const auto found = formats.find(ZYRExportFormatKey(type, formatName));
    if (found == formats.end()) {
        // The type's text is known only for this result's own type; a browse format of another
        // type is named by its number.
        const std::string typeText =
            type == ivResultType ? getResultTypeString() : std::to_string(static_cast<int>(type));
        return assignException(pcvException, -1, cvUnknownFormat, formatName, typeText);
    }
    if (!found->second.isValid())
        return assignException(pcvException, -1, cvInvalidBrowseFormat);
    ZYR_ResultType ignoredType;
    std::string ignoredName, transformer, parameters;
    // Only the transformer and its parameters are wanted; type and name were the key of the
    // lookup.
    found->second.get(ignoredType, ignoredName, transformer, parameters);

    // The job code splits the parameters at white space.
    if (parameters.find("%out") != std::string::npos && zyrSplitsOnTheWire(outputPath))
        return assignException(pcvException, -2, zyrres::cvSplitsOnTheWire, outputPath);
    if (parameters.find("%in") != std::string::npos && zyrSplitsOnTheWire(ivResultFileName))
        return assignException(pcvException, -2, zyrres::cvSplitsOnTheWire, ivResultFileName);
    replaceAll(parameters, "%out", outputPath);
    replaceAll(parameters, "%in", ivResultFileName);
    replaceAll(parameters, "%lim", size > 0 ? zyrSizeText(size) : std::string());

    if (debugMode())
        std::cout << "zyrcres::export doint remote System call for \n"
                  << "  TransformerName  = " << transformer << "\n"
                  << "  TransformerParms = " << parameters << "\n"
                  << "  HostName         = " << getHostName() << std::endl;
    long exitCode = 0;
    // Used for the local run too, with an empty host name.
    rc = ZYRRemoteSystemCall(transformer, parameters, getHostName(), exitCode, pcvException);
    // Only a transformer that ran has an exit code to judge.
    if (rc != 0)
        return rc;
    if (exitCode != 0)
        return assignException(pcvException, -2, cvExitCode);
    if (local)
        return 0;

    if (debugMode())
        std::cout << "zyrcres::export get remote file: \n"
                  << "  Use Text Mode \n"
                  << "  ExportFileName = " << target << "\n"
                  << "  InputFileName  = " << outputPath << "\n"
                  << "  HostName       = " << getHostName() << "\n"
                  << "  UserID         = " << getUserId() << std::endl;
    const short fetched = fetchInto(outputPath, target, 2);
    if (fetched != 0) {
        // As in the command export, the clean-up keeps its exception apart so that the caller gets
        // the reason of the failed fetch.
        ZYRException* own = nullptr;
        ZYRRemoveRemoteFile(outputPath, getHostName(), own);
        ZYRException::clear(own);
        return fetched;
    }
    return ZYRRemoveRemoteFile(outputPath, getHostName(), pcvException);
}

// Until a temporary name has been drawn, fileName keeps the caller's value. Afterwards it names
// the file whatever the export returns, and the removal is left to the caller.
short ZYRResult::exportToTmpfile(const ZYRBrowseFormat& browseFormat, std::string& fileName) const {
    if (!browseFormat.isValid()) {
        debugLine("ZYRResult::exportToTmpFile BrowseFormat is NOT VALID!");
        return assignException(pcvException, -1, cvInvalidBrowseFormat);
    }
    char* name = ZYRUFile::newTempDirFileName(nullptr, nullptr);
    if (name == nullptr) {
        debugLine("ZYRResult::launchBrowser CANNOT Create a temporary file....");
        return assignException(pcvException, -2, cvNoTempName);
    }
    fileName = name;
    delete[] name;
    debugLine("ZYRResult::exportToTmpfile Export result. File name = " + fileName);
    return exportResult(fileName, browseFormat);
}

short ZYRResult::getExportFormats(std::set<std::string>& names) {
    names.clear();
    // The exception is not cleared before this, so one that was already pending also ends the call
    // with -2 and an empty set.
    obtainExport();
    if (pcvException != nullptr)
        return -2;
    if (pcvZYRExportFormatDefinitions == nullptr ||
        pcvZYRExportFormatDefinitions->formats() == nullptr ||
        pcvZYRExportFormatDefinitions->formats()->empty())
        return assignException(pcvException, -2, cvNoExportFormat);
    // Copying the names can throw; the exception is turned into the session's exception and does
    // not reach the caller.
    try {
        short state = 0;
        for (const auto& [formatKey, format] : *pcvZYRExportFormatDefinitions->formats()) {
            ZYR_ResultType type;
            std::string name, transformer, parameters;
            state = format.get(type, name, transformer, parameters);
            names.insert(name);
        }
        return state;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRResult::getExportFormats(const ZYR_ResultType& type, ZYRBrowseFormatSet& formats) {
    formats.clear();
    ZYRException::clear(pcvException);
    if (obtainBrowseThenExport() != 0)
        return -2;
    short rc = -2;
    // The lookup gets both sets of definitions, since an entry of the browse-format file counts
    // only when its format has a registered transformer.
    if (pcvZYRBrowseFormatDefinitions != nullptr && pcvZYRExportFormatDefinitions != nullptr)
        rc = pcvZYRBrowseFormatDefinitions->getExportDefs(formats, *pcvZYRExportFormatDefinitions,
                                                          type);
    // No entry at all is reported as 1707 whatever rc says; rc is passed on only with a set that
    // holds something.
    if (formats.empty())
        return assignException(pcvException, -2, cvNoExportFormat);
    return rc;
}

// The format name is ignored. The call can still fail with -2, when reading the registration data
// leaves an exception or one was pending before.
short ZYRResult::getExportOptions(std::string, std::set<std::string>& options) {
    options.clear();
    obtainExport();
    return pcvException != nullptr ? -2 : 0;
}

// Judged by the pointer and not by the exception: once the data is held, further calls give 0 even
// while an exception is pending.
short ZYRResult::initializeExport() {
    obtainExport();
    return pcvZYRExportFormatDefinitions != nullptr ? 0 : -2;
}

// The pointers stay set, so an export after this call works without reading the data again.
short ZYRResult::terminateExport() {
    return 0;
}
