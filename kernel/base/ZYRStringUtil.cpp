// Free string functions of the kernel.
#include "kernel/base/ZYRStringUtil.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <new>
#include <string>

namespace {

// Converts between text and numbers, trims white space and copies strings. The number readers work
// in two steps: zyrDecimalPrefix measures how much of the text has the form of a decimal number,
// then convertDecimal turns just that stretch into a double, so the conversion routines see no
// "nan", "inf" or hexadecimal form. In the other direction, zyrRealToString formats through
// formatReal and retries with less precision until the text fits. The only lasting state is one
// numeric locale object, created on first use.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The "C" numeric locale for conversions that must not follow the process's.
locale_t classicNumeric() {
    // Created once and kept for the life of the process, since every slow conversion needs it.
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A validated number without exponent whose digits make an integer of at
// most 2^53 and that has at most 22 decimals: the integer and the power of
// ten are exact doubles, so the one division rounds as the full conversion
// does. False for any other form.
bool exactDecimal(const char* p, const char* end, char point, double& value) {
    // For "-12.50" the digits make 1250 with 2 decimals, and 1250 / 100 gives 12.5, negated at the
    // end. An exponent leaves q short of the end and so returns false.
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* q = p;
    std::uint64_t digits = 0;
    while (q < end && isDigit(*q)) {
        digits = digits * 10 + static_cast<std::uint64_t>(*q - '0');
        ++q;
    }
    long decimals = 0;
    if (q < end && *q == point) {
        const char* fraction = ++q;
        while (q < end && isDigit(*q)) {
            digits = digits * 10 + static_cast<std::uint64_t>(*q - '0');
            ++q;
        }
        decimals = q - fraction;
    }
    // Up to 19 digits the integer cannot have wrapped around.
    if (q != end || q - p > 19 || decimals > 22 || digits > (std::uint64_t{1} << 53)) {
        // The sum may have wrapped in the loops above, so it counts only after this length test.
        // The length includes the point, which makes the limit 18 digits for a text with a point.
        return false;
    }
    double v = static_cast<double>(digits);
    if (decimals > 0) {
        v /= kExactPowersOfTen[decimals];
    }
    // Negating the finished double keeps the sign of zero: "-0" gives -0.0.
    value = negative ? -v : v;
    return true;
}

// Converts a validated decimal number; 0 when it is beyond the range of a
// double. Every conversion here rounds correctly, so they give the same
// double: the exact one takes plain short decimals, the fast one the other
// short forms, the standard one whatever they leave (a range error, a long
// text).
int convertDecimal(const char* begin, std::size_t length, char point, double& value) {
    if (exactDecimal(begin, begin + length, point, value)) {
        return 1;
    }
    char local[64];
    const char* from = begin;
    std::size_t n = length;
    // std::from_chars takes a minus sign but no plus sign, so the plus is stepped over here.
    if (n > 0 && *from == '+') {
        ++from;
        --n;
    }
    if (n < sizeof local) {
        // std::from_chars knows only '.' as the decimal point, so another point is replaced in a
        // local copy. The length test above keeps that copy within its 64 bytes.
        if (point != '.') {
            for (std::size_t i = 0; i < n; ++i) {
                local[i] = from[i] == point ? '.' : from[i];
            }
            from = local;
        }
        double v = 0.0;
        std::from_chars_result r = std::from_chars(from, from + n, v, std::chars_format::general);
        // A range error falls through to strtod_l, which tells the two kinds apart: "1e-400"
        // becomes 0 and succeeds, "1e400" becomes infinite and fails.
        if (r.ec == std::errc() && r.ptr == from + n && std::isfinite(v)) {
            value = v;
            return 1;
        }
    }
    std::string text(begin, length);
    if (point != '.') {
        for (char& c : text) {
            if (c == point) {
                c = '.';
            }
        }
    }
    // strtod_l may set errno to ERANGE. Restoring it hides that from callers, who learn of an
    // overflow through the result 0.
    int saved = errno;
    errno = 0;
    double v = strtod_l(text.c_str(), nullptr, classicNumeric());
    errno = saved;
    if (!std::isfinite(v)) {
        return 0;
    }
    value = v;
    return 1;
}

} // namespace

// Moves p forward only over parts that are complete, so a broken tail is left out instead of
// spoiling the number: "12.5e+x" gives 4, the length of "12.5".
std::size_t zyrDecimalPrefix(const char* begin, const char* end, char point, bool wholeOnly) {
    const char* p = begin;
    if (p < end && (*p == '+' || *p == '-')) {
        ++p;
    }
    std::size_t digits = 0;
    while (p < end && isDigit(*p)) {
        ++p;
        ++digits;
    }
    if (!wholeOnly && p < end && *p == point) {
        const char* q = p + 1;
        std::size_t fraction = 0;
        while (q < end && isDigit(*q)) {
            ++q;
            ++fraction;
        }
        // The point belongs to the number when a digit stands on either side of it; "7." gives 2,
        // "." gives 0.
        if (digits + fraction > 0) {
            p = q;
            digits += fraction;
        }
    }
    if (digits == 0) {
        return 0;
    }
    if (!wholeOnly && p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-')) {
            ++q;
        }
        // Without a digit here p stays before the 'e', so "3em" gives 1.
        if (q < end && isDigit(*q)) {
            while (q < end && isDigit(*q)) {
                ++q;
            }
            p = q;
        }
    }
    return static_cast<std::size_t>(p - begin);
}

