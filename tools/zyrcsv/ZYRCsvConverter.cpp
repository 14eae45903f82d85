// The CSV converter. The input is read three times: to guess the separator,
// to learn the columns (names, types, widths), and to write the fixed-width
// records. The outputs are written through temporaries that take their
// targets' places only when everything went well, so a failed run leaves
// the earlier files as they were.
#include "tools/zyrcsv/ZYRCsvConverter.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUReplaceFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// Turns a delimited text file into fixed-width records, with an optional description of the
// columns. convert opens the input, settles the separator and delimiter, and hands over to work,
// which rewinds the one shared stream before each pass. The measuring pass fills ivColumns with
// types, widths and offsets; writeRecord and writeDescription rely on them, so it must finish
// before anything is written. Both passes over the data split lines with readLine and skip the
// header through skipHeaderLines, so they see the same fields. Errors are printed to stderr and
// come back as return codes.
const char* typeWord(int type) {
    switch (type) {
    case 2:
        return "discr";
    case 1:
        return "cont";
    case 0:
        return "categ";
    default:
        return "unknown";
    }
}

// A whole non-negative decimal number, else -1.
long wholeNumber(const char* text) {
    // strtol accepts an empty text as 0, so it is refused here first.
    if (*text == '\0') {
        return -1;
    }
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // The end check refuses trailing text, such as "12a", and errno catches values too large for a
    // long.
    if (*end != '\0' || errno != 0 || value < 0) {
        return -1;
    }
    return value;
}

// An output written through the kernel's replacing writer: complete in its
// temporary before it takes the target's place (a FIFO or a device is
// written into at commit; a socket or a directory is refused).
struct TempFile {
    ZYRUReplaceFile replace;
    std::string name;
    std::FILE* file = nullptr;
    // Closes the stream on the early returns of work; after close() the pointer is null and
    // nothing is left to do.
    ~TempFile() {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    bool open(const std::string& target) {
        // Cleared first, so that a nonzero id after begin belongs to this call and not to an
        // earlier error.
        ZYRUError::cvErrorId = 0;
        if (replace.begin(target.c_str(), ZYRUReplaceFile::NewFileMode) != 0) {
            if (ZYRUError::cvErrorId != 0) {
                ZYRMsg::exception(-2, 0, ZYRUError::cvErrorId, ZYRUError::cvErrorArg1,
                                  ZYRUError::cvErrorArg2, ZYRUError::cvErrorArg3);
            }
            return false;
        }
        name = replace.temporaryName();
        file = std::fopen(name.c_str(), "w");
        if (file == nullptr) {
            replace.discard();
        }
        return file != nullptr;
    }
    // Needs an open file. The pointer is cleared before fclose so that the destructor cannot close
    // the stream a second time. A false result also covers buffered data that could not be written
    // out.
    bool close() {
        std::FILE* f = file;
        file = nullptr;
        return std::fclose(f) == 0;
    }
    bool commit() { return replace.commitClosed(true) == 0; }
};

} // namespace

