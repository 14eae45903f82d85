// ZYRRClassifyAgent: parameters, training (single network, architecture
// search, fine training with a best-network file), test and application
// set-up and the final pass of the neural classification.
#include "mining/neural/ZYRRClassifyAgent.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRNeuralClassifParameters.h"
#include "kernel/results/ZYRDClassificationResult.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/neural/KQRTaskExchange.h"
#include "mining/neural/ZYRRNeuralText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

using zyrr::num;

namespace {

// Trains, tests and applies a neural classifier through the hooks of its base class.
// initParameters fills the settings, then train builds the network or application restores it from
// an earlier result. finalPass needs the import, network and class field in place; it classifies
// the records, counts them by actual and predicted class and, outside use mode 2, saves the result
// with the model inside. fineTraining keeps the network with the highest percentage of correct
// records in a temporary file. Classes and network outputs run in opposite order: with k classes,
// class 0 belongs to output k - 1.
constexpr ZYR_Component kKernel = 2;
constexpr long kTraceMsg = 4401;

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
    // at is left just behind the word, so a second call reads the following one: behind the option
    // in "-errorWeight gold 2.5" the calls give "gold" and then "2.5". At the end of the text the
    // word is empty.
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
    // The classic locale keeps the point as decimal sign whatever locale the process has set.
    std::istringstream is(text);
    is.imbue(std::locale::classic());
    is >> value;
    // fail() has to be asked before peek(): reading "2.5" already reaches the end, and a peek
    // there sets the fail bit itself. Text left over, as in "2.5x" or "2.5 ", makes the parse
    // fail.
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

// A trained network that puts every record into no class, or whose outputs
// miss their targets by no less than the class shares would, has learnt
// nothing (a diverged network holds its outputs all off or all on): the run
// says so, and still ends as a finished run. counts holds k + 1 columns a
// class, the last for "unknown"; outputs three sums an output: of the
// targets, of their squares and of the squared errors.
void warnDeadModel(const std::vector<double>& counts, const std::vector<double>& outputs, long k) {
    double all = 0, unknown = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        all += counts[i];
        if (static_cast<long>(i % static_cast<size_t>(k + 1)) == k) {
            unknown += counts[i];
        }
    }
    if (all <= 0) {
        return;
    }
    if (unknown == all) {
        ZYRMsg::exception(1, kKernel, 4460, std::to_string(static_cast<std::int64_t>(all)).c_str());
        return;
    }
    double network = 0, mean = 0;
    for (long j = 0; j < k; ++j) {
        const double* s = &outputs[static_cast<size_t>(3 * j)];
        // The variance of output j's targets, which is the squared error of always answering their
        // mean. With targets 0 and 1 and 30 ones in 100 records it is 0.3 - 0.09 = 0.21. The bound
        // of 0 takes away a tiny negative left by rounding.
        mean += std::max(0.0, s[1] / all - (s[0] / all) * (s[0] / all));
        network += s[2] / all;
    }
    // One class in every record leaves no error to beat: the model is that
    // class.
    if (mean == 0.0) {
        ZYRMsg::exception(1, kKernel, 4463);
        return;
    }
    // Written as a negation so that an error that is not a number also gives the warning. Both
    // figures are reported as a root mean square per output, hence the division by the number of
    // classes.
    if (!(network < mean)) {
        const double n = static_cast<double>(k);
        ZYRMsg::exception(1, kKernel, 4461, num(std::sqrt(network / n)).c_str(),
                          num(std::sqrt(mean / n)).c_str());
    }
}

} // namespace

// The switch is static, so "-allPasses" turns the early stop off for each agent of this class in
// the process, not just for the one that read the option.
int ZYRRClassifyAgent::WithTerminationDetection = 1;

ZYRRClassifyAgent::ZYRRClassifyAgent(const char* name)
    : ZYRRBackPropAgent(name,
                        {kTraceMsg, 4425, 4422, "ClassificationNetwork", "ClassificationAgent",
                         "Created BackProp Network with architecture: ", 0.2, 0.2}) {
    ivAdaptiveLearning = 1;
}

ZYRRClassifyAgent::~ZYRRClassifyAgent() = default;

