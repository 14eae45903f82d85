// ZYRNeuralClusteringParameters: reader of the "neural-clustering" part.
#include "kernel/params/ZYRNeuralClusteringParameters.h"

#include "kernel/params/zyrParamWords.h"

#include <iostream>

long ZYRNeuralClusteringParameters::cvNetworkModel = 2;
long ZYRNeuralClusteringParameters::cvNormalizeData = 0;
long ZYRNeuralClusteringParameters::cvNbOfNetworkRows = 0;
long ZYRNeuralClusteringParameters::cvNbOfNetworkColumns = 0;

void ZYRNeuralClusteringParameters::readAll(std::istream& in) {
    ZYRClusteringParameters::readParameterFile(in, "neural-clustering");
    cvNormalizeData = readBoolean("normalize-data", in);
    cvNetworkModel = readChoice("network-model", in, 3, ZYRParamWords::networkModels,
                                ZYRParamWords::networkModelValues);
    cvNbOfNetworkRows = readInteger("nb-network-rows", in, 0, ZYRParamWords::maxMapSide);
    cvNbOfNetworkColumns = readInteger("nb-network-columns", in, 0, ZYRParamWords::maxMapSide);
}

short ZYRNeuralClusteringParameters::readParameterFile(long argc, char** argv, const char*) {
    return readEntry(argc, argv, readAll, reinitStaticVars);
}

void ZYRNeuralClusteringParameters::show() {
    ZYRClusteringParameters::show();
    std::cout << "Normalize data:            " << cvNormalizeData << "\n";
    std::cout << "Network model:             " << cvNetworkModel << "\n";
    std::cout << "Number of network rows:    " << cvNbOfNetworkRows << "\n";
    std::cout << "Number of network columns: " << cvNbOfNetworkColumns << "\n";
    std::cout.flush();
}

void ZYRNeuralClusteringParameters::reinitStaticVars() {
    ZYRClusteringParameters::reinitStaticVars();
    cvNetworkModel = 2;
    cvNormalizeData = 1;
    cvNbOfNetworkRows = 0;
    cvNbOfNetworkColumns = 0;
}