// Takes settings from the environment; an unset variable leaves the value already in s. Returns
// false only for a bad number, and settings read before that stay changed.
bool ZYRCsvConverter::readSettings(Settings& s) {
    // Numbers from 1 to 255 are character codes, so "9" means a tab and not the digit 9. Other
    // texts give their first character: ";" gives a semicolon, and "0", being out of range, gives
    // the character 0. The value "-1" asks for guessing.
    if (const char* v = std::getenv("ZYR_CSV_SEPCHAR"); v != nullptr && *v != '\0') {
        if (std::strcmp(v, "tab") == 0) {
            s.separator = '\t';
        } else if (std::strcmp(v, "-1") == 0) {
            s.separator = -1;
        } else if (long code = wholeNumber(v); code >= 1 && code <= 255) {
            s.separator = static_cast<int>(code);
        } else {
            s.separator = static_cast<unsigned char>(v[0]);
        }
    }
    struct {
        const char* name;
        int* value;
    } numbers[] = {{"ZYR_CSV_NEWLINE_BYTES", &s.newlineBytes},
                   {"ZYR_CSV_HEADER_LINES", &s.headerLines}};
    for (auto& n : numbers) {
        if (const char* v = std::getenv(n.name); v != nullptr) {
            long value = wholeNumber(v);
            // A variable that is set but empty gives -1 from wholeNumber and is refused as well.
            if (value < 0 || value > 1000000) {
                std::fprintf(stderr, "%s must be a number of at least 0, not \"%s\"\n", n.name, v);
                return false;
            }
            *n.value = static_cast<int>(value);
        }
    }
    // An empty value counts here and for the terminator and the missing value, so each can be set
    // to nothing. An empty string delimiter is ignored instead.
    if (const char* v = std::getenv("ZYR_CSV_SEPCHAR_OUT"); v != nullptr) {
        s.separatorOut = v;
    }
    if (const char* v = std::getenv("ZYR_CSV_TERMINATOR_STRING"); v != nullptr) {
        s.terminator = v;
    }
    if (const char* v = std::getenv("ZYR_CSV_STRING_DELIM"); v != nullptr && *v != '\0') {
        s.stringDelim = v[0];
    }
    if (const char* v = std::getenv("ZYR_CSV_MISSING_VAL"); v != nullptr) {
        s.missingValue = v;
    }
    return true;
}

// Classifies a value with a state machine: 2 for an integer, 1 for a real number, 0 for text.
// Smaller numbers are more general, which lets work combine the values of a column with min. Point
// and comma both serve as decimal mark: "1,5e3" passes Integer, IntegerPoint, Fraction, Exponent
// and ExponentDigits and gives 1.
int ZYRCsvConverter::valueType(const std::string& value) {
    enum State {
        Start,
        Signed,
        Integer,
        Point,
        IntegerPoint,
        Fraction,
        Exponent,
        ExponentSign,
        ExponentDigits,
        IntegerTrail,
        RealTrail,
        Invalid
    };
    enum Class { Digit, Blank, Sign, PointOrComma, E, Other };
    // Rows follow the order of State and columns the order of Class; a change to either enum must
    // be made here too. Blanks may lead or trail but not stand between digits: "12 3" goes from
    // IntegerTrail to Invalid.
    static const State next[][6] = {
        /* Start */ {Integer, Start, Signed, Point, Invalid, Invalid},
        /* Signed */ {Integer, Invalid, Invalid, Point, Invalid, Invalid},
        /* Integer */ {Integer, IntegerTrail, Invalid, IntegerPoint, Exponent, Invalid},
        /* Point */ {Fraction, Invalid, Invalid, Invalid, Invalid, Invalid},
        /* IntegerPoint */ {Fraction, RealTrail, Invalid, Invalid, Exponent, Invalid},
        /* Fraction */ {Fraction, RealTrail, Invalid, Invalid, Exponent, Invalid},
        /* Exponent */ {ExponentDigits, Invalid, ExponentSign, Invalid, Invalid, Invalid},
        /* ExponentSign */ {ExponentDigits, Invalid, Invalid, Invalid, Invalid, Invalid},
        /* ExponentDigits */ {ExponentDigits, RealTrail, Invalid, Invalid, Invalid, Invalid},
        /* IntegerTrail */ {Invalid, IntegerTrail, Invalid, Invalid, Invalid, Invalid},
        /* RealTrail */ {Invalid, RealTrail, Invalid, Invalid, Invalid, Invalid},
        /* Invalid */ {Invalid, Invalid, Invalid, Invalid, Invalid, Invalid},
    };
    State state = Start;
    // Read as unsigned char because isdigit is undefined for negative values other than EOF.
    for (unsigned char c : value) {
        Class k = std::isdigit(c)        ? Digit
                  : c == ' '             ? Blank
                  : c == '+' || c == '-' ? Sign
                  : c == '.' || c == ',' ? PointOrComma
                  : c == 'e' || c == 'E' ? E
                                         : Other;
        state = next[state][k];
    }
    switch (state) {
    // Ending in Start means the value is empty or all blanks, and it counts as an integer so that
    // it does not widen the column's type.
    case Start:
    case Integer:
    case IntegerTrail:
        return 2;
    case IntegerPoint:
    case Fraction:
    case ExponentDigits:
    case RealTrail:
        return 1;
    // Unfinished numbers end here as well: "-", "." and "1e" are text.
    default:
        return 0;
    }
}

