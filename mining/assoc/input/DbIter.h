// DbIter: one pass over the transaction database. Each call hands out the
// next transaction (the iterator's own object, overwritten by the next
// call), with the ancestors of its items added when the database has a
// taxonomy and the items outside the filter removed. The first complete
// pass over kernel input fills the cache file and, within the budget, the
// database's memory; a pending sample is taken.
#ifndef ZYR_MINING_ASSOC_DBITER_H
#define ZYR_MINING_ASSOC_DBITER_H

#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/input/BinaryReader.h"
#include "mining/assoc/input/BinaryWriter.h"
#include "mining/assoc/input/Db.h"

#include <memory>
#include <unordered_set>
#include <vector>

class BitMap;
class DaccDbIter;
class FlatTax;
class Transaction;

class DbIter {
public:
    // ftax and filter are not owned and may be null; an index size of at
    // least 1 gives the transaction an item index; custSampling samples
    // whole customers.
    DbIter(Db& db, const FlatTax* ftax, int32_t indexSize, const BitMap* filter, bool custSampling);
    virtual ~DbIter();
    DbIter(const DbIter&) = delete;
    DbIter& operator=(const DbIter&) = delete;

    // The next transaction, or null at the end of the data.
    virtual Transaction* operator()();

    // Counted only when the pass has a filter or the database a taxonomy.
    Count raw_items = 0;
    Count kept_items = 0;
    Count raw_trans = 0;

private:
    bool readFromFile();
    bool readFromSource();
    bool readFromMemory();
    // Keeps the transaction just read from the source (raw: its item count
    // before repeats were removed); past the budget nothing is kept.
    void keep(int32_t raw);
    void endOfData();
    void checkOrder();
    void takeSample();
    void addAncestors();
    void applyFilter();
    void writeRecord(BinaryWriter& out);
    void dropCache();
    // Ends the run with the damaged-file message for the record at offset.
    [[noreturn]] void damaged(int64_t offset);

    uint8_t cust_sampling;
    Db* db;
    const FlatTax* ftax;
    const BitMap* filter;
    uint8_t from_file = 0;
    uint8_t from_mem = 0;
    // Reading position in the kept transactions, and the customer and time
    // of the transaction read before.
    std::size_t mem_block = 0;
    std::size_t mem_pos = 0;
    int32_t mem_group = 0;
    int32_t mem_time = 0;
    // The transactions this pass keeps, while within the budget.
    bool keeping = false;
    Db::MemTrans kept;
    int32_t kept_group = 0;
    int32_t kept_time = 0;
    std::unique_ptr<Transaction> trans;
    uint8_t indexed = 0;
    BinaryReader input;
    ItemNo max_item = INT32_MAX;
    BinaryWriter cache;
    Count trans_seen = 0;
    Count cust_seen = -1;
    int32_t last_sample_cust = 0;
    BinaryWriter sample;
    std::unique_ptr<DaccDbIter> dacc;
    bool at_end = false;

    // Order check of runs that count customers.
    bool order_started = false;
    int32_t order_cust = 0;
    int32_t order_time = 0;
    std::unordered_set<int32_t> order_seen;

    // Marks of the ancestors already in the transaction.
    std::vector<int32_t> anc_mark;
    int32_t anc_stamp = 0;
};

#endif
