// ZYRCfOutFile: item lines, value lines and number forms of Cf files.
#include "stats/result/ZYRCfOutFile.h"

#include "stats/result/ZYRStatTable.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <locale>

// Writes typed items as lines of comma-separated text into a temporary file managed by ivReplace.
// A caller opens the file, adds items through the writeToken overloads and then calls close, which
// puts the file in place of the result; closeHeld followed by commitHeld does the same in two
// steps. The overloads turn values into text with escape, formatInt and formatReal and send
// finished lines through writeLine. Errors gather in the stream state, so a caller can write all
// items and ask fail() once after closing.
ZYRCfOutFile::ZYRCfOutFile() : ivSeparator(","), ivLineEnd("\n") {}

ZYRCfOutFile::~ZYRCfOutFile() = default;

short ZYRCfOutFile::open(const char* fileName) {
    if (ivReplace.begin(fileName) != 0) {
        // The stream itself has not been touched yet, so the bit is set by hand to make fail()
        // report this case too.
        setstate(std::ios_base::failbit);
        return -2;
    }
    std::fstream::open(ivReplace.temporaryName(), std::ios_base::out | std::ios_base::trunc);
    if (std::fstream::fail()) {
        ivReplace.discard();
        return -2;
    }
    // Keeps numbers inserted directly into this stream free of digit grouping and local decimal
    // marks, whatever the global locale is.
    imbue(std::locale::classic());
    return 0;
}

int ZYRCfOutFile::fail() const {
    return std::fstream::fail() ? 1 : 0;
}

void ZYRCfOutFile::close() {
    // Without a temporary file there is nothing to commit, so closing before a successful open
    // counts as a failure.
    if (ivReplace.temporaryName() == nullptr) {
        setstate(std::ios_base::failbit);
        return;
    }
    if (ivReplace.commit(*this) != 0) {
        setstate(std::ios_base::failbit);
    }
}

void ZYRCfOutFile::closeHeld() {
    if (ivReplace.temporaryName() == nullptr) {
        setstate(std::ios_base::failbit);
        return;
    }
    // Flushing first brings out write errors that are still hidden in the buffer, and the state is
    // sampled before closing. The calls name std::fstream because this class has its own close,
    // which would commit the file at once.
    std::fstream::flush();
    bool written = !std::fstream::fail();
    std::fstream::close();
    if (!written || std::fstream::fail()) {
        setstate(std::ios_base::failbit);
        ivReplace.discard();
        return;
    }
    ivHeld = 1;
}

int ZYRCfOutFile::commitHeld() {
    if (!ivHeld || ivReplace.temporaryName() == nullptr) {
        return -2;
    }
    // Cleared before the commit, so one closeHeld allows one attempt: a second call returns -2
    // whatever the first one gave.
    ivHeld = 0;
    return ivReplace.commitClosed(true);
}

std::string ZYRCfOutFile::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Replaces the same character that ivSeparator holds, so a text cannot split into two
        // fields: "a,b" becomes "a:.:b". If the separator changes, this test has to change with
        // it.
        if (ch == ',') {
            out += ":.:";
        } else {
            out += ch;
        }
    }
    return out;
}

// Values are 32-bit in the file; a wider one is written as the nearest bound.
std::string ZYRCfOutFile::formatInt(long value) {
    // Where long has 64 bits, 3000000000 is written as 2147483647. Counts in the prefix lines pass
    // through here as well.
    if (value > INT32_MAX) {
        value = INT32_MAX;
    } else if (value < INT32_MIN) {
        value = INT32_MIN;
    }
    // The longest value left after clamping is -2147483648 with 11 characters. to_chars adds no
    // terminating null, so the string is built from the end pointer.
    char buffer[24];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// The bytes of C's "%.*g" in the "C" locale, whatever the process locale.
std::string ZYRCfOutFile::formatReal(double value, int precision) {
    // Holds the longest form at both precisions of this class: with 15 digits a sign, the digits,
    // a point and an exponent such as e-308 take 22 characters. At precision 6, 1234567.0 gives
    // 1.23457e+06.
    char buffer[64];
    std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, r.ptr);
}

// Unformatted writes put out the bytes as they are, untouched by any width or fill set on the
// stream.
void ZYRCfOutFile::writeLine(const std::string& line) {
    write(line.data(), static_cast<std::streamsize>(line.size()));
    write(ivLineEnd.data(), static_cast<std::streamsize>(ivLineEnd.size()));
}

// The name goes out as given, without escape, so it must not contain a comma. A name "n" with
// value 5 gives "n,int,5".
void ZYRCfOutFile::writeToken(const char* name, long value) {
    writeLine(std::string(name) + ivSeparator + "int" + ivSeparator + formatInt(value));
}

void ZYRCfOutFile::writeToken(const char* name, double value) {
    // A value that is not finite is still written, as text such as "inf" or "nan"; the flag is
    // what tells the caller about it.
    noteReal(value);
    writeLine(std::string(name) + ivSeparator + "real" + ivSeparator +
              formatReal(value, ScalarPrecision));
}

void ZYRCfOutFile::writeToken(const char* name, const std::string& value) {
    writeLine(std::string(name) + ivSeparator + "string" + ivSeparator + escape(value));
}

void ZYRCfOutFile::writeArrayPrefix(const char* name, const char* elementType, long n) {
    writeLine(std::string(name) + ivSeparator + "array" + ivSeparator + elementType + ivSeparator +
              formatInt(n));
}

