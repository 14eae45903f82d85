// The second pass of large-itemset mining: every pair of large items is
// counted in a triangular table indexed by the items' positions among the
// large items, in batches of rows that fit into the free memory (one scan
// of the data per batch); the item-selection variant counts only pairs with
// a selected item, and the hash-filter variant admits only the pairs whose
// pair-hash count reaches the minimum support.
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/PassLoop.h"

#include "mining/assoc/input/DbIter.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/XString.h"
#include "mining/assoc/parallel/ParCount.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/WorkingMem.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// A pair counter takes 4 bytes, 8 with the customer table.
using Counter = int32_t;
// Starting mark of the customer table. A zero would match a customer numbered 0, whose first pair
// would then go uncounted.
constexpr int32_t kNoCustomer = INT32_MIN;

// Charges a numbering or row-pointer array to Apriori::mem_used for its
// lifetime.
template <class T> class Charged {
public:
    // Charges for n elements, while the destructor discharges for the size v has by then. Code
    // that assigns to v must therefore keep its length, or mem_used drifts.
    explicit Charged(std::size_t n, T init = T()) : v(n, init) {
        Apriori::mem_used += static_cast<int64_t>(sizeof(T) * n);
    }
    ~Charged() { Apriori::mem_used -= static_cast<int64_t>(sizeof(T) * v.size()); }
    // A copy would discharge bytes that were never charged.
    Charged(const Charged&) = delete;
    Charged& operator=(const Charged&) = delete;
    T& operator[](std::size_t i) { return v[i]; }
    const T& operator[](std::size_t i) const { return v[i]; }
    std::vector<T> v;
};

std::size_t at(long i) {
    return static_cast<std::size_t>(i);
}

// A further batch counts pairs again, so its row gets length 2 like the one before. From here on,
// whatever is indexed by npasses goes to the new row.
void nextBatchRow(AprioriStat& astat) {
    astat.inc_npasses(1);
    astat.len[at(astat.npasses)] = 2;
}

// Rows per batch: what the free memory holds of rows of rowLength counters.
long batchEnd(long start, long limit, long rowLength, unsigned char custSupport, WorkingMem* mem) {
    // The caller passes the length of the first row of the batch. Later rows are shorter, so the
    // estimate errs on the side of too few rows.
    int64_t perRow = static_cast<int64_t>(rowLength) * (custSupport ? 8 : 4);
    // Without a WorkingMem the free memory counts as 0, no row fits, and the caller ends in
    // noRowFits.
    int64_t free = mem != nullptr ? mem->freeMem() : 0;
    int64_t rows = perRow > 0 ? free / perRow : 0;
    if (free < 0) {
        rows = -1;
    }
    // The end is exclusive. With 1000 bytes free, start 1 and rows of 100 counters, a row takes
    // 400 bytes and the batch ends at 3, holding rows 1 and 2. With the customer table a row takes
    // 800 bytes and the batch ends at 2.
    int64_t end = static_cast<int64_t>(start) + rows;
    return end > limit ? limit : static_cast<long>(end);
}

[[noreturn]] void noRowFits() {
    assocFatal(-1, 8010);
}

// Counts one pair: once per customer with the customer table.
inline void bump(Counter* row, Counter* custRow, long slot, int32_t cust) {
    if (custRow == nullptr) {
        row[slot] += 1;
    } else if (custRow[slot] != cust) {
        row[slot] += 1;
        // Only the last customer is remembered per pair, so the transactions of one customer must
        // come one after another. Customers 4, 4, 7 count as 2, but 4, 7, 4 would count as 3.
        custRow[slot] = cust;
    }
}

// Transactions of a scan and their average length.
class Scan {
public:
    Scan(Db& db, const FlatTax* ftax, const BitMap* filter, long total)
        : iter(db, ftax, 0, filter, false), total_(total) {}
    Transaction* next() {
        Transaction* t = iter();
        if (t != nullptr) {
            ++done_;
            items_ += t->count;
            AprioriStat::scanProgress(done_, total_);
        }
        return t;
    }
    // Covers the transactions delivered so far, so it is the average of the scan only after next()
    // has returned null.
    double average() const {
        return done_ == 0 ? 0.0 : static_cast<double>(items_) / static_cast<double>(done_);
    }

private:
    DbIter iter;
    long total_;
    long done_ = 0;
    Count items_ = 0;
};

} // namespace

