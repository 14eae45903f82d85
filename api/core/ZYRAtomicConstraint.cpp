// ZYRAtomicConstraint: item constraints and their two line forms.
#include "api/core/ZYRAtomicConstraint.h"

#include "api/core/ZYRAssignException.h"

#include <istream>
#include <ostream>

namespace {
constexpr long cvLineBreakRefused = 1017;

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}
} // namespace

ZYRAtomicConstraint::ZYRAtomicConstraint(short& rc, int attribute, ZYR_ConstraintOperator op,
                                         const std::string& value) {
    rc = update(attribute, op, value);
}

ZYRAtomicConstraint::ZYRAtomicConstraint(std::istream& in) {
    int attribute = 0, op = 0;
    if (!(in >> attribute >> op))
        return;
    // One separator, then the rest of the line is the value, blanks kept. A
    // line that ends right after the operator holds an empty value.
    if (in.peek() != '\n')
        in.get();
    std::string value;
    if (!std::getline(in, value))
        return;
    ivAttribute = attribute;
    ivOperator = static_cast<ZYR_ConstraintOperator>(op);
    ivValue = value;
    ivRc = 0;
}

ZYRAtomicConstraint::~ZYRAtomicConstraint() = default;

short ZYRAtomicConstraint::get(int& attribute, ZYR_ConstraintOperator& op,
                               std::string& value) const {
    attribute = ivAttribute;
    op = ivOperator;
    value = ivValue;
    return 0;
}

short ZYRAtomicConstraint::update(int attribute, ZYR_ConstraintOperator op,
                                  const std::string& value) {
    // The value is the rest of one line in the mining-base and parameter
    // files.
    if (hasLineBreak(value))
        return assignException(pcvException, -1, cvLineBreakRefused);
    ivAttribute = attribute;
    ivOperator = op;
    ivValue = value;
    ivRc = 0;
    return 0;
}

short ZYRAtomicConstraint::save(std::ostream& out) const {
    out << ivAttribute << ' ' << static_cast<int>(ivOperator) << ' ' << ivValue << '\n';
    return 0;
}

short ZYRAtomicConstraint::writeParameters(std::ostream& out) const {
    out << "equal " << ivValue << '\n';
    return 0;
}
