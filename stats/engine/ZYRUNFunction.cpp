// ZYRUNFunction: fills a curve fit's result items.
#include "stats/engine/ZYRUNFunction.h"

#include "stats/engine/ZYRUNAutoCorrelation.h"
#include "stats/result/ZYRStatAutoCorrelation.h"
#include "stats/result/ZYRStatUnivariateCurveResult.h"

// Passes the fit's scalar figures to the result one by one, then packs the lag correlations into a
// ZYRStatAutoCorrelation and hands that over last. A null dependent name is stored as an empty
// one.
void ZYRUNFunction::writeResult(ZYRStatUnivariateCurveResult& result,
                                const ZYRUNAutoCorrelation& autocorrelation, const char* dependent,
                                double correlation, double standardDeviation, long seasonalPeriods,
                                long forecastPeriods, int removeSeasonalTrends,
                                ZYR_StCurveType type, double a, double b, double c, double d) {
    result.setVariableName(dependent != nullptr ? dependent : "");
    result.setCorrelation(correlation);
    result.setStandardDeviation(standardDeviation);
    result.setSeasonalPeriods(seasonalPeriods);
    result.setNumberOfForecastPeriods(forecastPeriods);
    result.setCurveWithoutSeasonalTrends(removeSeasonalTrends);
    result.setCurveType(type);
    result.setEquation(a, b, c, d);
    long lags = autocorrelation.GetNumberOfRows();
    // A series of fewer than 3 periods has no lags (2 / 3 = 0); no autocorrelation is then set on
    // the result.
    if (lags > 0) {
        ZYRStatAutoCorrelation values;
        values.setSize(lags);
        for (long k = 0; k < lags; ++k) {
            values.setCorrelation(k, autocorrelation[k]);
        }
        result.set(&values);
    }
}
