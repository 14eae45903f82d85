// The minimum support decision.
#include "mining/assoc/SupportDecision.h"

#include "mining/assoc/DbStat.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <functional>
#include <vector>

Count baseCount(const PatternPar& pp, const DbStat& stat) {
    return pp.custSupport ? stat.ncust : stat.ntrans;
}

void decideSupport(PatternPar& pp, const ControlPar&, const DbStat& stat, Db&) {
    Count base = baseCount(pp, stat);
    if (pp.minSup == -0.01) {
        // The automatic search runs whole mining passes on the sample; a
        // program without them refuses it.
        assocFatal(-1, 8036);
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
        std::sort(counts.begin(), counts.end(), std::greater<Count>());
        Count taken = 0;
        if (!counts.empty()) {
            std::size_t pos = stat.nitem_slots > 2000 ? 500 : counts.size() / 2;
            taken = counts[std::min(pos, counts.size() - 1)];
        }
        if (taken < 10) {
            taken = std::min<Count>(base, 10);
        }
        pp.minSupCount = taken;
        pp.minSup = static_cast<double>(pp.minSupCount) / static_cast<double>(base);
    }
    if (pp.minSupCount <= 0) {
        assocFatal(-1, 8036);
    }
    if (pp.minSupCount < 10) {
        std::setlocale(LC_NUMERIC, "C");
    }
}
