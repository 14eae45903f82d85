// The pass machinery of large-itemset mining: tree factories, the first
// pass, item filters, counting a candidate tree over the data,
// consolidation into the large-itemset trees (and the negative ones),
// taxonomy pruning and the extra passes of item constraints.
#include "mining/assoc/passes/Apriori.h"

#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbIter.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/XString.h"
#include "mining/assoc/parallel/ParCount.h"
#include "mining/assoc/passes/AprioriStat.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

// Counts candidate itemsets over the transactions and gathers those that reach minsup in trees of
// large itemsets. A caller fills a candidate HashTree, count_cand scans the Db once for its
// supports, and a consolidate variant then sorts the candidates, so counting has to come first.
// create_filter and the FlatTax helpers derive from a tree which items a later scan still needs.
// Statistics go to the AprioriStat row that npasses names at the time of the call. The extra
// passes build and count candidates of their own but return them unsorted.
int64_t Apriori::mem_used = 0;

namespace {

long row(const AprioriStat& a) {
    return a.npasses;
}

// Drops a position outside the map, negative ones included. The test runs on the long value, so
// the cast to int32_t cannot wrap a large number into the valid range.
void setBit(BitMap& m, long i) {
    if (i >= 0 && i < m.nbits) {
        m.set(static_cast<int32_t>(i));
    }
}

} // namespace

// The constant 5 keeps the first argument positive for tiny or empty data: an average of 10 items
// gives 25, an average of 0 gives 5. The caller owns the tree.
HashTree* new_cHashTree(const DbStat& stats) {
    return new HashTree(static_cast<long>(2.0 * stats.avg_trans_size) + 5,
                        std::min<long>(stats.nlarge, 1024));
}

HashTree* new_HashTree(const DbStat& stats) {
    return new HashTree(static_cast<long>(0.25 * stats.avg_trans_size) + 5,
                        std::min<long>(2L * stats.nlarge, 2048));
}

// k divides and so must not be 0. With 10 items per transaction, 4 transactions per customer and k
// = 2, seq gives 40 / 4 + 5 = 15, while the plain case gives 10 / 2 + 5 = 10.
HashTree* new_HashTree(const DbStat& stats, long k, unsigned char seq) {
    long cap = seq ? static_cast<long>(stats.avg_cust_size * stats.avg_trans_size /
                                       (2.0 * static_cast<double>(k))) +
                         5
                   : static_cast<long>(stats.avg_trans_size / static_cast<double>(k)) + 5;
    return new HashTree(cap, std::min<long>(2L * stats.nlarge, 2048));
}

void add(HashTree& to, HashTree& from) {
    HashTreeIter it(from);
    while (String* s = it()) {
        to.add(s);
    }
}

// Needs no scan, since the item counts already stand in stats. Item 0 is never looked at, and an
// excluded item adds nothing to cand_sup either. The caller owns the returned tree, which is empty
// when no item reaches minsup.
HashTree* Apriori::mk_first_pass(DbStat& stats, AprioriStat& astat, Count minsup,
                                 const BitMap* excluded) {
    HashTree* large = new_cHashTree(stats);
    long r = row(astat);
    for (ItemNo i = 1; i < stats.nitem_slots; ++i) {
        if (excluded != nullptr && excluded->isSet(i)) {
            continue;
        }
        Count c = stats.item_count[static_cast<std::size_t>(i)];
        astat.cand_sup[static_cast<std::size_t>(r)] += c;
        if (c >= minsup) {
            // The string lives on the stack for one round of the loop, which is why it goes in
            // through addFrequent by reference and not through add, which takes a pointer.
            String one(1, &i, c);
            large->addFrequent(one);
            astat.freq_sup[static_cast<std::size_t>(r)] += c;
        }
    }
    astat.nfreq[static_cast<std::size_t>(r)] += large->size();
    astat.trans_len[static_cast<std::size_t>(r)] = stats.avg_trans_size;
    return large;
}

