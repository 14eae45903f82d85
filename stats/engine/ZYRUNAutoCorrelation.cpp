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
    // Taken about the first values (so that an offset of the series keeps
    // the digits of its spread), scaled by a power of two near the largest
    // distance and centred, so that no sum of squares overflows or sinks
    // into subnormals, and the product of the two spreads is never formed.
    const double x0 = x[1];
    const double y0 = y[1];
    double largest = 0.0;
    for (long t = 1; t <= n; ++t) {
        largest = std::fmax(
            largest, std::fmax(std::fabs(0.5 * x[t] - 0.5 * x0), std::fabs(0.5 * y[t] - 0.5 * y0)));
    }
    int e = largest > 0.0 && std::isfinite(largest) ? std::ilogb(largest) + 1 : 0;
    auto scaled = [&](double v, double v0) {
        double d = v - v0;
        return std::isfinite(d) ? std::ldexp(d, -e) : std::ldexp(0.5 * v - 0.5 * v0, 1 - e);
    };
    auto scaledX = [&](long t) { return scaled(x[t], x0); };
    auto scaledY = [&](long t) { return scaled(y[t], y0); };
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
