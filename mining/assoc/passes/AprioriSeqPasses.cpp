// The passes of sequential-pattern mining: large 1-sequences from the item
// counts, the filling of a candidate tree from a generator within the
// memory budget, the consolidation of counted candidates into the large
// trees, and the taxonomy pruning of candidates whose first itemset pairs
// an item with its ancestor. Every count is a number of customers.
#include "mining/assoc/passes/AprioriSeq.h"

#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/Customer.h"
#include "mining/assoc/input/DbCustIter.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/XSequence.h"
#include "mining/assoc/parallel/ParCount.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/SeqGen.h"
#include "mining/assoc/passes/WorkingMem.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Builds the levels of sequences and decides which candidates are large. Single items come
// straight from the item counts, pairs under item selection are listed outright, and longer
// candidates are drawn from a generator. count_cand then adds up their supports over the
// customers, and the consolidating methods copy those that reach the minimum into the large trees,
// so a candidate tree can be destroyed afterwards. The row for pass statistics is chosen by
// astat.npasses, so the caller may advance it only when a pass and its pruning are done.
std::size_t row(const AprioriStat& a) {
    return static_cast<std::size_t>(a.npasses);
}

} // namespace

// No scan is made here: the supports are the values of stats.item_count at the time of the call,
// so the caller has to set them to customer counts beforehand.
HashTree* AprioriSeq::mk_first_pass(DbStat& stats, AprioriStat& astat, Count minsup,
                                    const BitMap* excluded) {
    HashTree* large = new_cHashTree(stats);
    std::size_t r = row(astat);
    // A flag of 1 means that the item at this position begins a new itemset.
    const unsigned char flag = 1;
    // Item 0 is never a pattern item.
    for (ItemNo i = 1; i < stats.nitem_slots; ++i) {
        if (excluded != nullptr && excluded->isSet(i)) {
            continue;
        }
        Count c = stats.item_count[static_cast<std::size_t>(i)];
        // The candidate total includes items below the minimum, but not the excluded ones.
        astat.cand_sup[r] += c;
        if (c >= minsup) {
            large->add(new XSequence(1, &i, &flag, c));
            astat.freq_sup[r] += c;
        }
    }
    astat.nfreq[r] += large->size();
    astat.trans_len[r] = stats.avg_trans_size;
    return large;
}

// Supports have to be final for the whole data before this runs, as the threshold is applied here.
// A candidate met twice adds to the candidate figures both times, but to the large figures once.
void AprioriSeq::consolidate(HashTree& cand, HashTree& large, AprioriStat& astat, Count minsup) {
    std::size_t r = row(astat);
    HashTreeIter it(cand);
    while (String* c = it()) {
        astat.cand_sup[r] += c->support;
        astat.ncand[r] += 1;
        // Batches of one pass may meet a candidate twice (a generator
        // resumed after memory ran low); it is kept once.
        if (c->support >= minsup && large.get_str(c) == nullptr) {
            large.add(new XSequence(static_cast<Sequence*>(c)));
            astat.nfreq[r] += 1;
            astat.freq_sup[r] += c->support;
        }
    }
}

// The number of items picks the level, and a sequence whose level has no tree is dropped. There is
// no check for duplicates: recount empties the levels first and passes one tree.
void AprioriSeq::consolidate_multiple(HashTree& cand, HashTree** large, AprioriStat&,
                                      Count minsup) {
    HashTreeIter it(cand);
    while (String* c = it()) {
        HashTree* to = large[c->count];
        if (c->support >= minsup && to != nullptr) {
            to->add(new XSequence(static_cast<Sequence*>(c)));
        }
    }
}

namespace {

// Removes the sequences for which related holds, counting them as pruned
// in the pass row when astat is given.
template <class Related> void pruneRelated(HashTree& tree, AprioriStat* astat, Related related) {
    HashTreeIter it(tree);
    while (String* s = it()) {
        auto* q = static_cast<Sequence*>(s);
        if (!related(*q)) {
            continue;
        }
        // The removed sequence is held until the end of the round, because its support is still
        // needed for the correction below.
        std::unique_ptr<String> gone(tree.rm_str(q));
        if (astat != nullptr) {
            std::size_t r = row(*astat);
            astat->npruned[r] += 1;
            // This takes back what consolidate added for the sequence, so the row must still be
            // the one of that pass.
            astat->nfreq[r] -= 1;
            astat->freq_sup[r] -= gone->support;
        }
    }
}

} // namespace

// Only the first two items are compared, which is the whole test for the two-item sequences of the
// second pass. If item 3 is an ancestor of 7, the pair in one itemset goes, but 3 followed by 7 in
// a later itemset stays.
void AprioriSeq::prune_l2(HashTree& tree, const Taxonomy& tax, AprioriStat* astat) {
    pruneRelated(tree, astat, [&tax](const Sequence& q) {
        if (q.count < 2 || q.itemsetStart[1] != 0) {
            return false;
        }
        ItemNo a = q.items[0];
        ItemNo b = q.items[1];
        return tax.ancestor(a, b) || tax.ancestor(b, a);
    });
}

