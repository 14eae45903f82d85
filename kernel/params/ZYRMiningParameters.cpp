// ZYRMiningParameters: the reader of the common part of a parameter file
// (header, mapping objects, data-source part, output part), its typed readers
// for the function parts, the listing and the reset.
#include "kernel/params/ZYRMiningParameters.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/db/ZYRVantraOutputCursorTS.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDDiscretization.h"
#include "kernel/input/ZYRDNameMapping.h"
#include "kernel/input/ZYRDValueMapping.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYRFlatFileOutputCursor.h"
#include "kernel/input/ZYROutputCursor.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>

// Reads the common part of a parameter file, keyword by keyword in a fixed order, into class-level
// members that the function-part readers build on. An entry point opens the stream with
// openEntryStream, reads, and ends in finishEntry, which reports a failure, closes the stream and
// settles the status. The typed readers match a keyword and parse its value; a missing or bad one
// throws ParamError, which readEntry and the common reader turn into a reset and -2. As the
// members are static, the process holds one set of parameters at a time.
char* ZYRMiningParameters::pcvParameterFileName = nullptr;
char* ZYRMiningParameters::pcvTBVersion = nullptr;
char* ZYRMiningParameters::pcvSettingsName = nullptr;
char* ZYRMiningParameters::pcvMessageFileName = nullptr;
char* ZYRMiningParameters::pcvLastMessageFileName = nullptr;
char* ZYRMiningParameters::pcvTraceFileName = nullptr;
char* ZYRMiningParameters::pcvStatusFileName = nullptr;
long ZYRMiningParameters::pcvTraceLevel = 0;
char* ZYRMiningParameters::pcvMiningSettings = nullptr;
long ZYRMiningParameters::cvMclType = 0;
ZYRArray<char*>* ZYRMiningParameters::pcvCallStack = nullptr;
char* ZYRMiningParameters::pcvTempDirectory = nullptr;
char* ZYRMiningParameters::pcvWorkingDirectory = nullptr;
long ZYRMiningParameters::cvMemorySize = 0;
// The default 50 appears again in the optional keyword's reading and in reinitStaticVars; the
// three places have to agree.
long ZYRMiningParameters::cvMaxNbOfNumericValues = 50;
char* ZYRMiningParameters::pcvOptions = nullptr;
long ZYRMiningParameters::cvResultType = 0;
ZYRDataSourceInput* ZYRMiningParameters::pcvDataSourceInput = nullptr;
ZYROutputCursor* ZYRMiningParameters::pcvOutputCursor = nullptr;
long ZYRMiningParameters::cvOutputType = 0;
ZYRArray<char*>* ZYRMiningParameters::pcvStatisticsFields = nullptr;

namespace {

const char* const cvInsufficientArguments = "Insufficient number of arguments. ";

// Lists the names of a new field list and destroys the list.
template <class F> void showFields(const char* label, ZYRArray<F*>* fields) {
    std::cout << label << "\n";
    if (fields != nullptr) {
        for (long i = 0; i < fields->numberOfElements(); ++i) {
            F* f = fields->get(i);
            std::cout << "   " << (f != nullptr && f->getName() != nullptr ? f->getName() : "")
                      << "\n";
        }
    }
    // Only the array is deleted. The fields it points to are left alone.
    delete fields;
}

} // namespace

// --- Small helpers ---------------------------------------------------------

void ZYRMiningParameters::assign(char*& member, char* value) {
    // Takes ownership of value, which must come from new[] or be null. The comparison covers a
    // member assigned to itself, whose text would otherwise be freed and then kept.
    if (member != value) {
        delete[] member;
    }
    member = value;
}

void ZYRMiningParameters::reinit(char*& text) {
    // delete[] accepts null, and the pointer is cleared afterwards, so the call can be repeated.
    delete[] text;
    text = nullptr;
}

void ZYRMiningParameters::reinit(ZYRArray<long>*& list) {
    delete list;
    list = nullptr;
}

void ZYRMiningParameters::reinit(ZYRArray<double>*& list) {
    delete list;
    list = nullptr;
}

void ZYRMiningParameters::reinit(ZYRArray<char*>*& list) {
    // This overload frees the texts as well as the list, so it fits only lists that own their
    // entries. pcvStatisticsFields borrows its texts and must not be passed here.
    if (list != nullptr) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            delete[] list->get(i);
        }
    }
    delete list;
    list = nullptr;
}

// The bounds are the largest finite doubles and belong to the range, so every finite value passes
// and an infinite one does not. The low bound is the negated maximum because min() of a double is
// a small positive number.
const ZYRMiningParameters::RealRange ZYRMiningParameters::cvAnyReal = {
    -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), false, false};
const ZYRMiningParameters::RealRange ZYRMiningParameters::cvNotNegative = {
    0.0, std::numeric_limits<double>::max(), false, false};
// The open lower bound is the one difference from cvNotNegative: 0 is refused here and accepted
// there.
const ZYRMiningParameters::RealRange ZYRMiningParameters::cvPositive = {
    0.0, std::numeric_limits<double>::max(), true, false};
const ZYRMiningParameters::RealRange ZYRMiningParameters::cvFraction = {0.0, 1.0, false, false};
const ZYRMiningParameters::RealRange ZYRMiningParameters::cvPercentage = {0.0, 100.0, false, false};

