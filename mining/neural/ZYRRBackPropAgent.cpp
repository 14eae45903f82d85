// ZYRRBackPropAgent: the steps the classification and value-prediction
// agents take alike: parameters, network set-up, the shape search, the
// best-network file of fine training, the passes, the restore from an
// earlier result and the final pass's output record.
#include "mining/neural/ZYRRBackPropAgent.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "mining/neural/KQRTaskExchange.h"
#include "mining/neural/ZYRRNeuralText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

using zyrr::num;

namespace {

// Builds, trains and restores a back-propagation network and leaves the program's own choices to
// virtual hooks. splitAndTrain divides the records, then lays out one network or runs five
// candidate shapes and keeps the one with the lowest error. Both ways end in the program's
// fineTraining, which uses one temporary file through openBestFile, keepBest and restoreBest.
// pivNet carries the network between these steps and goes to ivObjects only once training has
// succeeded. In a parallel run the tasks agree on a status before they branch, so they must make
// these calls in the same order.
constexpr ZYR_Component kKernel = 2;

// Turns the tasks' separate results into one status, so a failure on one task makes the others
// leave at the same point. It is a collective call: each task has to reach it, failed or not.
short agreed(short rc) {
    return ZYRDMPI::agreeStatus(rc);
}

} // namespace

ZYRRBackPropAgent::ZYRRBackPropAgent(const char* name, const ZYRRBackPropStyle& style)
    : ZYRRAgent(name), ivStyle(style) {}

ZYRRBackPropAgent::~ZYRRBackPropAgent() = default;

void ZYRRBackPropAgent::trace(const std::string& text) const {
    ZYRMsg::trace(kKernel, 1, ivStyle.traceMessage, text.c_str());
}

short ZYRRBackPropAgent::modelDamaged(const std::string& fileName) const {
    ZYRMsg::exception(-2, kKernel, 4002, "", ivStyle.agentName, fileName.c_str());
    return -2;
}

// The case (0, 0, 1) is tested first because squeezing would turn it into a plain layer of one
// unit. Otherwise the sizes move forward over the zeros in place: (0, 5, 3) becomes (5, 3, 0), (0,
// 0, 7) becomes (7, 0, 0) and (4, 0, 3) becomes (4, 3, 0).
int ZYRRBackPropAgent::hiddenUnitRule(long& h1, long& h2, long& h3) {
    if (h1 == 0 && h2 == 0 && h3 == 1) {
        return 1;
    }
    if (h2 == 0) {
        h2 = h3;
        h3 = 0;
    }
    if (h1 == 0) {
        h1 = h2;
        h2 = h3;
        h3 = 0;
    } else if (h2 == 0) {
        h2 = h3;
        h3 = 0;
    }
    return 0;
}

void ZYRRBackPropAgent::readFractions(long inFraction, long outFraction) {
    ivInFraction = inFraction;
    ivOutFraction = outFraction;
    // One bad part discards both: (3, 0) trains at 4 to 1, not at 3 to 1. splitAndTrain divides by
    // the sum of the parts and uses them as least record counts, so both must be above zero.
    if (!(ivInFraction > 0 && ivOutFraction > 0)) {
        ZYRMsg::exception(1, kKernel, 4412);
        ivInFraction = 4;
        ivOutFraction = 1;
    }
}

void ZYRRBackPropAgent::readRunOptions(ZYR_OutlierTreatment treatment) {
    ivTraceLevel = ZYRMiningParameters::pcvTraceLevel;
    ivWorkDirectory = ZYRMiningParameters::pcvWorkingDirectory != nullptr
                          ? ZYRMiningParameters::pcvWorkingDirectory
                          : "";
    ivOutlierTreatment = treatment;
    ivOptions = ZYRMiningParameters::pcvOptions != nullptr ? ZYRMiningParameters::pcvOptions : "";
    optionalOutlierTreatment(ZYRMiningParameters::pcvOptions);
}

