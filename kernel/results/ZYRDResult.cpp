// ZYRDResult: common header, rest and embedded data of result files, and
// the save sequence through a file beside the result.
#include "kernel/results/ZYRDResult.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRUReplaceFile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <limits>
#include <locale>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A result that cannot be written: the system's reason first (a full disk,
// a file-size limit), when it gave one, then 2023 for the file.
short writeFailure(const char* file) {
    return ZYRMsg::failedWrite(file, errno, 2245, 2023);
}

// The figures of a result are finite numbers. A figure that is not (a sum
// that overflowed, a mean of infinite values) is noted on the stream that
// writes it, and the save refuses the result.
class FiniteFigures : public std::num_put<char> {
public:
    static int mark() {
        // The index is reserved once, at first use, and shared by all streams. The slot behind it
        // belongs to each stream and starts at 0, so a mark on one save never shows on another.
        static const int index = std::ios_base::xalloc();
        return index;
    }

protected:
    // Noting does not fail the stream: the figure is still formatted by the standard facet, and
    // the refusal comes later, when the save looks at the mark. Figures of type float arrive here
    // as double; integers do not pass through these overloads.
    iter_type do_put(iter_type out, std::ios_base& str, char fill, double v) const override {
        note(str, std::isfinite(v));
        return std::num_put<char>::do_put(out, str, fill, v);
    }
    iter_type do_put(iter_type out, std::ios_base& str, char fill, long double v) const override {
        note(str, std::isfinite(v));
        return std::num_put<char>::do_put(out, str, fill, v);
    }

private:
    static void note(std::ios_base& str, bool finite) {
        if (!finite) {
            str.iword(mark()) = 1;
        }
    }
};

// The mark is reset because saveInPlace works on a stream its caller hands in, which may carry a
// mark from earlier use. This has to run before the header and body are written, or their numbers
// would take another locale and precision and go unchecked.
void prepareResultStream(std::fstream& fs) {
    ZYRDResult::useResultNumbers(fs);
    fs.iword(FiniteFigures::mark()) = 0;
    fs.precision(16);
}

// 2246 when the body wrote a figure that is not a finite number.
short nonFiniteFigure(std::fstream& fs, const char* file) {
    if (ZYRDResult::heldNonFinite(fs) == 0) {
        return 0;
    }
    return ZYRMsg::exception(-2, 0, 2246, file);
}

} // namespace

namespace {

const char* const TypeKeyword = "ZYR-RESULT-TYPE";
const char* const BaseKeyword = "ZYR-DATA-SAMPLE-OFFSET-BASE";
const char* const OffsetsKeyword = "ZYR-DATA-SAMPLE-OFFSETS";

// The caller owns the copy and frees it with delete[].
char* newCopy(const std::string& s) {
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\0';
    return p;
}

// Stops just behind the line end, or after max characters if none came by then. On a longer line
// the remainder stays unread, so max has to exceed what can still stand on the line; the 300 used
// for the offsets line covers its 225 characters.
void skipThroughLineEnd(std::istream& is, std::streamsize max) {
    is.ignore(max, '\n');
}

} // namespace

ZYRDResult::ZYRDResult() = default;

ZYRDResult::ZYRDResult(ZYR_ResultType type) : ivResultType(type) {}

ZYRDResult::~ZYRDResult() {
    delete[] pivResultFile;
    delete pivDataSampleOffsets;
    for (char*& line : pivHeaderLines) {
        delete[] line;
        line = nullptr;
    }
    delete[] pivEmbeddedData;
    delete[] pivResultRest;
}

// The old path is freed before the new one is copied, so path must not point to the string this
// object already holds.
void ZYRDResult::setResultFile(const char* path) {
    delete[] pivResultFile;
    pivResultFile = path != nullptr ? newCopy(path) : nullptr;
}

const char* ZYRDResult::getHeaderLine(int i) const {
    return (i >= 0 && i < 3) ? pivHeaderLines[i] : nullptr;
}

void ZYRDResult::useResultNumbers(std::ostream& os) {
    // The facet replaces the standard number writer because it inherits that facet's id. The
    // locale owns it and deletes it with the last locale that uses it, so it is not freed here.
    os.imbue(std::locale(std::locale::classic(), new FiniteFigures));
}

