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

int64_t WorkingMem::memInUse() {
    return ItemHash::mem_used + DbStat::mem_used + Names::mem_used + Taxonomy::mem_used +
           BaseString::mem_used + StringArr::mem_used + LightArray::mem_used + HashTree::mem_used;
}