// The order matters: layout first, then the input link, then the learning values that warnTaskRate
// reads, and adjustNetwork last so that the program's own settings win. With a nonzero rc the
// network has no link and no learning values from here and must not be used.
void ZYRRBackPropAgent::setUpNetwork(BackPropNetwork& net, int h1, int h2, int h3, double tolerance,
                                     long& rc) {
    rc = net.setNetArchitecture(static_cast<int>(ivNumInputs), h1, h2, h3,
                                static_cast<int>(ivNumOutputs), static_cast<int>(ivFeedbackType));
    if (rc != 0) {
        return;
    }
    // Laying out the network sizes its own input buffer: the link follows.
    linkInput(net);
    if (ivAdaptiveLearning != 0) {
        net.AdaptLearnRate.value = 1;
        net.LearnRate.value = 0.02;
        net.Momentum.value = 0.9;
    } else {
        net.AdaptLearnRate.value = 0;
        net.LearnRate.value = ivLearnRate;
        net.Momentum.value = ivMomentum;
    }
    net.Tolerance.value = tolerance;
    warnTaskRate(net);
    // One task learns as the serial build does, and its model says so.
    if (KQRTaskExchange::numberOfTasks() > 1) {
        net.EpochUpdates.value = 1;
        if (ivRecsPerUpdate > 0) {
            // The configured count is meant for all tasks together and is shared out: 1000 records
            // on 4 tasks give 250 each. The bound of 1 covers small counts, since 3 on 4 tasks
            // would give 0.
            net.RecsPerUpdate.value =
                std::max(1L, ivRecsPerUpdate / static_cast<long>(ZYRDMPI::numberOfTasks()));
        } else {
            net.RecsPerUpdate.value = net.exchangeInterval();
        }
    } else {
        net.EpochUpdates.value = 0;
    }
    adjustNetwork(net);
}

void ZYRRBackPropAgent::warnTaskRate(const BackPropNetwork& net) {
    // Where the tasks step at less than the number of tasks times the rate,
    // their mean network falls short of the serial network's progress in a
    // pass, and the run says so once, at the start, from task 0.
    const int tasks = KQRTaskExchange::numberOfTasks();
    // The architecture search comes here once per candidate, so the flag keeps the warning to one.
    // Only task 0 gets past this test, so nothing below may be a collective call.
    if (tasks <= 1 || ivTaskRateWarned || ZYRDMPI::myTaskId() != 0) {
        return;
    }
    const double factor = net.taskRateFactor();
    const std::string n = std::to_string(tasks), f = num(factor),
                      rate = num(net.LearnRate.value * factor);
    if (net.AdaptLearnRate.value != 0) {
        ZYRMsg::exception(1, kKernel, 4467, n.c_str(), f.c_str(), rate.c_str());
        ivTaskRateWarned = true;
    } else if (factor < static_cast<double>(tasks)) {
        // With 8 tasks, a factor of 3.7 and a rate of 0.1, the message gets the rate 0.37 and the
        // whole number 3. A factor below 1 still gives 1.
        const long keep = std::max(1L, static_cast<long>(std::floor(factor)));
        ZYRMsg::exception(1, kKernel, 4466, n.c_str(), f.c_str(), rate.c_str(),
                          std::to_string(keep).c_str());
        ivTaskRateWarned = true;
    }
}

void ZYRRBackPropAgent::takeActiveFields(ZYRArray<char*>* names) {
    pivActiveContinuous.reset(pivDataSourceInput->getContinuousFields(*names));
    pivActiveDiscrete.reset(pivDataSourceInput->getDiscreteFields(*names));
}

void ZYRRBackPropAgent::connectInputs(ZYRField* target, long normalizeTarget) {
    pivAllInputs.reset(concatContDiscr(pivActiveContinuous.get(), pivActiveDiscrete.get()));
    setInputOutputFields(pivAllInputs.get(), ivNormalizeData, target, normalizeTarget);
    pivImport->setSourceFields(pivAllInputs.get(), ivNormalizeData, target);
}