namespace {

std::string realText(double value) {
    char text[64];
    // This format drops trailing zeros, so 100.0 is shown as 100 and 0.1 as 0.1.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// The allowed range in words, for message 2241.
std::string rangeText(long low, long high) {
    // LONG_MAX and LONG_MIN count as missing bounds. The limits 0 and LONG_MAX give "0 or more",
    // and 0 and 29 give "0 to 29".
    if (high == LONG_MAX) {
        return std::to_string(low) + " or more";
    }
    if (low == LONG_MIN) {
        return std::to_string(high) + " or less";
    }
    return std::to_string(low) + " to " + std::to_string(high);
}

// Words the range to match what inRange tests: cvFraction gives "0 to 1", cvNotNegative "0 or
// more" and cvPositive "above 0". A range from 0 to 1 with only the low end open gives "above 0
// and at most 1".
std::string rangeText(const ZYRMiningParameters::RealRange& r) {
    bool noHigh = r.high >= std::numeric_limits<double>::max();
    std::string low = r.lowOpen ? "above " + realText(r.low) : realText(r.low);
    if (noHigh) {
        return r.lowOpen ? low : low + " or more";
    }
    std::string high = r.highOpen ? "below " + realText(r.high) : realText(r.high);
    if (r.lowOpen || r.highOpen) {
        return low + " and " + (r.highOpen ? high : "at most " + high);
    }
    return low + " to " + high;
}

// An open bound excludes its own value, a closed one includes it. A NaN fails each comparison and
// is therefore outside every range.
bool inRange(double v, const ZYRMiningParameters::RealRange& r) {
    return (r.lowOpen ? v > r.low : v >= r.low) && (r.highOpen ? v < r.high : v <= r.high);
}

// The next token of the stream (the pushed-back one first).
std::string nextToken(std::istream& in) {
    // The token's array is freed here after being copied. A null token becomes an empty text, so
    // callers have no null to handle.
    char* token = nullptr;
    ZYRBuffer::readToken(in, token);
    std::string text = token != nullptr ? token : "";
    delete[] token;
    return text;
}

// Inserts of 2240 and 2241: the form a value lacks, where an option is.
const char* const cvWholeNumber = "a whole decimal number";
const char* const cvFiniteNumber = "a finite decimal number";
const char* const cvOptionsPlace = "the program's options";

// A sign and digits alone: a whole number, past the range of a long when the
// parser refused it.
bool wholeDigits(const std::string& text) {
    // One leading sign is skipped, and at least one digit must follow: "-12" and "007" pass, while
    // "+", "1.5" and "1e3" do not.
    std::size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    return i < text.size() && text.find_first_not_of("0123456789", i) == std::string::npos;
}

// at is where the value was looked for: an empty value is named in its
// keyword's line, not where the search for it ended. detail is the form the
// value lacks (2240) or the range it leaves (2241).
[[noreturn]] void numberError(std::istream& in, std::streampos at, long message,
                              const char* keyword, const std::string& value,
                              const std::string& detail) {
    std::string line =
        "line " + std::to_string(ZYRBuffer::lineNumber(in, at)) + " of the parameter file";
    // The message has to go out before the throw, because the handlers look only at the type of
    // the exception and could not tell what was wrong.
    ZYRMsg::exception(-2, 0, message, keyword != nullptr ? keyword : "", value.c_str(),
                      line.c_str(), detail.c_str());
    throw ZYRMiningParameters::ParamError(1);
}

// The parameter file being read by an entry point, for message 2242 after
// the reset has forgotten it.
std::string& entryFileName() {
    // The string is created on the first call and returned by reference, so that openEntryStream
    // can store the name through it.
    static std::string name;
    return name;
}

} // namespace

long ZYRMiningParameters::readLong(std::istream& in, const char* keyword, long low, long high) {
    // The position is taken before the token is read, since afterwards the stream may stand on a
    // later line.
    std::streampos at = in.tellg();
    std::string text = nextToken(in);
    long value = 0;
    if (!zyrParseInteger(text, value)) {
        // Digits that the parser refused are too large for a long and are reported as out of
        // range, not as malformed. With the limits 0 and 29, "abc" gives 2240, while "30" and a
        // number of thirty digits both give 2241.
        if (wholeDigits(text)) {
            numberError(in, at, 2241, keyword, text, rangeText(low, high));
        }
        numberError(in, at, 2240, keyword, text, cvWholeNumber);
    }
    if (value < low || value > high) {
        numberError(in, at, 2241, keyword, text, rangeText(low, high));
    }
    return value;
}

double ZYRMiningParameters::readDouble(std::istream& in, const char* keyword,
                                       const RealRange& range) {
    std::streampos at = in.tellg();
    std::string text = nextToken(in);
    double value = 0.0;
    // Text that is no finite number gives 2240, and a number outside the range gives 2241. With
    // cvFraction, "x" is the first case and "1.5" the second.
    if (!zyrParseReal(text, value)) {
        numberError(in, at, 2240, keyword, text, cvFiniteNumber);
    }
    if (!inRange(value, range)) {
        numberError(in, at, 2241, keyword, text, rangeText(range));
    }
    return value;
}

// Applies the rules of readLong to a command-line word, but reports a failure by returning 0
// instead of throwing. value is written only on success, so a default placed there beforehand
// survives a bad word. A null word is treated as an empty one.
int ZYRMiningParameters::parseOptionInteger(const char* option, const char* word, long low,
                                            long high, long& value) {
    std::string text = word != nullptr ? word : "";
    long parsed = 0;
    const char* name = option != nullptr ? option : "";
    bool whole = zyrParseInteger(text, parsed) != 0;
    if (!whole && !wholeDigits(text)) {
        ZYRMsg::exception(-2, 0, 2240, name, text.c_str(), cvOptionsPlace, cvWholeNumber);
        return 0;
    }
    // When whole is false at this point, the word consists of digits that do not fit a long, so
    // parsed must not be relied on and the range message applies.
    if (!whole || parsed < low || parsed > high) {
        ZYRMsg::exception(-2, 0, 2241, name, text.c_str(), cvOptionsPlace,
                          rangeText(low, high).c_str());
        return 0;
    }
    value = parsed;
    return 1;
}

// The counterpart of parseOptionInteger for reals: 1 and a new value on success, 0 and an
// unchanged value after a message.
int ZYRMiningParameters::parseOptionReal(const char* option, const char* word,
                                         const RealRange& range, double& value) {
    std::string text = word != nullptr ? word : "";
    double parsed = 0.0;
    const char* name = option != nullptr ? option : "";
    if (!zyrParseReal(text, parsed)) {
        ZYRMsg::exception(-2, 0, 2240, name, text.c_str(), cvOptionsPlace, cvFiniteNumber);
        return 0;
    }
    if (!inRange(parsed, range)) {
        ZYRMsg::exception(-2, 0, 2241, name, text.c_str(), cvOptionsPlace,
                          rangeText(range).c_str());
        return 0;
    }
    value = parsed;
    return 1;
}

long ZYRMiningParameters::readCount(std::istream& in, const char* keyword) {
    long n = readLong(in, keyword);
    // Skips the line end behind the count. The callers read whole lines next, and the first one
    // would otherwise be the empty rest of the count's own line.
    in.get();
    return n;
}

// words and values run in parallel and both need n entries: the word found at index i yields
// values[i]. Any other word ends in a ParamError.
long ZYRMiningParameters::readChoice(const char* keyword, std::istream& in, long n,
                                     const char* const* words, const long* values) {
    if (!ZYRBuffer::checkToken(in, keyword, -2)) {
        throw ParamError(1);
    }
    long result = 0;
    if (!ZYRBuffer::checkTokens(in, n, words, values, result, -2)) {
        throw ParamError(1);
    }
    return result;
}

void ZYRMiningParameters::setStatisticsFields(const ZYRArray<char*>* first,
                                              const ZYRArray<char*>* second) {
    // Only the array is deleted, because its texts belong to other lists. Those lists must
    // therefore live as long as this one is in use.
    delete pcvStatisticsFields;
    pcvStatisticsFields = new ZYRArray<char*>(nullptr, 2);
    pcvStatisticsFields->append(first);
    pcvStatisticsFields->append(second);
}

// --- Typed readers -----------------------------------------------------------

long ZYRMiningParameters::readInteger(const char* keyword, std::istream& in) {
    return readInteger(keyword, in, cvMinInteger, cvMaxInteger);
}

long ZYRMiningParameters::readInteger(const char* keyword, std::istream& in, long low, long high) {
    // The keyword must be the next token. A missing keyword and a bad value both leave through
    // ParamError, so callers need no check of the result.
    if (!ZYRBuffer::checkToken(in, keyword, -2)) {
        throw ParamError(1);
    }
    return readLong(in, keyword, low, high);
}

long ZYRMiningParameters::readOptionalInteger(const char* keyword, std::istream& in,
                                              long defaultValue) {
    return readOptionalInteger(keyword, in, defaultValue, cvMinInteger, cvMaxInteger);
}

long ZYRMiningParameters::readOptionalInteger(const char* keyword, std::istream& in,
                                              long defaultValue, long low, long high) {
    // If the keyword is absent, the token stays pushed back for the next reader, and the default
    // is returned without a range check. Once the keyword is there, a valid value must follow it.
    if (!ZYRBuffer::checkOptionalToken(in, keyword)) {
        return defaultValue;
    }
    return readLong(in, keyword, low, high);
}

double ZYRMiningParameters::readReal(const char* keyword, std::istream& in,
                                     const RealRange& range) {
    if (!ZYRBuffer::checkToken(in, keyword, -2)) {
        throw ParamError(1);
    }
    return readDouble(in, keyword, range);
}

double ZYRMiningParameters::readOptionalReal(const char* keyword, std::istream& in,
                                             double defaultValue, const RealRange& range) {
    if (!ZYRBuffer::checkOptionalToken(in, keyword)) {
        return defaultValue;
    }
    return readDouble(in, keyword, range);
}

int ZYRMiningParameters::readBoolean(const char* keyword, std::istream& in) {
    // Any nonzero number counts as true: 7 and -3 both give 1.
    return readInteger(keyword, in) != 0 ? 1 : 0;
}

int ZYRMiningParameters::readOptionalBoolean(const char* keyword, std::istream& in,
                                             int defaultValue) {
    if (!ZYRBuffer::checkOptionalToken(in, keyword)) {
        return defaultValue;
    }
    return readLong(in, keyword) != 0 ? 1 : 0;
}

// Returns a new array that the caller owns, usually handing it straight to assign. No null is
// returned for a missing keyword, as that throws.
char* ZYRMiningParameters::readString(const char* keyword, std::istream& in, int skipEmpty) {
    if (!ZYRBuffer::checkToken(in, keyword, -2)) {
        throw ParamError(1);
    }
    char* value = nullptr;
    if (ZYRBuffer::getLine(in, value, skipEmpty, 1) != 0) {
        // A failed getLine may already have allocated the text, so it is freed before the throw;
        // for null this does nothing.
        delete[] value;
        throw ParamError(1);
    }
    return value;
}

char* ZYRMiningParameters::readOptionalString(const char* keyword, std::istream& in,
                                              int skipEmpty) {
    if (!ZYRBuffer::checkOptionalToken(in, keyword)) {
        // Null says that the keyword was absent, which differs from an empty text after a keyword
        // that is present.
        return nullptr;
    }
    char* value = nullptr;
    if (ZYRBuffer::getLine(in, value, skipEmpty, 1) != 0) {
        delete[] value;
        throw ParamError(1);
    }
    return value;
}

char* ZYRMiningParameters::readText(const char* keyword, std::istream& in) {
    if (!ZYRBuffer::checkToken(in, keyword, -2)) {
        throw ParamError(1);
    }
    char* value = nullptr;
    // Only a negative result is a failure here, whereas any nonzero result of getLine is one.
    if (ZYRBuffer::getText(in, value) < 0) {
        delete[] value;
        throw ParamError(1);
    }
    return value;
}

char* ZYRMiningParameters::readOptionalText(const char* keyword, std::istream& in) {
    if (!ZYRBuffer::checkOptionalToken(in, keyword)) {
        return nullptr;
    }
    char* value = nullptr;
    if (ZYRBuffer::getText(in, value) < 0) {
        delete[] value;
        throw ParamError(1);
    }
    return value;
}

ZYRArray<long>* ZYRMiningParameters::readArrayOfIntegers(const char* keyword, std::istream& in) {
    if (!ZYRBuffer::checkToken(in, keyword, -2)) {
        throw ParamError(1);
    }
    // The values are read as tokens, not as lines, so the line end after the count needs no
    // skipping as it does in readCount.
    long n = readLong(in, keyword);
    ZYRArray<long>* list = new ZYRArray<long>(0L, ZYRArrayIO<long>::initialCapacity(n));
    try {
        for (long i = 0; i < n; ++i) {
            list->addAsLast(readLong(in, keyword));
        }
    } catch (const ParamError&) {
        // Until it is returned, the list is known only here, so it has to be freed before the
        // exception travels on.
        delete list;
        throw;
    }
    return list;
}

// Reads a count and then that many numbers, with the keyword already consumed by the caller. The
// range applies to the numbers, not to the count: "3 0.25 0.5 0.75" is valid under cvFraction
// although 3 is not a fraction.
ZYRArray<double>* ZYRMiningParameters::readReals(std::istream& in, const char* keyword,
                                                 const RealRange& range) {
    long n = readLong(in, keyword);
    ZYRArray<double>* list = new ZYRArray<double>(0.0, ZYRArrayIO<double>::initialCapacity(n));
    try {
        for (long i = 0; i < n; ++i) {
            list->addAsLast(readDouble(in, keyword, range));
        }
    } catch (const ParamError&) {
        delete list;
        throw;
    }
    return list;
}

ZYRArray<double>* ZYRMiningParameters::readArrayOfReals(const char* keyword, std::istream& in,
                                                        const RealRange& range) {
    if (!ZYRBuffer::checkToken(in, keyword, -2)) {
        throw ParamError(1);
    }
    return readReals(in, keyword, range);
}

ZYRArray<double>* ZYRMiningParameters::readOptionalArrayOfReals(const char* keyword,
                                                                std::istream& in,
                                                                const RealRange& range) {
    if (!ZYRBuffer::checkOptionalToken(in, keyword)) {
        // Null means that there was no such section; a section with the count 0 gives an empty
        // list instead.
        return nullptr;
    }
    return readReals(in, keyword, range);
}

ZYRArray<char*>* ZYRMiningParameters::readArrayOfStrings(const char* keyword, std::istream& in) {
    if (!ZYRBuffer::checkToken(in, keyword, -2)) {
        throw ParamError(1);
    }
    // The count stands on the keyword's line and each entry on a line of its own: "2", "A", "B"
    // gives two entries. If a line cannot be read, the whole list is given up.
    long n = readCount(in, keyword);
    ZYRArray<char*>* list = new ZYRArray<char*>(nullptr, ZYRArrayIO<long>::initialCapacity(n));
    for (long i = 0; i < n; ++i) {
        char* line = nullptr;
        if (ZYRBuffer::getWholeLine(in, line, 1) != 0) {
            // The failed line is not in the list yet, so it is freed separately; reinit then frees
            // the lines already stored together with the list.
            delete[] line;
            reinit(list);
            throw ParamError(1);
        }
        list->addAsLast(line);
    }
    return list;
}

ZYRArray<char*>* ZYRMiningParameters::readOptionalArrayOfStrings(const char* keyword,
                                                                 std::istream& in) {
    if (!ZYRBuffer::checkOptionalToken(in, keyword)) {
        return nullptr;
    }
    long n = readCount(in, keyword);
    ZYRArray<char*>* list = new ZYRArray<char*>(nullptr, ZYRArrayIO<long>::initialCapacity(n));
    for (long i = 0; i < n; ++i) {
        char* line = nullptr;
        // Unlike readArrayOfStrings, this uses getLine and passes 0 for empty lines, so the two
        // readers do not treat the lines alike.
        if (ZYRBuffer::getLine(in, line, 0, 1) != 0) {
            delete[] line;
            reinit(list);
            throw ParamError(1);
        }
        list->addAsLast(line);
    }
    return list;
}

// --- Entry points ----------------------------------------------------------------

std::istream* ZYRMiningParameters::openEntryStream(long argc, char** argv) {
    // The handler is installed first, so that it is in place even when the arguments turn out to
    // be missing.
    zyrSetAssertHandler(ZYRMsg_AssertHandler);
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        std::cerr << cvInsufficientArguments << std::endl;
        // Drops the name left by an earlier reading, which would otherwise pass for the current
        // file.
        reinit(pcvParameterFileName);
        return nullptr;
    }
    // The member needs a copy of its own, because assign and reinit release it with delete[] and
    // argv's text does not belong to this class.
    assign(pcvParameterFileName, zyrNewStr(argv[1]));
    entryFileName() = argv[1];
    return ZYRDMPI::openMasterStream(pcvParameterFileName);
}

