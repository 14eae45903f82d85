// SprintAtt: one entry of an attribute list, the attribute's value (a
// category code for a categorical attribute), the record's id and its class
// code. A regression tree's targets keep double precision in a table by
// record id (Targets) instead, once a record rather than once an entry, so
// that an entry of either kind of tree holds 12 bytes. List files and the
// messages between tasks hold it as 12 bytes in the machine's byte order.
#ifndef ZYR_MINING_TREE_SPRINTATT_H
#define ZYR_MINING_TREE_SPRINTATT_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyr::tree {

struct SprintAtt {
    SprintAtt() = default;
    SprintAtt(float v, std::int32_t id, double c) : value(v), rid(id), cls(static_cast<float>(c)) {}

    void copy(const SprintAtt* other) { *this = *other; }
    bool operator==(const SprintAtt& o) const {
        return value == o.value && rid == o.rid && cls == o.cls;
    }
    bool operator!=(const SprintAtt& o) const { return !(*this == o); }

    float value = 0.0f;
    std::int32_t rid = -1;
    float cls = -1.0f;
};

// The initial value of every attribute list: {0.0, -1, -1.0}.
extern SprintAtt InitAtt;

// Bytes of one entry in a list file.
inline constexpr long kSprintAttBytes = 12;

// A regression tree's targets by record id, those of every task's records;
// empty in a classification tree.
extern std::vector<double> Targets;

// The class code of an entry, or the target of its record.
inline double classOf(const SprintAtt& r) {
    auto i = static_cast<std::size_t>(r.rid);
    return i < Targets.size() ? Targets[i] : static_cast<double>(r.cls);
}

} // namespace zyr::tree

#endif
