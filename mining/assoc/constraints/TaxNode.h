// TaxNode: one node of the item taxonomy: its parents in the order they
// were added, its children count and its depth.
#ifndef ZYR_MINING_ASSOC_TAXNODE_H
#define ZYR_MINING_ASSOC_TAXNODE_H

#include "mining/assoc/AssocUtil.h"

#include <vector>

struct TaxNode {
    int32_t nchildren = 0;
    int32_t nparents = 0;
    // 1 for a node without parents, else 1 + the largest parent level; 0
    // while not known.
    int16_t level = 0;
    std::vector<ItemNo> parents;
};

#endif
