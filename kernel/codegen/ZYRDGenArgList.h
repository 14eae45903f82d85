// ZYRDGenArgList: typed identifiers in order (function parameters, call
// arguments, the input fields of a model). The list owns its arrays; the
// capacity doubles past the next count as entries are added.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENARGLIST_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENARGLIST_H

#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenTypeIdent.h"

class ZYRDGenVariable;

class ZYRDGenArgList {
public:
    ZYRDGenArgList() = default;
    ZYRDGenArgList(const ZYRDGenArgList& other);
    ZYRDGenArgList& operator=(const ZYRDGenArgList& other);
    ~ZYRDGenArgList();

    ZYRDGenArgList& add(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id);
    ZYRDGenArgList& add(const ZYRDGenVariable& variable);
    // Replaces the content by copies of the other list's entries; count and
    // capacity become the other's count.
    void copy(const ZYRDGenArgList& other);

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    const ZYRDGenTypeIdent& typeAt(int i) const { return types_[i]; }
    const ZYRDGenIdent& identAt(int i) const { return idents_[i]; }

private:
    void release();

    int count_ = 0;
    int capacity_ = 0;
    ZYRDGenTypeIdent* types_ = nullptr;
    ZYRDGenIdent* idents_ = nullptr;
};

#endif
