// ZYRUNRegression: stepwise least squares by sweep operations for the
// curve fit's cubic.
#include "stats/engine/ZYRUNRegression.h"

#include "stats/engine/ZYRStatTrace.h"
#include "stats/engine/zyrsscmf.h"

#include <cfloat>
#include <cmath>
#include <new>

namespace {

const char* const Source = "zyrssunr";

enum : long { TooFewCommon = 7229 };

} // namespace

// Sizes all storage for k variables, variable 0 being the dependent one, as row-major k by k
// matrices and vectors of length k. ivK and ivCount change only after every allocation has
// succeeded. The order of use is fixed: this method, addToCorrelation for each observation,
// calculateCorrelation once, then the selection, since each stage works on what the one before
// left in the matrices.
short ZYRUNRegression::createCorrelation(long k) {
    try {
        size_t kk = static_cast<size_t>(k * k);
        ivR.assign(kk, 0.0);
        ivC.assign(kk, 0.0);
        ivN.assign(kk, 0.0);
        ivSums.assign(static_cast<size_t>(k), 0.0);
        ivWork.assign(static_cast<size_t>(k), 0.0);
        ivShift.assign(static_cast<size_t>(k), 0.0);
        ivShifted.assign(static_cast<size_t>(k), 0);
        ivCentredMeans.assign(static_cast<size_t>(k), 0.0);
        pivEquation = std::make_unique<ZYRLIEquation>(k);
    } catch (const std::bad_alloc&) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    ivK = k;
    ivCount = 0;
    return 0;
}

// Adds one observation to the running sums without storing it. Values 1000, 1001 and 1002 of one
// variable enter as the distances 0, 1 and 2, so its sum is 3 and its sum of squares 5.
void ZYRUNRegression::addToCorrelation(const double* v) {
    for (long i = 0; i < ivK; ++i) {
        size_t at = static_cast<size_t>(i);
        // The first valid value becomes the reference and must stay fixed afterwards, because the
        // sums already taken are distances from it.
        if (v[i] != DBL_MAX && ivShifted[at] == 0) {
            ivShifted[at] = 1;
            ivShift[at] = v[i];
        }
        ivWork[at] = v[i] == DBL_MAX ? DBL_MAX : v[i] - ivShift[at];
    }
    const double* d = ivWork.data();
    for (long i = 0; i < ivK; ++i) {
        if (d[i] == DBL_MAX) {
            continue;
        }
        ivSums[i] += d[i];
        // Only cells with j >= i are filled here; calculateCorrelation mirrors them. ivN counts
        // for each pair the observations in which both values are present.
        for (long j = i; j < ivK; ++j) {
            if (d[j] != DBL_MAX) {
                ivC[idx(i, j)] += d[i] * d[j];
                ivN[idx(i, j)] += 1.0;
            }
        }
    }
    ++ivCount;
}

