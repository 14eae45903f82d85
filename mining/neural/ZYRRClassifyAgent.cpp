// ZYRRClassifyAgent: parameters, training (single network, architecture
// search, fine training with a best-network file), test and application
// set-up and the final pass of the neural classification.
#include "mining/neural/ZYRRClassifyAgent.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/params/ZYRNeuralClassifParameters.h"
#include "kernel/results/ZYRDClassificationResult.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/neural/KQRTaskExchange.h"
#include "mining/neural/ZYRRNeuralText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

using zyrr::num;

namespace {

constexpr ZYR_Component kKernel = 2;
constexpr long kTraceMsg = 4401;

void trace(const std::string& text) {
    ZYRMsg::trace(kKernel, 1, kTraceMsg, text.c_str());
}

short agreed(short rc) {
    return ZYRDMPI::agreeStatus(rc);
}

bool isCategoricalType(ZYR_FieldType t) {
    return t == 0 || t == 5;
}

// The next word behind position at: white space skipped, then the run up
// to the next white space or the end.
std::string nextWord(const std::string& text, std::string::size_type& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    const std::string::size_type from = at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    return text.substr(from, at - from);
}

// A number in the C form that fills the whole text.
bool parseReal(const std::string& text, double& value) {
    if (text.empty()) {
        return false;
    }
    std::istringstream is(text);
    is.imbue(std::locale::classic());
    is >> value;
    return !is.fail() && is.peek() == std::char_traits<char>::eof();
}

// The network's percentages, kept with every saved copy of it: a restore
// sets them to 0.
struct Percentages {
    double correct = 0, incorrect = 0, unknown = 0;
    void take(const BackPropNetwork& n) {
        correct = n.PercentCorrect.value;
        incorrect = n.PercentIncorrect.value;
        unknown = n.PercentUnknown.value;
    }
    void give(BackPropNetwork& n) const {
        n.PercentCorrect.value = correct;
        n.PercentIncorrect.value = incorrect;
        n.PercentUnknown.value = unknown;
    }
};

} // namespace

int ZYRRClassifyAgent::WithTerminationDetection = 1;

ZYRRClassifyAgent::ZYRRClassifyAgent(const char* name) : ZYRRAgent(name) {}

ZYRRClassifyAgent::~ZYRRClassifyAgent() = default;

