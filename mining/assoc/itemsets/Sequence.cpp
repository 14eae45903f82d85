// Sequential patterns: construction from items and itemset flags, the
// untimed containment test, the orders used by generation and listings, and
// the expected support under independent itemsets.
#include "mining/assoc/itemsets/Sequence.h"

#include "mining/assoc/itemsets/HashTree.h"

#include <algorithm>
#include <vector>

namespace {

// The fixed share of a sequence beyond its String part.
constexpr int64_t kSequenceBytes = 12;

} // namespace

// The flag array starts zeroed, and flagCapacity records exactly what is charged to mem_used,
// because the destructor gives back that amount. A cap below 1 leaves the array null.
Sequence::Sequence(int32_t cap, Count support_)
    : String(cap, support_), flagCapacity(cap < 1 ? 0 : cap) {
    if (flagCapacity > 0) {
        itemsetStart = std::make_unique<unsigned char[]>(static_cast<std::size_t>(flagCapacity));
    }
    mem_used += flagCapacity + kSequenceBytes;
}

// Turns itemset sizes into flags: 4 items with sizes 2, 1, 1 get the flags 1 0 1 1. Sizes that add
// up to more than n are cut off at n.
Sequence::Sequence(int32_t n, const ItemNo* items_, int32_t nsets, const int32_t* setSizes,
                   Count support_)
    : Sequence(n, support_) {
    std::copy(items_, items_ + n, items.get());
    count = n;
    int32_t pos = 0;
    for (int32_t s = 0; s < nsets && pos < n; ++s) {
        for (int32_t j = 0; j < setSizes[s] && pos < n; ++j) {
            itemsetStart[static_cast<std::size_t>(pos++)] = j == 0 ? 1 : 0;
        }
    }
    // Positions left over by short set sizes form one last itemset.
    for (int32_t first = pos; pos < n; ++pos) {
        // With 4 items and sizes 1, 1 the last two positions are left over and get 1 0, so the
        // flags become 1 1 1 0.
        itemsetStart[static_cast<std::size_t>(pos)] = pos == first ? 1 : 0;
    }
}

// The flags are taken as given, so the caller must supply n of them, with a 1 at the first
// position.
Sequence::Sequence(int32_t n, const ItemNo* items_, const unsigned char* flags, Count support_)
    : Sequence(n, support_) {
    std::copy(items_, items_ + n, items.get());
    std::copy(flags, flags + n, itemsetStart.get());
    count = n;
}

// The flag array is sized from the source's item capacity, but only the first count flags are
// copied; the rest stay 0.
Sequence::Sequence(const Sequence& other) : String(other), flagCapacity(other.capacity) {
    if (flagCapacity > 0) {
        itemsetStart = std::make_unique<unsigned char[]>(static_cast<std::size_t>(flagCapacity));
        std::copy(other.itemsetStart.get(), other.itemsetStart.get() + other.count,
                  itemsetStart.get());
    }
    mem_used += flagCapacity + kSequenceBytes;
}

Sequence::Sequence(ItemNo item, const Sequence& s, unsigned char flag) : Sequence(s.count + 1, 0) {
    items[0] = item;
    std::copy(s.items.get(), s.items.get() + s.count, items.get() + 1);
    itemsetStart[0] = 1;
    if (s.count > 0) {
        // The old first flag of s was a start mark; flag replaces it and alone decides whether s's
        // first itemset stays separate or absorbs item. The flags from position 1 of s on move up
        // by one unchanged.
        itemsetStart[1] = flag;
        std::copy(s.itemsetStart.get() + 1, s.itemsetStart.get() + s.count, itemsetStart.get() + 2);
    }
    count = s.count + 1;
}

Sequence::Sequence(const Sequence& s, ItemNo item, unsigned char flag) : Sequence(s.count + 1, 0) {
    std::copy(s.items.get(), s.items.get() + s.count, items.get());
    std::copy(s.itemsetStart.get(), s.itemsetStart.get() + s.count, itemsetStart.get());
    items[static_cast<std::size_t>(s.count)] = item;
    // The first item of a sequence has to begin an itemset, so flag is ignored when s is empty.
    itemsetStart[static_cast<std::size_t>(s.count)] = s.count == 0 ? 1 : flag;
    count = s.count + 1;
}

Sequence::~Sequence() {
    mem_used -= flagCapacity + kSequenceBytes;
}

void Sequence::expandFlags(int32_t newcap) {
    // When there is no flag array but the item array already has slots, the flags first catch up
    // with the item capacity. This holds even if newcap is smaller.
    if (!itemsetStart && capacity > 0 && flagCapacity < capacity) {
        itemsetStart = std::make_unique<unsigned char[]>(static_cast<std::size_t>(capacity));
        mem_used += capacity - flagCapacity;
        flagCapacity = capacity;
    }
    if (newcap > flagCapacity) {
        auto fresh = std::make_unique<unsigned char[]>(static_cast<std::size_t>(newcap));
        if (itemsetStart) {
            std::copy(itemsetStart.get(), itemsetStart.get() + flagCapacity, fresh.get());
        }
        itemsetStart = std::move(fresh);
        mem_used += newcap - flagCapacity;
        flagCapacity = newcap;
    }
}

// The flags grow first, so expandFlags still sees the item capacity from before this call.
void Sequence::expand(int32_t newcap) {
    expandFlags(newcap);
    BaseString::expand(newcap);
}

// Finds each run from one start mark to the next and sorts it in place. Items never cross a run's
// border, which is why the flags stay valid: (5 2)(9 4) becomes (2 5)(4 9).
void Sequence::cleanup() {
    if (count < 2) {
        return;
    }
    int32_t b = 0;
    while (b < count) {
        int32_t e = b + 1;
        while (e < count && itemsetStart[static_cast<std::size_t>(e)] == 0) {
            ++e;
        }
        if (e - b > 1) {
            // The bounds passed to qsort are both inclusive, hence e - 1.
            qsort(b, e - 1);
        }
        b = e;
    }
}

