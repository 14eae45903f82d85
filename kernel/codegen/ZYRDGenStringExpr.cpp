// ZYRDGenStringExpr: escaping of C string literals.
#include "kernel/codegen/ZYRDGenStringExpr.h"

#include "kernel/codegen/ZYRDGenProgram.h"

std::string ZYRDGenStringExpr::escapedText(const char* text) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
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
            if (c < 0x20 || c == 0x7F) {
                // Always three octal digits, so a following digit cannot
                // join the escape.
                char buf[5] = {'\\', static_cast<char>('0' + ((c >> 6) & 7)),
                               static_cast<char>('0' + ((c >> 3) & 7)),
                               static_cast<char>('0' + (c & 7)), '\0'};
                out += buf;
            } else {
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
