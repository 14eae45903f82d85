// ZYRFAFunction: fills the five parts of the factor-analysis result, reads
// a training result back, and checks the variables of an application run
// against the trained ones.
#ifndef ZYR_STATS_ENGINE_ZYRFAFUNCTION_H
#define ZYR_STATS_ENGINE_ZYRFAFUNCTION_H

#include "kernel/base/ZYRArray.h"
#include "stats/engine/ZYRStMatrix.h"
#include "stats/engine/ZYRStRVector.h"
#include "stats/result/ZYRStatTypes.h"

class ZYRStatFactorAnalysisResult;

class ZYRFAFunction {
public:
    ZYRFAFunction() = delete;

    static void writeInputAnalysis(ZYRStatFactorAnalysisResult& result, ZYRArray<char*>* names,
                                   long n, ZYR_StDiagonalChange diagonal, ZYRStRVector& eigenvalues,
                                   ZYRStRVector& means, ZYRStMatrix& r, ZYRStMatrix& c);
    static void writeFactorStatistic(ZYRStatFactorAnalysisResult& result, ZYRArray<char*>* names,
                                     char* prefix, long n, long k, ZYRStRVector& h,
                                     ZYRStRVector& pct, ZYRStRVector& cum, ZYRStMatrix& vectors,
                                     ZYRStMatrix& a);
    static void writeFactorRotation(ZYRStatFactorAnalysisResult& result, ZYRArray<char*>* names,
                                    char* prefix, long n, long k, ZYR_StFactorRotation type,
                                    ZYRStRVector& h, ZYRStRVector& hr, ZYRStRVector& difference,
                                    ZYRStRVector& pv, ZYRStMatrix& ar, long iterations,
                                    ZYRStRVector& criteria);
    static void writeFactorStructure(ZYRStatFactorAnalysisResult& result, ZYRArray<char*>* names,
                                     long n, ZYRStRVector& loading, ZYRStRVector& variableNumber,
                                     ZYRStMatrix& s);
    static void writeFactorRegression(ZYRStatFactorAnalysisResult& result, ZYRArray<char*>* names,
                                      char* prefix, ZYRStMatrix& b, long n, long k);

    // Coefficients, covariances, means and variable names (a new list of
    // copies) of a training result.
    static short readFactorRegression(char* file, ZYRStMatrix& b, ZYRStMatrix& c,
                                      ZYRStRVector& means, long& n, long& k,
                                      ZYRArray<char*>*& names);
    // 0 when every trained variable is selected (warning 7350 for extra
    // selected fields); 7343 or 7349 otherwise.
    static short checkInputVariables(ZYRArray<char*>* selected, ZYRArray<char*>* trained);
    // 1 when an element equals the name exactly.
    static int isContainedIn(char* name, ZYRArray<char*>* names);
};

#endif
