// ZYRDemoClusteringParameters: the function part of demographic clustering
// ("demo-clustering") on top of the clustering layer, and the entry point of
// the demographic clustering program.
#ifndef ZYR_KERNEL_PARAMS_ZYRDEMOCLUSTERINGPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRDEMOCLUSTERINGPARAMETERS_H

#include "kernel/params/ZYRClusteringParameters.h"

class ZYRDValueMapping;

class ZYRDemoClusteringParameters : public ZYRClusteringParameters {
public:
    ZYRDemoClusteringParameters() = delete;

    static ZYRArray<long>* pcvWeightingFlags;
    static ZYRArray<long>* pcvWidthUnits;
    static ZYRArray<double>* pcvDistanceUnits;
    // Per field the value mapping of its similarity matrix, or none; the
    // mappings belong to the value-mapping registry.
    static ZYRArray<ZYRDValueMapping*>* pcvSimMatrixVmps;
    static ZYRArray<char*>* pcvSimilarityFunctions;
    static double cvAccuracy;
    static double cvSimilarityThreshold;
    static long cvNPara;
    static long cvNStripe;
    static long cvNSpan;

    // Reads the file named by argv[1]; the third argument is not used. 0, or
    // -2 on any failure.
    static short readParameterFile(long argc, char** argv, const char* name);
    static void show();
    static void reinitStaticVars();

private:
    // The clustering layer, then this part.
    static void readAll(std::istream& in);
};

#endif