short ZYRMiningParameters::finishEntry(std::istream* in, short rc) {
    if (in != nullptr) {
        // Message 2242 is added only if no negative code has been reported so far, so that a
        // failure does not end without a message while one already explained is not reported
        // twice. The line number must be taken before the stream is closed.
        if (rc < 0 && ZYRMsg::cvSeverestReturnCode >= 0) {
            std::string line = std::to_string(ZYRBuffer::lineNumber(*in));
            ZYRMsg::exception(-2, 0, 2242, entryFileName().c_str(), line.c_str());
        }
        closeParamStream(in);
    }
    // Also reached with a null stream. The caller gets the code that agreeStatus returns, which
    // need not be this task's own rc.
    return ZYRDMPI::agreeStatus(rc);
}

// Runs a complete reading for a derived class. readAll reads all parts, and reset should be that
// class's own reinitStaticVars, so that its function part is cleared too. As readAll returns
// nothing, a warning of the common part cannot come through here: success is always 0.
short ZYRMiningParameters::readEntry(long argc, char** argv, void (*readAll)(std::istream&),
                                     void (*reset)()) {
    std::istream* in = openEntryStream(argc, argv);
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        return -2;
    }
    short rc = -2;
    if (in != nullptr) {
        try {
            readAll(*in);
            rc = 0;
        } catch (const ParamError&) {
            reset();
            rc = -2;
        }
    }
    return finishEntry(in, rc);
}

