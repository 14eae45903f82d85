// ZYRFAAlgorithmn: the computations of factor analysis: the diagonal
// change of the correlation matrix, the number of factors, the factor
// matrix, the orthomax rotation, the factor structure, the score
// coefficients and the factor scores.
#ifndef ZYR_STATS_ENGINE_ZYRFAALGORITHMN_H
#define ZYR_STATS_ENGINE_ZYRFAALGORITHMN_H

#include "kernel/base/ZYRArray.h"
#include "stats/engine/ZYRStMatrix.h"
#include "stats/engine/ZYRStRVector.h"
#include "stats/result/ZYRStatTypes.h"

#include <string>

class ZYRDataSourceInput;
class ZYROutputCursor;
class ZYRStatFactorAnalysisResult;

class ZYRFAAlgorithmn {
public:
    ZYRFAAlgorithmn() = delete;

    // R(i, i) = 1 - 1 / inverse(R)(i, i); 7220 when R cannot be inverted.
    static short correlationBySMC(long n, ZYRStMatrix& r);
    // R(i, i) = the largest |R(i, j)|, j != i.
    static void correlationByMAR(long n, ZYRStMatrix& r);

    static void autoDetermineFactor(ZYRStRVector& eigenvalues, long n, long& k);
    static void pevDetermineFactor(ZYRStRVector& eigenvalues, long n, double pev, long& k);
    static void retainDetermineFactor(ZYRStRVector& eigenvalues, long n, long retain, long& k);

    // Percentage of variance of each factor, at most 100.
    static void variance(ZYRStRVector& eigenvalues, long n, long k, ZYRStRVector& pct);
    static void factorMatrix(ZYRStMatrix& vectors, ZYRStRVector& eigenvalues, long n, long k,
                             ZYRStMatrix& a, ZYRStRVector& h);
    static void rotatedFactorMatrix(ZYRStMatrix& a, ZYRStRVector& h, long n, long k,
                                    ZYR_StFactorRotation type, long& iterations,
                                    ZYRStRVector& criteria, ZYRStMatrix& ar, ZYRStRVector& pv,
                                    ZYRStRVector& hr, ZYRStRVector& difference);
    // Variables arranged by factor and loading; s holds factor numbers on
    // the diagonal and correlations x 100 elsewhere. loading and
    // variableNumber are in the arranged order.
    static void structure(ZYRStMatrix& l, ZYRStMatrix& r, long n, long k, ZYRStRVector& loading,
                          ZYRStRVector& variableNumber, ZYRStMatrix& s);
    // b = inverse(r0) * l and the factor-regression part; 7220 when r0
    // cannot be inverted.
    static short regression(ZYRArray<char*>* names, char* prefix, ZYRStMatrix& l, ZYRStMatrix& r0,
                            long n, long k, ZYRStMatrix& b, ZYRStatFactorAnalysisResult& result);
    // fromPass: c and the means come from the run's own correlation pass,
    // whose first values and deviations then serve the scores.
    static short writeScores(ZYRDataSourceInput* input, ZYRArray<char*>* variables,
                             ZYRArray<char*>* additional, char* prefix, ZYRStMatrix& b,
                             ZYRStMatrix& c, ZYRStRVector& means, long n, long k,
                             ZYROutputCursor* output, int fromPass = 0);
    // The prefix and the number with at least three digits (FACT_001).
    static void getFactorName(int number, char* prefix, std::string& name);
};

#endif
