// ZYRDescQuantSampleParameters: the function part of the descriptive
// statistics, quantiles, extreme values and sampling ("desc-quant-sample"),
// held in class-level members for the program, and the result object of the
// run.
#ifndef ZYR_KERNEL_PARAMS_ZYRDESCQUANTSAMPLEPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRDESCQUANTSAMPLEPARAMETERS_H

#include "kernel/params/ZYRMiningParameters.h"

class ZYRDDescrStatsQuantResult;

class ZYRDescQuantSampleParameters : public ZYRMiningParameters {
public:
    ZYRDescQuantSampleParameters() = delete;

    static ZYRArray<char*>* pcvStatsFields;
    static char* pcvBivarStatField;
    static long cvComputeFTest;
    static ZYRArray<char*>* pcvQuantileFields;
    static ZYRArray<double>* pcvQuantileLimits;
    static long cvNbExtremeValues;
    static ZYRArray<char*>* pcvOutputFields;
    static ZYRArray<char*>* pcvSampleFields;
    static long cvSampleSize;
    // 0 "no-sampling" ... 12 "explore-sample".
    static long cvSampleType;
    static long cvComplementOfSample;
    static char* pcvResultFile;
    // Created for the result file; owned.
    static ZYRDDescrStatsQuantResult* pcvResult;

    // Reads the file named by argv[1]; the third argument is not used. 0, or
    // the common part's negative code, or -2.
    static short readParameterFile(long argc, char** argv, const char* name);
    static void show();
    static void reinitStaticVars();

private:
    static void readFunctionPart(std::istream& in);
    static void createResult();
};

#endif