HashTree* Apriori::mk_second_pass(Db& db, DbStat& stats, AprioriStat& astat, PatternPar& par,
                                  WorkingMem* mem, HashTree* neg, const FlatTax* ftax,
                                  const BitMap* filter) {
    const Count minsup = par.minSupCount;
    const BitMap* excl = passloop::excluded(par);
    Charged<long> dense(at(stats.nitem_slots), 0);
    // Slot 0 is a dummy, which frees position 0 to mean "not large" in dense. Large items 3, 7 and
    // 9 get the positions 1, 2 and 3, and N becomes 4. Positions rise with the item numbers, which
    // the counting loop relies on.
    std::vector<ItemNo> inverse(1, 0);
    // Item 0 is never large (the first pass starts at item 1).
    for (ItemNo x = 1; x < stats.nitem_slots; ++x) {
        if (stats.item_count[at(x)] >= minsup && !(excl != nullptr && excl->isSet(x))) {
            inverse.push_back(x);
            dense[at(x)] = static_cast<long>(inverse.size()) - 1;
        }
    }
    Charged<ItemNo> items(inverse.size());
    // Replaces the contents with a vector of the same length, as the accounting of Charged
    // requires.
    items.v = inverse;
    const long N = static_cast<long>(inverse.size());
    // A null entry means that the row is not in the current batch.
    Charged<Counter*> rows(at(N), nullptr);
    // Empty without customer support, so each access has to test par.custSupport first.
    Charged<Counter*> custRows(par.custSupport ? at(N) : 0, nullptr);
    HashTree* large = new_cHashTree(stats);
    if (N <= 1) {
        return large;
    }
    long start = 1;
    long end = 1;
    bool first = true;
    do {
        if (!first) {
            nextBatchRow(astat);
        }
        first = false;
        end = batchEnd(start, N, N - start, par.custSupport, mem);
        // An empty batch would leave start where it is and repeat the loop forever.
        if (end <= start) {
            noRowFits();
        }
        std::size_t cells = 0;
        for (long i = start; i < end; ++i) {
            // Row i is indexed by j - i for the later positions j up to N - 1; its slot 0 stays
            // unused. With N = 4 the rows have 3, 2 and 1 cells, 6 in all for 3 pairs.
            cells += at(N - i);
        }
        std::vector<Counter> block(cells, 0);
        std::vector<Counter> custBlock(par.custSupport ? cells : 0, kNoCustomer);
        std::size_t offset = 0;
        for (long i = start; i < end; ++i) {
            // The row pointers lead into block, which must not be resized while they are in use.
            rows[at(i)] = block.data() + offset;
            if (par.custSupport) {
                custRows[at(i)] = custBlock.data() + offset;
            }
            offset += at(N - i);
        }
        Scan scan(db, ftax, filter, static_cast<long>(stats.ntrans));
        while (Transaction* t = scan.next()) {
            for (int32_t p = 0; p < t->count; ++p) {
                ItemNo a = t->items[at(p)];
                long i = a >= 0 && a < stats.nitem_slots ? dense[at(a)] : 0;
                // Skips items that are not large as well as large ones whose row belongs to
                // another batch; those are counted in the scan of that batch.
                if (i == 0 || rows[at(i)] == nullptr) {
                    continue;
                }
                Counter* row = rows[at(i)];
                Counter* custRow = par.custSupport ? custRows[at(i)] : nullptr;
                // Starting after p needs the items of a transaction in ascending order. Then j is
                // greater than i, the slot j - i is positive, and each pair is met from its
                // smaller item only.
                for (int32_t q = p + 1; q < t->count; ++q) {
                    ItemNo b = t->items[at(q)];
                    long j = b >= 0 && b < stats.nitem_slots ? dense[at(b)] : 0;
                    if (j != 0) {
                        bump(row, custRow, j - i, t->group);
                    }
                }
            }
        }
        astat.trans_len[at(astat.npasses)] = scan.average();
        // Runs before any count is compared with minsup. The rows lie in one block, so a single
        // call covers the batch, and its number of cells has to fit into int32_t.
        ParCount::exchangeCounts(block.data(), static_cast<int32_t>(block.size()));
        auto r = at(astat.npasses);
        for (long i = start; i < end; ++i) {
            for (long j = i + 1; j < N; ++j) {
                Count c = rows[at(i)][at(j - i)];
                astat.ncand[r] += 1;
                astat.cand_sup[r] += c;
                ItemNo pair[2] = {items[at(i)], items[at(j)]};
                if (c >= minsup) {
                    // No search for a duplicate is needed, since a pair has exactly one cell in
                    // exactly one batch. The items are already in ascending order.
                    large->add(new XString(2, pair, c));
                    astat.nfreq[r] += 1;
                    astat.freq_sup[r] += c;
                } else if (neg != nullptr) {
                    // The support expected if the two items were independent, rounded down. The
                    // product of two large counts is formed in 128 bits so that it cannot
                    // overflow. Counts of 4000 and 5000 in 10000 transactions give 2000; with
                    // minsup 500 a pair counted 300 times falls short by 1700 and is negative.
                    __int128 product = static_cast<__int128>(stats.count_of(pair[0])) *
                                       static_cast<__int128>(stats.count_of(pair[1]));
                    Count expected =
                        stats.ntrans > 0 ? static_cast<Count>(product / stats.ntrans) : 0;
                    if (expected - c >= minsup) {
                        neg->add(new XString(2, pair, c));
                        astat.nneg[r] += 1;
                        astat.neg_sup[r] += c;
                    }
                }
            }
        }
        // The block is freed at the end of this round. Without the reset, the null test in the
        // next scan would let these rows through, and their counters would be written into freed
        // memory.
        for (long i = start; i < end; ++i) {
            rows[at(i)] = nullptr;
            if (par.custSupport) {
                custRows[at(i)] = nullptr;
            }
        }
        start = end;
    } while (end < N);
    return large;
}

