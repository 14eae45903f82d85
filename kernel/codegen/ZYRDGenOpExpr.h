// ZYRDGenOpExpr: two operands joined by an operator ("rc" "!=" "0" gives
// "rc!=0"). The operands and the operator text are the caller's and must
// outlive the node.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENOPEXPR_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENOPEXPR_H

#include "kernel/codegen/ZYRDGenExpr.h"

class ZYRDGenOpExpr : public ZYRDGenExpr {
public:
    ZYRDGenOpExpr(const ZYRDGenExpr& left, const char* op, const ZYRDGenExpr& right)
        : left_(left), op_(op), right_(right) {}
    void writeTo(ZYRDGenProgram& program) const override;

private:
    const ZYRDGenExpr& left_;
    const char* op_;
    const ZYRDGenExpr& right_;
};

#endif