int ZYRDResult::heldNonFinite(const std::ios_base& os) {
    // iword is not a const member, hence the cast. A stream that never had a mark yields 0, so
    // asking about an ordinary stream is harmless.
    return const_cast<std::ios_base&>(os).iword(FiniteFigures::mark()) != 0 ? 1 : 0;
}

int ZYRDResult::holdsLineBreak(const char* text) {
    return (text != nullptr && std::strchr(text, '\n') != nullptr) ? 1 : 0;
}

// --- Counts and codes read back ---------------------------------------------

namespace {

// Bytes from the read position to the end of the stream; 0 at its end, -1
// when the stream cannot tell (then nothing is refused for its size).
long restOfStream(std::istream& is) {
    // The end has to be tested first: when the last word read touched the end of the text, tellg
    // would fail although the answer is known to be 0.
    if (is.eof()) {
        return 0;
    }
    if (!is) {
        return -1;
    }
    std::streampos here = is.tellg();
    if (here < 0) {
        is.clear();
        return -1;
    }
    is.seekg(0, std::ios_base::end);
    std::streampos end = is.tellg();
    // A failed seek or tellg would block the seek back, so the state is cleared before the
    // reader's position is restored. From position 120 in a text of 500 bytes the result is 380.
    is.clear();
    is.seekg(here);
    if (end < 0) {
        return -1;
    }
    return end > here ? static_cast<long>(end - here) : 0L;
}

// The line (from 1) that the read position is on, as text.
std::string lineText(std::istream& is) {
    // tellgLine counts from 0, messages from 1. The callers that refuse a value take this text
    // before they set failbit, because a failed stream no longer tells its position.
    long line = ZYRUFile::tellgLine(is);
    return line >= 0 ? std::to_string(line + 1) : std::string("?");
}

} // namespace

// --- Header ------------------------------------------------------------------

void ZYRDResult::writeCommonHeader(std::ostream& os) const {
    // The base line is written in every case, so the object counts as having one from here on,
    // even if it was loaded from a header without it. The member is mutable for this const method.
    ivHasOffsetBase = 1;
    os << TypeKeyword << "       " << static_cast<long>(ivResultType) << "\n";
    writeOffsetBase(os, 0);
    std::string line;
    // The result needs no check: without offsets the line holds 25 characters before padding, far
    // below its limit.
    formatOffsetsLine(nullptr, line);
    os << line << "\n";
}

void ZYRDResult::writeOffsetBase(std::ostream& os, long base) {
    // A 64-bit long takes at most 20 characters with its sign, so it fits the field of 31 and the
    // line has 59 characters before its end for any base. That lets saveEmbeddedData overwrite it
    // without shifting what follows.
    char field[OffsetBaseFieldWidth + 24];
    std::snprintf(field, sizeof(field), "%-*ld", OffsetBaseFieldWidth, base);
    os << BaseKeyword << " " << field << "\n";
}

// Offsets 5 and 120 give the keyword, " 5 120" and " 0", 31 characters in all, and 194 blanks
// follow. When false is returned, line holds the overlong text without padding and must not be
// written into a header.
bool ZYRDResult::formatOffsetsLine(const ZYRArray<long>* offsets, std::string& line) {
    line = OffsetsKeyword;
    if (offsets != nullptr) {
        for (long k = 0; k < offsets->numberOfElements(); ++k) {
            line += ' ';
            line += std::to_string(offsets->get(k));
        }
    }
    line += " 0";
    if (line.size() > static_cast<std::string::size_type>(OffsetsLineLength)) {
        return false;
    }
    line.append(OffsetsLineLength - line.size(), ' ');
    return true;
}