// Sets the bit of each item that occurs in at least one itemset of the tree; items outside 0..n-1
// are left out by setBit. An empty tree gives a map without bits. The caller owns the map.
BitMap* create_filter(long n, const HashTree* tree) {
    auto* filter = new BitMap(static_cast<int32_t>(n));
    HashTreeIter it(*tree);
    while (String* s = it()) {
        for (int32_t i = 0; i < s->count; ++i) {
            setBit(*filter, s->items[static_cast<std::size_t>(i)]);
        }
    }
    return filter;
}

// Gives the share of all item occurrences that belongs to items still in the tree. With 100
// transactions of 10 items on average and kept items counted 250 times, it is 250 / 100 / 10 =
// 0.25. The divisor counts transactions, so by_customer data has to take the per-transaction
// counts. ntrans and avg_trans_size must not be 0.
double filter_ratio(const DbStat& stats, const HashTree* tree) {
    std::unique_ptr<BitMap> filter(create_filter(stats.nitem_slots, tree));
    double sum = 0.0;
    for (int32_t i = 0; i < stats.nitem_slots; ++i) {
        if (filter->isSet(i)) {
            sum += static_cast<double>(stats.by_customer
                                           ? stats.item_trans_count[static_cast<std::size_t>(i)]
                                           : stats.item_count[static_cast<std::size_t>(i)]);
        }
    }
    return sum / static_cast<double>(stats.ntrans) / stats.avg_trans_size;
}

FlatTax* create_ftax(const Taxonomy* tax, const HashTree* tree, long n) {
    // The filter dies when the function returns, so the FlatTax may use it during construction
    // only. tax is dereferenced and must not be null.
    std::unique_ptr<BitMap> filter(create_filter(n, tree));
    return new FlatTax(*tax, filter.get());
}

void prune_ftax(FlatTax*& ftax, const Taxonomy* tax, const HashTree* tree, long n) {
    // The old FlatTax goes before the new one is built, which keeps the two from taking memory
    // together. A null ftax is fine here, but other pointers to the old object dangle afterwards.
    delete ftax;
    ftax = create_ftax(tax, tree, n);
}

void Apriori::count_cand(Db& db, HashTree& cand, DbStat& stats, AprioriStat& astat,
                         unsigned char custSupport, const FlatTax* ftax, const BitMap* filter) {
    if (custSupport) {
        // The customer mark of a new candidate must not equal any customer
        // number; binary input may number customers from 0.
        HashTreeIter it(cand);
        while (String* s = it()) {
            s->group = INT32_MIN;
        }
    }
    // The averages below are taken over the transactions as this iterator delivers them, with ftax
    // and filter handed to it, and not over the raw data.
    DbIter iter(db, ftax, stats.nitem_slots, filter, false);
    long done = 0;
    Count items = 0;
    long total = static_cast<long>(stats.ntrans);
    while (Transaction* t = iter()) {
        cand.incr_substr(*t, custSupport);
        items += t->count;
        ++done;
        AprioriStat::scanProgress(done, total);
    }
    long r = row(astat);
    // Both values are assigned, not added: a second count in the same row replaces the first. The
    // test on done avoids 0 / 0 when the scan delivers nothing.
    astat.trans_len[static_cast<std::size_t>(r)] =
        done == 0 ? 0.0 : static_cast<double>(items) / static_cast<double>(done);
    astat.hits[static_cast<std::size_t>(r)] = cand.ntests;
}

void Apriori::consolidate(HashTree& cand, HashTree& large, AprioriStat& astat, Count minsup) {
    auto r = static_cast<std::size_t>(row(astat));
    HashTreeIter it(cand);
    while (String* c = it()) {
        astat.cand_sup[r] += c->support;
        astat.ncand[r] += 1;
        if (c->support >= minsup) {
            // Takes the candidate out of the tree being walked, so the iterator has to cope with
            // losing its current string. The unique_ptr frees it after addFrequent or when it is a
            // duplicate; candidates below minsup stay in cand for its owner.
            std::unique_ptr<String> moved(cand.rm_str(c));
            // Batches of one length that item constraints split can meet a
            // candidate twice; it is kept once.
            if (large.get_str(moved.get()) == nullptr) {
                large.addFrequent(*moved);
                astat.nfreq[r] += 1;
                astat.freq_sup[r] += moved->support;
            }
        }
    }
}

