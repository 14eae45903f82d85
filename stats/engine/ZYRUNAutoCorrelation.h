// ZYRUNAutoCorrelation: the lag correlations of a series for the lags 1 to
// a third of its length (at most 99), and the lag whose correlation is
// smallest in absolute value, which the curve fit takes as the seasonal
// period when it has to find one itself.
#ifndef ZYR_STATS_ENGINE_ZYRUNAUTOCORRELATION_H
#define ZYR_STATS_ENGINE_ZYRUNAUTOCORRELATION_H

#include "stats/engine/ZYRStRVector.h"

class ZYRUNAutoCorrelation : public ZYRStRVector {
public:
    ZYRUNAutoCorrelation() = default;

    // Element k - 1 becomes the correlation of x_t with y_(t+k), t from 1;
    // x and y are indexed from 1 to n.
    void set(const double* x, const double* y, long n);
    void getMostSignificant(long& lag, double& value) const {
        lag = ivLag;
        value = ivMostSignificant;
    }

private:
    double ivMostSignificant = 1.0;
    long ivLag = 0;
};

#endif
