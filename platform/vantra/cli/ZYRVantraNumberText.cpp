// Strict conversion of fetched text into numeric C types: the literal is
// checked against the dialect's grammar before it is read, so no trailing
// garbage, no hexadecimal, no infinity or NaN gets through.
#include "platform/vantra/cli/ZYRVantraNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// [+-] (digits [. [digits]] | . digits) [(e|E) [+-] digits]; whole is true
// when there is neither a point nor an exponent.
bool isNumericLiteral(std::string_view t, bool& whole) {
    std::size_t i = 0;
    whole = true;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        whole = false;
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        whole = false;
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        std::size_t exponent = 0;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++exponent;
        }
        if (exponent == 0)
            return false;
    }
    return i == t.size();
}

// For a literal out of the double's range: true when it is below 1 in
// magnitude (an underflow), false when it is too large.
bool isTiny(std::string_view t) {
    long magnitude = 0; // decimal exponent of the first non-zero digit, plus one
    bool seen = false, afterPoint = false;
    std::size_t i = 0;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        const char c = t[i];
        if (c == '.') {
            afterPoint = true;
        } else if (isDigit(c)) {
            if (!seen && c != '0')
                seen = true;
            if (seen && !afterPoint)
                ++magnitude;
            else if (!seen && afterPoint)
                --magnitude;
        }
    }
    long exponent = 0;
    if (i < t.size()) {
        std::string_view e = t.substr(i + 1);
        const bool negative = !e.empty() && e.front() == '-';
        if (!e.empty() && (e.front() == '-' || e.front() == '+'))
            e.remove_prefix(1);
        const std::from_chars_result r = std::from_chars(e.data(), e.data() + e.size(), exponent);
        if (r.ec != std::errc())
            return negative;
        if (negative)
            exponent = -exponent;
    }
    return magnitude + exponent <= 0;
}

template <class T> void put(void* dest, T value) {
    std::memcpy(dest, &value, sizeof value);
}

// Stores a whole number into an integer C type when it fits.
template <class T> bool putWhole(long double value, void* dest) {
    if (value < static_cast<long double>(std::numeric_limits<T>::min()) ||
        value > static_cast<long double>(std::numeric_limits<T>::max()))
        return false;
    put(dest, static_cast<T>(value));
    return true;
}

bool putInteger(SQLSMALLINT cType, long double value, void* dest) {
    switch (cType) {
    case SQL_C_STINYINT:
    case SQL_C_TINYINT:
        return putWhole<std::int8_t>(value, dest);
    case SQL_C_UTINYINT:
    case SQL_C_BIT:
        return putWhole<std::uint8_t>(value, dest);
    case SQL_C_SSHORT:
    case SQL_C_SHORT:
        return putWhole<std::int16_t>(value, dest);
    case SQL_C_USHORT:
        return putWhole<std::uint16_t>(value, dest);
    case SQL_C_SLONG:
    case SQL_C_LONG:
        return putWhole<std::int32_t>(value, dest);
    case SQL_C_ULONG:
        return putWhole<std::uint32_t>(value, dest);
    case SQL_C_SBIGINT:
        return putWhole<std::int64_t>(value, dest);
    case SQL_C_UBIGINT:
        return putWhole<std::uint64_t>(value, dest);
    default:
        return false;
    }
}

} // namespace

bool zyrVantraIsNumericCType(SQLSMALLINT cType) {
    switch (cType) {
    case SQL_C_STINYINT:
    case SQL_C_TINYINT:
    case SQL_C_UTINYINT:
    case SQL_C_SSHORT:
    case SQL_C_SHORT:
    case SQL_C_USHORT:
    case SQL_C_SLONG:
    case SQL_C_LONG:
    case SQL_C_ULONG:
    case SQL_C_SBIGINT:
    case SQL_C_UBIGINT:
    case SQL_C_FLOAT:
    case SQL_C_DOUBLE:
        return true;
    default:
        return false;
    }
}

