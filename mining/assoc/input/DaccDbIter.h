// DaccDbIter: builds transactions from the records of the kernel's data
// cursor. Consecutive records that share the transaction id (and the
// customer id, when there is one) form one transaction; their item texts
// are numbered through the run's item table. Records with a missing or
// blank item, transaction id or customer id are skipped.
#ifndef ZYR_MINING_ASSOC_DACCDBITER_H
#define ZYR_MINING_ASSOC_DACCDBITER_H

#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/input/TransTime.h"

#include <string>
#include <unordered_set>
#include <vector>

class AssocDataCursor;
class ItemHash;
class Transaction;

class DaccDbIter {
public:
    // Opens the cursor and reads up to its first valid record. With
    // checkOrder a customer that comes back after another one ends the run
    // (8047, status -1).
    DaccDbIter(AssocDataCursor* cursor, ItemHash* ht, DateFormat format, int32_t itemCat,
               bool checkOrder);
    ~DaccDbIter() = default;

    // 0 when t has been filled (possibly without items), -1 at the end.
    int32_t get_trans(Transaction& t);

private:
    bool recordValid();
    void addItem(Transaction& t);
    void skipInvalid();
    int32_t timeOf(const std::string& text);

    AssocDataCursor* cursor;
    bool has_cust;
    std::string cur_cust;
    std::string cur_time;
    int32_t cust_no = 0;
    int32_t time_no = 0;
    ItemHash* ht;
    // The numbers of the item texts met in this pass: each distinct text is
    // numbered through the item table once, on its first record.
    struct Seen {
        std::string text;
        int32_t number = 0;
    };
    std::vector<Seen> seen;
    std::size_t seen_count = 0;
    std::string key_prefix;
    std::string key;
    int32_t numberOf(const char* text);
    DateFormat date_format;
    int32_t item_cat;
    bool check_order;
    std::unordered_set<std::string> seen_customers;
};

#endif
