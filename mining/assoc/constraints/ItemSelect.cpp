// Item selections of item constraints.
#include "mining/assoc/constraints/ItemSelect.h"

#include "mining/assoc/constraints/Condition.h"
#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/constraints/Taxonomy.h"

namespace {

// Collects the items of a condition's terms in bit maps, then widens the ancestor and descendant
// marks over the flattened taxonomy and merges them into selMap. Numbers outside the map are
// dropped here, so callers need no range check. The condition's negation plays no part.
void setBit(BitMap& m, long i) {
    if (i >= 0 && i < m.nbits) {
        m.set(static_cast<int32_t>(i));
    }
}

} // namespace

ItemSelect::ItemSelect(const Condition& c, int32_t n, const Taxonomy* tax)
    : ancMap(std::make_unique<BitMap>(n)), descMap(std::make_unique<BitMap>(n)),
      selMap(std::make_unique<BitMap>(n)) {
    for (const auto& conj : c.conj) {
        for (const auto& t : conj->terms) {
            // Leaves out names that could not be resolved, which carry item -1, and also item 0.
            if (t->item <= 0) {
                continue;
            }
            if (!t->anc && !t->desc) {
                setBit(*selMap, t->item);
            }
            if (t->anc) {
                setBit(*ancMap, t->item);
                hasAnc = 1;
            }
            if (t->desc) {
                setBit(*descMap, t->item);
                hasDesc = 1;
            }
        }
    }
    compute(tax);
    // The two maps are working storage for compute and must outlive that call; afterwards only
    // selMap remains.
    ancMap.reset();
    descMap.reset();
}

void ItemSelect::compute(const Taxonomy* tax) {
    std::unique_ptr<FlatTax> ft;
    if (tax != nullptr && (hasAnc || hasDesc)) {
        ft = std::make_unique<FlatTax>(*tax, nullptr);
    }
    if (ft && hasAnc) {
        // Bits set during the scan may be visited later, which adds nothing new because a list
        // already holds the ancestors of its ancestors.
        for (int32_t i = 0; i < ancMap->nbits; ++i) {
            if (ancMap->isSet(i) && i < ft->nentries) {
                for (ItemNo a : ft->lists[static_cast<std::size_t>(i)]) {
                    setBit(*ancMap, a);
                }
            }
        }
    }
    if (ft && hasDesc) {
        for (int32_t i = 0; i < ft->nentries; ++i) {
            for (ItemNo a : ft->lists[static_cast<std::size_t>(i)]) {
                // An item is marked when its list contains a marked item; one match is enough.
                if (descMap->isSet(a)) {
                    setBit(*descMap, i);
                    break;
                }
            }
        }
    }
    // Without a taxonomy the two maps hold just the named items, and those are selected.
    for (int32_t i = 0; i < selMap->nbits; ++i) {
        if (ancMap->isSet(i) || descMap->isSet(i)) {
            selMap->set(i);
        }
    }
}
