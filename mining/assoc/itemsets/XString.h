// XString: an itemset with the statistics of the result file's itemset
// section: p-value, lift and the support interval. A negative lift marks an
// itemset that the listings skip.
#ifndef ZYR_MINING_ASSOC_XSTRING_H
#define ZYR_MINING_ASSOC_XSTRING_H

#include "mining/assoc/itemsets/String.h"

#include <iosfwd>

class XString : public String {
public:
    XString(int32_t n, const ItemNo* items, Count support);
    XString(const String& s, double pval, double lift, double supLow, double supHigh);
    XString(const XString& other);
    ~XString() override;

    // One entry line of the itemset section; the interval columns when flag
    // is 1.
    void display(Names* names, unsigned char flag) override;
    // The heading of the itemset section.
    void display_header(double confLevel) override;
    double get_pval() const override { return pval; }
    double get_lift() const override { return lift; }

    // The support column: a percentage of dbsize, or the count when dbsize
    // is 0. Leaves the stream in fixed notation only for the percentage.
    static void writeSupport(std::ostream& out, Count support);
    // The confidence-level line of the headings: blanks, the level and
    // "% Conf Interval" (no line end).
    static void writeLevel(std::ostream& out, double confLevel);
    // Back to general notation and the default precision after an entry.
    static void resetFormat(std::ostream& out);

    double pval = 0.0;
    double lift = 0.0;
    double supLow = 0.0;
    double supHigh = 0.0;
    // Taxonomy level of the itemset (the sum of its items' depths), used by
    // the taxonomy-based interest measures; no part of any file.
    int32_t level = 0;
};

#endif
