// ZYRDGenIntExpr: an integer constant of generated code.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENINTEXPR_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENINTEXPR_H

#include "kernel/codegen/ZYRDGenExpr.h"

// Holds one int and streams it to the program writer on request; there is no setter, so only
// assigning another node changes it.
class ZYRDGenIntExpr : public ZYRDGenExpr {
public:
    explicit ZYRDGenIntExpr(int value) : value_(value) {}
    void writeTo(ZYRDGenProgram& program) const override;
    int value() const { return value_; }

private:
    int value_;
};

#endif
