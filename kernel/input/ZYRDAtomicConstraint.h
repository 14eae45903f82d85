// ZYRDAtomicConstraint: one item constraint of association mining: an
// operator (0 is "equal") and the item it names.
#ifndef ZYR_KERNEL_INPUT_ZYRDATOMICCONSTRAINT_H
#define ZYR_KERNEL_INPUT_ZYRDATOMICCONSTRAINT_H

class ZYRDAtomicConstraint {
public:
    ZYRDAtomicConstraint() = default;
    // A copy of the value is kept.
    ZYRDAtomicConstraint(int op, const char* value);
    ZYRDAtomicConstraint(const ZYRDAtomicConstraint&) = delete;
    ZYRDAtomicConstraint& operator=(const ZYRDAtomicConstraint&) = delete;
    ~ZYRDAtomicConstraint();

    int getOperator() const { return ivOperator; }
    const char* getValue() const { return pivValue; }

private:
    int ivOperator = 0;
    char* pivValue = nullptr;
};

#endif
