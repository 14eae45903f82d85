// RuleGenerator: association rules from the large itemsets of the result
// tree: for every itemset and every item of it, the rule from the other
// items to that item when its confidence reaches the minimum; with -multi
// heads of several items, grown one item at a time while the confidence
// holds; with -neg rules in both directions between the two parts of every
// split whose support departs from independence. It also writes the rules
// section of the result file.
#ifndef ZYR_MINING_ASSOC_RULEGENERATOR_H
#define ZYR_MINING_ASSOC_RULEGENERATOR_H

#include "mining/assoc/ControlPar.h"
#include "mining/assoc/PatternPar.h"

class DbStat;
class HashTree;
class Names;
class Rule;
class StringArr;
class Taxonomy;
class XString;

class RuleGenerator {
public:
    RuleGenerator() = delete;

    static void get_rules(PatternPar& par, ControlPar& ctl, HashTree& R, DbStat& stats,
                          const Taxonomy* tax, Names* names, StringArr& rules);
    // Picks the source itemsets (two or more items, lift not negative) and
    // appends their rules.
    static void compute_rules(StringArr& rules, HashTree& R, DbStat& stats, const Taxonomy* tax,
                              double minConf, Count minsup, unsigned char multi,
                              unsigned char ruleKind, PatternPar& par);
    // Rules of s with a single-item head.
    static void process(StringArr& rules, HashTree& R, DbStat& stats, double minConf, XString& s,
                        unsigned char ruleKind);
    // Rules with one more head item than r.
    static void process(StringArr& rules, HashTree& R, DbStat& stats, double minConf, Rule& r,
                        unsigned char ruleKind);
    // Two-part rules of s (-neg).
    static void process(StringArr& rules, HashTree& R, DbStat& stats, Count minsup, double minConf,
                        XString& s, unsigned char ruleKind);
    // Writes the rules section.
    static void show_rules(StringArr* rules, Names* names, ControlPar& ctl);
};

#endif
