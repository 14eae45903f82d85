// String: an itemset with its support count and group number; the class of
// candidates and large itemsets. The class-wide base count and the item
// delimiters of the result file live here too.
#ifndef ZYR_MINING_ASSOC_STRING_H
#define ZYR_MINING_ASSOC_STRING_H

#include "mining/assoc/itemsets/BaseString.h"

#include <iosfwd>
#include <string>

class DbStat;

class String : public BaseString {
public:
    String(int32_t cap, Count support);
    String(int32_t n, const ItemNo* items, Count support);
    String(const String& other);
    // item followed by the items of s; support 0.
    String(ItemNo item, const String& s);
    // The items of s followed by item; support 0.
    String(const String& s, ItemNo item);
    ~String() override;

    // The heading of the listing section that holds entries of this class.
    virtual void display_header(double confLevel);
    virtual double get_pval() const { return 0.0; }
    virtual double get_lift() const { return 0.0; }

    // A new itemset: s without the item at position i, cleaned up.
    static String* truncate(const String& s, int32_t i);

    // Expected support fraction under independence: the product of the
    // single items' support fractions.
    double exp_support(const DbStat& ds) const;

    // Lowest and highest support estimate from the two-part splits of the
    // itemset: sA * sB / dbsize over every split into non-empty parts A and
    // B, each part looked up in trees[|part|] and then in extra. A split with
    // a part that no tree holds is left out. Itemsets of more than 63 items
    // are left out of the enumeration with one warning 8096 per run.
    template <class Tree> void est_support(Tree** trees, Count& lo, Count& hi, Tree* extra) const;

    // "[" and "]" converted from the network code page to the local code set.
    static std::string setStartDelimiter();
    static std::string setEndDelimiter();

    // Writes one item reference: start delimiter, the item's text, end
    // delimiter. The text is the item's name when there are names (empty
    // when it has none; line breaks become blanks), else its number.
    static void writeItem(std::ostream& out, ItemNo item, const Names* names);

    Count support = 0;
    int32_t group = 0;

    // Base count against which supports are fractions: transactions, or
    // customers in a customer-based run.
    static Count dbsize;
    static std::string startDelimiter;
    static std::string endDelimiter;

    // Estimate of one split; helper of est_support.
    static Count splitEstimate(Count sA, Count sB);
    // Reports warning 8096 once per run; helper of est_support.
    static void warnLongItemset();
};

template <class Tree>
void String::est_support(Tree** trees, Count& lo, Count& hi, Tree* extra) const {
    lo = dbsize;
    hi = 0;
    int32_t n = count;
    if (n < 2) {
        return;
    }
    if (n > 63) {
        warnLongItemset();
        return;
    }
    String a(n, 0);
    String b(n, 0);
    uint64_t masks = uint64_t(1) << (n - 1);
    for (uint64_t m = 1; m < masks; ++m) {
        a.count = 0;
        b.count = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (m & (uint64_t(1) << i)) {
                a.items[static_cast<std::size_t>(a.count++)] = items[static_cast<std::size_t>(i)];
            } else {
                b.items[static_cast<std::size_t>(b.count++)] = items[static_cast<std::size_t>(i)];
            }
        }
        const String* sa = trees[a.count] ? trees[a.count]->get_str(&a) : nullptr;
        if (sa == nullptr && extra != nullptr) {
            sa = extra->get_str(&a);
        }
        const String* sb = trees[b.count] ? trees[b.count]->get_str(&b) : nullptr;
        if (sb == nullptr && extra != nullptr) {
            sb = extra->get_str(&b);
        }
        if (sa == nullptr || sb == nullptr) {
            continue;
        }
        Count est = splitEstimate(sa->support, sb->support);
        lo = est < lo ? est : lo;
        hi = est > hi ? est : hi;
    }
}

#endif
