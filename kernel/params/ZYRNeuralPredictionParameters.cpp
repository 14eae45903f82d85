// ZYRNeuralPredictionParameters: reader of the "neural-prediction" part.
#include "kernel/params/ZYRNeuralPredictionParameters.h"

#include "kernel/params/zyrParamWords.h"

#include <iostream>

long ZYRNeuralPredictionParameters::cvNetworkModel = 0;
long ZYRNeuralPredictionParameters::cvNbHiddenUnits1 = 0;
long ZYRNeuralPredictionParameters::cvNbHiddenUnits2 = 0;
long ZYRNeuralPredictionParameters::cvNbHiddenUnits3 = 0;
double ZYRNeuralPredictionParameters::cvLearnRate = 0.0;
double ZYRNeuralPredictionParameters::cvMomentum = 0.0;
double ZYRNeuralPredictionParameters::cvMaxErrorRate = 0.0;
double ZYRNeuralPredictionParameters::cvAvgErrorRate = 0.0;
long ZYRNeuralPredictionParameters::cvWindowsSize = 0;
long ZYRNeuralPredictionParameters::cvForecastHorizon = 0;
double ZYRNeuralPredictionParameters::cvDecayFactor = 0.0;
long ZYRNeuralPredictionParameters::cvFeedbackType = 0;
long ZYRNeuralPredictionParameters::cvNormalizeData = 0;
long ZYRNeuralPredictionParameters::cvOutlierTreatment = 0;

void ZYRNeuralPredictionParameters::readAll(std::istream& in) {
    static const char* const feedbackTypes[] = {"no-feedback", "from-1st-hidden-layer",
                                                "from-output-layer"};
    static const long feedbackTypeValues[] = {0, 1, 2};
    ZYRPredictionParameters::readParameterFile(in, "neural-prediction");
    cvNetworkModel = readChoice("network-model", in, 3, ZYRParamWords::networkModels,
                                ZYRParamWords::networkModelValues);
    cvNbHiddenUnits1 = readInteger("nb-hidden-units", in, 0, ZYRParamWords::maxHiddenUnits);
    cvNbHiddenUnits2 = readLong(in, "nb-hidden-units", 0, ZYRParamWords::maxHiddenUnits);
    cvNbHiddenUnits3 = readLong(in, "nb-hidden-units", 0, ZYRParamWords::maxHiddenUnits);
    cvNormalizeData = readBoolean("normalize-data", in);
    cvLearnRate = readReal("learn-rate", in, ZYRParamWords::learnRates);
    cvMomentum = readReal("momentum", in, ZYRParamWords::momentums);
    cvMaxErrorRate = readReal("max-error-rate", in, cvNotNegative);
    cvAvgErrorRate = readReal("avg-error-rate", in, cvNotNegative);
    // A window below 1 record and a horizon below 0 are raised to those
    // by the program; only the records it would hold are bounded here.
    cvWindowsSize = readInteger("windows-size", in, cvMinInteger, ZYRParamWords::maxWindowRecords);
    cvForecastHorizon =
        readInteger("forecast-horizon", in, cvMinInteger, ZYRParamWords::maxWindowRecords);
    cvDecayFactor = readReal("decay-factor", in, cvFraction);
    cvFeedbackType = readChoice("feedback-type", in, 3, feedbackTypes, feedbackTypeValues);
    cvOutlierTreatment = readChoice("outlier-treatment", in, 4, ZYRParamWords::outlierTreatments,
                                    ZYRParamWords::outlierTreatmentValues);
}

short ZYRNeuralPredictionParameters::readParameterFile(long argc, char** argv, const char*) {
    return readEntry(argc, argv, readAll, reinitStaticVars);
}

void ZYRNeuralPredictionParameters::show() {
    ZYRPredictionParameters::show();
    std::cout << "Network model:            " << cvNetworkModel << "\n";
    std::cout << "Number of hidden units:   " << cvNbHiddenUnits1 << " " << cvNbHiddenUnits2 << " "
              << cvNbHiddenUnits3 << "\n";
    std::cout << "Learn rate:               " << cvLearnRate << "\n";
    std::cout << "Momentum:                 " << cvMomentum << "\n";
    std::cout << "Maximum error rate:       " << cvMaxErrorRate << "\n";
    std::cout << "Average error rate:       " << cvAvgErrorRate << "\n";
    std::cout << "Windows size:              " << cvWindowsSize << "\n";
    std::cout << "Forecast horizon:          " << cvForecastHorizon << "\n";
    std::cout << "Decay factor:             " << cvDecayFactor << "\n";
    std::cout << "Feedback type:            " << cvFeedbackType << "\n";
    std::cout << "Normalize data:           " << cvNormalizeData << "\n";
    std::cout << "OutlierTreatment: " << cvOutlierTreatment << "\n";
    std::cout.flush();
}

void ZYRNeuralPredictionParameters::reinitStaticVars() {
    ZYRPredictionParameters::reinitStaticVars();
    cvNetworkModel = 0;
    cvNbHiddenUnits1 = 0;
    cvNbHiddenUnits2 = 0;
    cvNbHiddenUnits3 = 0;
    cvLearnRate = 0.0;
    cvMomentum = 0.0;
    cvMaxErrorRate = 0.0;
    cvAvgErrorRate = 0.0;
    cvWindowsSize = 0;
    cvForecastHorizon = 0;
    cvDecayFactor = 0.0;
    cvFeedbackType = 0;
    cvNormalizeData = 0;
    cvOutlierTreatment = 0;
}
