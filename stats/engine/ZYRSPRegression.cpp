// ZYRSPRegression: sums and cross products of the model's columns (taken
// about each column's first value, so that offsets do not cancel), their
// correlation matrix, the sweeps that move columns in and out of the
// equation, the analysis of variance, and the four term selections.
#include "stats/engine/ZYRSPRegression.h"

#include "stats/engine/ZYRStCrossSums.h"
#include "stats/engine/ZYRStMatrixOp.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/engine/zyrsscmf.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace {

// Fits a linear model by sweeping one correlation matrix in place. createCorrelation comes first,
// then setGroup for column groups and addToCorrelation for each record, then calculateCorrelation
// and finally calculateRegression, which picks a selection by type. Column 0 is the dependent one
// and the terms start at 1. The selections share pdvCorrelation, the active flags, ivAnova and
// pivEquation: a sweep changes the matrix, the flag records it and calcAnova reads both, so matrix
// and flags must change together.
const char* const Source = "zyrssspr";

enum : long {
    QualityRSquared = 7422,
    StepwisePolynomial = 7432,
    StepwiseLinear = 7433,
    OptimisedPolynomial = 7434,
    OptimisedLinear = 7435
};

// A column whose share of variance left after the active ones is below this
// is a linear combination of them: its coefficient would be rounding noise.
const double MinimumPivot = 1e-10;

// Sweep results this small are kept at this magnitude instead of 0.
const double SweepFloor = 1e-18;

std::string num(double v) {
    return ZYRStatTrace::number(v);
}

void trace(const std::string& text) {
    ZYRStatTrace::trace(Source, text);
}

int traceAbove(int level) {
    return ZYRMsg::cvTraceLevel > level;
}

} // namespace

ZYRSPRegression::ZYRSPRegression() = default;

ZYRSPRegression::~ZYRSPRegression() {
    freemat(pdvSaved, ivNbVar);
    freemat(pdvCorrelation, ivNbVar);
    freemat(pdvCross, ivNbVar);
    freemat(pdvCount, ivNbVar);
    freevec(pdvSums);
    freevec(pdvVariances);
    freevec(pdvPivotRow);
    freevec(pivValid);
    freevec(pivActive);
    freevec(pivGroup);
    freevec(pivIncluded);
    freevec(pivGroupFirst);
    freevec(pivGroupEnd);
}

// Storage is tested once, after all the requests. A failure returns before pivEquation exists, so
// the object cannot be used for a fit then; what was obtained stays in the members for the
// destructor.
int ZYRSPRegression::createCorrelation(long n) {
    pdvSaved = grabmat(n, n);
    pdvCorrelation = grabmat(n, n);
    pdvCross = grabmat(n, n);
    pdvCount = grabmat(n, n);
    pdvSums = static_cast<double*>(grabvec(n, sizeof(double)));
    pdvVariances = static_cast<double*>(grabvec(n, sizeof(double)));
    pdvPivotRow = static_cast<double*>(grabvec(n, sizeof(double)));
    pivValid = static_cast<int*>(grabvec(n, sizeof(int)));
    pivActive = static_cast<int*>(grabvec(n, sizeof(int)));
    if (pivActive == nullptr) {
        trace("End statistic - insufficient memory");
    }
    pivGroup = static_cast<int*>(grabvec(n, sizeof(int)));
    pivIncluded = static_cast<int*>(grabvec(n, sizeof(int)));
    pivGroupFirst = static_cast<int*>(grabvec(n, sizeof(int)));
    pivGroupEnd = static_cast<int*>(grabvec(n, sizeof(int)));
    // Set before the storage test because the destructor passes it to freemat even after a
    // failure.
    ivNbVar = n;
    ivShift.assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    ivExponent.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    ivSums.reset(n);
    ivCentredMeans.assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    if (pdvSaved == nullptr || pdvCorrelation == nullptr || pdvCross == nullptr ||
        pdvCount == nullptr || pdvSums == nullptr || pdvVariances == nullptr ||
        pdvPivotRow == nullptr || pivValid == nullptr || pivActive == nullptr ||
        pivGroup == nullptr || pivIncluded == nullptr || pivGroupFirst == nullptr ||
        pivGroupEnd == nullptr) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    for (long i = 0; i < n; ++i) {
        pivValid[i] = 1;
    }
    pivEquation = std::make_unique<ZYRLIEquation>(n);
    return 0;
}

void ZYRSPRegression::addToCorrelation(double* x) {
    // A missing value takes the column's running mean, before any pair of
    // the row uses it.
    ivSums.add(x);
    for (long i = 0; i < ivNbVar; ++i) {
        pdvCount[i][i] += 1.0;
        for (long j = i + 1; j < ivNbVar; ++j) {
            pdvCount[i][j] += 1.0;
        }
    }
    ++ivRecords;
}

// Makes the columns first to end - 1 one group that enters and leaves the equation as a unit:
// setGroup(3, 6) covers columns 3, 4 and 5. An index outside 0 to ivNbVar is only traced, and the
// columns go on being treated singly.
void ZYRSPRegression::setGroup(long first, long end) {
    if (first < 0 || first > ivNbVar) {
        trace("Error : FROM Group index too big");
        return;
    }
    if (end < 0 || end > ivNbVar) {
        trace("Error : TO Group index too big");
        return;
    }
    for (long k = first; k < end; ++k) {
        pivGroup[k] = 1;
        pivIncluded[k] = 1;
        pivGroupFirst[k] = static_cast<int>(first);
        pivGroupEnd[k] = static_cast<int>(end);
    }
}

