// ZYRDGenJavaProgram: Java type names and constant definitions.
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

void ZYRDGenJavaProgram::writeIdent(const char* /*scope*/, const char* /*name*/) {}

void ZYRDGenJavaProgram::writeValRefPtr(ZYR_ADDR_KIND kind) {
    if (kind == ZYR_BY_REFERENCE) {
        direct("&");
    }
}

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

void ZYRDGenJavaProgram::writeStaticArray(const ZYRDGenStaticArray& array) {
    direct("java? ");
    direct(typeName(array.elementType()));
    direct(" ");
    direct(array.arrayName());
    direct("[] = { ");
    *this << array.initializer();
    direct(";\n");
}
