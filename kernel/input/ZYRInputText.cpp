// ZYRInputText: whole numbers from the tokenizer in the C form.
#include "kernel/input/ZYRInputText.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"

#include <cstdio>
#include <cstring>

int ZYRInputText::parseLong(const char* text, long& value) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    return zyrParseInteger(text, text + std::strlen(text), value);
}

short ZYRInputText::readLong(std::istream& in, long& value, const char* what) {
    char* token = nullptr;
    ZYRBuffer::readToken(in, token);
    int ok = parseLong(token, value);
    short rc = 0;
    if (!ok) {
        rc = ZYRMsg::exception(-2, 0, 2231, token, what != nullptr ? what : "");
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
