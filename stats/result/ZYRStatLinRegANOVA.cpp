// ZYRStatLinRegANOVA: the cells of the analysis-of-variance table.
#include "stats/result/ZYRStatLinRegANOVA.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

// The table exists from construction, so unlike the sized parts it takes values at once and cells
// that were not set read as 0.0.
ZYRStatLinRegANOVA::ZYRStatLinRegANOVA() : pivMatrix(newMatrix<double>(3, 5)) {}

// A source whose own matrix is absent is treated like a null one and yields fresh zeros, so a new
// object starts with a matrix in either case.
ZYRStatLinRegANOVA::ZYRStatLinRegANOVA(const ZYRStatLinRegANOVA* source)
    : pivMatrix(source != nullptr && source->pivMatrix ? copyOf(source->pivMatrix)
                                                       : newMatrix<double>(3, 5)) {}

ZYRStatLinRegANOVA::~ZYRStatLinRegANOVA() = default;

void ZYRStatLinRegANOVA::setRegression(double degreesOfFreedom, double sumOfSquares,
                                       double meanSquare, double fValue, double fProbability) {
    setCell(pivMatrix, 0, 0, degreesOfFreedom);
    setCell(pivMatrix, 0, 1, sumOfSquares);
    setCell(pivMatrix, 0, 2, meanSquare);
    setCell(pivMatrix, 0, 3, fValue);
    setCell(pivMatrix, 0, 4, fProbability);
}

// Columns 3 and 4 of this row are left alone, because F value and probability belong to the
// regression row; in a newly built table they stay 0.0.
void ZYRStatLinRegANOVA::setResidual(double degreesOfFreedom, double sumOfSquares,
                                     double meanSquare) {
    setCell(pivMatrix, 1, 0, degreesOfFreedom);
    setCell(pivMatrix, 1, 1, sumOfSquares);
    setCell(pivMatrix, 1, 2, meanSquare);
}

// The totals are stored as given, not summed from rows 0 and 1, and nothing here checks that the
// three rows agree.
void ZYRStatLinRegANOVA::setTotal(double degreesOfFreedom, double sumOfSquares) {
    setCell(pivMatrix, 2, 0, degreesOfFreedom);
    setCell(pivMatrix, 2, 1, sumOfSquares);
}

// All five outputs are assigned even when the matrix is absent, in which case each becomes 0.0.
void ZYRStatLinRegANOVA::getRegression(double& degreesOfFreedom, double& sumOfSquares,
                                       double& meanSquare, double& fValue,
                                       double& fProbability) const {
    degreesOfFreedom = cellAt(pivMatrix, 0, 0);
    sumOfSquares = cellAt(pivMatrix, 0, 1);
    meanSquare = cellAt(pivMatrix, 0, 2);
    fValue = cellAt(pivMatrix, 0, 3);
    fProbability = cellAt(pivMatrix, 0, 4);
}

void ZYRStatLinRegANOVA::getResidual(double& degreesOfFreedom, double& sumOfSquares,
                                     double& meanSquare) const {
    degreesOfFreedom = cellAt(pivMatrix, 1, 0);
    sumOfSquares = cellAt(pivMatrix, 1, 1);
    meanSquare = cellAt(pivMatrix, 1, 2);
}

void ZYRStatLinRegANOVA::getTotal(double& degreesOfFreedom, double& sumOfSquares) const {
    degreesOfFreedom = cellAt(pivMatrix, 2, 0);
    sumOfSquares = cellAt(pivMatrix, 2, 1);
}

// Ownership passes to this object and the previous matrix is deleted, so a pointer obtained
// earlier from getMatrix must not be used afterwards. A null argument leaves the table without a
// matrix: setters then change nothing and getters give 0.0.
void ZYRStatLinRegANOVA::replaceMatrix(ZYRMatrix0<double>* matrix) {
    pivMatrix.reset(matrix);
}
