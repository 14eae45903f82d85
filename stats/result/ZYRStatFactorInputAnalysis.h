// ZYRStatFactorInputAnalysis: the input variables of a factor analysis:
// how the diagonal of their correlation matrix was replaced, their names,
// the eigenvalues of that matrix, their means, correlations and covariances.
#ifndef ZYR_STATS_RESULT_ZYRSTATFACTORINPUTANALYSIS_H
#define ZYR_STATS_RESULT_ZYRSTATFACTORINPUTANALYSIS_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatTypes.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

class ZYRCfInFile;
class ZYRCfOutFile;

class ZYRStatFactorInputAnalysis {
public:
    ZYRStatFactorInputAnalysis();
    explicit ZYRStatFactorInputAnalysis(const ZYRStatFactorInputAnalysis* source);
    ZYRStatFactorInputAnalysis(const ZYRStatFactorInputAnalysis&) = delete;
    ZYRStatFactorInputAnalysis& operator=(const ZYRStatFactorInputAnalysis&) = delete;
    ~ZYRStatFactorInputAnalysis();

    // Recreates every member for n variables and resets the type to 0.
    void setSize(long n);
    void setDiagonalChangeType(ZYR_StDiagonalChange type) { ivDiagonalChange = type; }
    void setVariableName(long i, const char* name);
    void setEigenValue(long i, double value);
    void setMean(long i, double value);
    void setCorrelation(long row, long column, double value);
    void setCovariance(long row, long column, double value);

    ZYR_StDiagonalChange getDiagonalChangeType() const { return ivDiagonalChange; }
    const char* getVariableName(long i) const;
    double getEigenValue(long i) const;
    double getMean(long i) const;
    double getCorrelation(long row, long column) const;
    double getCovariance(long row, long column) const;
    long getSize() const;

    void writeItems(ZYRCfOutFile& out) const;
    int readItem(const std::string& name, ZYRCfInFile& in);
    void addTexts(ZYRStatisticsResult::TextCheck& check) const;

private:
    ZYR_StDiagonalChange ivDiagonalChange = ZYR_ST_DIAGONAL_NONE;
    std::unique_ptr<ZYRArray<std::string>> pivNames;
    std::unique_ptr<ZYRArray<double>> pivEigenValues;
    std::unique_ptr<ZYRArray<double>> pivMeans;
    std::unique_ptr<ZYRMatrix0<double>> pivCorrelations;
    std::unique_ptr<ZYRMatrix0<double>> pivCovariances;
};

#endif
