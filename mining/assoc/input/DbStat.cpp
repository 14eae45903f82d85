// The statistics pass over the transaction database and the statistics
// section of the result file.
#include "mining/assoc/input/DbStat.h"

#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbIter.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/parallel/ParAlg.h"

#include <algorithm>
#include <ostream>

// The constructor drains one DbIter and gathers the totals, the item counts and, if asked, the
// pair buckets, growing the item arrays when a larger item number arrives. It then derives the
// averages and, in a run with one task, trims the arrays. In customer mode item_count counts
// customers and item_trans_count transactions; otherwise item_count counts transactions.
// calc_nlarge has to run before display, since nlarge starts at -1. mem_used is shared by all
// instances, and each gives back its own charge when destroyed.
int64_t DbStat::mem_used = 0;

namespace {
constexpr int64_t kEntryBytes = static_cast<int64_t>(sizeof(Count));
// No customer has counted the item yet; binary input may number customers
// from 0.
constexpr int32_t kNoCustomer = INT32_MIN;
} // namespace

void DbStat::resizeArrays(int32_t slots) {
    int arrays = by_customer ? 3 : 1;
    // The difference is taken while nitem_slots still holds the old length, and is negative when
    // trimming. Going from 1024 to 6024 slots charges 5000 more entries per array.
    int64_t delta = kEntryBytes * arrays * (static_cast<int64_t>(slots) - nitem_slots);
    item_count.resize(static_cast<std::size_t>(slots), 0);
    if (by_customer) {
        item_trans_count.resize(static_cast<std::size_t>(slots), 0);
        item_last_cust.resize(static_cast<std::size_t>(slots), kNoCustomer);
    }
    nitem_slots = slots;
    mem_used += delta;
    charged_ += delta;
}

DbStat::DbStat(Db& db, bool byCustomer, int32_t pairHashSize) : by_customer(byCustomer ? 1 : 0) {
    item_count.assign(static_cast<std::size_t>(nitem_slots), 0);
    if (by_customer) {
        item_trans_count.assign(static_cast<std::size_t>(nitem_slots), 0);
        item_last_cust.assign(static_cast<std::size_t>(nitem_slots), kNoCustomer);
    }
    charged_ = kEntryBytes * (by_customer ? 3 : 1) * nitem_slots;
    if (pairHashSize > 0) {
        hash_size = 1;
        // A power of two lets a mask replace the remainder: 1000 becomes 1024. The stop at 1 << 30
        // keeps the shift within int32_t.
        while (hash_size < pairHashSize && hash_size < (1 << 30)) {
            hash_size <<= 1;
        }
        hash_counts.assign(static_cast<std::size_t>(hash_size), 0);
        charged_ += kEntryBytes * hash_size;
    }
    mem_used += charged_;

    Count itemTotal = 0;
    Count run = 0;
    int32_t prevCust = -1;
    bool first = true;
    DbIter iter(db, nullptr, 0, nullptr, by_customer != 0);
    while (Transaction* t = iter()) {
        min_time = std::min(min_time, t->time);
        max_time = std::max(max_time, t->time);
        ntrans += 1;
        itemTotal += t->count;
        max_trans_size = std::max(max_trans_size, t->count);
        // Customers are counted as runs of equal group, so the transactions of one customer must
        // be adjacent. The first flag opens a run whatever number the first customer has, even -1.
        if (first || t->group != prevCust) {
            ncust += 1;
            max_cust_size = std::max(max_cust_size, run);
            run = 1;
        } else {
            run += 1;
        }
        first = false;
        prevCust = t->group;
        // An empty transaction has been counted above, but it has no last item to look at.
        if (t->count == 0) {
            continue;
        }
        // Items ascend, so the last one decides whether the arrays are long enough.
        ItemNo largest = t->last();
        if (largest >= nitem_slots) {
            // Adding the item number to the old length at least doubles the arrays below the cap,
            // which keeps regrowth rare: item 5000 turns 1024 slots into 6024. The sum is formed
            // in 64 bits because it can exceed int32_t.
            resizeArrays(static_cast<int32_t>(
                std::min<int64_t>(static_cast<int64_t>(nitem_slots) + largest, INT32_MAX)));
        }
        for (int32_t i = 0; i < t->count; ++i) {
            auto x = static_cast<std::size_t>(t->items[static_cast<std::size_t>(i)]);
            if (!by_customer) {
                item_count[x] += 1;
            } else {
                item_trans_count[x] += 1;
                // Remembering the last customer per item counts a customer once, however many of
                // its transactions hold the item.
                if (item_last_cust[x] != t->group) {
                    item_count[x] += 1;
                    item_last_cust[x] = t->group;
                }
            }
        }
        if (hash_size > 0) {
            uint32_t mask = static_cast<uint32_t>(hash_size) - 1;
            for (int32_t i = 0; i < t->count; ++i) {
                // The smaller item is the shifted one, as in hash_count; both must compute the
                // same bucket. With 1024 buckets, (1, 2) gives 1026 & 1023 = 2. The unsigned type
                // makes high bits drop off harmlessly.
                uint32_t a = static_cast<uint32_t>(t->items[static_cast<std::size_t>(i)]) << 10;
                for (int32_t j = i + 1; j < t->count; ++j) {
                    uint32_t b = static_cast<uint32_t>(t->items[static_cast<std::size_t>(j)]);
                    hash_counts[(a ^ b) & mask] += 1;
                }
            }
        }
    }
    // The loop closes a run only when the next customer begins, so the last run is compared here.
    max_cust_size = std::max(max_cust_size, run);
    ncust_total = ncust;
    ntrans_total = ntrans;
    avg_cust_size = ncust == 0 ? 1.0 : static_cast<double>(ntrans) / static_cast<double>(ncust);
    avg_trans_size =
        ntrans == 0 ? 1.0 : static_cast<double>(itemTotal) / static_cast<double>(ntrans);
    double r = iter.raw_trans == 0
                   ? 0.0
                   : static_cast<double>(iter.raw_items) / static_cast<double>(iter.raw_trans);
    // This pass has no filter, so raw counts exist only when the database has a taxonomy;
    // otherwise the plain average stands in.
    avg_raw_trans_size = r > 0.0 ? r : avg_trans_size;
    // With several tasks the counts are merged first, and trimmed after.
    if (ParAlg::_gsize <= 1) {
        trim();
    }
}

