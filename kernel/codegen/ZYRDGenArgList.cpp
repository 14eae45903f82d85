// ZYRDGenArgList: growing pair of arrays of types and identifiers.
#include "kernel/codegen/ZYRDGenArgList.h"

#include "kernel/codegen/ZYRDGenVariable.h"

ZYRDGenArgList::ZYRDGenArgList(const ZYRDGenArgList& other) {
    copy(other);
}

ZYRDGenArgList& ZYRDGenArgList::operator=(const ZYRDGenArgList& other) {
    copy(other);
    return *this;
}

ZYRDGenArgList::~ZYRDGenArgList() {
    release();
}

void ZYRDGenArgList::release() {
    delete[] types_;
    delete[] idents_;
    types_ = nullptr;
    idents_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

ZYRDGenArgList& ZYRDGenArgList::add(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id) {
    if (count_ + 1 >= capacity_) {
        int capacity = 2 * (count_ + 1);
        ZYRDGenTypeIdent* types = new ZYRDGenTypeIdent[capacity];
        ZYRDGenIdent* idents = new ZYRDGenIdent[capacity];
        for (int i = 0; i < count_; ++i) {
            types[i] = types_[i];
            idents[i] = idents_[i];
        }
        delete[] types_;
        delete[] idents_;
        types_ = types;
        idents_ = idents;
        capacity_ = capacity;
    }
    types_[count_] = type;
    idents_[count_] = id;
    ++count_;
    return *this;
}

ZYRDGenArgList& ZYRDGenArgList::add(const ZYRDGenVariable& variable) {
    return add(variable.type(), variable.identifier());
}

void ZYRDGenArgList::copy(const ZYRDGenArgList& other) {
    if (this == &other) {
        return;
    }
    int n = other.count_;
    ZYRDGenTypeIdent* types = n > 0 ? new ZYRDGenTypeIdent[n] : nullptr;
    ZYRDGenIdent* idents = n > 0 ? new ZYRDGenIdent[n] : nullptr;
    for (int i = 0; i < n; ++i) {
        types[i] = other.types_[i];
        idents[i] = other.idents_[i];
    }
    release();
    types_ = types;
    idents_ = idents;
    count_ = n;
    capacity_ = n;
}