HashTree* Apriori::mk_second_pass_item_constraint(Db& db, DbStat& stats, AprioriStat& astat,
                                                  PatternPar& par, WorkingMem* mem,
                                                  const FlatTax* ftax, const BitMap* filter) {
    const Count minsup = par.minSupCount;
    const BitMap* sel = par.itemSelection.get();
    // Positions among the selected and among the unselected large items,
    // each from 1; 0 for an item that is not large.
    Charged<long> denseSel(at(stats.nitem_slots), 0);
    Charged<long> denseUnsel(at(stats.nitem_slots), 0);
    std::vector<ItemNo> itemsSel(1, 0);
    std::vector<ItemNo> itemsUnsel(1, 0);
    for (ItemNo x = 1; x < stats.nitem_slots; ++x) {
        if (stats.item_count[at(x)] < minsup) {
            continue;
        }
        // Without a selection all large items count as unselected, nSel is 0, and the function
        // returns an empty tree without a scan.
        if (sel != nullptr && sel->isSet(x)) {
            itemsSel.push_back(x);
            denseSel[at(x)] = static_cast<long>(itemsSel.size()) - 1;
        } else {
            itemsUnsel.push_back(x);
            denseUnsel[at(x)] = static_cast<long>(itemsUnsel.size()) - 1;
        }
    }
    Charged<ItemNo> invSel(itemsSel.size());
    invSel.v = itemsSel;
    Charged<ItemNo> invUnsel(itemsUnsel.size());
    invUnsel.v = itemsUnsel;
    // These leave out the dummy slot 0, unlike N in mk_second_pass, so the last selected row is
    // nSel itself.
    const long nSel = static_cast<long>(itemsSel.size()) - 1;
    const long nUnsel = static_cast<long>(itemsUnsel.size()) - 1;
    // Row s (1..nSel): nUnsel counters for the unselected items, then one
    // for each selected item numbered after s.
    auto rowLength = [nSel, nUnsel](long s) { return nUnsel + nSel - s; };
    Charged<Counter*> rows(at(nSel + 1), nullptr);
    Charged<Counter*> custRows(par.custSupport ? at(nSel + 1) : 0, nullptr);
    HashTree* large = new_cHashTree(stats);
    if (nSel < 1) {
        return large;
    }
    long start = 1;
    long end = 1;
    bool first = true;
    do {
        if (!first) {
            nextBatchRow(astat);
        }
        first = false;
        // The limit is exclusive, hence nSel + 1. The length passed is one more than that of row
        // start, which keeps it above 0 even for a lone selected item without unselected ones.
        end = batchEnd(start, nSel + 1, nUnsel + nSel - start + 1, par.custSupport, mem);
        if (end <= start) {
            noRowFits();
        }
        std::size_t cells = 0;
        for (long s = start; s < end; ++s) {
            cells += at(rowLength(s));
        }
        std::vector<Counter> block(cells, 0);
        std::vector<Counter> custBlock(par.custSupport ? cells : 0, kNoCustomer);
        std::size_t offset = 0;
        for (long s = start; s < end; ++s) {
            rows[at(s)] = block.data() + offset;
            if (par.custSupport) {
                custRows[at(s)] = custBlock.data() + offset;
            }
            offset += at(rowLength(s));
        }
        Scan scan(db, ftax, filter, static_cast<long>(stats.ntrans));
        while (Transaction* t = scan.next()) {
            for (int32_t p = 0; p < t->count; ++p) {
                ItemNo a = t->items[at(p)];
                long s = a >= 0 && a < stats.nitem_slots ? denseSel[at(a)] : 0;
                if (s == 0 || rows[at(s)] == nullptr) {
                    continue;
                }
                Counter* row = rows[at(s)];
                Counter* custRow = par.custSupport ? custRows[at(s)] : nullptr;
                // Looks at the whole transaction, because an unselected partner may stand before
                // or after the selected item.
                for (int32_t q = 0; q < t->count; ++q) {
                    ItemNo b = t->items[at(q)];
                    if (q == p || b < 0 || b >= stats.nitem_slots) {
                        continue;
                    }
                    // A pair of two selected items is counted only from the one with the lower
                    // position. Seen from the other side, denseUnsel is 0 for a selected item, so
                    // the second branch skips it too.
                    if (long u = denseSel[at(b)]; u > s) {
                        bump(row, custRow, nUnsel + (u - s - 1), t->group);
                    } else if (long v = denseUnsel[at(b)]; v != 0) {
                        bump(row, custRow, v - 1, t->group);
                    }
                }
            }
        }
        astat.trans_len[at(astat.npasses)] = scan.average();
        ParCount::exchangeCounts(block.data(), static_cast<int32_t>(block.size()));
        auto r = at(astat.npasses);
        for (long s = start; s < end; ++s) {
            for (long slot = 0; slot < rowLength(s); ++slot) {
                Count c = rows[at(s)][at(slot)];
                astat.ncand[r] += 1;
                astat.cand_sup[r] += c;
                if (c < minsup) {
                    continue;
                }
                ItemNo a = invSel[at(s)];
                // Turns a slot back into an item, the reverse of the indexing in the scan. With
                // nUnsel = 3 and s = 1, slot 0 is the unselected item 1 and slot 3 the selected
                // item 2.
                ItemNo b =
                    slot < nUnsel ? invUnsel[at(slot + 1)] : invSel[at(s + 1 + (slot - nUnsel))];
                // The selected item can be the larger one, so the pair is put into ascending order
                // first.
                ItemNo pair[2] = {a < b ? a : b, a < b ? b : a};
                large->add(new XString(2, pair, c));
                astat.nfreq[r] += 1;
                astat.freq_sup[r] += c;
            }
        }
        // Drops the pointers before block goes out of scope, for the same reason as in
        // mk_second_pass.
        for (long s = start; s < end; ++s) {
            rows[at(s)] = nullptr;
            if (par.custSupport) {
                custRows[at(s)] = nullptr;
            }
        }
        start = end;
    } while (end <= nSel);
    return large;
}

