// ZYRDGenCppProgram: the C++ rendering of the source writer. Constants are
// defined as in C.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENCPPPROGRAM_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENCPPPROGRAM_H

#include "kernel/codegen/ZYRDGenCProgram.h"

class ZYRDGenCppProgram : public ZYRDGenCProgram {
public:
    explicit ZYRDGenCppProgram(std::ostream& out) : ZYRDGenCProgram(out) {}

    const char* typenam(ZYR_TYP type) override;
    void writeIdent(const char* scope, const char* name) override;
    void writeValRefPtr(ZYR_ADDR_KIND kind) override;
    void writeSelector(ZYR_ADDR_KIND kind) override;
};

#endif
