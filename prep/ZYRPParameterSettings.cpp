// The common part of every data-preparation function: its parameter lines,
// the connection, the input check and the qualified names.
#include "prep/ZYRPParameterSettings.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "prep/ZYRPEmbeddedSql.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads the parameter lines shared by the data-preparation functions, opens the connection and
// works out the names used in SQL. load() goes through the stream strictly in order, each step
// consuming exactly its own part, so that a function can read its own lines from the same stream
// afterwards. A negative return code means failure. The qualified names stay empty until the base
// execute() has run, so an overriding execute() must call it before using source() or target().
// That call also guards the tables being read and sets ivReplacesTable.
constexpr ZYR_Component component = 1;
// Counted in bytes, with each single quote counted twice because it is doubled inside an SQL
// string literal.
constexpr size_t remarkLimit = 254;

// Removes spaces only; tabs and carriage returns stay. Text of nothing but spaces gives an empty
// string.
std::string strip(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) {
        return "";
    }
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

bool allBlanks(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// A decimal line: the whole line (blanks around it allowed) is the number.
bool readNumber(std::istream& in, std::string& line, long& value) {
    if (!std::getline(in, line)) {
        return false;
    }
    std::string t = strip(line);
    // from_chars skips no blanks and takes no plus sign, and it reports a number too large for
    // long as an error. With the test that it reached the end, "  12 " gives 12 and "-3" gives -3,
    // while "12x", "+5" and a blank line fail. The caller's line keeps the unstripped text for
    // messages.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size() && !t.empty();
}

} // namespace

// Schema and name are quoted one by one. Quoting the joined text would make the dot part of a
// single identifier.
std::string zyrpQualifiedName(const std::string& schema, const std::string& name) {
    return (allBlanks(schema) ? std::string() : asSQLIdentifier(schema) + ".") +
           asSQLIdentifier(name);
}

const char* ZYRPParameterSettings::ClassName = "ZYRPParameterSettings";

