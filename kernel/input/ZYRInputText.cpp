// ZYRInputText: whole numbers from the tokenizer in the C form.
#include "kernel/input/ZYRInputText.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

int ZYRInputText::parseLong(const char* text, long& value) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    return zyrParseInteger(text, text + std::strlen(text), value);
}

namespace {

// A sign and digits alone: a whole number, past the range of a long when
// the parser refused it.
bool wholeDigits(const char* text) {
    if (text == nullptr)
        return false;
    if (*text == '+' || *text == '-')
        ++text;
    return *text != '\0' && text[std::strspn(text, "0123456789")] == '\0';
}

} // namespace

short ZYRInputText::readLong(std::istream& in, long& value, const char* what) {
    return readLong(in, value, what, LONG_MIN, LONG_MAX);
}

short ZYRInputText::readLong(std::istream& in, long& value, const char* what, long low, long high) {
    char* token = nullptr;
    ZYRBuffer::readToken(in, token);
    long parsed = 0;
    const int ok = parseLong(token, parsed);
    const char* name = what != nullptr ? what : "";
    short rc = 0;
    if (ok && parsed >= low && parsed <= high) {
        value = parsed;
    } else if (ok || wholeDigits(token)) {
        // A number past its range is named with the range, not as no number.
        const std::string bound = std::to_string(low) + " to " + std::to_string(high);
        rc = ZYRMsg::exception(-2, 0, 2244, name, token, bound.c_str());
    } else {
        rc = ZYRMsg::exception(-2, 0, 2231, token, name);
    }
    delete[] token;
    return rc;
}

short ZYRInputText::readKeywordLong(std::istream& in, const char* keyword, long& value) {
    if (!ZYRBuffer::checkToken(in, keyword, -2)) {
        return -2;
    }
    return readLong(in, value, keyword);
}

const char* ZYRInputText::decimal(long value, char* buffer) {
    std::snprintf(buffer, 32, "%ld", value);
    return buffer;
}
