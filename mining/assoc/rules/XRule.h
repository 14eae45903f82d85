// XRule: a rule with the statistics of the result file's rule section: the
// intervals of its support and confidence and its kind (the chi-square test
// of Stat). The rule listing holds XRule objects only.
#ifndef ZYR_MINING_ASSOC_XRULE_H
#define ZYR_MINING_ASSOC_XRULE_H

#include "mining/assoc/rules/Rule.h"

// 0, 1 or 2; written as "+", "." and "-" (any other value as "?").
using TypeOfRule = int32_t;

class XRule : public Rule {
public:
    XRule(const Rule& r, TypeOfRule kind, double pval, double lift, double ruleSupLow,
          double ruleSupHigh, double confLow, double confHigh);
    XRule(const XRule& other);
    ~XRule() override;

    // One entry line of the rule section; the interval columns when flag
    // is 1.
    void display(Names* names, unsigned char flag) override;
    // The heading of the rule section.
    void display_header(double confLevel) override;

    double ruleSupLow = 0.0;
    double ruleSupHigh = 0.0;
    double confLow = 0.0;
    double confHigh = 0.0;
    TypeOfRule kind = 0;
};

// Kind ascending, then p-value ascending.
long rule_cmp(XRule* a, XRule* b);

#endif
