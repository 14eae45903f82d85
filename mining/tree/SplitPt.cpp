// The reduction of the tasks' best splits.
#include "mining/tree/SplitPt.h"

namespace zyr::tree {

// A negative attribute means no split. Ties are settled down to the rank, so the winner does not
// depend on the order in which tasks are combined: at equal goodness attribute 2 beats attribute
// 5.
bool betterSplit(const SplitPt& a, const SplitPt& b) {
    if (b.attribute < 0) {
        return a.attribute >= 0 || a.rank < b.rank;
    }
    if (a.attribute < 0) {
        return false;
    }
    if (a.goodness != b.goodness) {
        return a.goodness > b.goodness;
    }
    if (a.attribute != b.attribute) {
        return a.attribute < b.attribute;
    }
    return a.rank < b.rank;
}

void ZYRLBestSplitPt(void* in, void* inout, int* len, ZYRTaskRecord*) {
    auto* a = static_cast<SplitPt*>(in);
    auto* b = static_cast<SplitPt*>(inout);
    for (int i = 0; i < *len; ++i) {
        if (betterSplit(a[i], b[i])) {
            b[i] = a[i];
        }
    }
}

// splits is both input and result: afterwards each task holds the n winners.
int reduceBestSplits(SplitPt* splits, int n) {
    return ZYRDMPI::allreduceRecord(splits, splits, static_cast<int>(sizeof(SplitPt)), n,
                                    &ZYRLBestSplitPt, true);
}

} // namespace zyr::tree
