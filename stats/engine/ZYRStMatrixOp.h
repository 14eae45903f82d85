// ZYRStMatrixOp: the matrix operations of factor analysis and principal
// components: symmetric eigen decomposition by cyclic Jacobi sweeps, the
// inverse of a symmetric matrix through it, and the matrix product.
#ifndef ZYR_STATS_ENGINE_ZYRSTMATRIXOP_H
#define ZYR_STATS_ENGINE_ZYRSTMATRIXOP_H

#include "stats/engine/ZYRStMatrix.h"
#include "stats/engine/ZYRStRVector.h"

class ZYRStMatrixOp {
public:
    ZYRStMatrixOp() = delete;

    // Codes of the operations.
    static constexpr int cvNotConverged = 2;
    static constexpr int cvSingular = 3;

    // Eigenvalues of the symmetric a in decreasing order, column k of vectors
    // the unit eigenvector of values[k]. vectors must be n x n and values of
    // length n. 0, or 2 after 100 sweeps without convergence (then the state
    // reached, unsorted).
    static int eigenValues(ZYRStMatrix& a, long n, ZYRStMatrix& vectors, ZYRStRVector& values);
    // eigenValues, then negative eigenvalues replaced by 0.
    static int positiveEigenValues(ZYRStMatrix& a, long n, ZYRStMatrix& vectors,
                                   ZYRStRVector& values);
    // Inverse of the symmetric a into result (n x n). The code of eigenValues,
    // or 3 when the matrix is singular to working precision (an eigenvalue of
    // at most n * epsilon * the largest); result is unchanged on any failure.
    static int inverse(ZYRStMatrix& a, long n, ZYRStMatrix& result);
    // c = a * b, c redefined as a.rows x b.cols.
    static void multiply(ZYRStMatrix& a, ZYRStMatrix& b, ZYRStMatrix& c);
    // cross / sqrt(a * b), the correlation of two sums of squares a and b
    // (both above 0) and their sum of products; the roots apart where the
    // product leaves the normal double range.
    static double correlation(double cross, double a, double b);
};

#endif