// Prints the text and the current line, and returns cvDataError so that a caller can return it
// directly. Callers that have already printed their own message pass an empty text.
int ZYRCsvConverter::dataError(const char* text) {
    std::fputs(text, stderr);
    std::fprintf(stderr, "Error occurred in line %d (program abended)\n", ivLine);
    return cvDataError;
}

// One line of fields. A line end (CR, LF or CR LF) ends the line and moves
// the line counter on; the end of the file at the start of a line means no
// more data, anywhere else it ends the last line.
ZYRCsvConverter::LineEnd ZYRCsvConverter::readLine(std::vector<std::string>& fields) {
    fields.clear();
    const int sep = ivSettings.separator;
    // getc returns bytes as 0 to 255, so the delimiter is converted the same way; a negative char
    // would never match.
    const int delim = static_cast<unsigned char>(ivDelim);
    int c = std::getc(ivIn);
    if (c == EOF) {
        return cvNoMore;
    }
    std::string value;
    for (;;) {
        value.clear();
        // A delimiter opens a string only as the first character of a field; later in a plain
        // field it is an error.
        if (c == delim) {
            for (;;) {
                c = std::getc(ivIn);
                if (c == EOF) {
                    dataError("Unexpected EOF found\n");
                    return cvError;
                }
                // A line end also ends an unclosed string, so a delimited value never spans lines.
                if (c == '\r' || c == '\n') {
                    break;
                }
                if (c != delim) {
                    value.push_back(static_cast<char>(c));
                    continue;
                }
                // The character after a delimiter decides: a second delimiter stands for one in
                // the value, so "a""b" gives a"b, while a separator, line end or end of file
                // closes the field.
                c = std::getc(ivIn);
                if (c == delim) {
                    value.push_back(static_cast<char>(c));
                    continue;
                }
                if (c != sep && c != '\r' && c != '\n' && c != EOF) {
                    dataError("separator expected after string delimiter\n");
                    return cvError;
                }
                break;
            }
        } else {
            while (c != sep && c != '\r' && c != '\n' && c != EOF) {
                if (c == delim) {
                    dataError("unexpected string delimiter\n");
                    return cvError;
                }
                value.push_back(static_cast<char>(c));
                c = std::getc(ivIn);
            }
        }
        fields.push_back(value);
        // The next turn stores a field even when nothing follows the separator, so a line "a;" has
        // two fields, the second empty.
        if (c == sep) {
            c = std::getc(ivIn);
            continue;
        }
        if (c == EOF) {
            // The line counter stays as it is here, since no line end was read.
            return cvLastLine;
        }
        if (c == '\r') {
            // Looks one character ahead so that CR LF counts as one line end; any other character
            // goes back for the next line.
            int d = std::getc(ivIn);
            if (d != '\n' && d != EOF) {
                std::ungetc(d, ivIn);
            }
        }
        if (ivCountLines) {
            ++ivLine;
        }
        return cvLine;
    }
}

