// PassLoop: the steps that the pass loops of itemsets and of sequential
// patterns share: status and progress of a pass, the memory row, the first
// item filter or flattened taxonomy, and the end of a loop for want of
// memory.
#ifndef ZYR_MINING_ASSOC_PASSLOOP_H
#define ZYR_MINING_ASSOC_PASSLOOP_H

#include <cstdint>
#include <memory>

class AprioriStat;
class BitMap;
class DbStat;
class FlatTax;
class HashTree;
class Taxonomy;
struct PatternPar;

namespace passloop {

// Information message and progress of the status file.
void status(long message, float progress);
// A scan's share of the phase, and the progress reached.
void progress(float offset, float factor, float value);
// The memory in use into the current pass row.
void storeMemory(AprioriStat& astat);
bool isEmpty(const HashTree* t);
// Item constraints that select the items a pattern must hold.
bool selecting(const PatternPar& par);
// Item constraints that keep the items of their selection out of the mining
// (a negated selection); null otherwise.
const BitMap* excluded(const PatternPar& par);
// Without a taxonomy, an item filter when the large items cover too little
// of the data; with one, the taxonomy flattened for the large items.
void firstFilter(const PatternPar& par, const DbStat& stats, const Taxonomy* tax,
                 const HashTree* large1, std::unique_ptr<BitMap>& filter, FlatTax*& ftax);
// The longest pattern that the data can hold, plus one: a pass limit above
// it buys no further pass, so the tables of the loops are sized by the
// smaller of the two. Itemsets hold distinct items, at most a transaction's
// (widened by its ancestors under a taxonomy) once their support must be
// counted; sequences at most a customer's items.
int32_t dataPassLimit(const PatternPar& par, const DbStat& stats, bool taxonomy, bool sequences);

// No room for the pass after pass last: a row closes, 8012 is reported and
// the status names the last complete pass.
void outOfMemory(long last, AprioriStat& astat);

} // namespace passloop

#endif