// Turns the sums into covariances, means and correlations in place: ivC and ivSums lose their raw
// sums, so a second call without createCorrelation and new observations would work on converted
// figures.
short ZYRUNRegression::calculateCorrelation() {
    // A cubic with a constant has k = 4 and so needs 5 observations, and as many common valid
    // values for each pair of variables.
    double needed = static_cast<double>(ivK + ivConstant);
    if (static_cast<double>(ivCount) < needed) {
        ZYRStatTrace::trace(Source, "End statistic - to few observations");
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewRecords);
    }
    for (long i = 0; i < ivK; ++i) {
        for (long j = i; j < ivK; ++j) {
            double n = ivN[idx(i, j)];
            if (n < needed) {
                return ZYRStatTrace::message(-2, TooFewCommon, "");
            }
            double c = ivC[idx(i, j)];
            if (ivConstant != 0) {
                // Removes the part due to the means. For the distances 0, 1 and 2 this gives 5 - 3
                // * 3 / 3 = 2, and the division by n - 1 below makes it the variance 1.
                c -= ivSums[i] * ivSums[j] / n;
            } else {
                // Through the origin the products are taken about 0.
                double si = ivShift[static_cast<size_t>(i)];
                double sj = ivShift[static_cast<size_t>(j)];
                // Expands the sum of (di + si) * (dj + sj), which turns products of distances back
                // into products of the original values.
                c += si * ivSums[j] + sj * ivSums[i] + n * si * sj;
            }
            c /= n - 1.0;
            ivC[idx(i, j)] = c;
            ivC[idx(j, i)] = c;
            ivN[idx(j, i)] = n;
        }
    }
    // ivWork holds the variances during this loop. Because j runs only up to i, each variance is
    // in place before it is used.
    for (long i = 0; i < ivK; ++i) {
        ivWork[i] = ivC[idx(i, i)];
        ivCentredMeans[static_cast<size_t>(i)] = ivSums[i] / ivN[idx(i, i)];
        // From here on ivSums holds means in original units: reference 1000 plus centred mean 1
        // gives 1001. calcAnova relies on this for the constant.
        ivSums[i] = ivShift[static_cast<size_t>(i)] + ivCentredMeans[static_cast<size_t>(i)];
        for (long j = 0; j <= i; ++j) {
            double p = ivWork[j] * ivWork[i];
            // A variable without variance gets correlation 0 even with itself, which partial()
            // then meets as a zero pivot and leaves unswept.
            double r = p > 0.0 ? ivC[idx(j, i)] / std::sqrt(p) : 0.0;
            // Variances past the square root of the largest double overflow
            // their product (which made a variable's correlation with
            // itself 0); their roots do not.
            if (std::isinf(p)) {
                r = ivC[idx(j, i)] / (std::sqrt(ivWork[j]) * std::sqrt(ivWork[i]));
            }
            ivR[idx(i, j)] = r;
            ivR[idx(j, i)] = r;
        }
    }
    return 0;
}

// Sweeps variable j into the model, or out of it when it is already in: apart from rounding and
// the 1e-18 floor, a second sweep restores the matrix. With one term correlated 0.8 with the
// dependent variable, the sweep leaves 1 - 0.64 = 0.36 in cell (0,0), the unexplained share, and
// the standardized coefficient 0.8 in cell (1,0).
void ZYRUNRegression::partial(long j) {
    for (long c = 0; c < ivK; ++c) {
        ivWork[c] = ivR[idx(j, c)];
    }
    double pivot = ivWork[j];
    if (pivot == 0.0) {
        return;
    }
    for (long r = 0; r < ivK; ++r) {
        if (r == j) {
            continue;
        }
        double rj = ivR[idx(r, j)];
        for (long c = 0; c < ivK; ++c) {
            if (c == j) {
                continue;
            }
            double v = ivR[idx(r, c)] - rj * ivWork[c] / pivot;
            // Results within 1e-18 of 0 become +1e-18, so a cell outside row and column j does not
            // end up exactly 0.
            ivR[idx(r, c)] = std::fabs(v) <= 1e-18 ? 1e-18 : v;
        }
    }
    // Row and column j come last because the loop above still needs their old values. The column
    // changes sign and the row does not; that is what makes the second sweep undo the first.
    for (long r = 0; r < ivK; ++r) {
        if (r != j) {
            ivR[idx(r, j)] = -ivR[idx(r, j)] / pivot;
            ivR[idx(j, r)] = ivR[idx(j, r)] / pivot;
        }
    }
    ivR[idx(j, j)] = 1.0 / pivot;
}

