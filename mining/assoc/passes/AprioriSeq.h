// AprioriSeq: the sequential-pattern mode. Finds every sequence of itemsets
// that enough customers' histories hold under the minimum gap, the maximum
// gap and the sliding window; the one-itemset patterns come back as
// itemsets, the others as sequences.
#ifndef ZYR_MINING_ASSOC_APRIORISEQ_H
#define ZYR_MINING_ASSOC_APRIORISEQ_H

#include "mining/assoc/AssocUtil.h"

class AprioriStat;
class BitMap;
class ControlPar;
class Db;
class DbStat;
class FlatTax;
class HashTree;
class Names;
class SeqGen;
class Sequence;
class Taxonomy;
struct PatternPar;
struct WorkingMem;

class AprioriSeq {
public:
    // The large sequences of two or more itemsets; *itemsets receives the
    // tree of the one-itemset patterns as itemsets. count is the number of
    // large patterns found, before any pruning. With several tasks only
    // task 0 scores and prunes; the others return the unpruned trees.
    static HashTree* compute_seq(Db& db, PatternPar& par, ControlPar& ctl, DbStat* stats,
                                 AprioriStat* astat, Names* names, HashTree** itemsets,
                                 long& count);

    // pval, lift and support interval of every unmarked sequence, with
    // expected supports from the one-itemset patterns of the same tree.
    static void sequences_pv_lift_ci(HashTree* tree, DbStat& stats, double c);
    // Mark -5.0 on every unmarked sequence whose lift is below minLift.
    static long liftPrune(double minLift, HashTree* tree, unsigned char quiet);
    // Removes and destroys every unmarked sequence of two or more items
    // whose p-value is below maxPValue.
    static long pvaluePrune(double maxPValue, HashTree* tree, unsigned char quiet);
    // Removes and destroys every marked entry.
    static void sweep(HashTree& tree);

    // The passes. Every count is a number of customers.
    // The large single items; the items of excluded (when given) are left
    // out: they take no part in the mining.
    static HashTree* mk_first_pass(DbStat& stats, AprioriStat& astat, Count minsup,
                                   const BitMap* excluded);
    static HashTree* mk_second_pass(Db& db, DbStat& stats, AprioriStat& astat, PatternPar& par,
                                    WorkingMem* mem, const FlatTax* ftax, const BitMap* filter,
                                    long minGap, long maxGap, long slide);
    static double sp_count(Db& db, DbStat& stats, const int32_t* map, int32_t** sameCnt,
                           int32_t** sameStamp, int32_t** seqCnt, int32_t** seqStamp,
                           const FlatTax* ftax, const BitMap* filter, long minGap);
    static double sp_count_fuzzy(Db& db, DbStat& stats, const int32_t* map, int32_t** sameCnt,
                                 int32_t** sameStamp, int32_t** seqCnt, int32_t** seqStamp,
                                 const FlatTax* ftax, const BitMap* filter, long minGap,
                                 long maxGap, long slide);
    static void sp_consolidate(HashTree& large, const int32_t* inverse, int32_t** sameCnt,
                               int32_t** seqCnt, long m, AprioriStat& astat, Count minsup);
    // Counts with the minimum gap and the window but without the maximum
    // gap: a window raises supports, so a pattern frequent only within it
    // must become a candidate; the maximum gap is applied by the recount.
    static HashTree* mk_second_pass_item_const(Db& db, DbStat& stats, AprioriStat& astat,
                                               PatternPar& par, WorkingMem* mem,
                                               const FlatTax* ftax, const BitMap* filter,
                                               long minGap, long slide = 0);
    static void count_cand(Db& db, HashTree& cand, DbStat& stats, AprioriStat& astat,
                           const FlatTax* ftax, const BitMap* filter, long minGap, long maxGap,
                           long slide);
    static void consolidate(HashTree& cand, HashTree& large, AprioriStat& astat, Count minsup);
    static void consolidate_multiple(HashTree& cand, HashTree** large, AprioriStat& astat,
                                     Count minsup);
    static int apriori_gen(SeqGen* gen, HashTree& cand, WorkingMem* mem);
    // Removes the sequences whose first itemset pairs its first two items
    // with an ancestor of one of them.
    static void prune_l2(HashTree& tree, const Taxonomy& tax, AprioriStat* astat);
    // Removes the sequences of which any itemset holds an item together with
    // one of its ancestors: under item selection or a window the generators
    // add items where the subsequences that would rule such an itemset out
    // are not all checked.
    static void prune_tax(HashTree& tree, const Taxonomy& tax);
    static HashTree* mk_extra_pass(Db& db, HashTree** large, DbStat& stats, AprioriStat& astat,
                                   const FlatTax* ftax, const BitMap* filter, long minGap,
                                   long maxGap, long slide);

    // The pass loop: fills large (maxPasses + 10 entries); returns the tree
    // of the extra pass, or null.
    static HashTree* seq_unified(Db& db, PatternPar& par, HashTree** large, DbStat& stats,
                                 AprioriStat& astat);
    static long interestPruneSeqs(HashTree& seqs, const Taxonomy* tax, DbStat& stats,
                                  double interest, unsigned char quiet);
    static bool interesting(Sequence* s, HashTree& seqs, DbStat& stats, const Taxonomy* tax,
                            double interest, ItemNo item, long pos);

    // Bytes of the second pass's matrices.
    static int64_t mem_used;
};

// The sequences section.
void show_seq(HashTree* seqs, Names* names, ControlPar& ctl);

#endif
