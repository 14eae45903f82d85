// Customer: one customer's purchase history, the items of its transactions
// in time order, one itemset a transaction, with the time of every item. It
// tests whether a pattern occurs in the history under the time constraints.
#ifndef ZYR_MINING_ASSOC_CUSTOMER_H
#define ZYR_MINING_ASSOC_CUSTOMER_H

#include "mining/assoc/input/CustIndex.h"
#include "mining/assoc/itemsets/Sequence.h"

class Transaction;

class Customer : public Sequence {
public:
    explicit Customer(int32_t n);
    ~Customer() override;
    Customer(const Customer&) = delete;

    void reset() { count = 0; }
    // Appends t's items as one itemset at t's time, growing first when full.
    void add_trans(const Transaction* t);
    void expand(int32_t newcap) override;
    void build_index(int32_t nitems);
    void set_constraints(int32_t minGap, int32_t maxGap, int32_t slide);
    // Whether the pattern s occurs under the stored constraints; without an
    // index, each transaction is one itemset and times are ignored.
    bool contains(const BaseString* s) const override;

    std::unique_ptr<CustIndex> index;
    std::unique_ptr<int32_t[]> times;
    int32_t timesCapacity = 0;
    int32_t minGap = 1;
    int32_t maxGap = 0;
    int32_t slide = 0;
};

#endif