// Derives the analysis of variance and the equation from the swept correlation matrix. inModel
// must flag exactly the terms currently swept in, because the matrix itself does not record them.
short ZYRUNRegression::calcAnova(const int* inModel) {
    ZYRLIEquation& e = *pivEquation;
    // Cleared first, so that terms outside the model, and all terms after an early return below,
    // read as 0.
    for (long j = 0; j < ivK; ++j) {
        e.ivCoefficient[j] = e.ivStdError[j] = e.ivBeta[j] = e.ivTValue[j] = 0.0;
        e.ivTProbability[j] = e.ivFValue[j] = e.ivFProbability[j] = 0.0;
    }
    long q = 0;
    for (long j = 1; j < ivK; ++j) {
        q += inModel[j] != 0 ? 1 : 0;
    }
    double n = static_cast<double>(ivCount);
    double sst = (n - 1.0) * ivC[idx(0, 0)];
    long dfe = ivCount - ivConstant - q;
    long dft = ivCount - ivConstant;
    // Cell (0,0) is the share of the variation left unexplained; rounding may lift it slightly
    // above 1, which would make R squared negative.
    double rho = ivR[idx(0, 0)] > 1.0 ? 1.0 : ivR[idx(0, 0)];
    ivAnova = ZYRLIAnova();
    ivAnova.ivRegression.ivDegreesOfFreedom = q;
    ivAnova.ivTotal.rvSumOfSquares = sst;
    ivAnova.ivTotal.ivDegreesOfFreedom = dft;
    ivAnova.ivResidual.ivDegreesOfFreedom = dfe;
    ivAnova.rvRSquared = 1.0 - rho;
    // Without residual degrees of freedom every figure below divides by 0.
    if (dfe <= 0) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvSingularMatrix);
    }
    double ddfe = static_cast<double>(dfe);
    if (q > 0) {
        ivAnova.ivRegression.rvSumOfSquares = (1.0 - rho) * sst;
        ivAnova.ivRegression.rvMeanSquare = ivAnova.ivRegression.rvSumOfSquares / q;
    }
    ivAnova.ivResidual.rvSumOfSquares = std::fabs(rho * sst);
    ivAnova.ivResidual.rvMeanSquare = ivAnova.ivResidual.rvSumOfSquares / ddfe;
    // The adjusted R squared, of which the root is stored. With rho 0.36, one term and 10
    // observations it is 1 - 0.36 / 8 * 9 = 0.595, giving about 0.771; a negative value is stored
    // as 0.
    double radicand = 1.0 - (rho / ddfe) * static_cast<double>(dft);
    ivAnova.rvAdjusted = radicand > 0.0 ? std::sqrt(radicand) : 0.0;
    // An almost perfect fit stops here, before F and the t values divide by the residual. R
    // squared and the sums of squares are already set, while the coefficients remain 0.
    if (rho / ddfe < 1e-30) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvSingularMatrix);
    }
    double se = std::sqrt(ivAnova.ivResidual.rvMeanSquare);
    ivAnova.rvStandardError = se;
    ivAnova.rvFifth = se * std::sqrt(static_cast<double>(dft / dfe));
    if (q > 0) {
        // Explained share per term over unexplained share per residual degree of freedom: 0.64 /
        // (1 * 0.36 / 8) is about 14.2.
        double f = (1.0 - rho) / (static_cast<double>(q) * rho / ddfe);
        ivAnova.ivRegression.rvFValue = f;
        ivAnova.ivRegression.rvFProbability = 1.0 - fpcum(f, q, dfe);
    }
    ivAnova.rvMultipleR = std::sqrt(ivAnova.rvRSquared);
    double variance = 0.0;
    if (ivConstant != 0) {
        // The constant starts as the mean of the dependent variable, and each term below takes off
        // its coefficient times its own mean.
        e.ivCoefficient[0] = ivSums[0];
        variance = 1.0 / n;
    }
    for (long j = 1; j < ivK; ++j) {
        if (inModel[j] == 0) {
            continue;
        }
        // A term without variance has no coefficient; dividing by it would
        // fill the equation with infinities.
        if (ivC[idx(j, j)] < 1e-30) {
            return ZYRStatTrace::message(-2, ZYRStatTrace::cvSingularMatrix);
        }
        double vj = (n - 1.0) * ivC[idx(j, j)];
        // Scales the standardized coefficient back to original units: with 0.8 and a dependent
        // variable spread half as wide as the term, the coefficient is 0.4.
        double coefficient = ivR[idx(j, 0)] * std::sqrt(sst / vj);
        double stdError = se * std::sqrt(std::fabs(ivR[idx(j, j)]) / vj);
        e.ivCoefficient[j] = coefficient;
        e.ivStdError[j] = stdError;
        if (ivConstant != 0) {
            e.ivCoefficient[0] -= coefficient * ivSums[j];
            double s = 0.0;
            for (long l = 1; l < ivK; ++l) {
                if (inModel[l] != 0 && ivC[idx(l, l)] >= 1e-30) {
                    s += ivSums[l] * ivR[idx(j, l)] / std::sqrt((n - 1.0) * ivC[idx(l, l)]);
                }
            }
            variance += ivSums[j] / std::sqrt(vj) * s;
        }
        e.ivBeta[j] = ivR[idx(j, 0)];
        double t = coefficient / stdError;
        e.ivTValue[j] = t;
        e.ivFValue[j] = t * t;
        double p = 1.0 - fpcum(t * t, 1, dfe);
        e.ivFProbability[j] = p;
        // The square of t follows F with 1 and dfe degrees of freedom, so the two-sided t
        // probability equals the F probability.
        e.ivTProbability[j] = p;
    }
    if (ivConstant != 0) {
        e.ivStdError[0] = std::sqrt(std::fabs(variance)) * se;
    }
    return 0;
}

