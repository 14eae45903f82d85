// Rule: an association rule, body implies head, in one item array: the
// head items first (headCount of them), then the body items. The support is
// that of the whole itemset; conf is the confidence as a fraction.
#ifndef ZYR_MINING_ASSOC_RULE_H
#define ZYR_MINING_ASSOC_RULE_H

#include "mining/assoc/itemsets/XString.h"

class Rule : public XString {
public:
    // The items of s with item moved to the front: head {item}.
    Rule(const XString& s, ItemNo item, double conf);
    // A copy of r whose head grows by item, taken from r's body.
    Rule(const Rule& r, ItemNo item, double conf);
    // The statistics of s with the given head and body items.
    Rule(const XString& s, const ItemNo* head, int32_t nHead, const ItemNo* body, double conf);
    Rule(const Rule& other);
    ~Rule() override;

    // Sorts the head (then the body) and removes repeats over the whole
    // array; headCount stays.
    void cleanup_head();
    void cleanup_body();

    // Every head item of r is in this head and every body item of r in this
    // body (r is a rule).
    bool contains(const BaseString* r) const override;
    // The same headCount and the same items in the same positions.
    bool operator==(const BaseString& r) const override;

    int32_t bodyCount() const { return count - headCount; }

    int32_t headCount = 0;
    double conf = 0.0;

private:
    void moveIntoHead(ItemNo item, int32_t from, int32_t target);
};

#endif