bool ZYRRBackPropAgent::openInputs() {
    // Every negative open result fails, not only -2.
    if (agreed(openDataInput() < 0 ? -1 : 0) < 0) {
        return false;
    }
    ivNumInputs = pivImport->getInputSize();
    ivNumOutputs = pivImport->getOutputSize();
    return true;
}

short ZYRRBackPropAgent::splitAndTrain(std::int64_t R, std::int64_t V, long fewValidMessage) {
    const double a = static_cast<double>(ivInFraction);
    const double b = static_cast<double>(ivOutFraction);
    // At 4 to 1, R = 1000 gives 800 and 200. The product is cut to a whole number and E takes the
    // rest, so the two add up to R: 9 records give 7 and 2.
    const std::int64_t T = static_cast<std::int64_t>(static_cast<double>(R) * (a / (a + b)));
    const std::int64_t E = R - T;
    trace(std::to_string(R) + "-> Num Training recs = " + std::to_string(T) +
          "  Num Test recs = " + std::to_string(E));
    // Each side needs at least as many records as its part of the ratio: at 4 to 1, R = 4 gives T
    // = 3 and is refused, while R = 5 gives 4 and 1 and passes. The test also keeps R and T above
    // zero for the divisions below.
    if (T < ivInFraction || E < ivOutFraction) {
        const std::string t = std::to_string(T), e = std::to_string(E);
        ZYRMsg::exception(-2, kKernel, 4411, t.c_str(), e.c_str());
        return -2;
    }
    if (static_cast<float>(V) / static_cast<float>(R) < 0.01) {
        ZYRMsg::exception(-2, kKernel, fewValidMessage);
        return -2;
    }
    // Fewer records get more search epochs: T = 800 would give 125 and is held at 50, T = 8000
    // gives 12, and above 100000 the quotient 0 is raised to 1.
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
    judgeMeanNetwork();
    ivObjects.add(pivNet);
    return 0;
}

int ZYRRBackPropAgent::trainSingleNetwork() {
    prepareNetworks(1);
    pivNet = new BackPropNetwork(ivStyle.networkName);
    long rc = 0;
    setUpNetwork(*pivNet, static_cast<int>(ivHidden1), static_cast<int>(ivHidden2),
                 static_cast<int>(ivHidden3), ivStyle.tolerance, rc);
    if (rc != 0) {
        delete pivNet;
        pivNet = nullptr;
        return static_cast<int>(rc);
    }
    ZYRMsg::writeStatus(4421, 0, 0.0, ivStyle.qualityMessage, 0.0, 4430,
                        pivNet->Architecture.value.c_str());
    trace(ivStyle.createdText + pivNet->Architecture.value);
    // Reaching the goal (1) and missing it (0) both leave a usable network, so both return 0; only
    // a negative result is an error.
    return fineTraining() < 0 ? -1 : 0;
}

