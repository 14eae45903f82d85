// Itemset orders.
#include "mining/assoc/itemsets/StringCmp.h"

#include "mining/assoc/itemsets/String.h"

namespace {

// Three-way comparisons that return -1, 0 or 1. The two item orders settle the length first and
// call compareItems only for equal lengths, because it indexes b by the count of a. The listing
// order reads its statistics through get_pval and get_lift instead.
long compareItems(const BaseString* a, const BaseString* b, int32_t from) {
    for (int32_t i = from; i < a->count; ++i) {
        ItemNo x = a->items[static_cast<std::size_t>(i)];
        ItemNo y = b->items[static_cast<std::size_t>(i)];
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

long str_cmp(BaseString* a, BaseString* b) {
    if (a->count != b->count) {
        return a->count < b->count ? -1 : 1;
    }
    return compareItems(a, b, 0);
}

long str_2_cmp(BaseString* a, BaseString* b) {
    if (a->count != b->count) {
        return a->count < b->count ? -1 : 1;
    }
    // Two empty itemsets are equal; the reads of items[0] below need at least one item.
    if (a->count == 0) {
        return 0;
    }
    if (a->count >= 2) {
        // Itemsets that differ only in their first item become neighbours: {4,1,2}, {5,1,2}, then
        // {4,1,3}.
        long c = compareItems(a, b, 1);
        if (c != 0) {
            return c;
        }
    }
    ItemNo x = a->items[0];
    ItemNo y = b->items[0];
    return x == y ? 0 : (x < y ? -1 : 1);
}

long str_dispcmp_pval(String* a, String* b) {
    double pa = a->get_pval();
    double pb = b->get_pval();
    if (pa != pb) {
        return pa < pb ? -1 : 1;
    }
    double la = a->get_lift();
    double lb = b->get_lift();
    if (la != lb) {
        return la > lb ? -1 : 1;
    }
    return 0;
}
