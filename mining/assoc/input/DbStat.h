// DbStat: the figures of the transaction database that the run is scaled
// by, gathered in one pass: customers and transactions, the support count
// of every item, transaction and customer sizes, the range of times and,
// on request, pair counts in a hash table for the second pass.
#ifndef ZYR_MINING_ASSOC_DBSTAT_H
#define ZYR_MINING_ASSOC_DBSTAT_H

#include "mining/assoc/AssocUtil.h"

#include <vector>

class Db;

class DbStat {
public:
    // Runs the statistics pass. A pair hash size of 0 turns pair hashing off.
    DbStat(Db& db, bool byCustomer, int32_t pairHashSize);
    ~DbStat();
    DbStat(const DbStat&) = delete;
    DbStat& operator=(const DbStat&) = delete;

    // nlarge = the item numbers below nitem_slots whose count reaches minsup.
    void calc_nlarge(Count minsup);
    // The count of the bucket of the pair (a, b), smaller item first.
    Count hash_count(ItemNo a, ItemNo b) const;
    // Writes the statistics section of the result file.
    void display() const;

    // The support count of an item; 0 outside the arrays.
    Count count_of(ItemNo x) const {
        return x >= 0 && x < nitem_slots ? item_count[static_cast<std::size_t>(x)] : 0;
    }

    // Drops trailing items of count 0, counts the items above 0 and fits
    // the arrays to the slots left.
    void trim();

    uint8_t by_customer;
    Count ncust = 0;
    Count ncust_total = 0;
    Count ntrans = 0;
    Count ntrans_total = 0;
    int32_t max_trans_size = 0;
    double avg_trans_size = 0.0;
    double avg_raw_trans_size = 0.0;
    Count max_cust_size = 0;
    double avg_cust_size = 0.0;
    int32_t nitem_slots = 1024;
    int32_t nitems = 0;
    std::vector<Count> item_count;
    std::vector<Count> item_trans_count;
    int32_t nlarge = -1;
    std::vector<int32_t> item_last_cust;
    int32_t min_time = 2147483647;
    int32_t max_time = 0;
    std::vector<Count> hash_counts;
    int32_t hash_size = 0;

    // Bytes held by the arrays of all statistics.
    static int64_t mem_used;

private:
    // The merge over the tasks brings the arrays to the common length.
    friend class ParApriori;
    void resizeArrays(int32_t slots);
    int64_t charged_ = 0;
};

#endif
