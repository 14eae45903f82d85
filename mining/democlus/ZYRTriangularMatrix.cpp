// Lower-triangle storage of a symmetric matrix, row by row: element (i, j),
// j <= i, at i (i + 1) / 2 + j.
#include "mining/democlus/ZYRTriangularMatrix.h"

#include <cstdio>

// Keeps a symmetric matrix in one flat vector that setElement and getElement reach through
// position, after their own range checks. The conversions, the identity check and print go through
// these accessors, so the index rule stays in one place. ivOrder has to be initialised before
// ivElements, because the clamped order gives the vector its length: order 3 gives 3 * 4 / 2 = 6
// elements.
ZYRTriangularMatrix::ZYRTriangularMatrix(long n)
    : ivOrder(n > 0 ? n : 0), ivElements(static_cast<size_t>(ivOrder * (ivOrder + 1) / 2), 0.0) {}

void ZYRTriangularMatrix::setElement(long i, long j, double value) {
    // A negative i needs no test of its own: j would then be negative too, or greater than i.
    if (j < 0 || j > i || i >= ivOrder) {
        return;
    }
    ivElements[static_cast<size_t>(position(i, j))] = value;
}

double ZYRTriangularMatrix::getElement(long i, long j) const {
    if (i < 0 || j < 0 || i >= ivOrder || j >= ivOrder) {
        return 0.0;
    }
    // (1, 2) is read as (2, 1), at 2 * 3 / 2 + 1 = 4.
    if (j > i) {
        return ivElements[static_cast<size_t>(position(j, i))];
    }
    return ivElements[static_cast<size_t>(position(i, j))];
}

void ZYRTriangularMatrix::convertToTriangularMatrix(const ZYRBaseMatrix<double>& full) {
    long base = full.getBase();
    for (long i = 0; i < ivOrder; ++i) {
        for (long j = 0; j <= i; ++j) {
            setElement(i, j, full.getValue(base + i, base + j));
        }
    }
}

std::unique_ptr<ZYRMatrix<double>> ZYRTriangularMatrix::convertToFullMatrix() const {
    long rc = 0;
    auto full = std::make_unique<ZYRMatrix<double>>(rc, ivOrder, ivOrder, 0.0, 1);
    if (rc != 0) {
        return nullptr;
    }
    for (long i = 0; i < ivOrder; ++i) {
        for (long j = 0; j <= i; ++j) {
            double v = getElement(i, j);
            full->setValue(i + 1, j + 1, v);
            full->setValue(j + 1, i + 1, v);
        }
    }
    return full;
}

int ZYRTriangularMatrix::checkIfIdentityMatrix() const {
    for (long i = 0; i < ivOrder; ++i) {
        for (long j = 0; j <= i; ++j) {
            if (getElement(i, j) != (i == j ? 1.0 : 0.0)) {
                return 0;
            }
        }
    }
    return 1;
}

void ZYRTriangularMatrix::print() const {
    std::printf("\nA matrix of size %ld.\n\n", ivOrder);
    for (long i = 0; i < ivOrder; ++i) {
        for (long j = 0; j <= i; ++j) {
            std::printf("%.4f\t", getElement(i, j));
        }
        // Places above the diagonal print as 0 even where the mirrored element is not 0; the
        // output shows what is stored.
        for (long j = i + 1; j < ivOrder; ++j) {
            std::printf("    0\t");
        }
        std::printf("\n");
    }
}