// Memory grows with the bytes that really arrive and not with the count, which comes from the
// file. A count of 5000 is read as 4096 and then 904 bytes. If the stream ends early the loop
// stops with a shorter text, so the caller must compare its size with the count.
void zyrpReadBytes(std::istream& in, int64_t count, std::string& text) {
    text.clear();
    char chunk[4096];
    while (static_cast<int64_t>(text.size()) < count && in) {
        int64_t want = std::min<int64_t>(count - static_cast<int64_t>(text.size()), sizeof chunk);
        in.read(chunk, want);
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
}

size_t zyrpCutAtCharacter(const std::string& text, size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    size_t cut = limit;
    // text[cut] is the first byte to be dropped; while it is a continuation byte (binary 10xxxxxx)
    // the cut would split a character. For "abc" followed by the bytes C3 A9 and a limit of 4,
    // text[4] is A9, so the cut moves back to 3 and the whole character goes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

ZYRPParameterSettings::ZYRPParameterSettings() {
    ivTarget.type = 'V';
    ivTarget.isPartitioned = 0;
    ivTargetColumnNames.reserve(100);
    traceLine(ClassName, "");
}

// Defined here and not in the header, where ZYRPSqlConnection is only declared: unique_ptr needs
// the complete type to delete the connection.
ZYRPParameterSettings::~ZYRPParameterSettings() {
    traceLine((std::string("~") + ClassName).c_str(), "");
    ivConnection.reset();
}

void ZYRPParameterSettings::traceLine(const char* method, const std::string& text) const {
    // className() is virtual, but while the base constructor or destructor runs it resolves to the
    // base version, so those traces show the base name even for a derived object.
    ZYRMsg::trace(component, 1, 4891, className(), method, text.c_str());
}

short ZYRPParameterSettings::checkFunctionName(const char* name) const {
    if (ivFunctionName != name) {
        return ZYRMsg::exception(-1, component, 4752, ivFunctionName.c_str(), name);
    }
    return 0;
}

short ZYRPParameterSettings::loadRowCommon(std::istream& in, const char* functionName,
                                           bool tableOnly) {
    short rc = load(in, functionName);
    // The view is refused only after load() has succeeded, so errors in the common lines are
    // reported first. The status record is then written only for a run that passed both tests.
    if (rc >= 0 && tableOnly && targetType() == 1) {
        return ZYRMsg::exception(-1, component, 4708, "1");
    }
    if (rc >= 0) {
        ZYRMiningParameters::writeStatus(4870, 1, -1.0, 0, -1.0, 4873);
    }
    return rc;
}

// Returns at the first bad line, except inside the output-information block, which is read on to
// its end. Connecting comes last, so a file with a bad common line is refused without touching the
// database.
short ZYRPParameterSettings::load(std::istream& in, const char* functionName) {
    traceLine("load", std::string("Input parameters:\n  Input stream is ") +
                          (in.good() ? "valid." : "NOT valid."));
    short rc = ZYRMiningParameters::readParameterFile(in, functionName, 0);
    if (rc < 0) {
        return rc;
    }
    auto accepted = [&](const char* label, const std::string& value) {
        traceLine("load", std::string(label) + value + "'");
    };
    std::string line;

    // 1: file-kind tag, the rest of its line skipped.
    if (!ZYRBuffer::checkToken(in, "BBB2ABB4AFAFB3", -2)) {
        return ZYRMsg::exception(-1, component, 4750);
    }
    std::getline(in, line);
    accepted("Parameter file id                   : '", "BBB2ABB4AFAFB3");

    // 2: version.
    if (!std::getline(in, line) || line != "Version 0.3") {
        return ZYRMsg::exception(-1, component, 4751, line.c_str());
    }
    accepted("Parameter file version              : '", line);

    // 3: the connection block; no trace of its lines.
    short crc = 0;
    // The constructor takes its own lines from the stream, which leaves the function name as the
    // next line. The connection itself is made further down by connect().
    ivConnection = std::make_unique<ZYRPSqlConnection>(crc, in);
    if (crc < 0) {
        return crc;
    }

    // 4: function name.
    if (!std::getline(in, line) || allBlanks(line)) {
        return ZYRMsg::exception(-1, component, 4711);
    }
    ivFunctionName = line;
    accepted("Function name parameter             : '", line);

    // 5, 6: input schema and name.
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, component, 4753, "input data source schema");
    }
    ivInputSchema = strip(line);
    accepted("Input table/view schema parameter   : '", ivInputSchema);
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, component, 4753, "input data source name");
    }
    // A blank name is accepted and stored as empty; the check that the input exists is then
    // skipped.
    ivInputName = allBlanks(line) ? std::string() : line;
    accepted("Input table/view name parameter     : '", ivInputName);

    // 7: output type.
    long value = 0;
    if (!readNumber(in, line, value)) {
        return ZYRMsg::exception(-1, component, 4753, "ZYR_OutputType");
    }
    if (value != 0 && value != 1) {
        return ZYRMsg::exception(-1, component, 4708, strip(line).c_str());
    }
    // The file's 0 and 1 become 'T' and 'V', and targetType() turns them back into 0 for a table
    // and 1 for a view.
    ivTarget.type = value == 0 ? 'T' : 'V';
    accepted("Output type parameter               : '", strip(line));

    // 8, 9: output schema and name.
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, component, 4753, "output data source schema");
    }
    ivTarget.schema = allBlanks(line) ? std::string() : line;
    accepted("Output table/view schema parameter  : '", ivTarget.schema);
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, component, 4753, "output data source name");
    }
    ivTarget.name = allBlanks(line) ? std::string() : line;
    accepted("Output table/view name parameter    : '", ivTarget.name);

    // 10: output-information count.
    long count = 0;
    // The count tells how many items follow: the overwrite flag, the remark, the tablespace, the
    // database, then others that are only traced. With a count of 2, the line after the remark is
    // already the one for more parameters.
    if (!readNumber(in, line, count)) {
        return ZYRMsg::exception(-1, component, 4753, "output information count");
    }
    accepted("Output info count parameter         : '", strip(line));

    // 11 to 16: read to the end of the block; the first failure is kept.
    short blockRc = 0;
    // Each failure is reported as it is found, but only the code of the first one is returned.
    auto fail = [&](const char* what) {
        short s = ZYRMsg::exception(-1, component, 4754, what);
        if (blockRc == 0) {
            blockRc = s;
        }
    };
    if (count >= 1 && in.good()) {
        if (readNumber(in, line, value)) {
            ivOutputOption = static_cast<int32_t>(value);
            accepted("Output info overwrite flag parameter: '", strip(line));
        } else {
            fail("overwrite flag");
        }
    }
    if (count >= 2 && in.good()) {
        long m = 0;
        if (!readNumber(in, line, m) || m < 0) {
            fail("remark length");
        } else {
            accepted("Output info remark byte count       : '", strip(line));
            // A length of 0 means that neither remark text nor a closing newline follows, so
            // nothing may be consumed here; the next item starts at once.
            if (m > 0) {
                std::string bytes;
                // Read by length and not by line, because the remark may itself contain newlines.
                zyrpReadBytes(in, m, bytes);
                if (static_cast<long>(bytes.size()) < m) {
                    short s =
                        ZYRMsg::exception(-1, component, 4755, std::to_string(bytes.size()).c_str(),
                                          std::to_string(m).c_str());
                    blockRc = blockRc == 0 ? s : blockRc;
                } else {
                    size_t quotes = 0;
                    for (char c : bytes) {
                        quotes += c == '\'';
                    }
                    if (bytes.size() + quotes > remarkLimit) {
                        // Reserves one extra byte for each quote. A remark of 260 bytes with 3
                        // quotes counts as 263, so 251 bytes are kept, and even with all 3 quotes
                        // among them the total is 254. The min() stops the unsigned subtraction
                        // from wrapping when there are more than 254 quotes; then nothing is kept.
                        size_t keep = remarkLimit - std::min(quotes, remarkLimit);
                        ZYRMsg::exception(1, component, 4694, std::to_string(keep).c_str());
                        if (rc == 0) {
                            rc = 1;
                        }
                        // Never a broken character at the cut.
                        bytes.resize(zyrpCutAtCharacter(bytes, keep));
                    }
                    ivRemark = bytes;
                    accepted("Output info remark text             : '", ivRemark);
                    // The length does not include the newline that closes the remark, so it has to
                    // be taken off here or the tablespace would be read as an empty line. The end
                    // of the stream gives a negative value and fails with 4756 like any other
                    // wrong character.
                    int end = in.get();
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "%02X", end < 0 ? 0 : end & 0xFF);
                    if (end != '\n') {
                        short s = ZYRMsg::exception(-1, component, 4756);
                        blockRc = blockRc == 0 ? s : blockRc;
                    } else {
                        accepted("Output info end-of-remark char (hex): '", hex);
                    }
                }
            }
        }
    }
    if (count >= 3 && in.good()) {
        if (std::getline(in, line)) {
            // An empty line is valid and leaves the tablespace of ivTarget as it was.
            if (!line.empty()) {
                ivTarget.tablespace = line;
            }
            accepted("Output info tablespace parameter    : '", line);
        } else {
            fail("tablespace");
        }
    }
    if (count >= 4 && in.good()) {
        if (std::getline(in, line)) {
            if (!line.empty()) {
                ivTarget.database = line;
            }
            accepted("Output info database parameter      : '", line);
        } else {
            fail("database");
        }
    }
    // Items from the fifth on are not stored, but they must be consumed, or the next of them would
    // be taken for the line with more parameters.
    for (long i = 5; i <= count && in.good(); ++i) {
        char label[64];
        std::snprintf(label, sizeof label, "Output info parameter #%3ld          : '", i);
        if (std::getline(in, line)) {
            accepted(label, line);
        } else {
            fail(("output table parameter #" + std::to_string(i)).c_str());
        }
    }
    // Tested before the next read, because after a failed item the stream may no longer stand at
    // the start of the expected line.
    if (blockRc != 0) {
        return blockRc;
    }

    // 17: more parameters.
    if (!std::getline(in, line)) {
        return ZYRMsg::exception(-1, component, 4753, "more parameters");
    }
    accepted("More Parameters parameter           : '", line);

    // CopyRecordsToFile gets its connection object but no connect() here, and its input is not
    // checked for existence either.
    if (ivFunctionName != "CopyRecordsToFile") {
        short r = ivConnection->connect();
        // The order counts: the connection has to be open before it is handed to the embedded SQL,
        // and the bind follows that. A negative code from either connect() or the bind ends the
        // load.
        if (r >= 0) {
            zyrpUseEmbeddedConnection(*ivConnection);
            r = bind_zyrpssql_file();
        }
        if (r < 0) {
            return r;
        }
        rc = r;
        if (!ivInputName.empty()) {
            short qrc = 0;
            int exists = ivConnection->queryTable(qrc, ivInputName, ivInputSchema, 0);
            if (qrc < 0) {
                return qrc;
            }
            if (!exists) {
                return ZYRMsg::exception(-2, component, 4792, ivInputSchema.c_str(),
                                         ivInputName.c_str());
            }
        }
    }
    return rc;
}

