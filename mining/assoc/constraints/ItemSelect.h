// ItemSelect: the items an item constraint names: the items of plain
// terms, those of ancestor terms with all their ancestors, those of
// descendant terms with all their descendants.
#ifndef ZYR_MINING_ASSOC_ITEMSELECT_H
#define ZYR_MINING_ASSOC_ITEMSELECT_H

#include "mining/assoc/itemsets/BitMap.h"

#include <memory>

class Condition;
class Taxonomy;

class ItemSelect {
public:
    // The selection over item numbers 0..n-1.
    ItemSelect(const Condition& c, int32_t n, const Taxonomy* tax);

    // Closes the ancestor and descendant marks over the taxonomy.
    void compute(const Taxonomy* tax);

    std::unique_ptr<BitMap> ancMap;
    std::unique_ptr<BitMap> descMap;
    std::unique_ptr<BitMap> selMap;
    unsigned char hasAnc = 0;
    unsigned char hasDesc = 0;
};

#endif
