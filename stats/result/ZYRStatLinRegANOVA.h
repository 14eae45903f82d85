// ZYRStatLinRegANOVA: the analysis-of-variance table of a regression, a
// 3 x 5 matrix: rows regression, residual, total; columns degrees of
// freedom, sum of squares, mean square, F value and its probability (the
// residual row uses the first three, the total row the first two).
#ifndef ZYR_STATS_RESULT_ZYRSTATLINREGANOVA_H
#define ZYR_STATS_RESULT_ZYRSTATLINREGANOVA_H

#include "kernel/base/ZYRMatrix.h"

#include <memory>

class ZYRStatLinRegANOVA {
public:
    ZYRStatLinRegANOVA();
    // A copy of source (a table of zeros for a null source).
    explicit ZYRStatLinRegANOVA(const ZYRStatLinRegANOVA* source);
    ZYRStatLinRegANOVA(const ZYRStatLinRegANOVA&) = delete;
    ZYRStatLinRegANOVA& operator=(const ZYRStatLinRegANOVA&) = delete;
    ~ZYRStatLinRegANOVA();

    void setRegression(double degreesOfFreedom, double sumOfSquares, double meanSquare,
                       double fValue, double fProbability);
    void setResidual(double degreesOfFreedom, double sumOfSquares, double meanSquare);
    void setTotal(double degreesOfFreedom, double sumOfSquares);
    void getRegression(double& degreesOfFreedom, double& sumOfSquares, double& meanSquare,
                       double& fValue, double& fProbability) const;
    void getResidual(double& degreesOfFreedom, double& sumOfSquares, double& meanSquare) const;
    void getTotal(double& degreesOfFreedom, double& sumOfSquares) const;

    const ZYRMatrix0<double>* getMatrix() const { return pivMatrix.get(); }
    // Takes over a matrix read from a file (its dimensions as read).
    void replaceMatrix(ZYRMatrix0<double>* matrix);

private:
    std::unique_ptr<ZYRMatrix0<double>> pivMatrix;
};

#endif
