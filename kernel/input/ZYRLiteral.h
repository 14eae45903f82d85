// ZYRLiteral: one literal of the record filter: a predicate applied to its
// argument fields, holding as it is or negated.
#ifndef ZYR_KERNEL_INPUT_ZYRLITERAL_H
#define ZYR_KERNEL_INPUT_ZYRLITERAL_H

#include "kernel/base/ZYRArray.h"
#include "kernel/input/ZYRPredicate.h"

#include <istream>

class ZYRDataInput;
class ZYRField;

class ZYRLiteral {
public:
    // Reads the sign, the predicate name, the argument count and the
    // argument lines; constants made for arguments go to constants (made on
    // the first one).
    ZYRLiteral(short& rc, std::istream& in, ZYRDataInput* input, ZYRArray<ZYRField*>*& constants);
    // Takes over the argument array.
    ZYRLiteral(int positive, ZYRPredicateFunction f, ZYRField** args, long count);
    ZYRLiteral(const ZYRLiteral&) = delete;
    ZYRLiteral& operator=(const ZYRLiteral&) = delete;
    ~ZYRLiteral();

    // 1 when the literal holds for the current record.
    int eval() const;

    int isPositive() const { return ivPositive; }
    long getNbArguments() const { return ivNbArguments; }

private:
    int ivPositive = 1;
    ZYRPredicateFunction ivFunction = nullptr;
    ZYRField** pivArguments = nullptr;
    long ivNbArguments = 0;
};

#endif
