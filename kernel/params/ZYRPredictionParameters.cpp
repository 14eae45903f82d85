// ZYRPredictionParameters: reader of the prediction layer.
#include "kernel/params/ZYRPredictionParameters.h"

#include "kernel/base/ZYRStringUtil.h"
#include "kernel/results/ZYRDPredictionResult.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

// Holds the prediction settings as class-level state and fills them from a stream in the fixed
// order of the file's keywords. readParameterFile runs the shared layer first, creates the result
// object once the result file is known, and lets the options text override the quantile limits at
// the end. A read failure throws ParamError and leaves in place what was read before it;
// reinitStaticVars clears that state.
char* ZYRPredictionParameters::pcvValueField = nullptr;
char* ZYRPredictionParameters::pcvPredictedField = nullptr;
long ZYRPredictionParameters::cvInFraction = 0;
long ZYRPredictionParameters::cvOutFraction = 0;
long ZYRPredictionParameters::cvMaxNumberOfPasses = 0;
char* ZYRPredictionParameters::pcvResultFile = nullptr;
char* ZYRPredictionParameters::pcvInputResultFile = nullptr;
long ZYRPredictionParameters::cvProduceGainChart = 0;
long ZYRPredictionParameters::cvComputeQuantiles = 0;
char* ZYRPredictionParameters::pcvLowerQuantileField = nullptr;
char* ZYRPredictionParameters::pcvUpperQuantileField = nullptr;
ZYRDPredictionResult* ZYRPredictionParameters::pcvResult = nullptr;
ZYRArray<double>* ZYRPredictionParameters::pcvQuantileLimits = nullptr;

// Uses the settings name, the result file and the result type, so these must have been read before
// the call. A result from an earlier read is freed first.
void ZYRPredictionParameters::createResult() {
    delete pcvResult;
    // Without the null, a constructor that throws would leave pcvResult pointing at the freed
    // object, and the next delete would free it again.
    pcvResult = nullptr;
    short rc = 0;
    pcvResult = new ZYRDPredictionResult(rc, pcvSettingsName, pcvResultFile, ZYR_USE_TRAINING);
    // The constructor reports failure through rc. The failed object stays in pcvResult and is
    // freed by the next createResult or by reinitStaticVars.
    if (rc < 0) {
        throw ParamError(1);
    }
    pcvResult->setResultType(static_cast<ZYR_ResultType>(cvResultType));
}

// The calls must keep the order in which the keywords stand in the file, because the stream is
// read once from front to back.
void ZYRPredictionParameters::readParameterFile(std::istream& in, const char* algorithm) {
    ZYRClusPredParameters::readParameterFile(in, algorithm);
    assign(pcvValueField, readOptionalString("value-field", in, 1));
    cvMaxNumberOfPasses = readInteger("max-number-of-passes", in, 0);
    assign(pcvResultFile, readString("result-file", in, 1));
    createResult();
    assign(pcvInputResultFile, readOptionalString("input-result-file", in, 1));
    // Cleared outside the condition, so that application mode does not keep the field name of an
    // earlier training run.
    reinit(pcvPredictedField);
    if (cvUseMode != ZYR_USE_APPLICATION) {
        pcvPredictedField = readString("predicted-field", in, 1);
        pcvStatisticsFields->addAsLast(pcvPredictedField);
    }
    // The predicted field may already stand among the statistics fields of the shared layer, so
    // duplicates are removed after it is added.
    removeDublicateStrings(pcvStatisticsFields);
    cvInFraction = readInteger("in-fraction", in);
    cvOutFraction = readInteger("out-fraction", in);
    cvProduceGainChart = readBoolean("produce-gain-chart", in);
    cvComputeQuantiles = readBoolean("compute-quantiles", in);
    assign(pcvLowerQuantileField, readOptionalString("lower-quantile-field", in, 1));
    assign(pcvUpperQuantileField, readOptionalString("upper-quantile-field", in, 1));
    reinit(pcvQuantileLimits);
    pcvQuantileLimits = readArrayOfReals("quantiles", in);
    // Must come after the "quantiles" keyword, since limits in the options text replace those just
    // read.
    checkQuantilePowerOption(pcvOptions);
}

// Takes everything from the first "-quantiles" to the end of the text and splits it at semicolons:
// "-quantiles;0.1;0.5" gives the limits 0, 0.1 and 0.5. A number counts only after a semicolon,
// because the first piece starts with the option's name and yields 0.
void ZYRPredictionParameters::checkQuantilePowerOption(const char* options) {
    const char* from = options != nullptr ? std::strstr(options, "-quantiles") : nullptr;
    if (from == nullptr) {
        return;
    }
    if (pcvQuantileLimits == nullptr) {
        pcvQuantileLimits = new ZYRArray<double>(0.0, 2);
    }
    pcvQuantileLimits->removeAll();
    std::string rest(from);
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type end = rest.find(';', start);
        // In "-quantiles;0.5" the semicolon is at 10, so the first piece has 10 characters and the
        // next starts at 11. The last piece has no semicolon and runs to the end; a trailing
        // semicolon adds one more entry from an empty piece.
        std::string piece = rest.substr(start, end == std::string::npos ? end : end - start);
        pcvQuantileLimits->addAsLast(zyrLeadingReal(piece.c_str()));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

void ZYRPredictionParameters::show() {
    ZYRClusPredParameters::show();
    std::cout << "Value field:      " << text(pcvValueField) << "\n";
    std::cout << "Maximum number of passes: " << cvMaxNumberOfPasses << "\n";
    std::cout << "Result File:        " << text(pcvResultFile) << "\n";
    std::cout << "Input Result File:  " << text(pcvInputResultFile) << "\n";
    std::cout << "Predicted field:          " << text(pcvPredictedField) << "\n";
    std::cout << "In Fraction:              " << cvInFraction << "\n";
    std::cout << "Out Fraction:             " << cvOutFraction << "\n";
    std::cout << "Produce gain chart:       " << cvProduceGainChart << "\n";
    std::cout << "ComputeQuantiles:          " << cvComputeQuantiles << "\n";
    std::cout << "Upper quantile field:      " << text(pcvUpperQuantileField) << "\n";
    std::cout << "Lower quantile field:      " << text(pcvLowerQuantileField) << "\n";
    showParam("Quantiles: ", pcvQuantileLimits);
}

// Resets the shared layer, then this one. pcvResult must become null after the delete, because
// createResult deletes it again on the next read.
void ZYRPredictionParameters::reinitStaticVars() {
    ZYRClusPredParameters::reinitStaticVars();
    reinit(pcvValueField);
    reinit(pcvPredictedField);
    cvInFraction = 0;
    cvOutFraction = 0;
    cvMaxNumberOfPasses = 0;
    reinit(pcvResultFile);
    reinit(pcvInputResultFile);
    cvProduceGainChart = 0;
    cvComputeQuantiles = 0;
    reinit(pcvLowerQuantileField);
    reinit(pcvUpperQuantileField);
    delete pcvResult;
    pcvResult = nullptr;
    reinit(pcvQuantileLimits);
}
