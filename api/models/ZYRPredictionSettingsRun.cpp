// ZYRPredictionSettings: the run preparation (field checks, program,
// result type, call line), the whole kernel parameter file with its common,
// value-prediction and neural function parts, and the texts a run carries
// along.
#include "api/models/ZYRPredictionSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYROFStream.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRModelSettingsSupport.h"
#include "api/results/ZYRResult.h"

#include <exception>
#include <sstream>

using namespace zyrmodels;

namespace {
// These numbers go to assignException together with a severity that decides what happens next. In
// prepareRun, 1954 goes out with severity 1 and the run continues, while the field and type
// refusals use -2 and end it. The tests compare the numbers as literals.
constexpr long cvNoActiveField = 1953;
constexpr long cvNoSupplementaryField = 1954;
constexpr long cvNoOutputField = 1955;
constexpr long cvPredictedFieldMissing = 1957;
constexpr long cvInputResultMissing = 1970;
constexpr long cvTypeZero = 1978;
constexpr long cvUnknownType = 1979;
constexpr long cvNoWord = 1981;
constexpr ZYR_TableType cvDatabaseTable = 2;

// The position in the table is the code, so 2 gives "from-output-layer" and the entries must keep
// their order. A negative code or one above 2 gives nullptr; checkWords turns that into a refusal,
// and writeNeuralPredParameters writes an empty word for it.
const char* feedbackWord(long value) {
    static const char* const words[] = {"no-feedback", "from-1st-hidden-layer",
                                        "from-output-layer"};
    return value >= 0 && value < 3 ? words[value] : nullptr;
}
} // namespace

// Looks up each code the way the writers do and refuses the first one that has no word, with the
// object's name and the number as inserts. The writers report nothing for such a code and write an
// empty word.
short ZYRPredictionSettings::checkWords() const {
    auto refuse = [this](long value) {
        return assignException(pcvException, -2, cvNoWord, ivName, std::to_string(value));
    };
    if (ZYRModelWords::useMode(ivUseMode) == nullptr)
        return refuse(ivUseMode);
    // Model, feedback and outlier codes reach the file only through the neural part, so a value
    // prediction is not refused for codes it does not write.
    if (ivPredictionType == ZYR_NEURAL_PREDICTION) {
        if (ZYRModelWords::networkModel(ivNetworkModel) == nullptr)
            return refuse(ivNetworkModel);
        if (feedbackWord(ivFeedbackType) == nullptr)
            return refuse(ivFeedbackType);
        if (ZYRModelWords::outlierTreatment(ivOutlierTreatment) == nullptr)
            return refuse(ivOutlierTreatment);
    }
    return 0;
}

// Gives at most one ascending sort field, and only to a value prediction that reads a database
// table. In other cases the result is empty, which stands for no sorting and is not an error.
std::vector<ZYRSortSpec> ZYRPredictionSettings::sortOrder() const {
    ZYRData* input = getInputData();
    ZYR_TableType kind = 0;
    // The null test has to stay ahead of getDataTable, and getTableType has to run before kind is
    // compared, because that call fills it in.
    if (ivPredictionType != ZYR_VALUE_PREDICTION || input == nullptr ||
        input->getDataTable().getTableType(kind) < 0 || kind != cvDatabaseTable)
        return {};
    // "-orderby" is a whole word of the options; the word after it names the
    // field, which reaches SQL only as a quoted identifier.
    std::istringstream words(ivOptions.getText());
    // Extraction splits at white space, so "-orderbyA" is a different word and is passed over. The
    // first "-orderby" decides: "-orderby A -orderby B" sorts by A, and an "-orderby" at the end
    // of the text gives no sort.
    for (std::string word; words >> word;) {
        if (word != "-orderby")
            continue;
        std::string field;
        if (words >> field)
            return {ZYRSortSpec(field, 1)};
        return {};
    }
    return {};
}

