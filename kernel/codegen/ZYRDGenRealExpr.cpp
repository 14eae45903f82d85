// ZYRDGenRealExpr: written in the stream's floating-point format.
#include "kernel/codegen/ZYRDGenRealExpr.h"

#include "kernel/codegen/ZYRDGenProgram.h"

#include <cmath>

void ZYRDGenRealExpr::writeTo(ZYRDGenProgram& program) const {
    // The stream writes negative zero as "-0", which the compilers read as
    // the integer 0 negated: a positive zero.
    if (value_ == 0.0 && std::signbit(value_)) {
        program << "-0.0";
        return;
    }
    program << value_;
}
