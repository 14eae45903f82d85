// ZYRDGenUtil: name conversions and comment-safe texts.
#include "kernel/codegen/ZYRDGenUtil.h"

#include "kernel/codegen/ZYRDUStdString.h"

namespace {

void upperAscii(char& c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') {
        c = static_cast<char>(u - 'a' + 'A');
    }
}

} // namespace

const char* ZYRDGenUtil::mprefix(const char* p) {
    return p != nullptr ? p : kDefaultPrefix;
}

void ZYRDGenUtil::strtoupper(char* s) {
    if (s == nullptr) {
        return;
    }
    for (; *s != '\0'; ++s) {
        upperAscii(*s);
    }
}

void ZYRDGenUtil::cvtMacroName(char* s) {
    strtoupper(s);
}

void ZYRDGenUtil::cvtTypeName(char* s) {
    if (s == nullptr) {
        return;
    }
    for (int i = 0; i < 3 && s[i] != '\0'; ++i) {
        upperAscii(s[i]);
    }
}

char* ZYRDGenUtil::newMacroName(const char* prefix, const char* suffix) {
    char* s = ZYRDUStdString::newstrcat(mprefix(prefix), suffix);
    cvtMacroName(s);
    return s;
}

char* ZYRDGenUtil::newTypeName(const char* prefix, const char* suffix) {
    char* s = ZYRDUStdString::newstrcat(mprefix(prefix), suffix);
    cvtTypeName(s);
    return s;
}

std::string ZYRDGenUtil::commentText(const char* text) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        char ch = (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
        // The character written last decides: a blank goes between any pair
        // that would mean something to the compiler.
        if (!out.empty()) {
            char last = out.back();
            if ((last == '*' && ch == '/') || (last == '/' && ch == '*') ||
                (last == '?' && ch == '?')) {
                out += ' ';
            }
        }
        out += ch;
    }
    return out;
}