std::istream* ZYRMiningParameters::openParamStream(int argc, char** argv) {
    return openEntryStream(argc, argv);
}

short ZYRMiningParameters::closeParamStream(std::istream* stream) {
    return static_cast<short>(ZYRDMPI::closeMasterStream(stream));
}

// Returns a copy that the caller must release with delete[], or null when the argument is missing.
// pcvParameterFileName is not touched.
char* ZYRMiningParameters::getParamFileName(int argc, char** argv) {
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        std::cerr << cvInsufficientArguments << std::endl;
        return nullptr;
    }
    return zyrNewStr(argv[1]);
}

// Opens the caller's own file stream directly instead of going through openMasterStream, and reads
// nothing. Message 2005 is raised both for a missing argument, with an empty insert, and for a
// file that does not open.
short ZYRMiningParameters::commandLineParams(long argc, char** argv, std::ifstream& fileStream) {
    zyrSetAssertHandler(ZYRMsg_AssertHandler);
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        std::cerr << cvInsufficientArguments << std::endl;
        reinit(pcvParameterFileName);
        return ZYRMsg::exception(-2, 0, 2005, "");
    }
    assign(pcvParameterFileName, zyrNewStr(argv[1]));
    fileStream.open(pcvParameterFileName);
    if (!fileStream.is_open() || !fileStream.good()) {
        return ZYRMsg::exception(-2, 0, 2005, pcvParameterFileName);
    }
    return 0;
}

