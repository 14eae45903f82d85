// ZYRUNAutoCorrelation: lag correlations of the curve fit's series.
#include "stats/engine/ZYRUNAutoCorrelation.h"

#include <cmath>

void ZYRUNAutoCorrelation::set(const double* x, const double* y, long n) {
    ivMostSignificant = 1.0;
    long lags = n / 3;
    if (lags < 1) {
        return;
    }
    if (lags > 99) {
        lags = 99;
    }
    Define(lags);
    // Scaled by a power of two near the largest magnitude and centred, so
    // that no sum of squares overflows or sinks into subnormals, and the
    // product of the two spreads is never formed.
    double largest = 0.0;
    for (long t = 1; t <= n; ++t) {
        largest = std::fmax(largest, std::fmax(std::fabs(x[t]), std::fabs(y[t])));
    }
    int e = largest > 0.0 && std::isfinite(largest) ? std::ilogb(largest) : 0;
    auto scaledX = [&](long t) { return std::ldexp(x[t], -e); };
    auto scaledY = [&](long t) { return std::ldexp(y[t], -e); };
    double sx = 0.0;
    double sy = 0.0;
    for (long t = 1; t <= n; ++t) {
        sx += scaledX(t);
        sy += scaledY(t);
    }
    double mx = sx / static_cast<double>(n);
    double my = sy / static_cast<double>(n);
    double sxx = 0.0;
    double syy = 0.0;
    for (long t = 1; t <= n; ++t) {
        sxx += (scaledX(t) - mx) * (scaledX(t) - mx);
        syy += (scaledY(t) - my) * (scaledY(t) - my);
    }
    if (sxx == 0.0 || syy == 0.0) {
        return;
    }
    ivMostSignificant = 1.0;
    ivLag = 0;
    double rootX = std::sqrt(sxx);
    double rootY = std::sqrt(syy);
    for (long k = 1; k <= lags; ++k) {
        double s = 0.0;
        for (long t = 1; t <= n - k; ++t) {
            s += (scaledX(t) - mx) * (scaledY(t + k) - my);
        }
        double r = s / rootX / rootY;
        (*this)[k - 1] = r;
        if (std::fabs(r) < std::fabs(ivMostSignificant)) {
            ivMostSignificant = r;
            ivLag = k;
        }
    }
}
