// ZYRPRFunction: fills the principal-component result. Component names in
// the result carry no leading zeros (COMP_1).
#include "stats/engine/ZYRPRFunction.h"

#include "stats/result/ZYRStatPrinComAnalysisResult.h"

#include <string>

// Copies the figures of a finished principal component analysis into the result object.
// writeCorrelation is the one method here that sizes the result, n variables by m components,
// before it sets names and matrix; the other two set elements without sizing, so it should run
// first. With n or m below 1 it leaves the result untouched, and a null prefix gives plain numbers
// as component names.
void ZYRPRFunction::writeCorrelation(ZYRStatPrinComAnalysisResult& result, ZYR_StPrinComFrom from,
                                     long n, long m, ZYRArray<char*>* names, char* prefix,
                                     ZYRStMatrix& matrix) {
    if (n < 1 || m < 1) {
        return;
    }
    result.setSize(n, m);
    for (long i = 0; i < n; ++i) {
        result.setVariableName(i, (*names)[i]);
    }
    for (long j = 0; j < m; ++j) {
        std::string name = std::string(prefix != nullptr ? prefix : "") + std::to_string(j + 1);
        result.setPrincipalName(j, name.c_str());
    }
    result.setType(from);
    // The matrix relates variables to variables, so both loops run to n, whereas the eigenvectors
    // are n by m.
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j < n; ++j) {
            result.setMatrixOfVariables(i, j, matrix(i, j));
        }
    }
}

void ZYRPRFunction::writeEigenvector(ZYRStatPrinComAnalysisResult& result, long n, long m,
                                     ZYRStMatrix& vectors) {
    if (m < 1) {
        return;
    }
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j < m; ++j) {
            result.setEigenVector(i, j, vectors(i, j));
        }
    }
}

void ZYRPRFunction::writeAttributes(ZYRStatPrinComAnalysisResult& result, long m,
                                    ZYRStRVector& eigenvalues, ZYRStRVector& differences,
                                    ZYRStRVector& proportions, ZYRStRVector& cumulative) {
    for (long j = 0; j < m; ++j) {
        result.setPrincipalAttributes(j, eigenvalues[j], differences[j], proportions[j],
                                      cumulative[j]);
    }
}
