// ZYRDGenCppProgram: C++ type names, scoped identifiers, references.
#include "kernel/codegen/ZYRDGenCppProgram.h"

// Replaces the C spellings where C++ differs: string pointers become const, and references get a
// mark and a selector of their own.
const char* ZYRDGenCppProgram::typenam(ZYR_TYP type) {
    switch (type) {
    case ZYR_TYP_REAL:
        return "ZYRREAL";
    case ZYR_TYP_STRING:
        return "const ZYRCHAR*";
    case ZYR_TYP_INT:
        return "int";
    case ZYR_TYP_VOID:
        return "void";
    default:
        return nullptr;
    }
}

void ZYRDGenCppProgram::writeIdent(const char* scope, const char* name) {
    // A null scope must drop the "::" as well, or a local x would come out as ::x and name the
    // global one.
    if (scope != nullptr) {
        direct(scope);
        direct("::");
    }
    direct(name);
}

void ZYRDGenCppProgram::writeValRefPtr(ZYR_ADDR_KIND kind) {
    if (kind == ZYR_BY_REFERENCE) {
        direct("&");
    } else if (kind == ZYR_BY_POINTER) {
        direct("*");
    }
}

void ZYRDGenCppProgram::writeSelector(ZYR_ADDR_KIND kind) {
    // A reference is used like the object itself, so it takes the dot too.
    if (kind == ZYR_BY_POINTER) {
        direct("->");
    } else {
        direct(".");
    }
}
