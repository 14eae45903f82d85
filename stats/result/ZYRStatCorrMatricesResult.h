// ZYRStatCorrMatricesResult: up to three matrices of pairwise statistics
// over a set of variables: correlations, covariances and rank correlations.
// No run of the statistics program produces it; it is kept so that such
// files are written and read alike.
//
// set(...) keeps a copy of the part handed to it (null makes it absent);
// the getters give the result's own part, or null.
#ifndef ZYR_STATS_RESULT_ZYRSTATCORRMATRICESRESULT_H
#define ZYR_STATS_RESULT_ZYRSTATCORRMATRICESRESULT_H

#include "stats/result/ZYRStatCorrelationMatrix.h"
#include "stats/result/ZYRStatCovarianceMatrix.h"
#include "stats/result/ZYRStatRankCorrelationMatrix.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>

class ZYRStatCorrMatricesResult : public ZYRStatisticsResult {
public:
    ZYRStatCorrMatricesResult(short& rc, const char* fileName, ZYR_UseMode useMode);
    ~ZYRStatCorrMatricesResult() override;

    void set(const ZYRStatCorrelationMatrix* part);
    void set(const ZYRStatCovarianceMatrix* part);
    void set(const ZYRStatRankCorrelationMatrix* part);

    ZYRStatCorrelationMatrix* getCorrelationMatrix() const { return pivCorrelation.get(); }
    ZYRStatCovarianceMatrix* getCovarianceMatrix() const { return pivCovariance.get(); }
    ZYRStatRankCorrelationMatrix* getRankCorrelationMatrix() const {
        return pivRankCorrelation.get();
    }
    int existsCorrelationMatrix() const { return pivCorrelation ? 1 : 0; }
    int existsCovarianceMatrix() const { return pivCovariance ? 1 : 0; }
    int existsRankCorrelationMatrix() const { return pivRankCorrelation ? 1 : 0; }

    short save() override;
    short load() override;

private:
    std::unique_ptr<ZYRStatCorrelationMatrix> pivCorrelation;
    std::unique_ptr<ZYRStatCovarianceMatrix> pivCovariance;
    std::unique_ptr<ZYRStatRankCorrelationMatrix> pivRankCorrelation;
};

#endif
