// Passes over the transaction database: binary records with their checks,
// kernel records, the cache and sample files, ancestors and filters.
#include "mining/assoc/input/DbIter.h"

#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/DaccDbIter.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/TaskIds.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/BitMap.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

// Hands out one transaction per call from the source chosen at construction: kept memory, the
// kernel reader or a binary file. Each call reads a record, checks its order, samples it and then
// adds ancestors and filters, so sample, cache and kept memory hold the items as they were before
// ancestors and filter. One Transaction is reused, so a result holds until the next call. The
// cache, the kept transactions and the sample become usable through the Db when the pass reaches
// its end; an iterator destroyed earlier discards its cache.
DbIter::DbIter(Db& db_, const FlatTax* ftax_, int32_t indexSize, const BitMap* filter_,
               bool custSampling)
    : cust_sampling(custSampling ? 1 : 0), db(&db_), ftax(ftax_), filter(filter_),
      trans(std::make_unique<Transaction>(64)) {
    if (indexSize >= 1) {
        trans->build_index(indexSize);
        indexed = 1;
    }
    if (db->sample_file && !db->sample_done && !sample.rewrite(*db->sample_file)) {
        assocFatal(-2, 8048, db->sample_file->c_str(), "1");
    }
    if (db->item_ht && db->memComplete()) {
        // Memory wins even over a finished cache. Such a pass opens no cache for writing, so one
        // that is named but not yet filled stays so.
        from_mem = 1;
    } else if (db->item_ht && !db->conv_done) {
        from_file = 0;
        keeping = db->mem_budget > 0;
        if (db->conv_db) {
            bool opened = db->conv_keep ? cache.create(*db->conv_db) : cache.rewrite(*db->conv_db);
            if (!opened) {
                assocFatal(-2, 8048, db->conv_db->c_str(), "2");
            }
        }
        dacc = std::make_unique<DaccDbIter>(db->cursor, db->item_ht.get(), db->date_format,
                                            db->item_cat, db->order_check);
    } else {
        // Reached without an item table (a data file or a sample) or with a complete cache, which
        // then replaces the cursor.
        from_file = 1;
        const std::string& name = db->conv_done ? *db->conv_db : *db->data_file;
        if (!input.open(name)) {
            assocFatal(-2, 8042, name.c_str(), "1");
        }
        if (db->outside_file && !db->conv_done) {
            max_item = maxItemNumber(input.size());
        }
    }
}

DbIter::~DbIter() {
    // A cache that this pass did not complete cannot serve later passes:
    // they read the data source again and fill a new one.
    if (cache.isOpen()) {
        const std::string name = cache.path();
        // A new file never had its name: whatever has it is not ours.
        const bool isNew = cache.isNew();
        cache.discard();
        if (!isNew)
            std::remove(name.c_str());
        // With the name gone, later passes neither write nor open this file; they run without a
        // cache unless set_space names a new one.
        db->conv_db.reset();
    }
    sample.close();
}

// Writes the layout that readFromFile expects. The items must already be ascending without
// repeats, or reading them back ends as damage. A transaction of 3 items takes 4 * (3 + 3) = 24
// bytes.
void DbIter::writeRecord(BinaryWriter& out) {
    out.writeInt32(trans->group);
    out.writeInt32(trans->time);
    out.writeInt32(trans->count);
    out.writeInt32s(trans->items.get(), static_cast<std::size_t>(trans->count));
}

void DbIter::dropCache() {
    std::string name = cache.path();
    const bool isNew = cache.isNew();
    cache.discard();
    if (!isNew)
        std::remove(name.c_str());
    db->conv_db.reset();
    assocError(8053, name.c_str());
    // The conversion output is the job of the run; in mining runs the
    // passes go on reading the data source.
    if (db->conv_keep) {
        ZYRKabort(-2);
    }
}

bool DbIter::readFromFile() {
    int64_t start = input.offset();
    // The data may end only on a record boundary; one to eleven leftover bytes fail the header
    // read below.
    if (input.bytesLeft() == 0) {
        return false;
    }
    // A record cut inside its header or its items, a negative count or one
    // that the rest of the file cannot hold is damage, not the end of the
    // data: nothing is allocated from such a count.
    int32_t head[3];
    if (!input.readInt32s(head, 3)) {
        damaged(start);
    }
    int32_t n = head[2];
    // The product is taken in 64 bits: a count of 2^30 would need 2^32 bytes, which 32 bits cannot
    // hold.
    if (n < 0 || 4 * static_cast<int64_t>(n) > input.bytesLeft()) {
        damaged(start);
    }
    if (n > trans->capacity) {
        trans->expand(trans->capacity + n);
    }
    input.readInt32s(trans->items.get(), static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        ItemNo x = trans->items[static_cast<std::size_t>(i)];
        // Strictly ascending, so {2, 2} is refused as well as {3, 2}. Without filter or taxonomy
        // the items go to the caller without a cleanup, so order must be established here.
        if (x < 0 || x > max_item ||
            (i > 0 && x <= trans->items[static_cast<std::size_t>(i) - 1])) {
            damaged(start);
        }
    }
    trans->group = head[0];
    trans->time = head[1];
    trans->count = n;
    // The numbers of a file that the run made from kernel input are its
    // own; its reader reported the ids.
    if (!db->conv_done) {
        TaskIds::see(trans->group, trans->time);
    }
    return true;
}

