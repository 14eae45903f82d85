// The mining-base load tool: session set-up, the description file, and the
// flat-file data object built from it.
#include "tools/zyrmbload/ZYRMbLoad.h"

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFlatFileField.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/minbase/ZYRMiningBase.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace {

const char* const cvDefaultDataFile = "/opt/Tarnbox/samples/sample.datawk1";
constexpr long cvDefaultRecordLength = 999999;

std::string lastExceptionText() {
    ZYRException* exception = ZYRBase::getException();
    if (exception == nullptr)
        return "";
    ZYR_ExceptionType type;
    long number = 0;
    std::string text;
    exception->get(type, number, text);
    return text;
}

void reportError(std::ostream& out) {
    out << "Error:\n   " << lastExceptionText() << std::endl;
}

void reportWarning(std::ostream& out) {
    out << "Warning:\n   " << lastExceptionText() << std::endl;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// One decimal integer after optional white space, as "%d" reads it; false
// when none stands there or it does not fit an int.
bool readInt(const std::string& line, size_t& at, int& value) {
    while (at < line.size() && isBlank(line[at]))
        ++at;
    size_t digits = at;
    if (digits < line.size() && (line[digits] == '+' || line[digits] == '-'))
        ++digits;
    size_t end = digits;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9')
        ++end;
    if (end == digits)
        return false;
    errno = 0;
    const long long parsed = std::strtoll(line.substr(at, end - at).c_str(), nullptr, 10);
    if (errno != 0 || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    at = end;
    return true;
}

// The mining base of the run: released at the end, and deleted again when
// this run created it and a step failed.
class BaseHolder {
public:
    BaseHolder() = default;
    BaseHolder(const BaseHolder&) = delete;
    BaseHolder& operator=(const BaseHolder&) = delete;
    ~BaseHolder() { release(); }

    void set(ZYRMiningBase* base, bool created) {
        ivBase = base;
        ivCreated = created;
    }
    ZYRMiningBase* get() const { return ivBase; }
    void release() {
        delete ivBase;
        ivBase = nullptr;
    }
    // The clean-up before a failure exit.
    void discard() {
        if (ivBase != nullptr && ivCreated && ivBase->getState() >= 0 &&
            ivBase->queryPermission() != 0) {
            ZYRMiningBase* base = ivBase;
            ivBase = nullptr;
            base->deleteObject(); // destroys the object as well
            return;
        }
        release();
    }

private:
    ZYRMiningBase* ivBase = nullptr;
    bool ivCreated = false;
};

class Loader {
public:
    explicit Loader(std::ostream& out) : ivOut(out) {}
    int run(const std::string& host, const std::string& user, const std::string& password);

private:
    int fail(int status) {
        ivBase.discard();
        return status;
    }
    void lastValidLine() {
        if (!ivLineBuffer.empty())
            ivOut << "   (last valid line found was \"..." << ivLineBuffer << "\")\n";
    }
    int invalidSyntax(long line) {
        ivOut << "Error:\n   Invalid syntax found in line " << line << '\n';
        lastValidLine();
        ivOut << "   - program abended." << std::endl;
        return fail(ZYRMbLoad::cvInvalidSyntax);
    }
    int missingName(long line, int status) {
        ivOut << "Error:\n   Missing data field name reading line " << line << '\n';
        lastValidLine();
        ivOut << "   - program abended." << std::endl;
        return fail(status);
    }
    void dataFileLine(int recordLength, const std::string& namePart);
    int readDescription(std::istream& in);
    int define();

    std::ostream& ivOut;
    BaseHolder ivBase;
    std::string ivLineBuffer;
    std::string ivDataFile = cvDefaultDataFile;
    long ivRecordLength = cvDefaultRecordLength;
    std::string ivObjectName = "Data Object";
    std::map<std::string, std::unique_ptr<ZYRFlatFileField>> ivFields;
};

void Loader::dataFileLine(int recordLength, const std::string& namePart) {
    ivDataFile = trimmed(namePart);
    const std::string named = variable("ZYR_DATA_TABLE_NAME");
    ivObjectName = !named.empty() ? named : "Data Object describing " + ivDataFile;
    long probed = 0;
    std::string sample;
    if (ZYRFlatFileTable::getFileInfo(probed, sample, ivDataFile, 0, 0) == 0 && probed > 0) {
        ivRecordLength = probed;
        return;
    }
    // A length of the line that cannot be used is no length: the current one
    // stays, and the message says so.
    const bool dummy = recordLength <= 0;
    ivOut << (dummy ? "Warning:" : "Information:") << '\n'
          << "   Cannot determine record length\n"
          << "   for file \"" << ivDataFile << '"';
    const std::string host = ZYRBase::getHostName();
    if (!host.empty())
        ivOut << " on host \"" << host << '"';
    ivOut << ",\n";
    if (dummy) {
        ivOut << "   using dummy record length " << ivRecordLength << "." << std::endl;
    } else {
        ivRecordLength = recordLength;
        ivOut << "   using record length " << recordLength << "." << std::endl;
    }
}

int Loader::readDescription(std::istream& in) {
    long number = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++number;
        const bool ended = !in.eof();
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '#') {
            ivLineBuffer = line;
            continue;
        }
        if (trimmed(line).empty())
            continue;
        size_t at = 0;
        int first = 0, last = 0, type = 0;
        if (!readInt(line, at, first) || !readInt(line, at, last) || !readInt(line, at, type))
            return invalidSyntax(number);
        const std::string namePart = line.substr(at);
        if (namePart.empty() && !ended)
            return missingName(number, ZYRMbLoad::cvEndAfterNumbers);
        if (trimmed(namePart).empty())
            return missingName(number, ZYRMbLoad::cvBlankName);
        ivLineBuffer = namePart;

        if (first == 0 && last == 0) {
            dataFileLine(type, namePart);
            continue;
        }
        if (type < 0 || type > 5 || type == 3) {
            ivOut << "Error:\n   Invalid data field type \"" << type << "\" found reading line "
                  << number << "\n   - program abended." << std::endl;
            return fail(ZYRMbLoad::cvInvalidType);
        }
        short rc = 0;
        auto field = std::make_unique<ZYRFlatFileField>(rc, namePart, type,
                                                        std::vector<long>{first, last}, 0);
        if (rc < 0) {
            reportError(ivOut);
            return fail(ZYRMbLoad::cvFieldFailed);
        }
        if (rc > 0)
            reportWarning(ivOut);
        // A name already taken keeps its first field.
        const std::string key = field->getName();
        ivFields.emplace(key, std::move(field));
    }
    if (in.bad()) {
        ivOut << "Error:\n   Cannot read the description file\n   - program abended." << std::endl;
        return fail(ZYRMbLoad::cvInvalidSyntax);
    }
    return ZYRMbLoad::cvOk;
}

int Loader::define() {
    ZYRFlatFileFieldSet fields;
    for (const auto& [name, field] : ivFields)
        fields.emplace(name, field.get());
    std::vector<std::string> files{ivDataFile};
    short rc = 0;
    ZYRFlatFileTable table(rc, files, ivRecordLength, fields);
    if (rc < 0) {
        reportError(ivOut);
        return fail(ZYRMbLoad::cvDataFailed);
    }
    if (rc > 0)
        reportWarning(ivOut);
    ZYRDataTable dataTable(rc, &table, std::vector<ZYRComputedField*>());
    if (rc < 0) {
        reportError(ivOut);
        return fail(ZYRMbLoad::cvDataFailed);
    }
    if (rc > 0)
        reportWarning(ivOut);
    ZYRData* object = nullptr;
    rc = ZYRData::createObject(ivObjectName, ivBase.get(), dataTable, 0, object);
    if (rc < 0) {
        reportError(ivOut);
        return fail(ZYRMbLoad::cvDataFailed);
    }
    if (rc > 0)
        reportWarning(ivOut);
    rc = ivBase.get()->save();
    if (rc < 0) {
        reportError(ivOut);
        return fail(ZYRMbLoad::cvSaveFailed);
    }
    if (rc > 0)
        reportWarning(ivOut);
    ivBase.release();
    return ZYRMbLoad::cvOk;
}

int Loader::run(const std::string& host, const std::string& user, const std::string& password) {
    // The platform query of setHostName logs in with these.
    ZYRBase::setUserId(user);
    ZYRBase::setPassword(password);
    if (ZYRBase::setHostName(host) < 0) {
        reportError(ivOut);
        return ZYRMbLoad::cvHostFailed;
    }
    if (std::getenv("ZYR_BIN_DIR") == nullptr)
        ivOut << "Warning: environment variable \"ZYR_BIN_DIR\" is not set - no detailed "
                 "warnings."
              << std::endl;

    const char* descFile = std::getenv("ZYR_DESC_FILE");
    if (descFile == nullptr) {
        ivOut << "Env Var \"ZYR_DESC_FILE\" not set. Exiting." << std::endl;
        return ZYRMbLoad::cvNoDescFile;
    }
    std::ifstream in(descFile);
    if (!in) {
        ivOut << "Cannot open file \"" << descFile << "\". Exiting." << std::endl;
        return ZYRMbLoad::cvCannotOpen;
    }

    std::string baseName = variable("ZYR_MNB_NAME");
    if (baseName.empty())
        baseName = "BASE1";
    ZYRMiningBase* base = nullptr;
    short rc = ZYRMiningBase::load(baseName, base);
    if (rc >= 0) {
        ivBase.set(base, false);
        if (rc > 0)
            reportWarning(ivOut);
    } else {
        delete base;
        base = new ZYRMiningBase(rc, baseName);
        if (rc < 0) {
            reportError(ivOut);
            delete base;
            return ZYRMbLoad::cvNoMiningBase;
        }
        ivBase.set(base, true);
    }

    const int status = readDescription(in);
    if (status != ZYRMbLoad::cvOk)
        return status;
    return define();
}

} // namespace

int ZYRMbLoad::run(const std::string& host, const std::string& user, const std::string& password,
                   std::ostream& out) {
    Loader loader(out);
    return loader.run(host, user, password);
}
