// Value weights of a categorical field: information weights from scoring
// every value index, probability weights from the value frequencies alone.
#include "mining/democlus/ZYRSDiscreteNonNumericWeight.h"

#include "mining/democlus/ZYRSDiscreteNonNumericDistribution.h"
#include "mining/democlus/ZYRSDiscreteNumericDistribution.h"

// Appends one weight entry per value index in index order, because the distributions look weights
// up by that index. Probability weighting needs only the frequencies; otherwise a temporary
// distribution scores each index and appendWeights takes the resulting pair.
ZYRSDiscreteNonNumericWeight::ZYRSDiscreteNonNumericWeight(ZYRDiscreteStatistics& statistics,
                                                           ZYR_WeightingType type, long fieldIndex)
    : ZYRSWeightingBaseClass(type) {
    ivNumberOfValues = ZYRSDiscreteNumericDistribution::valueCount(statistics);
    createLists(ivNumberOfValues);
    if (isProbabilityWeighting()) {
        double total = ZYRSDiscreteNumericDistribution::frequencySum(statistics);
        for (long i = 0; i < ivNumberOfValues; ++i) {
            double f = static_cast<double>(statistics.getFrequencies()->get(i));
            // Rarer values weigh more: frequencies 2 and 8 give 10 / 2 = 5 and 10 / 8 = 1.25. A
            // value without records gets 0 instead of a division by zero.
            pivValueWeights->addAsLast(f > 0.0 ? total / f : 0.0);
        }
        return;
    }
    short rc = 0;
    // Scored without a weighting, since the weights are only now being built.
    ZYRSDiscreteNonNumericDistribution all(rc, nullptr, statistics, 0);
    for (long i = 0; i < ivNumberOfValues; ++i) {
        double s = 0.0, d = 0.0;
        all.calcScoreValue(i, ivNumberOfValues, s, d, fieldIndex);
        appendWeights(s, d);
    }
}
