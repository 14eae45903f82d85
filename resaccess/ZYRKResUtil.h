// ZYRKResUtil: the number scanners of the result file reader.
//
// Element lines start with blank-separated numeric fields; the scanners
// read one field each from a position in a line. The conversions of the
// statistics block live here too. Every number of a result file is written
// with "." as decimal point, so all conversions work in the C locale,
// whatever locale the calling program has set.
#ifndef ZYR_RESACCESS_ZYRKRESUTIL_H
#define ZYR_RESACCESS_ZYRKRESUTIL_H

#include <string_view>

class ZYRKResUtil {
public:
    ZYRKResUtil() = delete;

    // Longest numeric field of an element line.
    static constexpr long cvMaxFieldLength = 19;
    // Longest number between two delimiters of the statistics block.
    static constexpr long cvMaxDelimitedLength = 255;

    // Scanners over text[0, length): each starts at *position (which must lie
    // in 0 .. length-1), skips blanks and fails with -2 at the end of the
    // text. readNextChar gives the first non-blank character and sets the
    // position after it. readNextLong and readNextFloat take the characters
    // up to the next blank (there must be one, and at most 19 characters
    // before it), convert them and set the position to the blank; the field
    // must be a number as a whole, so that columns of another layout (such
    // as "[23.06," of a confidence interval) are refused, not read as 0.
    static short readNextChar(const char* text, long* position, long length, char* out);
    static short readNextLong(const char* text, long* position, long length, long* out);
    static short readNextFloat(const char* text, long* position, long length, float* out);

    // Conversions as the standard text-to-number functions do them: leading
    // white space is skipped, the number ends at the first character that
    // does not belong to it, and text without a number gives 0. A number too
    // large for the type gives -2; else 0.
    static short toLong(std::string_view text, long* out);
    static short toFloat(std::string_view text, float* out);
};

#endif
