// The memory in use of a run.
#include "mining/assoc/WorkingMem.h"

#include "mining/assoc/BaseString.h"
#include "mining/assoc/DbStat.h"
#include "mining/assoc/HashTree.h"
#include "mining/assoc/ItemHash.h"
#include "mining/assoc/LightArray.h"
#include "mining/assoc/Names.h"
#include "mining/assoc/StringArr.h"
#include "mining/assoc/Taxonomy.h"
#include "mining/parallel/ParAlg.h"

// Adds up static byte counters that the counted classes keep themselves, so the figure is current
// without walking any structure. When the group has more than one task, a Min reduction finds the
// smallest free memory, and each task stores its distance to it: 100 own and 70 least give -30.
int64_t WorkingMem::memInUse() {
    return ItemHash::mem_used + DbStat::mem_used + Names::mem_used + Taxonomy::mem_used +
           BaseString::mem_used + StringArr::mem_used + LightArray::mem_used + HashTree::mem_used;
}

void WorkingMem::agree() {
    agreedOffset = 0;
    if (ParAlg::_gsize > 1) {
        int64_t own = freeMem();
        int64_t least = own;
        ZYRDMPI::allreduce(&own, &least, 1, ZYRReduceOp::Min, ParAlg::_group);
        agreedOffset = least - own;
    }
}
