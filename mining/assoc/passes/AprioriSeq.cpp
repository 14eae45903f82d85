// The sequential-pattern mode: the pass loop over the sequence passes and
// generators within the memory budget, the recount and the extra pass of
// item constraints, and the collection of the large sequences into the
// itemsets and sequences of the result with their statistics and the
// interest, p-value and lift prunings.
#include "mining/assoc/passes/AprioriSeq.h"

#include "mining/assoc/ControlPar.h"
#include "mining/assoc/PatternPar.h"
#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/constraints/ItemConstraints.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbIter.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/itemsets/StringArrIter.h"
#include "mining/assoc/itemsets/XSequence.h"
#include "mining/assoc/itemsets/XString.h"
#include "mining/assoc/parallel/ParApriori.h"
#include "mining/assoc/parallel/ParCount.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/PassLoop.h"
#include "mining/assoc/passes/SeqGen.h"
#include "mining/assoc/passes/WorkingMem.h"
#include "mining/assoc/rules/GroupTable.h"
#include "mining/assoc/rules/Stat.h"
#include "mining/assoc/rules/StatisticAttribs.h"
#include "mining/parallel/ParAlg.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Mines sequences level by level and turns them into reportable patterns. compute_seq calls
// seq_unified, which fills large[k] with the large sequences of k items, building each level from
// the one before and counting it against the customers' histories. compute_seq then moves the
// sequences into one tree, copies the one-itemset patterns into another, and on task 0 scores and
// prunes both. The lift field doubles as a status: a negative value marks a sequence as not to be
// reported, later scoring and pruning pass over it, and sweep destroys it last, since expected
// supports are looked up in the same tree.
int64_t AprioriSeq::mem_used = 0;