// The outputs are filled as the header is read, so after -2 some of them may already have changed.
// If the offsets keyword is missing, type, base and hasBase are set while offsets is untouched.
short ZYRDResult::readCommonHeader(std::istream& is, ZYR_ResultType& type, long& base, int& hasBase,
                                   ZYRArray<long>*& offsets, const char* file) {
    if (!ZYRBuffer::checkToken(is, TypeKeyword, -2)) {
        return -2;
    }
    long t = 0;
    is >> t;
    // The type selects the reader: a value that is no result type is a
    // damaged header, not a type to carry on.
    if (is && (t < 0 || t > ZYR_DESC_STAT_QUANT_SAMPLE_RESULT)) {
        type = ZYR_NO_RESULT_TYPE;
        std::string line = lineText(is);
        is.setstate(std::ios_base::failbit);
        return ZYRMsg::exception(-2, 0, 2055, file != nullptr ? file : "", line.c_str(),
                                 std::to_string(t).c_str(), "0",
                                 std::to_string(ZYR_DESC_STAT_QUANT_SAMPLE_RESULT).c_str());
    }
    type = static_cast<ZYR_ResultType>(t);
    skipThroughLineEnd(is, 100);
    // The base line is optional. Without it the base is 0, and the offsets then count from the
    // start of the file.
    if (ZYRBuffer::checkOptionalToken(is, BaseKeyword)) {
        base = 0;
        is >> base;
        skipThroughLineEnd(is, 100);
        hasBase = 1;
    } else {
        hasBase = 0;
        base = 0;
    }
    if (!ZYRBuffer::checkToken(is, OffsetsKeyword, -2)) {
        return -2;
    }
    if (offsets == nullptr) {
        offsets = new ZYRArray<long>(0, 2);
    } else {
        offsets->removeAll();
    }
    for (;;) {
        long value = 0;
        // The closing 0 ends the list, and so does a negative number or a word that is no number.
        // From "5 120 0" the array gets 5 and 120.
        if (!(is >> value) || value < 1) {
            break;
        }
        offsets->addAsLast(value);
    }
    // A list that ends without its 0 stops at the next word; the line end is
    // still skipped, so the body is read from its start.
    if (is.fail() && !is.eof()) {
        is.clear();
    }
    skipThroughLineEnd(is, 300);
    return 0;
}

short ZYRDResult::readCommonHeader(std::istream& is) {
    // The header is parsed first and then read a second time as plain lines. After a failed parse
    // the header lines of an earlier load stay in place.
    short rc = readCommonHeader(is, ivResultType, ivOffsetBase, ivHasOffsetBase,
                                pivDataSampleOffsets, readerName());
    if (rc != 0) {
        return rc;
    }
    for (char*& line : pivHeaderLines) {
        delete[] line;
        line = nullptr;
    }
    // The parse may have left the stream at its end, where getline would yield nothing. Seeking to
    // 0 means the header must stand at the very start of the stream, not merely at the position
    // where the call began.
    is.clear();
    is.seekg(0);
    std::string line;
    std::getline(is, line);
    pivHeaderLines[0] = newCopy(line);
    // Without a base line, slot 1 stays null and the offsets line still goes to slot 2, so an
    // index means the same line in both forms. The last getline also leaves the stream at the
    // start of the body.
    if (ivHasOffsetBase) {
        std::getline(is, line);
        pivHeaderLines[1] = newCopy(line);
    }
    std::getline(is, line);
    pivHeaderLines[2] = newCopy(line);
    return 0;
}

short ZYRDResult::checkCommonHeader(std::istream& is) {
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    if (!ZYRBuffer::checkToken(is, TypeKeyword, -2)) {
        return -2;
    }
    skipThroughLineEnd(is, 100);
    if (ZYRBuffer::checkOptionalToken(is, BaseKeyword)) {
        skipThroughLineEnd(is, 100);
    }
    if (!ZYRBuffer::checkToken(is, OffsetsKeyword, -2)) {
        return -2;
    }
    skipThroughLineEnd(is, 300);
    return 0;
}

// The number is returned as it stands, without the range check of readCommonHeader, and the rest
// of the line is left unread.
long ZYRDResult::getResultType(std::istream& is) {
    if (!ZYRBuffer::checkOptionalToken(is, TypeKeyword)) {
        return 0;
    }
    long type = 0;
    is >> type;
    return type;
}

const char* ZYRDResult::readerName() const {
    return pivResultFile != nullptr && *pivResultFile != '\0' ? pivResultFile
                                                              : "(field statistics buffer)";
}

// Counts of zero or less pass, so a caller for whom a negative count is wrong has to test that
// itself. Dividing the rest, rather than multiplying the count, keeps a huge count from
// overflowing: with 100 bytes left and 2 bytes each, 50 passes and 51 is refused.
short ZYRDResult::checkCount(std::istream& is, long count, long bytesEach) const {
    if (count <= 0) {
        return 0;
    }
    long rest = restOfStream(is);
    if (rest < 0 || count <= rest / (bytesEach > 0 ? bytesEach : 1)) {
        return 0;
    }
    std::string line = lineText(is);
    is.setstate(std::ios_base::failbit);
    return ZYRMsg::exception(-2, 0, 2054, readerName(), line.c_str(),
                             std::to_string(count).c_str());
}

