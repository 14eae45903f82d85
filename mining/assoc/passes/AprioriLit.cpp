// The pass loop of large-itemset mining and its drivers: all large
// itemsets with their statistics and marks, rules with their pruning, the
// automatic minimum confidence and the exact-match counts.
#include "mining/assoc/passes/Apriori.h"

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
#include "mining/assoc/itemsets/XString.h"
#include "mining/assoc/parallel/ParApriori.h"
#include "mining/assoc/parallel/ParCount.h"
#include "mining/assoc/passes/AprioriGen.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/PassLoop.h"
#include "mining/assoc/rules/RuleGenerator.h"
#include "mining/assoc/rules/StatisticAttribs.h"
#include "mining/parallel/ParAlg.h"

#include <cmath>
#include <iostream>
#include <set>
#include <string>

namespace {

std::size_t at(long i) {
    return static_cast<std::size_t>(i);
}

// Returned as a double so the callers can subtract two readings and apply the factor 1.5 without
// integer rounding.
double freeMem(const WorkingMem* mem) {
    return static_cast<double>(mem->freeMem());
}

using passloop::dataPassLimit;
using passloop::isEmpty;
using passloop::progress;
using passloop::selecting;
using passloop::status;
using passloop::storeMemory;

// Memory ran out before a candidate batch of length k + 1: the run goes on
// with the lengths up to k.
void outOfMemory(long k, AprioriStat& astat) {
    // The message goes to std::cerr, separate from the bookkeeping that passloop::outOfMemory does
    // for length k.
    std::cerr << "apriori_litemsets: Not enough memory left!!!" << std::endl;
    passloop::outOfMemory(k, astat);
}

// Moves every itemset of the tree into R with the marker, then deletes it.
void moveMarked(HashTree*& tree, HashTree& R, double marker) {
    // A null tree is accepted because apriori_lit returns one whenever no extra pass was run.
    if (tree == nullptr) {
        return;
    }
    HashTreeIter it(*tree);
    while (String* s = it()) {
        // The marker overwrites the lift. Real lifts are ratios that cannot be negative, so a
        // value such as -2.0 or -3.0 tells these itemsets apart until dropMarked removes them.
        static_cast<XString*>(s)->lift = marker;
        R.add(s);
    }
    // The itemsets belong to R by now, so the tree has to let go of them before it is deleted;
    // otherwise R would be left with dangling pointers.
    tree->reset();
    delete tree;
    tree = nullptr;
}

// Detaches and destroys every marked itemset of R.
void dropMarked(HashTree& R) {
    HashTreeIter it(R);
    while (String* s = it()) {
        // Catches every kind of mark at once, since each marker set in compute_lits is below zero:
        // -1.0, -2.0 and -3.0.
        if (s->get_lift() < 0.0) {
            delete R.rm_str(s);
        }
    }
}

// Deletes the rules whose p-value lies below the bound and those whose lift
// lies below the minimum; returns the two counts.
std::pair<long, long> boundRules(StringArr& rules, const ControlPar& ctl) {
    // A bound of 0.0 switches the matching check off and leaves its count at zero. The rules must
    // already carry their p-value and lift, so both callers run rules_pv_lift_ci first. A rule
    // dropped for its p-value is gone before the lift loop and so is counted once.
    long byPvalue = 0;
    long byLift = 0;
    if (ctl.maxPValue != 0.0) {
        for (int32_t i = 0; i < rules.last; ++i) {
            // Slots can be null where a rule was deleted earlier, hence the test before each
            // access. Deleting leaves last unchanged during the loop; compact() closes the gaps
            // afterwards.
            if (rules[i] != nullptr && rules[i]->get_pval() < ctl.maxPValue) {
                rules.del_str(i);
                ++byPvalue;
            }
        }
        rules.compact();
    }
    if (ctl.minLift > 0.0) {
        for (int32_t i = 0; i < rules.last; ++i) {
            if (rules[i] != nullptr && rules[i]->get_lift() < ctl.minLift) {
                rules.del_str(i);
                ++byLift;
            }
        }
        rules.compact();
    }
    return {byPvalue, byLift};
}

} // namespace

