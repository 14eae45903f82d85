// Apriori: large-itemset mining. The passes (first pass from the item
// counts, the second pass over pair tables, counting and consolidating
// candidate trees, taxonomy pruning, the extra passes of item constraints),
// the pass loop and its drivers (large itemsets, rules, automatic
// confidence, exact matches), and the interest, lift and p-value prunings.
// The tree factories and the item filters are free functions.
#ifndef ZYR_MINING_ASSOC_APRIORI_H
#define ZYR_MINING_ASSOC_APRIORI_H

#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/ControlPar.h"
#include "mining/assoc/PatternPar.h"

#include <memory>
#include <vector>

class AprioriGen;
class AprioriStat;
class BitMap;
class Db;
class DbStat;
class FlatTax;
class HashTree;
class Names;
class Rule;
class String;
class StringArr;
class Taxonomy;
class XString;
struct WorkingMem;

// Tree of large itemsets: wide leaves, fan-out up to 1024.
HashTree* new_cHashTree(const DbStat& stats);
// Tree of candidates of mixed length.
HashTree* new_HashTree(const DbStat& stats);
// Tree of candidates of length k (seq: sequences).
HashTree* new_HashTree(const DbStat& stats, long k, unsigned char seq);
// Inserts every itemset of from into to; both hold them until from is reset.
void add(HashTree& to, HashTree& from);

// Share of the item occurrences that belong to items of the tree.
double filter_ratio(const DbStat& stats, const HashTree* tree);
// The items of the tree's itemsets, over n item numbers.
BitMap* create_filter(long n, const HashTree* tree);
// The taxonomy flattened for the items of the tree.
FlatTax* create_ftax(const Taxonomy* tax, const HashTree* tree, long n);
// Replaces ftax by create_ftax.
void prune_ftax(FlatTax*& ftax, const Taxonomy* tax, const HashTree* tree, long n);

// The large-itemset trees of one run, indexed by length (entry 0 unused).
using TreeArray = std::vector<HashTree*>;

// The pass loop: fills large (and negs when not null); returns the tree of
// the extra pass of item constraints, or null.
HashTree* apriori_lit(Db& db, PatternPar& par, HashTree** large, DbStat& stats, AprioriStat& astat,
                      HashTree** negs);

class Apriori {
public:
    Apriori() = delete;

    // The large single items; the items of excluded (when given) are left
    // out: they take no part in the mining.
    static HashTree* mk_first_pass(DbStat& stats, AprioriStat& astat, Count minsup,
                                   const BitMap* excluded);
    static void count_cand(Db& db, HashTree& cand, DbStat& stats, AprioriStat& astat,
                           unsigned char custSupport, const FlatTax* ftax, const BitMap* filter);
    static void consolidate(HashTree& cand, HashTree& large, AprioriStat& astat, Count minsup);
    static void consolidate(HashTree& cand, HashTree** large, HashTree** neg, AprioriStat& astat,
                            Count minsup);
    static void consolidate_multiple(HashTree& cand, HashTree** large, AprioriStat& astat,
                                     Count minsup, long from, long to);
    static void consolidate_multiple(HashTree& cand, HashTree** large, HashTree** neg,
                                     AprioriStat& astat, Count minsup, long from, long to);
    static void prune(HashTree& tree, const Taxonomy& tax, AprioriStat* astat);
    static void no_common_anc(HashTree& large2, const Taxonomy& tax, long n, long noAnc);
    static HashTree* mk_extra_pass(Db& db, HashTree** large, const BitMap* selection, DbStat& stats,
                                   AprioriStat& astat, unsigned char custSupport,
                                   const FlatTax* ftax, const BitMap* filter);
    static HashTree* mk_extra_pass_complex(Db& db, HashTree** large, const BitMap* selection,
                                           DbStat& stats, AprioriStat& astat,
                                           unsigned char custSupport, const FlatTax* ftax,
                                           const BitMap* filter);

    // Second pass.
    static HashTree* mk_second_pass(Db& db, DbStat& stats, AprioriStat& astat, PatternPar& par,
                                    WorkingMem* mem, HashTree* neg, const FlatTax* ftax,
                                    const BitMap* filter);
    static HashTree* mk_second_pass_item_constraint(Db& db, DbStat& stats, AprioriStat& astat,
                                                    PatternPar& par, WorkingMem* mem,
                                                    const FlatTax* ftax, const BitMap* filter);
    static HashTree* hashfilter_second_pass(Db& db, DbStat& stats, AprioriStat& astat,
                                            PatternPar& par, WorkingMem* mem, const FlatTax* ftax);

    // Fills cand from the generator until it is exhausted (0) or the free
    // memory is 8192 bytes or less (1).
    static int apriori_gen(AprioriGen& gen, HashTree& cand, WorkingMem* mem);

    // Drivers.
    static HashTree* compute_lits(Db& db, PatternPar& par, ControlPar& ctl, DbStat* stats,
                                  AprioriStat* astat, Names* names, long& count);
    static StringArr* compute_rules(Db& db, PatternPar& par, ControlPar& ctl, DbStat* stats,
                                    AprioriStat* astat, Names* names, HashTree** out, long& count);
    static void find_confidence(PatternPar& par, ControlPar& ctl, DbStat& stats, Db& db,
                                HashTree* result);
    static void compute_exact(Db& db, PatternPar& par, ControlPar& ctl, HashTree& result);

    // Interest, lift and p-value pruning.
    static int interestPruneSet(XString* s, DbStat& stats, double R);
    static int liftPruneSet(XString* s, double minLift);
    static int pvaluePruneSet(XString* s, double maxPValue);
    static long interestPruneSets(HashTree& T, DbStat& stats, double R, unsigned char quiet);
    // The same measure over a tree of sequences.
    static long interestPruneSeqSets(HashTree& T, DbStat& stats, double R, unsigned char quiet);
    static long interestPruneSets(HashTree& T, const Taxonomy* tax, DbStat& stats, double R,
                                  unsigned char quiet);
    static long liftPruneSets(double minLift, HashTree* T, unsigned char quiet);
    static long pvaluePruneSets(double maxPValue, HashTree* T, unsigned char quiet);
    static long interestPruneRules(StringArr& rules, DbStat& stats, double R, unsigned char quiet);
    static long interestPruneRules(StringArr& rules, const Taxonomy* tax, DbStat& stats, double R,
                                   unsigned char quiet);
    static int interestingSet(const String* s, HashTree& T, DbStat& stats, const Taxonomy* tax,
                              double R, ItemNo item, long pos);
    static int interestingRule(const Rule* r, HashTree& T, DbStat& stats, const Taxonomy* tax,
                               double R, ItemNo item, long pos);

    // Bytes of the second pass's numbering and row-pointer arrays; not part
    // of the memory in use.
    static int64_t mem_used;
};

// Level order of the taxonomy-based interest measures.
long qsort_lvlcmp(XString* a, XString* b);

#endif