short ZYRRClassifyAgent::initParameters(int argc, char** argv) {
    const short read = ZYRNeuralClassifParameters::readParameterFile(argc, argv, "");
    if (read < 0) {
        return read;
    }
    using P = ZYRNeuralClassifParameters;
    ivUseMode = ZYRClassificationParameters::cvUseMode;
    if (checkUseMode() < 0) {
        return -2;
    }
    ivNetworkModel = P::cvNetworkModel;
    ivHidden1 = P::cvNbHiddenUnits1;
    ivHidden2 = P::cvNbHiddenUnits2;
    ivHidden3 = P::cvNbHiddenUnits3;
    ivArchitectureSearch = 0;
    if (ivHidden1 == 0 && ivHidden2 == 0 && ivHidden3 == 1) {
        ivArchitectureSearch = 1;
    } else {
        if (ivHidden2 == 0) {
            ivHidden2 = ivHidden3;
            ivHidden3 = 0;
        }
        if (ivHidden1 == 0) {
            ivHidden1 = ivHidden2;
            ivHidden2 = ivHidden3;
            ivHidden3 = 0;
        } else if (ivHidden2 == 0) {
            ivHidden2 = ivHidden3;
            ivHidden3 = 0;
        }
    }
    ivLearnRate = P::cvLearnRate;
    ivMomentum = P::cvMomentum;
    ivAdaptiveLearning = ivLearnRate == 0.0 ? 1 : 0;
    ivAccuracy = P::cvAverageClassifError < 0.0 ? 80.0 : P::cvAverageClassifError;
    ivErrorLimit = P::cvWorstCaseClassifError < 0.0 ? 20.0 : P::cvWorstCaseClassifError;
    ivNormalizeData = P::cvNormalizeData != 0 ? 1 : 0;
    ivInFraction = P::cvInFraction;
    ivOutFraction = P::cvOutFraction;
    if (!(ivInFraction > 0 && ivOutFraction > 0)) {
        ZYRMsg::exception(1, kKernel, 4412);
        ivInFraction = 4;
        ivOutFraction = 1;
    }
    ivMaxPasses = P::cvMaxNbOfPasses == 0 ? 500 : P::cvMaxNbOfPasses;
    ivTraceLevel = ZYRMiningParameters::pcvTraceLevel;
    ivWorkDirectory = ZYRMiningParameters::pcvWorkingDirectory != nullptr
                          ? ZYRMiningParameters::pcvWorkingDirectory
                          : "";
    ivOutlierTreatment = P::cvOutlierTreatment;
    ivOptions = ZYRMiningParameters::pcvOptions != nullptr ? ZYRMiningParameters::pcvOptions : "";
    optionalOutlierTreatment(ZYRMiningParameters::pcvOptions);
    ivRecsPerUpdate = 0;
    ivSortSensitivities = 0;
    if (!ivOptions.empty()) {
        if (ivOptions.find("-allPasses") != std::string::npos) {
            WithTerminationDetection = 0;
        }
        if (ivOptions.find("-sortSensitivity") != std::string::npos) {
            ivSortSensitivities = 1;
        }
        const long n = std::strtol(ivOptions.c_str(), nullptr, 10);
        if (n > 0) {
            ivRecsPerUpdate = n;
        }
        std::string::size_type at = ivOptions.find("-errorWeight");
        if (at != std::string::npos) {
            at += std::strlen("-errorWeight");
            const std::string cls = nextWord(ivOptions, at);
            const std::string weight = nextWord(ivOptions, at);
            double w = 0;
            if (!parseReal(weight, w) || w < 0.0) {
                ZYRMsg::exception(-2, kKernel, 4443, weight.c_str());
                return -2;
            }
            ivErrorWeight = w;
            ivErrorWeightClass = cls;
        }
    }
    ivFeedbackType = 0;
    ivComputeSensitivity = ivUseMode == 0 ? 1 : 0;
    trace("Parms -- UseMode: " + std::to_string(ivUseMode) + " Accuracy: " + num(ivAccuracy) +
          " Error Limit: " + num(ivErrorLimit) + " Normalize: " + std::to_string(ivNormalizeData) +
          " ModelType: " + std::to_string(ivNetworkModel));
    pivDataSourceInput = ZYRMiningParameters::pcvDataSourceInput;
    pivInputFieldNames = ZYRClassificationParameters::pcvInputFields;
    pivOutputFieldNames = ZYRClassificationParameters::pcvOutputFields;
    pivClassField = nullptr;
    if (ivUseMode == 2) {
        return 0;
    }
    const char* name = ZYRClassificationParameters::pcvClassField;
    ZYRField* f = nullptr;
    if (pivDataSourceInput == nullptr || name == nullptr ||
        !pivDataSourceInput->getField(name, f) || f == nullptr) {
        ZYRMsg::exception(-2, kKernel, 4447, name != nullptr ? name : "");
        return -2;
    }
    pivClassField = f;
    return 0;
}

void ZYRRClassifyAgent::linkInput(BackPropNetwork& net) {
    net.InputBufferLink.linkTo(pivImport->OutputBuffer.values, pivImport->OutputBuffer.size);
}

short ZYRRClassifyAgent::train() {
    pivImport = new ZYRRImport("Import");
    if (!ivWorkDirectory.empty()) {
        trace(" Using LookasideBuffer in working directory: " + ivWorkDirectory);
    }
    ivObjects.add(pivImport);
    ZYRMsg::writeStatus(4420, 0, 0.0, 4425, -1.0, 4420);
    pivImport->setInClassifier();
    const long records = ZYRRAgent__computeStatistics(pivDataSourceInput, nullptr);
    if (records < 0) {
        return 2;
    }
    ivRecordCount = records;
    if (pivClassField->getFieldType() == 1) {
        ZYRMsg::exception(-2, kKernel, 4440);
        return -2;
    }
    pivActiveContinuous.reset(pivDataSourceInput->getContinuousFields(*pivInputFieldNames));
    pivActiveDiscrete.reset(pivDataSourceInput->getDiscreteFields(*pivInputFieldNames));
    pivAllInputs.reset(concatContDiscr(pivActiveContinuous.get(), pivActiveDiscrete.get()));
    setInputOutputFields(pivAllInputs.get(), ivNormalizeData, pivClassField, 0);
    pivImport->setSourceFields(pivAllInputs.get(), ivNormalizeData, pivClassField);
    // Every negative open result fails training, not only -2.
    if (agreed(openDataInput() < 0 ? -1 : 0) < 0) {
        return 1;
    }
    ivNumInputs = pivImport->getInputSize();
    ivNumOutputs = pivImport->getOutputSize();
    std::int64_t R = KQRTaskExchange::sum(static_cast<std::int64_t>(records));
    const std::int64_t V = pivClassField->getDiscreteStatistics() != nullptr
                               ? pivClassField->getDiscreteStatistics()->getSumOfFrequencies()
                               : 0;
    const double a = static_cast<double>(ivInFraction);
    const double b = static_cast<double>(ivOutFraction);
    const std::int64_t T = static_cast<std::int64_t>(static_cast<double>(R) * (a / (a + b)));
    const std::int64_t E = R - T;
    trace(std::to_string(R) + "-> Num Training recs = " + std::to_string(T) +
          "  Num Test recs = " + std::to_string(E));
    if (T < ivInFraction || E < ivOutFraction) {
        const std::string t = std::to_string(T), e = std::to_string(E);
        ZYRMsg::exception(-2, kKernel, 4411, t.c_str(), e.c_str());
        return -2;
    }
    if (static_cast<float>(V) / static_cast<float>(R) < 0.01) {
        ZYRMsg::exception(-2, kKernel, 4449);
        return -2;
    }
    ivMaxArchEpochs = std::clamp<std::int64_t>(100000 / T, 1, 50);
    ivMaxTrainEpochs = ivMaxPasses;
    trace("Max arch epochs = " + std::to_string(ivMaxArchEpochs) +
          " Max train epochs = " + std::to_string(ivMaxTrainEpochs));
    const int rc = ivArchitectureSearch != 0 ? trainNetworks() : trainSingleNetwork();
    if (rc != 0) {
        // A network that is not in the model is the agent's to free.
        delete pivNet;
        pivNet = nullptr;
        return -2;
    }
    ivObjects.add(pivNet);
    return 0;
}