HashTree* Apriori::hashfilter_second_pass(Db& db, DbStat& stats, AprioriStat& astat,
                                          PatternPar& par, WorkingMem* mem, const FlatTax* ftax) {
    const Count minsup = par.minSupCount;
    HashTree* L2 = new_cHashTree(stats);
    std::unique_ptr<HashTree> C(new_HashTree(stats));
    const BitMap* excl = passloop::excluded(par);
    std::vector<ItemNo> largeItems;
    for (ItemNo x = 1; x < stats.nitem_slots; ++x) {
        if (stats.item_count[at(x)] >= minsup && !(excl != nullptr && excl->isSet(x))) {
            largeItems.push_back(x);
        }
    }
    // Counts and empties the candidate tree. The order is fixed: consolidate needs the exchanged
    // counts, the tree is freed before the memory figure is taken, and the new row is opened last
    // so that all figures land in the row of the batch just counted.
    auto flush = [&](bool openRow) {
        astat.ncand[at(astat.npasses)] += C->size();
        count_cand(db, *C, stats, astat, par.custSupport, ftax, nullptr);
        ParCount::exchangeCounts(*C);
        consolidate(*C, *L2, astat, minsup);
        C.reset();
        astat.memory[at(astat.npasses)] = WorkingMem::memInUse();
        if (openRow) {
            C.reset(new_HashTree(stats));
            nextBatchRow(astat);
        }
    };
    for (std::size_t a = 0; a < largeItems.size(); ++a) {
        for (std::size_t b = a + 1; b < largeItems.size(); ++b) {
            // The hash count only decides which pairs become candidates. Their support starts at 0
            // and comes from the scan in flush, after which consolidate applies minsup again.
            if (stats.hash_count(largeItems[a], largeItems[b]) >= minsup) {
                ItemNo pair[2] = {largeItems[a], largeItems[b]};
                C->add(new String(2, pair, 0));
            }
        }
        // Checked once per first item, so the tree can still grow by all partners of one item
        // before it is emptied. Without a WorkingMem all candidates stay in one tree and are
        // counted in a single scan.
        if (mem != nullptr && mem->freeMem() < 0) {
            flush(true);
        }
    }
    // Counts what is left and opens no further row. It scans the data even if the last early flush
    // left nothing behind.
    flush(false);
    return L2;
}