namespace {

std::size_t at(long i) {
    return static_cast<std::size_t>(i);
}

using passloop::dataPassLimit;
using passloop::isEmpty;
using passloop::outOfMemory;
using passloop::progress;
using passloop::selecting;
using passloop::status;
using passloop::storeMemory;

// Without a budget nothing stops for memory.
int64_t freeMem(const WorkingMem* mem) {
    return mem != nullptr ? mem->freeMem() : INT64_MAX;
}

// Without a budget there is no memory decision for the tasks to share, so null is passed over.
void agree(WorkingMem* mem) {
    if (mem != nullptr) {
        mem->agree();
    }
}

// The passes under item selection ran without the maximum gap: their
// sequences are counted again with all constraints, and only the large
// ones go back into the trees.
void recount(Db& db, PatternPar& par, HashTree** large, DbStat& stats, AprioriStat& astat,
             FlatTax*& ftax, const BitMap* filter) {
    // One tree gathers the sequences of two or more items, so a single scan counts the different
    // lengths together. Single items have no gap to test and stay in large[1] as they are.
    std::unique_ptr<HashTree> all(new_HashTree(stats));
    // The walk ends at the first null level. One exists because compute_seq allocates ten entries
    // more than maxPasses and sets them to null.
    for (long k = 2; large[k] != nullptr; ++k) {
        HashTreeIter it(*large[k]);
        while (String* s = it()) {
            // Counting adds to the support, so the figure of the earlier passes has to be cleared
            // first.
            s->support = 0;
            all->add(s);
        }
        // The same objects now sit in two trees. The level lets go of them here, so that it can be
        // refilled with copies and no sequence is destroyed twice.
        large[k]->reset();
    }
    if (ftax != nullptr) {
        prune_ftax(ftax, db.taxonomy(), all.get(), stats.nitem_slots);
    }
    AprioriStat::pinfoMessageId = 8107;
    progress(0.1f, 0.8f, 0.1f);
    AprioriSeq::count_cand(db, *all, stats, astat, ftax, filter, par.minGap, par.maxGap, par.slide);
    progress(0.9f, 0.1f, 0.9f);
    ParCount::exchangeCounts(*all);
    // Each survivor returns to the level of its item count. A level may end up empty, but its tree
    // stays, so the levels remain an unbroken run for the loops that stop at null.
    AprioriSeq::consolidate_multiple(*all, large, astat, par.minSupCount);
    // The large trees hold copies: the counted sequences go with the tree.
    all.reset();
    progress(0.0f, 1.0f, 1.0f);
}

// In sequence mode a single item's support counts the customers whose
// history holds it at a time of 0 or later, as the first itemset of every
// pattern is matched; the statistics section keeps counting every
// occurrence. While the guard lives the statistics carry those counts. Only
// data with negative times need the extra scan; every task takes the same
// decision, since the smallest time is the one of the whole data.
class SupportsFromTimeZero {
public:
    // Counts an item once for each customer who holds it at time 0 or later. If a customer has
    // item 5 at times -3, 2 and 4, the first transaction is skipped, the second adds 1 and the
    // third adds nothing, because lastCustomer[5] already names this customer.
    SupportsFromTimeZero(Db& db, DbStat& stats) : stats_(stats) {
        // Without negative times, or when by_customer is 0, the existing counts stay in place and
        // active_ remains false.
        if (stats.min_time >= 0 || stats.by_customer == 0) {
            return;
        }
        const std::size_t slots = stats.item_count.size();
        std::vector<Count> counts(slots, 0);
        // Customers are numbered in the order they come, as the
        // statistics pass does: a new group starts a new customer.
        std::vector<int64_t> lastCustomer(slots, -1);
        int64_t customer = -1;
        int32_t group = 0;
        DbIter iter(db, nullptr, 0, nullptr, true);
        while (Transaction* t = iter()) {
            // The test for a negative customer number catches the first transaction, whose group
            // may equal the starting value 0. The customer advances before the time test, so one
            // with negative times only still takes a number.
            if (customer < 0 || t->group != group) {
                ++customer;
                group = t->group;
            }
            if (t->time < 0) {
                continue;
            }
            for (int32_t i = 0; i < t->count; ++i) {
                // The conversion to an unsigned index turns a negative item into a huge value, so
                // the one comparison with slots rejects items out of range at both ends.
                const auto x = static_cast<std::size_t>(t->items[static_cast<std::size_t>(i)]);
                if (x < slots && lastCustomer[x] != customer) {
                    counts[x] += 1;
                    lastCustomer[x] = customer;
                }
            }
        }
        ParApriori::sumItemCounts(counts);
        // kept_ is empty before the first swap and holds the original counts after it. The second
        // swap then puts the new counts into the statistics.
        kept_.swap(stats.item_count);
        stats.item_count.swap(counts);
        active_ = true;
    }
    ~SupportsFromTimeZero() {
        // Without the test an inactive guard would swap its empty vector into the statistics and
        // lose the counts.
        if (active_) {
            stats_.item_count.swap(kept_);
        }
    }
    SupportsFromTimeZero(const SupportsFromTimeZero&) = delete;
    SupportsFromTimeZero& operator=(const SupportsFromTimeZero&) = delete;

private:
    DbStat& stats_;
    std::vector<Count> kept_;
    bool active_ = false;
};

long levelOrder(XSequence* a, XSequence* b) {
    return qsort_lvlcmp(a, b);
}

// The casts hold only for an array whose entries are sequences, as in show_seq.
long seqDisplayOrder(String* a, String* b) {
    return seq_dispcmp_pval(static_cast<Sequence*>(a), static_cast<Sequence*>(b));
}

} // namespace