// Every line that ends with a line end holds the same, positive number of
// separators outside delimited strings.
bool ZYRCsvConverter::separatorFits(int sep, char delim) {
    std::rewind(ivIn);
    long want = -1;
    long count = 0;
    bool inString = false;
    int c;
    while ((c = std::getc(ivIn)) != EOF) {
        if (c == '\r' || c == '\n') {
            if (c == '\r') {
                int d = std::getc(ivIn);
                if (d != '\n' && d != EOF) {
                    std::ungetc(d, ivIn);
                }
            }
            // A line without the separator rules it out, and so does an empty line. For "a;b"
            // followed by "1;2" the semicolon counts 1 and 1 and fits, while the comma fails at
            // the first line with 0.
            if (count <= 0 || (want >= 0 && count != want)) {
                return false;
            }
            want = count;
            count = 0;
            inString = false;
        } else if (c == static_cast<unsigned char>(delim)) {
            // A doubled delimiter switches twice and so leaves the state unchanged, in keeping
            // with readLine.
            inString = !inString;
        } else if (c == sep && !inString) {
            ++count;
        }
    }
    // Without any complete line want is still -1 and the separator does not fit. A last line
    // without a line end is not compared.
    return want > 0;
}

// The first fit wins, so the order of candidates is their priority; the blank comes last because
// it is also common inside text. All separators are tried with the configured delimiter before the
// single quote gets its turn. On success both choices are stored for readLine.
bool ZYRCsvConverter::guessSeparator() {
    static const int candidates[] = {'\t', '|', ';', ',', ' '};
    for (char delim : {ivSettings.stringDelim, '\''}) {
        for (int sep : candidates) {
            if (separatorFits(sep, delim)) {
                ivSettings.separator = sep;
                ivDelim = delim;
                return true;
            }
        }
    }
    return false;
}

bool ZYRCsvConverter::skipHeaderLines() {
    std::vector<std::string> fields;
    ivCountLines = false;
    for (int k = 0; ivHeader && k < ivSettings.headerLines; ++k) {
        LineEnd end = readLine(fields);
        if (end == cvError) {
            return false;
        }
        // A header line must have a line end; running into the end of the file is an error.
        if (end != cvLine) {
            dataError("Incomplete header line found in file (abended)\n");
            return false;
        }
    }
    ivCountLines = true;
    ivLine = 1;
    return true;
}

// Writes one record padded to the column widths: text to the left, numbers to the right. With
// width 5, "ab" becomes "ab" and three blanks, and the number 42 becomes three blanks and "42".
// The result is false as soon as a write fails.
bool ZYRCsvConverter::writeRecord(std::FILE* out, const std::vector<std::string>& fields) {
    bool ok = true;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Column& col = ivColumns[i];
        // A missing value is written as nothing.
        const std::string v = fields[i] == ivSettings.missingValue ? std::string() : fields[i];
        // Relies on the measuring pass: no value may be longer than its column, or the unsigned
        // subtraction would wrap around.
        std::string pad(col.width - v.size(), ' ');
        if (i > 0) {
            ok = ok && std::fputs(ivSettings.separatorOut.c_str(), out) >= 0;
        }
        if (col.type == 0) {
            ok = ok && std::fwrite(v.data(), 1, v.size(), out) == v.size();
            ok = ok && std::fwrite(pad.data(), 1, pad.size(), out) == pad.size();
        } else {
            ok = ok && std::fwrite(pad.data(), 1, pad.size(), out) == pad.size();
            ok = ok && std::fwrite(v.data(), 1, v.size(), out) == v.size();
        }
    }
    ok = ok && std::fputs(ivSettings.terminator.c_str(), out) >= 0;
    return ok && std::fputc('\n', out) != EOF;
}

