// ZYRDGenVariable: a typed identifier of generated code; written as its
// identifier.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENVARIABLE_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENVARIABLE_H

#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenTypeIdent.h"

class ZYRDGenVariable : public ZYRDGenExpr {
public:
    ZYRDGenVariable(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id) : type_(type), id_(id) {}
    // A copy of the variable; the text is not used.
    ZYRDGenVariable(const ZYRDGenVariable& variable, const char* text);
    ZYRDGenVariable(const ZYRDGenVariable& other) = default;
    ZYRDGenVariable& operator=(const ZYRDGenVariable& other) = default;

    void writeTo(ZYRDGenProgram& program) const override;

    const ZYRDGenTypeIdent& type() const { return type_; }
    const ZYRDGenIdent& identifier() const { return id_; }

private:
    ZYRDGenTypeIdent type_;
    ZYRDGenIdent id_;
};

#endif
