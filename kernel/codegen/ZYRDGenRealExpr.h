// ZYRDGenRealExpr: a real constant of generated code, written at the
// stream's precision.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENREALEXPR_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENREALEXPR_H

#include "kernel/codegen/ZYRDGenExpr.h"

class ZYRDGenRealExpr : public ZYRDGenExpr {
public:
    explicit ZYRDGenRealExpr(double value) : value_(value) {}
    void writeTo(ZYRDGenProgram& program) const override;
    double value() const { return value_; }

private:
    double value_;
};

#endif