// Turns the collected sums into means, variances and correlations and marks columns that cannot
// serve as terms. c is 0 for a model through the origin; d is the degree and must not be 0, as it
// divides.
int ZYRSPRegression::calculateCorrelation(long c, long d) {
    // Integer division: 7 columns at degree 2 with c = 1 give 7 / 2 + 1 = 4, so 3 records are
    // refused and 4 accepted.
    if (ivRecords < ivNbVar / d + c) {
        trace("End statistic - to few observations");
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewRecords);
    }
    ivConstant = c;
    ivDegree = d;
    long n = ivNbVar;
    for (long i = 0; i < n; ++i) {
        pdvSums[i] = ivSums.sum(i);
        for (long j = i; j < n; ++j) {
            pdvCross[i][j] = ivSums.cross(i, j);
        }
    }
    if (traceAbove(10)) {
        traceMatrix("Count matrix: ", n, n, pdvCount);
        traceMatrix("Covar matrix: ", n, n, pdvCross);
    }
    for (long i = 1; i < n; ++i) {
        double cross = pdvCross[i][i];
        double count = pdvCount[i][i];
        double centred = cross - pdvSums[i] * pdvSums[i] / count;
        // The raw sums of the values, for the indicator and overflow tests.
        double s = ivSums.shift(i);
        double sum = std::ldexp(pdvSums[i], ivSums.exponent(i));
        // Expands the sum of (d + s) squared from the sums of the distances d and the shift s. For
        // an indicator 1, 0, 0, 0 the shift is 1, the distances sum to -3 and their squares to 3,
        // which gives 3 + 1 * (-6 + 4) = 1.
        double rawCross = std::ldexp(cross, 2 * ivSums.exponent(i)) + s * (2.0 * sum + count * s);
        double rawSum = sum + count * s;
        // A relative test: rounding of the distances can leave a trace of
        // variation where the values are all equal.
        if (rawCross == 1.0 || centred <= 1e-12 * cross || std::fabs(rawSum) == DBL_MAX) {
            // A raw sum of squares of exactly 1 is what an indicator set in a single record gives;
            // such a term would only fit that one record. The column's variance and correlations
            // end as 0 below, so the pivot test turns it away as well.
            pivValid[i] = 0;
            for (long j = 1; j < n; ++j) {
                pdvCross[std::min(i, j)][std::max(i, j)] = 0.0;
                pdvCount[i][j] = 2.0;
                pdvCount[j][i] = 2.0;
            }
        }
    }
    if (c == 0) {
        // Through the origin the products are taken about 0.
        ivSums.centreAtZero();
        for (long i = 0; i < n; ++i) {
            pdvSums[i] = ivSums.sum(i);
            for (long j = i; j < n; ++j) {
                if (pivValid[i] && pivValid[j]) {
                    pdvCross[i][j] = ivSums.cross(i, j);
                }
            }
        }
    }
    // Read only after centreAtZero, so that the stored reference is the one the final products
    // were taken about.
    for (long i = 0; i < n; ++i) {
        ivShift[static_cast<size_t>(i)] = ivSums.shift(i);
        ivExponent[static_cast<size_t>(i)] = ivSums.exponent(i);
    }
    auto valid = [&](long i) { return i == 0 || pivValid[i] != 0; };
    for (long i = 0; i < n; ++i) {
        for (long j = i; j < n; ++j) {
            if (!valid(i) || !valid(j)) {
                continue;
            }
            double count = pdvCount[i][j];
            double v = pdvCross[i][j];
            if (c != 0) {
                v -= pdvSums[i] * pdvSums[j] / count;
            }
            // The divisor is count - 1 with or without a constant. calcAnova multiplies by n - 1
            // again, so the two places must change together.
            v /= count - 1.0;
            pdvCross[i][j] = v;
            pdvCross[j][i] = v;
            pdvCount[j][i] = count;
        }
    }
    for (long i = 0; i < n; ++i) {
        pdvVariances[i] = pdvCross[i][i];
        ivCentredMeans[static_cast<size_t>(i)] = ivSums.centredMean(i);
        // From here on pdvSums holds the column means and no longer the sums; calcAnova and
        // negligible rely on this.
        pdvSums[i] = ivSums.mean(i);
        // With j running from 0 up to i, the variance of j and both correlations with the
        // dependent column are already set when the test below reads them.
        for (long j = 0; j <= i; ++j) {
            // The product of two variances of values near 1e80 passes the
            // double range.
            double r =
                pdvVariances[i] > 0.0 && pdvVariances[j] > 0.0
                    ? ZYRStMatrixOp::correlation(pdvCross[i][j], pdvVariances[i], pdvVariances[j])
                    : 0.0;
            if (std::fabs(r) > 0.998 && i != j && i > 0 && j > 0 && pivValid[i] && pivValid[j]) {
                trace("High correlation for (" + std::to_string(j) + "," + std::to_string(i) +
                      ") cor = " + num(r));
                // Of two nearly proportional columns the one less related to the dependent column
                // goes, the later one on a tie. If columns 1 and 2 correlate at 0.999, and at 0.6
                // and 0.8 with column 0, column 1 becomes invalid and can no longer knock out
                // others.
                if (std::fabs(pdvCorrelation[j][0]) < std::fabs(pdvCorrelation[i][0])) {
                    pivValid[j] = 0;
                } else {
                    pivValid[i] = 0;
                }
            }
            r = std::max(-1.0, std::min(1.0, r));
            pdvCorrelation[i][j] = r;
            pdvCorrelation[j][i] = r;
        }
    }
    if (traceAbove(10)) {
        traceVector("Means vector: ", n, pdvSums);
        traceMatrix("Covar matrix: ", n, n, pdvCross);
        traceMatrix("Correlation matrix: ", n, n, pdvCorrelation);
    }
    return 0;
}

