// ZYRBrowseFormat: validity, order, the printed form and the command line
// of a browse entry.
#include "api/results/ZYRBrowseFormat.h"

#include "api/core/ZYRBase.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <ostream>

namespace {

constexpr size_t cvMaxNameLength = 9999;

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    size_t at = 0;
    while ((at = text.find(placeholder, at)) != std::string::npos) {
        text.replace(at, placeholder.size(), value);
        at += value.size();
    }
}

std::string trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos)
        return "";
    const size_t end = text.find_last_not_of(space);
    return text.substr(begin, end - begin + 1);
}

// The result name as the launch string shows it: quotes doubled, trimmed,
// cut, then enclosed in quotes.
std::string quotedName(const std::string& name) {
    std::string doubled;
    for (char c : name) {
        doubled += c;
        if (c == '"')
            doubled += '"';
    }
    std::string text = trim(doubled);
    if (text.size() > cvMaxNameLength) {
        text.resize(cvMaxNameLength);
        // A doubled quote cut in half would end the quoted name early.
        if (text.back() == '"' && text[text.size() - 2] != '"')
            text.pop_back();
    }
    return "\"" + text + "\"";
}

} // namespace

std::string zyrSizeText(double size) {
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, size, std::chars_format::general, 15);
    return std::string(text, written.ptr);
}

ZYRBrowseFormat::ZYRBrowseFormat() = default;

ZYRBrowseFormat::ZYRBrowseFormat(short, ZYR_ResultType type, const std::string& format,
                                 const std::string& menuText, const std::string& browserName,
                                 const std::string& browserParms, double maxResultSize) {
    update(type, format, menuText, browserName, browserParms, maxResultSize);
}

short ZYRBrowseFormat::update(ZYR_ResultType type, const std::string& format,
                              const std::string& menuText, const std::string& browserName,
                              const std::string& browserParms, double maxResultSize) {
    ivKey = ZYRBrowseFormatKey(type, format, menuText);
    ivBrowserName = browserName;
    ivBrowserParms = browserParms;
    ivMaxResultSize = maxResultSize;
    ivState = checkAttributes();
    return ivState;
}

short ZYRBrowseFormat::get(ZYR_ResultType& type, std::string& format, std::string& menuText,
                           std::string& browserName, std::string& browserParms,
                           double& maxResultSize) const {
    type = ivKey.resultType();
    format = ivKey.resultFormat();
    menuText = ivKey.menuText();
    browserName = ivBrowserName;
    browserParms = ivBrowserParms;
    maxResultSize = ivMaxResultSize;
    return ivState;
}

short ZYRBrowseFormat::checkAttributes() {
    return ivKey.isValid() ? 0 : -2;
}

std::string ZYRBrowseFormat::browserPath() const {
    std::string path;
    if (ivBrowserName.empty() || ivBrowserName[0] != '/') {
        const char* directory = std::getenv("ZYR_BIN_DIR");
        if (directory != nullptr)
            path += directory;
        if (!path.empty())
            path += "/";
    }
    return path + ivBrowserName;
}

short ZYRBrowseFormat::getLaunchString(std::string& launch, const std::string& fileName,
                                       const std::string& resultName) const {
    launch = browserPath() + " ";
    std::string parameters = ivBrowserParms;
    replaceAll(parameters, "%file", fileName);
    replaceAll(parameters, "%resName", quotedName(resultName));
    launch += " " + parameters;
    if (ZYRBase::debugMode())
        std::cout << "ZYRBrowseFormat::getLaunchString returns string = " << launch << std::endl;
    return 0;
}

std::vector<std::string> ZYRBrowseFormat::launchArguments(const std::string& fileName,
                                                          const std::string& resultName) const {
    std::string name = trim(resultName);
    if (name.size() > cvMaxNameLength)
        name.resize(cvMaxNameLength);
    std::vector<std::string> arguments{browserPath()};
    size_t at = 0;
    while (at < ivBrowserParms.size()) {
        const size_t begin = ivBrowserParms.find_first_not_of(" \t", at);
        if (begin == std::string::npos)
            break;
        size_t end = ivBrowserParms.find_first_of(" \t", begin);
        if (end == std::string::npos)
            end = ivBrowserParms.size();
        std::string word = ivBrowserParms.substr(begin, end - begin);
        replaceAll(word, "%file", fileName);
        replaceAll(word, "%resName", name);
        arguments.push_back(word);
        at = end;
    }
    return arguments;
}

bool ZYRBrowseFormat::operator<(const ZYRBrowseFormat& other) const {
    if (!(ivKey == other.ivKey))
        return ivKey < other.ivKey;
    const int byBrowser = ivBrowserName.compare(other.ivBrowserName);
    if (byBrowser != 0)
        return byBrowser < 0;
    const int byParms = ivBrowserParms.compare(other.ivBrowserParms);
    if (byParms != 0)
        return byParms < 0;
    return ivMaxResultSize < other.ivMaxResultSize;
}

bool ZYRBrowseFormat::operator==(const ZYRBrowseFormat& other) const {
    return ivKey == other.ivKey && ivBrowserName == other.ivBrowserName &&
           ivBrowserParms == other.ivBrowserParms && ivMaxResultSize == other.ivMaxResultSize;
}

std::ostream& operator<<(std::ostream& out, const ZYRBrowseFormat& format) {
    out << "ZYRBrowseFormat:\n"
        << "  ResultType   = " << static_cast<int>(format.ivKey.resultType()) << "\n"
        << "  ResultFormat = " << format.ivKey.resultFormat() << "\n"
        << "  MenuText     = " << format.ivKey.menuText() << "\n"
        << "  BrowserName  = " << format.ivBrowserName << "\n"
        << "  BrowserParms = " << format.ivBrowserParms << "\n"
        << "  MaxResultSize= " << zyrSizeText(format.ivMaxResultSize) << "\n"
        << "  State        = " << format.ivState << "\n";
    return out;
}

const ZYRBrowseFormatKey& key(const ZYRBrowseFormat& format) {
    return format.key();
}
