// ZYRDGenJavaProgram: Java type names, identifiers, constant definitions
// and class-level arrays.
#include "kernel/codegen/ZYRDGenJavaProgram.h"

#include "kernel/codegen/ZYRDGenArrayInitializer.h"
#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenStaticArray.h"
#include "kernel/codegen/ZYRDGenStringExpr.h"

#include <vector>

// Renders types, names, constants and arrays in Java form. Declarations start with indent(),
// because direct() adds no indentation of its own, and then alternate fixed text with streamed
// nodes. String literals take a longer path: the bytes are first decoded to code points, then each
// point is escaped, copied as ASCII or written as one or two UTF-16 units.
const char* ZYRDGenJavaProgram::typenam(ZYR_TYP type) {
    switch (type) {
    case ZYR_TYP_REAL:
        return "double";
    case ZYR_TYP_STRING:
        return "String";
    case ZYR_TYP_INT:
        return "int";
    case ZYR_TYP_VOID:
        return "void";
    default:
        return nullptr;
    }
}

void ZYRDGenJavaProgram::writeIdent(const char* scope, const char* name) {
    direct(scope);
    direct(name);
}

// Java passes objects by reference without a mark of its own.
void ZYRDGenJavaProgram::writeValRefPtr(ZYR_ADDR_KIND /*kind*/) {}

// Java has no pointers, so that kind writes no selector.
void ZYRDGenJavaProgram::writeSelector(ZYR_ADDR_KIND kind) {
    if (kind == ZYR_BY_VALUE || kind == ZYR_BY_REFERENCE) {
        direct(".");
    }
}

void ZYRDGenJavaProgram::writeDefConst(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id,
                                       const ZYRDGenExpr& expr) {
    indent();
    direct("public static final ");
    *this << type;
    direct(" ");
    *this << id;
    direct("=");
    *this << expr;
    direct(";\n");
}

namespace {

// The code points of a text: UTF-8 when the whole text is well-formed
// UTF-8, else one Latin-1 character a byte.
std::vector<unsigned long> codePoints(const char* text) {
    std::vector<unsigned long> points;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    bool valid = true;
    while (*p != 0 && valid) {
        const unsigned char c = *p;
        int more = 0;
        unsigned long point = c;
        // The lead byte tells how many continuation bytes follow and holds the top bits of the
        // point. C0 and C1 could only start overlong forms, so they fall through to -1 together
        // with stray bytes 80 to BF; F5 and above get -1 in the next branch.
        if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            point = c & 0x07;
        } else if (c >= 0xE0) {
            more = c <= 0xEF ? 2 : -1;
            point = c & 0x0F;
        } else if (c >= 0xC2) {
            more = 1;
            // For the bytes C3 A9 this leaves 3, and the loop below makes it (3 << 6) | 0x29 =
            // 0xE9.
            point = c & 0x1F;
        } else if (c >= 0x80) {
            more = -1;
        }
        valid = more >= 0;
        ++p;
        for (int i = 0; valid && i < more; ++i, ++p) {
            valid = (*p & 0xC0) == 0x80;
            point = (point << 6) | (*p & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        valid = valid && !(more == 2 && point < 0x800) && !(more == 3 && point < 0x10000) &&
                !(point >= 0xD800 && point <= 0xDFFF) && point <= 0x10FFFF;
        points.push_back(point);
    }
    if (!valid) {
        // One bad sequence discards everything decoded so far, so a text is never read half as
        // UTF-8 and half as Latin-1.
        points.clear();
        for (p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
            points.push_back(*p);
    }
    return points;
}

// Writes four hex digits, highest first, so 0xE4 becomes 00e4 after the prefix. The unit must fit
// in 16 bits; higher bits would be lost, which is why larger points are split before the call.
void appendUnit(std::string& out, unsigned long unit) {
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(unit >> shift) & 0xF];
}

} // namespace

std::string ZYRDGenJavaProgram::stringLiteral(const char* text) const {
    std::string out = "\"";
    for (const unsigned long c : codePoints(text != nullptr ? text : "")) {
        // This has to run before the plain ASCII copy, or a quote in the text would end the
        // literal.
        if (ZYRDGenStringExpr::appendSharedEscape(out, c)) {
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x10000) {
            appendUnit(out, c);
        } else {
            // Points past FFFF need a surrogate pair. For 1F600 the offset is F600: its upper
            // bits, 3D, give D83D, and its low ten bits, 200, give DE00.
            appendUnit(out, 0xD800 + ((c - 0x10000) >> 10));
            appendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out + "\"";
}

// An empty pair of braces is a valid array initializer in Java.
bool ZYRDGenJavaProgram::allowsEmptyInitializer() const {
    return true;
}

// Java arrays carry their lengths: a bracket pair a level.
void ZYRDGenJavaProgram::writeArrayBounds(const ZYRDGenExpr& init) {
    if (init.isArray())
        direct(init.isArray2() ? "[][]" : "[]");
}

// A class member: "static final TYPE NAME[] = { ... };".
void ZYRDGenJavaProgram::writeStaticArray(const ZYRDGenStaticArray& array) {
    indent();
    direct("static final ");
    direct(typeName(array.elementType()));
    direct(" ");
    direct(array.arrayName());
    // Java accepts the brackets after the name, as in "double w[]". They show only the nesting
    // depth; the length comes from the initializer.
    writeArrayBounds(array.initializer());
    direct(" = ");
    *this << array.initializer();
    direct(";\n");
}
