// ZYRDGenStringExpr: escaping of C string literals.
#include "kernel/codegen/ZYRDGenStringExpr.h"

#include "kernel/codegen/ZYRDGenProgram.h"

bool ZYRDGenStringExpr::appendSharedEscape(std::string& out, unsigned long c) {
    switch (c) {
    case '"':
        out += "\\\"";
        return true;
    case '\\':
        out += "\\\\";
        return true;
    case '\n':
        out += "\\n";
        return true;
    case '\t':
        out += "\\t";
        return true;
    case '\r':
        out += "\\r";
        return true;
    case '\b':
        out += "\\b";
        return true;
    case '\f':
        out += "\\f";
        return true;
    default:
        if (c < 0x20 || c == 0x7F) {
            // Always three octal digits, so a following digit cannot join
            // the escape.
            out += '\\';
            out += static_cast<char>('0' + ((c >> 6) & 7));
            out += static_cast<char>('0' + ((c >> 3) & 7));
            out += static_cast<char>('0' + (c & 7));
            return true;
        }
        return false;
    }
}

std::string ZYRDGenStringExpr::escapedText(const char* text) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '\a':
            out += "\\a";
            break;
        case '\v':
            out += "\\v";
            break;
        case '?':
            // Escaping every question mark next to another one leaves no
            // trigraph, also in runs of three or more.
            if (p[1] == '?' || (p != text && p[-1] == '?')) {
                out += "\\?";
            } else {
                out += '?';
            }
            break;
        default:
            if (!appendSharedEscape(out, c)) {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

void ZYRDGenStringExpr::writeTo(ZYRDGenProgram& program) const {
    // Direct, so that braces inside the text do not move the indentation.
    std::string literal = program.stringLiteral(text_.c_str());
    program.direct(literal.c_str());
}
