// ZYRStPrinComAnalysis: method 2 of the statistics program, principal
// component analysis of the correlation or the covariance matrix of the
// selected fields, with the component scores of every input record.
#ifndef ZYR_STATS_ENGINE_ZYRSTPRINCOMANALYSIS_H
#define ZYR_STATS_ENGINE_ZYRSTPRINCOMANALYSIS_H

#include "kernel/base/ZYRArray.h"
#include "stats/result/ZYRStatTypes.h"

class ZYRDataSourceInput;
class ZYROutputCursor;

class ZYRStPrinComAnalysis {
public:
    ZYRStPrinComAnalysis() = delete;

    static ZYRArray<char*>* pcvSelectedFields;
    static ZYRArray<char*>* pcvAddOutputFields;
    static char* pcvPrincipalFieldPrefix;
    static char* pcvResultFile;
    static ZYR_StPrinComFrom ivPrinComFrom;

    static short readParameterFile(long argc, char** argv);
    static void show();
    static short run();
    static short runTrainingMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                 ZYRArray<char*>* selected, ZYRArray<char*>* additional,
                                 ZYR_StPrinComFrom from, char* resultFile, char* prefix);
    // Every member and the kernel's parameters back to their initial values.
    static void reset();
};

#endif
