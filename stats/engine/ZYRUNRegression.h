// ZYRUNRegression: least squares with stepwise selection of terms, worked
// by sweeps on the correlation matrix. The curve fit uses it for the cubic
// of the value on x, x² and x³; variable 0 is the dependent one. Sums and
// cross products are taken of each variable's distance from its first
// valid value, so that an offset of the series does not cancel the digits
// of its spread.
#ifndef ZYR_STATS_ENGINE_ZYRUNREGRESSION_H
#define ZYR_STATS_ENGINE_ZYRUNREGRESSION_H

#include "stats/engine/ZYRLIEquation.h"

#include <memory>
#include <vector>

class ZYRUNRegression {
public:
    ZYRUNRegression() = default;

    short createCorrelation(long k);
    // One observation of the k variables, the dependent one first; the
    // largest double marks a missing value.
    void addToCorrelation(const double* values);
    short calculateCorrelation();
    short calculateLinearRegression(double inLevel, double outLevel);
    short stepWiseRegression(double inLevel, double outLevel, int* inModel);
    void partial(long j);
    short calcAnova(const int* inModel);

    // The selection ends after this many iterations even if it would go on:
    // 2·k + 10 unless set (0 restores that).
    long iterationLimit() const { return ivIterationLimit > 0 ? ivIterationLimit : 2 * ivK + 10; }
    void setIterationLimit(long limit) { ivIterationLimit = limit; }
    const ZYRLIEquation* getEquation() const { return pivEquation.get(); }
    const ZYRLIAnova& getAnova() const { return ivAnova; }
    double correlation(long i, long j) const { return ivR[idx(i, j)]; }
    // The first valid value of variable i, about which its sums are taken.
    double reference(long i) const { return ivShift[static_cast<size_t>(i)]; }
    // The equation's constant less the dependent variable's reference plus
    // each term's coefficient times its reference: the fitted value less
    // the reference is this plus the terms' distances from theirs times
    // their coefficients, with nothing large to cancel.
    double constantAboutReferences() const;

private:
    size_t idx(long i, long j) const { return static_cast<size_t>(i * ivK + j); }

    std::unique_ptr<ZYRLIEquation> pivEquation;
    ZYRLIAnova ivAnova;
    long ivK = 0;
    long ivCount = 0;
    int ivConstant = 1;
    long ivIterationLimit = 0;
    std::vector<double> ivR;
    std::vector<double> ivC;
    std::vector<double> ivN;
    std::vector<double> ivSums;
    std::vector<double> ivWork;
    std::vector<double> ivShift;
    std::vector<char> ivShifted;
    // The means less the references, after calculateCorrelation.
    std::vector<double> ivCentredMeans;
};

#endif
