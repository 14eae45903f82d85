// SprintAtt: one entry of an attribute list, the attribute's value (a
// category code for a categorical attribute), the record's id and its class
// (the class code, or the target value of a regression tree, in double
// precision so that a target of any finite magnitude keeps its value). List
// files and the messages between tasks hold it as 16 bytes in the machine's
// byte order.
#ifndef ZYR_MINING_TREE_SPRINTATT_H
#define ZYR_MINING_TREE_SPRINTATT_H

#include <cstdint>

namespace zyr::tree {

struct SprintAtt {
    SprintAtt() = default;
    SprintAtt(float v, std::int32_t id, double c) : value(v), rid(id), cls(c) {}

    void copy(const SprintAtt* other) { *this = *other; }
    bool operator==(const SprintAtt& o) const {
        return value == o.value && rid == o.rid && cls == o.cls;
    }
    bool operator!=(const SprintAtt& o) const { return !(*this == o); }

    float value = 0.0f;
    std::int32_t rid = -1;
    double cls = -1.0;
};

// The initial value of every attribute list: {0.0, -1, -1.0}.
extern SprintAtt InitAtt;

// Bytes of one entry in a list file.
inline constexpr long kSprintAttBytes = 16;

} // namespace zyr::tree

#endif
