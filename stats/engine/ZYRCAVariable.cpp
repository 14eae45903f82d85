// ZYRCAVariable: the members of one categorical field.
#include "stats/engine/ZYRCAVariable.h"

#include "stats/engine/ZYRStatTrace.h"

// Keeps the distinct texts of one field in a growing list whose positions serve as member numbers,
// so members are added at the end and never reordered.
ZYRCAVariable::ZYRCAVariable(const char* name) : ivName(name != nullptr ? name : "") {
    ivMembers.reserve(8);
}

short ZYRCAVariable::append(const char* member) {
    // Duplicates are not checked: callers ask find first, or one text would take two numbers.
    if (member == nullptr || getMemberCount() >= cvMaxMembers) {
        return -2;
    }
    ivMembers.emplace_back(member);
    return 0;
}

long ZYRCAVariable::find(const char* member) const {
    if (member == nullptr) {
        return -1;
    }
    for (size_t m = 0; m < ivMembers.size(); ++m) {
        // The comparison is exact, including case and blanks.
        if (ivMembers[m] == member) {
            return static_cast<long>(m);
        }
    }
    return -1;
}

void ZYRCAVariable::show() const {
    ZYRStatTrace::trace("zyrsscva", "Variable :" + ivName);
    for (const std::string& member : ivMembers) {
        ZYRStatTrace::trace("zyrsscva", "Var member :" + member);
    }
    ZYRStatTrace::trace("zyrsscva", "Offset :" + std::to_string(ivOffset));
}
