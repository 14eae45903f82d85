// ZYRNeuralClusteringParameters: the function part of neural clustering
// ("neural-clustering") on top of the clustering layer, and the entry point
// of the neural clustering program.
#ifndef ZYR_KERNEL_PARAMS_ZYRNEURALCLUSTERINGPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRNEURALCLUSTERINGPARAMETERS_H

#include "kernel/params/ZYRClusteringParameters.h"

class ZYRNeuralClusteringParameters : public ZYRClusteringParameters {
public:
    ZYRNeuralClusteringParameters() = delete;

    // 0 "default-model", 1 "kohonen-map", 2 "back-propagation".
    static long cvNetworkModel;
    // 0 before any reading, 1 after a reset.
    static long cvNormalizeData;
    static long cvNbOfNetworkRows;
    static long cvNbOfNetworkColumns;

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