void ZYRRClassifyAgent::setUpNetwork(BackPropNetwork& net, int h1, int h2, int h3, long& rc) {
    rc = net.setNetArchitecture(static_cast<int>(ivNumInputs), h1, h2, h3,
                                static_cast<int>(ivNumOutputs), 0);
    if (rc != 0) {
        return;
    }
    // Laying out the network sizes its own input buffer: the link follows.
    linkInput(net);
    if (!ivErrorWeightClass.empty()) {
        const long i = ZYRRImport::classValue(pivClassField, ivErrorWeightClass.c_str());
        if (i >= 0) {
            net.setErrorFactor(static_cast<int>(ivNumOutputs - 1 - i), ivErrorWeight);
        }
    }
    if (ivAdaptiveLearning != 0) {
        net.AdaptLearnRate.value = 1;
        net.LearnRate.value = 0.02;
        net.Momentum.value = 0.9;
    } else {
        net.AdaptLearnRate.value = 0;
        net.LearnRate.value = ivLearnRate;
        net.Momentum.value = ivMomentum;
    }
    net.Tolerance.value = 0.2;
    if (KQRTaskExchange::parallelBuild()) {
        net.EpochUpdates.value = 1;
        if (ivRecsPerUpdate > 0) {
            net.RecsPerUpdate.value =
                std::max(1L, ivRecsPerUpdate / static_cast<long>(ZYRDMPI::numberOfTasks()));
        }
    } else {
        net.EpochUpdates.value = 0;
    }
    net.ComputeSensitivity.value = ivComputeSensitivity;
}

int ZYRRClassifyAgent::trainSingleNetwork() {
    pivNet = new BackPropNetwork("ClassificationNetwork");
    long rc = 0;
    setUpNetwork(*pivNet, static_cast<int>(ivHidden1), static_cast<int>(ivHidden2),
                 static_cast<int>(ivHidden3), rc);
    if (rc != 0) {
        delete pivNet;
        pivNet = nullptr;
        return static_cast<int>(rc);
    }
    ZYRMsg::writeStatus(4421, 0, 0.0, 4425, 0.0, 4430, pivNet->Architecture.value.c_str());
    trace("Created BackProp Network with architecture: " + pivNet->Architecture.value);
    return fineTraining() < 0 ? -1 : 0;
}

