// ZYRStatRSquare: sums of observed and predicted values (about the first
// pair) and their squared correlation.
#include "stats/engine/ZYRStatRSquare.h"

#include "stats/engine/ZYRStMatrixOp.h"

#include <cfloat>
#include <cmath>

void ZYRStatRSquare::add(double observed, double predicted) {
    if (observed == DBL_MAX || predicted == DBL_MAX) {
        return;
    }
    if (ivCount == 0) {
        rvReferenceY = observed;
        rvReferenceP = predicted;
    }
    ++ivCount;
    observed -= rvReferenceY;
    predicted -= rvReferenceP;
    rvSumY += observed;
    rvSumY2 += observed * observed;
    rvSumP += predicted;
    rvSumP2 += predicted * predicted;
    rvSumYP += observed * predicted;
}

void ZYRStatRSquare::calculate(long p) {
    if (ivCount < 2) {
        return;
    }
    double n = static_cast<double>(ivCount);
    double varY = (rvSumY2 - rvSumY * rvSumY / n) / (n - 1.0);
    double varP = (rvSumP2 - rvSumP * rvSumP / n) / (n - 1.0);
    double cov = (rvSumYP - rvSumY * rvSumP / n) / (n - 1.0);
    if (!(varY > 0.0 && varP > 0.0)) {
        rvRSquare = 0.0;
        rvAdjusted = 0.0;
        return;
    }
    // Not from the product of the variances, which values near 1e80 or
    // 1e-150 take out of the double range.
    double r = ZYRStMatrixOp::correlation(cov, varY, varP);
    rvRSquare = std::fmin(std::fabs(r * r), 1.0);
    double df = n - static_cast<double>(p) - 1.0;
    rvAdjusted = df > 0.0 ? 1.0 - (n - 1.0) / df * (1.0 - rvRSquare) : 0.0;
}
