// ZYRDGenByRefIdent: the address of an identifier ("&" and the identifier).
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENBYREFIDENT_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENBYREFIDENT_H

#include "kernel/codegen/ZYRDGenIdent.h"

class ZYRDGenByRefIdent : public ZYRDGenExpr {
public:
    explicit ZYRDGenByRefIdent(const ZYRDGenIdent& id) : id_(id) {}
    void writeTo(ZYRDGenProgram& program) const override;

private:
    ZYRDGenIdent id_;
};

#endif