// Valid after a successful calcAnova. With references 1000 and 1, means 1001 and 2 and one
// coefficient of 1, the result is 1 - 1 * 1 = 0.
double ZYRUNRegression::constantAboutReferences() const {
    const ZYRLIEquation& e = *pivEquation;
    if (ivConstant == 0) {
        double value = -ivShift[0];
        for (long j = 1; j < ivK; ++j) {
            value += e.ivCoefficient[j] * ivShift[static_cast<size_t>(j)];
        }
        return value;
    }
    double value = ivCentredMeans[0];
    for (long j = 1; j < ivK; ++j) {
        value -= e.ivCoefficient[j] * ivCentredMeans[static_cast<size_t>(j)];
    }
    return value;
}

// Alternates between adding the best term and removing weak ones. Each calcAnova call refills the
// equation behind e, so its probabilities belong to the latest model tried.
short ZYRUNRegression::stepWiseRegression(double inLevel, double outLevel, int* inModel) {
    const ZYRLIEquation& e = *pivEquation;
    for (long iteration = 1;; ++iteration) {
        int last = 0;
        double best = 1.0;
        long chosen = 0;
        for (long j = 1; j < ivK; ++j) {
            if (inModel[j] != 0) {
                continue;
            }
            // Tries the candidate by sweeping it in, testing it and sweeping it out again, so all
            // candidates of a round start from the same model.
            partial(j);
            inModel[j] = 1;
            if (calcAnova(inModel) == 0 && e.ivFProbability[j] < best) {
                best = e.ivFProbability[j];
                chosen = j;
            }
            partial(j);
            inModel[j] = 0;
        }
        if (best < inLevel) {
            ZYRStatTrace::trace(Source, "ADD -> " + std::to_string(chosen) + " " +
                                            ZYRStatTrace::number(best));
            partial(chosen);
            inModel[chosen] = 1;
            short rc = calcAnova(inModel);
            if (rc != 0) {
                return rc;
            }
        } else {
            // The last trial left its own figures in the equation; this recalculates them for the
            // terms really in the model.
            calcAnova(inModel);
            last = 1;
        }
        // Removes one term at a time, since each removal changes the probabilities of the rest.
        // With outLevel 0.1 and probabilities 0.30 and 0.15, the first goes and the second is
        // judged anew.
        for (;;) {
            double largest = 0.0;
            long worst = 0;
            for (long j = 1; j < ivK; ++j) {
                if (inModel[j] != 0 && e.ivFProbability[j] > largest) {
                    largest = e.ivFProbability[j];
                    worst = j;
                }
            }
            if (worst == 0 || largest <= outLevel) {
                break;
            }
            ZYRStatTrace::trace(Source, "REMOVE <- " + std::to_string(worst) + " " +
                                            ZYRStatTrace::number(largest));
            partial(worst);
            inModel[worst] = 0;
            calcAnova(inModel);
            // Removing the term just added brings back an earlier state, and the next round would
            // pick the same term again, so the selection ends.
            if (worst == chosen) {
                last = 1;
            }
        }
        if (last != 0) {
            return 0;
        }
        if (iteration >= iterationLimit()) {
            // Adding and removing different terms in turn would never end.
            ZYRStatTrace::trace(Source, "Stepwise selection ends after " +
                                            std::to_string(iteration) + " iterations");
            return 0;
        }
    }
}

// Starts from an empty model, so the matrix must come unswept from calculateCorrelation. The flags
// are dropped on return; the outcome is read through getEquation and getAnova.
short ZYRUNRegression::calculateLinearRegression(double inLevel, double outLevel) {
    std::vector<int> flags;
    try {
        flags.assign(static_cast<size_t>(ivK), 0);
    } catch (const std::bad_alloc&) {
        ZYRStatTrace::trace(Source, "End statistic - insufficient memory");
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    return stepWiseRegression(inLevel, outLevel, flags.data());
}
