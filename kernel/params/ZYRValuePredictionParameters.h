// ZYRValuePredictionParameters: the function part of value prediction with
// radial basis functions ("value-prediction") on top of the prediction
// layer, and the entry point of the program.
#ifndef ZYR_KERNEL_PARAMS_ZYRVALUEPREDICTIONPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRVALUEPREDICTIONPARAMETERS_H

#include "kernel/params/ZYRPredictionParameters.h"

class ZYRValuePredictionParameters : public ZYRPredictionParameters {
public:
    ZYRValuePredictionParameters() = delete;

    static char* pcvRegionNbField;
    static long cvMaxNumberOfCenters;
    static long cvMinNumberOfPasses;
    static double cvAccuracy;
    static long cvMinRegionSize;
    static ZYRArray<char*>* pcvPredictedValues;

    // Reads the file named by argv[1]; the third argument is not used. 0, or
    // -2 on any failure.
    static short readParameterFile(long argc, char** argv, const char* name);
    static void show();
    static void reinitStaticVars();

private:
    // The prediction layer, then this part.
    static void readAll(std::istream& in);
};

#endif
