// ZYRDPartition: a partition of a descriptive-statistics result (a value or
// histogram bucket of the split field) with the statistics of the result's
// fields.
#ifndef ZYR_KERNEL_RESULTS_ZYRDPARTITION_H
#define ZYR_KERNEL_RESULTS_ZYRDPARTITION_H

#include "kernel/results/ZYRDBasicPartition.h"

class ZYRDDescrStatsQuantResult;

class ZYRDPartition : public ZYRDBasicPartition {
public:
    ZYRDPartition();
    // Empty statistics of the owner's fields; registers with the owner.
    ZYRDPartition(short& rc, const char* name, ZYRDDescrStatsQuantResult* owner);
    // Copies of the given statistics; registers with the owner.
    ZYRDPartition(short& rc, const char* name, ZYRDDescrStatsQuantResult* owner,
                  const ZYRArray<ZYRContinuousStatistics*>* continuous,
                  const ZYRArray<ZYRDiscreteStatistics*>* discrete);
    ~ZYRDPartition() override;
};

#endif
