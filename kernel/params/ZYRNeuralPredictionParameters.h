// ZYRNeuralPredictionParameters: the function part of neural prediction
// ("neural-prediction") on top of the prediction layer, and the entry point
// of the neural prediction program.
#ifndef ZYR_KERNEL_PARAMS_ZYRNEURALPREDICTIONPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRNEURALPREDICTIONPARAMETERS_H

#include "kernel/params/ZYRPredictionParameters.h"

class ZYRNeuralPredictionParameters : public ZYRPredictionParameters {
public:
    ZYRNeuralPredictionParameters() = delete;

    // 0 "default-model", 1 "kohonen-map", 2 "back-propagation".
    static long cvNetworkModel;
    static long cvNbHiddenUnits1;
    static long cvNbHiddenUnits2;
    static long cvNbHiddenUnits3;
    static double cvLearnRate;
    static double cvMomentum;
    static double cvMaxErrorRate;
    static double cvAvgErrorRate;
    static long cvWindowsSize;
    static long cvForecastHorizon;
    static double cvDecayFactor;
    // 0 "no-feedback", 1 "from-1st-hidden-layer", 2 "from-output-layer".
    static long cvFeedbackType;
    static long cvNormalizeData;
    // 0 "as-valid-values" ... 3 "as-extreme-values".
    static long cvOutlierTreatment;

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
