// Categorical distribution of a segment: counting value indexes and scoring a
// value by exact match, or through the field's similarity matrix.
#include "mining/democlus/ZYRSDiscreteNonNumericDistribution.h"

#include "mining/democlus/ZYRSDiscreteNumericDistribution.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

#include <cstdio>

using DN = ZYRSDiscreteNumericDistribution;

// Starts with nothing counted: both weighted totals begin at 0.0 through their member initialisers
// and grow only as addMember runs. The weighting is held as a plain pointer that this class does
// not delete, so it has to outlive the distribution.
ZYRSDiscreteNonNumericDistribution::ZYRSDiscreteNonNumericDistribution(
    short& rc, ZYRSDiscreteNonNumericWeight* weighting, int isWeighted)
    : pivWeighting(weighting), ivIsWeighted(isWeighted) {
    rc = 0;
}

// Copying the statistics brings the frequencies but not the weighted totals, so these are summed
// here. Otherwise subMember would subtract from 0 and the weighted scores would lack the copied
// records.
ZYRSDiscreteNonNumericDistribution::ZYRSDiscreteNonNumericDistribution(
    short& rc, ZYRSDiscreteNonNumericWeight* weighting, const ZYRDiscreteStatistics& statistics,
    int isWeighted)
    : ZYRDiscreteStatistics(statistics), pivWeighting(weighting), ivIsWeighted(isWeighted) {
    rc = 0;
    if (ivIsWeighted && pivWeighting != nullptr) {
        DN::fillTotals(*this, pivWeighting, ivWeightedTotal, ivWeightedInfoAntiTotal);
    }
}

// Counts one record. A field that yields no value index goes to update as index -2, changes no
// weighted total and gives the result 1.
short ZYRSDiscreteNonNumericDistribution::addMember(ZYRCategoricalField& field) {
    long i = 0;
    if (field.getIndexValue(i) != 1) {
        update(-2, 0, 1);
        return 1;
    }
    update(i, 1, 1);
    // Only the total that fits the kind of weighting is kept up to date; calcScoreValue picks its
    // total by the same test.
    if (ivIsWeighted && pivWeighting != nullptr) {
        if (pivWeighting->isProbabilityWeighting()) {
            ivWeightedTotal += pivWeighting->getValueWeight(i);
        } else {
            ivWeightedInfoAntiTotal += pivWeighting->getInfoAntiWeight(i);
        }
    }
    return 0;
}

short ZYRSDiscreteNonNumericDistribution::subMember(ZYRCategoricalField& field) {
    long i = 0;
    if (field.getIndexValue(i) != 1) {
        return updateRemove(-2, 0, 1) < 0 ? -2 : 1;
    }
    short rc = updateRemove(i, 1, 1);
    // A failed removal returns before the subtraction, so the totals stay in step with the
    // frequencies.
    if (rc < 0) {
        return rc;
    }
    if (ivIsWeighted && pivWeighting != nullptr) {
        if (pivWeighting->isProbabilityWeighting()) {
            ivWeightedTotal -= pivWeighting->getValueWeight(i);
        } else {
            ivWeightedInfoAntiTotal -= pivWeighting->getInfoAntiWeight(i);
        }
    }
    return 0;
}

// Sets s to the share of the counted members that match value index i and d to the rest. n is used
// on the matrix route only; an exact match looks at index i alone. Unweighted frequencies 3, 6, 1
// with i = 1 give s = 6 and d = 10 - 6 = 4.
short ZYRSDiscreteNonNumericDistribution::calcScoreValue(long i, long n, double& s, double& d,
                                                         long fieldIndex) const {
    const ZYRSWeightingBaseClass* w = (ivIsWeighted && pivWeighting) ? pivWeighting : nullptr;
    const ZYRTriangularMatrix* m = pActiveSegmentationModel != nullptr
                                       ? pActiveSegmentationModel->getCatSimMatrix(fieldIndex)
                                       : nullptr;
    if (m != nullptr) {
        DN::scoreThroughMatrix(*this, w, ivWeightedTotal, ivWeightedInfoAntiTotal, i, n, m, s, d);
        return 0;
    }
    double f = getFrequencies() != nullptr ? static_cast<double>(getFrequencies()->get(i)) : 0.0;
    if (w == nullptr) {
        s = f;
        d = DN::frequencySum(*this) - f;
    } else if (w->isProbabilityWeighting()) {
        s = w->getValueWeight(i) * f;
        d = ivWeightedTotal - s;
    } else {
        // Here s and d use different weights and need not add up to the total: f = 4, info weight
        // 0.5, anti weight 2 and an anti total of 20 give s = 2 and d = 20 - 8 = 12.
        s = f * w->getInfoWeight(i);
        d = ivWeightedInfoAntiTotal - f * w->getInfoAntiWeight(i);
    }
    return 0;
}

short ZYRSDiscreteNonNumericDistribution::score(ZYRCategoricalField& field, double& s, double& d,
                                                long fieldIndex) const {
    long i = 0;
    s = 0.0;
    d = 0.0;
    if (field.getIndexValue(i) != 1) {
        return 1;
    }
    // A missing frequency list also counts as 0 values, which keeps the matrix route, where the
    // list is read without a null test, from being entered.
    long n = DN::valueCount(*this);
    if (n == 0) {
        // Nothing counted yet: the field is scored and adds nothing.
        return 0;
    }
    calcScoreValue(i, n, s, d, fieldIndex);
    return 0;
}

void ZYRSDiscreteNonNumericDistribution::show_self() const {
    std::printf("**********************************************\n");
    std::printf("Categorical Distribution\n");
    std::printf("IsWeighted: %s\n", ivIsWeighted ? "True" : "False");
    std::printf("WeightedTotal: %g\n", ivWeightedTotal);
    std::printf("WeightedInfoAntiTotal: %g\n", ivWeightedInfoAntiTotal);
    std::printf("WeightingStructure: %p\n", static_cast<const void*>(pivWeighting));
    std::printf("Complete: %s\n", isComplete() ? "True" : "False");
    std::printf("TotalFrequency: %ld\n", getTotalFrequency());
    std::printf("FrequenciesSum: %g\n", DN::frequencySum(*this));
    std::printf("Frequencies:");
    for (long j = 0; j < DN::valueCount(*this); ++j) {
        std::printf(" %ld", getFrequencies()->get(j));
    }
    std::printf("\n**********************************************\n");
}
