// ZYRUNAlgorithmn: the computations of the univariate curve fit: the seven
// curve slots fitted in one pass, the evaluation of one curve over the
// observed and forecast periods, the centred moving average and the
// multiplicative seasonal indices, and the output records.
//
// Series are indexed from 1; the largest double marks a value that cannot
// be computed.
#ifndef ZYR_STATS_ENGINE_ZYRUNALGORITHMN_H
#define ZYR_STATS_ENGINE_ZYRUNALGORITHMN_H

#include "kernel/base/ZYRArray.h"
#include "stats/result/ZYRStatTypes.h"

class ZYRDataSourceInput;
class ZYROutputCursor;
class ZYRStatUnivariateCurveResult;

class ZYRUNAlgorithmn {
public:
    ZYRUNAlgorithmn() = delete;

    // ln of the largest double: beyond it the exponential overflows.
    static constexpr double cvOverflowLimit = 709.782712893384;
    static constexpr int cvSlots = 7;

    static short curve(double** matrix, int rows, long n, int removeSeasonalTrends,
                       int seasonalPeriods, double* a, double* b, double* c, double* d,
                       double* correlation, double* standardDeviation, int* valid);
    static short curveFit(double** matrix, int rows, long n, int removeSeasonalTrends,
                          long forecastPeriods, int seasonalPeriods, ZYR_StCurveType type, double a,
                          double b, double c, double d, double* fitted, double* residuals,
                          const char* dependent, const char* periodField, const char* fittedField,
                          ZYRStatUnivariateCurveResult* result);
    // 0; 1 when p < 2; 2 when the series is shorter than one average.
    static int movingAverage(const double* x, int p, long n, double fill, double* out);
    // The seasonal indices S[1..p] of y[1..n] (ratio to the centred moving
    // average, averaging 1); work needs n + 1 doubles.
    static short seasonalIndices(const double* y, long n, int p, double* indices, double* work);
    // The highest period that was read again is n; the output stops early
    // when the input ends before.
    static short writePrediction(ZYRDataSourceInput* input, ZYRArray<char*>* additional, long n,
                                 int f, const double* series, const double* fitted,
                                 const double* residuals, const char* periodField,
                                 const char* dependent, const char* fittedField,
                                 const char* residualField, ZYROutputCursor* output);
};

#endif
