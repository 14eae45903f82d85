// Browsing of results: the browse entries of a result type, and a browser
// started on a file (exported from the result first, when asked to) as a
// child of the calling process, under its own user, and waited for.
//
// The browser starts from an argument vector, never through a shell: the
// file name and the result name are one argument each, whatever they hold.
// The launch string of the entry is still built and shown in the debug
// output.
#include "api/results/ZYRResult.h"

#include "api/core/ZYRAssignException.h"
#include "api/results/ZYRBrowseFormatDefinitions.h"
#include "api/rpc/ZYRLocalProcess.h"
#include "kernel/base/ZYRUFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

constexpr long cvNoBrowseFormat = 1707;
constexpr long cvInvalidBrowseFormat = 1715;
constexpr long cvBrowserFailed = 1716;
constexpr long cvNoTempName = 1717;
const char* const cvWhere = "ZYRResult::launchBrowser ";

void debugLine(const std::string& line) {
    if (ZYRBase::debugMode())
        std::cout << line << std::endl;
}

// Why a program that could not be run failed: the error of executing it as
// the search path finds it.
int executionError(const std::string& program) {
    // A name with a slash is a path and is not searched for. A file that is there and may be
    // executed, yet did not run, leaves its format as the reason (ENOEXEC); otherwise access() has
    // just set errno.
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? ENOEXEC : errno;
    const char* path = std::getenv("PATH");
    std::string directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    int error = ENOENT;
    size_t at = 0;
    // The bound is <= so that an empty last element counts too. An empty element means the current
    // directory: "/a::/b" tries "/a", "." and "/b", and "/a:" tries "/a" and ".".
    while (at <= directories.size()) {
        size_t end = directories.find(':', at);
        if (end == std::string::npos)
            end = directories.size();
        const std::string directory = directories.substr(at, end - at);
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + program;
        // The first directory that holds the name decides, even when the file there may not be
        // executed; ENOENT stays when no directory has it.
        if (access(candidate.c_str(), F_OK) == 0)
            return access(candidate.c_str(), X_OK) == 0 ? ENOEXEC : errno;
        at = end + 1;
    }
    return error;
}

} // namespace

// Reads the definitions on the first call and keeps them in the static pointer for later ones. The
// old exception is cleared first, because any exception found after the reading counts as its
// failure.
short ZYRResult::getBrowseFormats(const ZYR_ResultType& type, ZYRBrowseFormatSet& formats) {
    formats.clear();
    ZYRException::clear(pcvException);
    if (pcvZYRBrowseFormatDefinitions == nullptr) {
        pcvZYRBrowseFormatDefinitions = ZYRBrowseFormatDefinitions::instance(pcvException);
        if (pcvException != nullptr)
            return -2;
    }
    short rc = -2;
    if (pcvZYRBrowseFormatDefinitions != nullptr)
        rc = pcvZYRBrowseFormatDefinitions->getBrowseDefs(formats, type);
    // An empty set is judged before rc, so a type without entries ends in 1707 whatever code the
    // lookup gave.
    if (formats.empty())
        return assignException(pcvException, -2, cvNoBrowseFormat);
    return rc;
}

// Does not check the format itself; its three callers do that first. A browser that ended by
// itself gives its exit status, so status 3 becomes message 1716 with insert "3". One that could
// not be started or was killed gives "-1" and the error text as second insert.
short ZYRResult::runBrowser(const ZYRBrowseFormat& format, const std::string& fileName,
                            const std::string& resultName) {
    std::string launch;
    format.getLaunchString(launch, fileName, resultName);
    debugLine(launch);
    const std::vector<std::string> words = format.launchArguments(fileName, resultName);
    const std::string program = words.front();
    const std::vector<std::string> arguments(words.begin() + 1, words.end());

    int status = 0;
    // Cleared so that no older error is reported as the reason of this run.
    errno = 0;
    const int ended = zyrRunLocalProgram(program, arguments, status);
    // Taken at once, before the search in executionError or the debug output can change errno.
    int error = errno;
    int code = -1;
    if (ended == 0)
        code = status;
    else if (ended == 127)
        error = executionError(program);
    debugLine("launch finished, rc=" + std::to_string(code) + ", errno=" + std::to_string(error));
    if (code == 0)
        return 0;
    if (code == -1)
        return assignException(pcvException, -2, cvBrowserFailed, "-1", std::strerror(error));
    return assignException(pcvException, -2, cvBrowserFailed, std::to_string(code));
}

// Needs no result object, so the name shown is whatever the caller passes. The file is not looked
// at here: a missing one is left to the browser.
short ZYRResult::staticLaunchBrowser(const ZYRBrowseFormat& format, std::string fileName,
                                     std::string resultName) {
    if (!format.isValid()) {
        debugLine("ZYRResult::launchBrowser BrowseFormat is NOT VALID!");
        return assignException(pcvException, -1, cvInvalidBrowseFormat);
    }
    debugLine(std::string(cvWhere) + "Get launch string... tmp result name = " + resultName);
    debugLine(std::string(cvWhere) + "Get launch string... temp file name = " + fileName);
    return runBrowser(format, fileName, resultName);
}

short ZYRResult::launchBrowser(const ZYRBrowseFormat& format, std::string fileName) const {
    if (!format.isValid()) {
        debugLine("ZYRResult::launchBrowser BrowseFormat is NOT VALID!");
        return assignException(pcvException, -1, cvInvalidBrowseFormat);
    }
    debugLine(std::string(cvWhere) + "Get launch string... result name = " + ivName);
    debugLine(std::string(cvWhere) + "Get launch string... temp file name = " + fileName);
    return runBrowser(format, fileName, ivName);
}

short ZYRResult::launchBrowser(const ZYRBrowseFormat& format) const {
    if (!format.isValid()) {
        debugLine("ZYRResult::launchBrowser BrowseFormat is NOT VALID!");
        return assignException(pcvException, -1, cvInvalidBrowseFormat);
    }
    // The name comes as an array that this method must release with delete[], so it is copied into
    // a string first.
    char* name = ZYRUFile::newTempDirFileName(nullptr, nullptr);
    if (name == nullptr) {
        debugLine(std::string(cvWhere) + "CANNOT Create a temporary file....");
        return assignException(pcvException, -2, cvNoTempName);
    }
    const std::string fileName = name;
    delete[] name;
    debugLine(std::string(cvWhere) + "Get launch string... result name = " + ivName);
    debugLine(std::string(cvWhere) + "Get launch string... temp file name = " + fileName);
    debugLine(std::string(cvWhere) + "Export result. File name = " + fileName);
    // Any code but 0, a warning included, ends here with the export's own exception and starts no
    // browser. The temporary file is not removed after the browser has ended.
    const short rc = exportResult(fileName, format);
    if (rc != 0)
        return rc;
    return runBrowser(format, fileName, ivName);
}
