// ZYRUNAlgorithmn: curve slots, evaluation, seasonal indices and output
// records of the univariate curve fit.
#include "stats/engine/ZYRUNAlgorithmn.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "stats/engine/ZYRStOutputs.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/engine/ZYRUNModelFitting.h"
#include "stats/engine/ZYRUNRegression.h"
#include "stats/result/ZYRStatUnivariateCurveResult.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

const char* const Source = "zyrssuna";

// Stands in fitted values, residuals and standard deviations for a figure that could not be
// computed. Test for it before doing arithmetic with them.
const double Marker = DBL_MAX;

enum : long { BadSeason = 7281, NonPositive = 7284, TooFewSeasons = 7286 };

// Periods and seasons both count from 1. With p = 4, period 4 is season 4 and period 5 is season 1
// again.
int season(long t, int p) {
    return static_cast<int>((t - 1) % p) + 1;
}

// The curve of a slot at x; 0 when it cannot be evaluated there.
int evaluate(ZYR_StCurveType type, double x, double a, double b, double c, double d,
             double& value) {
    const double limit = ZYRUNAlgorithmn::cvOverflowLimit;
    switch (type) {
    case ZYR_ST_CURVE_LINEAR:
        value = a + b * x;
        return 1;
    case ZYR_ST_CURVE_EXPONENTIAL:
        // Only the upper side needs a bound, since a large negative exponent just takes exp
        // towards 0.
        if (b * x > limit) {
            return 0;
        }
        value = a * std::exp(b * x);
        return 1;
    case ZYR_ST_CURVE_POWER:
        // The sign of x is tested first, so the logarithm is never taken of 0 or a negative
        // number.
        if (x <= 0.0 || b * std::log(x) > limit) {
            return 0;
        }
        value = a * std::exp(b * std::log(x));
        return 1;
    case ZYR_ST_CURVE_HYPERBOLA:
        if (x == 0.0) {
            return 0;
        }
        value = a + b / x;
        return 1;
    case ZYR_ST_CURVE_RECIPROCAL:
        if (a + b * x == 0.0) {
            return 0;
        }
        value = 1.0 / (a + b * x);
        return 1;
    case ZYR_ST_CURVE_RATIONAL:
        if (a * x + b == 0.0) {
            return 0;
        }
        value = x / (a * x + b);
        return 1;
    case ZYR_ST_CURVE_BEST_FIT:
        value = a + b * x + c * x * x + d * x * x * x;
        return 1;
    }
    return 0;
}

// The linearised pair (u, v) of a slot at (x, y); 0 when the slot cannot
// be fitted to this value.
int transform(int slot, double x, double y, double& u, double& v) {
    // Slot numbers are the ZYR_StCurveType values, as curve() casts one to the other. Each case
    // has to turn its curve in evaluate() into a straight line v = intercept + slope * u.
    switch (slot) {
    case 1:
        if (y <= 0.0) {
            return 0;
        }
        u = x;
        v = std::log(y);
        return 1;
    case 2:
        if (y <= 0.0 || x < 1.0) {
            return 0;
        }
        u = std::log(x);
        v = std::log(y);
        return 1;
    case 3:
        if (x == 0.0) {
            return 0;
        }
        u = 1.0 / x;
        v = y;
        return 1;
    case 4:
        if (y == 0.0) {
            return 0;
        }
        u = x;
        v = 1.0 / y;
        return 1;
    case 5:
        if (y == 0.0 || x == 0.0) {
            return 0;
        }
        // From y = x / (a * x + b) follows 1 / y = a + b / x, so the intercept is a and the slope
        // is b.
        u = 1.0 / x;
        v = 1.0 / y;
        return 1;
    default:
        // Slot 0 and slot 6 both land here and accept every value. For slot 6 the straight line is
        // the fallback when the cubic regression fails.
        u = x;
        v = y;
        return 1;
    }
}

// v of a slot at y less v at the first value y0, without forming the two
// terms: the logarithm and the reciprocal of values near a large y0 agree
// in most of their digits.
double distance(int slot, double y, double y0) {
    switch (slot) {
    case 1:
    case 2:
        // This equals ln(y / y0). y0 is positive here, because transform() has already ruled the
        // slot out if the first value was not.
        return std::log1p((y - y0) / y0);
    case 4:
    case 5:
        // Divided in turn: the product of two values near 1e200 passes the
        // range.
        return (y0 - y) / y / y0;
    // This is 1 / y - 1 / y0 over a common denominator: y = 4 and y0 = 2 give -2 / 4 / 2 = -0.25.
    default:
        return y - y0;
    }
}