short ZYRMiningParameters::readParameterFile(long argc, char** argv) {
    std::istream* in = openEntryStream(argc, argv);
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        return -2;
    }
    short rc = -2;
    if (in != nullptr) {
        // No try block is needed here, since the called reader catches ParamError itself, resets
        // the members and returns -2.
        rc = readParameterFile(*in, "data-definition", 0);
    }
    return finishEntry(in, rc);
}

// Sections are expected in exactly this order, and algorithm is the word the file must carry. A
// nonzero storedHeader relaxes the reading: version 2.0 is accepted too, no message files are set
// up, the settings file is not opened and no status is started. The result is 0 or a warning on
// success and negative on failure.
short ZYRMiningParameters::readParameterFile(std::istream& in, const char* algorithm,
                                             int storedHeader) {
    // A token pushed back by an earlier reader belongs to another text.
    ZYRBuffer::cvTokenInAuxBuffer = 0;

    // The version is judged before any of the members below change, so a refused file leaves them
    // as they were.
    if (!ZYRBuffer::checkToken(in, "Version", -2)) {
        return -2;
    }
    {
        char* version = nullptr;
        ZYRBuffer::readToken(in, version);
        // "6.0" is always accepted and "2.0" only in a stored header. The text is freed after
        // message 2001 has used it.
        bool accepted = std::strcmp(version, "6.0") == 0 ||
                        (storedHeader != 0 && std::strcmp(version, "2.0") == 0);
        if (!accepted) {
            ZYRMsg::exception(-2, 0, 2001, version, "6.0");
        }
        delete[] version;
        if (!accepted) {
            return -2;
        }
    }

    short rc = 0;
    // A message, last-message or trace file that cannot be written does not
    // stop the reading, but the reading fails at its end: a run must not
    // succeed while its messages are lost.
    short msgRc = 0;
    // Declared outside the try block so that the catch clause can release them whichever step
    // throws.
    char* outputName = nullptr;
    char* outParFile = nullptr;
    try {
        assign(pcvTBVersion, readOptionalString("TB-Version", in, 1));
        assign(pcvSettingsName, readString("settings-name", in, 1));
        // The keyword and the expected word are two tokens in a row. A file written for
        // "neural-clustering" is therefore refused here when the caller asks for "generic-kernel".
        if (!ZYRBuffer::checkToken(in, "algorithm", -2) ||
            !ZYRBuffer::checkToken(in, algorithm != nullptr ? algorithm : "", -2)) {
            throw ParamError(1);
        }

        assign(pcvMessageFileName, readString("message-file", in, 0));
        // Tasks other than 0 get a file name of their own. This must happen before ZYRMsg::init
        // receives the names, or the tasks would share one file.
        makeNameUniqueForParallel(&pcvMessageFileName);
        assign(pcvLastMessageFileName, readString("last-message-file", in, 0));
        makeNameUniqueForParallel(&pcvLastMessageFileName);
        assign(pcvTraceFileName, readString("trace-file", in, 0));
        makeNameUniqueForParallel(&pcvTraceFileName);
        // The message files are set up before the trace level is judged, so
        // that a level the run refuses is reported in them, not on the error
        // stream alone.
        bool levelKeyword = ZYRBuffer::checkOptionalToken(in, "trace-level") != 0;
        // Remembered because a bad level is reported only after the message files are set up, when
        // the stream has moved past the value.
        std::streampos valueAt = in.tellg();
        std::string levelText = levelKeyword ? nextToken(in) : std::string();
        long level = 0;
        bool whole = levelKeyword && zyrParseInteger(levelText, level) != 0;
        bool levelRead = whole && level >= cvMinInteger && level <= cvMaxInteger;
        // A missing or refused level counts as 0 while the messages are set up; the error itself
        // follows below.
        pcvTraceLevel = levelRead ? level : 0;

        if (storedHeader != 0) {
            ZYRMsg::init(nullptr, nullptr, nullptr, 0, nullptr);
        } else {
            msgRc = ZYRMsg::init(nullptr, pcvMessageFileName, pcvLastMessageFileName, pcvTraceLevel,
                                 pcvTraceFileName);
        }
        // readInteger meets the same token again, fails on it and throws, so the checks below run
        // only when the keyword was present.
        if (!levelKeyword) {
            // The token found is still pushed back: the reader names it.
            readInteger("trace-level", in);
        }
        if (!levelRead) {
            // A level that parsed but lies outside the limits and one with too many digits for a
            // long both count as range errors. Other text is reported as not being a whole number.
            if (whole || wholeDigits(levelText)) {
                numberError(in, valueAt, 2241, "trace-level", levelText,
                            rangeText(cvMinInteger, cvMaxInteger));
            }
            numberError(in, valueAt, 2240, "trace-level", levelText, cvWholeNumber);
        }
        if (storedHeader == 0) {
            // This asks for the level held by ZYRMsg, not the member here, so it has to come after
            // ZYRMsg::init.
            if (ZYRMsg::cvTraceLevel >= 10) {
                // The report goes to the trace stream line by line.
                std::ostringstream report;
                zyrEnvChecks(report);
                std::istringstream lines(report.str());
                std::string line;
                while (std::getline(lines, line)) {
                    ZYRMsg::trace(0, 2099, line.c_str());
                }
            }
        }

        assign(pcvStatusFileName, readString("status-file", in, 0));
        makeNameUniqueForParallel(&pcvStatusFileName);

        char* settingsFile = readOptionalString("settings-file", in, 1);
        reinit(pcvMiningSettings);
        // Only task 0 opens the settings file; the other tasks hold an empty text. In task 0 the
        // member stays null if no file is named or if the header is a stored one.
        if (ZYRDMPI::myTaskId() != 0) {
            pcvMiningSettings = zyrNewStr("");
        } else if (settingsFile != nullptr && storedHeader == 0) {
            std::ifstream settings(settingsFile);
            if (!settings.is_open()) {
                rc = ZYRMsg::exception(-2, 0, 2495, settingsFile);
                delete[] settingsFile;
                return rc;
            }
            if (ZYRBuffer::getText(settings, pcvMiningSettings) < 0) {
                // The catch clause does not know this local text, so it has to be freed before the
                // throw.
                delete[] settingsFile;
                throw ParamError(1);
            }
        }
        delete[] settingsFile;

        cvMclType = readOptionalInteger("mining-class-type", in, 0, 0);
        // Cleared before the reading, so that a ParamError finds a null member and the reset does
        // not free the old list again.
        reinit(pcvCallStack);
        pcvCallStack = readOptionalArrayOfStrings("callstack", in);
        assign(pcvTempDirectory, readOptionalString("temp-directory", in, 0));
        assign(pcvWorkingDirectory, readOptionalString("working-directory", in, 0));
        cvMemorySize = readOptionalInteger("memory-size", in, 0, 0);
        cvMaxNbOfNumericValues = readOptionalInteger("max-nb-of-numeric-values", in, 50, 0);
        // ZYRField holds a copy of this limit, which has to change together with the member, here
        // as in the reset.
        ZYRField::cvMaxNbOfNumericValues = cvMaxNbOfNumericValues;
        assign(pcvOptions, readOptionalText("options", in));
        // The result types of the system are numbered 0 to 29.
        cvResultType = readOptionalInteger("result-type", in, 0, 0, 29);

        // Sets the decimal point for the C library's number conversions in the whole process,
        // whatever the locale was. It comes before the mappings and the data source are read.
        std::setlocale(LC_NUMERIC, "C");

        if (ZYRBuffer::checkOptionalToken(in, "value-mappings")) {
            long n = readLong(in, "value-mappings", 0);
            for (long i = 0; i < n; ++i) {
                short mrc = 0;
                // The constructor reads the mapping from the stream and reports through mrc. Only
                // a failed object is deleted here; a good one stays alive after the local pointer
                // is gone.
                ZYRDValueMapping* mapping = new ZYRDValueMapping(mrc, in);
                if (mrc < 0) {
                    delete mapping;
                    reinitStaticVars();
                    return mrc;
                }
            }
        }
        // Each optional keyword is looked for once, at its place. A "value-mappings" section
        // standing after this one would not be recognised any more.
        if (ZYRBuffer::checkOptionalToken(in, "discretizations")) {
            long n = readLong(in, "discretizations", 0);
            for (long i = 0; i < n; ++i) {
                short mrc = 0;
                ZYRDDiscretization* mapping = new ZYRDDiscretization(mrc, in);
                if (mrc < 0) {
                    delete mapping;
                    reinitStaticVars();
                    return mrc;
                }
            }
        }
        if (ZYRBuffer::checkOptionalToken(in, "name-mappings")) {
            long n = readLong(in, "name-mappings", 0);
            for (long i = 0; i < n; ++i) {
                short mrc = 0;
                ZYRDNameMapping* mapping = new ZYRDNameMapping(mrc, in);
                if (mrc < 0) {
                    delete mapping;
                    reinitStaticVars();
                    // The mapping's own code is returned, while a ParamError ends in a plain -2.
                    return mrc;
                }
            }
        }

        if (ZYRBuffer::checkOptionalToken(in, "data-source")) {
            // A second reading in the same process replaces the earlier input
            // and output; what this reading has read so far stays.
            delete pcvDataSourceInput;
            pcvDataSourceInput = nullptr;
            // The earlier output goes together with the input, even if this file has no output
            // section of its own.
            delete pcvOutputCursor;
            pcvOutputCursor = nullptr;
            rc = ZYRDataCursorAux::createDataSourceInput(in, pcvDataSourceInput, ZYR_CT_MAIN);
            // A positive code is a warning and lets the reading continue. Any negative one is
            // returned as -2 after the reset.
            if (rc < 0) {
                reinitStaticVars();
                return -2;
            }
        }

        if (ZYRBuffer::checkOptionalToken(in, "output")) {
            if (ZYRBuffer::getLine(in, outputName, 1, 1) != 0) {
                throw ParamError(1);
            }
            if (!ZYRBuffer::checkToken(in, "datatype", -2)) {
                throw ParamError(1);
            }
            // With a data-source section the cursor is already null here. The delete matters for a
            // file that has an output section alone.
            delete pcvOutputCursor;
            pcvOutputCursor = nullptr;
            static const char* const outputTypes[] = {"UVXFILE", "Vantra"};
            static const long outputTypeValues[] = {0, 1};
            // The word sets cvOutputType to 0 or 1. The branch below and completeOutputFields both
            // depend on 1 meaning the database output.
            if (!ZYRBuffer::checkTokens(in, 2, outputTypes, outputTypeValues, cvOutputType, -2)) {
                throw ParamError(1);
            }
            // The earlier description stays until the new table replaces
            // its table at a good close.
            outParFile = readString("output-parameter-file", in, 1);
            if (cvOutputType == 0) {
                short orc = 0;
                // The cursor goes into the member before its code is looked at, so that on failure
                // the reset below deletes it.
                pcvOutputCursor =
                    new ZYRFlatFileOutputCursor(orc, outParFile, in, outputName, nullptr);
                if (orc < 0) {
                    reinit(outputName);
                    reinit(outParFile);
                    reinitStaticVars();
                    return orc;
                }
                rc = orc;
            } else {
                short orc = 0;
                auto* cursor = new ZYRVantraOutputCursorTS(orc, outParFile, in, outputName);
                // Stored before the check for the same reason as the flat file's cursor. The local
                // pointer keeps the derived type, which setInput needs.
                pcvOutputCursor = cursor;
                if (orc < 0) {
                    reinit(outputName);
                    reinit(outParFile);
                    reinitStaticVars();
                    return orc;
                }
                // The table is created after the input's: the cursor knows it.
                cursor->setInput(pcvDataSourceInput);
                rc = orc;
            }
            reinit(outputName);
            reinit(outParFile);
        }
    } catch (const ParamError&) {
        reinit(outputName);
        reinit(outParFile);
        reinitStaticVars();
        return -2;
    }

    // A stored header is complete at this point; the steps below set up the status of a run.
    if (rc < 0 || storedHeader != 0) {
        return rc;
    }
    if (msgRc < 0) {
        reinitStaticVars();
        return msgRc;
    }

    if (pcvCallStack != nullptr) {
        // The run's own settings name becomes the last entry: a call stack of two names is passed
        // on with three. It is copied because the list frees its entries, and the member would
        // otherwise be freed twice.
        pcvCallStack->addAsLast(zyrNewStr(pcvSettingsName));
        return ZYRMsg::initStatus(pcvStatusFileName, pcvCallStack->numberOfElements(),
                                  pcvCallStack->array(), static_cast<ZYR_MiningClass>(cvMclType));
    }
    // Without a call stack in the file, the run is its own single entry. The array only borrows
    // the member's text for the call.
    const char* callStack[] = {pcvSettingsName};
    return ZYRMsg::initStatus(pcvStatusFileName, 1, callStack,
                              static_cast<ZYR_MiningClass>(cvMclType));
}

