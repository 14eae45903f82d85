// ZYRStUnivariateCurve: method 6 of the statistics program. Fits a curve
// to one numeric series against the period number 1, 2, 3, ..., optionally
// after taking out multiplicative seasonal indices, forecasts further
// periods, and writes the result file and one record per period.
#ifndef ZYR_STATS_ENGINE_ZYRSTUNIVARIATECURVE_H
#define ZYR_STATS_ENGINE_ZYRSTUNIVARIATECURVE_H

#include "kernel/base/ZYRArray.h"
#include "stats/result/ZYRStatTypes.h"

#include <vector>

class ZYRDataSourceInput;
class ZYROutputCursor;

class ZYRStUnivariateCurve {
public:
    ZYRStUnivariateCurve() = delete;

    static short readParameterFile(long argc, char** argv);
    static void show();
    static short run();
    static short runTrainingMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                 ZYRArray<char*>* additional, char* dependent,
                                 int removeSeasonalTrends, ZYR_StCurveType type,
                                 long forecastPeriods, long seasonalPeriods, char* resultFile,
                                 char* periodField, char* fittedField, char* residualField);
    // All parameters, the kernel's included, back to their initial values.
    static void reset();
    // The dependent field's values in input order; n is the number of
    // records read, missing 1 when any value is missing or invalid.
    static short readSeries(ZYRDataSourceInput* input, char* dependent, std::vector<double>& values,
                            int& missing);

    static ZYRArray<char*>* pcvOrderedByFields;
    static ZYRArray<char*>* pcvAddOutputFields;
    static char* pcvDependentVariable;
    static char* pcvPeriodField;
    static char* pcvFittedField;
    static char* pcvResidualField;
    static char* pcvResultFile;
    static int ivRemoveSeasonalTrends;
    static ZYR_StCurveType ivCurveType;
    static long ivForecastPeriods;
    static long ivSeasonalPeriods;

    // The most periods a fit forecasts: their values are held in memory.
    static constexpr long cvMaxForecastPeriods = 1000000;
};

#endif