// The fitted value of a two-parameter slot at x less y0, from the
// intercept about the first pair (ac) and the slope.
double aboutFirst(int slot, double x, double ac, double slope, double y0) {
    switch (slot) {
    case 1:
        // The argument of expm1 is ln(fit / y0), so the result is fit - y0 without subtracting two
        // large numbers that nearly agree.
        return y0 * std::expm1(ac + slope * x);
    case 2:
        return y0 * std::expm1(ac + slope * std::log(x));
    case 3:
        return ac + slope / x;
    case 4: {
        // w is y0 / fit - 1, from which fit - y0 = -y0 * w / (1 + w). With y0 = 2 and a fitted
        // value of 4, w is -0.5 and the result is 2.
        double w = y0 * (ac + slope * x);
        return -y0 * w / (1.0 + w);
    }
    case 5: {
        double w = y0 * (ac + slope / x);
        return -y0 * w / (1.0 + w);
    }
    default:
        return ac + slope * x;
    }
}

} // namespace

// Both arrays are used from index 1 to n. The first and last p / 2 places have no full window and
// keep fill. Returns 1 for a period below 2 and 2 for a series that is too short, in both cases
// without touching out.
int ZYRUNAlgorithmn::movingAverage(const double* x, int p, long n, double fill, double* out) {
    if (p < 2) {
        return 1;
    }
    // An even window has no middle period, so two neighbouring windows are averaged, which takes p
    // + 1 values.
    int even = p % 2 == 0;
    if ((!even && n < p) || (even && n < p + 1)) {
        return 2;
    }
    long h = p / 2;
    for (long t = 1; t <= n; ++t) {
        out[t] = fill;
    }
    // window holds y_(t-h) + ... + y_(t-h+p-1).
    double window = 0.0;
    for (long i = 1; i <= p; ++i) {
        window += x[i];
    }
    for (long t = h + 1; t <= n - h; ++t) {
        if (even) {
            // With p = 4 and t = 3, window is x1 to x4 and next is x2 to x5. Their sum over 8
            // weights the five values 1, 2, 2, 2, 1, centred on x3.
            double next = window - x[t - h] + x[t + h];
            out[t] = (window + next) / (2.0 * p);
            window = next;
        } else {
            out[t] = window / p;
            // At the last t the window must not move on, as x[t + h + 1] would lie past the end of
            // the series.
            if (t + h + 1 <= n) {
                window += x[t + h + 1] - x[t - h];
            }
        }
    }
    return 0;
}

// Ratio to moving average: each value is divided by the centred average around it, the ratios are
// averaged per season, and the results are scaled to a mean of 1. y and work are used from 1 to n
// and indices from 1 to p, so each needs one element more than its count.
short ZYRUNAlgorithmn::seasonalIndices(const double* y, long n, int p, double* indices,
                                       double* work) {
    if (p < 2) {
        return ZYRStatTrace::message(-2, BadSeason);
    }
    // Three full seasons leave at least 2 * p averaged periods after both ends are cut off. Each
    // season therefore gets a ratio, no count below is 0, and movingAverage cannot refuse the
    // length.
    if (3L * p > n) {
        return ZYRStatTrace::message(-2, TooFewSeasons);
    }
    for (long t = 1; t <= n; ++t) {
        // Positive values keep each moving average above 0, so the ratios are defined.
        if (y[t] <= 0.0) {
            return ZYRStatTrace::message(-2, NonPositive);
        }
    }
    std::vector<int> counts;
    try {
        counts.assign(static_cast<size_t>(p) + 1, 0);
    } catch (const std::bad_alloc&) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    for (int s = 1; s <= p; ++s) {
        indices[s] = 0.0;
    }
    movingAverage(y, p, n, 0.0, work);
    // These bounds must match the span movingAverage fills, because work holds 0.0 outside it and
    // would be divided by.
    long h = p / 2;
    for (long t = h + 1; t <= n - h; ++t) {
        int s = season(t, p);
        indices[s] += y[t] / work[t];
        ++counts[static_cast<size_t>(s)];
    }
    double mean = 0.0;
    for (int s = 1; s <= p; ++s) {
        indices[s] /= counts[static_cast<size_t>(s)];
        mean += indices[s];
    }
    // For p = 2, season means of 0.9 and 1.2 average 1.05 and become about 0.857 and 1.143, so
    // dividing by the indices keeps the general level of the series.
    mean /= p;
    for (int s = 1; s <= p; ++s) {
        indices[s] /= mean;
    }
    return 0;
}

