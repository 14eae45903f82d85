// AprioriSeq: the sequential-pattern mode. Finds every sequence of itemsets
// that enough customers' histories hold under the minimum gap, the maximum
// gap and the sliding window; the one-itemset patterns come back as
// itemsets, the others as sequences.
#ifndef ZYR_MINING_ASSOC_APRIORISEQ_H
#define ZYR_MINING_ASSOC_APRIORISEQ_H

#include "mining/assoc/AssocUtil.h"

#include <functional>
#include <vector>

class AprioriStat;
class ControlPar;
class Customer;
class Db;
class DbStat;
class HashTree;
class Names;
class Sequence;
struct PatternPar;

class AprioriSeq {
public:
    // The large sequences of two or more itemsets; *itemsets receives the
    // tree of the one-itemset patterns as itemsets. count is the number of
    // large patterns found.
    static HashTree* compute_seq(Db& db, PatternPar& par, ControlPar& ctl, DbStat* stats,
                                 AprioriStat* astat, Names* names, HashTree** itemsets,
                                 long& count);

    // Candidates of length k + 1 from the large k-sequences (k >= 2): joins
    // of s1 and s2 where s1 without its first item equals s2 without its
    // last, kept when every contiguous k-subsequence is large.
    static std::vector<Sequence*> generate(const std::vector<Sequence*>& large, int32_t maxGap);

    // Large 2-sequences by count matrices over the large items.
    static std::vector<Sequence*> second_pass(Db& db, DbStat& stats, const PatternPar& par,
                                              const std::vector<ItemNo>& largeItems);

    // Calls visit for every customer's history, indexed and carrying the
    // run's constraints.
    static void for_each_customer(Db& db, DbStat& stats, const PatternPar& par,
                                  const std::function<void(Customer&, long)>& visit);

    // pval, lift and support interval of every unmarked sequence, with
    // expected supports from the one-itemset patterns of the same tree.
    static void sequences_pv_lift_ci(HashTree* tree, DbStat& stats, double c);
    // Mark -5.0 on every unmarked sequence whose lift is below minLift.
    static long liftPrune(double minLift, HashTree* tree, unsigned char quiet);
    // Removes every unmarked sequence of two or more items whose p-value is
    // below maxPValue.
    static long pvaluePrune(double maxPValue, HashTree* tree, unsigned char quiet);
    // Removes and destroys every marked entry.
    static void sweep(HashTree& tree);

    // Bytes of the second pass's matrices.
    static int64_t mem_used;
};

// The sequences section.
void show_seq(HashTree* seqs, Names* names, ControlPar& ctl);

#endif