// Builds one batch of candidates by extending each prefix from the generator with one item.
// Returns 0 when the generator is exhausted and 1 when memory ran low first. The generator keeps
// its position, so after a 1 the caller can count the batch, free it and call again with the same
// generator for the rest.
int Apriori::apriori_gen(AprioriGen& gen, HashTree& cand, WorkingMem* mem) {
    String* prefix = nullptr;
    ItemNo item = 0;
    while (gen.get_next(prefix, item)) {
        auto* c = new String(*prefix, item);
        c->support = 0;
        c->group = 0;
        // The new item is appended at the end, so the items are sorted again before the itemset
        // enters the tree.
        c->qsort(0, c->count - 1);
        cand.add(c);
        // The check follows the add, so a batch always holds at least one candidate when 1 is
        // returned and each call makes progress. A null mem means no limit.
        if (mem != nullptr && mem->freeMem() <= 8192) {
            return 1;
        }
    }
    return 0;
}

// Fills large[k] with the large itemsets of k items, starting at slot 1, and negs likewise from
// slot 2 when negatives are wanted. The caller must pass arrays of null pointers with room up to
// par.maxPasses, and owns the trees afterwards. The result is the tree of the extra pass, or null
// if there was none; it belongs to the caller too.
HashTree* apriori_lit(Db& db, PatternPar& par, HashTree** large, DbStat& stats, AprioriStat& astat,
                      HashTree** negs) {
    WorkingMem* mem = ParApriori::allocMemory(par.memSize);
    AprioriStat::pIterationIndex = 1;
    status(8107, 0.0f);
    const Taxonomy* tax = db.taxonomy();
    const BitMap* sel = par.itemSelection.get();
    const long nslots = stats.nitem_slots;
    const bool withNeg = par.neg && negs != nullptr;

    // Single items are taken from the statistics gathered beforehand; the database is not passed
    // to this step.
    large[1] = Apriori::mk_first_pass(stats, astat, par.minSupCount, passloop::excluded(par));
    storeMemory(astat);
    astat.inc_npasses(1);
    // With no large single item no longer set can be large either, as every subset of a large
    // itemset is large. The working memory has to be given back on this exit as well.
    if (isEmpty(large[1]) || par.maxPasses < 2) {
        ParApriori::freeMemory();
        return nullptr;
    }

    std::unique_ptr<BitMap> filter;
    FlatTax* ftax = nullptr;
    passloop::firstFilter(par, stats, tax, large[1], filter, ftax);
    if (ParApriori::_space) {
        db.set_space(ParApriori::_space->c_str());
    }
    AprioriStat::pIterationIndex = 2;
    AprioriStat::qualityValue = 1.0f / static_cast<float>(stats.max_trans_size);
    AprioriStat::updateProgressIndicator(0.0f);

    // The order of these tests is a precedence: the hash filter wins over an item selection, and
    // the selection wins over negatives.
    if (par.hashFilter) {
        large[2] = Apriori::hashfilter_second_pass(db, stats, astat, par, mem, ftax);
    } else if (selecting(par)) {
        large[2] =
            Apriori::mk_second_pass_item_constraint(db, stats, astat, par, mem, ftax, filter.get());
    } else if (!withNeg) {
        large[2] = Apriori::mk_second_pass(db, stats, astat, par, mem, nullptr, ftax, filter.get());
    } else {
        negs[2] = new_cHashTree(stats);
        large[2] = Apriori::mk_second_pass(db, stats, astat, par, mem, negs[2], ftax, filter.get());
    }
    if (tax != nullptr) {
        Apriori::prune(*large[2], *tax, &astat);
        if (par.noAnc) {
            Apriori::no_common_anc(*large[2], *tax, nslots, par.noAnc);
        }
    }
    storeMemory(astat);
    astat.inc_npasses(1);
    // Without a taxonomy, a filter that already exists is rebuilt from the large pairs. A new one
    // is made when the ratio for large[2] is below par.filter; a par.filter of 0.0 turns this off.
    // With a taxonomy, ftax is trimmed before each later pass instead.
    if (tax == nullptr && par.filter != 0.0) {
        if (filter) {
            filter.reset(create_filter(nslots, large[2]));
        } else if (filter_ratio(stats, large[2]) < par.filter) {
            filter.reset(create_filter(nslots, large[2]));
        }
    }

    // From here on k is the longest length that is completely mined; each turn of the outer loop
    // works on k + 1 and raises k at its end.
    long k = 2;
    bool done = par.maxPasses <= 2 || isEmpty(large[2]);
    while (!done) {
        // The pass for candidates of length k + 1.
        int more = 1;
        // These carry over between batches of the same length: consumed is the memory the
        // candidates took, generated their total number, and mayMerge stays true until a batch had
        // to be cut short.
        double consumed = 0.0;
        bool mayMerge = true;
        long generated = 0;
        AprioriStat::progressOffset = 0.0f;
        AprioriStat::progressFactor = 1.0f;
        AprioriStat::pinfoMessageId = 8106;
        AprioriStat::pIterationIndex = k + 1;
        // Progress by length: with k = 2 and a longest transaction of 10 items the value is 0.2.
        AprioriStat::qualityValue =
            static_cast<float>(k) / static_cast<float>(stats.max_trans_size);
        AprioriStat::updateProgressIndicator(0.0f);
        AprioriStat::lastProgress = 0.0f;
        if (tax != nullptr) {
            prune_ftax(ftax, tax, large[k], nslots);
        }
        large[k + 1] = new_cHashTree(stats);
        if (withNeg) {
            negs[k + 1] = new_cHashTree(stats);
        }
        HashTree* C = new_HashTree(stats, k + 1, 0);
        // Under a selection the generator also receives C, the tree being filled, so it has to be
        // told whenever that tree is replaced.
        std::unique_ptr<AprioriGen> gen(selecting(par) ? new AprioriGen(*large[k], astat, sel, C, 0)
                                                       : new AprioriGen(*large[k], astat, 0));
        bool outOfMem = freeMem(mem) <= static_cast<double>(par.memReserve);
        // Each turn generates one batch, counts it in a scan and moves the large ones out. If
        // generation was cut short, the loop comes round with the same generator for the next
        // batch of the same length.
        while (!outOfMem) {
            if (C == nullptr) {
                C = new_HashTree(stats, k + 1, 0);
                // The previous batch's tree was deleted, so the generator must be pointed at the
                // new one before it runs again.
                gen->candidates = selecting(par) ? C : nullptr;
            }
            double f0 = freeMem(mem);
            more = Apriori::apriori_gen(*gen, *C, mem);
            storeMemory(astat);
            consumed += f0 - freeMem(mem);
            generated += C->size();
            double f = astat.cand_frac_large(k);
            // E estimates the candidates that will turn out not to be large. With f = 0.75 and
            // 1000 candidates generated, E is 250.
            double E = (1.0 - f) * static_cast<double>(generated);
            status(8106, 0.1f);
            // Merging needs the complete candidate set of length k + 1 in one tree, so it is ruled
            // out when this batch is partial (more is 1) or an earlier one was (mayMerge is
            // false). The memory test leaves room for another level half as large again as what
            // was used so far. A mergeLimit of zero or less disables merging.
            if (mayMerge && par.mergeLimit > 0 && more == 0 && freeMem(mem) > 1.5 * consumed &&
                C->size() > 0 && E < par.mergeLimit) {
                // Further lengths are generated from the candidates themselves
                // and counted in the same scan.
                long T = static_cast<long>(E * static_cast<double>(C->size()));
                HashTree* X = new_HashTree(stats);
                const long first = k;
                long cur = k;
                bool firstLevel = true;
                // Each level holds one item more than the last: none beyond
                // the pass limit.
                while (cur + 1 < par.maxPasses && T < par.mergeLimit &&
                       freeMem(mem) > 1.5 * consumed) {
                    astat.inc_npasses(0);
                    astat.passno[at(astat.npasses)] -= 1;
                    // The first level extends C, which then holds a single length. After that C
                    // holds several lengths mixed together, so the newest level is passed
                    // separately in X.
                    if (firstLevel) {
                        gen.reset(selecting(par) ? new AprioriGen(*C, astat, sel, X, 0)
                                                 : new AprioriGen(*C, astat, 0));
                    } else {
                        gen.reset(selecting(par) ? new AprioriGen(*X, *C, astat, sel, X, 0)
                                                 : new AprioriGen(*X, *C, astat, 0));
                    }
                    firstLevel = false;
                    X->reset();
                    double g0 = freeMem(mem);
                    int partial = Apriori::apriori_gen(*gen, *X, mem);
                    storeMemory(astat);
                    // An incomplete level is of no use for merging, so it is thrown away whole. It
                    // was not added to C and cur has not moved, so last below excludes it and a
                    // later pass generates that length again.
                    if (partial == 1) {
                        delete X;
                        X = nullptr;
                        break;
                    }
                    AprioriStat::pIterationIndex = cur + 2;
                    AprioriStat::qualityValue =
                        static_cast<float>(cur + 1) / static_cast<float>(stats.max_trans_size);
                    progress(0.0f, 1.0f, 0.0f);
                    cur += 1;
                    if (X->size() == 0) {
                        delete X;
                        X = nullptr;
                        break;
                    }
                    T += static_cast<long>(E * static_cast<double>(X->size()));
                    // Now just the memory of the newest level, which is the measure for whether
                    // the next one will fit.
                    consumed = g0 - freeMem(mem);
                    large[cur + 1] = new_cHashTree(stats);
                    if (withNeg) {
                        negs[cur + 1] = new_cHashTree(stats);
                    }
                    // All levels end up in C so that one scan counts every length together.
                    add(*C, *X);
                }
                if (X != nullptr) {
                    // The itemsets of X were handed to C by add, so X is emptied before it is
                    // deleted. The two deletes inside the loop skip this because their X had not
                    // been added.
                    X->reset();
                    delete X;
                }
                const long last = cur + 1;
                // Pruning waits until no further level is generated from C, and comes before the
                // scan so that pruned candidates cost no counting.
                if (selecting(par) && tax != nullptr) {
                    Apriori::prune(*C, *tax, nullptr);
                }
                AprioriStat::pinfoMessageId = 8106;
                progress(0.1f, 0.8f, 0.1f);
                Apriori::count_cand(db, *C, stats, astat, par.custSupport, ftax, filter.get());
                progress(0.9f, 0.1f, 0.9f);
                // The supports counted so far are this process's own. They must be combined before
                // consolidation compares them with par.minSupCount, or itemsets large only in
                // total would be lost.
                ParCount::exchangeCounts(*C);
                Apriori::consolidate_multiple(*C, large, withNeg ? negs : nullptr, astat,
                                              par.minSupCount, first + 1, last);
                delete C;
                C = nullptr;
                progress(0.0f, 1.0f, 1.0f);
                astat.display();
                astat.inc_npasses(1);
                astat.len[at(astat.npasses)] = last + 1;
                more = 0;
                // The shared step further down adds one to k, so k ends at last. Merging lengths 3
                // and 4 gives last = 4, k = 3 here and 4 after the step.
                k = last - 1;
            } else {
                storeMemory(astat);
                if (C->size() > 0) {
                    if (selecting(par) && tax != nullptr) {
                        Apriori::prune(*C, *tax, nullptr);
                    }
                    AprioriStat::pinfoMessageId = 8107;
                    progress(0.1f, 0.8f, 0.1f);
                    Apriori::count_cand(db, *C, stats, astat, par.custSupport, ftax, filter.get());
                    progress(0.9f, 0.1f, 0.9f);
                    ParCount::exchangeCounts(*C);
                    if (withNeg) {
                        Apriori::consolidate(*C, large, negs, astat, par.minSupCount);
                    } else {
                        Apriori::consolidate(*C, *large[k + 1], astat, par.minSupCount);
                    }
                    progress(0.0f, 1.0f, 1.0f);
                }
                delete C;
                C = nullptr;
                astat.inc_npasses(1);
                // Records the length of the next pass: the same one while batches remain,
                // otherwise the one after. With k = 2 that is 3 or 4.
                astat.len[at(astat.npasses)] = more ? k + 1 : k + 2;
                if (more) {
                    mayMerge = false;
                }
            }
            if (more == 1) {
                // The batch's tree has been deleted by now, so this tests whether enough memory
                // came back for another batch.
                if (freeMem(mem) > static_cast<double>(par.memReserve)) {
                    continue;
                }
                outOfMem = true;
                break;
            }
            gen.reset();
            AprioriStat::pIterationIndex = k + 2;
            AprioriStat::updateProgressIndicator(0.0f);
            k += 1;
            done = k >= par.maxPasses || isEmpty(large[k]);
            break;
        }
        if (outOfMem) {
            // The generator goes first because it may still refer to C.
            gen.reset();
            outOfMemory(k, astat);
            delete C;
            // This length may be counted for some batches and not for others, so its tree is
            // discarded and the result ends at length k. The null slot also stops the loop over
            // the lengths in compute_lits.
            delete large[k + 1];
            large[k + 1] = nullptr;
            done = true;
        }
    }

    HashTree* extra = nullptr;
    if (par.constraintMode == 3 && par.condition != nullptr) {
        check_condition(large, astat.npasses, par.condition, tax);
        if (par.minConf > 0.0) {
            extra = Apriori::mk_extra_pass_complex(db, large, sel, stats, astat, par.custSupport,
                                                   nullptr, nullptr);
        }
    } else if (par.constraintMode == 1 && par.minConf > 0.0) {
        extra =
            Apriori::mk_extra_pass(db, large, sel, stats, astat, par.custSupport, nullptr, nullptr);
    }
    delete ftax;
    ParApriori::freeMemory();
    return extra;
}

