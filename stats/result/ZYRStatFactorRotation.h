// ZYRStatFactorRotation: the rotated solution of a factor analysis for n
// variables and m factors: rotation type, variable and factor names, the
// percentage of variance of each rotated factor, the rotated loadings
// (n x m), per variable its communality before and after rotation and their
// difference (n x 3), and the variance after each rotation iteration.
#ifndef ZYR_STATS_RESULT_ZYRSTATFACTORROTATION_H
#define ZYR_STATS_RESULT_ZYRSTATFACTORROTATION_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatTypes.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

class ZYRCfInFile;
class ZYRCfOutFile;

class ZYRStatFactorRotation {
public:
    ZYRStatFactorRotation();
    explicit ZYRStatFactorRotation(const ZYRStatFactorRotation* source);
    ZYRStatFactorRotation(const ZYRStatFactorRotation&) = delete;
    ZYRStatFactorRotation& operator=(const ZYRStatFactorRotation&) = delete;
    ~ZYRStatFactorRotation();

    // Recreates all members but the iteration variances and resets the type
    // to 0.
    void setSize(long n, long m);
    void setNbOfIterations(long k);
    void setRotationType(ZYR_StFactorRotation type) { ivRotationType = type; }
    void setVariableName(long i, const char* name);
    void setFactorName(long j, const char* name);
    void setPercentageOfVariance(long j, double value);
    void setFactorOfVariable(long i, long j, double value);
    void setCommunalityOfVariable(long i, double beforeRotation, double afterRotation,
                                  double difference);
    void setIterationVariance(long t, double value);

    ZYR_StFactorRotation getRotationType() const { return ivRotationType; }
    const char* getVariableName(long i) const;
    const char* getFactorName(long j) const;
    double getPercentageOfVariance(long j) const;
    double getFactorOfVariable(long i, long j) const;
    void getCommunalityOfVariable(long i, double& beforeRotation, double& afterRotation,
                                  double& difference) const;
    double getIterationVariance(long t) const;
    long getNbOfIterations() const;
    void getSize(long& n, long& m) const;
    // 1 when the rotated loadings exist.
    int hasLoadings() const { return pivLoadings ? 1 : 0; }

    void writeItems(ZYRCfOutFile& out) const;
    int readItem(const std::string& name, ZYRCfInFile& in);
    void addTexts(ZYRStatisticsResult::TextCheck& check) const;

private:
    ZYR_StFactorRotation ivRotationType = ZYR_ST_ROTATION_NONE;
    std::unique_ptr<ZYRArray<std::string>> pivVariableNames;
    std::unique_ptr<ZYRArray<std::string>> pivFactorNames;
    std::unique_ptr<ZYRArray<double>> pivPercentages;
    std::unique_ptr<ZYRMatrix0<double>> pivLoadings;
    std::unique_ptr<ZYRMatrix0<double>> pivCommunalities;
    std::unique_ptr<ZYRArray<double>> pivIterations;
};

#endif