// Reopens the temporary by name and writes one line per column, then a line with the record length
// and data file. Returns 0 when all was written, -1 when the file cannot be opened and 1 when
// writing fails.
int ZYRCsvConverter::writeDescription(const std::string& tmpName, const std::string& outFile) {
    std::FILE* d = std::fopen(tmpName.c_str(), "w");
    if (d == nullptr) {
        return -1;
    }
    bool ok = true;
    for (size_t i = 0; i < ivColumns.size(); ++i) {
        const Column& c = ivColumns[i];
        int number = static_cast<int>(i + 1);
        // Such a column gets no line, but later columns keep their field numbers, and its
        // separator still takes space in the record.
        if (c.width == 0) {
            if (ivHeader) {
                std::fprintf(stderr, "Warning: field \"%s\" always empty, ignored\n",
                             c.name.c_str());
            } else {
                std::fprintf(stderr, "Warning: field %d always empty, ignored\n", number);
            }
            continue;
        }
        // Positions count from 1 and include both ends: offset 4 and width 5 give 5 to 9.
        int first = static_cast<int>(c.offset + 1);
        int last = static_cast<int>(c.offset + c.width);
        if (ivHeader) {
            ok = ok && std::fprintf(d, "%d %d %d %s\n", first, last, c.type, c.name.c_str()) > 0;
        } else {
            ok = ok && std::fprintf(d, "%d %d %d field %d (%s)\n", first, last, c.type, number,
                                    typeWord(c.type)) > 0;
        }
    }
    // The data object that the load tool makes from the description must
    // not depend on the directory its user runs in: the path is absolute.
    std::error_code ec;
    std::string dataFile = std::filesystem::absolute(outFile, ec).lexically_normal().string();
    if (ec)
        dataFile = outFile;
    // ivRecordLength already includes the terminator; newlineBytes adds the line end that follows
    // each record.
    ok = ok &&
         std::fprintf(d, "0 0 %d %s\n", static_cast<int>(ivRecordLength) + ivSettings.newlineBytes,
                      dataFile.c_str()) > 0;
    // fclose stands first so that the file is closed even after a failed write, and its own
    // failure counts too.
    ok = (std::fclose(d) == 0) && ok;
    return ok ? 0 : 1;
}

