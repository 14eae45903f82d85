// CustIndex: one customer's item occurrences indexed by item number, so that
// the earliest occurrence of an item at or after a time is found without
// scanning the history. It answers the timed containment tests of a pattern
// under the minimum gap, the maximum gap and the sliding window.
#ifndef ZYR_MINING_ASSOC_CUSTINDEX_H
#define ZYR_MINING_ASSOC_CUSTINDEX_H

#include "mining/assoc/AssocUtil.h"

#include <vector>

class Customer;
class Sequence;

class CustIndex {
public:
    explicit CustIndex(int32_t nitems);
    ~CustIndex();
    CustIndex(const CustIndex&) = delete;
    CustIndex& operator=(const CustIndex&) = delete;

    // Indexes the customer just assembled.
    void set_index(const Customer* c);
    // Clears the entries of c's items (c must still hold the indexed items).
    void reset_index(const Customer* c);

    bool contains(const Sequence* s, int32_t minGap);
    bool max_contains(const Sequence* s, int32_t minGap, int32_t maxGap);
    bool fuzzy_contains(const Sequence* s, int32_t minGap, int32_t slide);
    bool fuzzy_contains(const Sequence* s, int32_t minGap, int32_t maxGap, int32_t slide);

    // Bytes held, charged to the itemsets' counter.
    int64_t bytes() const;

    // Positions count from 1; 0 means none.
    std::vector<int32_t> first;
    int32_t nitems = 0;
    std::vector<int32_t> occTime;
    std::vector<int32_t> occNext;
    std::vector<int32_t> occLast;
    int32_t nextPos = 1;
    int32_t posCapacity = 0;
    int32_t indexed = 0;
    int32_t setCapacity = 64;
    std::vector<int32_t> setPos;
    std::vector<int32_t> setStartTime;
    std::vector<int32_t> setEndTime;

private:
    // Earliest time >= low at which item x occurs, or -1.
    int32_t occ(ItemNo x, int32_t low) const;
    // Earliest time >= low at which every item of the itemset [b, e) of s
    // occurs at exactly that time, or -1.
    int32_t find_itemset(const Sequence* s, int32_t b, int32_t e, int32_t low) const;
    // Earliest match within the window at or after low; false when none.
    bool find_fuzzy_itemset(const Sequence* s, int32_t b, int32_t e, int32_t low, int32_t slide,
                            int32_t& start, int32_t& end) const;
    // Fills setPos with the itemsets' first positions and the length after
    // the last one; returns the number of itemsets.
    int32_t setup(const Sequence* s);
    void charge(int64_t delta);
};

#endif
