// ZYRDGenArrayInitializer: the braced element list of an array definition.
//
// Built from doubles it owns the real constants it makes; built from
// expression pointers it only refers to them, and the caller keeps them
// alive while writing. Ten elements go on a line.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENARRAYINITIALIZER_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENARRAYINITIALIZER_H

#include "kernel/codegen/ZYRDGenExpr.h"

class ZYRDGenArrayInitializer : public ZYRDGenExpr {
public:
    ZYRDGenArrayInitializer(int n, const double* values);
    ZYRDGenArrayInitializer(int n, const ZYRDGenExpr* const* elements);
    ZYRDGenArrayInitializer(const ZYRDGenArrayInitializer&) = delete;
    ZYRDGenArrayInitializer& operator=(const ZYRDGenArrayInitializer&) = delete;
    ~ZYRDGenArrayInitializer() override;

    void writeTo(ZYRDGenProgram& program) const override;
    bool isArray() const override;
    bool isArray2() const override;

    int count() const { return count_; }
    // The most elements of a row, for a table of rows; else 0.
    int longestRow() const;

private:
    int count_ = 0;
    const ZYRDGenExpr** elements_ = nullptr;
    bool ownsElements_ = false;
};

#endif
