// ZYRStatConfidenceInterval: confidence intervals of the mean and of an
// individual prediction of a fitted regression, from the inverse of the
// design matrix X'X over the model's active columns.
#ifndef ZYR_STATS_ENGINE_ZYRSTATCONFIDENCEINTERVAL_H
#define ZYR_STATS_ENGINE_ZYRSTATCONFIDENCEINTERVAL_H

#include "kernel/base/ZYRArray.h"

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
    double** pdvInverse = nullptr;
    int* pivActive = nullptr;
};

#endif