// Runs the mining and gathers all itemsets in one tree, which the caller owns. Unless par.exact is
// set, the tree still contains marked itemsets with negative lift, and the caller has to drop them
// once they are no longer needed. count covers the measured itemsets, not the marked ones.
HashTree* Apriori::compute_lits(Db& db, PatternPar& par, ControlPar& ctl, DbStat* stats,
                                AprioriStat* astat, Names*, long& count) {
    // The limit is written back into par because apriori_lit reads it there; it also sizes the
    // arrays. A limit of 4 gives 14 slots, and the highest length stored is 4.
    par.maxPasses = dataPassLimit(par, *stats, db.taxonomy() != nullptr, false);
    const std::size_t slots = at(par.maxPasses) + 10;
    TreeArray large(slots, nullptr);
    TreeArray negs(slots, nullptr);
    HashTree* extra =
        apriori_lit(db, par, large.data(), *stats, *astat, par.neg ? negs.data() : nullptr);
    HashTree* R = new_HashTree(*stats);
    count = 0;
    // The base of all relative supports has to match what was counted: customers or transactions.
    const Count N = par.custSupport ? stats->ncust : stats->ntrans;
    long byInterest = 0;
    long byPvalue = 0;
    long byLift = 0;
    // The prune calls need the p-value and lift that the first call sets. An interest of 1.0 and
    // bounds of 0.0 mean that the check is off.
    auto measure = [&](XString* s) {
        StatisticAttribs::setPvalLiftConf(s, *stats, N, ctl.confLevel);
        if (ctl.interest != 1.0) {
            byInterest += interestPruneSet(s, *stats, ctl.interest);
        }
        if (ctl.maxPValue != 0.0) {
            byPvalue += pvaluePruneSet(s, ctl.maxPValue);
        }
        if (ctl.minLift > 0.0) {
            byLift += liftPruneSet(s, ctl.minLift);
        }
        count += 1;
    };
    if (large[1] != nullptr) {
        HashTreeIter it(*large[1]);
        while (String* s = it()) {
            auto* x = static_cast<XString*>(s);
            if (selecting(par)) {
                if (x->selected(*par.itemSelection)) {
                    StatisticAttribs::setPvalLiftConf(x, *stats, N, ctl.confLevel);
                    if (ctl.interest != 1.0) {
                        byInterest += interestPruneSet(x, *stats, ctl.interest);
                    }
                    count += 1;
                } else {
                    // An item outside the selection stays in R, marked and uncounted, so that it
                    // is still there when compute_rules generates rules.
                    x->lift = -1.0;
                }
            } else {
                measure(x);
            }
            R->add(x);
        }
        large[1]->reset();
        delete large[1];
        large[1] = nullptr;
    }
    for (std::size_t k = 2; k < slots && large[k] != nullptr; ++k) {
        HashTreeIter it(*large[k]);
        while (String* s = it()) {
            R->add(s);
            measure(static_cast<XString*>(s));
        }
        large[k]->reset();
        delete large[k];
        large[k] = nullptr;
    }
    // Trees past a missing length (none are expected) go as well.
    for (HashTree*& t : large) {
        delete t;
        t = nullptr;
    }
    if (ctl.interest != 1.0) {
        assocTracef("Interest measure: %f pruned %ld rules.", ctl.interest, byInterest);
    }
    if (ctl.maxPValue != 0.0) {
        assocTracef("P-value measure: %f pruned %ld rules.", ctl.maxPValue, byPvalue);
    }
    if (ctl.minLift > 0.0) {
        assocTracef("Lift measure pruned %ld sets.", byLift);
    }
    if (par.neg) {
        for (std::size_t k = 2; k < slots && negs[k] != nullptr; ++k) {
            // Marking happens after all measuring, so the markers are not overwritten and these
            // itemsets do not enter count.
            moveMarked(negs[k], *R, -2.0);
        }
    }
    for (HashTree*& t : negs) {
        delete t;
        t = nullptr;
    }
    moveMarked(extra, *R, -3.0);
    if (par.exact) {
        AprioriStat::pKernelPhase = 8102;
        status(8105, 0.0f);
        compute_exact(db, par, ctl, *R);
        dropMarked(*R);
    }
    return R;
}

