// SPRINTCore: the node core of the SPRINT growth. Besides the counts of
// the global-sort core it owns the node's part of every attribute list and
// remembers which side of its parent the node is.
#ifndef ZYR_MINING_TREE_SPRINTCORE_H
#define ZYR_MINING_TREE_SPRINTCORE_H

#include "mining/tree/growth/GSCore.h"

#include <vector>

namespace zyr::tree {

class AttArray;

class SPRINTCore : public GSCore {
public:
    SPRINTCore(TreeNode* node, int side, int numAtts);
    ~SPRINTCore() override;

    // Releases the node's lists.
    void deleteLists();
    // Takes over or makes the left class counts of the unified pass.
    void setLeftClassCounts(int* counts);

    // The node's first entry in each shared list. Kept for every attribute:
    // a node truncated halfway through its split leaves the lists of its
    // children with unequal counts.
    std::vector<int> startPositions;
    int side;
    // The node's list of each attribute: its own, or the shared lists of its
    // generation and side.
    std::vector<AttArray*> lists;
    bool ownsLists = true;
};

} // namespace zyr::tree

#endif
