// ZYRDGenCProgram: C type names, identifiers and addressing marks.
#include "kernel/codegen/ZYRDGenCProgram.h"

#include "kernel/codegen/ZYRDGenIdent.h"

// Supplies the C spellings for type names, scoped names, pointer marks, member selectors and
// constants. The write methods send their pieces to the program in call order. By-reference
// addressing has no C form, so both addressing methods write nothing for it.
const char* ZYRDGenCProgram::typenam(ZYR_TYP type) {
    switch (type) {
    case ZYR_TYP_REAL:
        return "ZYRREAL";
    case ZYR_TYP_STRING:
        return "ZYRCHAR*";
    case ZYR_TYP_INT:
        return "int";
    case ZYR_TYP_VOID:
        return "void";
    default:
        return nullptr;
    }
}

// Scope and name run together: "zyrModel" and "Classify" give zyrModelClassify.
void ZYRDGenCProgram::writeIdent(const char* scope, const char* name) {
    direct(scope);
    direct(name);
}

void ZYRDGenCProgram::writeValRefPtr(ZYR_ADDR_KIND kind) {
    if (kind == ZYR_BY_POINTER) {
        direct("*");
    }
}

void ZYRDGenCProgram::writeSelector(ZYR_ADDR_KIND kind) {
    if (kind == ZYR_BY_VALUE) {
        direct(".");
    } else if (kind == ZYR_BY_POINTER) {
        direct("->");
    }
}

void ZYRDGenCProgram::writeDefConst(const ZYRDGenTypeIdent& /*type*/, const ZYRDGenIdent& id,
                                    const ZYRDGenExpr& expr) {
    // direct() adds no indentation, which keeps the # in the first column even inside a block.
    direct("#define ");
    *this << id;
    direct(" ");
    *this << expr;
    direct("\n");
}
