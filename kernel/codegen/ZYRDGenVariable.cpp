// ZYRDGenVariable: typed identifiers.
#include "kernel/codegen/ZYRDGenVariable.h"

#include "kernel/codegen/ZYRDGenProgram.h"

ZYRDGenVariable::ZYRDGenVariable(const ZYRDGenVariable& variable, const char* /*text*/)
    : ZYRDGenExpr(variable), type_(variable.type_), id_(variable.id_) {}

void ZYRDGenVariable::writeTo(ZYRDGenProgram& program) const {
    program << id_;
}