// Gives the prediction as a distance from ivShift[0], not the prediction itself. With a dependent
// centred mean of 3, one coefficient of 2, a column centred mean of 4 and a row value 6 above its
// reference, it returns 3 - 8 + 12 = 7. row holds raw values, with DBL_MAX for a missing one, and
// row[0] is not read. Terms outside the model must have the coefficient 0.
double ZYRSPRegression::predictAboutReference(const double* row, int constantFlag,
                                              const ZYRStRVector& coefficients) const {
    // With a constant it is the dependent mean less each term's share of
    // its mean; every part is a distance, so nothing large cancels.
    double value = 0.0;
    if (constantFlag != 0) {
        value = ivCentredMeans[0];
        for (long k = 1; k < ivNbVar; ++k) {
            value -= coefficients[k] * ivCentredMeans[static_cast<size_t>(k)];
        }
    } else {
        value = -ivShift[0];
        for (long k = 1; k < ivNbVar; ++k) {
            value += coefficients[k] * ivShift[static_cast<size_t>(k)];
        }
    }
    for (long k = 1; k < ivNbVar; ++k) {
        double d = row[k] == DBL_MAX ? ivCentredMeans[static_cast<size_t>(k)]
                                     : row[k] - ivShift[static_cast<size_t>(k)];
        value += coefficients[k] * d;
    }
    return value;
}

// Sweeps column k into the equation, or out of it when it is already in: a second call undoes the
// first apart from rounding. With two columns correlated at 0.6, sweeping column 1 leaves r[0][0]
// = 1 - 0.36 = 0.64, the unexplained share, and r[1][0] = 0.6, the standardised coefficient. The
// next sweep gives 0.64 + 0.36 = 1 again. The active flag is left to the caller.
void ZYRSPRegression::partial(long k) {
    double** r = pdvCorrelation;
    for (long j = 0; j < ivNbVar; ++j) {
        pdvPivotRow[j] = r[k][j];
    }
    double p = pdvPivotRow[k];
    // A zero pivot changes nothing and the caller is not told, so pivotTooSmall has to be asked
    // before a column is swept in.
    if (p == 0.0) {
        return;
    }
    // Row and column k must still hold their old values here, so they are rescaled in a second
    // loop.
    for (long i = 0; i < ivNbVar; ++i) {
        if (i == k) {
            continue;
        }
        double rik = r[i][k];
        for (long j = 0; j < ivNbVar; ++j) {
            if (j == k) {
                continue;
            }
            double v = r[i][j] - rik * pdvPivotRow[j] / p;
            // An exact 0 becomes +1e-18 and a tiny negative value -1e-18; calcAnova recognises a
            // perfect fit by this floor.
            if (std::fabs(v) <= SweepFloor) {
                v = v < 0.0 ? -SweepFloor : SweepFloor;
            }
            r[i][j] = v;
        }
    }
    for (long i = 0; i < ivNbVar; ++i) {
        if (i == k) {
            continue;
        }
        r[i][k] = -r[i][k] / p;
        r[k][i] = r[k][i] / p;
    }
    r[k][k] = 1.0 / p;
}

// Meaningful only while column k is inactive, when its diagonal is the share of variance left. A
// diagonal that rounding pushed below 0 counts as too small too.
int ZYRSPRegression::pivotTooSmall(long k) const {
    return pdvCorrelation[k][k] < MinimumPivot;
}

// Sweeps in the included members of a group and returns 1 if at least one went in. Validity is not
// tested here, because calculateGroupMembers has already taken invalid members out of pivIncluded.
int ZYRSPRegression::activateVariableGroup(long first, long end, int* active, int* /*valid*/) {
    int swept = 0;
    for (long k = first; k < end; ++k) {
        if (!pivIncluded[k]) {
            continue;
        }
        if (active[k]) {
            trace("Error: try to activate an active variable of a group");
            trace("Group(" + std::to_string(first) + ", " + std::to_string(end) + ")");
            continue;
        }
        if (pivotTooSmall(k)) {
            continue;
        }
        partial(k);
        active[k] = 1;
        swept = 1;
    }
    return swept;
}

// Returns 1 only when the matrix was changed, so the caller knows there is something to undo. For
// a group member the whole group goes in.
int ZYRSPRegression::activateVariable(long k, int* active, int* valid) {
    long first = 0;
    long end = 0;
    if (isGroupMember(k, first, end)) {
        return activateVariableGroup(first, end, active, valid);
    }
    if (!valid[k]) {
        return 0;
    }
    if (active[k]) {
        trace("Error: try to activate an active variable");
        return 0;
    }
    if (pivotTooSmall(k)) {
        return 0;
    }
    partial(k);
    active[k] = 1;
    return 1;
}

// Members that activation passed over for a small pivot arrive here inactive. They are only
// traced, since partial would sweep them in.
void ZYRSPRegression::deactivateVariableGroup(long first, long end, int* active, int* /*valid*/) {
    for (long k = first; k < end; ++k) {
        if (!pivIncluded[k]) {
            continue;
        }
        if (active[k]) {
            partial(k);
            active[k] = 0;
        } else {
            trace("Error: try to deactivate a none active variable of a group");
        }
    }
}