// Replaces each support by the number of transactions equal to the itemset, then removes those
// below par.minSupCount. For {1,2} and the transactions {1,2}, {1,2,3}, {1,2} the support becomes
// 2, where mining had counted 3.
void Apriori::compute_exact(Db& db, PatternPar& par, ControlPar&, HashTree& result) {
    {
        HashTreeIter it(result);
        while (String* s = it()) {
            s->support = 0;
        }
    }
    {
        DbIter iter(db, nullptr, 0, nullptr, false);
        while (Transaction* t = iter()) {
            // The whole transaction is looked up as one itemset, so a transaction that merely
            // contains an itemset does not match it.
            if (String* s = result.get_str(t)) {
                s->support += 1;
            }
        }
    }
    ParCount::exchangeCounts(result);
    HashTreeIter it(result);
    while (String* s = it()) {
        if (s->support < par.minSupCount) {
            delete result.rm_str(s);
        }
    }
    assocTracef("Number of Exact Large Itemsets = %ld", result.size());
}

// Mines the itemsets and derives rules from them. The returned array belongs to the caller, and so
// does the itemset tree stored in *out.
StringArr* Apriori::compute_rules(Db& db, PatternPar& par, ControlPar& ctl, DbStat* stats,
                                  AprioriStat* astat, Names* names, HashTree** out, long& count) {
    auto* rules = new StringArr(256);
    HashTree* R = compute_lits(db, par, ctl, stats, astat, names, count);
    AprioriStat::pKernelPhase = 8102;
    status(8105, 0.0f);
    // Every process has to take part in compute_lits because counts are exchanged there, but rules
    // are built on rank 0 alone. The others return an empty array and do not set *out.
    if (ParAlg::_myrank != 0) {
        delete R;
        return rules;
    }
    const Taxonomy* tax = db.taxonomy();
    if (R->size() > 0) {
        // The value -0.01 requests an automatic minimum confidence. The search replaces it in par,
        // so it must run before the rules are generated.
        if (par.minConf == -0.01) {
            find_confidence(par, ctl, *stats, db, R);
        }
        if (ctl.interests.empty()) {
            RuleGenerator::get_rules(par, ctl, *R, *stats, tax, names, *rules);
        } else {
            for (std::size_t i = 0; i < ctl.interests.size(); ++i) {
                // Each level overwrites ctl.interest, which get_rules reads through ctl, and the
                // rules of all levels collect in the same array. The last level remains set
                // afterwards.
                ctl.interest = ctl.interests[i];
                assocTracef("Interest Level[%ld] = %f", static_cast<long>(i), ctl.interest);
                RuleGenerator::get_rules(par, ctl, *R, *stats, tax, names, *rules);
            }
        }
        AprioriStat::updateProgressIndicator(0.2f);
        if (ctl.interest != 1.0) {
            if (tax != nullptr) {
                interestPruneRules(*rules, tax, *stats, ctl.interest, 1);
            }
            interestPruneRules(*rules, *stats, ctl.interest, 1);
        }
        rules->compact();
        // The returned array replaces the one passed in. boundRules comes after this because it
        // reads the p-values and lifts computed here.
        rules =
            StatisticAttribs::rules_pv_lift_ci(rules, R, *stats, par.minSupCount, ctl.confLevel);
        AprioriStat::updateProgressIndicator(0.4f);
        auto [byPvalue, byLift] = boundRules(*rules, ctl);
        if (ctl.maxPValue != 0.0) {
            assocTracef("P-value measure pruned %ld rules.", byPvalue);
        }
        AprioriStat::updateProgressIndicator(0.6f);
        if (ctl.minLift > 0.0) {
            assocTracef("Lift measure pruned %ld rules.", byLift);
        }
        AprioriStat::updateProgressIndicator(0.8f);
    } else {
        AprioriStat::updateProgressIndicator(0.2f);
    }
    rules->compact();
    // Marked itemsets are kept until now because rule generation and the rule statistics both work
    // on R.
    dropMarked(*R);
    *out = R;
    return rules;
}

