// ZYRStatConfidenceInterval: confidence intervals of the mean and of an
// individual prediction of a fitted regression, from the inverse of the
// design matrix X'X over the model's active columns, formed as the inverse
// of the columns' correlations about their means (about 0 through the
// origin), which holds at any offset and scale of the data.
#ifndef ZYR_STATS_ENGINE_ZYRSTATCONFIDENCEINTERVAL_H
#define ZYR_STATS_ENGINE_ZYRSTATCONFIDENCEINTERVAL_H

#include "kernel/base/ZYRArray.h"
#include "stats/engine/ZYRStCrossSums.h"

#include <vector>

class ZYRCAVarList;
class ZYRDataSourceInput;
class ZYRStatNumberOfVariables;

class ZYRStatConfidenceInterval {
public:
    ZYRStatConfidenceInterval() = default;
    ~ZYRStatConfidenceInterval();
    ZYRStatConfidenceInterval(const ZYRStatConfidenceInterval&) = delete;
    ZYRStatConfidenceInterval& operator=(const ZYRStatConfidenceInterval&) = delete;

    // A pass over the input; takes over active (a grabvec copy). 0 or a
    // message code (7214, 7219, 7272).
    int calculateDesignMatrix(ZYRDataSourceInput* input, ZYRArray<char*>* selected, int* active,
                              int constantFlag, int degree, ZYRCAVarList& categorical,
                              ZYRStatNumberOfVariables& counts);
    // 0, or the code of 7273.
    int setConfidenceLevel(double level);
    // 0, or -2 when the quadratic form of the row is negative or too large.
    int getRecordInterval(double* row, double residualMeanSquare, double& meanHalfWidth,
                          double& individualHalfWidth);

    double getT() const { return rvT; }
    long getRecords() const { return ivRecords; }

private:
    void release();

    long ivConstant = 1;
    long ivRecords = 0;
    long ivColumns = 0;
    long ivActive = 0;
    double rvT = 0.0;
    // The inverse of the active columns' correlations, m x m.
    double** pdvInverse = nullptr;
    int* pivActive = nullptr;
    // Column k of the model for each active column, their sums, the root of
    // each one's sum of squared distances and its mean distance (in the
    // sums' units).
    std::vector<long> ivIndex;
    ZYRStCrossSums ivSums;
    std::vector<double> ivNorm;
    std::vector<double> ivMean;
};

#endif