// Runs on candidates that are not yet counted, so the figures for large sequences need no
// correction and no statistics are passed on.
void AprioriSeq::prune_tax(HashTree& tree, const Taxonomy& tax) {
    pruneRelated(tree, nullptr, [&tax](const Sequence& q) {
        // Positions p < r of one itemset: no itemset begins after p up to r.
        for (int32_t p = 0; p < q.count; ++p) {
            // With the start flags 1, 0, 0, 1, the first item is compared with the second and
            // third, and the second with the third; the flag at the fourth ends both runs.
            for (int32_t r = p + 1; r < q.count && q.itemsetStart[static_cast<std::size_t>(r)] == 0;
                 ++r) {
                ItemNo a = q.items[static_cast<std::size_t>(p)];
                ItemNo b = q.items[static_cast<std::size_t>(r)];
                if (tax.ancestor(a, b) || tax.ancestor(b, a)) {
                    return true;
                }
            }
        }
        return false;
    });
}

// Returns 0 when the generator is exhausted and 1 when memory ran low; in that case another call
// with the same generator continues where this one stopped.
int AprioriSeq::apriori_gen(SeqGen* gen, HashTree& cand, WorkingMem* mem) {
    Sequence* batch[SeqGen::kSeqGenBatch];
    for (;;) {
        int n = gen->get_next(batch);
        if (n == 0) {
            return 0;
        }
        for (int i = 0; i < n; ++i) {
            // The sequences handed over by the generator are owned here: a duplicate is deleted,
            // and the others pass to the tree.
            if (cand.get_str(batch[i]) != nullptr) {
                delete batch[i];
            } else {
                cand.add(batch[i]);
            }
        }
        // Room is kept for counting the batch.
        if (mem != nullptr && mem->freeMem() < 8193) {
            return 1;
        }
    }
}

// Adds to the supports already in the tree, so they have to be 0 at the start. Customers are taken
// one at a time, and the index and constraints are set before the first one is read.
void AprioriSeq::count_cand(Db& db, HashTree& cand, DbStat& stats, AprioriStat& astat,
                            const FlatTax* ftax, const BitMap* filter, long minGap, long maxGap,
                            long slide) {
    DbCustIter iter(db, ftax, filter);
    iter.build_index(stats.nitem_slots);
    iter.set_constraints(static_cast<int32_t>(minGap), static_cast<int32_t>(maxGap),
                         static_cast<int32_t>(slide));
    AprioriStat::pinfoMessageId = 8107;
    long done = 0;
    while (Customer* c = iter()) {
        ++done;
        AprioriStat::scanProgress(done, static_cast<long>(stats.ncust_total));
        cand.incr_substr(*c, maxGap, slide);
    }
    std::size_t r = row(astat);
    // These values are set, not added, so a second count in the same row replaces them.
    astat.trans_len[r] = iter.trans_len();
    astat.hits[r] = cand.ntests;
}