// Fits each slot by least squares on its linearised pairs, has curveFit evaluate it on the
// original scale, and then compares that with the observed series. The seven output arrays need
// cvSlots elements each. A slot that cannot be fitted ends with valid 0 and zeros elsewhere; one
// that fits but cannot be evaluated keeps valid 1 and gets Marker as its standard deviation.
short ZYRUNAlgorithmn::curve(double** matrix, int rows, long n, int removeSeasonalTrends,
                             int seasonalPeriods, double* a, double* b, double* c, double* d,
                             double* correlation, double* standardDeviation, int* valid) {
    const int p = seasonalPeriods;
    const double* y = matrix[0];
    ZYRUNRegression cubic;
    cubic.createCorrelation(4);
    // A period of 0 means no seasons and passes both tests. The length is checked first, so a
    // period of 200 on 100 values is reported as too few seasons, not as a bad period.
    if (3L * p > n) {
        return ZYRStatTrace::message(-2, TooFewSeasons);
    }
    if (p != 0 && (p < 2 || p > 99)) {
        return ZYRStatTrace::message(-2, BadSeason);
    }
    std::vector<double> indices;
    std::vector<double> fitted;
    std::vector<double> residuals;
    try {
        indices.assign(static_cast<size_t>(p) + 1, 0.0);
        fitted.assign(static_cast<size_t>(n) + 1, 0.0);
        residuals.assign(static_cast<size_t>(n) + 1, 0.0);
    } catch (const std::bad_alloc&) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    // Wide sums of each slot's pairs as distances from its first pair: the
    // slope's numerator cancels most of its digits, and an offset of the
    // series would cancel the rest.
    long double sums[cvSlots][5] = {};
    double firstU[cvSlots] = {};
    double firstV[cvSlots] = {};
    for (int k = 0; k < cvSlots; ++k) {
        a[k] = b[k] = c[k] = d[k] = correlation[k] = standardDeviation[k] = 0.0;
        valid[k] = 1;
    }
    if (p != 0) {
        // fitted serves only as work space here; curveFit overwrites it for each slot.
        short rc = seasonalIndices(y, n, p, indices.data(), fitted.data());
        if (rc != 0) {
            ZYRStatTrace::trace(Source,
                                "End statistic - calculate seasonal rc =" + std::to_string(rc));
            return rc;
        }
    }
    // The slots are fitted to the series with its seasons divided out, and curveFit multiplies the
    // index back in.
    auto adjusted = [&](long t) {
        return p != 0 ? y[t] / indices[static_cast<size_t>(season(t, p))] : y[t];
    };
    // distance() has to measure from the first value in the same adjusted form as the values
    // themselves.
    const double first = n >= 1 ? adjusted(1) : 0.0;
    for (long t = 1; t <= n; ++t) {
        double value = adjusted(t);
        double x = static_cast<double>(t);
        for (int k = 0; k < cvSlots; ++k) {
            if (valid[k] == 0) {
                continue;
            }
            double u = 0.0;
            double v = 0.0;
            // One unusable value drops the slot for the whole series. A value of -1 at any period
            // removes slots 1 and 2, which need a logarithm, and leaves the others.
            if (!transform(k, x, value, u, v)) {
                valid[k] = 0;
                continue;
            }
            // A slot that refuses the first value is already out, so any slot still being summed
            // has its first pair set.
            if (t == 1) {
                firstU[k] = u;
                firstV[k] = v;
            }
            double du = u - firstU[k];
            double dv = distance(k, value, first);
            sums[k][0] += du;
            sums[k][1] += dv;
            sums[k][2] += static_cast<long double>(du) * du;
            sums[k][3] += static_cast<long double>(dv) * dv;
            sums[k][4] += static_cast<long double>(du) * dv;
            if (k == 6) {
                // The order is the dependent value and then the powers of x, and it fixes which
                // coefficient read back below belongs to which power.
                double obs[4] = {value, x, x * x, x * x * x};
                cubic.addToCorrelation(obs);
            }
        }
    }
    const double dn = static_cast<double>(n);
    // The figures of a slot compare the fitted values with the observed
    // ones as distances from the first observation.
    const double reference = n >= 1 ? y[1] : 0.0;
    std::vector<double> deviation(static_cast<size_t>(n) + 1, 0.0);
    for (int k = 0; k < cvSlots; ++k) {
        if (valid[k] == 0) {
            continue;
        }
        long double su = sums[k][0];
        long double sv = sums[k][1];
        long double ln = n;
        // For the pairs (1, 2), (2, 4), (3, 6) the distances give su = 3, sv = 6, a square sum of
        // 5 and a product sum of 10. The slope is (10 - 6) / (5 - 3) = 2 and the intercept 2 - 2 *
        // (1 + 1) = -2. Adding the first v of 2 gives a = 0, the line y = 2x.
        long double slope = (sums[k][4] - su * sv / ln) / (sums[k][2] - su * su / ln);
        // The intercept less the first pair's v.
        long double intercept = sv / ln - slope * (firstU[k] + su / ln);
        b[k] = static_cast<double>(slope);
        a[k] = static_cast<double>(firstV[k] + intercept);
        // These two slots were fitted to ln y, so their intercept is ln a.
        if (k == 1 || k == 2) {
            a[k] = std::exp(a[k]);
        }
        // With trend removal the linear slot stands for the seasonally adjusted series, which
        // curveFit takes from the data without using a line.
        if (removeSeasonalTrends != 0 && k == 0) {
            a[k] = 0.0;
            b[k] = 0.0;
        }
        int cubicFitted = 0;
        if (k == 6) {
            cubic.calculateCorrelation();
            // When the regression does not return 0, the slot keeps the straight line already in a
            // and b, with c and d at 0.
            if (cubic.calculateLinearRegression(0.15, 0.15) == 0) {
                const ZYRLIEquation* e = cubic.getEquation();
                a[k] = e->ivCoefficient[0];
                b[k] = e->ivCoefficient[1];
                c[k] = e->ivCoefficient[2];
                d[k] = e->ivCoefficient[3];
                cubicFitted = 1;
            }
        }
        // No forecast periods and no result object: the call only fills fitted and residuals for
        // periods 1 to n.
        short rc = curveFit(matrix, rows, n, removeSeasonalTrends, 0, p,
                            static_cast<ZYR_StCurveType>(k), a[k], b[k], c[k], d[k], fitted.data(),
                            residuals.data(), nullptr, nullptr, nullptr, nullptr);
        if (rc != 0) {
            ZYRStatTrace::trace(Source, "End statistic - calculate standard deviation rc =" +
                                            std::to_string(rc));
            return rc;
        }
        // Without seasons the curve is evaluated about the first observation
        // itself, from the slot's intercept about its first pair; with them
        // the fitted values are taken as they are.
        const int aboutReference = p == 0 && !(removeSeasonalTrends != 0 && k == 0);
        const double ac = static_cast<double>(intercept);
        int marked = 0;
        for (long t = 1; t <= n && marked == 0; ++t) {
            // A single period at which the curve cannot be evaluated makes the slot's figures
            // unusable.
            if (residuals[t] == Marker) {
                marked = 1;
                break;
            }
            double x = static_cast<double>(t);
            double g = fitted[t] - reference;
            if (aboutReference) {
                if (k == 6 && cubicFitted != 0) {
                    const ZYRLIEquation* e = cubic.getEquation();
                    // The cubic is summed from distances to its reference values for the same
                    // reason as the other slots: a large offset in the series would use up the
                    // digits of its spread.
                    g = cubic.constantAboutReferences() +
                        e->ivCoefficient[1] * (x - cubic.reference(1)) +
                        e->ivCoefficient[2] * (x * x - cubic.reference(2)) +
                        e->ivCoefficient[3] * (x * x * x - cubic.reference(3));
                } else {
                    g = aboutFirst(k, x, ac, b[k], reference);
                }
            }
            // evaluate() bounds its exponents, but the form about the first value can still
            // overflow or divide by 0.
            if (!std::isfinite(g)) {
                marked = 1;
                break;
            }
            deviation[static_cast<size_t>(t)] = g;
        }
        if (marked != 0) {
            standardDeviation[k] = Marker;
            correlation[k] = 0.0;
            continue;
        }
        // Wide sums: the squares of values near 1e200 or 1e-200 leave the
        // double range.
        long double sf = 0.0;
        long double sy = 0.0;
        for (long t = 1; t <= n; ++t) {
            sf += deviation[static_cast<size_t>(t)];
            sy += y[t] - reference;
        }
        // Both means are of values less the same reference. The shift drops out of the spreads and
        // of the correlation, so the results match those of the unshifted values.
        long double mf = sf / dn;
        long double my = sy / dn;
        long double srr = 0.0;
        long double sff = 0.0;
        long double syy = 0.0;
        long double sfy = 0.0;
        for (long t = 1; t <= n; ++t) {
            long double g = deviation[static_cast<size_t>(t)];
            // g is the fitted value less reference, so this difference is the plain residual.
            // Otherwise the residuals of curveFit are used directly.
            long double e = aboutReference ? (y[t] - reference) - g : residuals[t];
            srr += e * e;
            sff += (g - mf) * (g - mf);
            syy += (y[t] - reference - my) * (y[t] - reference - my);
            sfy += (g - mf) * (y[t] - reference - my);
        }
        standardDeviation[k] = static_cast<double>(std::sqrt(srr / (dn - 2.0)));
        double spreadF = static_cast<double>(std::sqrt(sff / (dn - 1.0)));
        double spreadY = static_cast<double>(std::sqrt(syy / (dn - 1.0)));
        // The spreads apart: their product may pass the double range.
        if (spreadF == 0.0 || spreadY == 0.0) {
            // A flat curve or a flat series has no correlation, and dividing by its spread would
            // fail.
            standardDeviation[k] = Marker;
            correlation[k] = 0.0;
        } else {
            double r = static_cast<double>(sfy / (dn - 1.0) / std::sqrt(sff / (dn - 1.0)) /
                                           std::sqrt(syy / (dn - 1.0)));
            // Rounding can carry a near-perfect fit slightly past 1 in size.
            correlation[k] = std::fmax(-1.0, std::fmin(1.0, r));
        }
    }
    return 0;
}

