// ZYRCAVariable: one categorical field of a regression run with its members
// (distinct value texts in order of first appearance), at most 32 of them,
// and the indicator index of its first member.
#ifndef ZYR_STATS_ENGINE_ZYRCAVARIABLE_H
#define ZYR_STATS_ENGINE_ZYRCAVARIABLE_H

#include <string>
#include <vector>

class ZYRCAVariable {
public:
    static constexpr long cvMaxMembers = 32;

    explicit ZYRCAVariable(const char* name);

    // 0, or -2 when the member cannot be stored (the variable is full).
    short append(const char* member);
    // The member's number, or -1.
    long find(const char* member) const;
    // Trace lines of the variable.
    void show() const;

    const std::string& getName() const { return ivName; }
    long getMemberCount() const { return static_cast<long>(ivMembers.size()); }
    const char* getMember(long m) const { return ivMembers[static_cast<size_t>(m)].c_str(); }
    long getOffset() const { return ivOffset; }
    void setOffset(long offset) { ivOffset = offset; }

private:
    std::string ivName;
    long ivOffset = 0;
    std::vector<std::string> ivMembers;
};

#endif