// Lists the candidates without a generator and without watching the memory. With m selected and n
// other large items there are 3mn + m + 3m(m-1)/2 of them: 2 and 3 give 18 + 2 + 3 = 23.
HashTree* AprioriSeq::mk_second_pass_item_const(Db& db, DbStat& stats, AprioriStat& astat,
                                                PatternPar& par, WorkingMem*, const FlatTax* ftax,
                                                const BitMap* filter, long minGap, long slide) {
    AprioriStat::lastProgress = 0.0f;
    AprioriStat::progressOffset = 0.0f;
    AprioriStat::pinfoMessageId = 8106;
    AprioriStat::updateProgressIndicator(0.0f);
    std::vector<ItemNo> selected;
    std::vector<ItemNo> others;
    for (ItemNo i = 1; i < stats.nitem_slots; ++i) {
        // Small items cannot be part of a large pair and are left out. Without a selection no item
        // counts as selected, so there are no candidates.
        if (stats.item_count[static_cast<std::size_t>(i)] >= par.minSupCount) {
            (par.itemSelection && par.itemSelection->isSet(i) ? selected : others).push_back(i);
        }
    }
    std::unique_ptr<HashTree> cand(new_cHashTree(stats));
    // The flag belongs to the second item: 0 puts it in the same itemset as the first, 1 starts a
    // new one.
    auto add = [&cand](ItemNo a, ItemNo b, unsigned char flag) {
        ItemNo items[] = {a, b};
        unsigned char flags[] = {1, flag};
        cand->add(new Sequence(2, items, flags, 0));
    };
    // Every candidate holds a selected item: with each other large item in
    // one itemset and in both orders, and with each selected one likewise,
    // itself included.
    for (ItemNo s : selected) {
        for (ItemNo u : others) {
            // Within an itemset the items stand in ascending order, so a pair has one form there.
            // As separate itemsets both orders are different patterns.
            add(std::min(s, u), std::max(s, u), 0);
            add(s, u, 1);
            add(u, s, 1);
        }
    }
    for (std::size_t i = 0; i < selected.size(); ++i) {
        // An item can follow itself in a later itemset, but is not paired with itself inside one.
        add(selected[i], selected[i], 1);
        for (std::size_t j = i + 1; j < selected.size(); ++j) {
            add(selected[i], selected[j], 1);
            add(selected[j], selected[i], 1);
            add(selected[i], selected[j], 0);
        }
    }
    AprioriStat::progressOffset = 0.1f;
    AprioriStat::progressFactor = 0.8f;
    AprioriStat::pinfoMessageId = 8106;
    AprioriStat::updateProgressIndicator(0.1f);
    AprioriStat::lastProgress = 0.1f;
    // The maximum gap applies when the pass loop counts again.
    count_cand(db, *cand, stats, astat, ftax, filter, minGap, 0, slide);
    AprioriStat::progressOffset = 0.9f;
    AprioriStat::progressFactor = 0.1f;
    AprioriStat::pinfoMessageId = 8107;
    AprioriStat::updateProgressIndicator(0.9f);
    AprioriStat::lastProgress = 0.9f;
    // The exchange has to come before consolidate, which compares the supports with the minimum.
    ParCount::exchangeCounts(*cand);
    HashTree* large = new_cHashTree(stats);
    consolidate(*cand, *large, astat, par.minSupCount);
    AprioriStat::progressOffset = 0.0f;
    AprioriStat::progressFactor = 1.0f;
    AprioriStat::pinfoMessageId = 8107;
    AprioriStat::updateProgressIndicator(1.0f);
    AprioriStat::lastProgress = 0.0f;
    return large;
}

// Counts the single itemsets of the large sequences that have no support of their own yet. Under
// item selection, a sequence may start with a selected item and go on with two others; those two
// were not a candidate by themselves. No minimum is applied, so the returned tree, which the
// caller owns, also holds itemsets below it.
HashTree* AprioriSeq::mk_extra_pass(Db& db, HashTree** large, DbStat& stats, AprioriStat& astat,
                                    const FlatTax* ftax, const BitMap* filter, long minGap,
                                    long maxGap, long slide) {
    HashTree* X = new_HashTree(stats);
    AprioriStat::pinfoMessageId = 8106;
    AprioriStat::updateProgressIndicator(0.0f);
    std::vector<unsigned char> flags;
    for (long k = 2; k <= astat.npasses && large[k] != nullptr && large[k]->size() > 0; ++k) {
        HashTreeIter it(*large[k]);
        while (String* s = it()) {
            auto* q = static_cast<Sequence*>(s);
            int32_t b = 0;
            while (b < q->count) {
                // The itemset covers the positions from b up to but not including e. Start flags
                // 1, 0, 1 give one itemset of two items and one of a single item.
                int32_t e = b + 1;
                while (e < q->count && q->itemsetStart[static_cast<std::size_t>(e)] == 0) {
                    ++e;
                }
                // One itemset of the sequence as a sequence of its own.
                flags.assign(static_cast<std::size_t>(e - b), 0);
                flags[0] = 1;
                auto* one = new XSequence(e - b, q->items.get() + b, flags.data(), 0);
                // The item count of the part is also the level where it would already be stored
                // with a support.
                HashTree* same = large[e - b];
                // Many sequences can share an itemset, so it is added once, and not if a large
                // tree has it already.
                if (X->get_str(one) != nullptr ||
                    (same != nullptr && same->get_str(one) != nullptr)) {
                    delete one;
                } else {
                    X->add(one);
                }
                b = e;
            }
        }
    }
    AprioriStat::pinfoMessageId = 8106;
    AprioriStat::updateProgressIndicator(0.1f);
    AprioriStat::progressOffset = 0.1f;
    AprioriStat::lastProgress = 0.1f;
    AprioriStat::progressFactor = 0.8f;
    count_cand(db, *X, stats, astat, ftax, filter, minGap, maxGap, slide);
    AprioriStat::pinfoMessageId = 8107;
    AprioriStat::updateProgressIndicator(0.9f);
    AprioriStat::progressFactor = 0.1f;
    AprioriStat::progressOffset = 0.9f;
    AprioriStat::lastProgress = 0.0f;
    ParCount::exchangeCounts(*X);
    AprioriStat::pinfoMessageId = 8107;
    AprioriStat::updateProgressIndicator(1.0f);
    AprioriStat::lastProgress = 0.0f;
    // The progress range returns to the full scale, so that later steps do not report within this
    // pass's share.
    AprioriStat::progressOffset = 0.0f;
    AprioriStat::progressFactor = 1.0f;
    return X;
}