short ZYRPParameterSettings::execute() {
    ivQualifiedInput = zyrpQualifiedName(ivInputSchema, ivInputName);
    ivQualifiedOutput = zyrpQualifiedName(ivTarget.schema, ivTarget.name);
    // Replacing a table the run reads would empty it before it is read.
    if (ivOutputOption == 1 && !ivTarget.name.empty()) {
        std::vector<std::pair<std::string, std::string>> read = otherInputs();
        // The main input is added to the function's further inputs, so one loop covers all tables
        // read. With input S.A, target S.A and option 1, the run ends with 4713 before anything is
        // changed.
        read.emplace_back(ivInputSchema, ivInputName);
        for (const auto& [schema, name] : read) {
            if (schema == ivTarget.schema && name == ivTarget.name) {
                const short rc = ZYRMsg::exception(-2, component, 4713, ivTarget.schema.c_str(),
                                                   ivTarget.name.c_str());
                traceLine("execute", "Return code = " + std::to_string(rc));
                return rc;
            }
        }
        // Without a connected manager there is nothing to query, and ivReplacesTable keeps its
        // initial false.
        if (ivConnection && ivConnection->getManager() != nullptr) {
            short rc = 0;
            ZYRPTableInfo existing;
            // Lets a function know that the old table must survive until the new one is complete;
            // the pivot, for one, then commits no batches on the way.
            ivReplacesTable =
                ivConnection->queryTable(rc, existing, ivTarget.name, ivTarget.schema, 0) != 0;
            if (rc < 0) {
                traceLine("execute", "Return code = " + std::to_string(rc));
                return rc;
            }
        }
    }
    traceLine("execute", "Return code = 0");
    return 0;
}