namespace {

// Large candidates into the tree of their length, negative ones into the
// negative tree of theirs; counters per length when by is given.
struct LengthCounters {
    // Each vector starts with n zeros, so the callback can simply add. Slot 0 stands for the
    // shortest length of the batch.
    explicit LengthCounters(long n)
        : ncand(n), candSup(n), nfreq(n), freqSup(n), nneg(n), negSup(n) {}
    std::vector<long> ncand, candSup, nfreq, freqSup, nneg, negSup;
};

void sortOut(HashTree& cand, HashTree** large, HashTree** neg, Count minsup, HashTree* extra,
             const std::function<void(const String&, int kind)>& counted) {
    // Calls counted with kind 0 for every candidate, then with 1 if it was added as large or 2 if
    // it was added as negative. Nothing leaves cand, because cand may also be the extra tree that
    // est_support reads for later candidates. The large and neg arrays need a tree at each
    // candidate length that reaches them.
    HashTreeIter it(cand);
    while (String* c = it()) {
        counted(*c, 0);
        if (c->support >= minsup) {
            if (large[c->count]->get_str(c) == nullptr) {
                large[c->count]->addFrequent(*c);
                counted(*c, 1);
            }
        } else if (neg != nullptr) {
            Count lo = 0;
            Count hi = 0;
            c->est_support(large, lo, hi, extra);
            // A candidate is negative when it falls short of the upper estimate by at least
            // minsup. With minsup 20 and support 12, hi = 50 gives 38 and is kept, while hi = 30
            // gives 18 and is not.
            if (hi - c->support >= minsup && neg[c->count]->get_str(c) == nullptr) {
                neg[c->count]->addFrequent(*c);
                counted(*c, 2);
            }
        }
    }
}

} // namespace

void Apriori::consolidate(HashTree& cand, HashTree** large, HashTree** neg, AprioriStat& astat,
                          Count minsup) {
    // All candidates are booked in this one row whatever their length; consolidate_multiple keeps
    // the lengths apart instead.
    auto r = static_cast<std::size_t>(row(astat));
    sortOut(cand, large, neg, minsup, nullptr, [&astat, r](const String& c, int kind) {
        if (kind == 0) {
            astat.cand_sup[r] += c.support;
            astat.ncand[r] += 1;
        } else if (kind == 1) {
            astat.nfreq[r] += 1;
            astat.freq_sup[r] += c.support;
        } else {
            astat.nneg[r] += 1;
            astat.neg_sup[r] += c.support;
        }
    });
}

void Apriori::consolidate_multiple(HashTree& cand, HashTree** large, HashTree** neg,
                                   AprioriStat& astat, Count minsup, long from, long to) {
    // Both bounds are inclusive: from 3 to 5 makes n = 3, and length 4 goes to slot 1. An empty
    // range returns before any candidate is sorted.
    long n = to - from + 1;
    if (n < 1) {
        return;
    }
    LengthCounters by(n);
    sortOut(cand, large, neg, minsup, &cand, [&by, from, n](const String& c, int kind) {
        long k = c.count - from;
        // A candidate of a length outside the range has still gone through the trees in sortOut;
        // it is only missing from the counters.
        if (k < 0 || k >= n) {
            return;
        }
        auto i = static_cast<std::size_t>(k);
        if (kind == 0) {
            by.ncand[i] += 1;
            by.candSup[i] += c.support;
        } else if (kind == 1) {
            by.nfreq[i] += 1;
            by.freqSup[i] += c.support;
        } else {
            by.nneg[i] += 1;
            by.negSup[i] += c.support;
        }
    });
    astat.set_prev(1, n, by.nfreq.data(), by.freqSup.data(), by.ncand.data(), by.candSup.data(),
                   neg != nullptr ? by.nneg.data() : nullptr,
                   neg != nullptr ? by.negSup.data() : nullptr);
}