// Searches by bisection for a minimum confidence that yields 50 to 150 rules and leaves it in
// par.minConf. Suppose 0.5 gives 20 rules: hi becomes 0.5 and 0.25 is tried. If that gives 400, lo
// becomes 0.25 and 0.375 is tried; with 90 rules the search stops there.
void Apriori::find_confidence(PatternPar& par, ControlPar& ctl, DbStat& stats, Db& db,
                              HashTree* result) {
    const Taxonomy* tax = db.taxonomy();
    double lo = 0.0;
    double hi = 1.0;
    par.minConf = 0.5;
    std::set<double> tried;
    double bestConf = par.minConf;
    // A negative distance means that nothing has been tried yet, so the first round always sets
    // the best values.
    long bestDistance = -1;
    for (;;) {
        auto* rules = new StringArr(256);
        // Rules are generated afresh in each round with the current par.minConf and put through
        // the same kinds of pruning as in compute_rules, so that n reflects what would be left.
        RuleGenerator::get_rules(par, ctl, *result, stats, tax, nullptr, *rules);
        rules = StatisticAttribs::rules_pv_lift_ci(rules, result, stats, par.minSupCount,
                                                   ctl.confLevel);
        boundRules(*rules, ctl);
        if (ctl.interest != 1.0) {
            if (tax != nullptr) {
                interestPruneRules(*rules, tax, stats, ctl.interest, 1);
            }
            interestPruneRules(*rules, stats, ctl.interest, 1);
        }
        // The interest pruning can leave empty slots, so they are subtracted rather than counted
        // as rules.
        long n = rules->last - rules->holes;
        delete rules;
        tried.insert(par.minConf);
        // Distance to the band: 20 rules give 30, 400 give 250, and anything from 50 to 150 gives
        // 0.
        long distance = n < 50 ? 50 - n : (n > 150 ? n - 150 : 0);
        // On equal distance the higher confidence wins.
        if (bestDistance < 0 || distance < bestDistance ||
            (distance == bestDistance && par.minConf > bestConf)) {
            bestDistance = distance;
            bestConf = par.minConf;
        }
        if (distance == 0) {
            return;
        }
        double next;
        // Too few rules call for a lower confidence, so the current one becomes the upper end; too
        // many make it the lower end.
        if (n < 50) {
            hi = par.minConf;
            next = (lo + hi) / 2.0;
        } else {
            lo = par.minConf;
            if (par.minConf == 1.0) {
                return;
            }
            next = (par.minConf + hi) / 2.0;
        }
        // The search ends when the interval has closed or a confidence comes
        // round again; the confidence whose rule count came nearest to the
        // band is kept.
        if (hi - lo < 1e-6 || tried.count(next) > 0) {
            par.minConf = bestConf;
            return;
        }
        par.minConf = next;
    }
}
