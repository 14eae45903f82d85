// ZYRKItemset: one itemset of a result file: the items, and for an entry of
// the itemset region its group, support, sub-lift and lift.
#ifndef ZYR_RESACCESS_ZYRKITEMSET_H
#define ZYR_RESACCESS_ZYRKITEMSET_H

#include "resaccess/ZYRKBasicItemset.h"

#include <string_view>

class ZYRKItemset : public ZYRKBasicItemset {
public:
    static constexpr Kind cvKind = cvItemset;

    // With cvWithFigures, text is a whole line of the itemset region (group,
    // support, sub-lift, lift, then the items); with cvOwned it holds items
    // only (a rule's body or head, an itemset of a pattern).
    ZYRKItemset(std::string_view text, int statisticsFlag);
    ~ZYRKItemset() = default;

    long group() const { return ivGroup; }
    float support() const { return ivSupport; }
    float lift() const { return ivLift; }
    float subLift() const { return ivSubLift; }

private:
    long ivGroup = 0;
    float ivSupport = -1.0f;
    float ivLift = -1.0f;
    float ivSubLift = -1.0f;
};

#endif
