// Flattened taxonomies. A list keeps each ancestor once: an ancestor that
// two paths reach would otherwise double the lists of stacked diamonds at
// every level.
#include "mining/assoc/constraints/FlatTax.h"

#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/itemsets/BitMap.h"

#include <algorithm>

// Flattens the taxonomy level by level, so that an item's list is assembled from the finished
// lists of its parents instead of by walking up the links again. Items without parents are settled
// first, the others wait in buckets by level. The table also covers selected numbers beyond the
// taxonomy's largest item.
FlatTax::FlatTax(const Taxonomy& t, const BitMap* selection) {
    nentries = std::max(t.max_item + 1, selection != nullptr ? selection->nbits : 0);
    lists.resize(static_cast<std::size_t>(nentries));
    counts.assign(static_cast<std::size_t>(nentries), 0);
    auto selected = [selection](ItemNo x) { return selection == nullptr || selection->isSet(x); };

    std::vector<std::vector<ItemNo>> byLevel(static_cast<std::size_t>(t.max_depth) + 1);
    for (ItemNo x = 0; x < nentries; ++x) {
        const TaxNode* n = t.node(x);
        if (n == nullptr || n->level <= 1) {
            if (selected(x)) {
                lists[static_cast<std::size_t>(x)].push_back(x);
            }
        } else {
            byLevel[static_cast<std::size_t>(n->level)].push_back(x);
        }
    }
    // Holds the last item whose list took this ancestor, which makes the duplicate test one
    // lookup. It starts at -1 because 0 is a valid item.
    std::vector<int32_t> stamp(static_cast<std::size_t>(nentries), -1);
    for (int32_t level = 2; level <= t.max_depth; ++level) {
        for (ItemNo x : byLevel[static_cast<std::size_t>(level)]) {
            std::vector<ItemNo>& list = lists[static_cast<std::size_t>(x)];
            // Parents have a smaller level, so their lists are complete. With x under p and q,
            // both under r, the list becomes r, p, q, x.
            for (ItemNo p : t.node(x)->parents) {
                for (ItemNo a : lists[static_cast<std::size_t>(p)]) {
                    if (stamp[static_cast<std::size_t>(a)] != x) {
                        stamp[static_cast<std::size_t>(a)] = x;
                        list.push_back(a);
                    }
                }
            }
            if (selected(x)) {
                list.push_back(x);
            }
        }
    }
    int64_t bytes = static_cast<int64_t>(nentries) * static_cast<int64_t>(sizeof(void*) + 2);
    for (ItemNo x = 0; x < nentries; ++x) {
        counts[static_cast<std::size_t>(x)] =
            static_cast<int32_t>(lists[static_cast<std::size_t>(x)].size());
        bytes += static_cast<int64_t>(sizeof(ItemNo)) * counts[static_cast<std::size_t>(x)];
    }
    // Kept so that the destructor takes back exactly the amount added to the shared counter.
    charged_ = bytes;
    Taxonomy::mem_used += charged_;
}

FlatTax::~FlatTax() {
    Taxonomy::mem_used -= charged_;
}
