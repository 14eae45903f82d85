// ZYRValuePredictionParameters: reader of the "value-prediction" part.
#include "kernel/params/ZYRValuePredictionParameters.h"

#include <iostream>

// Adds the value-prediction settings to the prediction layer, all as class-level state. readAll
// runs that layer and then reads its own keywords in file order, while readEntry handles the file
// from the program arguments. Resetting goes through the same chain, so one call here also frees
// the prediction result.
char* ZYRValuePredictionParameters::pcvRegionNbField = nullptr;
long ZYRValuePredictionParameters::cvMaxNumberOfCenters = 0;
long ZYRValuePredictionParameters::cvMinNumberOfPasses = 0;
double ZYRValuePredictionParameters::cvAccuracy = 0.0;
long ZYRValuePredictionParameters::cvMinRegionSize = 0;
ZYRArray<char*>* ZYRValuePredictionParameters::pcvPredictedValues = nullptr;

void ZYRValuePredictionParameters::readAll(std::istream& in) {
    ZYRPredictionParameters::readParameterFile(in, "value-prediction");
    assign(pcvRegionNbField, readOptionalString("region-nb-field", in, 1));
    cvMaxNumberOfCenters = readInteger("max-number-of-centers", in, 0);
    // Without a third argument readInteger takes the whole 32-bit range, negative numbers
    // included.
    cvMinNumberOfPasses = readInteger("min-number-of-passes", in);
    cvMinRegionSize = readInteger("min-region-size", in);
    cvAccuracy = readReal("accuracy", in, cvNotNegative);
    // Frees the list of an earlier read before the pointer is overwritten.
    reinit(pcvPredictedValues);
    pcvPredictedValues = readArrayOfStrings("predicted-values", in);
}

// Hands over the reader and reset of this class; giving the base reset instead would leave the
// fields of this layer filled.
short ZYRValuePredictionParameters::readParameterFile(long argc, char** argv, const char*) {
    return readEntry(argc, argv, readAll, reinitStaticVars);
}

void ZYRValuePredictionParameters::show() {
    ZYRPredictionParameters::show();
    std::cout << "Region number field:      " << text(pcvRegionNbField) << "\n";
    std::cout << "Minimum number of passes: " << cvMinNumberOfPasses << "\n";
    std::cout << "Maximum number of centers: " << cvMaxNumberOfCenters << "\n";
    std::cout << "Accuracy:                  " << cvAccuracy << "\n";
    std::cout << "Minimum region size:       " << cvMinRegionSize << "\n";
    std::cout.flush();
}

// A field added to this class must also be reset here, or its value carries over into the next
// read in the same process.
void ZYRValuePredictionParameters::reinitStaticVars() {
    ZYRPredictionParameters::reinitStaticVars();
    reinit(pcvRegionNbField);
    cvMaxNumberOfCenters = 0;
    cvMinNumberOfPasses = 0;
    cvAccuracy = 0.0;
    cvMinRegionSize = 0;
    reinit(pcvPredictedValues);
}