// Evaluates one curve for periods 1 to n + forecastPeriods. fitted needs n + forecastPeriods + 1
// elements and residuals n + 1, since index 0 is unused. With seasons, fitted is first the work
// space of seasonalIndices, so its contents on entry are lost. The three names are read only when
// result is given.
short ZYRUNAlgorithmn::curveFit(double** matrix, int /*rows*/, long n, int removeSeasonalTrends,
                                long forecastPeriods, int seasonalPeriods, ZYR_StCurveType type,
                                double a, double b, double c, double d, double* fitted,
                                double* residuals, const char* dependent, const char* periodField,
                                const char* fittedField, ZYRStatUnivariateCurveResult* result) {
    const int p = seasonalPeriods;
    const double* y = matrix[0];
    std::vector<double> indices(static_cast<size_t>(p > 0 ? p : 0) + 1, 1.0);
    if (p != 0) {
        short rc = seasonalIndices(y, n, p, indices.data(), fitted);
        if (rc != 0) {
            ZYRStatTrace::trace(Source, "End statistic - calculate seasonal fitting rc =" +
                                            std::to_string(rc));
            return rc;
        }
    }
    ZYRUNModelFitting table;
    if (result != nullptr) {
        table.set(dependent, periodField, fittedField, p, n, forecastPeriods);
    }
    for (long t = 1; t <= n + forecastPeriods; ++t) {
        double x = static_cast<double>(t);
        // The seasons run on past the data: with n = 10 and p = 4, the first forecast period 11
        // takes the index of season 3.
        double index = p != 0 ? indices[static_cast<size_t>(season(t, p))] : 1.0;
        double value = 0.0;
        int ok = 0;
        if (type == ZYR_ST_CURVE_LINEAR && removeSeasonalTrends != 0) {
            // The adjusted series exists only where there are observations, so in this mode the
            // forecast periods get Marker.
            if (t <= n && index != 0.0) {
                value = y[t] / index;
                ok = 1;
            }
        } else {
            ok = evaluate(type, x, a, b, c, d, value);
            if (ok != 0 && p != 0) {
                value *= index;
            }
        }
        fitted[t] = ok != 0 ? value : Marker;
        if (t <= n) {
            // In the adjusted mode value is y / index, and the residual is then the seasonal part
            // of the observation.
            residuals[t] = ok != 0 ? y[t] - value : Marker;
        }
        if (result != nullptr) {
            // A forecast period has no observation, so 0.0 fills its place in the table.
            table.add(t, t <= n ? y[t] : 0.0, fitted[t]);
        }
    }
    if (result != nullptr) {
        table.addToResult(*result);
    }
    return 0;
}