int zyrParseReal(const char* begin, const char* end, double& value, char point) {
    if (begin == nullptr || begin >= end) {
        return 0;
    }
    // The prefix must reach the end exactly, so blanks on either side make the text fail.
    std::size_t n = zyrDecimalPrefix(begin, end, point);
    if (n == 0 || begin + n != end) {
        return 0;
    }
    return convertDecimal(begin, n, point, value);
}

int zyrParseReal(const std::string& text, double& value) {
    return zyrParseReal(text.data(), text.data() + text.size(), value);
}

int zyrParseInteger(const char* begin, const char* end, long& value) {
    if (begin == nullptr || begin >= end) {
        return 0;
    }
    // This check comes before the plus sign is dropped; otherwise "+-5" would reach
    // std::from_chars as "-5" and be accepted.
    std::size_t n = zyrDecimalPrefix(begin, end, '.', true);
    if (n == 0 || begin + n != end) {
        return 0;
    }
    if (*begin == '+') {
        ++begin;
    }
    long v = 0;
    std::from_chars_result r = std::from_chars(begin, end, v);
    // Digits beyond the range of a long end here. The result went into v, so value is still
    // untouched.
    if (r.ec != std::errc() || r.ptr != end) {
        return 0;
    }
    value = v;
    return 1;
}

int zyrParseInteger(const std::string& text, long& value) {
    return zyrParseInteger(text.data(), text.data() + text.size(), value);
}

// Unlike zyrParseReal it ignores whatever follows the number: " 12abc" gives 12.0.
double zyrLeadingReal(const char* text) {
    if (text == nullptr) {
        return 0.0;
    }
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    const char* end = text + std::strlen(text);
    double value = 0.0;
    std::size_t n = zyrDecimalPrefix(text, end);
    if (n == 0 || !convertDecimal(text, n, '.', value)) {
        return 0.0;
    }
    return value;
}

char* zyrNewStr(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t n = std::strlen(text) + 1;
    // A failed allocation also returns null, so a caller with a non-null text must still check the
    // result.
    char* copy = new (std::nothrow) char[n];
    if (copy != nullptr) {
        std::memcpy(copy, text, n);
    }
    return copy;
}

namespace {

// The format must take an int precision through '*' and then a double. snprintf returns the full
// length even when the buffer is too small, which gives the exact size for a second pass.
std::string formatReal(const char* format, int precision, double value) {
    char small[128];
    int len = std::snprintf(small, sizeof(small), format, precision, value);
    if (len < 0) {
        return std::string();
    }
    if (static_cast<std::size_t>(len) < sizeof(small)) {
        return std::string(small, static_cast<std::size_t>(len));
    }
    std::string big(static_cast<std::size_t>(len) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, precision, value);
    // Drops the extra byte that held snprintf's terminator.
    big.resize(static_cast<std::size_t>(len));
    return big;
}

} // namespace

