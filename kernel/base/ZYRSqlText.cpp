// Quoted SQL identifiers and the numeric-literal test (see ZYRSqlText.h).
#include "kernel/base/ZYRSqlText.h"

// Builds the pieces of text that go into SQL statements and checks whether a value can stand there
// as a bare number. The functions share no state and return new strings. Doubling a quote keeps it
// from ending the quoted text early: a"b becomes "a""b".
std::string asSQLIdentifier(const std::string& name) {
    std::string out;
    out.reserve(name.size() + 2);
    out += '"';
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string asSQLConstantName(const std::string& text) {
    // A text of blanks only finds no such character and becomes the empty string.
    std::size_t end = text.find_last_not_of(' ');
    const std::string trimmed = end == std::string::npos ? std::string() : text.substr(0, end + 1);
    std::string out;
    out.reserve(trimmed.size());
    for (char c : trimmed) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out;
}

int zyrIsSQLNumber(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto digit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (digit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (digit(i)) {
            ++i;
            ++digits;
        }
    }
    // Rejects a lone sign or point, while "5." and ".5" pass.
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        // An exponent mark needs a digit after it, so "1e" and "1e+" give 0.
        if (!digit(i))
            return 0;
        while (digit(i))
            ++i;
    }
    return i == n ? 1 : 0;
}
