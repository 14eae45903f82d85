// ZYRKSequence: one entry line of the sequence region: group, support,
// sub-lift, lift, and the itemsets of the pattern, each between "<<" and
// ">>".
#ifndef ZYR_RESACCESS_ZYRKSEQUENCE_H
#define ZYR_RESACCESS_ZYRKSEQUENCE_H

#include "resaccess/ZYRKHandle.h"
#include "resaccess/ZYRKItemset.h"

#include <memory>
#include <string_view>
#include <vector>

class ZYRKSequence : public ZYRKHandle {
public:
    static constexpr Kind cvKind = cvSequence;

    explicit ZYRKSequence(std::string_view line);
    ~ZYRKSequence() = default;

    // Valid when the pattern holds at least one itemset.
    int isValid() const { return ivValid; }
    long group() const { return ivGroup; }
    float support() const { return ivSupport; }
    float lift() const { return ivLift; }
    float subLift() const { return ivSubLift; }
    long itemsetCount() const { return static_cast<long>(ivItemsets.size()); }

    // 0 and the itemset (owned by the pattern) for an index from 0 below the
    // count; else null and -2.
    short getItemset(long index, ZYRKItemset** itemset);

private:
    int ivValid = 0;
    long ivGroup = 0;
    float ivSupport = -1.0f;
    float ivLift = -1.0f;
    float ivSubLift = -1.0f;
    std::vector<std::unique_ptr<ZYRKItemset>> ivItemsets;
};

#endif