// Collects the fields the kernel needs, chooses program and result type, has the parameter file
// written and builds the call line from both. A negative return ends the run at that step with the
// reason in pcvException. Outputs set by earlier steps are not taken back, so kernelCall may
// already hold the program name after a failure.
short ZYRPredictionSettings::prepareRun(std::string& kernelCall, std::string& copyCall,
                                        ZYROutputInfoSet& outputInfo, long requested,
                                        long traceLevel, const std::vector<std::string>& callStack,
                                        const std::string& lastMsgFile,
                                        const std::string& statusFile,
                                        const std::string& settingsName, ZYR_MiningClass cls) {
    try {
        // The warning of missing supplementary fields outlasts the writing
        // of the file and is the session's exception after a good run.
        struct Warning {
            // The destructor releases the held warning on an early return or a throw. Only the
            // last step moves it to pcvException, so it cannot cover the error that ended a run.
            ZYRException* ivHeld = nullptr;
            ~Warning() { ZYRException::clear(ivHeld); }
        } warning;
        short rc = startRun(callStack);
        if (rc < 0)
            return rc;

        // With this flag set, the table's fields are not read and ivTableFields stays empty.
        // writeParameters tests the flag too and then writes the lists as they are; filtering
        // against the empty set would drop every name.
        ivUnfiltered = inputWrittenEarlier(outputInfo);
        // Emptied before the branch, so names from an earlier run of the same object do not remain
        // when this run skips reading them.
        ivTableFields.clear();
        if (!ivUnfiltered) {
            if ((rc = startParamFields(ivTableFields)) < 0)
                return rc;
            // Names the table lacks are left out without a message. With active fields A and X
            // over a table of A, B and C the run goes on with A; only an empty remainder is
            // refused.
            const Strings active = inTable(ivActiveFields, ivTableFields);
            if (active.empty())
                return assignException(pcvException, -2, cvNoActiveField);
            addParamFields(active);
            if (!ivSupplementaryFields.empty()) {
                const Strings supplementary = inTable(ivSupplementaryFields, ivTableFields);
                // There is no return here: the warning is kept aside, an empty list is added, and
                // the file later says "supplementary-fields 0".
                if (supplementary.empty())
                    assignException(warning.ivHeld, 1, cvNoSupplementaryField);
                addParamFields(supplementary);
            }
            if (!ivPredictedField.empty()) {
                if (ivTableFields.count(ivPredictedField) == 0)
                    return assignException(pcvException, -2, cvPredictedFieldMissing);
                addParamField(ivPredictedField);
            }
            if (getOutputData() != nullptr) {
                const Strings outputs = inTable(ivOutputFields, ivTableFields);
                if (outputs.empty())
                    return assignException(pcvException, -2, cvNoOutputField);
                addParamFields(outputs);
            }
        }

        // Value prediction trains and tests only serially.
        if (ivPredictionType == ZYR_VALUE_PREDICTION && ivUseMode != ZYR_USE_APPLICATION)
            requested = 0;
        int variant = 0;
        long processes = 0;
        // The variant indexes the three-entry program tables below, so it must come back as 0, 1
        // or 2.
        if ((rc = kernelVariant(requested, variant, processes)) < 0)
            return rc;
        std::string program;
        std::string algorithm;
        ZYR_ResultType resultType = ZYR_NO_RESULT;
        if (ivPredictionType == ZYR_VALUE_PREDICTION) {
            static const char* const programs[] = {"zyrrbf", "zyrrbfp", "zyrrbf"};
            program = programs[variant];
            algorithm = "value-prediction";
            resultType = ZYR_PRE_RESULT;
        } else if (ivPredictionType == ZYR_NEURAL_PREDICTION) {
            static const char* const programs[] = {"zyrnpred", "zyrnpredp", "zyrnpredi"};
            program = programs[variant];
            algorithm = "neural-prediction";
            resultType = ZYR_PRE_NEURAL_RESULT;
        } else if (ivPredictionType == 0) {
            return assignException(pcvException, -2, cvTypeZero, ivName);
        } else {
            return assignException(pcvException, -2, cvUnknownType, ivName);
        }
        // The sum relies on the result types for training and test standing next to each other in
        // the order of the use modes. Training adds 0 and keeps the base type; test turns
        // ZYR_PRE_RESULT into ZYR_PRE_TEST_RESULT. Application leaves the stored type untouched.
        if (ivUseMode != ZYR_USE_APPLICATION)
            ivResult.setResultType(static_cast<ZYR_ResultType>(resultType + ivUseMode));
        // This blank and the one put before the file name give two in a row, as in "zyrrbf  file",
        // and the tests compare the line exactly. If writing the files fails, the caller is left
        // with "zyrrbf " alone.
        kernelCall = program + " ";

        std::string parameterFile;
        rc = writeRunFiles(algorithm, traceLevel, lastMsgFile, statusFile, callStack, settingsName,
                           cls, outputInfo, parameterFile);
        if (rc < 0)
            return rc;
        kernelCall += " " + parameterFile;
        copyCall.clear();
        // Moved only after the files are written. The return code stays that of writeRunFiles, so
        // a caller can get 0 and still find an exception of severity 1.
        if (warning.ivHeld != nullptr)
            ZYRException::move(warning.ivHeld, pcvException);
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

// The common part comes first and the function part follows it. Any type other than value
// prediction takes the neural branch; prepareRun has refused unknown types before it has files
// written.
short ZYRPredictionSettings::writeFunctionParts(ZYROFStream& out, ZYROutputInfoSet& outputInfo) {
    const short written = writeParameters(out, outputInfo);
    if (written < 0)
        return written;
    return ivPredictionType == ZYR_VALUE_PREDICTION ? writeValuePredParameters(out)
                                                    : writeNeuralPredParameters(out);
}

short ZYRPredictionSettings::writeParameters(ZYROFStream& out, ZYROutputInfoSet&) {
    try {
        // Applies the same filter prepareRun used for its field checks, so the lists in the file
        // agree with the fields collected there.
        auto list = [this](const Strings& names) {
            return ivUnfiltered ? names : inTable(names, ivTableFields);
        };
        const char* mode = ZYRModelWords::useMode(ivUseMode);
        out << "use-mode " << (mode != nullptr ? mode : "") << '\n';
        writeList(out, "active-fields", list(ivActiveFields));
        writeList(out, "supplementary-fields", list(ivSupplementaryFields));
        writeList(out, "output-fields", list(ivOutputFields));
        // An optional field that is empty leaves out its whole line; the keyword is not written
        // with an empty value.
        if (!ivValueField.empty())
            out << "value-field " << ivValueField << '\n';
        out << "max-number-of-passes " << ivMaxNbOfPasses << '\n';
        std::string inputFile;
        // The input result is looked up before the result file is prepared, although its line is
        // written after the other. A missing input result thus ends the writing before
        // prepareResultFile is called.
        if (ivUseMode != ZYR_USE_TRAINING)
            if (const short rc = inputResultFile(inputFile, cvInputResultMissing); rc < 0)
                return rc;
        std::string resultFile;
        if (const short rc = prepareResultFile(resultFile); rc < 0)
            return rc;
        out << "result-file " << resultFile << '\n';
        if (ivUseMode != ZYR_USE_TRAINING)
            out << "input-result-file " << inputFile << '\n';
        if (ivUseMode != ZYR_USE_APPLICATION)
            out << "predicted-field " << ivPredictedField << '\n';
        out << "in-fraction " << ivInFraction << '\n';
        out << "out-fraction " << ivOutFraction << '\n';
        out << "produce-gain-chart " << ivProduceGainChart << '\n';
        out << "compute-quantiles " << ivComputeQuantiles << '\n';
        if (!ivLowerQuantileField.empty())
            out << "lower-quantile-field " << ivLowerQuantileField << '\n';
        if (!ivUpperQuantileField.empty())
            out << "upper-quantile-field " << ivUpperQuantileField << '\n';
        // The count and the limits share one line, as in "quantiles 5 0 10 50 90 100". The limits
        // go through real(), since the stream's default six digits would make 10.0000001 and
        // 10.0000002 the same.
        out << "quantiles " << ivQuantileLimits.size();
        for (double limit : ivQuantileLimits)
            out << ' ' << real(limit);
        out << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRPredictionSettings::writeValuePredParameters(ZYROFStream& out) {
    try {
        if (!ivRegionNbField.empty())
            out << "region-nb-field " << ivRegionNbField << '\n';
        out << "max-number-of-centers " << ivMaxNbOfCenters << '\n';
        out << "min-number-of-passes " << ivMinNbOfPasses << '\n';
        out << "min-region-size " << ivMinRegionSize << '\n';
        out << "accuracy " << real(ivAccuracy) << '\n';
        out << "predicted-values " << ivPredictedValues.size() << '\n';
        // One value per line after the count, in the order of the set: c, a, b come out as a, b,
        // c. Delimiters are removed only for the kernel; saveValues writes the values with them.
        for (const std::string& value : ivPredictedValues)
            out << ZYRAtomicSelection::removeStringDelimiters(value) << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRPredictionSettings::writeNeuralPredParameters(ZYROFStream& out) {
    try {
        const char* model = ZYRModelWords::networkModel(ivNetworkModel);
        const char* feedback = feedbackWord(ivFeedbackType);
        const char* outliers = ZYRModelWords::outlierTreatment(ivOutlierTreatment);
        out << "network-model " << (model != nullptr ? model : "") << '\n';
        // All three counts are written even when they are zero, so the position in the line tells
        // the layer.
        out << "nb-hidden-units " << ivNbHiddenUnits1 << ' ' << ivNbHiddenUnits2 << ' '
            << ivNbHiddenUnits3 << '\n';
        out << "normalize-data " << ivNormalizeData << '\n';
        out << "learn-rate " << real(ivLearnRate) << '\n';
        out << "momentum " << real(ivMomentum) << '\n';
        out << "max-error-rate " << real(ivMaxErrorRate) << '\n';
        out << "avg-error-rate " << real(ivAvgErrorRate) << '\n';
        out << "windows-size " << ivWindowsSize << '\n';
        out << "forecast-horizon " << ivForecastHorizon << '\n';
        out << "decay-factor " << real(ivDecayFactor) << '\n';
        out << "feedback-type " << (feedback != nullptr ? feedback : "") << '\n';
        out << "outlier-treatment " << (outliers != nullptr ? outliers : "") << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}