void ZYRSPRegression::deactivateVariable(long k, int* active, int* valid) {
    long first = 0;
    long end = 0;
    if (isGroupMember(k, first, end)) {
        deactivateVariableGroup(first, end, active, valid);
        return;
    }
    // activateVariable refuses an invalid column, so it is not in the matrix and a call to partial
    // would put it there.
    if (!valid[k]) {
        active[k] = 0;
    } else if (active[k]) {
        partial(k);
        active[k] = 0;
    } else {
        trace("Error: try to deactivate a none active variable");
    }
}

int ZYRSPRegression::isGroupMember(long k, long& first, long& end) {
    if (!pivGroup[k]) {
        return 0;
    }
    first = pivGroupFirst[k];
    end = pivGroupEnd[k];
    return 1;
}

// next is where a scan goes on: the end of the group, or k + 1, so that a group is visited once.
// One active member makes the group active.
int ZYRSPRegression::isActiveVariable(long k, int* active, long& next) {
    long first = 0;
    long end = 0;
    if (isGroupMember(k, first, end)) {
        next = end;
        for (long j = first; j < end; ++j) {
            if (pivIncluded[j] && active[j]) {
                return 1;
            }
        }
        return 0;
    }
    next = k + 1;
    return active[k];
}

// A group is as good as its weakest active member: 0.01 and 0.20 give 0.20. The values come from
// the last calcAnova, which must have run with the members active. A group without an active
// member gets 1, the worst value.
double ZYRSPRegression::getGroupSignificance(long k) {
    long first = 0;
    long end = 0;
    if (!isGroupMember(k, first, end)) {
        return pivEquation->ivFProbability[k];
    }
    double significance = -1.0;
    for (long j = first; j < end; ++j) {
        if (pivIncluded[j] && pivActive[j]) {
            significance = std::max(significance, pivEquation->ivFProbability[j]);
        }
    }
    return significance < 0.0 ? 1.0 : significance;
}

// There is only one saved copy, so a save and its restore must not enclose another pair.
// Restoring, rather than just undoing the sweeps, keeps rounding from piling up over many trials.
// The active flags are not part of the copy.
void ZYRSPRegression::saveCorMatrix() {
    for (long i = 0; i < ivNbVar; ++i) {
        for (long j = 0; j < ivNbVar; ++j) {
            pdvSaved[i][j] = pdvCorrelation[i][j];
        }
    }
}

void ZYRSPRegression::restoreCorMatrix() {
    for (long i = 0; i < ivNbVar; ++i) {
        for (long j = 0; j < ivNbVar; ++j) {
            pdvCorrelation[i][j] = pdvSaved[i][j];
        }
    }
}

void ZYRSPRegression::clearAnova() {
    ivAnova = ZYRLIAnova();
}

bool ZYRSPRegression::negligible(long k) const {
    // Against the column's own size (its mean, in the units of its
    // variance): values around 1e-20 vary with a variance far below any
    // fixed threshold.
    double mean = std::ldexp(pdvSums[k], -ivExponent[static_cast<size_t>(k)]);
    // A mean of 1000 needs a variance above 1e-24. The negated form also catches a variance that
    // is not a number.
    return !(pdvVariances[k] > 1e-30 * mean * mean);
}

// Brings a scaled figure to its true size and remembers the first one that was lost on the way;
// later losses do not replace it. Only the pointer is kept, so figure must be a text that lasts,
// such as a literal.
double ZYRSPRegression::held(double scaled, int exponent, const char* figure) {
    bool lost = false;
    double v = ZYRStCrossSums::trueSize(scaled, exponent, lost);
    if (lost && ivLostFigure == nullptr) {
        ivLostFigure = figure;
    }
    return v;
}