// --- Other class-level operations ---------------------------------------------------

void ZYRMiningParameters::reinitStaticVars() {
    // Every pointer is null after its release, so the reset may run again. That happens when the
    // common reader has already reset the members and an entry point or a caller does so once
    // more.
    reinit(pcvParameterFileName);
    reinit(pcvTBVersion);
    reinit(pcvSettingsName);
    reinit(pcvMessageFileName);
    reinit(pcvTraceFileName);
    reinit(pcvStatusFileName);
    pcvTraceLevel = 0;
    reinit(pcvMiningSettings);
    cvMclType = 0;
    reinit(pcvCallStack);
    reinit(pcvTempDirectory);
    reinit(pcvWorkingDirectory);
    cvMemorySize = 0;
    cvMaxNbOfNumericValues = 50;
    ZYRField::cvMaxNbOfNumericValues = 50;
    reinit(pcvOptions);
    cvResultType = 0;
    delete pcvDataSourceInput;
    pcvDataSourceInput = nullptr;
    delete pcvOutputCursor;
    pcvOutputCursor = nullptr;
    // The list refers to texts that other members own.
    delete pcvStatisticsFields;
    pcvStatisticsFields = nullptr;
}

ZYRArray<char*>* ZYRMiningParameters::completeOutputFields(ZYRArray<char*>* fields) {
    // A database output of a database input also carries the input table's
    // partitioning key, so the output rows can be placed by it.
    if (pcvDataSourceInput != nullptr && pcvDataSourceInput->getBaseTableType() == 2 &&
        pcvOutputCursor != nullptr && cvOutputType == 1) {
        // The key is added to the caller's own list, so the list must exist when the condition
        // above holds.
        pcvDataSourceInput->appendPartitioningKey(fields);
    }
    // This is the same pointer, not a copy. The caller keeps ownership and may ignore the result,
    // as ZYRGenericParameters does.
    return fields;
}

