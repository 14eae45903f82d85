// ZYRMoments: the count, mean and sum of squared deviations from the mean of
// a stream of weighted values, kept so that no digits cancel: values are
// taken as distances from a reference (the first value), the mean and the
// squared deviations follow Welford's updates, and two streams merge
// exactly by the pairwise formula. Sums of values and of their squares lose
// everything to cancellation once the values are far from zero compared to
// their spread (1e8 + small values); these do not.
//
// The mean is the reference plus an offset, both kept, so that it holds more
// digits than one double where the values share a large part.
#ifndef ZYR_KERNEL_STATS_ZYRMOMENTS_H
#define ZYR_KERNEL_STATS_ZYRMOMENTS_H

class ZYRMoments {
public:
    ZYRMoments() = default;
    ZYRMoments(long count, double reference, double offset, double deviations)
        : ivCount(count), rvReference(reference), rvOffset(offset),
          rvDeviations(deviations > 0.0 ? deviations : 0.0) {}

    // From a count, a sum and a sum of squares (stored figures that carry
    // nothing better); the deviations are floored at 0.
    static ZYRMoments fromSums(long count, double sum, double squares);

    // One value of weight w >= 1.
    void add(double value, long weight);
    // The other's values join these.
    void merge(const ZYRMoments& other);

    long count() const { return ivCount; }
    double reference() const { return rvReference; }
    // Mean minus reference.
    double offset() const { return rvOffset; }
    double mean() const { return rvReference + rvOffset; }
    // Sum of weight * (value - mean)^2.
    double deviations() const { return rvDeviations; }
    // deviations / (count - 1) with 2 or more values, else 0.
    double variance() const;

private:
    long ivCount = 0;
    double rvReference = 0.0;
    double rvOffset = 0.0;
    double rvDeviations = 0.0;
};

#endif
