// ZYRClusteringParameters: the clustering layer of a parameter file: output
// field names, field weights, limits, outlier treatment and the result of
// the run. The demographic and the neural clustering classes derive from it.
#ifndef ZYR_KERNEL_PARAMS_ZYRCLUSTERINGPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRCLUSTERINGPARAMETERS_H

#include "kernel/params/ZYRClusPredParameters.h"

class ZYRDClusteringResult;

class ZYRClusteringParameters : public ZYRClusPredParameters {
public:
    ZYRClusteringParameters() = delete;

    static char* pcvClusterOutputField;
    static char* pcvScoreField;
    static char* pcvConfidenceField;
    static char* pcvSecondClusterField;
    static char* pcvSecondScoreField;
    // 0 "as-valid-values" ... 3 "as-extreme-values".
    static long cvOutlierTreatment;
    // None when the file gives no field weights.
    static ZYRArray<double>* pcvFieldWeights;
    static char* pcvResultFile;
    // Created for the result file; owned.
    static ZYRDClusteringResult* pcvResult;
    static long cvMaxNumberOfClusters;
    static long cvMaxNumberOfPasses;
    static char* pcvInputResultFile;

    // Reads the layers up to this one; a failure throws ParamError.
    static void readParameterFile(std::istream& in, const char* algorithm);
    static void show();
    static void reinitStaticVars();

private:
    static void createResult();
};

#endif