DbStat::~DbStat() {
    mem_used -= charged_;
}

void DbStat::trim() {
    int32_t slots = nitem_slots;
    // Only the tail is cut. Unused numbers in between keep their slots, because the item number is
    // the index.
    while (slots > 0 && item_count[static_cast<std::size_t>(slots) - 1] == 0) {
        --slots;
    }
    nitems = 0;
    for (int32_t x = 0; x < slots; ++x) {
        nitems += item_count[static_cast<std::size_t>(x)] > 0 ? 1 : 0;
    }
    resizeArrays(slots);
    // Shrinking a vector with resize keeps its capacity, so the memory is asked back separately.
    item_count.shrink_to_fit();
    item_trans_count.shrink_to_fit();
    item_last_cust.shrink_to_fit();
}

void DbStat::calc_nlarge(Count minsup) {
    nlarge = 0;
    for (int32_t x = 0; x < nitem_slots; ++x) {
        // A minsup of 0 also counts unused item numbers, so nlarge can then exceed nitems.
        nlarge += item_count[static_cast<std::size_t>(x)] >= minsup ? 1 : 0;
    }
}

// Needs a pair hash size above 0 at construction, as there are no buckets otherwise. Pairs can
// share a bucket, so the result may exceed the number of transactions holding the pair but is
// never below it.
Count DbStat::hash_count(ItemNo a, ItemNo b) const {
    uint32_t mask = static_cast<uint32_t>(hash_size) - 1;
    return hash_counts[((static_cast<uint32_t>(a) << 10) ^ static_cast<uint32_t>(b)) & mask];
}

void DbStat::display() const {
    std::ostream& out = *output_stream;
    // The customer lines appear only if some customer has more than one transaction.
    if (max_cust_size > 1) {
        out << "Number of Customers = " << ncust << "\n";
    }
    out << "Number of Transactions = " << ntrans << "\n";
    out << "Number of Items = " << nitems << " (" << nlarge << " large)"
        << "\n";
    out << "Items per Transaction : Maximum = " << max_trans_size
        << ", Average = " << avg_raw_trans_size << "\n";
    if (max_cust_size > 1) {
        out << "Transactions per Customer : Maximum = " << max_cust_size
            << ", Average = " << avg_cust_size << "\n";
    }
    if (min_time > 10) {
        out << "/"
            << "* Min. Time = " << min_time << "; Max. Time = " << max_time << " */"
            << "\n";
    }
    out << "\n";
    checkOutputStream();
}
