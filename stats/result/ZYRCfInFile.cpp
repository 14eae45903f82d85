// ZYRCfInFile: lines, tokens, number parsing and aggregate readers of Cf
// files.
#include "stats/result/ZYRCfInFile.h"

#include "stats/result/ZYRStatTable.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <type_traits>

namespace {

// Turns the text of a Cf file back into values, item by item. takeLine loads a line and
// getNextLineToken walks it with the one-based cursor ivPosition, which stands at ivEnd once the
// line is used up. Scalar values come from the item's own line; arrays, matrices and tables take
// their sizes from it and load further lines. A name must be taken before its value, since both
// come off the same current line. Damage is recorded in the stream's failbit, after which takeLine
// delivers nothing more.
locale_t classicLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

void parse(const std::string& token, long& v) {
    v = ZYRCfInFile::parseInt(token);
}
void parse(const std::string& token, double& v) {
    v = ZYRCfInFile::parseReal(token);
}
void parse(const std::string& token, std::string& v) {
    v = ZYRCfInFile::unescape(token);
}

} // namespace

ZYRCfInFile::ZYRCfInFile() : ivSeparator(","), ivLineEnd("\n") {}

ZYRCfInFile::~ZYRCfInFile() = default;

// A successful std::fstream::open clears the error bits, so a reader that failed on one file can
// take another once it is closed; opening while still open fails with -2.
short ZYRCfInFile::open(const char* fileName) {
    ivLine.clear();
    ivPosition = ivEnd = 1;
    ivTaken = 0;
    ivFileSize = -1;
    if (fileName == nullptr || *fileName == '\0') {
        setstate(std::ios_base::failbit);
        return -2;
    }
    std::fstream::open(fileName, std::ios_base::in);
    if (std::fstream::fail()) {
        return -2;
    }
    seekg(0, std::ios_base::end);
    std::streamoff size = tellg();
    seekg(0, std::ios_base::beg);
    if (std::fstream::fail()) {
        // Not a seekable file: read it without knowing its size.
        clear();
        size = -1;
    }
    ivFileSize = size;
    return 0;
}

int ZYRCfInFile::fail() const {
    return std::fstream::fail() ? 1 : 0;
}

void ZYRCfInFile::close() {
    bool failed = std::fstream::fail();
    if (is_open()) {
        std::fstream::close();
    }
    if (failed) {
        setstate(std::ios_base::failbit);
    }
}

// Goes left to right and does not rescan what it has replaced: ":.:.:" gives ",.:", because the
// second colon is already used up.
std::string ZYRCfInFile::unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        if (text.compare(k, 3, ":.:") == 0) {
            out += ',';
            k += 3;
        } else {
            out += text[k];
            ++k;
        }
    }
    return out;
}

// strtol_l stops at the first character that is no digit and saturates on overflow, so "12ab"
// gives 12 and a number too long even for a long still ends at a 32-bit bound.
long ZYRCfInFile::parseInt(const std::string& text) {
    long v = strtol_l(text.c_str(), nullptr, 10, classicLocale());
    if (v > INT32_MAX) {
        return INT32_MAX;
    }
    if (v < INT32_MIN) {
        return INT32_MIN;
    }
    return v;
}

// The result is never negative, which the callers rely on when they convert it to unsigned.
long ZYRCfInFile::parseCount(const std::string& text) {
    // The writer puts a size here: anything but digits (a sign, nan, text
    // after the digits) marks the file as damaged instead of reading as an
    // empty or shorter element.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        setstate(std::ios_base::failbit);
        return 0;
    }
    return parseInt(text);
}

double ZYRCfInFile::parseReal(const std::string& text) {
    // strtod_l sets errno but does not reset it, so an old ERANGE would turn a spelled-out
    // infinity into DBL_MAX. The isinf test below is needed as well, since underflow can also
    // report ERANGE, with a tiny value that must stay.
    errno = 0;
    double v = strtod_l(text.c_str(), nullptr, classicLocale());
    // A number too large for a double (the missing-value marker DBL_MAX
    // written with 15 digits is one) reads as the largest double of its
    // sign; a spelled-out infinity stays infinite.
    if (errno == ERANGE && std::isinf(v)) {
        v = std::copysign(DBL_MAX, v);
    }
    return v;
}

int ZYRCfInFile::takeLine() {
    ivLine.clear();
    ivPosition = ivEnd = 1;
    if (std::fstream::fail()) {
        return 0;
    }
    if (!std::getline(*this, ivLine)) {
        ivLine.clear();
        return 0;
    }
    // eof() here means that the last line had no line end to count: "ab\ncd" adds 3, then 2.
    ivTaken += static_cast<long long>(ivLine.size()) + (eof() ? 0 : 1);
    ivEnd = static_cast<long>(ivLine.size()) + 1;
    return 1;
}