int ZYRRClassifyAgent::trainNetworks() {
    ZYRMsg::writeStatus(4422, 0, 0.0, 4425, 0.0, 4422);
    const long I = ivNumInputs, O = ivNumOutputs, S = I + O;
    const long s = S < 100 ? 2 : (S < 200 ? 4 : 6);
    const long shapes[5][2] = {{0, 0},
                               {std::min(I, O), 0},
                               {S < 15 ? S : S / (2 * s), 0},
                               {S < 15 ? 2 * S : S / s, 0},
                               {S < 15 ? S / s : S / (2 * s), O}};
    std::vector<std::unique_ptr<BackPropNetwork>> nets;
    BackPropNetwork* raw[5];
    for (int k = 0; k < 5; ++k) {
        const std::string name = "Network" + std::to_string(k + 1);
        trace("Creating Back Propagation Network " + name);
        nets.push_back(std::make_unique<BackPropNetwork>(name.c_str()));
        long rc = 0;
        setUpNetwork(*nets.back(), static_cast<int>(shapes[k][0]), static_cast<int>(shapes[k][1]),
                     0, rc);
        if (rc != 0) {
            return static_cast<int>(rc);
        }
        trace("    Network Arch. " + nets.back()->Architecture.value);
        raw[k] = nets.back().get();
    }
    ZYRInSampleFilter* sample = getSampleFilter();
    sample->rewind();
    sample->setComplementBehavior(0);
    for (BackPropNetwork* n : raw) {
        n->Mode.value = 0;
    }
    for (long e = 0; e < ivMaxArchEpochs; ++e) {
        if (e > 0) {
            sample->rewind();
        }
        processPass(5, raw);
        ZYRMsg::updateStatusIteration(e,
                                      static_cast<float>(e) / static_cast<float>(ivMaxArchEpochs));
        double best = raw[0]->PercentCorrect.value;
        for (BackPropNetwork* n : raw) {
            best = std::max(best, n->PercentCorrect.value);
        }
        ZYRMsg::updateStatusQuality(4425, best / 100);
    }
    sample->rewind();
    sample->setComplementBehavior(0);
    for (BackPropNetwork* n : raw) {
        n->Mode.value = 1;
    }
    processPass(5, raw);
    double bestError = 100.0;
    int chosen = 0;
    for (int k = 0; k < 5; ++k) {
        if (raw[k]->AveRMSError.value < bestError) {
            chosen = k;
            bestError = raw[k]->AveRMSError.value;
        }
        if (ivTraceLevel > 0) {
            trace("Epoch " + std::to_string(raw[k]->EpochCount.value) + "  Arch <" +
                  raw[k]->Architecture.value + " " + num(raw[k]->PercentCorrect.value) + "/" +
                  num(raw[k]->PercentIncorrect.value) + "> = AvgRMSErr " +
                  num(raw[k]->AveRMSError.value));
        }
    }
    pivNet = nets[static_cast<size_t>(chosen)].release();
    pivNet->setName("ClassificationNetwork");
    nets.clear();
    ZYRMsg::writeStatus(4421, 0, 0.0, 4425, pivNet->PercentCorrect.value / 100, 4424,
                        pivNet->Architecture.value.c_str());
    return fineTraining() < 0 ? -1 : 0;
}

