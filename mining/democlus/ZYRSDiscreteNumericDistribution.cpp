// Discrete numeric distribution of a segment: counting values by index and
// scoring a value index through the field's similarity matrix.
#include "mining/democlus/ZYRSDiscreteNumericDistribution.h"

#include <cstdio>

// Keeps frequencies per value index together with a running weighted total, and compares a value
// with all counted members through a similarity matrix that the caller supplies. addMember and
// subMember move the frequencies and the total together; score finds the index, calcScoreValue
// handles the cases without a matrix or values, and scoreThroughMatrix does the sum. The static
// helpers work on any discrete statistics and also serve the categorical distribution and the
// weight classes. This constructor starts from copied statistics, so it must compute the total
// that addMember would have built up.
ZYRSDiscreteNumericDistribution::ZYRSDiscreteNumericDistribution(
    short& rc, ZYRSDiscreteNumericWeight* weighting, const ZYRDiscreteStatistics& statistics,
    ZYRNumericField& field, double distanceUnit, int isWeighted)
    : ZYRDiscreteStatistics(statistics), pivWeighting(weighting), ivIsWeighted(isWeighted),
      ivDistanceUnit(distanceUnit), ivCycleLength(field.getCycleLength()) {
    rc = 0;
    if (ivIsWeighted && pivWeighting != nullptr) {
        fillTotals(*this, pivWeighting, ivWeightedTotal, ivWeightedInfoAntiTotal);
    }
}

ZYRSDiscreteNumericDistribution::ZYRSDiscreteNumericDistribution(
    short& rc, ZYRSDiscreteNumericWeight* weighting, ZYRNumericField& field, double distanceUnit,
    int isWeighted)
    : pivWeighting(weighting), ivIsWeighted(isWeighted), ivDistanceUnit(distanceUnit),
      ivCycleLength(field.getCycleLength()) {
    rc = 0;
}

// A missing frequency list counts as 0 values, so loops bounded by this result do not touch a null
// list.
long ZYRSDiscreteNumericDistribution::valueCount(const ZYRDiscreteStatistics& st) {
    return st.getFrequencies() != nullptr ? st.getFrequencies()->numberOfElements() : 0;
}

// Makes a full pass over the frequencies at each call and gives 0 when there is no list.
double ZYRSDiscreteNumericDistribution::frequencySum(const ZYRDiscreteStatistics& st) {
    // Summed here: the statistics' cached sum does not follow later updates.
    double sum = 0.0;
    for (long j = 0; j < valueCount(st); ++j) {
        sum += static_cast<double>(st.getFrequencies()->get(j));
    }
    return sum;
}

// Adds to the totals it is given without resetting them, so they must be 0 on entry, as both
// constructors ensure. Only one of them changes: under information weighting, frequencies 2 and 3
// with anti weights 0.5 and 1 add 1 + 3 = 4 to antiTotal.
void ZYRSDiscreteNumericDistribution::fillTotals(const ZYRDiscreteStatistics& st,
                                                 const ZYRSWeightingBaseClass* w,
                                                 double& weightedTotal, double& antiTotal) {
    for (long j = 0; j < valueCount(st); ++j) {
        double f = static_cast<double>(st.getFrequencies()->get(j));
        if (w->isInformationWeighting()) {
            antiTotal += f * w->getInfoAntiWeight(j);
        } else {
            weightedTotal += f * w->getValueWeight(j);
        }
    }
}

// Each value j counts towards s by its frequency times its similarity to i. Unweighted frequencies
// 4 and 6 with matrix elements 1 and 0.5 give s = 4 + 3 = 7 and d = 10 - 7 = 3. The frequency list
// may be null only if n is 0.
void ZYRSDiscreteNumericDistribution::scoreThroughMatrix(
    const ZYRDiscreteStatistics& st, const ZYRSWeightingBaseClass* w, double weightedTotal,
    double antiTotal, long i, long n, const ZYRTriangularMatrix* matrix, double& s, double& d) {
    double sim = 0.0;
    double anti = 0.0;
    for (long j = 0; j < n; ++j) {
        double fm = static_cast<double>(st.getFrequencies()->get(j)) * matrix->getElement(i, j);
        if (w == nullptr) {
            sim += fm;
        } else if (w->isProbabilityWeighting()) {
            sim += w->getValueWeight(j) * fm;
        } else {
            sim += fm * w->getInfoWeight(j);
            // Summed apart from sim because d is measured in anti weights: what is left of
            // antiTotal is each value's anti weight times the dissimilar part of its frequency.
            anti += fm * w->getInfoAntiWeight(j);
        }
    }
    s = sim;
    if (w == nullptr) {
        d = frequencySum(st) - s;
    } else if (w->isProbabilityWeighting()) {
        d = weightedTotal - s;
    } else {
        d = antiTotal - anti;
    }
}

