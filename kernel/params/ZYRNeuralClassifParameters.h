// ZYRNeuralClassifParameters: the function part of neural classification
// ("neural-classification") on top of the classification layer, and the
// entry point of the neural classification program.
#ifndef ZYR_KERNEL_PARAMS_ZYRNEURALCLASSIFPARAMETERS_H
#define ZYR_KERNEL_PARAMS_ZYRNEURALCLASSIFPARAMETERS_H

#include "kernel/params/ZYRClassificationParameters.h"

class ZYRNeuralClassifParameters : public ZYRClassificationParameters {
public:
    ZYRNeuralClassifParameters() = delete;

    // 0 "default-model", 1 "kohonen-map", 2 "back-propagation".
    static long cvNetworkModel;
    static double cvAverageClassifError;
    static double cvWorstCaseClassifError;
    static long cvComputeSensitivity;
    static long cvNormalizeData;
    static long cvInFraction;
    static long cvOutFraction;
    static long cvMaxNbOfPasses;
    static long cvNbHiddenUnits1;
    static long cvNbHiddenUnits2;
    static long cvNbHiddenUnits3;
    static double cvLearnRate;
    static double cvMomentum;
    // 0 "as-valid-values" ... 3 "as-extreme-values".
    static long cvOutlierTreatment;

    // Reads the file named by argv[1]; the third argument is not used. 0, or
    // -2 on any failure.
    static short readParameterFile(long argc, char** argv, const char* name);
    static void show();
    static void reinitStaticVars();

private:
    // The classification layer, then this part.
    static void readAll(std::istream& in);
};

#endif