// With value 1234567 and maxLength 5, precision 5 gives "1.2346e+06" (10 characters), 3 gives
// "1.23e+06" (8), and 1 gives "1e+06", which fits.
int zyrRealToString(double value, long precision, long maxLength, char* out) {
    // A precision outside 0 to 99 means as many digits as fit: it becomes 100 and is then cut to
    // maxLength.
    long p = (precision >= 0 && precision <= 99) ? precision : 100;
    if (p > maxLength) {
        p = maxLength;
    }
    do {
        int ip = static_cast<int>(p);
        std::string text = formatReal("%.*g", ip, value);
        long len = static_cast<long>(text.size());
        if (len > maxLength) {
            std::string fixed = formatReal("%.*f", ip, value);
            if (fixed.size() < text.size()) {
                text = fixed;
                len = static_cast<long>(text.size());
            }
        }
        if (len <= maxLength) {
            std::memcpy(out, text.c_str(), text.size() + 1);
            return 1;
        }
        // A text at least three characters too long lowers the precision by two at once, which
        // saves a round of formatting.
        p -= (len >= maxLength + 3) ? 2 : 1;
    } while (p > 0);
    if (out != nullptr) {
        out[0] = '\0';
    }
    return 0;
}

double zyrStringToReal(const char* text, int& valid) {
    errno = 0;
    valid = 0;
    if (text == nullptr) {
        return 0.0;
    }
    // Right-aligned numbers start with blanks: those need no class look-up.
    while (*text == ' ' || std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    const char* end = text + std::strlen(text);
    // The locale's own field, without the copy of every field that
    // localeconv makes on each call.
    const char* radix = nl_langinfo(RADIXCHAR);
    char point = radix != nullptr && radix[0] != '\0' ? radix[0] : '.';
    std::size_t n = zyrDecimalPrefix(text, end, point);
    // Only ' ' is skipped after the number, so "12 " is valid while "12" followed by a tab is not.
    const char* rest = text + n;
    while (*rest == ' ') {
        ++rest;
    }
    if (n == 0) {
        valid = *rest == '\0' ? 1 : 0;
        return 0.0;
    }
    double value = 0.0;
    if (!convertDecimal(text, n, point, value)) {
        // The caller gets an infinity of the right sign, and valid is still 0 from the start.
        return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    // The value is returned even when garbage follows: "12 abc" gives 12.0 with valid 0.
    valid = *rest == '\0' ? 1 : 0;
    return value;
}

int zyrIsNullOrOnlyBlanks(const char* text) {
    if (text == nullptr) {
        return 1;
    }
    while (*text == ' ') {
        ++text;
    }
    return *text == '\0' ? 1 : 0;
}

char* zyrRemoveTrailingBlanks(char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') {
        --n;
    }
    text[n] = '\0';
    return text;
}

char* zyrRemoveLeadingTrailingBlanks(char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    // Trimming the end first turns an all-blank text into an empty one, so the loop below stops at
    // once. The result may point into the middle of the buffer; the caller must keep the original
    // pointer to free it.
    zyrRemoveTrailingBlanks(text);
    while (*text == ' ') {
        ++text;
    }
    return text;
}

const char* zyrSkipLeadingBlanksF(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return text;
}

char* zyrSkipLeadingBlanksF(char* text) {
    // Casting const away is sound because the text came in as non-const.
    return const_cast<char*>(zyrSkipLeadingBlanksF(static_cast<const char*>(text)));
}

namespace {
bool isWhite(char c) {
    // isspace is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
} // namespace

std::string zyrStripTrailing(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && isWhite(text[end - 1]))
        --end;
    return text.substr(0, end);
}

std::string zyrStrip(const std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size() && isWhite(text[begin]))
        ++begin;
    return zyrStripTrailing(text.substr(begin));
}

std::string zyrUpperCase(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        // Bytes outside a to z stay as they are, so multi-byte characters are not damaged.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}