int ZYRRClassifyAgent::fineTraining() {
    const char* dir = ZYRMiningParameters::pcvTempDirectory;
    char* name = ZYRUFile::newTempDirFileName(dir != nullptr ? dir : "", "zyrnet");
    if (name == nullptr) {
        // The temporary-file service records why; the caller reports it.
        ZYRMsg::exception(-2, 0, ZYRUError::cvErrorId, ZYRUError::cvErrorArg1,
                          ZYRUError::cvErrorArg2, ZYRUError::cvErrorArg3);
    }
    if (agreed(name != nullptr ? 0 : -2) < 0) {
        delete[] name;
        return -1;
    }
    ivTempFile = name;
    delete[] name;
    ZYRUFile::onTriggerRemove(ivTempFile.c_str(), 1);
    struct Remove {
        std::string& file;
        ~Remove() {
            std::remove(file.c_str());
            file.clear();
        }
    } removeAtEnd{ivTempFile};
    trace("Temporary best network filename = " + ivTempFile);
    Percentages saved;
    auto keep = [&]() {
        const short rc = pivNet->saveToFile(ivTempFile.c_str()) == 1 ? 0 : -2;
        if (rc < 0) {
            ZYRMsg::exception(-2, kKernel, 4457, ivTempFile.c_str());
        }
        saved.take(*pivNet);
        return agreed(rc) == 0;
    };
    if (!keep()) {
        return -1;
    }
    float best = static_cast<float>(pivNet->PercentCorrect.value);
    float previous = best;
    double current = best;
    double currentError = pivNet->PercentIncorrect.value;
    trace("Saving best net with score = " + num(best));
    long sinceImprovement = 0;
    ZYRInSampleFilter* sample = getSampleFilter();
    long epochs = pivNet->EpochCount.value;
    bool stop = false;
    BackPropNetwork* nets[1] = {pivNet};
    do {
        sample->rewind();
        sample->setComplementBehavior(0);
        pivNet->Mode.value = 0;
        for (int p = 0; p < 5; ++p) {
            if (p > 0) {
                sample->rewind();
            }
            processPass(1, nets);
        }
        sample->rewind();
        sample->setComplementBehavior(1);
        pivNet->Mode.value = 1;
        processPass(1, nets);
        epochs = pivNet->EpochCount.value;
        current = pivNet->PercentCorrect.value;
        currentError = pivNet->PercentIncorrect.value;
        ZYRMsg::updateStatusIteration(epochs, static_cast<float>(epochs) /
                                                  static_cast<float>(ivMaxTrainEpochs));
        ZYRMsg::updateStatusQuality(4425, current / 100);
        ++sinceImprovement;
        // Scores compare in the precision they are kept in, or an unchanged
        // score would count as an improvement.
        if (static_cast<float>(current) > best) {
            if (!keep()) {
                return -1;
            }
            best = static_cast<float>(current);
            trace("Saving best network with score = " + num(best));
            sinceImprovement = 0;
        }
        if (WithTerminationDetection != 0 && current < best && current <= 0.99 * previous &&
            sinceImprovement > 5 && 2 * current > ivAccuracy) {
            const long count = pivNet->EpochCount.value;
            const long ok = pivNet->restoreFromFile(ivTempFile.c_str());
            if (agreed(ok == 1 ? 0 : -2) < 0) {
                if (ok != 1) {
                    ZYRMsg::exception(-2, kKernel, 4457, ivTempFile.c_str());
                }
                return -1;
            }
            // The stream holds neither the epoch count nor the figures the
            // saved network had: both are put back.
            pivNet->EpochCount.value = count;
            saved.give(*pivNet);
            linkInput(*pivNet);
            trace("Current net accuracy = " + num(current));
            trace("Previous net accuracy = " + num(previous));
            trace("Restoring best net, with accuracy=" + num(best));
            current = best;
            currentError = pivNet->PercentIncorrect.value;
            epochs = pivNet->EpochCount.value;
            stop = true;
        } else {
            previous = static_cast<float>(current);
        }
        if (current >= ivAccuracy && currentError <= ivErrorLimit) {
            stop = true;
        }
    } while (epochs < ivMaxTrainEpochs && !stop);
    const bool success = current >= ivAccuracy && currentError <= ivErrorLimit;
    const std::string epochText = std::to_string(epochs);
    const double progress =
        success ? 1.0 : static_cast<float>(epochs) / static_cast<float>(ivMaxTrainEpochs);
    ZYRMsg::writeStatus(4421, epochs, progress, 4425, current / 100, success ? 4434 : 4429,
                        epochText.c_str());
    if (ivTraceLevel > 0) {
        trace("Number of epochs = " + std::to_string(pivNet->EpochCount.value));
        trace(success ? "Success - network converged to desired accuracy"
                      : "Failure - network did not converge to desired accuracy");
        trace("Accuracy = " + num(pivNet->PercentCorrect.value) +
              "  %Error = " + num(pivNet->PercentIncorrect.value) +
              "  %Unknown = " + num(pivNet->PercentUnknown.value));
    }
    return success ? 1 : 0;
}

int ZYRRClassifyAgent::processPass(int n, BackPropNetwork** networks) {
    ZYRDataInput* input = getTopInput();
    if (pivImport->beginEpoch() != 0) {
        return -1;
    }
    for (int k = 0; k < n; ++k) {
        if (networks[k]->beginEpoch() != 0) {
            return -1;
        }
    }
    bool failed = false;
    while (!failed && input->getNextRecord()) {
        // A record without class is not imported either.
        if (!pivClassField->hasValidValue()) {
            continue;
        }
        if (pivImport->process() != 0) {
            failed = true;
            break;
        }
        for (int k = 0; k < n; ++k) {
            if (networks[k]->process() != 0) {
                failed = true;
                break;
            }
        }
    }
    // The epoch ends are collective: they run even after a failed record.
    long rc = pivImport->endEpoch();
    bool again = true;
    while (again) {
        again = false;
        for (int k = 0; k < n; ++k) {
            const long e = networks[k]->endEpoch();
            if (e == 99) {
                again = true;
            } else if (e != 0) {
                rc = -1;
            }
        }
    }
    return failed || rc != 0 ? -1 : 0;
}

short ZYRRClassifyAgent::test() {
    return application();
}

