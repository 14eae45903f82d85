// XSequence: a sequential pattern with the statistics of the result file's
// sequences section. A negative lift marks a pattern that is not reported.
#ifndef ZYR_MINING_ASSOC_XSEQUENCE_H
#define ZYR_MINING_ASSOC_XSEQUENCE_H

#include "mining/assoc/itemsets/Sequence.h"

class XSequence : public Sequence {
public:
    explicit XSequence(const Sequence* s);
    XSequence(int32_t n, const ItemNo* items, const unsigned char* flags, Count support);
    XSequence(const Sequence& s, double pval, double lift, double supLow, double supHigh);
    ~XSequence() override;

    // One entry line of the sequences section; the interval columns when
    // flag is 1.
    void display(Names* names, unsigned char flag) override;
    // The heading of the sequences section, called on its first entry: the
    // statistics columns only when that entry has a p-value.
    void display_header(double confLevel) override;
    double get_pval() const override { return pval; }
    double get_lift() const override { return lift; }

    double pval = 0.0;
    double lift = 0.0;
    double supLow = 0.0;
    double supHigh = 0.0;
    // Sum of the items' taxonomy levels, for the interest pruning.
    int32_t level = 0;
};

int qsort_lvlcmp(const XSequence* a, const XSequence* b);

#endif