void ZYRCfOutFile::writeMatrixPrefix(const char* name, const char* elementType, long rows,
                                     long columns) {
    writeLine(std::string(name) + ivSeparator + "matrix" + ivSeparator + elementType + ivSeparator +
              formatInt(rows) + ivSeparator + formatInt(columns));
}

void ZYRCfOutFile::writeTablePrefix(const char* name, long rows, long columns) {
    writeLine(std::string(name) + ivSeparator + "table" + ivSeparator + formatInt(rows) +
              ivSeparator + formatInt(columns));
}

namespace {

// The overloads pick the text form by element type for the two templates below. They must stay
// ahead of those templates, because a call with a long or double argument finds only functions
// declared before the template.
std::string textOf(long v) {
    return ZYRCfOutFile::formatInt(v);
}
std::string textOf(double v) {
    return ZYRCfOutFile::formatReal(v, ZYRCfOutFile::ElementPrecision);
}
std::string textOf(const std::string& v) {
    return ZYRCfOutFile::escape(v);
}

// The separator goes before each element but the first, so 1, 2, 3 gives "1,2,3" and an empty
// array gives an empty string.
template <class T> std::string joinArray(const ZYRArray<T>& a, const std::string& separator) {
    std::string line;
    long n = a.numberOfElements();
    for (long k = 0; k < n; ++k) {
        if (k > 0) {
            line += separator;
        }
        line += textOf(a[k]);
    }
    return line;
}

template <class T>
std::string joinRow(const ZYRMatrix0<T>& m, long row, const std::string& separator) {
    std::string line;
    for (long c = 0; c < m.getNbColumns(); ++c) {
        if (c > 0) {
            line += separator;
        }
        line += textOf(m.getValue(row, c));
    }
    return line;
}

} // namespace

void ZYRCfOutFile::writeToken(const char* name, const ZYRArray<long>* a) {
    // An empty array of numbers still gets its value line, which is then blank.
    writeArrayPrefix(name, "int", a->numberOfElements());
    writeLine(joinArray(*a, ivSeparator));
}

void ZYRCfOutFile::writeToken(const char* name, const ZYRArray<double>* a) {
    writeArrayPrefix(name, "real", a->numberOfElements());
    // joinArray only formats and cannot reach ivNonFinite, so the elements are checked in a pass
    // of their own.
    for (long k = 0; k < a->numberOfElements(); ++k) {
        noteReal((*a)[k]);
    }
    writeLine(joinArray(*a, ivSeparator));
}

void ZYRCfOutFile::writeToken(const char* name, const ZYRArray<std::string>* a) {
    writeArrayPrefix(name, "string", a->numberOfElements());
    // Unlike the numeric overloads, an empty array of texts ends with its prefix line.
    if (a->numberOfElements() > 0) {
        writeLine(joinArray(*a, ivSeparator));
    }
}

void ZYRCfOutFile::writeToken(const char* name, const ZYRMatrix0<long>* m) {
    writeMatrixPrefix(name, "int", m->getNbRows(), m->getNbColumns());
    // The column test stops blank rows: a matrix of 4 rows and 0 columns writes its prefix and
    // nothing more.
    for (long r = 0; m->getNbColumns() > 0 && r < m->getNbRows(); ++r) {
        writeLine(joinRow(*m, r, ivSeparator));
    }
}

void ZYRCfOutFile::writeToken(const char* name, const ZYRMatrix0<double>* m) {
    writeMatrixPrefix(name, "real", m->getNbRows(), m->getNbColumns());
    for (long r = 0; m->getNbColumns() > 0 && r < m->getNbRows(); ++r) {
        for (long c = 0; c < m->getNbColumns(); ++c) {
            noteReal(m->getValue(r, c));
        }
        writeLine(joinRow(*m, r, ivSeparator));
    }
}

void ZYRCfOutFile::writeToken(const char* name, const ZYRMatrix0<std::string>* m) {
    writeMatrixPrefix(name, "string", m->getNbRows(), m->getNbColumns());
    for (long r = 0; m->getNbColumns() > 0 && r < m->getNbRows(); ++r) {
        writeLine(joinRow(*m, r, ivSeparator));
    }
}

void ZYRCfOutFile::writeToken(const char* name, const ZYRStatTable* t) {
    long rows = 0;
    long columns = 0;
    t->getSize(rows, columns);
    writeTablePrefix(name, rows, columns);
    // A table without columns is its prefix alone; one with columns but no rows still gets its
    // headings and kinds lines.
    if (columns < 1) {
        return;
    }
    std::string headings;
    // One flag per column, 1 for decimal and 0 for text. A text column followed by a decimal one
    // gives "0,1", and the cells below are written by the same test.
    std::string kinds;
    for (long c = 0; c < columns; ++c) {
        if (c > 0) {
            headings += ivSeparator;
            kinds += ivSeparator;
        }
        headings += escape(t->getColumnHeading(c));
        kinds += t->isDecimalColumn(c) ? "1" : "0";
    }
    writeLine(headings);
    writeLine(kinds);
    for (long r = 0; r < rows; ++r) {
        std::string line;
        for (long c = 0; c < columns; ++c) {
            if (c > 0) {
                line += ivSeparator;
            }
            if (t->isDecimalColumn(c)) {
                noteReal(t->getDecimal(r, c));
                line += formatReal(t->getDecimal(r, c), ElementPrecision);
            } else {
                const char* text = t->getString(r, c);
                // A cell without text becomes an empty field, which keeps the later cells of the
                // row in their columns.
                line += escape(text != nullptr ? text : "");
            }
        }
        writeLine(line);
    }
}
