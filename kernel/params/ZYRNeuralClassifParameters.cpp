// ZYRNeuralClassifParameters: reader of the "neural-classification" part.
#include "kernel/params/ZYRNeuralClassifParameters.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/params/zyrParamWords.h"

#include <iostream>

long ZYRNeuralClassifParameters::cvNetworkModel = 2;
double ZYRNeuralClassifParameters::cvAverageClassifError = 0.0;
double ZYRNeuralClassifParameters::cvWorstCaseClassifError = 0.0;
long ZYRNeuralClassifParameters::cvComputeSensitivity = 0;
long ZYRNeuralClassifParameters::cvNormalizeData = 0;
long ZYRNeuralClassifParameters::cvInFraction = 0;
long ZYRNeuralClassifParameters::cvOutFraction = 0;
long ZYRNeuralClassifParameters::cvMaxNbOfPasses = 0;
long ZYRNeuralClassifParameters::cvNbHiddenUnits1 = 0;
long ZYRNeuralClassifParameters::cvNbHiddenUnits2 = 0;
long ZYRNeuralClassifParameters::cvNbHiddenUnits3 = 0;
double ZYRNeuralClassifParameters::cvLearnRate = 0.0;
double ZYRNeuralClassifParameters::cvMomentum = 0.0;
long ZYRNeuralClassifParameters::cvOutlierTreatment = 0;

void ZYRNeuralClassifParameters::readAll(std::istream& in) {
    ZYRClassificationParameters::readParameterFile(in, "neural-classification");
    cvNetworkModel = readChoice("network-model", in, 3, ZYRParamWords::networkModels,
                                ZYRParamWords::networkModelValues);
    if (!ZYRBuffer::checkToken(in, "classif-errors", -2)) {
        throw ParamError(1);
    }
    cvAverageClassifError = readDouble(in, "classif-errors", cvPercentage);
    cvWorstCaseClassifError = readDouble(in, "classif-errors", cvPercentage);
    cvComputeSensitivity = readBoolean("compute-sensitivity", in);
    cvNormalizeData = readBoolean("normalize-data", in);
    cvInFraction = readInteger("in-fraction", in);
    cvOutFraction = readInteger("out-fraction", in);
    cvMaxNbOfPasses = readInteger("max-number-of-passes", in, 0);
    cvNbHiddenUnits1 = readInteger("nb-hidden-units", in, 0, ZYRParamWords::maxHiddenUnits);
    cvNbHiddenUnits2 = readLong(in, "nb-hidden-units", 0, ZYRParamWords::maxHiddenUnits);
    cvNbHiddenUnits3 = readLong(in, "nb-hidden-units", 0, ZYRParamWords::maxHiddenUnits);
    cvLearnRate = readReal("learn-rate", in, ZYRParamWords::learnRates);
    cvMomentum = readReal("momentum", in, ZYRParamWords::momentums);
    cvOutlierTreatment = readChoice("outlier-treatment", in, 4, ZYRParamWords::outlierTreatments,
                                    ZYRParamWords::outlierTreatmentValues);
}

short ZYRNeuralClassifParameters::readParameterFile(long argc, char** argv, const char*) {
    return readEntry(argc, argv, readAll, reinitStaticVars);
}

void ZYRNeuralClassifParameters::show() {
    ZYRClassificationParameters::show();
    std::cout << "Network model:      " << cvNetworkModel << "\n";
    std::cout << "Average classification error:    " << cvAverageClassifError << "\n";
    std::cout << "Worst case classification error: " << cvWorstCaseClassifError << "\n";
    std::cout << "Compute Sensitivity: " << cvComputeSensitivity << "\n";
    std::cout << "NormalizeData: " << cvNormalizeData << "\n";
    std::cout << "In Fraction: " << cvInFraction << "\n";
    std::cout << "Out Fraction: " << cvOutFraction << "\n";
    std::cout << "Maximum number of passes:     " << cvMaxNbOfPasses << "\n";
    std::cout << "Number of hidden units: " << cvNbHiddenUnits1 << " " << cvNbHiddenUnits2 << " "
              << cvNbHiddenUnits3 << "\n";
    std::cout << "Learn rate: " << cvLearnRate << "\n";
    std::cout << "Momentum: " << cvMomentum << "\n";
    std::cout << "OutlierTreatment: " << cvOutlierTreatment << "\n";
    std::cout.flush();
}

void ZYRNeuralClassifParameters::reinitStaticVars() {
    ZYRClassificationParameters::reinitStaticVars();
    cvNetworkModel = 2;
    cvAverageClassifError = 0.0;
    cvWorstCaseClassifError = 0.0;
    cvComputeSensitivity = 0;
    cvNormalizeData = 0;
    cvInFraction = 0;
    cvOutFraction = 0;
    cvMaxNbOfPasses = 0;
    cvNbHiddenUnits1 = 0;
    cvNbHiddenUnits2 = 0;
    cvNbHiddenUnits3 = 0;
    cvLearnRate = 0.0;
    cvMomentum = 0.0;
    cvOutlierTreatment = 0;
}
