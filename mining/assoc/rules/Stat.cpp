// Normal tail, critical values, Wilson intervals and chi-square cells.
#include "mining/assoc/rules/Stat.h"

#include <cmath>
#include <iostream>

namespace {

// Computes the normal tail and what is built on it. NormalTail integrates this density from x up
// to a tabulated point, criticalValue inverts NormalTail by bisection, and wilson turns the
// critical value into an interval. The chi-square helpers cell and correlated stand apart from
// that chain.
double phi(double u) {
    return 0.3989422804 * std::exp(-u * u / 2.0);
}

struct Anchor {
    double bound;
    double q0;
};

// The bounds must ascend, because the first one not below x is taken.
constexpr Anchor kAnchors[] = {{0.1, 0.4602}, {0.2, 0.4207}, {0.3, 0.3821}, {0.5, 0.3085},
                               {0.8, 0.2119}, {1.0, 0.1587}, {2.0, 0.0228}, {3.0, 0.0013}};

} // namespace

double Stat::NormalTail(double x) {
    // Beyond the table the tail is taken from 0 just below x, which keeps
    // the bisection's upper end at or below every target.
    double x0 = x - 0.002;
    double q0 = 0.0;
    for (const Anchor& a : kAnchors) {
        if (!(x > a.bound)) {
            x0 = a.bound;
            q0 = a.q0;
            break;
        }
    }
    // With the interval x0 - x cut in two, the trapezoidal weights become 1, 2, 1 over 4. At x
    // equal to a bound the width is 0 and the table value comes back exactly.
    return q0 + (x0 - x) * (phi(x) + 2.0 * phi((x + x0) / 2.0) + phi(x0)) / 4.0;
}

unsigned char Stat::correlated(double chi) {
    return chi > 6.63 ? 1 : 0;
}

double Stat::criticalValue(double c) {
    double t = (1.0 - c) * 0.5;
    double lo = 0.0;
    double hi = 100.0;
    double flo = NormalTail(lo);
    double fhi = NormalTail(hi);
    // Equal signs at both ends mean the target is not bracketed, and bisection could not find it.
    if ((flo - t) * (fhi - t) > 0.0) {
        std::cerr << "Stat: no critical value for the confidence level " << c << " (tail " << flo
                  << " at 0, " << fhi << " at 100)" << std::endl;
        return 0.0;
    }
    double width = 0.0;
    do {
        double mid = (lo + hi) * 0.5;
        double fm = NormalTail(mid);
        // A midpoint on the same side of the target as hi replaces hi, so the root stays between
        // lo and hi.
        if ((fm - t) * (fhi - t) > 0.0) {
            fhi = fm;
            hi = mid;
            width = mid - lo;
        } else {
            lo = mid;
            width = hi - mid;
        }
    } while (width > 1e-06);
    return lo;
}

void Stat::wilson(double p, double n, double c, double& low, double& high) {
    low = 0.0;
    high = 0.0;
    if (c <= 0.0 || n <= 0.0) {
        return;
    }
    // The critical value depends on the level only; runs use one level.
    static double cachedLevel = -1.0;
    static double cachedZ = 0.0;
    if (c != cachedLevel) {
        cachedZ = criticalValue(c);
        cachedLevel = c;
    }
    double z = cachedZ;
    double a = z * z / n;
    double centre = (a + 2.0 * p) / (2.0 * (1.0 + a));
    // The limits are the roots q of (1 + a)q² - (a + 2p)q + p² = 0.
    double root = (a + 2.0 * p) * (a + 2.0 * p) - 4.0 * (1.0 + a) * p * p;
    double half = std::sqrt(root > 0.0 ? root : 0.0) / (2.0 * (1.0 + a));
    low = centre - half;
    high = centre + half;
}

double Stat::cell(double observed, double expected) {
    // This also covers an expected and observed count of 0, which would otherwise divide 0 by 0.
    if (expected == observed) {
        return 0.0;
    }
    double d = observed - expected;
    return d * d / expected;
}
