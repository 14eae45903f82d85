// ZYRDGenCProgram: the C rendering of the source writer (the one the model
// writers use).
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENCPROGRAM_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENCPROGRAM_H

#include "kernel/codegen/ZYRDGenProgram.h"

class ZYRDGenCProgram : public ZYRDGenProgram {
public:
    explicit ZYRDGenCProgram(std::ostream& out) : ZYRDGenProgram(out) {}

    const char* typenam(ZYR_TYP type) override;
    void writeIdent(const char* scope, const char* name) override;
    void writeValRefPtr(ZYR_ADDR_KIND kind) override;
    void writeSelector(ZYR_ADDR_KIND kind) override;
    // "#define ID EXPR"; the type is not written.
    void writeDefConst(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id,
                       const ZYRDGenExpr& expr) override;
};

#endif
