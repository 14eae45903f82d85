// Item-constraint terms.
#include "mining/assoc/constraints/Term.h"

#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/Names.h"
#include "mining/assoc/itemsets/String.h"

#include <charconv>

namespace {

// Decides whether an itemset satisfies a term, and turns the name in a term into an item number. A
// plain term looks for its item in the set; the ancestor and descendant forms search flattened
// lists, from the term's item or from the set's items. A name that does not resolve becomes -1,
// which eval never finds satisfied.
bool holds(const String& s, long item) {
    for (int32_t i = 0; i < s.count; ++i) {
        if (s.items[static_cast<std::size_t>(i)] == item) {
            return true;
        }
    }
    return false;
}

// The list of x in the flattened taxonomy: its ancestors and itself; the
// item alone without a taxonomy.
bool listHolds(const FlatTax* ft, long x, long wanted) {
    if (ft == nullptr) {
        return x == wanted;
    }
    if (x < 0 || x >= ft->nentries) {
        return false;
    }
    for (ItemNo a : ft->lists[static_cast<std::size_t>(x)]) {
        if (a == wanted) {
            return true;
        }
    }
    return false;
}

} // namespace

unsigned char Term::eval(const String& s, const FlatTax* ft) const {
    if (item < 0) {
        return 0;
    }
    if (!anc && !desc) {
        return holds(s, item) ? 1 : 0;
    }
    // Here the term's own list is searched for the set's items; for descendants the roles are
    // swapped. With 3 under 10, a term on 3 accepts a set holding 10.
    if (anc) {
        for (int32_t i = 0; i < s.count; ++i) {
            if (listHolds(ft, item, s.items[static_cast<std::size_t>(i)])) {
                return 1;
            }
        }
    }
    if (desc) {
        for (int32_t i = 0; i < s.count; ++i) {
            if (listHolds(ft, s.items[static_cast<std::size_t>(i)], item)) {
                return 1;
            }
        }
    }
    return 0;
}

long Term::resolve(const std::string& name, const ItemHash* h, const Names* names) {
    if (names != nullptr) {
        return names->lookup(name);
    }
    if (h != nullptr) {
        return h->lookup(name);
    }
    long value = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name must be digits: "12a" stops early, "-5" parses but is negative, and an empty
    // or overflowing name sets ec.
    if (ec != std::errc() || end != name.data() + name.size() || value < 0) {
        return -1;
    }
    return value;
}