// readFromFile has no return after calling this, so it relies on assocFatal not coming back; a
// negative count would otherwise be used.
void DbIter::damaged(int64_t offset) {
    assocFatal(-2, 8043, input.path().c_str(), std::to_string(offset).c_str());
}

namespace {

// Bytes of one block of kept transactions.
constexpr std::size_t kMemBlockBytes = std::size_t{1} << 20;

// Variable-length numbers: 7 bits a byte, the high bit set on all but the
// last; at most 5 bytes for 32 bits.
inline uint8_t* putNumber(uint8_t* p, uint32_t v) {
    // 300 becomes the bytes 0xAC 0x02: the low 7 bits (0x2C) with the high bit set, then 300 >> 7
    // = 2.
    while (v >= 0x80) {
        *p++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<uint8_t>(v);
    return p;
}

inline uint32_t getNumber(const uint8_t*& p) {
    uint32_t v = *p++;
    if (v < 0x80) {
        return v;
    }
    v &= 0x7f;
    for (int shift = 7;; shift += 7) {
        uint32_t b = *p++;
        v |= (b & 0x7f) << shift;
        if (b < 0x80) {
            return v;
        }
    }
}

// Changes of customer and time, either way, as small numbers.
inline uint32_t change(int32_t from, int32_t to) {
    // Unsigned arithmetic wraps, so the distance between the two extreme int32 values still
    // round-trips.
    uint32_t d = static_cast<uint32_t>(to) - static_cast<uint32_t>(from);
    // The sign moves to the lowest bit so that small steps back stay short: from 10 to 7 gives 5,
    // from 10 to 13 gives 6. applyChange turns 5 back into -3.
    return (d << 1) ^ (0u - (d >> 31));
}

inline int32_t applyChange(int32_t from, uint32_t z) {
    uint32_t d = (z >> 1) ^ (0u - (z & 1));
    return static_cast<int32_t>(static_cast<uint32_t>(from) + d);
}

} // namespace

void DbIter::keep(int32_t raw) {
    const auto n = static_cast<std::size_t>(trans->count);
    // Upper bound for four header numbers and n items at 5 bytes each. Reserving it up front lets
    // putNumber write without bounds checks and keeps a transaction within one block, as
    // readFromMemory expects.
    const std::size_t most = 5 * (4 + n);
    if (kept.blocks.empty() || kept.blocks.back().capacity - kept.blocks.back().size < most) {
        Db::MemBlock block;
        block.capacity = std::max(kMemBlockBytes, most);
        block.data.reset(new uint8_t[block.capacity]);
        kept.blocks.push_back(std::move(block));
    }
    Db::MemBlock& b = kept.blocks.back();
    uint8_t* const start = b.data.get() + b.size;
    uint8_t* p = start;
    // Stored relative to the transaction before, so kept_group and kept_time must start from the
    // same values as mem_group and mem_time in the reading pass.
    p = putNumber(p, change(kept_group, trans->group));
    p = putNumber(p, change(kept_time, trans->time));
    p = putNumber(p, static_cast<uint32_t>(trans->count));
    p = putNumber(p, static_cast<uint32_t>(raw - trans->count));
    uint32_t last = 0;
    const ItemNo* items = trans->items.get();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<uint32_t>(items[i]);
        // Items 3, 7, 12 are stored as 3, 4, 5.
        p = putNumber(p, x - last);
        last = x;
    }
    kept_group = trans->group;
    kept_time = trans->time;
    b.size += static_cast<std::size_t>(p - start);
    kept.bytes += p - start;
    // Counts packed bytes, not block capacity; exactly the budget still fits. Beyond it all blocks
    // are freed and the pass goes on without keeping, since a partial set could not serve a later
    // pass.
    if (kept.bytes > db->mem_budget) {
        keeping = false;
        kept = Db::MemTrans();
    }
}