void Apriori::consolidate_multiple(HashTree& cand, HashTree** large, AprioriStat& astat,
                                   Count minsup, long from, long to) {
    consolidate_multiple(cand, large, nullptr, astat, minsup, from, to);
}

// Removes itemsets that hold an item together with one of its ancestors. Where transactions carry
// the ancestors of their items, such a set has the same support as the set without the ancestor.
void Apriori::prune(HashTree& tree, const Taxonomy& tax, AprioriStat* astat) {
    HashTreeIter it(tree);
    while (String* s = it()) {
        bool related = false;
        for (int32_t p = 0; p < s->count && !related; ++p) {
            for (int32_t q = p + 1; q < s->count && !related; ++q) {
                ItemNo a = s->items[static_cast<std::size_t>(p)];
                ItemNo b = s->items[static_cast<std::size_t>(q)];
                // Asked both ways round, since the order of two items in the set does not tell
                // which one is the ancestor.
                related = tax.ancestor(a, b) || tax.ancestor(b, a);
            }
        }
        if (!related) {
            continue;
        }
        // Keeps the removed string alive until its support has been subtracted below. The
        // corrections hit the current row, so pruning has to run before npasses moves past the
        // pass that counted these sets.
        std::unique_ptr<String> gone(tree.rm_str(s));
        if (astat != nullptr) {
            auto r = static_cast<std::size_t>(row(*astat));
            astat->npruned[r] += 1;
            astat->nfreq[r] -= 1;
            astat->freq_sup[r] -= gone->support;
        }
    }
}

// Deletes the pairs whose items share an ancestor. If 10 lies under 20 and both 1 and 3 lie under
// 10, the pair {1, 3} goes. {1, 20} stays when 20 is a root, because an item does not count as its
// own ancestor here.
void Apriori::no_common_anc(HashTree& large2, const Taxonomy& tax, long n, long) {
    FlatTax ft(tax, nullptr);
    BitMap marks(static_cast<int32_t>(n));
    auto ancestors = [&ft](ItemNo x) -> const std::vector<ItemNo>* {
        return x >= 0 && x < ft.nentries ? &ft.lists[static_cast<std::size_t>(x)] : nullptr;
    };
    HashTreeIter it(large2);
    while (String* s = it()) {
        if (s->count != 2) {
            continue;
        }
        const std::vector<ItemNo>* la = ancestors(s->items[0]);
        const std::vector<ItemNo>* lb = ancestors(s->items[1]);
        bool shared = false;
        // A list ends with the item itself; the entries before it are its
        // ancestors.
        if (la != nullptr && la->size() > 1) {
            for (std::size_t i = 0; i + 1 < la->size(); ++i) {
                setBit(marks, (*la)[i]);
            }
            if (lb != nullptr) {
                for (std::size_t i = 0; i + 1 < lb->size() && !shared; ++i) {
                    shared = marks.isSet((*lb)[i]);
                }
            }
            // Clears just the bits set for this pair, which is cheaper than wiping the map. It
            // must happen even after a match, or the next pair would be tested against these
            // ancestors too.
            for (std::size_t i = 0; i + 1 < la->size(); ++i) {
                if ((*la)[i] >= 0 && (*la)[i] < marks.nbits) {
                    marks.clear((*la)[i]);
                }
            }
        }
        if (shared) {
            delete large2.rm_str(s);
        }
    }
}

