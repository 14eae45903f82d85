// Transaction: one transaction of the input: its items, the customer
// number (kept in group) and the time, with an optional flag index by item
// number that turns a containment test into one look-up per item.
#ifndef ZYR_MINING_ASSOC_TRANSACTION_H
#define ZYR_MINING_ASSOC_TRANSACTION_H

#include "mining/assoc/itemsets/String.h"

#include <vector>

class Transaction : public String {
public:
    explicit Transaction(int32_t cap);
    ~Transaction() override;

    // With the index set: every item of s has its flag (an item outside the
    // index is absent); otherwise the ordered scan.
    bool contains(const BaseString* s) const override;

    // Room for the flags of items 0..n-1.
    void build_index(int32_t n);
    void set_index();
    void reset_index();

    int32_t time = 0;
    std::vector<uint8_t> index;
    int32_t indexSize = 0;
    uint8_t indexed = 0;
};

#endif