// Derives the analysis of variance and the equation from the swept matrix. active must name
// exactly the columns swept in at that moment, or the degrees of freedom and the coefficients do
// not belong together. Each call overwrites ivAnova and pivEquation, so after trials it has to run
// again for the model that is kept. A return of 0 can still leave ivLostFigure set.
int ZYRSPRegression::calcAnova(int* active) {
    ZYRLIEquation& e = *pivEquation;
    ivLostFigure = nullptr;
    for (long k = 0; k < ivNbVar; ++k) {
        e.ivCoefficient[k] = 0.0;
        e.ivStdError[k] = 0.0;
        e.ivBeta[k] = 0.0;
        e.ivTValue[k] = 0.0;
        e.ivFValue[k] = 0.0;
        e.ivTProbability[k] = 1.0;
        e.ivFProbability[k] = 1.0;
    }
    double** r = pdvCorrelation;
    double n = static_cast<double>(ivRecords);
    long p = 0;
    for (long k = 1; k < ivNbVar; ++k) {
        p += active[k] ? 1 : 0;
    }
    // Sums of squares are formed in the dependent column's units and only
    // the figures are brought to their true size.
    const int e0 = ivExponent[0];
    const char* const SumsOfSquares = "sums of squares";
    double sst = (n - 1.0) * pdvCross[0][0];
    long dft = ivRecords - ivConstant;
    // 20 records with a constant and 3 terms leave 19 total and 16 residual degrees of freedom.
    long dfe = ivRecords - ivConstant - p;
    ivAnova.ivRegression.ivDegreesOfFreedom = p;
    ivAnova.ivTotal.ivDegreesOfFreedom = dft;
    ivAnova.ivTotal.rvSumOfSquares = held(sst, 2 * e0, SumsOfSquares);
    ivAnova.ivResidual.ivDegreesOfFreedom = dfe;
    if (dfe < 1) {
        trace("ivAnova.residual.dOF < 1 ");
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvSingularMatrix);
    }
    // r[0][0] is the unexplained share; rounding may lift it just over 1, which would make R
    // squared negative.
    double q = std::min(r[0][0], 1.0);
    double rSquared = 1.0 - q;
    ivAnova.rvRSquared = rSquared;
    ivAnova.ivRegression.rvSumOfSquares = 0.0;
    ivAnova.ivRegression.rvMeanSquare = 0.0;
    if (p > 0) {
        ivAnova.ivRegression.rvSumOfSquares = held(rSquared * sst, 2 * e0, SumsOfSquares);
        ivAnova.ivRegression.rvMeanSquare =
            held(rSquared * sst / static_cast<double>(p), 2 * e0, SumsOfSquares);
    }
    double residual = std::fabs(q * sst);
    double meanSquare = residual / static_cast<double>(dfe);
    ivAnova.ivResidual.rvSumOfSquares = held(residual, 2 * e0, SumsOfSquares);
    ivAnova.ivResidual.rvMeanSquare = held(meanSquare, 2 * e0, SumsOfSquares);
    // With q = 0.64 and 16 of 19 degrees of freedom u is 0.04, the adjusted value 1 - 0.04 * 19 =
    // 0.24, and F for 3 terms 0.36 / (3 * 0.04) = 3.
    double u = q / static_cast<double>(dfe);
    ivAnova.rvAdjusted = 1.0 - u * static_cast<double>(dft);
    // The sweep keeps 1e-18 in place of an exact 0, so a residual share at
    // that floor is a perfect fit, which leaves no error to estimate.
    if (u < 1e-30 || q <= SweepFloor || rSquared == 0.0) {
        // An R squared of exactly 0, as for a matrix with no column swept in, ends here too, so
        // callers see an empty model as a failure.
        clearAnova();
        trace("temp to small");
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvSingularMatrix);
    }
    double se = std::sqrt(meanSquare);
    ivAnova.rvStandardError = held(se, e0, "standard error");
    ivAnova.ivRegression.rvFValue = 0.0;
    ivAnova.ivRegression.rvFProbability = 0.0;
    if (p > 0) {
        double f = rSquared / (static_cast<double>(p) * u);
        ivAnova.ivRegression.rvFValue = f;
        ivAnova.ivRegression.rvFProbability = 1.0 - fpcum(f, p, dfe);
    }
    ivAnova.rvMultipleR = std::sqrt(rSquared);
    // Collects the variance factor of the constant: 1 / n plus, over the pairs of active terms,
    // mean * mean * r[k][j] / sqrt(sk * sj). Its root times the standard error is the standard
    // error of the constant.
    double running = 0.0;
    if (ivConstant != 0) {
        e.ivCoefficient[0] = pdvSums[0];
        running = 1.0 / n;
    }
    for (long k = 1; k < ivNbVar; ++k) {
        if (!active[k]) {
            continue;
        }
        double vk = pdvVariances[k];
        if (vk == 0.0) {
            e.ivFProbability[k] = 1.0;
            continue;
        }
        if (negligible(k)) {
            clearAnova();
            trace("tempcovi to small ");
            return ZYRStatTrace::message(-2, ZYRStatTrace::cvSingularMatrix);
        }
        const int ek = ivExponent[static_cast<size_t>(k)];
        double sk = (n - 1.0) * vk;
        // The matrix is in standardised units, so the coefficient is scaled back by the ratio of
        // the spreads: 0.6 with sst 100 and sk 25 gives 0.6 * 2 = 1.2. With r[k][k] = 1 and se = 2
        // its standard error is sqrt(1 / 25) * 2 = 0.4.
        double bScaled = r[k][0] * std::sqrt(sst / sk);
        double sebScaled = std::sqrt(std::fabs(r[k][k]) / sk) * se;
        double b = held(bScaled, e0 - ek, "coefficients");
        double seb = held(sebScaled, e0 - ek, "coefficients");
        if (ivConstant != 0) {
            // The constant is the dependent mean less each coefficient times its column mean, for
            // example 10 - 1.2 * 5 = 4.
            e.ivCoefficient[0] -= b * pdvSums[k];
            double sum = 0.0;
            for (long j = 1; j < ivNbVar; ++j) {
                if (!active[j] || pdvVariances[j] == 0.0) {
                    continue;
                }
                if (negligible(j)) {
                    clearAnova();
                    trace("tempcovj to small ");
                    return ZYRStatTrace::message(-2, ZYRStatTrace::cvSingularMatrix);
                }
                double sj = (n - 1.0) * pdvVariances[j];
                sum += std::ldexp(pdvSums[j], -ivExponent[static_cast<size_t>(j)]) * r[k][j] /
                       std::sqrt(sj);
            }
            running += std::ldexp(pdvSums[k], -ek) / std::sqrt(sk) * sum;
        }
        // The common factor of the scaled values cancels, so t stays right even if b or seb left
        // the double range: 1.2 / 0.4 = 3, and F = 9.
        double t = bScaled / sebScaled;
        e.ivCoefficient[k] = b;
        e.ivStdError[k] = seb;
        e.ivTValue[k] = t;
        e.ivFValue[k] = t * t;
        e.ivBeta[k] = r[k][0];
        // The square of a t value with dfe degrees of freedom is an F value with 1 and dfe, so
        // this is also the two-sided probability of t.
        e.ivFProbability[k] = 1.0 - fpcum(t * t, 1, dfe);
        e.ivTProbability[k] = e.ivFProbability[k];
    }
    if (ivConstant != 0) {
        e.ivStdError[0] = std::sqrt(std::fabs(running)) * ivAnova.rvStandardError;
        // The constant is built from figures at their true size and can overflow by itself. It is
        // named only if no earlier figure was lost.
        if (!std::isfinite(e.ivCoefficient[0]) || !std::isfinite(e.ivStdError[0])) {
            if (ivLostFigure == nullptr) {
                ivLostFigure = "regression constant";
            }
        }
    }
    return 0;
}

