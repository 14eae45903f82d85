// ZYRRRegion: one region of the volume decomposition and the seat of one
// radial basis function: its geometry, record statistics and errors, its
// number, list position, weight and flags, the combination of its
// statistics into centre and variances, and the split, overtraining and
// error-report operations.
#ifndef ZYR_MINING_RBF_ZYRRREGION_H
#define ZYR_MINING_RBF_ZYRRREGION_H

#include "mining/rbf/ZYRRDivisibleObject.h"
#include "mining/rbf/ZYRRErrorAdministrator.h"
#include "mining/rbf/ZYRRStatisticsBearer.h"

// Basis-function value for a normalised squared distance d and effective
// dimension k; 0.0 for k not above 0 and for exponents below -307.
double gaussian(double d, long k);

class ZYRDPredictionResult;

class ZYRRRegion : public ZYRRDivisibleObject,
                   public ZYRRStatisticsBearer,
                   public ZYRRErrorAdministrator {
public:
    ZYRRRegion(long number, long position);
    ZYRRRegion(ZYRRRegion* parent, long number, long position);
    // Half `child` of the parent; rc as for the halving geometry.
    ZYRRRegion(short& rc, ZYRRRegion* parent, long child, long number, long position);
    ~ZYRRRegion();

    long getRegionNumber() const { return ivRegionNumber; }
    double rbf(double* distance) const;
    void combineSums();
    int toBeSplit(double v) const;
    int isOvertrained(double T) const;
    void printErrors(double v) const;
    // Stores the region in the result: parent -1 for the root, -4 for a
    // quantile band from lower to upper percent. 0 or the kernel's code.
    short printOneRegion(ZYRDPredictionResult* result, int isLeaf, long parentNumber, double v,
                         long lower, long upper) const;

    long ivRegionNumber;
    long ivListPosition;
    double ivWeight = 0.0;
    long ivCollecting = 1;
    long ivConstant = 0;

private:
    // The a and b terms of the overtraining test with scale v.
    void overtrainingTerms(double v, double& a, double& b) const;
};

#endif
