// ZYRDGenMemberVariable: a member of a structure variable, written with the
// owner and the selector of the owner's addressing kind ("pred.classID",
// "res->classID").
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENMEMBERVARIABLE_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENMEMBERVARIABLE_H

#include "kernel/codegen/ZYRDGenVariable.h"

class ZYRDGenMemberVariable : public ZYRDGenExpr {
public:
    ZYRDGenMemberVariable(const ZYRDGenVariable& owner, const ZYRDGenTypeIdent& type,
                          const ZYRDGenIdent& name)
        : member_(type, name), owner_(owner) {}
    ZYRDGenMemberVariable(const ZYRDGenVariable& owner, const ZYRDGenTypeIdent& type,
                          const char* name)
        : member_(type, ZYRDGenIdent(name)), owner_(owner) {}

    void writeTo(ZYRDGenProgram& program) const override;

    const ZYRDGenVariable& member() const { return member_; }
    const ZYRDGenVariable& owner() const { return owner_; }

private:
    ZYRDGenVariable member_;
    ZYRDGenVariable owner_;
};

#endif
