// ZYRUNModelFitting: the sampled curve-fitting table of a curve fit's
// result: about 120 evenly spaced observed periods from period 1 and about
// 30 forecast periods from the first one, each row holding the period, a
// forecast flag, the season number, the observed and the fitted value.
#ifndef ZYR_STATS_ENGINE_ZYRUNMODELFITTING_H
#define ZYR_STATS_ENGINE_ZYRUNMODELFITTING_H

#include "stats/result/ZYRStatTable.h"

class ZYRStatUnivariateCurveResult;

class ZYRUNModelFitting : public ZYRStatTable {
public:
    ZYRUNModelFitting() = default;

    void set(const char* dependent, const char* periodField, const char* fittedField, long p,
             long n, long f);
    // Appends period t when it is the next one to record.
    void add(long t, double observed, double fitted);
    void addToResult(ZYRStatUnivariateCurveResult& result) const;

    long observationStep() const { return ivObservationStep; }
    long forecastStep() const { return ivForecastStep; }

private:
    long ivN = 0;
    long ivForecastStep = 1;
    long ivSeasonLength = 1;
    long ivObservationStep = 1;
    long ivNext = 1;
};

#endif