// The caller owns the trees left in large and the returned tree. The memory taken by allocMemory
// is given back on both return paths. Statistics go to the row numbered by astat.npasses, so that
// number advances only after a pass has finished with its row.
HashTree* AprioriSeq::seq_unified(Db& db, PatternPar& par, HashTree** large, DbStat& stats,
                                  AprioriStat& astat) {
    WorkingMem* mem = ParApriori::allocMemory(par.memSize);
    AprioriStat::pIterationIndex = 1;
    status(8107, 0.0f);
    const Taxonomy* tax = db.taxonomy();
    const BitMap* sel = par.itemSelection.get();
    const long nslots = stats.nitem_slots;
    const Count minsup = par.minSupCount;

    large[1] = mk_first_pass(stats, astat, minsup, passloop::excluded(par));
    storeMemory(astat);
    astat.inc_npasses(1);
    // The single items stay in large[1], so the caller can still report them when no second pass
    // is made. Nothing but the memory has to be released here, since ftax is not set up yet.
    if (isEmpty(large[1]) || par.maxPasses < 2) {
        ParApriori::freeMemory();
        return nullptr;
    }

    std::unique_ptr<BitMap> filter;
    FlatTax* ftax = nullptr;
    passloop::firstFilter(par, stats, tax, large[1], filter, ftax);

    AprioriStat::pIterationIndex = 2;
    AprioriStat::qualityValue = 1.0f / static_cast<float>(stats.max_cust_size);
    AprioriStat::updateProgressIndicator(0.0f);
    agree(mem);
    if (selecting(par)) {
        large[2] = mk_second_pass_item_const(db, stats, astat, par, mem, ftax, filter.get(),
                                             par.minGap, par.slide);
    } else {
        large[2] = mk_second_pass(db, stats, astat, par, mem, ftax, filter.get(), par.minGap,
                                  par.maxGap, par.slide);
    }
    // A transaction that holds an item also counts for its ancestors, so pairing the two in one
    // itemset says nothing new. The pruning corrects the figures of the current row and therefore
    // has to come before inc_npasses.
    if (tax != nullptr) {
        prune_l2(*large[2], *tax, &astat);
    }
    storeMemory(astat);
    astat.inc_npasses(1);
    // A filter already in use is rebuilt from the second level; otherwise one is made only if the
    // ratio is below par.filter. With a taxonomy the filter of the first step stays.
    if (par.filter != 0.0 && tax == nullptr) {
        if (filter || filter_ratio(stats, large[2]) < par.filter) {
            filter.reset(create_filter(nslots, large[2]));
        }
    }

    // Under item selection the passes count without the maximum gap, which
    // only lowers supports; the recount below applies it. The window stays:
    // it raises supports, and a pattern frequent only within it must be
    // found.
    const int32_t maxGap = selecting(par) ? 0 : par.maxGap;
    const int32_t slide = par.slide;
    // An empty level ends the mining, as there is nothing to extend. Here k is the number of
    // items, while astat.npasses counts batches and can run ahead of it.
    for (long k = 3; k <= par.maxPasses && !isEmpty(large[k - 1]); ++k) {
        AprioriStat::progressOffset = 0.0f;
        AprioriStat::progressFactor = 1.0f;
        AprioriStat::pinfoMessageId = 8106;
        AprioriStat::pIterationIndex = k;
        AprioriStat::qualityValue = 2.0f / static_cast<float>(stats.max_cust_size);
        AprioriStat::updateProgressIndicator(0.0f);
        AprioriStat::lastProgress = 0.0f;
        if (ftax != nullptr) {
            prune_ftax(ftax, tax, large[k - 1], nslots);
        }
        large[k] = new_cHashTree(stats);
        std::unique_ptr<SeqGen> gen;
        // Selection is tested first because its passes ignore the maximum gap. With a maximum gap,
        // a large sequence may have a subsequence that is not large: itemsets at times 0, 4 and 8
        // fit a gap of 5, but dropping the middle one leaves a gap of 8. A check of every
        // subsequence would then lose valid patterns, so another generator is used.
        if (selecting(par)) {
            gen = std::make_unique<SeqGenNormal>(*large[k - 1], astat, sel, large[1]);
        } else if (par.maxGap > 0 || par.slide > 0) {
            gen = std::make_unique<SeqGenMaxGap>(*large[k - 1], astat);
        } else {
            gen = std::make_unique<SeqGenNormal>(*large[k - 1], astat);
        }
        bool complete = false;
        // One level may take several batches. The generator keeps its position between them, and
        // the large sequences of each batch gather in large[k].
        for (;;) {
            // A batch starts: every task takes the same decision.
            agree(mem);
            // Stopping here leaves complete false, which discards the whole level below, including
            // what earlier batches found.
            if (freeMem(mem) <= par.memReserve) {
                break;
            }
            std::unique_ptr<HashTree> cand(new_HashTree(stats, k, 1));
            // A result of 1 means that generation stopped for memory and goes on in the next
            // batch; 0 means that the generator is exhausted.
            int more = apriori_gen(gen.get(), *cand, mem);
            status(8106, 0.1f);
            storeMemory(astat);
            // A batch can be empty when the previous one stopped just as the generator ran out. It
            // is not counted, but still takes a row in the statistics.
            if (cand->size() > 0) {
                // The generators under item selection or a window do not
                // check every subsequence, which would rule these out.
                if (tax != nullptr) {
                    prune_tax(*cand, *tax);
                }
                AprioriStat::pinfoMessageId = 8106;
                progress(0.1f, 0.8f, 0.1f);
                count_cand(db, *cand, stats, astat, ftax, filter.get(), par.minGap, maxGap, slide);
                progress(0.9f, 0.1f, 0.9f);
                if (ParApriori::_alg == 1) {
                    ParCount::exchangeCounts(*cand);
                }
                consolidate(*cand, *large[k], astat, minsup);
            }
            // The candidates are freed before the next round compares the free memory with the
            // reserve.
            cand.reset();
            progress(0.0f, 1.0f, 1.0f);
            astat.inc_npasses(1);
            // This sets the length for the next row, as npasses has just advanced. If level 3
            // needs two batches, the first sets 3 for the second batch, and the second sets 4 for
            // the level that follows.
            astat.len[at(astat.npasses)] = more == 1 ? k : k + 1;
            if (more == 0) {
                complete = true;
                break;
            }
        }
        gen.reset();
        if (!complete) {
            // A partly filled level would pass for a complete one, so it is dropped. Mining ends
            // with k - 1 as the last complete level, and the steps below still run on what was
            // found.
            outOfMemory(k - 1, astat);
            delete large[k];
            large[k] = nullptr;
            break;
        }
    }

    // A recount is due only under item selection, and only when a maximum gap or a window is set;
    // otherwise the supports of the passes stand.
    if (selecting(par) && (par.maxGap >= 1 || par.slide >= 1)) {
        recount(db, par, large, stats, astat, ftax, filter.get());
    }
    HashTree* extra = nullptr;
    if (selecting(par)) {
        // The condition is checked before the extra pass, which takes its itemsets from the
        // sequences that are in the trees by then.
        if (par.constraintMode == 3 && par.condition != nullptr) {
            check_condition(large, astat.npasses, par.condition, tax);
        }
        if (tax != nullptr) {
            prune_ftax(ftax, tax, large[1], nslots);
        }
        extra = mk_extra_pass(db, large, stats, astat, ftax, filter.get(), par.minGap, par.maxGap,
                              par.slide);
    }
    delete ftax;
    ParApriori::freeMemory();
    return extra;
}

