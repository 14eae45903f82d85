// ZYRDItemConstraints: the item constraints of association mining, an OR
// of conjunctions of atomic constraints, kept or negated as a whole. They
// belong to the parameter class that read them.
#ifndef ZYR_KERNEL_INPUT_ZYRDITEMCONSTRAINTS_H
#define ZYR_KERNEL_INPUT_ZYRDITEMCONSTRAINTS_H

#include "kernel/base/ZYRArray.h"

#include <istream>
#include <ostream>

class ZYRDAtomicConstraint;

class ZYRDItemConstraints {
public:
    ZYRDItemConstraints();
    // Reads the sign, the number of conjunctions and the conjunctions
    // ("conjunctions" m, then m times "equal" and the rest of the line as the
    // value). A failure gives -2; conjunctions read before it remain.
    ZYRDItemConstraints(short& rc, std::istream& in);
    ZYRDItemConstraints(const ZYRDItemConstraints&) = delete;
    ZYRDItemConstraints& operator=(const ZYRDItemConstraints&) = delete;
    ~ZYRDItemConstraints();

    // Prints the constraints on standard output.
    void show() const;
    void show(std::ostream& os) const;

    int isPositive() const { return ivPositive; }
    const ZYRArray<ZYRArray<ZYRDAtomicConstraint*>*>* getConjunctions() const {
        return pivConjunctions;
    }

private:
    int ivPositive = 1;
    ZYRArray<ZYRArray<ZYRDAtomicConstraint*>*>* pivConjunctions;
};

#endif