std::size_t zyrVantraCTypeSize(SQLSMALLINT cType) {
    switch (cType) {
    case SQL_C_STINYINT:
    case SQL_C_TINYINT:
    case SQL_C_UTINYINT:
    case SQL_C_BIT:
        return 1;
    case SQL_C_SSHORT:
    case SQL_C_SHORT:
    case SQL_C_USHORT:
        return 2;
    case SQL_C_SLONG:
    case SQL_C_LONG:
    case SQL_C_ULONG:
    case SQL_C_FLOAT:
        return 4;
    case SQL_C_SBIGINT:
    case SQL_C_UBIGINT:
    case SQL_C_DOUBLE:
        return 8;
    case SQL_C_DATE:
    case SQL_C_TYPE_DATE:
        return sizeof(DATE_STRUCT);
    case SQL_C_TIME:
    case SQL_C_TYPE_TIME:
        return sizeof(TIME_STRUCT);
    case SQL_C_TIMESTAMP:
    case SQL_C_TYPE_TIMESTAMP:
        return sizeof(TIMESTAMP_STRUCT);
    default:
        return 0;
    }
}

ZYRVantraConversion zyrVantraTextToNumber(std::string_view text, SQLSMALLINT cType, void* dest) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    bool whole = true;
    if (!isNumericLiteral(text, whole))
        return ZYRVantraConversion::NotANumber;
    // from_chars takes no plus sign.
    std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    const char* first = digits.data();
    const char* last = first + digits.size();

    if (cType == SQL_C_DOUBLE || cType == SQL_C_FLOAT) {
        double value = 0;
        const std::from_chars_result r = std::from_chars(first, last, value);
        if (r.ec == std::errc::result_out_of_range) {
            // Underflow reads as zero in the dialect; overflow does not fit.
            if (!isTiny(digits))
                return ZYRVantraConversion::OutOfRange;
            value = 0;
        } else if (r.ec != std::errc() || r.ptr != last) {
            return ZYRVantraConversion::NotANumber;
        }
        if (cType == SQL_C_FLOAT) {
            if (std::fabs(value) > std::numeric_limits<float>::max())
                return ZYRVantraConversion::OutOfRange;
            put(dest, static_cast<float>(value));
        } else {
            put(dest, value);
        }
        return ZYRVantraConversion::Ok;
    }

    if (whole) {
        // Read exactly: a 64-bit value must not pass through a double.
        if (digits.front() == '-') {
            std::int64_t value = 0;
            const std::from_chars_result r = std::from_chars(first, last, value);
            if (r.ec != std::errc() || r.ptr != last)
                return ZYRVantraConversion::OutOfRange;
            return putInteger(cType, static_cast<long double>(value), dest)
                       ? ZYRVantraConversion::Ok
                       : ZYRVantraConversion::OutOfRange;
        }
        std::uint64_t value = 0;
        const std::from_chars_result r = std::from_chars(first, last, value);
        if (r.ec != std::errc() || r.ptr != last)
            return ZYRVantraConversion::OutOfRange;
        if (cType == SQL_C_UBIGINT) {
            put(dest, value);
            return ZYRVantraConversion::Ok;
        }
        if (cType == SQL_C_SBIGINT) {
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return ZYRVantraConversion::OutOfRange;
            put(dest, static_cast<std::int64_t>(value));
            return ZYRVantraConversion::Ok;
        }
        return putInteger(cType, static_cast<long double>(value), dest)
                   ? ZYRVantraConversion::Ok
                   : ZYRVantraConversion::OutOfRange;
    }

    // A decimal or exponent literal into an integer: the fraction is cut.
    double value = 0;
    const std::from_chars_result r = std::from_chars(first, last, value);
    if (r.ec == std::errc::result_out_of_range) {
        if (!isTiny(digits))
            return ZYRVantraConversion::OutOfRange;
        value = 0;
    } else if (r.ec != std::errc() || r.ptr != last) {
        return ZYRVantraConversion::NotANumber;
    }
    const long double cut = std::trunc(static_cast<long double>(value));
    if (!putInteger(cType, cut, dest))
        return ZYRVantraConversion::OutOfRange;
    return cut != static_cast<long double>(value) ? ZYRVantraConversion::Fraction
                                                  : ZYRVantraConversion::Ok;
}
