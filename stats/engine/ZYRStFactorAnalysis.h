// ZYRStFactorAnalysis: method 1 of the statistics program. Training
// extracts (and optionally rotates) factors from the correlation matrix of
// the selected fields, saves the factor-analysis result and writes factor
// scores; application scores new data with a trained result.
#ifndef ZYR_STATS_ENGINE_ZYRSTFACTORANALYSIS_H
#define ZYR_STATS_ENGINE_ZYRSTFACTORANALYSIS_H

#include "kernel/base/ZYRArray.h"
#include "stats/result/ZYRStatTypes.h"

class ZYRDataSourceInput;
class ZYROutputCursor;

class ZYRStFactorAnalysis {
public:
    ZYRStFactorAnalysis() = delete;

    static int ivUseMode;
    static ZYRArray<char*>* pcvSelectedFields;
    static ZYRArray<char*>* pcvAddOutputFields;
    static char* pcvFactorFieldPrefix;
    static char* pcvResultFile;
    static char* pcvTrainingResultFile;
    static ZYR_StDiagonalChange ivDiagonalChange;
    static ZYR_StHowNumberOfFactor ivHowNumberOfFactor;
    static double rvPEV;
    static long ivRetain;
    static ZYR_StFactorRotation ivFactorRotation;
    static int ivFactorStructure;

    static short readParameterFile(long argc, char** argv);
    static void show();
    static short run();
    static short runTrainingMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                 ZYRArray<char*>* selected, ZYRArray<char*>* additional,
                                 ZYR_StDiagonalChange diagonal, ZYR_StHowNumberOfFactor rule,
                                 double pev, long retain, ZYR_StFactorRotation rotation,
                                 int structure, char* resultFile, char* prefix);
    static short runApplicationMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                    ZYRArray<char*>* selected, ZYRArray<char*>* additional,
                                    int structure, char* trainingResultFile, char* prefix);
    // Every member and the kernel's parameters back to their initial values.
    static void reset();
};

#endif
