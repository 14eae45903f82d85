// Rules: moving items into the head, cleanup of the two parts, containment
// and equality.
#include "mining/assoc/rules/Rule.h"

#include <algorithm>

namespace {
// Builds rules inside the inherited item array, where headCount alone marks the border between
// head and body. The two growing constructors get there by shifting one item forward through
// moveIntoHead, the third by copying both parts over the array. Each constructor adds kRuleBytes
// to mem_used and the destructor takes the same amount off, so the counter stays balanced.
constexpr int64_t kRuleBytes = static_cast<int64_t>(sizeof(Rule) - sizeof(XString));

// Ordered containment of b[0..nb) in a[0..na) (both ascending).
bool containsPart(const ItemNo* a, int32_t na, const ItemNo* b, int32_t nb) {
    int32_t pos = 0;
    for (int32_t i = 0; i < nb; ++i) {
        while (pos < na && a[pos] != b[i]) {
            ++pos;
        }
        if (pos >= na) {
            return false;
        }
        // Stepping past the match means that a repeated item in b needs its own partner in a.
        ++pos;
    }
    return true;
}
} // namespace

Rule::Rule(const XString& s, ItemNo item, double conf_) : XString(s), headCount(1), conf(conf_) {
    mem_used += kRuleBytes;
    moveIntoHead(item, 0, 0);
}

Rule::Rule(const Rule& r, ItemNo item, double conf_)
    : XString(r), headCount(r.headCount + 1), conf(conf_) {
    mem_used += kRuleBytes;
    // The search starts behind the old head and the item lands right after it: {3 | 1, 2} with 2
    // becomes {3, 2 | 1}.
    moveIntoHead(item, r.headCount, r.headCount);
}

Rule::Rule(const XString& s, const ItemNo* head, int32_t nHead, const ItemNo* body, double conf_)
    : XString(s), headCount(nHead), conf(conf_) {
    mem_used += kRuleBytes;
    // Head and body together must supply exactly count items, since they overwrite the whole array
    // copied from s.
    std::copy(head, head + nHead, items.get());
    std::copy(body, body + (count - nHead), items.get() + nHead);
}

Rule::Rule(const Rule& other) : XString(other), headCount(other.headCount), conf(other.conf) {
    mem_used += kRuleBytes;
}

Rule::~Rule() {
    mem_used -= kRuleBytes;
}

// Finds item from position from on, shifts the items from target up to it
// one place right and puts item at target.
void Rule::moveIntoHead(ItemNo item, int32_t from, int32_t target) {
    ItemNo* a = items.get();
    int32_t k = from;
    while (k < count && a[k] != item) {
        ++k;
    }
    if (k == count) {
        return;
    }
    for (int32_t i = k; i > target; --i) {
        a[i] = a[i - 1];
    }
    a[target] = item;
}

void Rule::cleanup_head() {
    qsort(0, headCount - 1);
    rm_dupl();
}

void Rule::cleanup_body() {
    qsort(headCount, count - 1);
    rm_dupl();
}

bool Rule::contains(const BaseString* r) const {
    const auto* other = dynamic_cast<const Rule*>(r);
    if (other == nullptr) {
        return BaseString::contains(r);
    }
    // The parts are compared separately, so an item on the other side of the rule does not count.
    return containsPart(items.get(), headCount, other->items.get(), other->headCount) &&
           containsPart(items.get() + headCount, bodyCount(), other->items.get() + other->headCount,
                        other->bodyCount());
}

bool Rule::operator==(const BaseString& r) const {
    const auto* other = dynamic_cast<const Rule*>(&r);
    return other != nullptr && other->headCount == headCount && BaseString::operator==(r);
}
