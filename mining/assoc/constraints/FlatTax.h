// FlatTax: the taxonomy flattened for one pass: for every item, the
// selected ancestors that the pass adds to a transaction, each once, the
// nearer the roots the earlier, followed by the item itself when it is
// selected. An empty list drops the item from transactions.
#ifndef ZYR_MINING_ASSOC_FLATTAX_H
#define ZYR_MINING_ASSOC_FLATTAX_H

#include "mining/assoc/AssocUtil.h"

#include <vector>

class BitMap;
class Taxonomy;

class FlatTax {
public:
    // A null selection selects every item.
    FlatTax(const Taxonomy& t, const BitMap* selection);
    ~FlatTax();
    FlatTax(const FlatTax&) = delete;
    FlatTax& operator=(const FlatTax&) = delete;

    int32_t nentries = 0;
    std::vector<std::vector<ItemNo>> lists;
    // Length of each list.
    std::vector<int32_t> counts;

private:
    int64_t charged_ = 0;
};

#endif
