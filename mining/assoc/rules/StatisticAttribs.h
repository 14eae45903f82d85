// StatisticAttribs: the statistics of the reported entries: for itemsets
// the difference measure (kept as the p-value), the lift and the support
// interval; for rules also the confidence interval and the rule kind.
#ifndef ZYR_MINING_ASSOC_STATISTICATTRIBS_H
#define ZYR_MINING_ASSOC_STATISTICATTRIBS_H

#include "mining/assoc/AssocUtil.h"

class DbStat;
class HashTree;
class StringArr;
class XString;

class StatisticAttribs {
public:
    StatisticAttribs() = delete;

    // A new array of XRule objects in the order of the rules, which holds
    // Rule objects without holes; the input array and its rules are
    // deleted. An empty array comes back unchanged.
    static StringArr* rules_pv_lift_ci(StringArr* rules, HashTree* large, DbStat& stats,
                                       Count minSupCount, double c);
    // setPvalLiftConf for every itemset of the tree whose lift is not
    // negative.
    static void itemsets_pv_lift_ci(HashTree* tree, DbStat& stats, Count n, double c);
    // pval = (p - e) * 100, lift = p / e and the Wilson interval of p, with
    // p = support / n and e the expected support fraction.
    static void setPvalLiftConf(XString* s, DbStat& stats, Count n, double c);
};

#endif