// Skipping empty lines also passes over the blank row that follows an array of no numbers, which
// readArray leaves unread. Aggregates use takeLine instead, because there an empty line can be one
// empty text.
int ZYRCfInFile::readNextLine() {
    while (takeLine()) {
        if (!ivLine.empty()) {
            return 1;
        }
    }
    return 0;
}

int ZYRCfInFile::getNextLineToken(std::string& token) {
    token.clear();
    if (ivPosition >= ivEnd) {
        ivPosition = ivEnd;
        return 0;
    }
    std::string::size_type from = static_cast<std::string::size_type>(ivPosition - 1);
    std::string::size_type k = ivLine.find(ivSeparator, from);
    if (k != std::string::npos) {
        token = ivLine.substr(from, k - from);
        // k is zero-based: one step passes the separator, one converts to the one-based cursor. In
        // "a,,b" the cursor goes 1, 3, 4, 5, giving "a", an empty token and "b"; in "c," it
        // reaches ivEnd right after "c", so no empty last token follows.
        ivPosition = static_cast<long>(k) + 2;
        return 1;
    }
    token = ivLine.substr(from);
    ivPosition = ivEnd;
    return 1;
}

// Unread tokens of the previous line are lost, which is how an unknown scalar is skipped. Of an
// unread aggregate only the header line goes; its data lines come back as names.
int ZYRCfInFile::readNextToken(std::string& token) {
    token.clear();
    if (!readNextLine()) {
        return 0;
    }
    return getNextLineToken(token);
}

void ZYRCfInFile::dropLine() {
    ivPosition = ivEnd;
}

// With 20 bytes in the file and 15 taken, counts up to 6 pass. This must run before anything is
// allocated from a count.
int ZYRCfInFile::mayFollow(unsigned long long count) {
    if (ivFileSize < 0) {
        return 1;
    }
    long long left = ivFileSize - ivTaken;
    if (left < 0) {
        left = 0;
    }
    // Every element takes at least one byte (a value or a separator); the
    // last line may lack its line end.
    if (count > static_cast<unsigned long long>(left) + 1) {
        setstate(std::ios_base::failbit);
        return 0;
    }
    return 1;
}

void ZYRCfInFile::readTokenValue(long& value) {
    std::string token;
    getNextLineToken(token);
    if (token != "int") {
        dropLine();
        value = 0;
        return;
    }
    getNextLineToken(token);
    value = parseInt(token);
}

void ZYRCfInFile::readTokenValue(double& value) {
    std::string token;
    getNextLineToken(token);
    if (token != "real") {
        dropLine();
        value = 0.0;
        return;
    }
    getNextLineToken(token);
    value = parseReal(token);
}

void ZYRCfInFile::readTokenValue(std::string& value) {
    std::string token;
    getNextLineToken(token);
    if (token != "string") {
        dropLine();
        value.clear();
        return;
    }
    getNextLineToken(token);
    value = unescape(token);
}

// A wrong keyword gives a count of 0 without failing the stream, so the reader can go on with the
// next item; a malformed count does fail it.
void ZYRCfInFile::readArrayPrefix(std::string& elementType, long& n) {
    std::string token;
    getNextLineToken(token);
    elementType.clear();
    n = 0;
    if (token != "array") {
        dropLine();
        return;
    }
    getNextLineToken(elementType);
    getNextLineToken(token);
    n = parseCount(token);
}

void ZYRCfInFile::readMatrixPrefix(std::string& elementType, long& rows, long& columns) {
    std::string token;
    getNextLineToken(token);
    elementType.clear();
    rows = columns = 0;
    if (token != "matrix") {
        dropLine();
        return;
    }
    getNextLineToken(elementType);
    getNextLineToken(token);
    rows = parseCount(token);
    getNextLineToken(token);
    columns = parseCount(token);
}

void ZYRCfInFile::readTablePrefix(long& rows, long& columns) {
    std::string token;
    getNextLineToken(token);
    rows = columns = 0;
    if (token != "table") {
        dropLine();
        return;
    }
    getNextLineToken(token);
    rows = parseCount(token);
    getNextLineToken(token);
    columns = parseCount(token);
}

