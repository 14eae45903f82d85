// Bucket weights of a continuous field: every bucket of the scored range that
// holds records is represented by its mean and scored against the population.
#include "mining/democlus/ZYRSContinuousNumericWeight.h"

#include "mining/democlus/ZYRSContinuousNumericDistribution.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

ZYRSContinuousNumericWeight::ZYRSContinuousNumericWeight(double distanceUnit,
                                                         ZYRContinuousStatistics& statistics,
                                                         ZYR_WeightingType type, long fieldIndex)
    : ZYRSWeightingBaseClass(type) {
    long n = statistics.getNumberOfBuckets();
    ivNumberOfValues = n;
    createLists(n + 2);
    short rc = 0;
    ZYRSContinuousNumericDistribution all(rc, nullptr, statistics, distanceUnit, 0);
    long first = pActiveSegmentationModel->getFirstScoreBucket();
    long last = n + pActiveSegmentationModel->getLastScoreBucketOffset();
    for (long b = 0; b <= n + 1; ++b) {
        long f = all.getFrequency(b);
        if (b < first || b > last || f < 1) {
            appendZeros();
            continue;
        }
        double s = 0.0, d = 0.0;
        all.calcScoreValue(all.getValuesSum(b) / static_cast<double>(f), s, d, fieldIndex);
        appendWeights(s, d);
    }
}