bool DbIter::readFromMemory() {
    const Db::MemTrans& m = db->mem_trans;
    while (mem_block < m.blocks.size() && mem_pos >= m.blocks[mem_block].size) {
        ++mem_block;
        mem_pos = 0;
    }
    if (mem_block >= m.blocks.size()) {
        return false;
    }
    const uint8_t* start = m.blocks[mem_block].data.get() + mem_pos;
    const uint8_t* p = start;
    mem_group = applyChange(mem_group, getNumber(p));
    mem_time = applyChange(mem_time, getNumber(p));
    const auto n = static_cast<int32_t>(getNumber(p));
    const int32_t raw = n + static_cast<int32_t>(getNumber(p));
    // The transaction grows as it did while the reader appended the items
    // one by one: the memory figures of the passes stay the same.
    if (raw > trans->capacity) {
        int32_t cap = trans->capacity;
        while (cap < raw) {
            // Capacity 64 and 200 raw items give 128, then 256.
            cap = cap < 1 ? 1 : 2 * cap;
        }
        trans->expand(cap);
    }
    uint32_t last = 0;
    ItemNo* items = trans->items.get();
    for (int32_t i = 0; i < n; ++i) {
        last += getNumber(p);
        items[i] = static_cast<ItemNo>(last);
    }
    trans->group = mem_group;
    trans->time = mem_time;
    trans->count = n;
    mem_pos += static_cast<std::size_t>(p - start);
    return true;
}

// Skips transactions without items, so none reaches the cache, the sample or memory; readFromFile,
// in contrast, hands empty records on.
bool DbIter::readFromSource() {
    for (;;) {
        if (dacc->get_trans(*trans) < 0) {
            return false;
        }
        if (trans->count > 0) {
            break;
        }
    }
    // Taken before cleanup removes repeats, because keep stores the difference. Cleanup must come
    // before keep and writeRecord, which need the final ascending items.
    const int32_t raw = trans->count;
    trans->cleanup();
    if (keeping) {
        keep(raw);
    }
    if (cache.isOpen()) {
        writeRecord(cache);
        if (!cache.good()) {
            dropCache();
        }
    }
    return true;
}

void DbIter::endOfData() {
    at_end = true;
    input.close();
    if (keeping) {
        keeping = false;
        kept.complete = true;
        db->mem_trans = std::move(kept);
    }
    if (sample.isOpen()) {
        // Closing can still fail, so sample_done is set after it succeeds; until then sample_db
        // returns null.
        if (!sample.close()) {
            std::remove(db->sample_file->c_str());
            assocFatal(-2, 8060, db->sample_file->c_str(), "1");
        }
        db->sample_done = 1;
    }
    if (cache.isOpen()) {
        if (!cache.close()) {
            dropCache();
        } else {
            // From here on, new passes without kept transactions open the cache as a binary file.
            db->conv_done = 1;
        }
    }
}

// Requires each customer's transactions to be consecutive and their times not to fall. Customers
// 1, 2, 1 fail at the third record, because 1 is already in order_seen; equal times pass. It runs
// before the filter, so transactions dropped later are checked too.
void DbIter::checkOrder() {
    int32_t cust = trans->group;
    int32_t time = trans->time;
    bool bad = false;
    if (!order_started) {
        order_started = true;
        order_seen.insert(cust);
    } else if (cust == order_cust) {
        bad = time < order_time;
    } else {
        bad = !order_seen.insert(cust).second;
    }
    if (bad) {
        assocFatal(-1, 8047, std::to_string(cust).c_str(), std::to_string(time).c_str());
    }
    order_cust = cust;
    order_time = time;
}

void DbIter::takeSample() {
    bool take = false;
    if (cust_sampling) {
        // The count moves when the customer changes, so a customer's consecutive transactions are
        // taken or left together. Testing trans_seen counts the first customer whatever
        // last_sample_cust holds.
        if (trans_seen == 0 || trans->group != last_sample_cust) {
            cust_seen += 1;
            last_sample_cust = trans->group;
        }
        trans_seen += 1;
        take = cust_seen % db->sample_freq == 0;
    } else {
        // Tested before counting: with frequency 3 and a count from 0, the 1st, 4th and 7th
        // transactions are taken, whereas the customer branch counts first and takes the 3rd and
        // 6th customers.
        take = trans_seen % db->sample_freq == 0;
        trans_seen += 1;
    }
    if (!take) {
        return;
    }
    writeRecord(sample);
    if (!sample.good()) {
        sample.close();
        std::remove(db->sample_file->c_str());
        assocFatal(-2, 8060, db->sample_file->c_str(), "1");
    }
}

