// ZYRStCrossSums: the shifted and scaled one-pass sums of the statistics
// program's regressions.
#include "stats/engine/ZYRStCrossSums.h"

#include <algorithm>
#include <cfloat>

namespace {

// A distance may grow to 2^Headroom units before the column's unit moves:
// squares then stay below 2^(2 * Headroom), far from the range's end even
// when summed over many records.
const int Headroom = 64;

// x - s in units of 2^e, also where the difference itself passes the range.
double distance(double x, double s, int e) {
    double d = x - s;
    if (std::isfinite(d)) {
        return std::ldexp(d, -e);
    }
    return std::ldexp(0.5 * x - 0.5 * s, 1 - e);
}

// The binary exponent of x - s (of a finite, nonzero difference).
int distanceExponent(double x, double s) {
    double d = x - s;
    if (std::isfinite(d)) {
        return std::ilogb(d);
    }
    return std::ilogb(0.5 * x - 0.5 * s) + 1;
}

} // namespace

void ZYRStCrossSums::reset(long n) {
    ivN = n > 0 ? n : 0;
    ivCount = 0;
    size_t m = static_cast<size_t>(ivN);
    ivShift.assign(m, 0.0);
    ivExponent.assign(m, 0);
    ivScaled.assign(m, 0);
    ivSum.assign(m, 0.0);
    ivCross.assign(m * m, 0.0);
    ivRow.assign(m, 0.0);
}

double ZYRStCrossSums::centredMean(long i) const {
    if (ivCount == 0) {
        return 0.0;
    }
    return std::ldexp(sum(i) / static_cast<double>(ivCount), exponent(i));
}

void ZYRStCrossSums::rescale(long i, int e) {
    int delta = e - ivExponent[static_cast<size_t>(i)];
    ivExponent[static_cast<size_t>(i)] = e;
    ivSum[static_cast<size_t>(i)] = std::ldexp(ivSum[static_cast<size_t>(i)], -delta);
    for (long j = 0; j < ivN; ++j) {
        double& c = ivCross[index(i, j)];
        c = std::ldexp(c, j == i ? -2 * delta : -delta);
    }
}

void ZYRStCrossSums::add(double* x) {
    for (long i = 0; i < ivN; ++i) {
        size_t k = static_cast<size_t>(i);
        if (x[i] == DBL_MAX) {
            x[i] = ivCount > 0 ? mean(i) : 0.0;
        }
        if (ivCount == 0) {
            ivShift[k] = x[i];
        }
        if (x[i] == ivShift[k]) {
            ivRow[k] = 0.0;
            continue;
        }
        int e = distanceExponent(x[i], ivShift[k]);
        if (!ivScaled[k]) {
            ivScaled[k] = 1;
            ivExponent[k] = e;
        } else if (e > ivExponent[k] + Headroom) {
            rescale(i, e);
        }
        ivRow[k] = distance(x[i], ivShift[k], ivExponent[k]);
    }
    for (long i = 0; i < ivN; ++i) {
        double d = ivRow[static_cast<size_t>(i)];
        if (d == 0.0) {
            continue;
        }
        ivSum[static_cast<size_t>(i)] += d;
        for (long j = i; j < ivN; ++j) {
            ivCross[index(i, j)] += d * ivRow[static_cast<size_t>(j)];
        }
    }
    ++ivCount;
}

void ZYRStCrossSums::centreAtZero() {
    double n = static_cast<double>(ivCount);
    // Each column first moves to a unit that holds its shift as well.
    std::vector<double> s(static_cast<size_t>(ivN), 0.0);
    for (long i = 0; i < ivN; ++i) {
        size_t k = static_cast<size_t>(i);
        if (ivShift[k] == 0.0) {
            continue;
        }
        int e = std::ilogb(ivShift[k]) + 1;
        if (!ivScaled[k]) {
            ivScaled[k] = 1;
            ivExponent[k] = e;
        } else if (e > ivExponent[k]) {
            rescale(i, e);
        }
        s[k] = std::ldexp(ivShift[k], -ivExponent[k]);
    }
    std::vector<double> cross(ivCross);
    for (long i = 0; i < ivN; ++i) {
        for (long j = i; j < ivN; ++j) {
            size_t a = static_cast<size_t>(i);
            size_t b = static_cast<size_t>(j);
            cross[index(i, j)] += s[a] * ivSum[b] + s[b] * ivSum[a] + n * s[a] * s[b];
        }
    }
    ivCross = cross;
    for (long i = 0; i < ivN; ++i) {
        size_t k = static_cast<size_t>(i);
        ivSum[k] += n * s[k];
        ivShift[k] = 0.0;
    }
}

double ZYRStCrossSums::distanceOf(long i, double x) const {
    return distance(x, shift(i), exponent(i));
}

double ZYRStCrossSums::trueSize(double scaled, int exponent, bool& lost) {
    double v = std::ldexp(scaled, exponent);
    if (scaled != 0.0 && std::isfinite(scaled) && !(std::isfinite(v) && std::fabs(v) >= DBL_MIN)) {
        lost = true;
    }
    return v;
}
