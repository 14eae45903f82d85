// Value weights of a categorical field, one per value index.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSDISCRETENONNUMERICWEIGHT_H
#define ZYR_MINING_DEMOCLUS_ZYRSDISCRETENONNUMERICWEIGHT_H

#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/democlus/ZYRSWeightingBaseClass.h"

class ZYRSDiscreteNonNumericWeight : public ZYRSWeightingBaseClass {
public:
    // fieldIndex selects the field's similarity matrix, if it has one.
    ZYRSDiscreteNonNumericWeight(ZYRDiscreteStatistics& statistics, ZYR_WeightingType type,
                                 long fieldIndex);
};

#endif
