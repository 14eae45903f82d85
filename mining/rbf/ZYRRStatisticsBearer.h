// ZYRRStatisticsBearer: the field statistics of the records of one region,
// from which the region's centre, variances and covariances with the
// predicted value are derived: sums of the predicted value y, statistics of
// y, of every active and supplementary field, and per vector coordinate the
// cross sum of x times y.
#ifndef ZYR_MINING_RBF_ZYRRSTATISTICSBEARER_H
#define ZYR_MINING_RBF_ZYRRSTATISTICSBEARER_H

#include "kernel/base/ZYRArray.h"

class ZYRContinuousStatistics;
class ZYRDiscreteStatistics;

class ZYRRStatisticsBearer {
public:
    ZYRRStatisticsBearer();
    ~ZYRRStatisticsBearer();
    ZYRRStatisticsBearer(const ZYRRStatisticsBearer&) = delete;
    ZYRRStatisticsBearer& operator=(const ZYRRStatisticsBearer&) = delete;

    double getCNMean(long i) const;
    double getCNVariance(long i) const;
    double getCNCovariance(long i) const;
    double getDNMean(long i) const;
    double getDNVariance(long i) const;
    double getDNCovariance(long i) const;
    double getDNNMean(long i, long v) const;
    double getDNNVariance(long i, long v) const;
    double getDNNCovariance(long i, long v) const;

    // One training record of the region with target y: y's statistics and
    // sums, the active fields (with cross sums unless told otherwise) and
    // the supplementary fields.
    void addRecord(double y, bool crossSums = true);
    // y's statistics and the sums y, y² and 1 alone.
    void addYOnly(double y);
    // The active-field part of addRecord.
    void incrementActStatistics(double y, bool crossSums = true);

    long ivPredictedKind = -1;
    double ivSumY = 0.0;
    double ivSumY2 = 0.0;
    double ivCount = 0.0;
    ZYRContinuousStatistics* pivYContStats = nullptr;
    ZYRDiscreteStatistics* pivYDiscrStats = nullptr;
    ZYRArray<ZYRContinuousStatistics*>* pivContActStats = nullptr;
    ZYRArray<ZYRDiscreteStatistics*>* pivDiscrNumActStats = nullptr;
    ZYRArray<ZYRDiscreteStatistics*>* pivCatActStats = nullptr;
    ZYRArray<ZYRContinuousStatistics*>* pivContSupStats = nullptr;
    ZYRArray<ZYRDiscreteStatistics*>* pivDiscrNumSupStats = nullptr;
    ZYRArray<ZYRDiscreteStatistics*>* pivCatSupStats = nullptr;
    ZYRArray<double>* pivCrossSums = nullptr;

private:
    // Mean, variance and covariance of discrete numeric field i from its
    // value frequencies (cyclic values unwrapped towards the most frequent).
    void discreteMoments(long i, double& mean, double& variance, double& s1) const;
};

#endif
