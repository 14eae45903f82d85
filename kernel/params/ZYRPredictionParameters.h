// ZYRPredictionParameters: the prediction layer of a parameter file: value
// and predicted fields, passes, result files, gain chart and quantiles, on
// top of the layer that clustering and prediction share. The value and the
// neural prediction classes derive from it.
#ifndef ZYR_KERNEL_PARAMS_ZYRPREDICTIONPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRPREDICTIONPARAMETERS_H

#include "kernel/params/ZYRClusPredParameters.h"

class ZYRDPredictionResult;

class ZYRPredictionParameters : public ZYRClusPredParameters {
public:
    ZYRPredictionParameters() = delete;

    static char* pcvValueField;
    // Read in training and test mode only.
    static char* pcvPredictedField;
    static long cvInFraction;
    static long cvOutFraction;
    static long cvMaxNumberOfPasses;
    static char* pcvResultFile;
    static char* pcvInputResultFile;
    static long cvProduceGainChart;
    static long cvComputeQuantiles;
    static char* pcvLowerQuantileField;
    static char* pcvUpperQuantileField;
    // Created for the result file; owned.
    static ZYRDPredictionResult* pcvResult;
    static ZYRArray<double>* pcvQuantileLimits;

    // Reads the layers up to this one; a failure throws ParamError.
    static void readParameterFile(std::istream& in, const char* algorithm);
    // With "-quantiles" in the options text the quantile limits become the
    // numbers of its ";"-separated pieces, the option's own name giving the
    // first, 0. Nothing happens for a null text or one without the option.
    static void checkQuantilePowerOption(const char* options);
    static void show();
    static void reinitStaticVars();

private:
    static void createResult();
};

#endif
