// ZYRStatDurbinWatson: the Durbin-Watson statistic of a residual sequence
// at a given lag: the sum of squared lag differences over the sum of
// squared residuals.
#ifndef ZYR_STATS_ENGINE_ZYRSTATDURBINWATSON_H
#define ZYR_STATS_ENGINE_ZYRSTATDURBINWATSON_H

#include <vector>

class ZYRStatDurbinWatson {
public:
    // 0, or the code of 7241 (lag above records / 4) or 7271 (too few
    // records for the lag).
    int init(long lag, long records);
    // A missing residual (DBL_MAX) adds nothing to the sums.
    void appendResidual(double e);
    double getStatistic() const;
    int isReady() const { return ivReady; }

private:
    long ivLag = 0;
    long ivRecords = 0;
    double rvSumDifferences = 0.0;
    double rvSumSquares = 0.0;
    std::vector<double> ivBuffer;
    long ivAppended = 0;
    int ivReady = 0;
};

#endif
