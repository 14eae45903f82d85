// ZYRUNFunction: hands the figures of a curve fit to its result.
#ifndef ZYR_STATS_ENGINE_ZYRUNFUNCTION_H
#define ZYR_STATS_ENGINE_ZYRUNFUNCTION_H

#include "stats/result/ZYRStatTypes.h"

// Declares a static helper that writes one fitted curve and its lag correlations into a result
// object.
class ZYRStatUnivariateCurveResult;
class ZYRUNAutoCorrelation;

class ZYRUNFunction {
public:
    ZYRUNFunction() = delete;

    // result is filled in place and stays the caller's; dependent may be null and autocorrelation
    // may hold no lags.
    static void writeResult(ZYRStatUnivariateCurveResult& result,
                            const ZYRUNAutoCorrelation& autocorrelation, const char* dependent,
                            double correlation, double standardDeviation, long seasonalPeriods,
                            long forecastPeriods, int removeSeasonalTrends, ZYR_StCurveType type,
                            double a, double b, double c, double d);
};

#endif
