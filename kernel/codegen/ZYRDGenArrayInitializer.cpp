// ZYRDGenArrayInitializer: " { a, b, ... } ", ten elements a line; " { 0 } "
// for no element where the language has no empty initializer.
#include "kernel/codegen/ZYRDGenArrayInitializer.h"

#include "kernel/codegen/ZYRDGenProgram.h"
#include "kernel/codegen/ZYRDGenRealExpr.h"

ZYRDGenArrayInitializer::ZYRDGenArrayInitializer(int n, const double* values)
    : count_(n > 0 ? n : 0), ownsElements_(true) {
    if (count_ > 0) {
        elements_ = new const ZYRDGenExpr*[count_];
        for (int i = 0; i < count_; ++i) {
            elements_[i] = new ZYRDGenRealExpr(values != nullptr ? values[i] : 0.0);
        }
    }
}

ZYRDGenArrayInitializer::ZYRDGenArrayInitializer(int n, const ZYRDGenExpr* const* elements)
    : count_(n > 0 ? n : 0) {
    if (count_ > 0) {
        elements_ = new const ZYRDGenExpr*[count_];
        for (int i = 0; i < count_; ++i) {
            elements_[i] = elements != nullptr ? elements[i] : nullptr;
        }
    }
}

ZYRDGenArrayInitializer::~ZYRDGenArrayInitializer() {
    if (ownsElements_) {
        for (int i = 0; i < count_; ++i) {
            delete elements_[i];
        }
    }
    delete[] elements_;
}

void ZYRDGenArrayInitializer::writeTo(ZYRDGenProgram& program) const {
    if (count_ == 0 && !program.allowsEmptyInitializer()) {
        program << " { 0 } ";
        return;
    }
    program << " { ";
    for (int i = 0; i < count_; ++i) {
        if (i > 0) {
            program << ", ";
            if (i % 10 == 0) {
                program << "\n   ";
            }
        }
        if (elements_[i] != nullptr) {
            program << *elements_[i];
        }
    }
    program << "} ";
}

bool ZYRDGenArrayInitializer::isArray() const {
    return true;
}

int ZYRDGenArrayInitializer::longestRow() const {
    int longest = 0;
    for (int i = 0; i < count_; ++i) {
        const auto* row = dynamic_cast<const ZYRDGenArrayInitializer*>(elements_[i]);
        if (row != nullptr && row->count() > longest) {
            longest = row->count();
        }
    }
    return longest;
}

bool ZYRDGenArrayInitializer::isArray2() const {
    return count_ > 0 && elements_[0] != nullptr && elements_[0]->isArray();
}
