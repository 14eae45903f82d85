// ErrorStats: per-region error figures and their combination over tasks.
#include "mining/neural/ErrorStats.h"

#include "mining/neural/KQRTaskExchange.h"

#include <cmath>

void ErrorStats::add(double d, double networkRMS) {
    const double a = std::fabs(d);
    ++count;
    // d may have either sign: for -3 the absolute sum grows by 3, the squared sum by 9, and the
    // maximum is compared with 3.
    sumAbsErrors += a;
    if (a > maxAbsError) {
        maxAbsError = a;
    }
    sumSquaredErrors += d * d;
    sumNetworkRMS += networkRMS;
}

void ErrorStats::mpiCollect() {
    count = KQRTaskExchange::sum(count);
    double sums[3] = {sumAbsErrors, sumSquaredErrors, sumNetworkRMS};
    KQRTaskExchange::sum(sums, 3);
    sumAbsErrors = sums[0];
    sumSquaredErrors = sums[1];
    sumNetworkRMS = sums[2];
    // Kept apart from the sums: two tasks with 4 and 7 give 7, not 11.
    maxAbsError = KQRTaskExchange::maximum(maxAbsError);
}
