// ZYRStatPrinComAnalysisResult: a principal component analysis of n
// variables with m components: the matrix the components come from
// (correlation or covariance, n x n), the variable and component names,
// per component its eigenvalue, the difference to the next one, its
// proportion and the cumulative proportion (m x 4), and the eigenvectors
// (n x m, variable by component).
#ifndef ZYR_STATS_RESULT_ZYRSTATPRINCOMANALYSISRESULT_H
#define ZYR_STATS_RESULT_ZYRSTATPRINCOMANALYSISRESULT_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatTypes.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

class ZYRStatPrinComAnalysisResult : public ZYRStatisticsResult {
public:
    ZYRStatPrinComAnalysisResult(short& rc, const char* fileName, ZYR_UseMode useMode);
    ~ZYRStatPrinComAnalysisResult() override;

    // Recreates every aggregate and resets the type to 0.
    void setSize(long n, long m);
    void setType(ZYR_StPrinComFrom type) { ivType = type; }
    void setVariableName(long i, const char* name);
    void setPrincipalName(long j, const char* name);
    void setMatrixOfVariables(long row, long column, double value);
    void setPrincipalAttributes(long j, double eigenvalue, double difference, double proportion,
                                double cumulative);
    void setEigenVector(long i, long j, double value);

    ZYR_StPrinComFrom getType() const { return ivType; }
    const char* getVariableName(long i) const;
    const char* getPrincipalName(long j) const;
    double getMatrixOfVariables(long row, long column) const;
    void getPrincipalAttributes(long j, double& eigenvalue, double& difference, double& proportion,
                                double& cumulative) const;
    double getEigenVector(long i, long j) const;
    void getSize(long& n, long& m) const;

    short save() override;
    short load() override;

private:
    ZYR_StPrinComFrom ivType = ZYR_ST_PRINCOM_CORRELATION;
    std::unique_ptr<ZYRArray<std::string>> pivVariableNames;
    std::unique_ptr<ZYRArray<std::string>> pivPrincipalNames;
    std::unique_ptr<ZYRMatrix0<double>> pivMatrix;
    std::unique_ptr<ZYRMatrix0<double>> pivAttributes;
    std::unique_ptr<ZYRMatrix0<double>> pivEigenVectors;
};

#endif