short ZYRRClassifyAgent::initParameters(int argc, char** argv) {
    const short read = ZYRNeuralClassifParameters::readParameterFile(argc, argv, "");
    if (read < 0) {
        return read;
    }
    using P = ZYRNeuralClassifParameters;
    // The use mode decides what follows: only 0 computes sensitivities and rewinds for the final
    // pass, and 2 runs without a class field and measures nothing. The other modes need the class
    // field and do measure.
    ivUseMode = ZYRClassificationParameters::cvUseMode;
    if (checkUseMode() < 0) {
        return -2;
    }
    readNetworkParameters<P>();
    // A negative parameter stands for "not given", so 0.0 is kept as a real limit. Whatever its
    // name says, the first value serves as the least percentage of correct records; the second is
    // the highest percentage of incorrect ones.
    ivAccuracy = P::cvAverageClassifError < 0.0 ? 80.0 : P::cvAverageClassifError;
    ivErrorLimit = P::cvWorstCaseClassifError < 0.0 ? 20.0 : P::cvWorstCaseClassifError;
    ivMaxPasses = P::cvMaxNbOfPasses == 0 ? 500 : P::cvMaxNbOfPasses;
    readRunOptions(P::cvOutlierTreatment);
    ivRecsPerUpdate = 0;
    ivSortSensitivities = 0;
    if (!ivOptions.empty()) {
        if (ivOptions.find("-allPasses") != std::string::npos) {
            WithTerminationDetection = 0;
        }
        if (ivOptions.find("-sortSensitivity") != std::string::npos) {
            ivSortSensitivities = 1;
        }
        // The update count must open the options text: "200 -allPasses" gives 200, while text that
        // starts with "-allPasses" gives 0 and leaves the count at 0, the value for no own
        // setting.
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
            // A missing weight arrives as empty text and is refused like a malformed or negative
            // one. A weight of 0 is accepted.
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
    // In this mode the input need not hold a class field; application() makes one from the earlier
    // result instead.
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

// The network reads the import's output buffer in place, without a copy or a middle stage. The
// link must be made again when either side is laid out anew, as setUpNetwork and restoreBest do.
void ZYRRClassifyAgent::linkInput(BackPropNetwork& net) {
    net.InputBufferLink.linkTo(pivImport->OutputBuffer.values, pivImport->OutputBuffer.size);
}

short ZYRRClassifyAgent::train() {
    pivImport = new ZYRRImport("Import");
    if (!ivWorkDirectory.empty()) {
        trace(" Using LookasideBuffer in working directory: " + ivWorkDirectory);
    }
    // From here on ivObjects owns the import, so the error returns below need not free it.
    ivObjects.add(pivImport);
    ZYRMsg::writeStatus(4420, 0, 0.0, 4425, -1.0, 4420);
    pivImport->setInClassifier();
    // Texts in numeric inputs count as missing values; the user learns how
    // many, as in clustering.
    const long records = ZYRRAgent__computeStatistics(
        pivDataSourceInput, nullptr,
        ZYRRAgent__invalidTextReport(pivDataSourceInput, pivInputFieldNames, nullptr));
    if (records < 0) {
        return 2;
    }
    ivRecordCount = records;
    if (pivClassField->getFieldType() == 1) {
        ZYRMsg::exception(-2, kKernel, 4440);
        return -2;
    }
    takeActiveFields(pivInputFieldNames);
    connectInputs(pivClassField, 0);
    if (!openInputs()) {
        return 1;
    }
    const std::int64_t R = KQRTaskExchange::sum(static_cast<std::int64_t>(records));
    // A class field without discrete statistics leaves V at 0. splitAndTrain then finds less than
    // one percent of valid targets and refuses with message 4449.
    const std::int64_t V = pivClassField->getDiscreteStatistics() != nullptr
                               ? pivClassField->getDiscreteStatistics()->getSumOfFrequencies()
                               : 0;
    return splitAndTrain(R, V, 4449);
}
void ZYRRClassifyAgent::adjustNetwork(BackPropNetwork& net) {
    if (!ivErrorWeightClass.empty()) {
        // The class name is turned into its index and then mirrored to its output: with 3 classes,
        // class 0 weights output 2 and class 2 weights output 0. A name the class field does not
        // know gives a negative index, and no output is weighted.
        const long i = ZYRRImport::classValue(pivClassField, ivErrorWeightClass.c_str());
        if (i >= 0) {
            net.setErrorFactor(static_cast<int>(ivNumOutputs - 1 - i), ivErrorWeight);
        }
    }
    net.ComputeSensitivity.value = ivComputeSensitivity;
}

double ZYRRClassifyAgent::candidateQuality(BackPropNetwork* const* candidates, int n) const {
    double best = candidates[0]->PercentCorrect.value;
    for (int k = 0; k < n; ++k) {
        best = std::max(best, candidates[k]->PercentCorrect.value);
    }
    return best / 100;
}

void ZYRRClassifyAgent::traceCandidate(const BackPropNetwork& net) const {
    trace("Epoch " + std::to_string(net.EpochCount.value) + "  Arch <" + net.Architecture.value +
          " " + num(net.PercentCorrect.value) + "/" + num(net.PercentIncorrect.value) +
          "> = AvgRMSErr " + num(net.AveRMSError.value));
}

void ZYRRClassifyAgent::candidateChosen(double) {
    ZYRMsg::writeStatus(4421, 0, 0.0, 4425, pivNet->PercentCorrect.value / 100, 4424,
                        pivNet->Architecture.value.c_str());
}

// The tasks learnt apart when their own networks classify the validation
// records this many points better than their mean does.
constexpr double kApartPoints = 2;

void ZYRRClassifyAgent::reportTasksApart(const PassFigures& model, const PassFigures& own) const {
    // Only a lead of more than two points is reported: 82.5 against 80 gives the message, 82
    // against 80 does not.
    if (own.percentCorrect - model.percentCorrect > kApartPoints) {
        ZYRMsg::exception(1, kKernel, 4464, num(own.percentCorrect).c_str(),
                          num(model.percentCorrect).c_str());
    }
}

int ZYRRClassifyAgent::fineTraining() {
    if (!openBestFile()) {
        return -1;
    }
    BestFileGuard removeAtEnd{ivTempFile};
    Percentages saved;
    auto keep = [&]() {
        const bool kept = keepBest();
        saved.take(*pivNet);
        return kept;
    };
    // The first save comes before any cycle, so the file already holds a network if no later score
    // beats the starting one and the early stop has to go back.
    if (!keep()) {
        return -1;
    }
    float best = static_cast<float>(pivNet->PercentCorrect.value);
    float previous = best;
    double current = best;
    double currentError = pivNet->PercentIncorrect.value;
    trace("Saving best net with score = " + num(best));
    long sinceImprovement = 0;
    long epochs = pivNet->EpochCount.value;
    bool stop = false;
    do {
        trainCycle();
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
        // The early stop needs four things at once: a score below the best, a drop of at least one
        // percent from the previous cycle, more than five cycles without improvement, and more
        // than half the wanted accuracy. With 80 wanted, a best of 78 and a previous 76, a score
        // of 75 in the sixth cycle stops, as 75 is below 75.24 and 150 is above 80. A score of
        // 75.5 goes on.
        if (WithTerminationDetection != 0 && current < best && current <= 0.99 * previous &&
            sinceImprovement > 5 && 2 * current > ivAccuracy) {
            if (!restoreBest(current, previous, best)) {
                return -1;
            }
            // The stream does not hold the figures the saved network had either.
            saved.give(*pivNet);
            // The locals follow the restored network, because the goal test below and the final
            // status judge by them and not by the network.
            current = best;
            currentError = pivNet->PercentIncorrect.value;
            epochs = pivNet->EpochCount.value;
            stop = true;
        } else {
            previous = static_cast<float>(current);
        }
        // Both limits must hold: records left as unknown are neither correct nor incorrect, so a
        // high share of one does not settle the other. Epochs are compared with the limit only
        // after a whole cycle, and at least one cycle runs.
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
        traceOutcome(success);
        trace("Accuracy = " + num(pivNet->PercentCorrect.value) +
              "  %Error = " + num(pivNet->PercentIncorrect.value) +
              "  %Unknown = " + num(pivNet->PercentUnknown.value));
    }
    return success ? 1 : 0;
}

int ZYRRClassifyAgent::processPass(int n, BackPropNetwork** networks) {
    ZYRDataInput* input = getTopInput();
    if (!beginPass(n, networks)) {
        return -1;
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
            // The break leaves only the loop over the networks; the flag then ends the loop over
            // the records.
            if (networks[k]->process() != 0) {
                failed = true;
                break;
            }
        }
    }
    // The epoch ends are collective: they run even after a failed record.
    const long rc = endPass(n, networks);
    return failed || rc != 0 ? -1 : 0;
}

short ZYRRClassifyAgent::application() {
    ZYRMsg::writeStatus(4436, -1, 0.0, 4425, -1.0, 4436);
    pause(0);
    const char* file = ZYRClassificationParameters::pcvInputResultFile;
    const std::string fileName = file != nullptr ? file : "";
    std::ifstream in;
    std::unique_ptr<ZYRDClassificationResult> result;
    // Every task reads the model itself; one that cannot ends all of them
    // here, before the collective steps of the input.
    const short loaded = [&]() -> short {
        // The steps sit in a lambda so that each early return still leads to the one agreement
        // below. A plain return from application() here would leave the other tasks in that call
        // alone.
        short rc = loadResult(in, file, result, pivInputFieldNames);
        if (rc < 0) {
            return rc;
        }
        if (ivUseMode == 2) {
            // The class field is copied from the one recorded in the result and owned by the
            // agent. If the result has none, pivClassField stays null and restoreFromResult
            // reports it and fails.
            ZYRField* recorded = result->findFieldByName(result->getClassFieldName());
            if (recorded != nullptr) {
                pivOwnedClassField.reset(
                    ZYRRImport::cloneClassField(recorded, recorded->getName()));
                pivClassField = pivOwnedClassField.get();
            }
        }
        rc = restoreFromResult(*result, pivClassField, in, fileName);
        if (rc < 0) {
            return rc;
        }
        ZYRMsg::writeStatus(4420, 0, 0.0, 4425, -1.0, 4420);
        if (pivImport == nullptr || pivNet == nullptr) {
            return modelDamaged(fileName);
        }
        pivImport->setInClassifier();
        connectInputs(pivClassField, 0);
        // A network laid out for other inputs would read past the import.
        if (pivImport->getInputSize() != pivNet->NumInputs.value ||
            pivImport->getOutputSize() != pivNet->NumOutputs.value) {
            return modelDamaged(fileName);
        }
        linkInput(*pivNet);
        return 0;
    }();
    if (agreed(loaded) < 0) {
        // A task whose own load went well returns -2 when another one failed, so none goes on to
        // open the input.
        return loaded < 0 ? loaded : static_cast<short>(-2);
    }
    if (!openInputs()) {
        return 1;
    }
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
        // Counts the network inputs this field takes, which must match the import's layout or the
        // sums of all later fields shift. A numeric field takes one, a categorical field takes one
        // per value above two values and otherwise one. A numeric field, one with 3 values and one
        // with 2 thus use inputs 0, 1 to 3, and 4.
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
            // Inserting before the first smaller value gives a descending list, and equal values
            // stay in input order.
            auto at = std::find_if(entries.begin(), entries.end(),
                                   [&](const auto& e) { return e.second < value; });
            entries.insert(at, entry);
        } else {
            // Without sorting, entries follow the order of the input field names; a field not
            // found there gets the position behind the last and so goes to the end. positions runs
            // parallel to entries: with positions 0 and 2 present, a field at position 1 is
            // inserted between them in both.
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
        // These copies are allocated with new[] and pass to the caller, who has to delete them.
        char* text = new char[e.first.size() + 1];
        std::memcpy(text, e.first.c_str(), e.first.size() + 1);
        names.addAsLast(text);
        values.addAsLast(e.second);
    }
}