// Settles which members stand for each group before a selection starts. Each usable member is
// swept in alone, judged and swept out, and the one with the largest probability is dropped: 0.30,
// 0.02 and 0.75 drop the third. Where the members are indicators that add up to 1 in each record,
// keeping all of them would make the last a combination of the others and the constant.
void ZYRSPRegression::calculateGroupMembers(int* active, int* valid) {
    saveCorMatrix();
    for (long first = 1; first < ivNbVar; ++first) {
        if (!pivGroup[first] || pivGroupFirst[first] != first) {
            continue;
        }
        long end = pivGroupEnd[first];
        double largest = 0.0;
        long dropped = first;
        for (long m = first; m < end; ++m) {
            if (!pivIncluded[m]) {
                continue;
            }
            if (!valid[m] || pivotTooSmall(m)) {
                pivIncluded[m] = 0;
                continue;
            }
            partial(m);
            active[m] = 1;
            if (calcAnova(active) != 0) {
                if (traceAbove(9)) {
                    trace("No sig for Group index = " + std::to_string(m));
                }
                pivIncluded[m] = 0;
            } else {
                double significance = pivEquation->ivFProbability[m];
                if (traceAbove(9)) {
                    trace("Sig = " + num(significance) + " Group index = " + std::to_string(m));
                }
                if (significance > largest) {
                    largest = significance;
                    dropped = m;
                }
            }
            partial(m);
            active[m] = 0;
        }
        pivIncluded[dropped] = 0;
        // The loop's own increment then lands on end, the column after the group.
        first = end - 1;
    }
    restoreCorMatrix();
}

// Sweeps in k, or its whole group, for a trial. After a nonzero return the caller must undo it
// with deactivateVariable; after 0 nothing was swept. next is set either way.
int ZYRSPRegression::tryAdd(long k, int* active, int* valid, double& significance, long& next) {
    long first = 0;
    long end = 0;
    significance = 1.0;
    if (isGroupMember(k, first, end)) {
        next = end;
        if (isActiveVariable(k, active, next)) {
            return 0;
        }
        return activateVariableGroup(first, end, active, valid);
    }
    next = k + 1;
    if (!valid[k] || active[k]) {
        return 0;
    }
    return activateVariable(k, active, valid);
}

// Tries each inactive column or group on top of the current model and reports the one with the
// smallest probability, or index 0 when no trial could be calculated. ivAnova and pivEquation are
// left with the figures of the last trial, not those of the model.
int ZYRSPRegression::getMostImportantVariable(int* active, int* valid, long& index,
                                              double& significance) {
    index = 0;
    significance = 1.0;
    double bestRSquared = 0.0;
    saveCorMatrix();
    long k = 1;
    while (k < ivNbVar) {
        long next = k + 1;
        double candidate = 1.0;
        if (tryAdd(k, active, valid, candidate, next)) {
            if (calcAnova(active) == 0) {
                candidate = getGroupSignificance(k);
                double rSquared = ivAnova.rvRSquared;
                // Strong terms can share a probability that rounds to 0, so the larger R squared
                // decides between equals.
                if (candidate < significance ||
                    (candidate == significance && rSquared > bestRSquared)) {
                    index = k;
                    significance = candidate;
                    bestRSquared = rSquared;
                }
            }
            deactivateVariable(k, active, valid);
        }
        k = next;
    }
    restoreCorMatrix();
    return 0;
}

// Tries the candidates of the range one at a time and inserts each into a ranking, smallest
// probability first. The three arrays need ivNbVar elements. Unused slots keep significance 1 and
// index 0, which the caller has to skip.
void ZYRSPRegression::getSortedMostImportantVariables(long from, long to, int* active, int* valid,
                                                      double* significance, double* rSquared,
                                                      int* index) {
    for (long s = 0; s < ivNbVar; ++s) {
        significance[s] = 1.0;
        rSquared[s] = 0.0;
        index[s] = 0;
    }
    long filled = 0;
    saveCorMatrix();
    long k = std::max(from, 1L);
    while (k < to) {
        long next = k + 1;
        double candidate = 1.0;
        if (tryAdd(k, active, valid, candidate, next)) {
            if (calcAnova(active) == 0) {
                candidate = getGroupSignificance(k);
                double r2 = ivAnova.rvRSquared;
                if (r2 == 0.0) {
                    trace("cor = 0  for " + std::to_string(k) + " Sig =" + num(candidate));
                }
                long at = 0;
                while (at < filled && (significance[at] < candidate ||
                                       (significance[at] == candidate && rSquared[at] > r2))) {
                    ++at;
                }
                // With (0.01, 0.5) and (0.03, 0.4) stored, a new (0.01, 0.6) goes to slot 0 and
                // both others move up.
                for (long s = filled; s > at; --s) {
                    significance[s] = significance[s - 1];
                    rSquared[s] = rSquared[s - 1];
                    index[s] = index[s - 1];
                }
                significance[at] = candidate;
                rSquared[at] = r2;
                index[at] = static_cast<int>(k);
                ++filled;
            }
            deactivateVariable(k, active, valid);
        }
        k = next;
    }
    if (ZYRMsg::cvTraceLevel >= 9) {
        for (long s = 0; s < ivNbVar; ++s) {
            trace("Sorted cor= " + num(rSquared[s]) + " , sig =" + num(significance[s]) + " , " +
                  std::to_string(index[s]));
        }
    }
    restoreCorMatrix();
}

