// ZYRDemoClusteringParameters: reader of the "demo-clustering" part.
#include "kernel/params/ZYRDemoClusteringParameters.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDValueMapping.h"

#include <iostream>
#include <limits>

ZYRArray<long>* ZYRDemoClusteringParameters::pcvWeightingFlags = nullptr;
ZYRArray<long>* ZYRDemoClusteringParameters::pcvWidthUnits = nullptr;
ZYRArray<double>* ZYRDemoClusteringParameters::pcvDistanceUnits = nullptr;
ZYRArray<ZYRDValueMapping*>* ZYRDemoClusteringParameters::pcvSimMatrixVmps = nullptr;
ZYRArray<char*>* ZYRDemoClusteringParameters::pcvSimilarityFunctions = nullptr;
double ZYRDemoClusteringParameters::cvAccuracy = 0.0;
double ZYRDemoClusteringParameters::cvSimilarityThreshold = 0.0;
long ZYRDemoClusteringParameters::cvNPara = 0;
long ZYRDemoClusteringParameters::cvNStripe = 0;
long ZYRDemoClusteringParameters::cvNSpan = 0;

void ZYRDemoClusteringParameters::readAll(std::istream& in) {
    ZYRClusteringParameters::readParameterFile(in, "demo-clustering");
    cvAccuracy = readReal("accuracy", in, cvNotNegative);
    cvSimilarityThreshold = readReal("similarity-threshold", in);
    reinit(pcvWeightingFlags);
    pcvWeightingFlags = readArrayOfIntegers("weighting-flags", in);
    reinit(pcvDistanceUnits);
    pcvDistanceUnits = readArrayOfReals("distance-units", in);
    reinit(pcvWidthUnits);
    pcvWidthUnits = readArrayOfIntegers("width-units", in);

    // One line per field after the count's line: empty, or the name of a
    // value mapping of the file.
    long n = readInteger("similarity-matrix-vmps", in, 0);
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    delete pcvSimMatrixVmps;
    pcvSimMatrixVmps =
        new ZYRArray<ZYRDValueMapping*>(nullptr, ZYRArrayIO<long>::initialCapacity(n));
    for (long i = 0; i < n; ++i) {
        char* name = nullptr;
        if (ZYRBuffer::getLine(in, name, 0, 0) != 0) {
            delete[] name;
            throw ParamError(1);
        }
        ZYRDValueMapping* mapping = nullptr;
        if (name[0] != '\0') {
            mapping = ZYRDValueMapping::get(name);
            if (mapping == nullptr) {
                ZYRMsg::exception(-2, 0, 2016, name);
                delete[] name;
                throw ParamError(1);
            }
        }
        delete[] name;
        pcvSimMatrixVmps->addAsLast(mapping);
    }

    reinit(pcvSimilarityFunctions);
    pcvSimilarityFunctions = readArrayOfStrings("similarity-functions", in);
    cvNPara = readOptionalInteger("npara", in, 0, 0);
    cvNStripe = readOptionalInteger("nstripe", in, 0, 0);
    cvNSpan = readOptionalInteger("nspan", in, 0);
}

short ZYRDemoClusteringParameters::readParameterFile(long argc, char** argv, const char*) {
    return readEntry(argc, argv, readAll, reinitStaticVars);
}

void ZYRDemoClusteringParameters::show() {
    ZYRClusteringParameters::show();
    std::cout << "Accuracy:             " << cvAccuracy << "\n";
    std::cout << "Similiarity threhold: " << cvSimilarityThreshold << "\n";
    showParam("Distance Units:       ", pcvDistanceUnits);
    showParam("Weighting flags:      ", pcvWeightingFlags);
    showParam("Width units:          ", pcvWidthUnits);
    std::cout << "Similararity matrix vmp exists:";
    if (pcvSimMatrixVmps != nullptr) {
        for (long i = 0; i < pcvSimMatrixVmps->numberOfElements(); ++i) {
            std::cout << " " << (pcvSimMatrixVmps->get(i) != nullptr ? 1 : 0);
        }
    }
    std::cout << "\n";
    showParam("Similarity functions: ", pcvSimilarityFunctions);
    std::cout << "NPara:                " << cvNPara << "\n";
    std::cout << "NStripe:              " << cvNStripe << "\n";
    std::cout << "NSpan:                " << cvNSpan << "\n";
    std::cout.flush();
}

void ZYRDemoClusteringParameters::reinitStaticVars() {
    ZYRClusteringParameters::reinitStaticVars();
    reinit(pcvWeightingFlags);
    reinit(pcvWidthUnits);
    reinit(pcvDistanceUnits);
    delete pcvSimMatrixVmps;
    pcvSimMatrixVmps = nullptr;
    reinit(pcvSimilarityFunctions);
    cvAccuracy = 0.0;
    cvSimilarityThreshold = 0.0;
    cvNPara = 0;
    cvNStripe = 0;
    cvNSpan = 0;
}
