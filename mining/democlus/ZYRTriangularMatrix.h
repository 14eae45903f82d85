// Symmetric square matrix of doubles kept by its lower triangle: value
// similarities of discrete fields and similarities between segments.
#ifndef ZYR_MINING_DEMOCLUS_ZYRTRIANGULARMATRIX_H
#define ZYR_MINING_DEMOCLUS_ZYRTRIANGULARMATRIX_H

#include "kernel/base/ZYRMatrix.h"

#include <memory>
#include <vector>

class ZYRTriangularMatrix {
public:
    // Order n; every element reads 0.0 until it is set. A negative order
    // gives an empty matrix.
    explicit ZYRTriangularMatrix(long n);

    long getOrder() const { return ivOrder; }

    // Stores (i, j) for 0 <= j <= i < n; anything else changes nothing.
    void setElement(long i, long j, double value);

    // (i, j) for j <= i, the mirrored (j, i) for j > i; 0.0 outside.
    double getElement(long i, long j) const;

    // Copies the lower triangle of a full matrix, whatever its base.
    void convertToTriangularMatrix(const ZYRBaseMatrix<double>& full);

    // A new symmetric n x n matrix numbered from 1 holding both halves, or
    // null when it cannot be built (order 0).
    std::unique_ptr<ZYRMatrix<double>> convertToFullMatrix() const;

    // 1 when the diagonal holds 1.0 and the lower triangle 0.0, else 0.
    int checkIfIdentityMatrix() const;

    void print() const;
    void show_self() const { print(); }

private:
    static long position(long i, long j) { return i * (i + 1) / 2 + j; }

    long ivOrder;
    std::vector<double> ivElements;
};

#endif