// Writes one record per input period, made of the additional fields and the four computed ones,
// followed by f forecast records. The series arrays start at index 1, and fitted must reach n + f.
// Without an output there is nothing to do, and the input is not opened.
short ZYRUNAlgorithmn::writePrediction(ZYRDataSourceInput* input, ZYRArray<char*>* additional,
                                       long n, int f, const double* series, const double* fitted,
                                       const double* residuals, const char* periodField,
                                       const char* dependent, const char* fittedField,
                                       const char* residualField, ZYROutputCursor* output) {
    if (output == nullptr) {
        return 0;
    }
    short rc = input->open();
    if (rc < 0) {
        ZYRStatTrace::trace(Source, "Error can not read input data ");
        return rc;
    }
    ZYRArray<char*> none(nullptr, 2);
    std::unique_ptr<ZYRArray<ZYRField*>> record(
        input->getFields(additional != nullptr ? *additional : none));
    auto field = [](const char* name) {
        auto made =
            std::make_unique<ZYRNumericField>(name != nullptr ? name : "", 14L, ZYR_FT_NUMERIC);
        made->setAlwaysValid(0);
        return made;
    };
    std::unique_ptr<ZYRNumericField> period = field(periodField);
    std::unique_ptr<ZYRNumericField> observed = field(dependent);
    std::unique_ptr<ZYRNumericField> fit = field(fittedField);
    std::unique_ptr<ZYRNumericField> residual = field(residualField);
    // record gets only the addresses, while the unique_ptrs keep ownership. The four fields must
    // therefore live until the last putRecord2, and later changes to them show up in the next
    // record written.
    record->addAsLast(period.get());
    record->addAsLast(observed.get());
    record->addAsLast(fit.get());
    record->addAsLast(residual.get());
    std::string table = "Output table: ";
    for (long i = 0; i < record->numberOfElements(); ++i) {
        table += ",";
        table += (*record)[i]->getName();
    }
    ZYRStatTrace::trace(Source, table);
    rc = output->initRecord(record.get());
    // The output is opened only once it has accepted the record layout.
    if (rc >= 0) {
        rc = output->open(0);
    }
    if (rc < 0) {
        ZYRStatTrace::trace(Source, "Error open output data ");
        input->close();
        return rc;
    }
    // Used once the output is open: it is abandoned rather than closed, so a failed run takes a
    // different end from a complete one.
    auto fail = [&](const char* text) {
        ZYRStatTrace::trace(Source, text);
        ZYRStOutputs::abandon(output);
        input->close();
        return static_cast<short>(-2);
    };
    for (long t = 1; t <= n; ++t) {
        if (!input->getNextRecord()) {
            // The input gave fewer records than when the series was read; the
            // additional fields of further records would be stale.
            ZYRStatTrace::trace(Source, "Input data ended after " + std::to_string(t - 1) + " of " +
                                            std::to_string(n) + " records");
            break;
        }
        period->setValue(static_cast<double>(t), 1);
        observed->setValue(series[t], 1);
        // Marker itself is never written: the field gets 0.0 and a validity of 0 instead.
        if (fitted[t] != Marker) {
            fit->setValue(fitted[t], 1);
            residual->setValue(residuals[t], 1);
        } else {
            fit->setValue(0.0, 0);
            residual->setValue(0.0, 0);
        }
        if (output->putRecord2() < 0) {
            return fail("Error writing output data");
        }
    }
    // Forecast records have no input record behind them. Fields other than the period and the
    // fitted value are marked invalid once, before the loop, so that values of the last input
    // record are not repeated.
    if (f > 0) {
        const char* fittedName = fittedField != nullptr ? fittedField : "";
        const char* periodName = periodField != nullptr ? periodField : "";
        for (long i = 0; i < record->numberOfElements(); ++i) {
            ZYRField* out = (*record)[i];
            if (std::strcmp(out->getName(), fittedName) != 0 &&
                std::strcmp(out->getName(), periodName) != 0) {
                out->setValid(0);
                out->setAlwaysValid(0);
            }
        }
        // Numbering goes on from n even if the input ended early, which keeps each forecast at the
        // period it was computed for.
        for (long t = n + 1; t <= n + f; ++t) {
            period->setValue(static_cast<double>(t), 1);
            fit->setValue(fitted[t] != Marker ? fitted[t] : 0.0, fitted[t] != Marker ? 1 : 0);
            if (output->putRecord2() < 0) {
                return fail("Error writing forecast data");
            }
        }
    }
    input->close();
    // The records count as written only when closing the output succeeds, so its code is the
    // result.
    return ZYRStOutputs::close(output);
}