// Both result trees pass to the caller, the sequences by return and the itemsets through the
// pointer. par.maxPasses is overwritten with the limit found for this data.
HashTree* AprioriSeq::compute_seq(Db& db, PatternPar& par, ControlPar& ctl, DbStat* stats,
                                  AprioriStat* astat, Names*, HashTree** itemsets, long& count) {
    par.maxPasses = dataPassLimit(par, *stats, db.taxonomy() != nullptr, true);
    const std::size_t slots = at(par.maxPasses) + 10;
    std::vector<HashTree*> large(slots, nullptr);
    // The guard lives to the end of the function, so the interest and lift steps use the same
    // single-item counts as the passes. It restores the statistics on the early return too.
    SupportsFromTimeZero singles(db, *stats);
    HashTree* extra = seq_unified(db, par, large.data(), *stats, *astat);

    HashTree* sets = new_HashTree(*stats);
    HashTree* seqs = new_HashTree(*stats);
    count = 0;
    for (std::size_t k = 1; k < slots && large[k] != nullptr; ++k) {
        HashTreeIter it(*large[k]);
        while (String* s = it()) {
            auto* x = static_cast<XSequence*>(s);
            // This covers single items as well as larger patterns bought together. The copy is
            // what gets reported; the mark -7.0 makes sweep remove the original from the
            // sequences.
            if (x->num_itemsets() == 1) {
                // Reported as an itemset; the marked sequence stays for the
                // expected supports of the longer ones.
                auto* is = new XString(x->count, x->items.get(), x->support);
                is->group = x->group;
                sets->add(is);
                x->lift = -7.0;
            }
            seqs->add(x);
            ++count;
        }
        // The sequences now belong to seqs, so the level has to release them before it is deleted.
        large[k]->reset();
        delete large[k];
        large[k] = nullptr;
    }
    // Trees beyond the first null level, if there are any, are freed here; deleting null does
    // nothing.
    for (HashTree*& t : large) {
        delete t;
        t = nullptr;
    }
    // These itemsets only supply supports for the expected values. The mark -3.0 keeps them out of
    // the report, and they are added after count was taken, so they do not raise it.
    if (extra != nullptr) {
        HashTreeIter it(*extra);
        while (String* s = it()) {
            static_cast<XSequence*>(s)->lift = -3.0;
            seqs->add(s);
        }
        extra->reset();
        delete extra;
    }
    AprioriStat::pKernelPhase = 8102;
    status(8105, 0.0f);
    *itemsets = sets;
    // The other tasks hand back the unpruned trees: only task 0 reports.
    if (ParAlg::_myrank != 0) {
        return seqs;
    }

    const Taxonomy* tax = db.taxonomy();
    // An interest of 1.0 switches these prunings off. They run before the scoring, which leaves
    // marked sequences alone and so cannot overwrite the marks with a computed lift.
    if (ctl.interest != 1.0) {
        if (tax != nullptr) {
            interestPruneSeqs(*seqs, tax, *stats, ctl.interest, 0);
            Apriori::interestPruneSets(*sets, tax, *stats, ctl.interest, 0);
        }
        Apriori::interestPruneSeqSets(*seqs, *stats, ctl.interest, 0);
        Apriori::interestPruneSets(*sets, *stats, ctl.interest, 0);
    }
    const Count N = par.custSupport ? stats->ncust : stats->ntrans;
    StatisticAttribs::itemsets_pv_lift_ci(sets, *stats, N, ctl.confLevel);
    AprioriStat::updateProgressIndicator(0.2f);
    sequences_pv_lift_ci(seqs, *stats, ctl.confLevel);
    AprioriStat::updateProgressIndicator(0.4f);
    // Unlike the other sequence prunings, this one removes entries from the tree at once. It has
    // to follow the scoring, which may still need them for expected supports.
    if (ctl.maxPValue != 0.0) {
        pvaluePrune(ctl.maxPValue, seqs, 0);
        Apriori::pvaluePruneSets(ctl.maxPValue, sets, 0);
    }
    AprioriStat::updateProgressIndicator(0.6f);
    if (ctl.minLift > 0.0) {
        liftPrune(ctl.minLift, seqs, 0);
        Apriori::liftPruneSets(ctl.minLift, sets, 0);
    }
    AprioriStat::updateProgressIndicator(0.8f);
    // Only now are the marked entries expendable: the statistics are complete and the one-itemset
    // patterns have their copies in sets.
    sweep(*seqs);
    sweep(*sets);
    return seqs;
}

