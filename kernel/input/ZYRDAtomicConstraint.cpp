// ZYRDAtomicConstraint: an operator and an owned value.
#include "kernel/input/ZYRDAtomicConstraint.h"

#include "kernel/base/ZYRStringUtil.h"

ZYRDAtomicConstraint::ZYRDAtomicConstraint(int op, const char* value)
    : ivOperator(op), pivValue(zyrNewStr(value)) {}

ZYRDAtomicConstraint::~ZYRDAtomicConstraint() {
    delete[] pivValue;
}