short ZYRRClassifyAgent::finalPass() {
    ZYRDataInput* input = finalInput();
    const bool measure = ivUseMode != 2;
    ZYRMsg::writeStatus(4423, 0, 0.0, 4425, -1.0, 4423);
    std::unique_ptr<ZYRArray<char*>> labels(ZYRRImport::classLabels(pivClassField));
    {
        // The extra label makes k + 1 of them, and its index k is the column that predictions of
        // "unknown" are counted in. It is made with new[] because the guard below frees all labels
        // alike.
        char* unknown = new char[2];
        std::memcpy(unknown, "?", 2);
        labels->addAsLast(unknown);
    }
    // Frees the label strings on each return. It is declared behind labels and before result, so
    // result goes first, then the strings, then the array that points to them.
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
    // The output field must be able to hold an invalid value, since a record classed as unknown is
    // written without a class.
    classOut->setAlwaysValid(0);
    std::unique_ptr<ZYRNumericField> strength;
    if (ZYRClassificationParameters::pcvClassStrengthField != nullptr) {
        strength = std::make_unique<ZYRNumericField>(
            ZYRClassificationParameters::pcvClassStrengthField, 10, ZYR_FT_NUMERIC);
    }
    OutputRecord output;
    if (openOutput(output, {classOut.get(), strength.get()}) != 0) {
        return 2;
    }
    const long k = pivImport->getOutputSize();
    // One row per actual class with k + 1 columns, stored flat: with k = 3, actual class 1
    // predicted as unknown is element 1 * 4 + 3 = 7. outputs holds three sums per output in the
    // layout warnDeadModel reads.
    std::vector<double> confusion(static_cast<size_t>(k * (k + 1)), 0.0);
    std::vector<double> outputs(static_cast<size_t>(3 * k), 0.0);
    pivNet->Tolerance.value = 0.5;
    // Training has already read this input, so it goes back to the start; in the other modes
    // application() has just opened it.
    if (ivUseMode == 0) {
        input->rewind();
    }
    beginRecordPass();
    const long records = ivInputRecords > 0 ? ivInputRecords : input->getInputSize();
    // Gives about ten status updates: 250 records make one every 25. Below ten records the
    // interval is 0, and the test in the loop keeps it out of the remainder.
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
        // The values go back from their normalized form only after the network has used them and
        // before the record is written, so the output shows the original values.
        if (getNormalizeFilter() != nullptr) {
            getNormalizeFilter()->revertAllFieldValues();
        }
        // Mirrors the best output back to its class: with k = 3, output 2 is class 0 and output 0
        // is class 2. An unknown record gets k, which setClassValue receives as not valid.
        const long p = pivNet->Unknown.value == 1 ? k : (k - 1) - pivNet->ivBestOutput;
        ZYRRImport::setClassValue(classOut.get(), p != k ? 1 : 0, p);
        long actual = -1;
        if (measure) {
            actual = ZYRRImport::classValue(pivClassField);
            // A record without a known class is still classified and written, but it enters
            // neither the table nor the sums. Both use the same records, so warnDeadModel can
            // divide the sums by the table's total.
            if (actual >= 0 && actual < k) {
                confusion[static_cast<size_t>(actual * (k + 1) + p)] += 1;
                for (long j = 0; j < k; ++j) {
                    const double t = pivNet->Teach.values[j];
                    const double e = t - pivNet->OutputBuffer.values[j];
                    double* o = &outputs[static_cast<size_t>(3 * j)];
                    o[0] += t;
                    o[1] += t * t;
                    o[2] += e * e;
                }
            }
        }
        double s = 0.0;
        if (strength) {
            s = pivNet->Confidence.value;
            strength->setValue(s, 1);
        }
        if (!output.put()) {
            // The failure is only noted here: the pass still has to be ended and the tasks have to
            // agree before any of them returns.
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
    endRecordPass();
    if (agreed(failure) < 0) {
        output.close();
        return -2;
    }
    if (measure) {
        // Adds the tables of all tasks, so each task holds the totals before the warning and the
        // result are made from them.
        KQRTaskExchange::sum(confusion.data(), static_cast<long>(confusion.size()));
        KQRTaskExchange::sum(outputs.data(), static_cast<long>(outputs.size()));
        if (ivUseMode == 0) {
            warnDeadModel(confusion, outputs, k);
        }
        for (long a = 0; a < k; ++a) {
            for (long p = 0; p <= k; ++p) {
                const auto n =
                    static_cast<std::int64_t>(confusion[static_cast<size_t>(a * (k + 1) + p)]);
                // updatePrediction is called once per record, so a cell of 12 takes twelve calls.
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
        // The names are the copies made by updateSensitivity; they are freed only after
        // setSensitivity has been given them.
        for (long i = 0; i < names.numberOfElements(); ++i) {
            delete[] names.get(i);
        }
    }
    input->close();
    short saved = 0;
    // Only task 0 writes the result file, and the model has to be embedded before the save. The
    // other tasks keep 0 and learn of a failed save through the agreement that follows.
    if (measure && me == 0) {
        embedModel(*result);
        saved = result->save(1);
        if (saved < 0) {
            const char* f = ZYRClassificationParameters::pcvResultFile;
            trace(std::string(" Error writing result to ") + (f != nullptr ? f : ""));
        }
    }
    saved = agreed(saved);
    output.close();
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
