// ZYRStLinearRegression: method 5 of the statistics program. It reads the
// linear-regression part of the parameter file and the algorithm option,
// reports its settings, and runs training (a stepwise polynomial regression
// of one dependent variable, its result file and fitted records) or
// application (predictions from a trained result).
#ifndef ZYR_STATS_ENGINE_ZYRSTLINEARREGRESSION_H
#define ZYR_STATS_ENGINE_ZYRSTLINEARREGRESSION_H

#include "kernel/base/ZYRArray.h"

class ZYRDataSourceInput;
class ZYROutputCursor;

class ZYRStLinearRegression {
public:
    ZYRStLinearRegression() = delete;

    static int ivUseMode;
    static ZYRArray<char*>* pcvOrderedByFields;
    static ZYRArray<char*>* pcvSelectedFields;
    static ZYRArray<char*>* pcvAddOutputFields;
    static char* pcvFittedField;
    static char* pcvResidualField;
    static char* pcvStdResidualField;
    static char* pcvLowerMeanField;
    static char* pcvUpperMeanField;
    static char* pcvLowerIndividualField;
    static char* pcvUpperIndividualField;
    static char* pcvResultFile;
    static char* pcvTrainingResultFile;
    static int ivThruOrigin;
    static double rvCILevel;
    static long ivLagDurbin;
    static double ivSigInLevel;
    static double ivSigOutLevel;
    static long ivDegreeOfPolynom;
    static long ivRegressionType;

    static short readParameterFile(long argc, char** argv);
    static void show();
    static short run();
    static short runTrainingMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                 ZYRArray<char*>* selected, ZYRArray<char*>* additional, long type,
                                 long degree, int throughOrigin, double confidenceLevel, long lag,
                                 double inLevel, double outLevel, char* resultFile, char* fitted,
                                 char* residual, char* stdResidual, char* lowerMean,
                                 char* upperMean, char* lowerIndividual, char* upperIndividual);
    static short runApplicationMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                    ZYRArray<char*>* selected, ZYRArray<char*>* additional,
                                    char* trainingResultFile, char* fitted);
    // The option string's first option; the echo goes to status message 2099.
    static void applyOption(const char* options);
    // Every member and the kernel's parameters back to their initial values.
    static void reset();
};

#endif
