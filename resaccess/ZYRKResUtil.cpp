// ZYRKResUtil: scanners of element fields and C-locale number conversions
// of the result file reader.
#include "resaccess/ZYRKResUtil.h"

#include <charconv>
#include <system_error>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The text from its first non-space character, and without one leading
// "+" (the standard conversions take it; from_chars does not).
std::string_view numberStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    text.remove_prefix(i);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    return text;
}

// With whole, the text must be one number and nothing else.
template <class T> short convert(std::string_view text, T* out, bool whole) {
    text = numberStart(text);
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result r = std::from_chars(text.data(), end, value);
    if (r.ec == std::errc::invalid_argument && !whole) {
        *out = 0;
        return 0;
    }
    if (r.ec != std::errc() || (whole && r.ptr != end)) {
        return -2;
    }
    *out = value;
    return 0;
}

// Skips blanks from *position; -2 when the position is outside the text or
// nothing but blanks follows it.
short skipBlanks(const char* text, long* position, long length) {
    if (text == nullptr || position == nullptr || *position < 0 || *position >= length) {
        return -2;
    }
    long p = *position;
    while (p < length && text[p] == ' ') {
        ++p;
    }
    if (p >= length) {
        return -2;
    }
    *position = p;
    return 0;
}

// The field from *position up to the next blank, after the leading blanks.
short nextField(const char* text, long* position, long length, std::string_view* field) {
    if (skipBlanks(text, position, length) != 0) {
        return -2;
    }
    long start = *position;
    long end = start;
    while (end < length && text[end] != ' ') {
        ++end;
    }
    if (end >= length || end - start > ZYRKResUtil::cvMaxFieldLength) {
        return -2;
    }
    *field = std::string_view(text + start, static_cast<std::size_t>(end - start));
    *position = end;
    return 0;
}

} // namespace

short ZYRKResUtil::readNextChar(const char* text, long* position, long length, char* out) {
    if (out == nullptr || skipBlanks(text, position, length) != 0) {
        return -2;
    }
    *out = text[*position];
    ++*position;
    return 0;
}

short ZYRKResUtil::readNextLong(const char* text, long* position, long length, long* out) {
    std::string_view field;
    long p = position == nullptr ? -1 : *position;
    if (out == nullptr || nextField(text, &p, length, &field) != 0 ||
        convert(field, out, true) != 0) {
        return -2;
    }
    *position = p;
    return 0;
}

short ZYRKResUtil::readNextFloat(const char* text, long* position, long length, float* out) {
    std::string_view field;
    long p = position == nullptr ? -1 : *position;
    if (out == nullptr || nextField(text, &p, length, &field) != 0 ||
        convert(field, out, true) != 0) {
        return -2;
    }
    *position = p;
    return 0;
}

short ZYRKResUtil::toLong(std::string_view text, long* out) {
    return convert(text, out, false);
}

short ZYRKResUtil::toFloat(std::string_view text, float* out) {
    return convert(text, out, false);
}