namespace {

// Inserts a support-0 copy of the items unless X or the large tree of
// their length holds them already.
void insertUnknown(HashTree& X, HashTree** large, const ItemNo* items, int32_t n) {
    // X takes over the string when it is new; otherwise it is freed here. The test against X
    // matters because different large itemsets yield the same subset.
    auto* t = new XString(n, items, 0);
    if (X.get_str(t) != nullptr || (large[n] != nullptr && large[n]->get_str(t) != nullptr)) {
        delete t;
        return;
    }
    X.add(t);
}

HashTree* countExtra(Db& db, HashTree* X, DbStat& stats, AprioriStat& astat,
                     unsigned char custSupport, const FlatTax* ftax, const BitMap* filter) {
    Apriori::count_cand(db, *X, stats, astat, custSupport, ftax, filter);
    // Has to follow the scan, since it works on the supports that count_cand left in the tree.
    // Both steps run even when X is empty.
    ParCount::exchangeCounts(*X);
    return X;
}

} // namespace

HashTree* Apriori::mk_extra_pass(Db& db, HashTree** large, const BitMap* selection, DbStat& stats,
                                 AprioriStat& astat, unsigned char custSupport, const FlatTax* ftax,
                                 const BitMap* filter) {
    HashTree* X = new_HashTree(stats);
    std::vector<ItemNo> rest;
    // Stops at the first missing or empty tree. Pairs are left out, as dropping a selected item
    // from one leaves a single item.
    for (long k = 3; k <= astat.npasses && large[k] != nullptr && large[k]->size() > 0; ++k) {
        HashTreeIter it(*large[k]);
        while (String* s = it()) {
            rest.clear();
            int selected = 0;
            for (int32_t i = 0; i < s->count && selected < 2; ++i) {
                ItemNo x = s->items[static_cast<std::size_t>(i)];
                if (selection != nullptr && selection->isSet(x)) {
                    ++selected;
                } else {
                    rest.push_back(x);
                }
            }
            // With 7 selected, {2, 5, 7} yields {2, 5}, which holds no selected item. With two
            // selected items, dropping any one item still leaves a selected one, so the set is
            // skipped. With none selected, rest equals the set itself, which insertUnknown finds
            // in its large tree.
            if (selected < 2) {
                insertUnknown(*X, large, rest.data(), static_cast<int32_t>(rest.size()));
            }
        }
    }
    return countExtra(db, X, stats, astat, custSupport, ftax, filter);
}

HashTree* Apriori::mk_extra_pass_complex(Db& db, HashTree** large, const BitMap*, DbStat& stats,
                                         AprioriStat& astat, unsigned char custSupport,
                                         const FlatTax* ftax, const BitMap* filter) {
    HashTree* X = new_HashTree(stats);
    if (large[2] != nullptr) {
        HashTreeIter it(*large[2]);
        while (String* s = it()) {
            for (int32_t i = 0; i < s->count; ++i) {
                // The proper subsets of a pair are just its two items, so no masks are needed.
                insertUnknown(*X, large, &s->items[static_cast<std::size_t>(i)], 1);
            }
        }
    }
    std::vector<ItemNo> part;
    for (long k = 3; k <= astat.npasses && large[k] != nullptr && large[k]->size() > 0; ++k) {
        HashTreeIter it(*large[k]);
        while (String* s = it()) {
            // The shift below needs a count under 64, as shifting a 64-bit value by 64 is
            // undefined. Longer sets are reported and yield no subsets.
            if (s->count > 63) {
                String::warnLongItemset();
                continue;
            }
            uint64_t all = (uint64_t(1) << s->count) - 1;
            // Each mask picks one proper, non-empty subset; stopping before all leaves out the
            // full set. For three items all is 7, the masks run from 1 to 6, and mask 5 takes the
            // first and third item. The work doubles with each further item: 20 items give 1048574
            // subsets.
            for (uint64_t mask = 1; mask < all; ++mask) {
                part.clear();
                for (int32_t j = 0; j < s->count; ++j) {
                    if (mask & (uint64_t(1) << j)) {
                        part.push_back(s->items[static_cast<std::size_t>(j)]);
                    }
                }
                insertUnknown(*X, large, part.data(), static_cast<int32_t>(part.size()));
            }
        }
    }
    return countExtra(db, X, stats, astat, custSupport, ftax, filter);
}
