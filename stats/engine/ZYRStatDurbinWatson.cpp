// ZYRStatDurbinWatson: the residuals of the last lag + 1 records and the two
// sums of the statistic.
#include "stats/engine/ZYRStatDurbinWatson.h"

#include "stats/engine/ZYRStatTrace.h"

#include <cfloat>
#include <cmath>

namespace {

enum : long { LagTooLarge = 7241, TooFewForLag = 7271 };

} // namespace

// The quotient is a whole number: 11 records allow a lag of 2, not 3.
int ZYRStatDurbinWatson::init(long lag, long records) {
    if (lag > records / 4) {
        return ZYRStatTrace::message(-2, LagTooLarge);
    }
    if (records < 2 || records < lag - 1) {
        return ZYRStatTrace::message(-2, TooFewForLag);
    }
    // With lag + 1 places, the front holds the residual lag records before the newest one.
    ivBuffer.assign(static_cast<size_t>(lag) + 1, DBL_MAX);
    ivLag = lag;
    ivRecords = records;
    ivReady = 1;
    return 0;
}

// At lag 1, residuals 1, 3 and 2 give squares of 14 and differences of 4 + 1 = 5, a statistic of
// about 0.36.
void ZYRStatDurbinWatson::appendResidual(double e) {
    if (!ivReady) {
        return;
    }
    for (size_t i = 0; i + 1 < ivBuffer.size(); ++i) {
        ivBuffer[i] = ivBuffer[i + 1];
    }
    ivBuffer.back() = e;
    // Squares of values up to this bound would fall below the normal double range, so they are
    // left out.
    const double floor = std::sqrt(DBL_MIN);
    if (e != DBL_MAX) {
        if (std::fabs(e) > floor) {
            rvSumSquares += e * e;
        }
        double earlier = ivBuffer.front();
        if (ivAppended >= ivLag && earlier != DBL_MAX) {
            double d = e - earlier;
            if (std::fabs(d) > floor) {
                rvSumDifferences += d * d;
            }
        }
    }
    // Missing residuals count too, which keeps the lag a distance in records.
    ++ivAppended;
}

double ZYRStatDurbinWatson::getStatistic() const {
    return rvSumSquares == 0.0 ? 0.0 : rvSumDifferences / rvSumSquares;
}
