// ZYRStatFactorAnalysisResult: the outcome of a factor analysis in five
// parts: the input analysis, the unrotated solution, the rotation, the
// factor structure and the factor-score regression. Application runs load
// it back and take the means, covariances and regression matrix.
//
// set(...) keeps a copy of the part handed to it (null makes the part
// absent); the getters give the result's own part, or null.
#ifndef ZYR_STATS_RESULT_ZYRSTATFACTORANALYSISRESULT_H
#define ZYR_STATS_RESULT_ZYRSTATFACTORANALYSISRESULT_H

#include "stats/result/ZYRStatFactorInputAnalysis.h"
#include "stats/result/ZYRStatFactorRegression.h"
#include "stats/result/ZYRStatFactorRotation.h"
#include "stats/result/ZYRStatFactorStatistic.h"
#include "stats/result/ZYRStatFactorStructure.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>

class ZYRStatFactorAnalysisResult : public ZYRStatisticsResult {
public:
    ZYRStatFactorAnalysisResult(short& rc, const char* fileName, ZYR_UseMode useMode);
    ~ZYRStatFactorAnalysisResult() override;

    void set(const ZYRStatFactorInputAnalysis* part);
    void set(const ZYRStatFactorStatistic* part);
    void set(const ZYRStatFactorRotation* part);
    void set(const ZYRStatFactorStructure* part);
    void set(const ZYRStatFactorRegression* part);

    ZYRStatFactorInputAnalysis* getInputAnalysis() const { return pivInputAnalysis.get(); }
    ZYRStatFactorStatistic* getFactorStatistic() const { return pivStatistic.get(); }
    ZYRStatFactorRotation* getFactorRotation() const { return pivRotation.get(); }
    ZYRStatFactorStructure* getFactorStructure() const { return pivStructure.get(); }
    ZYRStatFactorRegression* getFactorRegression() const { return pivRegression.get(); }
    int existsFactorRotation() const { return pivRotation ? 1 : 0; }
    int existsFactorStructure() const { return pivStructure ? 1 : 0; }

    short save() override;
    short load() override;

private:
    std::unique_ptr<ZYRStatFactorInputAnalysis> pivInputAnalysis;
    std::unique_ptr<ZYRStatFactorStatistic> pivStatistic;
    std::unique_ptr<ZYRStatFactorRotation> pivRotation;
    std::unique_ptr<ZYRStatFactorRegression> pivRegression;
    std::unique_ptr<ZYRStatFactorStructure> pivStructure;
};

#endif