short ZYRRClassifyAgent::application() {
    ZYRMsg::writeStatus(4436, -1, 0.0, 4425, -1.0, 4436);
    pause(0);
    const char* file = ZYRClassificationParameters::pcvInputResultFile;
    const std::string fileName = file != nullptr ? file : "";
    trace("Loading input results file: " + fileName);
    std::ifstream in;
    short rc = 0;
    std::unique_ptr<ZYRDClassificationResult> result;
    if (file != nullptr) {
        result = std::make_unique<ZYRDClassificationResult>(rc, file, in);
    }
    if (result == nullptr || rc < 0) {
        ZYRMsg::exception(-2, kKernel, 4405, fileName.c_str());
        return -2;
    }
    {
        std::unique_ptr<ZYRArray<ZYRField*>> fetched(
            pivDataSourceInput->getFields(*pivInputFieldNames));
        ZYRArray<ZYRField*>* discrete = nullptr;
        ZYRArray<ZYRNumericField*>* continuous = nullptr;
        rc = result->checkFieldsForApplication(fetched.get(), discrete, continuous, 1, 0);
        pivActiveDiscrete.reset(discrete);
        pivActiveContinuous.reset(continuous);
        if (rc < 0) {
            return rc;
        }
    }
    if (ivUseMode == 2) {
        ZYRField* recorded = result->findFieldByName(result->getClassFieldName());
        if (recorded != nullptr) {
            pivOwnedClassField.reset(ZYRRImport::cloneClassField(recorded, recorded->getName()));
            pivClassField = pivOwnedClassField.get();
        }
    }
    if (pivClassField == nullptr) {
        ZYRMsg::exception(-2, kKernel, 4407);
        return -2;
    }
    rc = result->checkPredictedField(pivClassField, 1, 0);
    if (rc < 0) {
        return rc;
    }
    ivOutlierTreatment = result->getOutlierTreatment();
    if (restore(in) != 1) {
        ZYRMsg::exception(-2, kKernel, 4002, "", "ClassificationAgent", fileName.c_str());
        return -2;
    }
    trace("KQRAgent restored from result file: " + fileName);
    pivImport = dynamic_cast<ZYRRImport*>(getKQRObject("Import"));
    pivNet = dynamic_cast<BackPropNetwork*>(getKQRObject("ClassificationNetwork"));
    ZYRMsg::writeStatus(4420, 0, 0.0, 4425, -1.0, 4420);
    if (pivImport == nullptr || pivNet == nullptr) {
        ZYRMsg::exception(-2, kKernel, 4002, "", "ClassificationAgent", fileName.c_str());
        return -2;
    }
    pivImport->setInClassifier();
    pivAllInputs.reset(concatContDiscr(pivActiveContinuous.get(), pivActiveDiscrete.get()));
    setInputOutputFields(pivAllInputs.get(), ivNormalizeData, pivClassField, 0);
    pivImport->setSourceFields(pivAllInputs.get(), ivNormalizeData, pivClassField);
    // A network laid out for other inputs would read past the import.
    if (pivImport->getInputSize() != pivNet->NumInputs.value ||
        pivImport->getOutputSize() != pivNet->NumOutputs.value) {
        ZYRMsg::exception(-2, kKernel, 4002, "", "ClassificationAgent", fileName.c_str());
        return -2;
    }
    linkInput(*pivNet);
    if (agreed(openDataInput() < 0 ? -1 : 0) < 0) {
        return 1;
    }
    ivNumInputs = pivImport->getInputSize();
    ivNumOutputs = pivImport->getOutputSize();
    trace("KQRAgent restored from result file: " + fileName);
    ivInputRecords = getTopInput()->getInputSize();
    return 0;
}

void ZYRRClassifyAgent::updateSensitivity(const KQRFloatBuffer& sensitivity, ZYRArray<char*>& names,
                                          ZYRArray<double>& values) const {
    std::vector<std::pair<std::string, double>> entries;
    std::vector<long> positions;
    long u = 0;
    for (long i = 0; pivAllInputs != nullptr && i < pivAllInputs->numberOfElements(); ++i) {
        ZYRField* f = pivAllInputs->get(i);
        long count = 1;
        if (isCategoricalType(f->getFieldType())) {
            std::unique_ptr<ZYRArray<char*>> all(f->getAllStringValues());
            const long n = all != nullptr ? all->numberOfElements() : 0;
            for (long v = 0; v < n; ++v) {
                delete[] all->get(v);
            }
            if (n > 2) {
                count = n;
            }
        }
        double value = 0;
        for (long k = 0; k < count && u + k < sensitivity.size; ++k) {
            value += sensitivity.values[u + k];
        }
        u += count;
        const std::pair<std::string, double> entry(f->getName(), value);
        if (ivSortSensitivities != 0) {
            auto at = std::find_if(entries.begin(), entries.end(),
                                   [&](const auto& e) { return e.second < value; });
            entries.insert(at, entry);
        } else {
            long position =
                pivInputFieldNames != nullptr ? pivInputFieldNames->numberOfElements() : 0;
            for (long k = 0;
                 pivInputFieldNames != nullptr && k < pivInputFieldNames->numberOfElements(); ++k) {
                if (std::strcmp(pivInputFieldNames->get(k), f->getName()) == 0) {
                    position = k;
                    break;
                }
            }
            auto at = std::upper_bound(positions.begin(), positions.end(), position);
            entries.insert(entries.begin() + (at - positions.begin()), entry);
            positions.insert(at, position);
        }
    }
    for (const auto& e : entries) {
        char* text = new char[e.first.size() + 1];
        std::memcpy(text, e.first.c_str(), e.first.size() + 1);
        names.addAsLast(text);
        values.addAsLast(e.second);
    }
}

