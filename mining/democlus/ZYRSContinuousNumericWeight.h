// Value weights of a continuous field, one per histogram bucket 0 ... n+1.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSCONTINUOUSNUMERICWEIGHT_H
#define ZYR_MINING_DEMOCLUS_ZYRSCONTINUOUSNUMERICWEIGHT_H

#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/democlus/ZYRSWeightingBaseClass.h"

class ZYRSContinuousNumericWeight : public ZYRSWeightingBaseClass {
public:
    // fieldIndex: the field's position among the active continuous fields.
    ZYRSContinuousNumericWeight(double distanceUnit, ZYRContinuousStatistics& statistics,
                                ZYR_WeightingType type, long fieldIndex);
};

#endif