void ZYRMiningParameters::writeStatus(long phase, long iteration, double progress,
                                      long qualityMeasureId, double qualityValue,
                                      long infoMessageId, const char* insert1, const char* insert2,
                                      const char* insert3, const char* insert4, const char* insert5,
                                      const char* insert6, const char* insert7, const char* insert8,
                                      const char* insert9) {
    ZYRMsg::writeStatus(phase, iteration, progress, qualityMeasureId, qualityValue, infoMessageId,
                        insert1, insert2, insert3, insert4, insert5, insert6, insert7, insert8,
                        insert9);
}

void ZYRMiningParameters::makeNameUniqueForParallel(char** name) {
    int task = ZYRDMPI::myTaskId();
    // An empty name stays empty: it means the error stream, or no file.
    if (name == nullptr || *name == nullptr || **name == '\0' || task == 0) {
        return;
    }
    char* unique = ZYRUFile::makeTaskFileName(*name, task, nullptr);
    // The old text is freed only now, because the new name was made from it.
    delete[] * name;
    *name = unique;
}

void ZYRMiningParameters::removeDublicateStrings(ZYRArray<char*>* list) {
    if (list == nullptr || list->numberOfElements() < 2) {
        return;
    }
    // Going from the end to the front keeps the first occurrence and the order, and a removal does
    // not shift entries still to be visited. In A,B,A,C,B the last B goes, then the second A,
    // leaving A,B,C. A null entry matches nothing.
    for (long i = list->numberOfElements() - 1; i >= 1; --i) {
        const char* t = list->get(i);
        for (long j = 0; j < i; ++j) {
            const char* e = list->get(j);
            if (t != nullptr && e != nullptr && std::strcmp(t, e) == 0) {
                list->removeAtPosition(i);
                // After the removal, position i no longer holds t, so the comparison must not go
                // on.
                break;
            }
        }
    }
}