// Greedy match: each itemset of s takes the earliest itemset here that includes it, which leaves
// the most room for the later ones. For (1 3)(2 5) in (1 2 3)(4)(2 5), the first itemset matches
// at position 0, (4) is passed over, and (2 5) matches at position 4.
bool Sequence::contains(const BaseString* sb) const {
    const auto* s = dynamic_cast<const Sequence*>(sb);
    // An empty sequence is contained in every sequence, while null or an object that is not a
    // Sequence gives false.
    if (s == nullptr || s->count == 0) {
        return s != nullptr;
    }
    int32_t pos = 0; // start of the itemset of this sequence to try next
    int32_t i = 0;   // first item of the itemset of s being matched
    while (i < s->count) {
        int32_t iend = i + 1;
        while (iend < s->count && s->itemsetStart[static_cast<std::size_t>(iend)] == 0) {
            ++iend;
        }
        bool matched = false;
        while (!matched && pos < count) {
            // The itemset of this sequence that begins at pos.
            int32_t e = pos + 1;
            while (e < count && itemsetStart[static_cast<std::size_t>(e)] == 0) {
                ++e;
            }
            int32_t q = pos;
            int32_t k = i;
            while (k < iend && q < e) {
                // One forward pass is enough because both itemsets are sorted. q advances on every
                // step, so one item here can't satisfy two items of s.
                if (items[static_cast<std::size_t>(q)] == s->items[static_cast<std::size_t>(k)]) {
                    ++k;
                }
                ++q;
            }
            matched = k == iend;
            // Moves on even after a match, so two itemsets of s never share one here: (1 2)(3)
            // does not contain (1)(2).
            pos = e;
        }
        if (!matched) {
            return false;
        }
        i = iend;
    }
    return true;
}

// Items and flags must both agree, so (1 2)(3) differs from (1)(2)(3). Support is not compared,
// and an object that is not a Sequence is never equal, even when both are empty.
bool Sequence::operator==(const BaseString& sb) const {
    const auto* s = dynamic_cast<const Sequence*>(&sb);
    if (s == nullptr || s->count != count) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto u = static_cast<std::size_t>(i);
        if (items[u] != s->items[u] || itemsetStart[u] != s->itemsetStart[u]) {
            return false;
        }
    }
    return true;
}

int32_t Sequence::num_itemsets() const {
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        n += itemsetStart[static_cast<std::size_t>(i)] == 1 ? 1 : 0;
    }
    return n;
}

// Looks up each itemset as a sequence of its own, multiplies the support fractions and divides by
// k(k+1)/2 for k itemsets. With dbsize 10 and supports 5 and 4, (1)(2 3) gives 0.5 * 0.4 / 3. An
// itemset that is not found makes the result 0, and an empty sequence gives 1.
double Sequence::expectedSeqSupport(HashTree* singles) const {
    // One flag array serves all probes: a start mark followed by zeros describes a single itemset
    // of any length up to count.
    std::vector<unsigned char> flags(static_cast<std::size_t>(count > 0 ? count : 1), 0);
    flags[0] = 1;
    double p = 1.0;
    int32_t k = 0;
    int32_t b = 0;
    while (b < count) {
        int32_t e = b + 1;
        while (e < count && itemsetStart[static_cast<std::size_t>(e)] == 0) {
            ++e;
        }
        Sequence probe(e - b, items.get() + b, flags.data(), 0);
        const String* found = singles->get_str(&probe);
        double supp = found != nullptr ? static_cast<double>(found->support) : 0.0;
        p *= dbsize > 0 ? supp / static_cast<double>(dbsize) : 0.0;
        ++k;
        b = e;
    }
    return k > 0 ? p / (k * (k + 1) * 0.5) : p;
}

// Orders by length, then position by position by item and flag. An item that joins the current
// itemset sorts before one that begins a new itemset, so (1 2) comes before (1)(2).
int seq_cmp(const Sequence* a, const Sequence* b) {
    if (a->count != b->count) {
        return a->count < b->count ? -1 : 1;
    }
    for (int32_t i = 0; i < a->count; ++i) {
        auto u = static_cast<std::size_t>(i);
        if (a->items[u] != b->items[u]) {
            return a->items[u] < b->items[u] ? -1 : 1;
        }
        if (a->itemsetStart[u] != b->itemsetStart[u]) {
            return a->itemsetStart[u] == 1 ? 1 : -1;
        }
    }
    return 0;
}

// Compares what remains once the first item is dropped. Position 0 is skipped, and so is the flag
// at position 1, which only tells whether that item shared the first item's itemset. Thus (1)(2)
// and (7 2) compare equal.
int seq_2_cmp(const Sequence* a, const Sequence* b) {
    if (a->count != b->count) {
        return a->count < b->count ? -1 : 1;
    }
    for (int32_t i = 1; i < a->count; ++i) {
        auto u = static_cast<std::size_t>(i);
        if (a->items[u] != b->items[u]) {
            return a->items[u] < b->items[u] ? -1 : 1;
        }
        if (i >= 2 && a->itemsetStart[u] != b->itemsetStart[u]) {
            return a->itemsetStart[u] > b->itemsetStart[u] ? 1 : -1;
        }
    }
    return 0;
}

// The smaller pval comes first, and on a tie the larger lift. Plain sequences return 0.0 for both
// and so all tie.
int seq_dispcmp_pval(const Sequence* a, const Sequence* b) {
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
