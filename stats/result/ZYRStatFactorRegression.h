// ZYRStatFactorRegression: the factor-score coefficients of a factor
// analysis: variable and factor names and the n x m regression matrix
// (variable by factor) with which application runs compute factor scores.
#ifndef ZYR_STATS_RESULT_ZYRSTATFACTORREGRESSION_H
#define ZYR_STATS_RESULT_ZYRSTATFACTORREGRESSION_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

class ZYRCfInFile;
class ZYRCfOutFile;

class ZYRStatFactorRegression {
public:
    ZYRStatFactorRegression();
    explicit ZYRStatFactorRegression(const ZYRStatFactorRegression* source);
    ZYRStatFactorRegression(const ZYRStatFactorRegression&) = delete;
    ZYRStatFactorRegression& operator=(const ZYRStatFactorRegression&) = delete;
    ~ZYRStatFactorRegression();

    void setSize(long n, long m);
    void setVariableName(long i, const char* name);
    void setFactorName(long j, const char* name);
    void setRegressionCoefficient(long i, long j, double value);
    const char* getVariableName(long i) const;
    const char* getFactorName(long j) const;
    double getRegressionCoefficient(long i, long j) const;
    void getSize(long& n, long& m) const;

    void writeItems(ZYRCfOutFile& out) const;
    int readItem(const std::string& name, ZYRCfInFile& in);
    void addTexts(ZYRStatisticsResult::TextCheck& check) const;

private:
    std::unique_ptr<ZYRArray<std::string>> pivVariableNames;
    std::unique_ptr<ZYRArray<std::string>> pivFactorNames;
    std::unique_ptr<ZYRMatrix0<double>> pivMatrix;
};

#endif