// Observed and expected support are compared as fractions of the customers. With 200 customers, a
// support of 30 and an expected 0.1, p is 0.15, pval becomes 5.0 percentage points and lift 1.5.
// So pval is a difference here, not a probability.
void AprioriSeq::sequences_pv_lift_ci(HashTree* tree, DbStat& stats, double c) {
    auto n = static_cast<double>(stats.ncust);
    HashTreeIter it(*tree);
    while (String* s = it()) {
        auto* x = static_cast<XSequence*>(s);
        // Marks have to survive the scoring, and without customers there is nothing to divide by;
        // in both cases the fields stay as they were.
        if (x->lift < 0.0 || n <= 0.0) {
            continue;
        }
        double p = static_cast<double>(x->support) / n;
        double e = x->expectedSeqSupport(tree);
        x->pval = (p - e) * 100.0;
        x->lift = e > 0.0 ? p / e : 0.0;
        Stat::wilson(p, n, c, x->supLow, x->supHigh);
    }
}

// The sequences stay in the tree until sweep. A lift equal to minLift is kept, while a lift of 0,
// set when the expected support is 0, falls below a positive limit.
long AprioriSeq::liftPrune(double minLift, HashTree* tree, unsigned char quiet) {
    long pruned = 0;
    HashTreeIter it(*tree);
    while (String* s = it()) {
        auto* x = static_cast<XSequence*>(s);
        if (x->get_lift() >= 0.0 && x->get_lift() < minLift) {
            x->lift = -5.0;
            ++pruned;
        }
    }
    if (quiet == 0) {
        *output_stream << "Lift measure pruned " << pruned << " "
                       << "Sequences"
                       << "\n";
        checkOutputStream();
    }
    return pruned;
}

// As pval is the excess over the expected support in percentage points, the limit acts as a
// minimum: with 2.0, a sequence at 1.5 goes and one at 5.0 stays.
long AprioriSeq::pvaluePrune(double maxPValue, HashTree* tree, unsigned char quiet) {
    long pruned = 0;
    HashTreeIter it(*tree);
    while (String* s = it()) {
        auto* x = static_cast<XSequence*>(s);
        if (x->get_lift() < 0.0 || x->count < 2) {
            continue;
        }
        if (x->get_pval() < maxPValue) {
            x->lift = -6.0;
            // Detached patterns are destroyed: nothing else holds them.
            delete tree->rm_str(x);
            ++pruned;
        }
    }
    if (quiet == 0) {
        *output_stream << "P-value measure pruned " << pruned << " "
                       << "Sequences"
                       << "\n";
        checkOutputStream();
    }
    return pruned;
}

void AprioriSeq::sweep(HashTree& tree) {
    HashTreeIter it(tree);
    while (String* s = it()) {
        if (s->get_lift() < 0.0) {
            delete tree.rm_str(s);
        }
    }
}