// Judges active columns singly, even inside a group. Handing a group member to deactivateVariable
// takes out the whole group, so one weak member can remove it. Index 0 means that no column is
// active.
void ZYRSPRegression::getLeastImportantVariable(int* active, long& index, double& significance) {
    index = 0;
    significance = -1.0;
    for (long k = 1; k < ivNbVar; ++k) {
        if (active[k] && pivEquation->ivFProbability[k] > significance) {
            significance = pivEquation->ivFProbability[k];
            index = k;
        }
    }
}

// Takes in the usable columns without testing their significance; one that is a combination of
// those before it is passed over by the pivot test.
int ZYRSPRegression::fullRegression(int* active, int* valid) {
    long k = 1;
    while (k < ivNbVar) {
        long first = 0;
        long end = 0;
        if (isGroupMember(k, first, end)) {
            activateVariableGroup(first, end, active, valid);
            k = end;
            continue;
        }
        if (valid[k]) {
            activateVariable(k, active, valid);
        }
        ++k;
    }
    return calcAnova(active);
}

// Adds terms in an order ranked once at the start, keeping one only if it raises the criterion and
// its probability is at most 0.95, then drops terms above 0.95. Mode 1 goes by R squared, any
// other value by the adjusted one.
int ZYRSPRegression::rSquaredRegression(int mode, int* active, int* valid) {
    auto* significance = static_cast<double*>(grabvec(ivNbVar, sizeof(double)));
    auto* rSquared = static_cast<double*>(grabvec(ivNbVar, sizeof(double)));
    auto* index = static_cast<int*>(grabvec(ivNbVar, sizeof(int)));
    if (significance == nullptr || rSquared == nullptr || index == nullptr) {
        freevec(significance);
        freevec(rSquared);
        freevec(index);
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    ivAnova.rvRSquared = 0.0;
    ivAnova.rvAdjusted = 0.0;
    double best = 0.0;
    getSortedMostImportantVariables(0, ivNbVar, active, valid, significance, rSquared, index);
    for (long s = 0; s < ivNbVar; ++s) {
        // This also passes over unused slots, whose index 0 would sweep the dependent column.
        if (significance[s] == 1.0) {
            continue;
        }
        if (ivAnova.rvRSquared > 0.999) {
            break;
        }
        long k = index[s];
        long next = 0;
        if (isActiveVariable(k, active, next)) {
            continue;
        }
        if (!activateVariable(k, active, valid)) {
            continue;
        }
        int rc = calcAnova(active);
        // The adjusted value can fall while R squared rises: with 20 records and a constant, going
        // from 0.360 with 3 terms to 0.365 with 4 lowers it from 0.24 to about 0.196, and the term
        // is refused.
        double criterion = mode == 1 ? ivAnova.rvRSquared : ivAnova.rvAdjusted;
        double now = getGroupSignificance(k);
        if (rc == 0 && criterion > best && now <= 0.95) {
            best = criterion;
            ZYRMsg::updateStatusQuality(QualityRSquared, ivAnova.rvRSquared);
            if (ZYRMsg::cvTraceLevel >= 9) {
                trace("Adding(" + std::to_string(k) + ")");
                trace("          R square:" + num(ivAnova.rvRSquared));
                trace(" Adjusted R square:" + num(ivAnova.rvAdjusted));
            }
        } else {
            if (ZYRMsg::cvTraceLevel >= 9) {
                std::string text = "Can not add Variable(" + std::to_string(k) + ")";
                if (rc != 0) {
                    text += " because can not calculate ANOVA";
                } else {
                    if (now > 0.95) {
                        text += " because of SIG(" + num(now) + ")";
                    }
                    if (criterion < best) {
                        text += " because of COR(" + num(criterion) + ")";
                    }
                }
                trace(text);
            }
            deactivateVariable(k, active, valid);
            // Brings ivAnova and the probabilities back to the model without the refused term,
            // because the next round and the removal loop read them.
            calcAnova(active);
        }
    }
    for (;;) {
        long k = 0;
        double largest = 0.0;
        getLeastImportantVariable(active, k, largest);
        if (k == 0) {
            trace("No active variable available");
            break;
        }
        if (largest <= 0.95) {
            break;
        }
        deactivateVariable(k, active, valid);
        if (calcAnova(active) == 0) {
            if (ZYRMsg::cvTraceLevel >= 9) {
                trace("Remove " + std::to_string(k) + " sig =" + num(largest));
            }
            continue;
        }
        // Without this term the model has no usable figures, so the term goes back in and its
        // figures are formed again.
        activateVariable(k, active, valid);
        calcAnova(active);
        break;
    }
    if (ZYRMsg::cvTraceLevel >= 9) {
        traceSig(active);
    }
    freevec(significance);
    freevec(rSquared);
    freevec(index);
    return 0;
}

// Alternates between adding the best candidate below inLevel and removing terms above outLevel.
// With levels of 0.10 and 0.05 a term at 0.07 could enter and be removed at once, which ends the
// selection, so outLevel should not be below inLevel.
int ZYRSPRegression::stepWiseRegression(double inLevel, double outLevel, int* active, int* valid) {
    long previous = -1;
    long previousRemovals = 1;
    long limit = getStepLimit();
    for (long iteration = 0;; ++iteration) {
        // An endless add-and-remove cycle cannot be ruled out by the end
        // rule alone; the limit ends it with the model as it stands.
        if (iteration >= limit) {
            trace("End stepwise because of the iteration limit " + std::to_string(limit));
            break;
        }
        // The previous round's candidate counts only if that round removed nothing.
        long remembered = previousRemovals == 0 ? previous : -1;
        long removals = 0;
        long candidate = 0;
        double p = 1.0;
        getMostImportantVariable(active, valid, candidate, p);
        int last = 0;
        if (p >= inLevel || candidate == 0) {
            trace("most import variable " + std::to_string(candidate) + " Sig:" + num(p));
            trace("END Stepwise");
            // The search left the figures of its last trial; the removal loop below needs those of
            // the model itself.
            if (calcAnova(active) != 0) {
                trace("Error CalcAnova");
            }
            last = 1;
        } else {
            trace("ADD -> " + std::to_string(candidate) + " " + num(p));
            if (activateVariable(candidate, active, valid)) {
                int rc = calcAnova(active);
                if (rc != 0) {
                    trace("Error: can not calculate final Anova");
                    return rc;
                }
            }
            ZYRMsg::updateStatusQuality(QualityRSquared, ivAnova.rvRSquared);
            if (ivAnova.rvRSquared > 0.999) {
                trace("End stepwise because cor >ivAnova.squaredCor");
                last = 1;
            }
        }
        for (;;) {
            long k = 0;
            double largest = 0.0;
            getLeastImportantVariable(active, k, largest);
            if (k == 0) {
                trace("No active variable available");
                break;
            }
            if (largest <= outLevel) {
                break;
            }
            trace("REMOVE <- " + std::to_string(k) + " " + num(largest));
            deactivateVariable(k, active, valid);
            calcAnova(active);
            ++removals;
            // Removing the term just added, or the remembered one as second or later removal,
            // points to a cycle. If one round adds 4 and removes nothing, and the next adds 7 and
            // removes 2 and then 4, the selection ends. Removal itself still goes on until nothing
            // is above outLevel.
            if (k == candidate || (removals >= 2 && k == remembered)) {
                last = 1;
            }
        }
        previous = candidate;
        previousRemovals = removals;
        if (last) {
            break;
        }
    }
    return 0;
}

// Needs a successful calculateCorrelation. Type 1 selects by R squared, 2 by adjusted R squared, 3
// stepwise, and 4 takes all usable columns; another value gives -2 without a message. The levels
// matter only for type 3.
int ZYRSPRegression::calculateRegression(int type, double inLevel, double outLevel) {
    ZYRMsg::updateStatusQuality(QualityRSquared, 0.0);
    // Has to come before the selections, which sweep groups by the pivIncluded flags settled here.
    calculateGroupMembers(pivActive, pivValid);
    int rc = 0;
    switch (type) {
    case 1:
        rc = rSquaredRegression(1, pivActive, pivValid);
        break;
    case 2:
        ZYRMsg::updateStatusMessage(ivDegree > 1 ? OptimisedPolynomial : OptimisedLinear);
        rc = rSquaredRegression(0, pivActive, pivValid);
        break;
    case 3:
        ZYRMsg::updateStatusMessage(ivDegree > 1 ? StepwisePolynomial : StepwiseLinear);
        rc = stepWiseRegression(inLevel, outLevel, pivActive, pivValid);
        break;
    case 4:
        rc = fullRegression(pivActive, pivValid);
        break;
    default:
        rc = -2;
        break;
    }
    ZYRMsg::updateStatusQuality(QualityRSquared, ivAnova.rvRSquared);
    checkValidVariables(pivActive, pivValid);
    return rc;
}

// The copy belongs to the caller, who has to release it with freevec; null is returned when
// storage runs out.
int* ZYRSPRegression::getActiveVariables() {
    auto* copy = static_cast<int*>(grabvec(ivNbVar, sizeof(int)));
    if (copy == nullptr) {
        trace("End statistic - insufficient memory");
        return nullptr;
    }
    for (long k = 0; k < ivNbVar; ++k) {
        copy[k] = pivActive[k];
    }
    return copy;
}

// Only traces. An invalid column reported as active would mean that the flags have come apart from
// the matrix.
void ZYRSPRegression::checkValidVariables(int* active, int* valid) {
    if (ZYRMsg::cvTraceLevel == 0) {
        return;
    }
    for (long k = 0; k < ivNbVar; ++k) {
        if (!valid[k]) {
            trace("Variable Index = " + std::to_string(k) +
                  (active[k] ? " is not valid, but active" : " is not valid"));
        }
    }
}

void ZYRSPRegression::traceSig(int* active) {
    for (long k = 1; k < ivNbVar; ++k) {
        if (active[k]) {
            trace("Sig =" + num(pivEquation->ivFProbability[k]) + ", Index = " + std::to_string(k));
        }
    }
}

void ZYRSPRegression::traceMatrix(const char* title, int rows, int columns, double** m) {
    for (int i = 0; i < rows; ++i) {
        std::string line = std::string(title) + std::to_string(i);
        for (int j = 0; j < columns; ++j) {
            line += " ," + num(m[i][j]);
        }
        trace(line);
    }
}

void ZYRSPRegression::traceVector(const char* title, int n, double* v) {
    std::string line = title;
    for (int i = 0; i < n; ++i) {
        line += " ," + num(v[i]);
    }
    trace(line);
}
