// ZYRStatLinearRegressionResult: the outcome of a linear, polynomial or
// stepwise regression: the fit figures, the terms (ZYRStatLinRegTable), the
// analysis of variance (ZYRStatLinRegANOVA) and an optional per-record
// model-fitting table. Application runs load it back to predict values.
//
// set(...) keeps a copy of the part handed to it (the caller keeps its own
// object); the getters give the result's own part, or null when absent.
#ifndef ZYR_STATS_RESULT_ZYRSTATLINEARREGRESSIONRESULT_H
#define ZYR_STATS_RESULT_ZYRSTATLINEARREGRESSIONRESULT_H

#include "stats/result/ZYRStatLinRegANOVA.h"
#include "stats/result/ZYRStatLinRegTable.h"
#include "stats/result/ZYRStatTable.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

class ZYRStatLinearRegressionResult : public ZYRStatisticsResult {
public:
    ZYRStatLinearRegressionResult(short& rc, const char* fileName, ZYR_UseMode useMode);
    ~ZYRStatLinearRegressionResult() override;

    void setDependentVariableName(const char* name);
    void setRSquared(double value);
    void setStandardError(double value);
    void setConfidenceLevel(double value);
    void setThroughOrigin(int value);
    void setDurbinWatsonProbability(long lag, double probability);

    void set(const ZYRStatLinRegTable* table);
    void set(const ZYRStatLinRegANOVA* anova);
    // The model-fitting table.
    void set(const ZYRStatTable* modelFitting);

    const char* getDependentVariableName() const { return ivDependentName.c_str(); }
    double getRSquared() const { return ivRSquared; }
    double getStandardError() const { return ivStandardError; }
    double getConfidenceLevel() const { return ivConfidenceLevel; }
    int getThroughOrigin() const { return ivThroughOrigin; }
    // 0 and 0.0 when the result holds no Durbin-Watson figures.
    void getDurbinWatsonProbability(long& lag, double& probability) const;
    ZYRStatLinRegTable* getLinRegTable() const { return pivTable.get(); }
    ZYRStatLinRegANOVA* getLinRegANOVA() const { return pivANOVA.get(); }
    ZYRStatTable* getLinRegModelFitting() const { return pivModelFitting.get(); }

    short save() override;
    short load() override;

private:
    std::string ivDependentName;
    double ivRSquared = 0.0;
    double ivStandardError = 0.0;
    double ivConfidenceLevel = 0.0;
    int ivThroughOrigin = 0;
    std::unique_ptr<ZYRArray<double>> pivDurbinWatson;
    std::unique_ptr<ZYRStatLinRegANOVA> pivANOVA;
    std::unique_ptr<ZYRStatLinRegTable> pivTable;
    std::unique_ptr<ZYRStatTable> pivModelFitting;
};

#endif
