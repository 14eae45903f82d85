// ZYRStatCrossCorrelationResult: the cross-correlation of two series by
// lag: the variable names, the number of observations, the maximum lag, the
// approximated standard error and a table of k rows (lag, two figures).
// No run of the statistics program produces it; it is kept so that such
// files are written and read alike.
#ifndef ZYR_STATS_RESULT_ZYRSTATCROSSCORRELATIONRESULT_H
#define ZYR_STATS_RESULT_ZYRSTATCROSSCORRELATIONRESULT_H

#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRStatisticsResult.h"

#include <memory>
#include <string>

class ZYRStatCrossCorrelationResult : public ZYRStatisticsResult {
public:
    ZYRStatCrossCorrelationResult(short& rc, const char* fileName, ZYR_UseMode useMode);
    ~ZYRStatCrossCorrelationResult() override;

    void setVariable1Name(const char* name);
    void setVariable2Name(const char* name);
    void setNbOfObservations(long value) { ivObservations = value; }
    void setMaximumLag(long value) { ivMaximumLag = value; }
    void setStandardError(double value) { ivStandardError = value; }
    // Recreates the table as k x 3 zeros.
    void setTableSize(long k);
    void setTableMembers(long row, long lag, double a, double b);

    const char* getVariable1Name() const { return ivVariable1.c_str(); }
    const char* getVariable2Name() const { return ivVariable2.c_str(); }
    long getNbOfObservations() const { return ivObservations; }
    long getMaximumLag() const { return ivMaximumLag; }
    double getStandardError() const { return ivStandardError; }
    long getTableSize() const;
    void getTableMembers(long row, long& lag, double& a, double& b) const;

    short save() override;
    short load() override;

private:
    std::string ivVariable1;
    std::string ivVariable2;
    long ivObservations = 0;
    long ivMaximumLag = 0;
    double ivStandardError = 0.0;
    std::unique_ptr<ZYRMatrix0<double>> pivTable;
};

#endif
