// ZYRStatUnivariateCurveResult: a curve fitted to one series, with its
// forecast: the series' variable, the fit's correlation and standard
// deviation, seasonal and forecast periods, the curve type and the four
// coefficients of its equation, the per-period curve-fitting table and the
// autocorrelations of the series.
//
// set(...) keeps a copy of the part handed to it (null makes it absent);
// the getters give the result's own part, or null.
#ifndef ZYR_STATS_RESULT_ZYRSTATUNIVARIATECURVERESULT_H
#define ZYR_STATS_RESULT_ZYRSTATUNIVARIATECURVERESULT_H

#include "stats/result/ZYRStatAutoCorrelation.h"
#include "stats/result/ZYRStatTable.h"
#include "stats/result/ZYRStatTypes.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

class ZYRStatUnivariateCurveResult : public ZYRStatisticsResult {
public:
    ZYRStatUnivariateCurveResult(short& rc, const char* fileName, ZYR_UseMode useMode);
    ~ZYRStatUnivariateCurveResult() override;

    void setVariableName(const char* name);
    void setCorrelation(double value) { ivCorrelation = value; }
    void setStandardDeviation(double value) { ivStandardDeviation = value; }
    void setSeasonalPeriods(long value) { ivSeasonalPeriods = value; }
    void setNumberOfForecastPeriods(long value) { ivForecastPeriods = value; }
    void setCurveWithoutSeasonalTrends(int value) { ivWithoutSeasonalTrends = value; }
    void setCurveType(ZYR_StCurveType type) { ivCurveType = type; }
    void setEquation(double a, double b, double c, double d);
    // The curve-fitting table.
    void set(const ZYRStatTable* curveFitting);
    void set(const ZYRStatAutoCorrelation* autoCorrelation);

    const char* getVariableName() const { return ivVariableName.c_str(); }
    double getCorrelation() const { return ivCorrelation; }
    double getStandardDeviation() const { return ivStandardDeviation; }
    long getSeasonalPeriods() const { return ivSeasonalPeriods; }
    long getNumberOfForecastPeriods() const { return ivForecastPeriods; }
    int getCurveWithoutSeasonalTrends() const { return ivWithoutSeasonalTrends; }
    ZYR_StCurveType getCurveType() const { return ivCurveType; }
    // c and d are 0.0 unless the equation holds exactly four coefficients.
    void getEquation(double& a, double& b, double& c, double& d) const;
    ZYRStatTable* getCurveFitting() const { return pivCurveFitting.get(); }
    ZYRStatAutoCorrelation* getAutoCorrelation() const { return pivAutoCorrelation.get(); }
    int existsAutoCorrelation() const { return pivAutoCorrelation ? 1 : 0; }

    short save() override;
    short load() override;

private:
    std::string ivVariableName;
    double ivCorrelation = 0.0;
    double ivStandardDeviation = 0.0;
    long ivSeasonalPeriods = 0;
    long ivForecastPeriods = 0;
    int ivWithoutSeasonalTrends = 0;
    ZYR_StCurveType ivCurveType = ZYR_ST_CURVE_LINEAR;
    std::unique_ptr<ZYRArray<double>> pivEquation;
    std::unique_ptr<ZYRStatTable> pivCurveFitting;
    std::unique_ptr<ZYRStatAutoCorrelation> pivAutoCorrelation;
};

#endif