int ZYRRBackPropAgent::trainNetworks() {
    ZYRMsg::writeStatus(4422, 0, 0.0, ivStyle.qualityMessage, 0.0, ivStyle.searchMessage);
    prepareNetworks(5);
    const long I = ivNumInputs, O = ivNumOutputs, S = I + O;
    // The shapes follow the sum S. I = 6 and O = 3 give S = 9 and s = 2, hence hidden sizes of
    // none, 3, 9, 18, and 4 with 3. I = 100 and O = 20 give S = 120 and s = 4, hence none, 20, 15,
    // 30, and 15 with 20.
    const long s = S < 100 ? 2 : (S < 200 ? 4 : 6);
    const long shapes[5][2] = {{0, 0},
                               {std::min(I, O), 0},
                               {S < 15 ? S : S / (2 * s), 0},
                               {S < 15 ? 2 * S : S / s, 0},
                               {S < 15 ? S / s : S / (2 * s), O}};
    // nets owns the candidates, while raw is the plain array that processPass takes. An early
    // return frees them all, and pivNet is not touched until one is chosen.
    std::vector<std::unique_ptr<BackPropNetwork>> nets;
    BackPropNetwork* raw[5];
    for (int k = 0; k < 5; ++k) {
        const std::string name = "Network" + std::to_string(k + 1);
        trace("Creating Back Propagation Network " + name);
        nets.push_back(std::make_unique<BackPropNetwork>(name.c_str()));
        long rc = 0;
        setUpNetwork(*nets.back(), static_cast<int>(shapes[k][0]), static_cast<int>(shapes[k][1]),
                     0, ivStyle.searchTolerance, rc);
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
        ZYRMsg::updateStatusQuality(ivStyle.qualityMessage, candidateQuality(raw, 5));
    }
    sample->rewind();
    sample->setComplementBehavior(0);
    for (BackPropNetwork* n : raw) {
        n->Mode.value = 1;
    }
    processPass(5, raw);
    // The strict comparison keeps the earlier candidate on equal errors. If no error is below
    // 100.0, chosen stays 0 and the first candidate is taken.
    double bestError = 100.0;
    int chosen = 0;
    for (int k = 0; k < 5; ++k) {
        if (raw[k]->AveRMSError.value < bestError) {
            chosen = k;
            bestError = raw[k]->AveRMSError.value;
        }
        if (ivTraceLevel > 0) {
            traceCandidate(*raw[k]);
        }
    }
    // The chosen network must leave nets before clear() frees the other four. Its candidate name
    // is then replaced by the one under which restoreFromResult looks it up.
    pivNet = nets[static_cast<size_t>(chosen)].release();
    pivNet->setName(ivStyle.networkName);
    nets.clear();
    candidateChosen(bestError);
    return fineTraining() < 0 ? -1 : 0;
}

bool ZYRRBackPropAgent::openBestFile() {
    const char* dir = ZYRMiningParameters::pcvTempDirectory;
    char* name = ZYRUFile::newTempDirFileName(dir != nullptr ? dir : "", "zyrnet");
    if (name == nullptr) {
        // The temporary-file service records why; the caller reports it.
        ZYRMsg::exception(-2, 0, ZYRUError::cvErrorId, ZYRUError::cvErrorArg1,
                          ZYRUError::cvErrorArg2, ZYRUError::cvErrorArg3);
    }
    // The agreement runs even without a name, because the other tasks take part in it. A task that
    // has a name must still free it when another task has none.
    if (agreed(name != nullptr ? 0 : -2) < 0) {
        delete[] name;
        return false;
    }
    ivTempFile = name;
    delete[] name;
    ZYRUFile::onTriggerRemove(ivTempFile.c_str(), 1);
    trace("Temporary best network filename = " + ivTempFile);
    return true;
}

// Runs on each way out of fineTraining once the guard exists. file refers to the agent's
// ivTempFile, so the name is forgotten too; if there is no file to remove, the failure is ignored.
ZYRRBackPropAgent::BestFileGuard::~BestFileGuard() {
    std::remove(file.c_str());
    file.clear();
}

bool ZYRRBackPropAgent::keepBest() {
    // saveToFile reports success as 1, so its answer is mapped to 0 or -2 before the tasks agree.
    // Only the task that failed writes the message.
    const short rc = pivNet->saveToFile(ivTempFile.c_str()) == 1 ? 0 : -2;
    if (rc < 0) {
        ZYRMsg::exception(-2, kKernel, 4457, ivTempFile.c_str());
    }
    return agreed(rc) == 0;
}

void ZYRRBackPropAgent::trainCycle() {
    BackPropNetwork* nets[1] = {pivNet};
    ZYRInSampleFilter* sample = getSampleFilter();
    sample->rewind();
    sample->setComplementBehavior(0);
    pivNet->Mode.value = 0;
    for (int p = 0; p < 5; ++p) {
        if (p > 0) {
            sample->rewind();
        }
        processPass(1, nets);
    }
    validationPass();
}