short ZYRRClassifyAgent::finalPass() {
    ZYRDataInput* input = getNormalizeFilter() != nullptr
                              ? static_cast<ZYRDataInput*>(getNormalizeFilter())
                              : pivDataSourceInput;
    const bool measure = ivUseMode != 2;
    ZYRMsg::writeStatus(4423, 0, 0.0, 4425, -1.0, 4423);
    std::unique_ptr<ZYRArray<char*>> labels(ZYRRImport::classLabels(pivClassField));
    {
        char* unknown = new char[2];
        std::memcpy(unknown, "?", 2);
        labels->addAsLast(unknown);
    }
    struct FreeLabels {
        ZYRArray<char*>* l;
        ~FreeLabels() {
            for (long i = 0; i < l->numberOfElements(); ++i) {
                delete[] l->get(i);
            }
        }
    } freeLabels{labels.get()};
    std::unique_ptr<ZYRDClassificationResult> result;
    if (measure) {
        short rc = 0;
        result = std::make_unique<ZYRDClassificationResult>(
            rc, ZYRMiningParameters::pcvSettingsName, ZYRClassificationParameters::pcvResultFile);
        if (rc < 0) {
            return 1;
        }
        result->setResultType(static_cast<ZYR_ResultType>(ZYRMiningParameters::cvResultType));
        if (initializeStatsResult(result.get(), pivActiveContinuous.get(), pivActiveDiscrete.get(),
                                  nullptr, pivClassField, -4) < 0) {
            return 1;
        }
        result->setClassFieldName(pivClassField->getName());
        result->setLabels(labels.get());
        result->setOutlierTreatment(static_cast<int>(ivOutlierTreatment));
    }
    const char* outName = ZYRClassificationParameters::pcvClassOutputField;
    std::unique_ptr<ZYRField> classOut(
        ZYRRImport::cloneClassField(pivClassField, outName != nullptr ? outName : ""));
    classOut->setAlwaysValid(0);
    std::unique_ptr<ZYRNumericField> strength;
    if (ZYRClassificationParameters::pcvClassStrengthField != nullptr) {
        strength = std::make_unique<ZYRNumericField>(
            ZYRClassificationParameters::pcvClassStrengthField, 10, ZYR_FT_NUMERIC);
    }
    std::unique_ptr<ZYRArray<ZYRField*>> outputRecord;
    ZYROutputCursor* cursor = ZYRMiningParameters::pcvOutputCursor;
    const bool writeOutput = pivOutputFieldNames != nullptr &&
                             pivOutputFieldNames->numberOfElements() > 0 && cursor != nullptr;
    if (writeOutput) {
        outputRecord.reset(pivDataSourceInput->getFields(*pivOutputFieldNames));
        outputRecord->addAsLast(classOut.get());
        if (strength) {
            outputRecord->addAsLast(strength.get());
        }
        cursor->initRecord(outputRecord.get());
        if (agreed(cursor->open(ivInputRecords) < 0 ? -1 : 0) < 0) {
            return 2;
        }
    }
    const long k = pivImport->getOutputSize();
    std::vector<double> confusion(static_cast<size_t>(k * (k + 1)), 0.0);
    pivNet->Tolerance.value = 0.5;
    if (ivUseMode == 0) {
        input->rewind();
    }
    pivNet->Mode.value = 1;
    pivImport->beginEpoch();
    pivNet->beginEpoch();
    const long records = ivInputRecords > 0 ? ivInputRecords : input->getInputSize();
    const long interval = records / 10;
    const int me = ZYRDMPI::myTaskId();
    long r = 0;
    short failure = 0;
    while (input->getNextRecord()) {
        pivImport->process();
        pivNet->process();
        ++r;
        if (interval > 0 && r % interval == 0) {
            ZYRMsg::updateStatusIteration(0, static_cast<float>(r) / static_cast<float>(records));
        }
        if (getNormalizeFilter() != nullptr) {
            getNormalizeFilter()->revertAllFieldValues();
        }
        const long p = pivNet->Unknown.value == 1 ? k : (k - 1) - pivNet->ivBestOutput;
        ZYRRImport::setClassValue(classOut.get(), p != k ? 1 : 0, p);
        long actual = -1;
        if (measure) {
            actual = ZYRRImport::classValue(pivClassField);
            if (actual >= 0 && actual < k) {
                confusion[static_cast<size_t>(actual * (k + 1) + p)] += 1;
            }
        }
        double s = 0.0;
        if (strength) {
            s = pivNet->Confidence.value;
            strength->setValue(s, 1);
        }
        if (writeOutput && cursor->putRecord2() < 0) {
            failure = -2;
            break;
        }
        if (ivTraceLevel != 0 && me == 0) {
            ZYRMsg::trace(kKernel, 6, kTraceMsg,
                          ("Task: " + std::to_string(me) + "  " + "Rec: " + std::to_string(r) +
                           "  Teach = " + std::to_string(actual) +
                           " Actual = " + std::to_string(p) + " conf=" + num(s))
                              .c_str());
            ZYRMsg::trace(kKernel, 5, kTraceMsg, "Net Output = pivNet->getOutputBuffer()");
        }
    }
    pivImport->endEpoch();
    while (pivNet->endEpoch() == 99) {
    }
    if (agreed(failure) < 0) {
        if (writeOutput) {
            cursor->close();
        }
        return -2;
    }
    if (measure) {
        KQRTaskExchange::sum(confusion.data(), static_cast<long>(confusion.size()));
        for (long a = 0; a < k; ++a) {
            for (long p = 0; p <= k; ++p) {
                const auto n =
                    static_cast<std::int64_t>(confusion[static_cast<size_t>(a * (k + 1) + p)]);
                for (std::int64_t c = 0; c < n; ++c) {
                    result->updatePrediction(a, p);
                }
            }
        }
    }
    if (ivUseMode == 0) {
        trace("Input Sensitvity pSens->getValue()");
        ZYRArray<char*> names(nullptr, 2);
        ZYRArray<double> values(0.0, 2);
        updateSensitivity(pivNet->InputSensitivity, names, values);
        if (ivTraceLevel != 0) {
            std::string text =
                "Processed Sensitivity " + std::to_string(values.numberOfElements()) + " ";
            for (long i = 0; i < values.numberOfElements(); ++i) {
                text += num(values.get(i)) + " ";
            }
            trace(text);
        }
        result->setSensitivity(&names, &values);
        for (long i = 0; i < names.numberOfElements(); ++i) {
            delete[] names.get(i);
        }
    }
    input->close();
    short saved = 0;
    if (measure && me == 0) {
        // The model stream goes into the result as the text behind its
        // body, so one save writes both or leaves the old file.
        std::ostringstream stream;
        save(stream);
        std::istringstream rest(stream.str());
        result->loadResultRest(rest);
        saved = result->save(1);
        if (saved < 0) {
            const char* f = ZYRClassificationParameters::pcvResultFile;
            trace(std::string(" Error writing result to ") + (f != nullptr ? f : ""));
        }
    }
    saved = agreed(saved);
    if (writeOutput) {
        cursor->close();
    }
    if (saved < 0) {
        return saved;
    }
    const char* resultFile = ZYRClassificationParameters::pcvResultFile;
    trace(std::string(" Results written to ") + (resultFile != nullptr ? resultFile : ""));
    if (measure) {
        trace("KQRAgent appended to results file");
        const std::string c = zyrr::fixed(pivNet->PercentCorrect.value, 2);
        const std::string i = zyrr::fixed(pivNet->PercentIncorrect.value, 2);
        const std::string u = zyrr::fixed(pivNet->PercentUnknown.value, 2);
        ZYRMsg::writeStatus(4423, 0, 1.0, 4425, pivNet->PercentCorrect.value / 100, 4431, c.c_str(),
                            i.c_str(), u.c_str());
    }
    if (ivTraceLevel != 0 && me == 0) {
        trace("%Correct: " + num(pivNet->PercentCorrect.value) +
              " %Incorrect: " + num(pivNet->PercentIncorrect.value) +
              " %Unknown: " + num(pivNet->PercentUnknown.value));
    }
    return 0;
}