int ZYRCsvConverter::work(const std::string& outFile, const std::string* descFile) {
    std::vector<std::string> fields;

    // The first line fixes the number of columns.
    std::rewind(ivIn);
    ivCountLines = false;
    ivLine = 1;
    LineEnd end = readLine(fields);
    if (end == cvError) {
        return cvDataError;
    }
    // A file whose only line has no line end is refused here as well, since only cvLine is
    // accepted.
    if (end != cvLine) {
        return dataError("Unexpected EOF found\n");
    }
    if (fields.size() < 2) {
        std::fprintf(stderr, "number of columns (%d) is not plausible\n",
                     static_cast<int>(fields.size()));
        return dataError("");
    }
    ivColumns.assign(fields.size(), Column());

    // The first line names the columns when it looks like names.
    ivHeader = ivSettings.headerLines > 0;
    // An empty, real or repeated value clears ivHeader, and the first line is then treated as
    // data. Integers are allowed as names, so a column may be called 2020.
    for (size_t i = 0; ivHeader && i < fields.size(); ++i) {
        const char* why = nullptr;
        if (fields[i].empty()) {
            why = "empty";
        } else if (valueType(fields[i]) == 1) {
            why = "floating point";
        } else {
            for (size_t j = 0; j < i && why == nullptr; ++j) {
                if (fields[j] == fields[i]) {
                    why = "duplicate";
                }
            }
        }
        if (why != nullptr) {
            std::fprintf(stderr, "%s value found in line 1 - header line no longer assumed.\n",
                         why);
            ivHeader = false;
        }
    }
    if (ivHeader) {
        for (size_t i = 0; i < fields.size(); ++i) {
            ivColumns[i].name = fields[i];
        }
    }

    // Types and widths from every data line.
    std::rewind(ivIn);
    if (!skipHeaderLines()) {
        return cvDataError;
    }
    for (;;) {
        // readLine has already moved the counter on when the field count is checked, so the number
        // is kept to report the right line.
        int line = ivLine;
        end = readLine(fields);
        if (end == cvError) {
            return cvDataError;
        }
        if (end == cvNoMore) {
            break;
        }
        if (fields.size() != ivColumns.size()) {
            std::fprintf(stderr, "number of columns is %d but should be %d\n",
                         static_cast<int>(fields.size()), static_cast<int>(ivColumns.size()));
            ivLine = line;
            return dataError("");
        }
        for (size_t i = 0; i < fields.size(); ++i) {
            Column& c = ivColumns[i];
            if (!fields[i].empty() && fields[i] != ivSettings.missingValue) {
                // The type can only go down: once 3.5 is seen a column is at most 1, and one text
                // value makes it 0 for good. Empty and missing values have no say.
                c.type = std::min(c.type, valueType(fields[i]));
            }
            // The missing value counts with its full length here, although writeRecord later
            // writes blanks for it.
            c.width = std::max(c.width, fields[i].size());
        }
        if (end == cvLastLine) {
            break;
        }
    }
    // Each offset includes the output separators before it. With widths 3 and 5, a one-character
    // separator and a first offset of 0, the second column starts at 4 and the record has 9
    // characters plus the terminator.
    for (size_t i = 1; i < ivColumns.size(); ++i) {
        ivColumns[i].offset =
            ivColumns[i - 1].offset + ivColumns[i - 1].width + ivSettings.separatorOut.size();
    }
    ivRecordLength =
        ivColumns.back().offset + ivColumns.back().width + ivSettings.terminator.size();

    // The records, into a file beside the target.
    TempFile out;
    if (!out.open(outFile)) {
        std::fprintf(stderr, "Cannot open file %s for write (abended)\n", outFile.c_str());
        return cvNoOutput;
    }
    std::rewind(ivIn);
    if (!skipHeaderLines()) {
        return cvDataError;
    }
    bool ok = true;
    // A last line without a line end still has fields, so it is written before the loop ends.
    while (ok && (end = readLine(fields)) != cvNoMore && end != cvError) {
        ok = writeRecord(out.file, fields);
        if (end == cvLastLine) {
            break;
        }
    }
    if (end == cvError) {
        return cvDataError;
    }
    // The records count as written only after a successful close, because buffered output may fail
    // as late as that.
    if (!ok || !out.close()) {
        std::fprintf(stderr, "Error while writing output file (program abended)\n");
        return cvDataError;
    }

    TempFile desc;
    if (descFile != nullptr) {
        if (!desc.open(*descFile)) {
            std::fprintf(stderr, "Cannot open file %s for write (abended)\n", descFile->c_str());
            return cvNoOutput;
        }
        // Closed at once because writeDescription opens the same temporary by its name.
        desc.close();
        // The description names the final target, not the temporary that holds the records at this
        // point.
        if (writeDescription(desc.name, outFile) != 0) {
            std::fprintf(stderr, "Error while writing second output file (program abended)\n");
            return cvDataError;
        }
    }

    // Both outputs are complete: the records first, then their description.
    if (!out.commit()) {
        std::fprintf(stderr, "Error while writing output file (program abended)\n");
        return cvDataError;
    }
    if (descFile != nullptr && !desc.commit()) {
        std::fprintf(stderr, "Error while writing second output file (program abended)\n");
        return cvDataError;
    }
    return cvOk;
}

// The stream in ivIn belongs to this call: it is opened here, used by the other methods and closed
// on every path after a successful open.
int ZYRCsvConverter::convert(const std::string& inFile, const std::string& outFile,
                             const std::string* descFile) {
    ivIn = std::fopen(inFile.c_str(), "rb");
    if (ivIn == nullptr) {
        std::fprintf(stderr, "Cannot open file %s for read (abended)\n", inFile.c_str());
        return cvNoInput;
    }
    // Starts from the configured delimiter; guessSeparator may replace it with the single quote.
    ivDelim = ivSettings.stringDelim;
    int rc = cvOk;
    if (ivSettings.separator < 0 && !guessSeparator()) {
        std::fprintf(stderr, "Failed to guess separator (program abended).\n");
        rc = cvDataError;
    } else {
        rc = work(outFile, descFile);
    }
    std::fclose(ivIn);
    ivIn = nullptr;
    return rc;
}
