// ZYRDGenJavaProgram: the Java rendering of the source writer. It knows
// Java's type names, writes identifiers as the C and C++ renderings do, and
// constants and static arrays as members of the enclosing class.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENJAVAPROGRAM_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENJAVAPROGRAM_H

#include "kernel/codegen/ZYRDGenProgram.h"

class ZYRDGenStaticArray;

class ZYRDGenJavaProgram : public ZYRDGenProgram {
public:
    explicit ZYRDGenJavaProgram(std::ostream& out) : ZYRDGenProgram(out) {}

    const char* typenam(ZYR_TYP type) override;
    void writeIdent(const char* scope, const char* name) override;
    void writeValRefPtr(ZYR_ADDR_KIND kind) override;
    void writeSelector(ZYR_ADDR_KIND kind) override;
    // "public static final TYPE ID=EXPR;" on an indented line.
    void writeDefConst(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id,
                       const ZYRDGenExpr& expr) override;
    void writeArrayBounds(const ZYRDGenExpr& init) override;
    // A Java literal of pure ASCII, whatever the source file's encoding:
    // the text is read as UTF-8 when it is valid UTF-8, else as Latin-1;
    // characters past ASCII are \u escapes, control characters octal ones.
    std::string stringLiteral(const char* text) const override;
    bool allowsEmptyInitializer() const override;

    void writeStaticArray(const ZYRDGenStaticArray& array);
};

#endif
