// ZYRRErrorAdministrator: the training and test errors of the records of one
// region, measured from the model's predicted mean: e = p - t. The accuracy,
// split and overtraining decisions of the regions rest on them.
#ifndef ZYR_MINING_RBF_ZYRRERRORADMINISTRATOR_H
#define ZYR_MINING_RBF_ZYRRERRORADMINISTRATOR_H

class ZYRContinuousStatistics;
class ZYRNumericField;

class ZYRRErrorAdministrator {
public:
    ZYRRErrorAdministrator();
    ~ZYRRErrorAdministrator();
    ZYRRErrorAdministrator(const ZYRRErrorAdministrator&) = delete;
    ZYRRErrorAdministrator& operator=(const ZYRRErrorAdministrator&) = delete;

    void updateErrors(double p, double t, int inSample);
    void resetErrors();
    // 0: variance of the test errors; else the training error variance.
    double getErrorVariance(int which) const;
    // Sum of squared test errors and number of test errors.
    double testSquaredErrorSum() const;

    ZYRContinuousStatistics* pivErrorStats = nullptr;
    long ivTrainCount = 0;
    double ivTrainSumE = 0.0;
    double ivTrainSumE2 = 0.0;
    double ivTrainSumRel = 0.0;
    double ivTrainSumRel2 = 0.0;
    double ivTrainSumAbs = 0.0;
    long ivTestCount = 0;
    double ivTestSumAbs = 0.0;
    ZYRNumericField* pivErrorField = nullptr;
    ZYRContinuousStatistics* pivTestTargetStats = nullptr;
};

#endif
