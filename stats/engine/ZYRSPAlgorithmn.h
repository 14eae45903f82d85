// ZYRSPAlgorithmn: the passes of the linear and stepwise polynomial
// regression over the input: the fitting pass that feeds the model and
// selects its terms, the prediction pass of a training run (R squared,
// Durbin-Watson, the model-fitting table), and the output records of a
// training run (fitted values, residuals, intervals) and of an application
// run (predictions from an equation read back from a training result).
#ifndef ZYR_STATS_ENGINE_ZYRSPALGORITHMN_H
#define ZYR_STATS_ENGINE_ZYRSPALGORITHMN_H

#include "kernel/base/ZYRArray.h"

class ZYRCAVarList;
class ZYRDataSourceInput;
class ZYRField;
class ZYROutputCursor;
class ZYRSPRegression;
class ZYRStRVector;
class ZYRStatDurbinWatson;
class ZYRStatLinearRegressionResult;
class ZYRStatNumberOfVariables;

class ZYRSPAlgorithmn {
public:
    ZYRSPAlgorithmn() = delete;

    static short calculateRegression(ZYRDataSourceInput* input, ZYRArray<char*>* selected, int type,
                                     int constantFlag, int degree, double inLevel, double outLevel,
                                     ZYRSPRegression& model, ZYRCAVarList& categorical,
                                     ZYRStatNumberOfVariables& counts, long& records);
    static short predictValues(ZYRDataSourceInput* input, ZYRArray<char*>* selected,
                               int constantFlag, int degree, ZYRSPRegression& model,
                               ZYRCAVarList& categorical, ZYRStatNumberOfVariables& counts,
                               long lag, long records, const char* fittedName,
                               ZYRStatDurbinWatson& durbinWatson,
                               ZYRStatLinearRegressionResult& result);
    static short writePrediction(
        ZYRDataSourceInput* input, ZYRArray<char*>* selected, ZYRArray<char*>* additional,
        int constantFlag, double residualMeanSquare, double standardError, double confidenceLevel,
        int degree, ZYRSPRegression& model, ZYRCAVarList& categorical,
        ZYRStatNumberOfVariables& counts, const char* dependentName, const char* fitted,
        const char* residual, const char* stdResidual, const char* lowerMean, const char* upperMean,
        const char* lowerIndividual, const char* upperIndividual, ZYROutputCursor* output);
    static short writePrediction(ZYRDataSourceInput* input, ZYRArray<char*>* termNames,
                                 ZYRArray<char*>* additional, int degree, double* means,
                                 ZYRStRVector& coefficients, ZYRCAVarList& categorical,
                                 ZYRStatNumberOfVariables& counts, const char* fitted,
                                 ZYROutputCursor* output);

    // One record's value row: with withDependent, fields[0] is the
    // dependent variable (column 0) and fields[1 .. m-1] the numeric
    // independent ones, else fields[0 .. m-1] are the numeric fields; their
    // powers up to degree, then the indicator columns of the categorical
    // fields after them. missing counts the missing numeric values. 0, or
    // the code of 7214 for a field that is not numeric.
    static short fillRow(ZYRArray<ZYRField*>* fields, long m, int withDependent, int degree,
                         const ZYRCAVarList& categorical, const ZYRStatNumberOfVariables& counts,
                         double* row, long& missing);
};

#endif