template <class T> void ZYRCfInFile::readArray(ZYRArray<T>*& a, T initial) {
    std::string type;
    long n = 0;
    readArrayPrefix(type, n);
    if (!mayFollow(static_cast<unsigned long long>(n))) {
        a = new ZYRArray<T>(initial, 0);
        return;
    }
    a = new ZYRArray<T>(initial, n);
    if (n < 1) {
        return;
    }
    if (!takeLine()) {
        return;
    }
    std::string token;
    for (long k = 0; k < n; ++k) {
        // A short row is filled up: 3 values announced and "1.5,-2" present give 1.5, -2 and 0.
        T v = initial;
        if (getNextLineToken(token)) {
            parse(token, v);
        }
        a->addAsLast(v);
    }
    // A row of numbers with more values than its header gives is damaged:
    // its figures would be taken for others.
    if (!std::is_same_v<T, std::string> && ivPosition < ivEnd) {
        setstate(std::ios_base::failbit);
    }
}

template <class T> void ZYRCfInFile::readMatrix(ZYRMatrix0<T>*& m, T initial) {
    std::string type;
    long rows = 0;
    long columns = 0;
    readMatrixPrefix(type, rows, columns);
    unsigned long long cells =
        static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(columns);
    // A matrix without rows or columns becomes 0 by 0, so "3,0" loses its 3, and no line is taken.
    if (rows < 1 || columns < 1 || !mayFollow(cells)) {
        m = new ZYRMatrix0<T>();
        return;
    }
    long rc = 0;
    m = new ZYRMatrix0<T>(rc, rows, columns, initial, 0);
    if (rc != 0) {
        delete m;
        m = new ZYRMatrix0<T>();
        setstate(std::ios_base::failbit);
        return;
    }
    std::string token;
    for (long r = 0; r < rows; ++r) {
        if (!takeLine()) {
            return;
        }
        for (long c = 0; c < columns; ++c) {
            T v = initial;
            if (getNextLineToken(token)) {
                parse(token, v);
            }
            m->setValue(r, c, v);
        }
        if (!std::is_same_v<T, std::string> && ivPosition < ivEnd) {
            // The failbit also makes the next takeLine return 0, so the rows after a damaged one
            // are not read.
            setstate(std::ios_base::failbit);
        }
    }
}

void ZYRCfInFile::readTokenValue(ZYRArray<long>*& a) {
    readArray<long>(a, 0);
}

void ZYRCfInFile::readTokenValue(ZYRArray<double>*& a) {
    readArray<double>(a, 0.0);
}

void ZYRCfInFile::readTokenValue(ZYRArray<std::string>*& a) {
    readArray<std::string>(a, std::string());
}

void ZYRCfInFile::readTokenValue(ZYRMatrix0<long>*& m) {
    readMatrix<long>(m, 0);
}

void ZYRCfInFile::readTokenValue(ZYRMatrix0<double>*& m) {
    readMatrix<double>(m, 0.0);
}

void ZYRCfInFile::readTokenValue(ZYRMatrix0<std::string>*& m) {
    readMatrix<std::string>(m, std::string());
}

void ZYRCfInFile::readTokenValue(ZYRStatTable*& t) {
    long rows = 0;
    long columns = 0;
    readTablePrefix(rows, columns);
    t = new ZYRStatTable();
    // The columns need a check of their own: with 0 rows the product is 0 and would pass for any
    // number of columns. Both checks precede setSize, which acts on the count.
    unsigned long long cells =
        static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(columns);
    // The headings and kinds lines hold at least one byte per column.
    if (!mayFollow(static_cast<unsigned long long>(columns)) || !mayFollow(cells)) {
        return;
    }
    t->setSize(columns);
    if (columns < 1) {
        return;
    }
    std::string token;
    if (!takeLine()) {
        return;
    }
    for (long c = 0; c < columns; ++c) {
        getNextLineToken(token);
        t->setColumnHeading(c, unescape(token).c_str());
    }
    if (!takeLine()) {
        return;
    }
    for (long c = 0; c < columns; ++c) {
        getNextLineToken(token);
        // The kind must be set before rows are appended, as it decides how each value is parsed. A
        // missing kind parses as 0 and makes a text column.
        if (parseInt(token) != 0) {
            t->setDecimalColumn(c);
        } else {
            t->setStringColumn(c);
        }
    }
    for (long r = 0; r < rows; ++r) {
        if (!takeLine()) {
            return;
        }
        for (long c = 0; c < columns; ++c) {
            getNextLineToken(token);
            if (t->isDecimalColumn(c)) {
                t->append(c, parseReal(token));
            } else {
                t->append(c, unescape(token).c_str());
            }
        }
    }
}
