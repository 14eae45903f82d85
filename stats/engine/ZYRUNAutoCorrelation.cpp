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
    double sx = 0.0;
    double sy = 0.0;
    for (long t = 1; t <= n; ++t) {
        sx += x[t];
        sy += y[t];
    }
    double mx = sx / static_cast<double>(n);
    double my = sy / static_cast<double>(n);
    double sxx = 0.0;
    double syy = 0.0;
    for (long t = 1; t <= n; ++t) {
        sxx += x[t] * x[t];
        syy += y[t] * y[t];
    }
    sxx -= static_cast<double>(n) * mx * mx;
    syy -= static_cast<double>(n) * my * my;
    if (sxx == 0.0 || syy == 0.0) {
        return;
    }
    ivMostSignificant = 1.0;
    ivLag = 0;
    double d = std::sqrt(sxx * syy);
    if (d == 0.0) {
        return;
    }
    for (long k = 1; k <= lags; ++k) {
        double s = 0.0;
        for (long t = 1; t <= n - k; ++t) {
            s += (x[t] - mx) * (y[t + k] - my);
        }
        double r = s / d;
        (*this)[k - 1] = r;
        if (std::fabs(r) < std::fabs(ivMostSignificant)) {
            ivMostSignificant = r;
            ivLag = k;
        }
    }
}
