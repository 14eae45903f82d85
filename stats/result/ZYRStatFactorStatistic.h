// ZYRStatFactorStatistic: the unrotated solution of a factor analysis for
// n variables and m factors: variable and factor names, per factor its
// percentage of variance and the cumulative one (m x 2), the eigenvectors
// (m x n, factor by variable), the loadings (n x m, variable by factor) and
// the communality of each variable.
#ifndef ZYR_STATS_RESULT_ZYRSTATFACTORSTATISTIC_H
#define ZYR_STATS_RESULT_ZYRSTATFACTORSTATISTIC_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

class ZYRCfInFile;
class ZYRCfOutFile;

class ZYRStatFactorStatistic {
public:
    ZYRStatFactorStatistic();
    explicit ZYRStatFactorStatistic(const ZYRStatFactorStatistic* source);
    ZYRStatFactorStatistic(const ZYRStatFactorStatistic&) = delete;
    ZYRStatFactorStatistic& operator=(const ZYRStatFactorStatistic&) = delete;
    ~ZYRStatFactorStatistic();

    void setSize(long n, long m);
    void setVariableName(long i, const char* name);
    void setFactorName(long j, const char* name);
    void setPercentageOfFactor(long j, double percentage, double cumulative);
    void setEigenVectorOfFactor(long j, long i, double value);
    void setFactorOfVariable(long i, long j, double value);
    void setCommunalityOfVariable(long i, double value);

    const char* getVariableName(long i) const;
    const char* getFactorName(long j) const;
    void getPercentageOfFactor(long j, double& percentage, double& cumulative) const;
    double getEigenVectorOfFactor(long j, long i) const;
    double getFactorOfVariable(long i, long j) const;
    double getCommunalityOfVariable(long i) const;
    void getSize(long& n, long& m) const;

    void writeItems(ZYRCfOutFile& out) const;
    int readItem(const std::string& name, ZYRCfInFile& in);
    void addTexts(ZYRStatisticsResult::TextCheck& check) const;

private:
    std::unique_ptr<ZYRArray<std::string>> pivVariableNames;
    std::unique_ptr<ZYRArray<std::string>> pivFactorNames;
    std::unique_ptr<ZYRMatrix0<double>> pivPercentages;
    std::unique_ptr<ZYRMatrix0<double>> pivEigenVectors;
    std::unique_ptr<ZYRMatrix0<double>> pivLoadings;
    std::unique_ptr<ZYRArray<double>> pivCommunalities;
};

#endif
