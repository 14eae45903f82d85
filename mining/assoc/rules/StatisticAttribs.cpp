// Statistics of itemsets and rules: lift, difference measure, intervals and
// the chi-square rule kind.
#include "mining/assoc/rules/StatisticAttribs.h"

#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/rules/Stat.h"
#include "mining/assoc/rules/XRule.h"

#include <algorithm>
#include <memory>

namespace {

// The 2x2 chi-square of B against H over N transactions.
double chiAll(double sAB, double sB, double sH, double N) {
    // Each cell compares a count with the one expected under independence. For sAB 30, sB 40, sH
    // 50 and N 100 the expected counts are 20, 20, 30 and 30, and the sum is about 16.67.
    return Stat::cell(sAB, sB * sH / N) + Stat::cell(sB - sAB, sB * (N - sH) / N) +
           Stat::cell(sH - sAB, sH * (N - sB) / N) +
           Stat::cell(N - sH - sB + sAB, (N - sH) * (N - sB) / N);
}

// The chi-square of one body item x against H within the transactions of
// the rest of the body B'.
double chiWithin(double sAB, double sB, double sABp, double sBp) {
    // This is the same table with the sBp transactions of the rest as the total and sABp, those of
    // them that also hold H, in place of the head count.
    return Stat::cell(sAB, sB * sABp / sBp) + Stat::cell(sB - sAB, sB * (sBp - sABp) / sBp) +
           Stat::cell(sABp - sAB, sABp * (sBp - sB) / sBp) +
           Stat::cell(sBp - sABp - sB + sAB, (sBp - sABp) * (sBp - sB) / sBp);
}

} // namespace

void StatisticAttribs::setPvalLiftConf(XString* s, DbStat& stats, Count n, double c) {
    double p = static_cast<double>(s->support) / static_cast<double>(n);
    double e = s->exp_support(stats);
    // The difference is kept in percentage points, the lift as a plain ratio.
    s->pval = (p - e) * 100.0;
    s->lift = p / e;
    Stat::wilson(p, static_cast<double>(n), c, s->supLow, s->supHigh);
}

void StatisticAttribs::itemsets_pv_lift_ci(HashTree* tree, DbStat& stats, Count n, double c) {
    HashTreeIter it(*tree);
    while (String* s = it()) {
        auto* x = static_cast<XString*>(s);
        // A negative lift marks itemsets to leave alone; the rule generator passes over them by
        // the same test.
        if (x->lift >= 0.0) {
            setPvalLiftConf(x, stats, n, c);
        }
    }
}

StringArr* StatisticAttribs::rules_pv_lift_ci(StringArr* rules, HashTree* large, DbStat& stats,
                                              Count minSupCount, double c) {
    // The caller must go on with the returned pointer: an empty array comes back itself, any other
    // is deleted and replaced by a new one.
    if (rules->last == 0) {
        return rules;
    }
    auto* out = new StringArr(256);
    const double N = static_cast<double>(stats.ntrans);
    for (int32_t r = 0; r < rules->last; ++r) {
        auto* R = static_cast<Rule*>((*rules)[r]);
        // The array may have empty slots.
        if (R == nullptr) {
            continue;
        }
        const String* H = large->get_str(R, 0, R->headCount);
        const String* B = large->get_str(R, R->headCount, R->bodyCount());
        if (H == nullptr || B == nullptr) {
            // Every part of a rule is a stored itemset; a rule whose part is
            // missing cannot be measured and is left out.
            delete R;
            continue;
        }
        double sAB = static_cast<double>(R->support);
        double p = sAB / N;
        double sH = static_cast<double>(H->support);
        double sB = static_cast<double>(B->support);
        double h = sH / N;
        double conf = R->conf;
        // A confidence of 0.75 with a head share of 0.5 gives lift 1.5 and a difference of 25
        // points.
        double lift = conf / h;
        double d = (conf - h) * 100.0;
        double chi = chiAll(sAB, sB, sH, N);
        // For a single body item the rest would be empty, and chiAll has already tested it.
        if (B->count > 1) {
            for (int32_t i = 0; i < B->count; ++i) {
                std::unique_ptr<String> Bp(String::truncate(*B, i));
                // The body follows the head, so item i of B sits at headCount + i in the rule.
                // Both lookups thus leave out the same item.
                std::unique_ptr<String> Rp(String::truncate(*R, R->headCount + i));
                const String* sBp = large->get_str(Bp.get());
                const String* sRp = large->get_str(Rp.get());
                if (sBp == nullptr || sRp == nullptr) {
                    continue;
                }
                // Taking the minimum means that the rule counts as correlated only if the whole
                // body and every body item that could be tested pass.
                chi = std::min(chi, chiWithin(sAB, sB, static_cast<double>(sRp->support),
                                              static_cast<double>(sBp->support)));
            }
        }
        TypeOfRule kind;
        bool corr = Stat::correlated(chi) != 0;
        // Kind 0 needs enough support, a confidence above the head's share and a significant test.
        if (R->support >= minSupCount && conf > h && corr) {
            kind = 0;
        } else if (R->support < minSupCount) {
            kind = 2;
        } else if (conf >= h) {
            // Support suffices here, so the confidence either equals the head's share or exceeds
            // it without significance.
            kind = 1;
        } else {
            // Below the head's share, a significant test means a negative dependence and gives
            // kind 2.
            kind = corr ? 2 : 1;
        }
        double rsLow = 0.0;
        double rsHigh = 0.0;
        double cLow = 0.0;
        double cHigh = 0.0;
        Stat::wilson(p, N, c, rsLow, rsHigh);
        Stat::wilson(conf, N, c, cLow, cHigh);
        out->add(new XRule(*R, kind, d, lift, rsLow, rsHigh, cLow, cHigh));
        // The new rule was built from R, so R may go only after that.
        delete R;
    }
    // The old rules are deleted already, so the array is emptied before it is deleted itself.
    rules->last = 0;
    rules->holes = 0;
    delete rules;
    return out;
}
