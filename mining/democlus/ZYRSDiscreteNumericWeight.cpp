// Value weights of a discrete numeric field: every value index, with or
// without records, scored through the field's matrix against the population.
#include "mining/democlus/ZYRSDiscreteNumericWeight.h"

#include "mining/democlus/ZYRSDiscreteNumericDistribution.h"

ZYRSDiscreteNumericWeight::ZYRSDiscreteNumericWeight(double distanceUnit,
                                                     ZYRDiscreteStatistics& statistics,
                                                     ZYRNumericField& field, ZYR_WeightingType type,
                                                     ZYRTriangularMatrix* matrix)
    : ZYRSWeightingBaseClass(type) {
    ivNumberOfValues = ZYRSDiscreteNumericDistribution::valueCount(statistics);
    createLists(ivNumberOfValues);
    short rc = 0;
    ZYRSDiscreteNumericDistribution all(rc, nullptr, statistics, field, distanceUnit, 0);
    for (long i = 0; i < ivNumberOfValues; ++i) {
        double s = 0.0, d = 0.0;
        all.calcScoreValue(i, s, d, matrix);
        appendWeights(s, d);
    }
}
