// ZYRDGenRealExpr: written in the stream's floating-point format.
#include "kernel/codegen/ZYRDGenRealExpr.h"

#include "kernel/codegen/ZYRDGenProgram.h"

void ZYRDGenRealExpr::writeTo(ZYRDGenProgram& program) const {
    program << value_;
}