short ZYRDResult::readCount(std::istream& is, long& count, long bytesEach) const {
    count = 0;
    // A count that cannot be read gives 0 as return code too; the caller learns of it only from
    // the failed stream. After a failure or refusal count is 0, so a loop over it does nothing.
    if (!(is >> count)) {
        count = 0;
        return 0;
    }
    short rc = checkCount(is, count, bytesEach);
    if (rc < 0) {
        count = 0;
    }
    return rc;
}

// Both ends belong to the range.
short ZYRDResult::checkCode(std::istream& is, long value, long lowest, long highest) const {
    if (value >= lowest && value <= highest) {
        return 0;
    }
    std::string line = lineText(is);
    is.setstate(std::ios_base::failbit);
    return ZYRMsg::exception(-2, 0, 2055, readerName(), line.c_str(), std::to_string(value).c_str(),
                             std::to_string(lowest).c_str(), std::to_string(highest).c_str());
}

short ZYRDResult::checkMatrixSize(std::istream& is) const {
    std::streampos at = is.tellg();
    long rows = 0;
    long columns = 0;
    if (at < 0 || !(is >> rows >> columns)) {
        // Dimensions that cannot be read are not refused here; the state is cleared so that the
        // caller's own read of the matrix meets them.
        is.clear();
        is.seekg(at);
        return 0;
    }
    long elements = 0;
    // A product that overflows, such as 3037000500 by 3037000500, becomes the largest long, which
    // checkCount then weighs like any other count. A matrix of 4 by 5 needs room for 20 elements,
    // that is 40 bytes after its dimensions.
    if (rows > 0 && columns > 0 && __builtin_mul_overflow(rows, columns, &elements)) {
        elements = std::numeric_limits<long>::max();
    }
    short rc = checkCount(is, elements, 2);
    if (rc < 0) {
        return rc;
    }
    is.seekg(at);
    return 0;
}

short ZYRDResult::refuseCountSum(std::istream& is) const {
    std::string line = lineText(is);
    is.setstate(std::ios_base::failbit);
    return ZYRMsg::exception(-2, 0, 2056, readerName(), line.c_str());
}

long ZYRDResult::firstSampleLine() const {
    if (pivDataSampleOffsets == nullptr || pivDataSampleOffsets->numberOfElements() < 1) {
        return -1;
    }
    long line = 0;
    if (__builtin_add_overflow(pivDataSampleOffsets->get(0), ivOffsetBase, &line) || line < 0) {
        return -1;
    }
    return line;
}

// --- Rest and embedded data ----------------------------------------------

void ZYRDResult::saveResultRest(std::ostream& os) const {
    if (pivResultRest != nullptr) {
        os << pivResultRest;
    }
}

// Expects the read position behind the body, since the rest runs from there up to the first
// sample.
void ZYRDResult::loadResultRest(std::istream& is) {
    delete[] pivResultRest;
    pivResultRest = nullptr;
    char* text = nullptr;
    long target = firstSampleLine();
    if (pivDataSampleOffsets != nullptr && pivDataSampleOffsets->numberOfElements() > 0 &&
        target != 0) {
        long count = target > 0 ? target - ZYRUFile::tellgLine(is) : 0;
        if (count > 0) {
            text = ZYRUFile::getnewLines(is, count);
        }
    } else {
        text = ZYRUFile::getnewUntilEOF(is);
    }
    // An empty rest is stored as null, so pivResultRest is either null or holds text.
    if (text != nullptr && *text == '\0') {
        delete[] text;
        text = nullptr;
    }
    pivResultRest = text;
}

