// ZYRDPartition: a partition of a descriptive-statistics result.
#include "kernel/results/ZYRDPartition.h"

#include "kernel/results/ZYRDDescrStatsQuantResult.h"

// Hands construction on to ZYRDBasicPartition unchanged, while narrowing the owner to a
// descriptive-statistics result. That class is included in full so that the owner pointer can
// convert to its base class.
ZYRDPartition::ZYRDPartition() = default;

ZYRDPartition::ZYRDPartition(short& rc, const char* name, ZYRDDescrStatsQuantResult* owner)
    : ZYRDBasicPartition(rc, name, owner) {}

ZYRDPartition::ZYRDPartition(short& rc, const char* name, ZYRDDescrStatsQuantResult* owner,
                             const ZYRArray<ZYRContinuousStatistics*>* continuous,
                             const ZYRArray<ZYRDiscreteStatistics*>* discrete)
    : ZYRDBasicPartition(rc, name, owner, continuous, discrete) {}

ZYRDPartition::~ZYRDPartition() = default;