void DbIter::addAncestors() {
    Transaction& t = *trans;
    if (ftax != nullptr) {
        // Runs backwards because removal and growth both happen at the end: whatever is moved into
        // slot i or appended has been handled already or needs no expansion.
        for (int32_t i = t.count - 1; i >= 0; --i) {
            ItemNo x = t.items[static_cast<std::size_t>(i)];
            if (x < 0 || x >= ftax->nentries || ftax->counts[static_cast<std::size_t>(x)] == 0) {
                t.items[static_cast<std::size_t>(i)] =
                    t.items[static_cast<std::size_t>(t.count) - 1];
                t.count -= 1;
                continue;
            }
            const std::vector<ItemNo>& list = ftax->lists[static_cast<std::size_t>(x)];
            auto k = static_cast<int32_t>(list.size());
            if (t.count + k - 1 > t.capacity) {
                t.expand(t.capacity + k);
            }
            for (int32_t j = 0; j + 1 < k; ++j) {
                t.items[static_cast<std::size_t>(t.count++)] = list[static_cast<std::size_t>(j)];
            }
            // The last list entry takes the item's slot and the others were appended, a net growth
            // of k - 1. The item itself stays only if its list names it, and a nonzero count
            // requires a list that is not empty.
            t.items[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>(k) - 1];
        }
    } else if (const Taxonomy* tax = db->taxonomy()) {
        // Each ancestor is appended once; the transaction is freed of
        // repeats afterwards anyway.
        if (anc_mark.size() != static_cast<std::size_t>(tax->table_size)) {
            anc_mark.assign(static_cast<std::size_t>(tax->table_size), 0);
            anc_stamp = 0;
        }
        if (anc_stamp == INT32_MAX) {
            std::fill(anc_mark.begin(), anc_mark.end(), 0);
            anc_stamp = 0;
        }
        // A new stamp invalidates the marks of earlier transactions without clearing the table for
        // each one.
        ++anc_stamp;
        for (int32_t i = 0; i < t.count; ++i) {
            ItemNo x = t.items[static_cast<std::size_t>(i)];
            if (x >= 0 && x < tax->table_size) {
                anc_mark[static_cast<std::size_t>(x)] = anc_stamp;
            }
        }
        // t.count grows while the loop runs, so appended parents are visited too and their own
        // parents follow. The marks admit each number once, which ends the loop even if parents
        // form a cycle.
        for (int32_t i = 0; i < t.count; ++i) {
            const TaxNode* node = tax->node(t.items[static_cast<std::size_t>(i)]);
            if (node == nullptr) {
                continue;
            }
            for (ItemNo p : node->parents) {
                if (anc_mark[static_cast<std::size_t>(p)] != anc_stamp) {
                    anc_mark[static_cast<std::size_t>(p)] = anc_stamp;
                    t.append(p);
                }
            }
        }
    }
    // Both branches leave items out of order, and the filter and later users expect them ascending
    // without repeats.
    t.cleanup();
}

void DbIter::applyFilter() {
    Transaction& t = *trans;
    int32_t kept = 0;
    for (int32_t i = 0; i < t.count; ++i) {
        ItemNo x = t.items[static_cast<std::size_t>(i)];
        if (filter->isSet(x)) {
            // Compacts in place: kept never passes i, and the ascending order survives, so no
            // second cleanup is needed.
            t.items[static_cast<std::size_t>(kept++)] = x;
        }
    }
    t.count = kept;
}

Transaction* DbIter::operator()() {
    if (at_end) {
        return nullptr;
    }
    for (;;) {
        if (indexed) {
            // Must come before the read, while trans still holds the items whose index entries are
            // to be cleared.
            trans->reset_index();
        }
        bool got = from_mem ? readFromMemory() : from_file ? readFromFile() : readFromSource();
        if (!got) {
            endOfData();
            return nullptr;
        }
        if (db->order_check) {
            checkOrder();
        }
        if (sample.isOpen()) {
            takeSample();
        }
        if (filter == nullptr && !db->has_taxonomy) {
            if (indexed) {
                trans->set_index();
            }
            return trans.get();
        }
        // Counted before ancestors and filter, also for transactions dropped below;
        // DbCustIter::trans_len divides kept_items by raw_trans. Five records that keep 4 items in
        // all give 4 / 5.
        raw_items += trans->count;
        raw_trans += 1;
        if (db->has_taxonomy) {
            addAncestors();
        }
        if (filter != nullptr) {
            applyFilter();
        }
        kept_items += trans->count;
        // A transaction left without items is skipped and the loop reads on; without filter and
        // taxonomy an empty record was returned above.
        if (trans->count > 0) {
            if (indexed) {
                trans->set_index();
            }
            return trans.get();
        }
    }
}