void ZYRRBackPropAgent::validationPass() {
    BackPropNetwork* nets[1] = {pivNet};
    ZYRInSampleFilter* sample = getSampleFilter();
    sample->rewind();
    sample->setComplementBehavior(1);
    pivNet->Mode.value = 1;
    processPass(1, nets);
}

// Runs the validation records twice: first with the mean network that is the model, then, between
// the two swaps, with the task's own. The minimum keeps all tasks out when one has no own network,
// since they must run the same passes. The swaps have to stay paired, or the model would end up
// with one task's network.
void ZYRRBackPropAgent::judgeMeanNetwork() {
    if (KQRTaskExchange::numberOfTasks() <= 1 ||
        KQRTaskExchange::minimum(pivNet->hasOwnNetwork() ? 1 : 0) == 0) {
        return;
    }
    BackPropNetwork& n = *pivNet;
    // The extra pass leaves the model as it found it: its figures, the
    // last record's values and the feedback units' state.
    const double figures[] = {n.AveRMSError.value,    n.MaxRMSError.value,
                              n.PercentCorrect.value, n.PercentIncorrect.value,
                              n.PercentUnknown.value, n.LastRMSError.value,
                              n.Confidence.value};
    const auto unknown = n.Unknown.value;
    const std::vector<double> activations(n.Activations.values,
                                          n.Activations.values + n.Activations.size);
    validationPass();
    const PassFigures model{n.AveRMSError.value, n.ivPercentBestRight};
    n.swapOwnNetwork();
    validationPass();
    const PassFigures own{n.AveRMSError.value, n.ivPercentBestRight};
    n.swapOwnNetwork();
    n.AveRMSError.value = figures[0];
    n.MaxRMSError.value = figures[1];
    n.PercentCorrect.value = figures[2];
    n.PercentIncorrect.value = figures[3];
    n.PercentUnknown.value = figures[4];
    n.LastRMSError.value = figures[5];
    n.Confidence.value = figures[6];
    n.Unknown.value = unknown;
    std::copy(activations.begin(), activations.end(), n.Activations.values);
    trace("Validation of the tasks' own networks: error " + num(own.meanError) +
          ", best output right " + num(own.percentCorrect) + " %; of their mean: error " +
          num(model.meanError) + ", best output right " + num(model.percentCorrect) + " %");
    reportTasksApart(model, own);
}

bool ZYRRBackPropAgent::restoreBest(double current, double previous, double best) {
    const long count = pivNet->EpochCount.value;
    const long ok = pivNet->restoreFromFile(ivTempFile.c_str());
    if (agreed(ok == 1 ? 0 : -2) < 0) {
        if (ok != 1) {
            ZYRMsg::exception(-2, kKernel, 4457, ivTempFile.c_str());
        }
        return false;
    }
    // The stream does not hold the epoch count; the network keeps its own,
    // and its input link is laid out again.
    pivNet->EpochCount.value = count;
    linkInput(*pivNet);
    trace("Current net accuracy = " + num(current));
    trace("Previous net accuracy = " + num(previous));
    trace("Restoring best net, with accuracy=" + num(best));
    return true;
}

void ZYRRBackPropAgent::traceOutcome(bool success) const {
    trace("Number of epochs = " + std::to_string(pivNet->EpochCount.value));
    trace(success ? "Success - network converged to desired accuracy"
                  : "Failure - network did not converge to desired accuracy");
}

bool ZYRRBackPropAgent::beginPass(int n, BackPropNetwork** networks) {
    KQRObject* middle = middleStage();
    if (pivImport->beginEpoch() != 0 || (middle != nullptr && middle->beginEpoch() != 0)) {
        return false;
    }
    for (int k = 0; k < n; ++k) {
        if (networks[k]->beginEpoch() != 0) {
            return false;
        }
    }
    return true;
}

