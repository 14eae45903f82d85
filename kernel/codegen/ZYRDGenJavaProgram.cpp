// ZYRDGenJavaProgram: Java type names, identifiers, constant definitions
// and class-level arrays.
#include "kernel/codegen/ZYRDGenJavaProgram.h"

#include "kernel/codegen/ZYRDGenArrayInitializer.h"
#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenStaticArray.h"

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
    writeArrayBounds(array.initializer());
    direct(" = ");
    *this << array.initializer();
    direct(";\n");
}