void ZYRMiningParameters::showParam(const char* label, const ZYRArray<long>* list) {
    std::cout << label << " ";
    if (list != nullptr) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            std::cout << list->get(i) << " ";
        }
    }
    std::cout << "\n";
}

void ZYRMiningParameters::showParam(const char* label, const ZYRArray<double>* list) {
    std::cout << label << " ";
    if (list != nullptr) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            std::cout << list->get(i) << " ";
        }
    }
    std::cout << "\n";
}

void ZYRMiningParameters::showParam(const char* label, const ZYRArray<char*>* list) {
    std::cout << label << "\n";
    if (list != nullptr) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            // Names get a line each, while the number lists above stay on the label's line.
            std::cout << "   " << text(list->get(i)) << "\n";
        }
    }
}

void ZYRMiningParameters::show() {
    std::cout << "Parameter file:      " << text(pcvParameterFileName) << "\n";
    std::cout << "Message catalog:     " << text(ZYRMsg::pcvMessageCatalogue) << "\n";
    std::cout << "Error message file:  " << text(pcvMessageFileName) << "\n";
    std::cout << "Trace file:          " << text(pcvTraceFileName) << "\n";
    std::cout << "Trace level:         " << pcvTraceLevel << "\n";
    std::cout << "Status file:         " << text(pcvStatusFileName) << "\n";
    std::cout << "Mining settings:     " << text(pcvSettingsName) << "\n";
    std::cout << "Mining class type:   " << cvMclType << "\n";
    showParam("Call stack:      ", pcvCallStack);
    std::cout << "Temporary Directory:   " << text(pcvTempDirectory) << "\n";
    std::cout << "Working Directory:     " << text(pcvWorkingDirectory) << "\n";
    std::cout << "Memory Size:           " << cvMemorySize << "\n";
    std::cout << "Max nb of num values:  " << cvMaxNbOfNumericValues << "\n";
    std::cout << "Options:               " << text(pcvOptions) << "\n";
    std::cout << "Result type:           " << cvResultType << "\n";
    std::cout << "MiningSettings:        " << text(pcvMiningSettings) << "\n";
    std::cout << "TB Version:            " << text(pcvTBVersion) << "\n";
    // The input is optional, so the listing also works after a reset or for a file without a data
    // source.
    if (pcvDataSourceInput != nullptr) {
        std::cout << "Data source: " << text(pcvDataSourceInput->getName()) << "\n";
        std::cout << "Input size (number of records): " << pcvDataSourceInput->getInputSize()
                  << "\n";
        // Each of these calls yields a new list that showFields deletes, so none of the results
        // may be kept.
        showFields("fields: ", pcvDataSourceInput->getFields());
        showFields("continuous fields:", pcvDataSourceInput->getContinuousFields());
        showFields("discrete fields:", pcvDataSourceInput->getDiscreteFields());
        showFields("discrete numeric fields: ", pcvDataSourceInput->getDiscreteNumericFields());
        showFields("discrete nonnumeric fields: ",
                   pcvDataSourceInput->getDiscreteNonNumericFields());
    }
    // A missing list and an empty one are listed the same way.
    if (pcvStatisticsFields != nullptr && pcvStatisticsFields->numberOfElements() > 0) {
        showParam("statistics fields  : ", pcvStatisticsFields);
    } else {
        std::cout << "no statistics fields\n";
    }
    if (pcvOutputCursor != nullptr) {
        std::cout << "Output Cursor: " << text(pcvOutputCursor->getName()) << "\n";
    } else {
        std::cout << "No output cursor has been requested.\n";
    }
    // The lines end in "\n", which need not flush, so the listing is pushed out once here.
    std::cout.flush();
}

extern "C" ZYR_AssertHandler ZYRMiningParameters__initDacc() {
    // Installs the same handler as openEntryStream, but without needing a parameter file, and
    // passes back what zyrSetAssertHandler returns.
    return zyrSetAssertHandler(ZYRMsg_AssertHandler);
}

// The argument is ignored, and the result is 0 for every name.
extern "C" int ZYRMiningParameters__distributeInput(const char*) {
    return 0;
}
