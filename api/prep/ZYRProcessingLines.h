// Reading the member lines of a data-preparation settings object: whole
// lines, and numbers as the decimal number at the start of their line.
// A list reads no further than the text holds.
#ifndef ZYR_API_PREP_ZYRPROCESSINGLINES_H
#define ZYR_API_PREP_ZYRPROCESSINGLINES_H

#include <cstdlib>
#include <istream>
#include <string>

// The decimal number at the start of a line (blanks and a sign allowed),
// 0 when there is none.
inline long zyrLeadingNumber(const std::string& line) {
    return std::strtol(line.c_str(), nullptr, 10);
}

// One whole line into out; false, with out empty, when the text has no
// more lines.
inline bool zyrReadLine(std::istream& in, std::string& out) {
    if (std::getline(in, out))
        return true;
    out.clear();
    return false;
}

inline long zyrReadNumber(std::istream& in) {
    std::string line;
    zyrReadLine(in, line);
    return zyrLeadingNumber(line);
}

#endif
