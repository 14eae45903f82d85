// ErrorStats: the error figures of one quantile region of a value
// prediction: how many records fell into it and the sums of their absolute
// and squared errors, the largest absolute error and the sum of the
// network's record RMS errors.
#ifndef ZYR_MINING_NEURAL_ERRORSTATS_H
#define ZYR_MINING_NEURAL_ERRORSTATS_H

#include <cstdint>

class ErrorStats {
public:
    ErrorStats() = default;

    // Adds one record with the difference d and the network's RMS error.
    void add(double d, double networkRMS);
    // Replaces the figures by those of all tasks: counts and sums summed,
    // the largest error the maximum. Every task must call it together.
    void mpiCollect();

    std::int64_t count = 0;
    double sumAbsErrors = 0;
    double maxAbsError = 0;
    double sumSquaredErrors = 0;
    double sumNetworkRMS = 0;
};

#endif
