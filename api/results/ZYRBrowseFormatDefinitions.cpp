// ZYRBrowseFormatDefinitions: where the browse-format file lies, reading it,
// the single registry and its three look-ups.
#include "api/results/ZYRBrowseFormatDefinitions.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRIFStream.h"
#include "api/results/ZYRExportFormatDefinitions.h"
#include "api/results/ZYRRegistrationReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <new>
#include <set>
#include <sstream>

ZYRBrowseFormatDefinitions* ZYRBrowseFormatDefinitions::pivInstance = nullptr;

namespace {

constexpr long cvNoBinDir = 1005;
const char* const cvFileName = "zyrcsctr.dat";
const char* const cvWhere = "ZYRBrowseFormatDefinitions::ZYRBrowseFormatDefinitions";

void trace(const std::string& line) {
    if (ZYRBase::debugMode())
        std::cout << line << std::endl;
}

long numberOf(const ZYRException* exception) {
    if (exception == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    exception->get(type, number);
    return number;
}

// The language directory of a LANG value, empty for none.
std::string languageDirectory(const char* lang) {
    if (lang == nullptr)
        return "";
    const std::string value = lang;
    if (value == "ja_JP" || value == "Ja_JP")
        return "Ja_JP";
    for (const char* listed :
         {"fr_FR", "it_IT", "pt_BR", "zh_TW", "zh_CN", "es_ES", "hu_HU", "ko_KR", "ru_RU"})
        if (value == listed)
            return value;
    return "";
}

// A number in the C notation at the start of the text; 0 when it does not
// begin with one or the number is out of range.
double sizeValue(const std::string& text) {
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const bool digit = at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    const bool point = at + 1 < text.size() && text[at] == '.' &&
                       std::isdigit(static_cast<unsigned char>(text[at + 1]));
    if (!digit && !point)
        return 0;
    double value = 0;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const auto parsed =
        std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
    return parsed.ec == std::errc() ? value : 0;
}

struct Record {
    std::string type, format, menuText, browser, parameters;
    double size = 0;
    bool hasType = false;
};

} // namespace

ZYRBrowseFormatDefinitions* ZYRBrowseFormatDefinitions::instance(ZYRException*& exception) {
    if (pivInstance == nullptr)
        pivInstance = new (std::nothrow) ZYRBrowseFormatDefinitions(0, exception);
    return pivInstance;
}

ZYRBrowseFormatDefinitions::ZYRBrowseFormatDefinitions(short, ZYRException*& exception) {
    pivFormats = new (std::nothrow) ZYRBrowseFormatSet();
    if (pivFormats == nullptr)
        return;
    const char* binDir = std::getenv("ZYR_BIN_DIR");
    if (binDir == nullptr || *binDir == '\0') {
        trace(std::string(cvWhere) + " -> No ZYR_BIN_DIR ");
        assignException(exception, -2, cvNoBinDir);
        return;
    }
    const std::string directory = binDir;

    ZYRIFStream* in = nullptr;
    const std::string language = languageDirectory(std::getenv("LANG"));
    if (!language.empty()) {
        const std::string path = directory + "/../nls/" + language + "/" + cvFileName;
        trace("Looking for " + path);
        in = new (std::nothrow) ZYRIFStream(path, "", exception);
        trace(std::string(cvWhere) + " inputFile path = " + path);
        if (in != nullptr && exception != nullptr) {
            delete in;
            in = nullptr;
        }
        // The language file's failure does not count: the installation
        // directory's file is read instead.
        ZYRException::clear(exception);
    }
    if (in == nullptr) {
        const std::string path = directory + "/" + cvFileName;
        in = new (std::nothrow) ZYRIFStream(path, "", exception);
        trace(std::string(cvWhere) + " inputFile path = " + path);
        if (in == nullptr)
            return;
        if (exception != nullptr) {
            const long number = numberOf(exception);
            trace(std::string(cvWhere) + " cannot get input file" +
                  (number == 1007 || number == 216 ? " - severe return." : " - error returned."));
            delete in;
            return;
        }
    }

    Record record;
    ZYRRegistrationReader::read(
        *in,
        [&](const std::string& keyText, const std::string& value) {
            if (keyText == "RESULT_TYPE") {
                record.type = value;
                record.hasType = true;
            } else if (keyText == "FORMAT_TYPE") {
                record.format = value;
            } else if (keyText == "MENU_TEXT") {
                record.menuText = value;
            } else if (keyText == "RESULT_BROWSER_NAME") {
                record.browser = value;
            } else if (keyText == "RESULT_BROWSER_PARAMETERS") {
                record.parameters = value;
            } else if (keyText == "MAXIMUM_RESULT_SIZE") {
                record.size = sizeValue(value);
            } else if (keyText == "DEFAULT") {
                std::string upper = value;
                std::transform(upper.begin(), upper.end(), upper.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                if (upper != "NO")
                    record.menuText = "* " + record.menuText;
            }
        },
        [&]() {
            if (record.hasType) {
                ZYRBrowseFormat entry(0, resultTypeEnum(record.type), record.format,
                                      record.menuText, record.browser, record.parameters,
                                      record.size);
                if (entry.isValid())
                    pivFormats->emplace(entry.key(), entry);
            }
            record = Record();
        });
    in->close();
    delete in;
}

ZYRBrowseFormatDefinitions::~ZYRBrowseFormatDefinitions() {
    delete pivFormats;
}

short ZYRBrowseFormatDefinitions::getBrowseDefs(ZYRBrowseFormatSet& formats,
                                                ZYR_ResultType type) const {
    formats.clear();
    if (pivFormats == nullptr || type == ZYR_NO_RESULT)
        return -2;
    std::set<std::string> menuTexts;
    for (const auto& [entryKey, entry] : *pivFormats) {
        if (!entry.isValid() || entryKey.resultType() != type || entry.browserName().empty())
            continue;
        if (menuTexts.insert(entryKey.menuText()).second)
            formats.emplace(entryKey, entry);
    }
    return formats.empty() ? -2 : 0;
}

short ZYRBrowseFormatDefinitions::getExportDefs(ZYRBrowseFormatSet& formats,
                                                const ZYRExportFormatDefinitions& exportDefs,
                                                ZYR_ResultType type) const {
    formats.clear();
    trace("zyrcbrwf::getExportDefs for result type " + std::to_string(static_cast<int>(type)));
    if (pivFormats == nullptr || type == ZYR_NO_RESULT) {
        trace("zyrcbrwf::getExportDefs returning error - no format defs, or no result type");
        return -2;
    }
    for (const auto& [entryKey, entry] : *pivFormats) {
        if (ZYRBase::debugMode()) {
            std::ostringstream shown;
            shown << entry;
            std::cout << shown.str() << "Browse format is not for exporting" << std::endl;
        }
        if (!entry.isValid() || entryKey.resultType() != type || !entry.browserName().empty())
            continue;
        ZYRExportFormatSet exportFormats;
        if (exportDefs.getFormatDefs(exportFormats, type) == 0 &&
            exportFormats.count(ZYRExportFormatKey(type, entryKey.resultFormat())) != 0)
            formats.emplace(entryKey, entry);
    }
    return formats.empty() ? -2 : 0;
}

short ZYRBrowseFormatDefinitions::getFormatDefs(ZYRBrowseFormatSet& formats,
                                                ZYR_ResultType type) const {
    formats.clear();
    if (pivFormats == nullptr || type == ZYR_NO_RESULT)
        return -2;
    for (const auto& [entryKey, entry] : *pivFormats)
        if (entry.isValid() && entryKey.resultType() == type)
            formats.emplace(entryKey, entry);
    return formats.empty() ? -2 : 0;
}
