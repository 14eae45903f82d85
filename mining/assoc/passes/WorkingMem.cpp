// The memory in use of a run.
#include "mining/assoc/passes/WorkingMem.h"

#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/Names.h"
#include "mining/assoc/itemsets/BaseString.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/LightArray.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/parallel/ParAlg.h"

// Sums static byte counters kept by eight classes, so the figure covers the whole process and not
// one WorkingMem object.
int64_t WorkingMem::memInUse() {
    return ItemHash::mem_used + DbStat::mem_used + Names::mem_used + Taxonomy::mem_used +
           BaseString::mem_used + StringArr::mem_used + LightArray::mem_used + HashTree::mem_used;
}

void WorkingMem::agree() {
    // Cleared first because freeMem adds it: own has to be this task's raw figure, not one shifted
    // by the last agreement.
    agreedOffset = 0;
    if (ParAlg::_gsize > 1) {
        int64_t own = freeMem();
        int64_t least = own;
        ZYRDMPI::allreduce(&own, &least, 1, ZYRReduceOp::Min, ParAlg::_group);
        // With own 100 and least 70 this is -30, which brings this task's freeMem down to 70.
        agreedOffset = least - own;
    }
}
