// ZYRAtomicConstraint: one item constraint of rule mining: an item value
// with an integer attribute and an operator. Rule-mining settings hold them
// as a disjunction of conjunctions, save them in the mining-base file (one
// line: attribute, operator, value) and write them into the kernel parameter
// file as "equal <value>" lines. The value is a single line: a line break in
// it is refused with 1017.
#ifndef ZYR_API_CORE_ZYRATOMICCONSTRAINT_H
#define ZYR_API_CORE_ZYRATOMICCONSTRAINT_H

#include "api/core/ZYRBase.h"

#include <iosfwd>
#include <string>

// The operator as the client sets it; the system only stores it.
enum ZYR_ConstraintOperator : int { ZYR_ConstraintEqual = 0 };

class ZYRAtomicConstraint : public ZYRBase {
public:
    // State -2, attribute 1, operator 0, empty value.
    ZYRAtomicConstraint() = default;
    ZYRAtomicConstraint(short& rc, int attribute, ZYR_ConstraintOperator op,
                        const std::string& value);
    // Reads the line that save writes; state 0, or -2 when the stream fails.
    explicit ZYRAtomicConstraint(std::istream& in);
    ZYRAtomicConstraint(const ZYRAtomicConstraint&) = default;
    ZYRAtomicConstraint& operator=(const ZYRAtomicConstraint&) = default;
    ~ZYRAtomicConstraint() override;

    // Copies the three values out; 0 whatever the state.
    short get(int& attribute, ZYR_ConstraintOperator& op, std::string& value) const;
    // Replaces them and makes the constraint valid; -1 (1017) and nothing
    // changed for a value with a line break.
    short update(int attribute, ZYR_ConstraintOperator op, const std::string& value);
    short getRc() const { return ivRc; }

    // "<attribute> <operator> <value>" and a line break; 0.
    short save(std::ostream& out) const;
    // "equal <value>" and a line break; 0.
    short writeParameters(std::ostream& out) const;

private:
    short ivRc = -2;
    int ivAttribute = 1;
    ZYR_ConstraintOperator ivOperator = ZYR_ConstraintEqual;
    std::string ivValue;
};

#endif
