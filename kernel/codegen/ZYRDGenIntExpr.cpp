// ZYRDGenIntExpr: written as a decimal integer.
#include "kernel/codegen/ZYRDGenIntExpr.h"

#include "kernel/codegen/ZYRDGenProgram.h"

void ZYRDGenIntExpr::writeTo(ZYRDGenProgram& program) const {
    program << value_;
}
