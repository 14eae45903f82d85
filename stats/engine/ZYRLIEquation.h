// ZYRLIEquation, ZYRLIAnova and ZYRLIAnovaMember: the plain records that
// carry a least-squares regression from the regression algorithms to the
// writers of results and predictions. The algorithms fill them directly.
#ifndef ZYR_STATS_ENGINE_ZYRLIEQUATION_H
#define ZYR_STATS_ENGINE_ZYRLIEQUATION_H

#include "stats/engine/ZYRStRVector.h"

// One set of figures per term; element 0 of each vector is the constant,
// also for a regression through the origin.
class ZYRLIEquation {
public:
    explicit ZYRLIEquation(long n);

    ZYRStRVector ivCoefficient;
    ZYRStRVector ivStdError;
    ZYRStRVector ivBeta;
    ZYRStRVector ivTValue;
    ZYRStRVector ivTProbability;
    ZYRStRVector ivFValue;
    ZYRStRVector ivFProbability;
};

// One row of the analysis-of-variance table.
class ZYRLIAnovaMember {
public:
    long ivDegreesOfFreedom = 0;
    double rvSumOfSquares = 0.0;
    double rvMeanSquare = 0.0;
    double rvFValue = 0.0;
    double rvFProbability = 0.0;
};

class ZYRLIAnova {
public:
    double rvMultipleR = 0.0;
    double rvAdjusted = 0.0;
    double rvRSquared = 0.0;
    double rvStandardError = 0.0;
    double rvFifth = 0.0;
    ZYRLIAnovaMember ivRegression;
    ZYRLIAnovaMember ivResidual;
    ZYRLIAnovaMember ivTotal;
};

#endif
