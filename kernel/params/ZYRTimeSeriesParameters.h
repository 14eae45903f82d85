// ZYRTimeSeriesParameters: the function part of similar time sequences
// ("time-series"): the sequence, time and value fields, the time format, the
// matching thresholds and the result file. The line after the result file
// replaces the common options text. The stream reader also reads the
// parameters stored with an earlier result.
#ifndef ZYR_KERNEL_PARAMS_ZYRTIMESERIESPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRTIMESERIESPARAMETERS_H

#include "kernel/params/ZYRMiningParameters.h"

class ZYRTimeSeriesParameters : public ZYRMiningParameters {
public:
    ZYRTimeSeriesParameters() = delete;

    static char* pcvSequenceIdField;
    static char* pcvTimeField;
    static char* pcvTimeFormat;
    static char* pcvValueField;
    static double cvWindowSize;
    static long cvGap;
    static double cvEpsilon;
    static double cvMatchingFraction;
    static char* pcvResultFile;

    // Reads the file named by argv[1]; the third argument is not used. 0, or
    // a negative code.
    static short readParameterFile(long argc, char** argv, const char* name);
    // Reads the common part and the function part from an open stream; a
    // non-zero flag reads a header stored with a result (see the common
    // reader). 0, or a negative code.
    static short readParameterFile(std::istream& in, int versionFlag);
    static void show();
    static void reinitStaticVars();

private:
    static void readFunctionPart(std::istream& in);
};

#endif