// An answer of 99 asks for another round, and that round goes over all n networks again: with
// answers 99 and 0, both are called a second time. A failure is noted in rc but does not cut the
// rounds short, so the remaining networks still end their epoch.
long ZYRRBackPropAgent::endPass(int n, BackPropNetwork** networks) {
    long rc = pivImport->endEpoch();
    KQRObject* middle = middleStage();
    if (middle != nullptr && middle->endEpoch() != 0) {
        rc = -1;
    }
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
    return rc;
}

void ZYRRBackPropAgent::beginRecordPass() {
    pivNet->Mode.value = 1;
    pivImport->beginEpoch();
    if (KQRObject* middle = middleStage()) {
        middle->beginEpoch();
    }
    pivNet->beginEpoch();
}

void ZYRRBackPropAgent::endRecordPass() {
    pivImport->endEpoch();
    if (KQRObject* middle = middleStage()) {
        middle->endEpoch();
    }
    while (pivNet->endEpoch() == 99) {
    }
}

short ZYRRBackPropAgent::restoreFromResult(ZYRDBasicDescrStatsResult& result, ZYRField* target,
                                           std::istream& in, const std::string& fileName) {
    if (target == nullptr) {
        ZYRMsg::exception(-2, kKernel, 4407);
        return -2;
    }
    const short rc = result.checkPredictedField(target, 1, 0);
    if (rc < 0) {
        return rc;
    }
    ivOutlierTreatment = result.getOutlierTreatment();
    if (restore(in) != 1) {
        return modelDamaged(fileName);
    }
    trace("KQRAgent restored from result file: " + fileName);
    // Both objects are found by the names they got in training. A missing object or one of another
    // type gives null without a message here, so the caller must test both pointers before use.
    pivImport = dynamic_cast<ZYRRImport*>(getKQRObject("Import"));
    pivNet = dynamic_cast<BackPropNetwork*>(getKQRObject(ivStyle.networkName));
    return 0;
}

ZYRDataInput* ZYRRBackPropAgent::finalInput() const {
    return getNormalizeFilter() != nullptr ? static_cast<ZYRDataInput*>(getNormalizeFilter())
                                           : pivDataSourceInput;
}

bool ZYRRBackPropAgent::OutputRecord::put() const {
    // Without an output this counts as success, so the record loop need not ask whether anything
    // is written.
    return !write || cursor->putRecord2() >= 0;
}

void ZYRRBackPropAgent::OutputRecord::close() const {
    if (write) {
        cursor->close();
    }
}

short ZYRRBackPropAgent::openOutput(OutputRecord& out,
                                    std::initializer_list<ZYRField*> extra) const {
    out.cursor = ZYRMiningParameters::pcvOutputCursor;
    // Field names, at least one of them, and a cursor are all needed. Otherwise put and close do
    // nothing, and 0 is returned without asking the other tasks.
    out.write = pivOutputFieldNames != nullptr && pivOutputFieldNames->numberOfElements() > 0 &&
                out.cursor != nullptr;
    if (!out.write) {
        return 0;
    }
    out.fields.reset(pivDataSourceInput->getFields(*pivOutputFieldNames));
    for (ZYRField* f : extra) {
        // An optional field that was not requested arrives as null and is left out. The caller
        // owns the extra fields and keeps them alive while records are written.
        if (f != nullptr) {
            out.fields->addAsLast(f);
        }
    }
    out.cursor->initRecord(out.fields.get());
    return agreed(out.cursor->open(ivInputRecords) < 0 ? -1 : 0) < 0 ? 2 : 0;
}

void ZYRRBackPropAgent::embedModel(ZYRDResult& result) {
    // One save then writes the body and the model, or leaves the old file.
    std::ostringstream stream;
    // The model goes through memory: save writes it as text and loadResultRest reads that text
    // into result. It has to happen before the result itself is saved.
    save(stream);
    std::istringstream rest(stream.str());
    result.loadResultRest(rest);
}
