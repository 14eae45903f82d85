// ZYRDGenIdent: identifiers and their making from arbitrary texts.
#include "kernel/codegen/ZYRDGenIdent.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "kernel/codegen/ZYRDGenProgram.h"

namespace {

bool isAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isWhite(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A field named like a keyword would otherwise turn into that keyword and
// break the generated file.
bool isC99Keyword(const char* s) {
    static const char* const keywords[] = {
        "auto",     "break",  "case",   "char",     "const",     "continue", "default",  "do",
        "double",   "else",   "enum",   "extern",   "float",     "for",      "goto",     "if",
        "inline",   "int",    "long",   "register", "restrict",  "return",   "short",    "signed",
        "sizeof",   "static", "struct", "switch",   "typedef",   "union",    "unsigned", "void",
        "volatile", "while",  "_Bool",  "_Complex", "_Imaginary"};
    for (const char* k : keywords) {
        if (std::strcmp(s, k) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

ZYRDGenIdent::ZYRDGenIdent(const char* name) : name_(name), id_(makeId(name)) {}

ZYRDGenIdent::ZYRDGenIdent(const char* scope, const char* name)
    : name_(name), scope_(scope), id_(makeId(name)) {}

void ZYRDGenIdent::writeTo(ZYRDGenProgram& program) const {
    program.writeIdent(scope_, id_.c_str());
}

ZYRDUStdString ZYRDGenIdent::makeId(const char* text) {
    if (text == nullptr) {
        return ZYRDUStdString();
    }
    std::size_t len = std::strlen(text);
    // Room for a leading "_", three bytes per input byte, a trailing "_"
    // and the terminator.
    std::unique_ptr<char[]> buf(new char[3 * len + 3]);
    char* out = buf.get();
    // A byte above 127 counts as a letter here, as in the 8-bit code pages
    // of the original host; its "x" form starts the identifier anyway.
    unsigned char first = static_cast<unsigned char>(text[0]);
    if (!isAsciiLetter(first) && first < 0x80) {
        *out++ = '_';
    }
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (isAsciiLetter(c) || isAsciiDigit(c) || c == '_') {
            *out++ = static_cast<char>(c);
        } else if (isWhite(c)) {
            *out++ = '_';
        } else {
            std::snprintf(out, 4, "x%02X", c);
            out += 3;
        }
    }
    *out = '\0';
    if (isC99Keyword(buf.get())) {
        *out++ = '_';
        *out = '\0';
    }
    return ZYRDUStdString(buf.get());
}
