// The minimum support decision.
#include "mining/assoc/SupportDecision.h"

#include "mining/assoc/Apriori.h"
#include "mining/assoc/AprioriStat.h"
#include "mining/assoc/BitMap.h"
#include "mining/assoc/Db.h"
#include "mining/assoc/DbStat.h"
#include "mining/assoc/HashTree.h"
#include "mining/assoc/String.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

Count baseCount(const PatternPar& pp, const DbStat& stat) {
    return pp.custSupport ? stat.ncust : stat.ntrans;
}

namespace {

// Counts sorted largest first, the count at position pos, clamped to the
// last one collected (0 when there is none).
Count countAt(std::vector<Count>& counts, std::size_t pos) {
    std::sort(counts.begin(), counts.end(), std::greater<Count>());
    if (counts.empty()) {
        return 0;
    }
    return counts[std::min(pos, counts.size() - 1)];
}

void finalCheck(const PatternPar& pp) {
    if (pp.minSupCount <= 0) {
        assocFatal(-1, 8036);
    }
    if (pp.minSupCount < 10) {
        std::setlocale(LC_NUMERIC, "C");
    }
}

// The first guess: with an item selection, the count after the item at
// which selected times unselected items reach 200; otherwise the 21st
// largest count.
Count firstGuess(const PatternPar& pp, const DbStat& s) {
    std::vector<std::pair<Count, ItemNo>> items;
    for (ItemNo x = 0; x < s.nitem_slots; ++x) {
        Count c = s.item_count[static_cast<std::size_t>(x)];
        if (c != 0) {
            items.emplace_back(c, x);
        }
    }
    if (items.empty()) {
        return 0;
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::size_t pos = 20;
    if ((pp.constraintMode == 1 || pp.constraintMode == 3) && pp.itemSelection) {
        long in = 0;
        long out = 0;
        pos = items.size();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (pp.itemSelection->isSet(items[i].second)) {
                ++in;
            } else {
                ++out;
            }
            if (in * out >= 200) {
                pos = i + 1;
                break;
            }
        }
    }
    return items[std::min(pos, items.size() - 1)].first;
}

} // namespace

void advanced_find_support(PatternPar& pp, ControlPar& cp, const DbStat& stat, Db& db,
                           unsigned char& found) {
    found = 1;
    assocTrace("/*---------------------------- Find Support ---------------------------------");
    std::unique_ptr<Db> sample = db.sample_db();
    if (!sample) {
        assocFatal(-1, 8036);
    }
    DbStat sstat(*sample, pp.custSupport != 0, pp.hashSize);
    String::dbsize = baseCount(pp, sstat);
    pp.minSupCount = std::max<Count>(firstGuess(pp, sstat), 2);
    Count lower = 2;
    Count upper = sstat.ntrans;
    double keptConf = pp.minConf;
    pp.minConf = 1.0;
    for (;;) {
        sstat.calc_nlarge(pp.minSupCount);
        AprioriStat astat(cp.taxonomy || pp.filter != 0.0 ? 1 : 0);
        if (!cp.trace) {
            astat.silent = 1;
        }
        long count = 0;
        std::unique_ptr<HashTree> tree(
            Apriori::compute_lits(*sample, pp, cp, &sstat, &astat, nullptr, count));
        long result = tree->size();
        double base = sstat.ntrans > 0 ? static_cast<double>(sstat.ntrans) : 1.0;
        assocTracef("Minimum Support = %ld, (%f%%)", static_cast<long>(pp.minSupCount),
                    100.0 * static_cast<double>(pp.minSupCount) / base);
        assocTracef("Number of Itemsets = %ld", result);
        Count before = pp.minSupCount;
        bool finished = false;
        if (result < 500) {
            if (pp.minSupCount <= 2) {
                finished = true;
            } else {
                upper = pp.minSupCount;
                pp.minSupCount = std::max<Count>((upper + lower) / 2, 2);
            }
        } else if (result > 1500) {
            if (pp.minSupCount >= sstat.ntrans) {
                finished = true;
            } else {
                lower = pp.minSupCount;
                pp.minSupCount = std::min<Count>((upper + lower) / 2, sstat.ntrans);
            }
        } else {
            finished = true;
        }
        // The bisection ends once its bounds meet: the count no longer moves.
        if (finished || pp.minSupCount == before) {
            pp.minSupCount = before;
            break;
        }
    }
    double fraction = sstat.ntrans > 0
                          ? static_cast<double>(pp.minSupCount) / static_cast<double>(sstat.ntrans)
                          : 0.0;
    pp.minSup = fraction;
    pp.minSupCount = static_cast<Count>(fraction * static_cast<double>(stat.ntrans));
    pp.minConf = keptConf;
    assocTrace("--------q---------------------------------------------------------------------*/");
    finalCheck(pp);
}

void decideSupport(PatternPar& pp, ControlPar& cp, const DbStat& stat, Db& db) {
    Count base = baseCount(pp, stat);
    if (pp.minSup == -0.01) {
        if (cp.seq) {
            // Sequential patterns bring their own branch of the search.
            assocFatal(-1, 8036);
        }
        unsigned char found = 0;
        advanced_find_support(pp, cp, stat, db, found);
        return;
    }
    if (pp.minSupCount > 0) {
        pp.minSup = static_cast<double>(pp.minSupCount) / static_cast<double>(base);
    } else if (pp.minSup > 0.0) {
        // A relative tolerance keeps products like 1.1 % of 1000 from
        // rounding up to the next count.
        double x = static_cast<double>(base) * pp.minSup;
        pp.minSupCount = static_cast<Count>(std::ceil(x - 1e-9 * x));
    } else {
        std::vector<Count> counts;
        for (int32_t x = 0; x < stat.nitem_slots; ++x) {
            if (stat.item_count[static_cast<std::size_t>(x)] != 0) {
                counts.push_back(stat.item_count[static_cast<std::size_t>(x)]);
            }
        }
        Count taken = countAt(counts, stat.nitem_slots > 2000 ? 500 : counts.size() / 2);
        if (taken < 10) {
            taken = std::min<Count>(base, 10);
        }
        pp.minSupCount = taken;
        pp.minSup = static_cast<double>(pp.minSupCount) / static_cast<double>(base);
    }
    finalCheck(pp);
}