short ZYRSDiscreteNumericDistribution::addMember(ZYRNumericField& field) {
    double x = 0.0;
    // The value is tested first; a field without one is recorded under index -2 and leaves the
    // weighted totals alone.
    if (!field.getRealValue(x)) {
        update(-2, 0, 1);
        return 1;
    }
    long i = field.getIndexValue();
    update(i, 1, 1);
    // A negative index still reaches update but has no weight to look up, so the totals skip it.
    if (ivIsWeighted && pivWeighting != nullptr && i >= 0) {
        if (pivWeighting->isProbabilityWeighting()) {
            ivWeightedTotal += pivWeighting->getValueWeight(i);
        } else {
            ivWeightedInfoAntiTotal += pivWeighting->getInfoAntiWeight(i);
        }
    }
    return 0;
}

short ZYRSDiscreteNumericDistribution::subMember(ZYRNumericField& field) {
    double x = 0.0;
    if (!field.getRealValue(x)) {
        return updateRemove(-2, 0, 1) < 0 ? -2 : 1;
    }
    long i = field.getIndexValue();
    short rc = updateRemove(i, 1, 1);
    // Returning here keeps the totals unchanged when the removal failed.
    if (rc < 0) {
        return rc;
    }
    if (ivIsWeighted && pivWeighting != nullptr && i >= 0) {
        if (pivWeighting->isProbabilityWeighting()) {
            ivWeightedTotal -= pivWeighting->getValueWeight(i);
        } else {
            ivWeightedInfoAntiTotal -= pivWeighting->getInfoAntiWeight(i);
        }
    }
    return 0;
}

short ZYRSDiscreteNumericDistribution::calcScoreValue(long i, double& s, double& d,
                                                      const ZYRTriangularMatrix* matrix) const {
    const ZYRSWeightingBaseClass* w = (ivIsWeighted && pivWeighting) ? pivWeighting : nullptr;
    long n = valueCount(*this);
    // With no matrix or no values nothing counts as similar, so the whole total goes to d:
    // unweighted frequencies 4 and 6 without a matrix give s = 0 and d = 10.
    if (n == 0 || matrix == nullptr) {
        s = 0.0;
        d = w == nullptr                  ? frequencySum(*this)
            : w->isProbabilityWeighting() ? ivWeightedTotal
                                          : ivWeightedInfoAntiTotal;
        return 0;
    }
    scoreThroughMatrix(*this, w, ivWeightedTotal, ivWeightedInfoAntiTotal, i, n, matrix, s, d);
    return 0;
}

// Returns 1 with s and d at 0 when the field has no value index, so a caller can add them up
// regardless. A null matrix is allowed and handled in calcScoreValue.
short ZYRSDiscreteNumericDistribution::score(ZYRNumericField& field, double& s, double& d,
                                             const ZYRTriangularMatrix* matrix) const {
    long i = 0;
    s = 0.0;
    d = 0.0;
    if (field.getIndexValue(i) != 1) {
        return 1;
    }
    calcScoreValue(i, s, d, matrix);
    return 0;
}

void ZYRSDiscreteNumericDistribution::show_self() const {
    std::printf("**********************************************\n");
    std::printf("Numeric Distribution\n");
    std::printf("IsWeighted: %s\n", ivIsWeighted ? "True" : "False");
    std::printf("WeightedTotal: %g\n", ivWeightedTotal);
    std::printf("WeightedInfoAntiTotal: %g\n", ivWeightedInfoAntiTotal);
    std::printf("WeightingStructure: %p\n", static_cast<const void*>(pivWeighting));
    std::printf("CycleLength: %ld\n", ivCycleLength);
    std::printf("DistanceUnit: %g\n", ivDistanceUnit);
    std::printf("Complete: %s\n", isComplete() ? "True" : "False");
    std::printf("TotalFrequency: %ld\n", getTotalFrequency());
    std::printf("FrequenciesSum: %g\n", frequencySum(*this));
    std::printf("Frequencies:");
    for (long j = 0; j < valueCount(*this); ++j) {
        std::printf(" %ld", getFrequencies()->get(j));
    }
    std::printf("\n**********************************************\n");
}
