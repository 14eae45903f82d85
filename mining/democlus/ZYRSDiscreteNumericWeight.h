// Value weights of a discrete numeric field, one per value index.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSDISCRETENUMERICWEIGHT_H
#define ZYR_MINING_DEMOCLUS_ZYRSDISCRETENUMERICWEIGHT_H

#include "kernel/fields/ZYRNumericField.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/democlus/ZYRSWeightingBaseClass.h"
#include "mining/democlus/ZYRTriangularMatrix.h"

// Fills its weight lists once, in the constructor, from the scores of an unweighted distribution
// over the given statistics; with a null matrix each index scores s = 0 and d = the full frequency
// sum.
class ZYRSDiscreteNumericWeight : public ZYRSWeightingBaseClass {
public:
    ZYRSDiscreteNumericWeight(double distanceUnit, ZYRDiscreteStatistics& statistics,
                              ZYRNumericField& field, ZYR_WeightingType type,
                              ZYRTriangularMatrix* matrix);
};

#endif
