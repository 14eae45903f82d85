// ZYRMoments: Welford's updates on distances from a reference, and the
// pairwise merge of two sets of moments.
#include "kernel/stats/ZYRMoments.h"

ZYRMoments ZYRMoments::fromSums(long count, double sum, double squares) {
    if (count < 1) {
        return ZYRMoments();
    }
    double mean = sum / static_cast<double>(count);
    return ZYRMoments(count, mean, 0.0, squares - sum * mean);
}

void ZYRMoments::add(double value, long weight) {
    if (weight < 1) {
        return;
    }
    double w = static_cast<double>(weight);
    if (ivCount == 0) {
        ivCount = weight;
        rvReference = value;
        rvOffset = 0.0;
        rvDeviations = 0.0;
        return;
    }
    ivCount += weight;
    double distance = value - rvReference;
    double delta = distance - rvOffset;
    rvOffset += delta * w / static_cast<double>(ivCount);
    rvDeviations += w * delta * (distance - rvOffset);
}

void ZYRMoments::merge(const ZYRMoments& other) {
    if (other.ivCount < 1) {
        return;
    }
    if (ivCount < 1) {
        *this = other;
        return;
    }
    double a = static_cast<double>(ivCount);
    double b = static_cast<double>(other.ivCount);
    double n = a + b;
    // The references are near each other where it matters, and then their
    // difference is exact.
    double delta = (other.rvReference - rvReference) + (other.rvOffset - rvOffset);
    rvOffset += delta * (b / n);
    rvDeviations += other.rvDeviations + delta * delta * (a * b / n);
    ivCount += other.ivCount;
}

double ZYRMoments::variance() const {
    return ivCount >= 2 ? rvDeviations / static_cast<double>(ivCount - 1) : 0.0;
}
