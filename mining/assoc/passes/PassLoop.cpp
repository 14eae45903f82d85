// Steps shared by the pass loops of itemsets and of sequential patterns.
#include "mining/assoc/passes/PassLoop.h"

#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/PatternPar.h"
#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/WorkingMem.h"

#include <algorithm>
#include <string>

namespace passloop {

// The message id is set before the update call, so the progress report goes out with the new
// message already in place.
void status(long message, float progress) {
    AprioriStat::pinfoMessageId = message;
    AprioriStat::updateProgressIndicator(progress);
}

// Offset and factor are stored before the indicator is updated, so the update already sees the new
// scale. The value kept in lastProgress is what outOfMemory reports again later.
void progress(float offset, float factor, float value) {
    AprioriStat::progressOffset = offset;
    AprioriStat::progressFactor = factor;
    AprioriStat::lastProgress = value;
    AprioriStat::updateProgressIndicator(value);
}

// Writes into the row numbered npasses, so the caller must have opened the current pass's row
// first, and that index must lie inside the memory table.
void storeMemory(AprioriStat& astat) {
    astat.memory[static_cast<std::size_t>(astat.npasses)] =
        static_cast<long>(WorkingMem::memInUse());
}

// Worked case: with 100 item slots, at most 5 items in a transaction, maxPasses 20 and minSupCount
// 1, itemsets give min(20, 5 + 1) = 6. For sequences with max_cust_size 4 the longest is 4 * 5 =
// 20, and the limit is min(20, 21) = 20.
int32_t dataPassLimit(const PatternPar& par, const DbStat& stats, bool taxonomy, bool sequences) {
    const int64_t items = stats.nitem_slots > 0 ? stats.nitem_slots : 0;
    int64_t perTransaction = taxonomy ? items : std::max<int64_t>(stats.max_trans_size, 0);
    int64_t longest = items;
    if (sequences) {
        // Dividing first finds a product above INT32_MAX without computing it; such a product is
        // capped there. The sum longest + 1 is done in 64 bits, so the cap cannot overflow either.
        const int64_t customer = std::max<int64_t>(stats.max_cust_size, 1);
        longest = customer > INT32_MAX / std::max<int64_t>(perTransaction, 1)
                      ? int64_t{INT32_MAX}
                      : customer * perTransaction;
    } else if (par.minSupCount >= 1) {
        longest = std::min(items, perTransaction);
    }
    // The result is at least 1, even for empty data or a maxPasses of zero or less.
    const int64_t limit = std::min<int64_t>(par.maxPasses, longest + 1);
    return static_cast<int32_t>(std::max<int64_t>(limit, 1));
}

bool isEmpty(const HashTree* t) {
    return t == nullptr || t->size() == 0;
}

bool selecting(const PatternPar& par) {
    return (par.constraintMode == 1 || par.constraintMode == 3) && par.itemSelection;
}

// Even in mode 2 the result is null when no selection is set. The pointer is borrowed from par and
// must not outlive it.
const BitMap* excluded(const PatternPar& par) {
    return par.constraintMode == 2 ? par.itemSelection.get() : nullptr;
}

// At most one of filter and ftax is set. Both stay as the caller passed them when there is no
// taxonomy and par.filter is 0.0 or the ratio reaches it.
void firstFilter(const PatternPar& par, const DbStat& stats, const Taxonomy* tax,
                 const HashTree* large1, std::unique_ptr<BitMap>& filter, FlatTax*& ftax) {
    if (par.filter != 0.0 && tax == nullptr) {
        if (filter_ratio(stats, large1) < par.filter) {
            filter.reset(create_filter(stats.nitem_slots, large1));
        }
    } else if (tax != nullptr) {
        ftax = create_ftax(tax, large1, stats.nitem_slots);
    }
}

void outOfMemory(long last, AprioriStat& astat) {
    astat.inc_npasses(1);
    std::string pass = std::to_string(last);
    assocWarning(8012, pass.c_str());
    AprioriStat::pinfoMessageId = 8012;
    AprioriStat::pMessageParm1 = pass.c_str();
    AprioriStat::updateProgressIndicator(AprioriStat::lastProgress);
    // The parameter points into the local string, so it is cleared after the update and before the
    // string is destroyed; otherwise the static would dangle.
    AprioriStat::pMessageParm1 = nullptr;
}

} // namespace passloop
