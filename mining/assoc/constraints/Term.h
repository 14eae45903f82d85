// Term: one term of an item constraint: an item, and whether its ancestors,
// its descendants or both in the taxonomy satisfy the term as well.
#ifndef ZYR_MINING_ASSOC_TERM_H
#define ZYR_MINING_ASSOC_TERM_H

#include "mining/assoc/AssocUtil.h"

#include <string>

class FlatTax;
class ItemHash;
class Names;
class String;

class Term {
public:
    Term(unsigned char anc_, unsigned char desc_, long item_)
        : anc(anc_), desc(desc_), item(item_) {}

    // 1 when the itemset satisfies the term. Without a flattened taxonomy
    // each item's list is the item alone.
    unsigned char eval(const String& s, const FlatTax* ft) const;

    // The item number of a name: through the names table, else the item
    // table, else (binary input without names) the name read as a decimal
    // item number; -1 when it cannot be resolved.
    static long resolve(const std::string& name, const ItemHash* h, const Names* names);

    unsigned char anc;
    unsigned char desc;
    long item;
};

#endif