// Marks a sequence with -4.0 when its support is close to what a more general sequence predicts.
// The work runs on a sorted snapshot, while the tree stays unchanged for the lookups in
// interesting. A marked sequence can therefore still serve as the general one for others.
long AprioriSeq::interestPruneSeqs(HashTree& seqs, const Taxonomy* tax, DbStat& stats,
                                   double interest, unsigned char quiet) {
    if (tax == nullptr) {
        return 0;
    }
    StringArr* snap = seqs.get_all();
    for (int32_t i = 0; i < snap->last; ++i) {
        auto* x = static_cast<XSequence*>((*snap)[i]);
        // The level of a sequence is the sum over its items: levels 2 and 1 give 3, and an item
        // without a node adds 0.
        x->level = 0;
        for (int32_t p = 0; p < x->count; ++p) {
            const TaxNode* node = tax->node(x->items[at(p)]);
            x->level += node != nullptr ? node->level : 0;
        }
    }
    snap->xssort<XSequence>(&levelOrder);
    long pruned = 0;
    int32_t i = 0;
    if (snap->last > 0) {
        // The most general sequences have nothing more general to meet.
        int32_t first = static_cast<XSequence*>((*snap)[0])->level;
        while (i < snap->last && static_cast<XSequence*>((*snap)[i])->level == first) {
            ++i;
        }
    }
    for (; i < snap->last; ++i) {
        auto* s = static_cast<XSequence*>((*snap)[i]);
        if (s->get_lift() < 0.0 || s->count < 2) {
            continue;
        }
        // One position that fails is enough, and the break keeps the sequence from being counted
        // twice.
        for (int32_t p = 0; p < s->count; ++p) {
            if (!interesting(s, seqs, stats, tax, interest, s->items[at(p)], p)) {
                s->lift = -4.0;
                ++pruned;
                break;
            }
        }
    }
    releaseSnapshot(snap);
    if (quiet == 0) {
        *output_stream << "Taxonomy based interest measure pruned " << pruned << " sequences."
                       << "\n";
        checkOutputStream();
    }
    return pruned;
}

// Replaces the item at pos by each of its parents and looks the general sequence up. If that has
// support 100, the item 20 and the parent 80, 25 is expected. With an interest of 1.5, a support
// from 37.5 up or of 16 or less passes, and 30 fails. With several parents the sequence has to
// pass for each one.
bool AprioriSeq::interesting(Sequence* s, HashTree& seqs, DbStat& stats, const Taxonomy* tax,
                             double interest, ItemNo item, long pos) {
    const TaxNode* node = tax->node(item);
    if (node == nullptr || node->parents.empty()) {
        return true;
    }
    for (ItemNo parent : node->parents) {
        // The change is made on a copy, so s keeps its own items for the other parents and
        // positions.
        Sequence general(*s);
        general.items[at(pos)] = parent;
        general.cleanup();
        if (const String* found = seqs.get_str(&general)) {
            float e = static_cast<float>(static_cast<double>(found->support) *
                                         static_cast<double>(stats.count_of(item)) /
                                         static_cast<double>(stats.count_of(parent)));
            double sup = static_cast<double>(s->support);
            if (!(sup >= interest * static_cast<double>(e) ||
                  sup <= static_cast<double>(e) / interest)) {
                return false;
            }
        } else if (!interesting(s, seqs, stats, tax, interest, parent, pos)) {
            return false;
        }
    }
    return true;
}

// Prints from a snapshot, so the tree keeps its order and its sequences.
void show_seq(HashTree* seqs, Names* names, ControlPar& ctl) {
    StringArr* all = seqs->get_all();
    if (ctl.groups) {
        GroupTable table(all, "Sequences");
        table.display(ctl.printGroups, names);
        StringArrIter it(all);
        while (String* s = it()) {
            // The group comes from the first item, so empty entries are left out, as are marked
            // ones.
            if (s->count > 0 && s->get_lift() >= 0.0) {
                s->group = static_cast<int32_t>(table.group_id(s->items[0]));
            }
        }
    }
    std::ostream& out = *output_stream;
    out << "------------------------------- Sequences -------------------------------"
        << "\n";
    all->sort(&seqDisplayOrder);
    all->seqdisplay("sequences", names, ctl.confLevel);
    out << "-------------------------------------------------------------------------"
        << "\n";
    checkOutputStream();
    releaseSnapshot(all);
}
