// ZYRDGenOpExpr: left operand, operator, right operand, nothing between.
#include "kernel/codegen/ZYRDGenOpExpr.h"

#include "kernel/codegen/ZYRDGenProgram.h"

void ZYRDGenOpExpr::writeTo(ZYRDGenProgram& program) const {
    program << left_ << op_ << right_;
}