short ZYRDResult::saveEmbeddedData(std::fstream& fs) const {
    if (pivEmbeddedData == nullptr) {
        return 0;
    }
    if (pivDataSampleOffsets != nullptr && pivDataSampleOffsets->numberOfElements() > 0) {
        std::streampos end = fs.tellp();
        long line = ZYRUFile::tellpLine(fs);
        long base = line - pivDataSampleOffsets->get(0);
        // The header written at the start of this save has the fixed widths
        // of writeCommonHeader; the same widths rewrite it exactly.
        std::string offsets;
        // The line is formatted before the put position moves, so offsets that do not fit leave
        // the header already written untouched.
        if (!formatOffsetsLine(pivDataSampleOffsets, offsets)) {
            return ZYRMsg::exception(-2, 0, 2023, pivResultFile != nullptr ? pivResultFile : "");
        }
        fs.seekp(0);
        fs << TypeKeyword << "       " << static_cast<long>(ivResultType) << "\n";
        writeOffsetBase(fs, base);
        fs << offsets << "\n";
        // Without the return to the end, the embedded data would overwrite the body.
        fs.seekp(end);
    }
    fs << pivEmbeddedData;
    return 0;
}

void ZYRDResult::loadEmbeddedData(std::istream& is) {
    delete[] pivEmbeddedData;
    pivEmbeddedData = nullptr;
    if (pivDataSampleOffsets == nullptr || pivDataSampleOffsets->numberOfElements() < 1) {
        return;
    }
    if (ZYRUFile::seekgLine(is, firstSampleLine()) != 0) {
        is.clear();
        return;
    }
    std::streampos start = is.tellg();
    // Position 0 is the header's, so samples cannot start there; a negative value means the
    // position could not be told. Either way the object is left without embedded data.
    if (start <= 0) {
        is.clear();
        return;
    }
    is.seekg(0, std::ios_base::end);
    std::streamoff size = is.tellg() - start;
    is.seekg(start);
    if (size < 0) {
        size = 0;
    }
    char* data = new char[static_cast<std::size_t>(size) + 1];
    is.read(data, static_cast<std::streamsize>(size));
    // The text ends where reading really stopped, so a short read gives a shorter string and no
    // uninitialised bytes.
    data[is.gcount()] = '\0';
    pivEmbeddedData = data;
    // After exactly size bytes the stream has not yet noticed its end, so one more character is
    // tried. If there is one, message 2214 is given and the data read so far is kept.
    if (!is.eof() && is.get() != std::char_traits<char>::eof()) {
        ZYRMsg::exception(1, 0, 2214);
    }
    // The extra get leaves the stream failed as well as ended. The caller should see a stream read
    // to its end, not a failed one, so only eofbit is set again.
    is.clear();
    is.setstate(std::ios_base::eofbit);
}

// --- Save sequence ---------------------------------------------------------

short ZYRDResult::saveInPlace(std::fstream& fs, const std::function<short()>& check,
                              const std::function<short(std::fstream&)>& writeBody,
                              const char* path) const {
    if (pivResultFile == nullptr || *pivResultFile == '\0') {
        return ZYRMsg::exception(-2, 0, 2024);
    }
    // Opening truncates the file, so a refusal by check must come first to leave its content
    // alone.
    short rc = check();
    if (rc < 0) {
        return rc;
    }
    fs.open(path != nullptr ? path : pivResultFile,
            std::ios_base::in | std::ios_base::out | std::ios_base::trunc);
    prepareResultStream(fs);
    if (!fs) {
        return ZYRMsg::exception(-2, 0, 2023, pivResultFile);
    }
    writeCommonHeader(fs);
    rc = writeBody(fs);
    // A failed stream is reported as the write failure it is.
    if (!fs) {
        return writeFailure(pivResultFile);
    }
    if (rc >= 0) {
        rc = nonFiniteFigure(fs, pivResultFile);
    }
    return rc < 0 ? rc : static_cast<short>(0);
}

namespace {

// The result whose data samples follow its save: its path and, once saved,
// its complete temporary, which the samples join before it replaces the
// earlier result.
struct HeldSave {
    std::string path;
    std::unique_ptr<ZYRUReplaceFile> replace;
};

// There is one held save for the whole process, so holding a second path gives up the first. A
// path without a replace object means that the save is still expected.
HeldSave& held() {
    static HeldSave save;
    return save;
}

short beginFailure(const char* path) {
    // The more exact reason is given first when begin left one, then the general message. Callers
    // set cvErrorId to 0 before begin, or the reason of some earlier failure would be reported.
    if (ZYRUError::cvErrorId != 0) {
        ZYRMsg::exception(-2, 0, ZYRUError::cvErrorId, ZYRUError::cvErrorArg1,
                          ZYRUError::cvErrorArg2, ZYRUError::cvErrorArg3);
    }
    return ZYRMsg::exception(-2, 0, 2023, path);
}

} // namespace

