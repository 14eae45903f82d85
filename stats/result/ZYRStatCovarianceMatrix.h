// ZYRStatCovarianceMatrix: pairwise covariances of a set of variables: the
// variable names and the covariances (rows x columns).
#ifndef ZYR_STATS_RESULT_ZYRSTATCOVARIANCEMATRIX_H
#define ZYR_STATS_RESULT_ZYRSTATCOVARIANCEMATRIX_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

// Declares a part that owns its names and covariances and can be copied only through the
// constructor taking a pointer. Call setSize before the setters for single names or cells.
class ZYRCfInFile;
class ZYRCfOutFile;

class ZYRStatCovarianceMatrix {
public:
    ZYRStatCovarianceMatrix();
    explicit ZYRStatCovarianceMatrix(const ZYRStatCovarianceMatrix* source);
    ZYRStatCovarianceMatrix(const ZYRStatCovarianceMatrix&) = delete;
    ZYRStatCovarianceMatrix& operator=(const ZYRStatCovarianceMatrix&) = delete;
    ~ZYRStatCovarianceMatrix();

    // Replaces both the names and the matrix.
    void setSize(long rows, long columns);
    void setVariableName(long i, const char* name);
    void setCovariance(long row, long column, double value);
    // The pointer refers to text of this object, so use it before the names are changed or the
    // part is destroyed.
    const char* getVariableName(long i) const;
    double getCovariance(long row, long column) const;
    void getSize(long& rows, long& columns) const;
    // Decides after a load whether the part is kept; names alone do not count.
    int hasCoefficients() const { return pivCovariances ? 1 : 0; }

    void writeItems(ZYRCfOutFile& out) const;
    int readItem(const std::string& name, ZYRCfInFile& in);
    void addTexts(ZYRStatisticsResult::TextCheck& check) const;

private:
    // Null until setSize or a matching item creates it, independently of the matrix.
    std::unique_ptr<ZYRArray<std::string>> pivNames;
    std::unique_ptr<ZYRMatrix0<double>> pivCovariances;
};

#endif
