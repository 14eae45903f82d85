// ZYRPRFunction: hands the matrix, the eigenvectors and the attributes of
// the components of a principal component analysis to its result.
#ifndef ZYR_STATS_ENGINE_ZYRPRFUNCTION_H
#define ZYR_STATS_ENGINE_ZYRPRFUNCTION_H

#include "kernel/base/ZYRArray.h"
#include "stats/engine/ZYRStMatrix.h"
#include "stats/engine/ZYRStRVector.h"
#include "stats/result/ZYRStatTypes.h"

class ZYRStatPrinComAnalysisResult;

class ZYRPRFunction {
public:
    ZYRPRFunction() = delete;

    static void writeCorrelation(ZYRStatPrinComAnalysisResult& result, ZYR_StPrinComFrom from,
                                 long n, long m, ZYRArray<char*>* names, char* prefix,
                                 ZYRStMatrix& matrix);
    static void writeEigenvector(ZYRStatPrinComAnalysisResult& result, long n, long m,
                                 ZYRStMatrix& vectors);
    static void writeAttributes(ZYRStatPrinComAnalysisResult& result, long m,
                                ZYRStRVector& eigenvalues, ZYRStRVector& differences,
                                ZYRStRVector& proportions, ZYRStRVector& cumulative);
};

#endif