void ZYRDResult::holdSave(const char* path) {
    // A null path is held as empty text. It never matches in saveResultFile, which refuses an
    // empty result path before it compares.
    held().replace.reset();
    held().path = path != nullptr ? path : "";
}

short ZYRDResult::holdEmptySave(const char* path) {
    holdSave(path);
    if (held().path.empty()) {
        return ZYRMsg::exception(-2, 0, 2024);
    }
    auto replace = std::make_unique<ZYRUReplaceFile>();
    ZYRUError::cvErrorId = 0;
    if (replace->begin(path) != 0) {
        return beginFailure(path);
    }
    held().replace = std::move(replace);
    return 0;
}

const char* ZYRDResult::heldTemporary(const char* path) {
    const HeldSave& h = held();
    // Paths are compared as text, so the same file spelled another way is not found. While a save
    // is expected but not yet made, the result is null too.
    if (path == nullptr || h.replace == nullptr || h.path != path) {
        return nullptr;
    }
    return h.replace->temporaryName();
}

short ZYRDResult::commitHeldSave() {
    HeldSave& h = held();
    // The hold is taken out and cleared before the commit, so it is over whether the commit
    // succeeds or not, and a second call finds nothing and returns 0. The path is copied first
    // because the failure message needs it.
    std::unique_ptr<ZYRUReplaceFile> replace = std::move(h.replace);
    const std::string path = h.path;
    h.path.clear();
    if (replace == nullptr) {
        return 0;
    }
    errno = 0;
    if (replace->commitClosed(true) != 0) {
        return ZYRMsg::failedWrite(path.c_str(), errno, 2245, 2023);
    }
    return 0;
}

void ZYRDResult::dropHeldSave() {
    held().replace.reset();
    // The path has to go as well, or the next save of it would wait again instead of replacing its
    // result.
    held().path.clear();
}

short ZYRDResult::saveResultFile(const std::function<short(std::fstream&)>& writeBody) {
    if (pivResultFile == nullptr || *pivResultFile == '\0') {
        return ZYRMsg::exception(-2, 0, 2024);
    }
    // Held by a unique_ptr because the temporary may outlive this call: a held save moves it into
    // held(), every other way out destroys it here.
    auto owned = std::make_unique<ZYRUReplaceFile>();
    ZYRUReplaceFile& replace = *owned;
    ZYRUError::cvErrorId = 0;
    if (replace.begin(pivResultFile) != 0) {
        return beginFailure(pivResultFile);
    }
    std::fstream fs(replace.temporaryName(),
                    std::ios_base::in | std::ios_base::out | std::ios_base::trunc);
    prepareResultStream(fs);
    if (!fs) {
        return ZYRMsg::exception(-2, 0, 2023, pivResultFile);
    }
    writeCommonHeader(fs);
    short rc = writeBody(fs);
    // A positive code from the body counts as success and the save then returns 0. The figure
    // check runs only after a body that succeeded, so the body's own code is never replaced by
    // 2246.
    if (rc >= 0) {
        rc = nonFiniteFigure(fs, pivResultFile);
    }
    if (rc >= 0) {
        // The rest goes first because saveEmbeddedData takes the put position as the start of the
        // samples and computes the new base from it.
        saveResultRest(fs);
        short erc = saveEmbeddedData(fs);
        if (erc < 0) {
            rc = erc;
        }
    }
    // A write that failed (the body's own code says nothing of it) is
    // reported as the write failure it is.
    if (!fs) {
        return writeFailure(pivResultFile);
    }
    if (rc < 0) {
        return rc;
    }
    if (held().path == pivResultFile) {
        // Complete but for the samples that follow: it waits for them.
        errno = 0;
        fs.flush();
        fs.close();
        if (fs.fail()) {
            return writeFailure(pivResultFile);
        }
        held().replace = std::move(owned);
        return 0;
    }
    if (replace.commit(fs) != 0) {
        return writeFailure(pivResultFile);
    }
    return 0;
}
