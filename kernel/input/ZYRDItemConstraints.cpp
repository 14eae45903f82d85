// ZYRDItemConstraints: reading and listing item constraints.
#include "kernel/input/ZYRDItemConstraints.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/input/ZYRDAtomicConstraint.h"
#include "kernel/input/ZYRInputText.h"

#include <iostream>

// Reads a sign and a list of conjunctions of "equal" constraints from a stream, keeps them as a
// list of lists and prints them in the same nesting. The reading constructor starts from this one,
// so the outer list exists whatever fails later. Each level is owned here, and the destructor
// frees constraints, conjunctions and outer list in that order.
ZYRDItemConstraints::ZYRDItemConstraints()
    : pivConjunctions(new ZYRArray<ZYRArray<ZYRDAtomicConstraint*>*>(nullptr, 2)) {}

ZYRDItemConstraints::ZYRDItemConstraints(short& rc, std::istream& in) : ZYRDItemConstraints() {
    rc = 0;
    static const char* const signs[] = {"+", "-"};
    // Runs parallel to signs: "+" gives 1 and "-" gives 0, which becomes ivPositive.
    static const long signValues[] = {1, 0};
    long sign = 1;
    if (!ZYRBuffer::checkTokens(in, 2, signs, signValues, sign, -2)) {
        rc = -2;
        return;
    }
    ivPositive = static_cast<int>(sign);
    long n = 0;
    if (ZYRInputText::readLong(in, n, "item constraints") != 0) {
        rc = -2;
        return;
    }
    // For example, a count of 1, then "conjunctions 2" and two "equal" lines give one conjunction
    // with two constraints. A count of 0 leaves the list empty with rc 0.
    for (long c = 0; c < n; ++c) {
        long m = 0;
        // A negative m is refused before it can serve as the size argument of the new list.
        if (ZYRInputText::readKeywordLong(in, "conjunctions", m) != 0 || m < 0) {
            rc = -2;
            return;
        }
        ZYRArray<ZYRDAtomicConstraint*>* conjunction =
            new ZYRArray<ZYRDAtomicConstraint*>(nullptr, m);
        // Added while still empty, so that a failure in the loop below leaves the partly filled
        // conjunction to the destructor.
        pivConjunctions->addAsLast(conjunction);
        for (long k = 0; k < m; ++k) {
            if (!ZYRBuffer::checkToken(in, "equal", -2)) {
                rc = -2;
                return;
            }
            // One separating character, then the value with its blanks.
            in.get();
            char* value = nullptr;
            if (ZYRBuffer::getWholeLine(in, value, 0) != 0) {
                delete[] value;
                rc = -2;
                return;
            }
            conjunction->addAsLast(new ZYRDAtomicConstraint(0, value));
            // The constraint keeps its own copy, so the line buffer is freed in every round.
            delete[] value;
        }
    }
}

ZYRDItemConstraints::~ZYRDItemConstraints() {
    for (long c = 0; c < pivConjunctions->numberOfElements(); ++c) {
        ZYRArray<ZYRDAtomicConstraint*>* conjunction = pivConjunctions->get(c);
        if (conjunction != nullptr) {
            for (long k = 0; k < conjunction->numberOfElements(); ++k) {
                delete conjunction->get(k);
            }
            delete conjunction;
        }
    }
    delete pivConjunctions;
}

void ZYRDItemConstraints::show() const {
    show(std::cout);
}

void ZYRDItemConstraints::show(std::ostream& os) const {
    os << "ItemConstraints: \n";
    os << (ivPositive ? "+ or" : "- or") << "\n";
    for (long c = 0; c < pivConjunctions->numberOfElements(); ++c) {
        os << "    and\n";
        const ZYRArray<ZYRDAtomicConstraint*>* conjunction = pivConjunctions->get(c);
        long m = conjunction != nullptr ? conjunction->numberOfElements() : 0;
        for (long k = 0; k < m; ++k) {
            const ZYRDAtomicConstraint* a = conjunction->get(k);
            if (a == nullptr) {
                os << "\n";
                continue;
            }
            os << "      " << (a->getOperator() == 0 ? "equal  " : "unknown ")
               << (a->getValue() != nullptr ? a->getValue() : "") << "\n";
        }
    }
}
