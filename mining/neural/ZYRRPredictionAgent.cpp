// ZYRRPredictionAgent: parameters, training (single network, architecture
// search, fine training with a best-network file), test and application
// set-up, the quantile pre-pass and the final pass of the neural value
// prediction.
#include "mining/neural/ZYRRPredictionAgent.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYROutSortFilter.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRNeuralPredictionParameters.h"
#include "kernel/results/ZYRDPredictionResult.h"
#include "kernel/results/ZYRDRegion.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "kernel/stats/ZYRFieldsStatistics.h"
#include "mining/neural/KQRTaskExchange.h"
#include "mining/neural/ZYRRNeuralText.h"

#include <algorithm>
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
constexpr long kTraceMsg = 4410;

// A collective step: the tasks have to reach the same calls in the same order, so a failing task
// records its code and comes here instead of returning early.
short agreed(short rc) {
    return ZYRDMPI::agreeStatus(rc);
}

// A trained network that predicts no better than the mean of the targets
// has learnt nothing (a diverged network answers one value for every
// record): the run says so, and still ends as a finished run.
void warnDeadModel(double rms, double mean, double meanSquare) {
    // The standard deviation of the targets, which is the error of predicting their mean. Targets
    // 10, 20 and 40 have mean 23.33 and mean square 700, so the spread is about 12.47. Rounding
    // can push the difference slightly below 0, and the max keeps the root from turning into NaN.
    const double spread = std::sqrt(std::max(0.0, meanSquare - mean * mean));
    // A constant target leaves no error to beat: the model is that value.
    if (spread == 0.0) {
        ZYRMsg::exception(1, kKernel, 4463);
        return;
    }
    // Written as a negation so that an rms of NaN, which compares false with everything, is
    // reported too.
    if (!(rms < spread)) {
        ZYRMsg::exception(1, kKernel, 4461, num(rms).c_str(), num(spread).c_str());
    }
}

} // namespace

ZYRRPredictionAgent::ZYRRPredictionAgent(const char* name)
    : ZYRRBackPropAgent(name,
                        {kTraceMsg, 4427, 4421, "PredictionNetwork", "PredictionAgent",
                         "Created Back Propagation Network with architecture: ", 0.001, 0.01}) {}

ZYRRPredictionAgent::~ZYRRPredictionAgent() = default;

// Accepts percentages from 0 to 100 in strictly rising order; "20 50 50" is refused for its
// duplicate. A null or empty list passes, as completeLimits later turns an empty one into 0 and
// 100. The whole list is collected so that the message can show it.
short ZYRRPredictionAgent::checkLimits(const ZYRArray<double>* limits) {
    bool ok = true;
    std::string text;
    for (long i = 0; limits != nullptr && i < limits->numberOfElements(); ++i) {
        const double v = limits->get(i);
        // Both comparisons are negated so that a NaN limit fails them.
        if (!(v >= 0.0 && v <= 100.0) || (i > 0 && !(v > limits->get(i - 1)))) {
            ok = false;
        }
        text += (i > 0 ? " " : "") + num(v);
    }
    if (ok) {
        return 0;
    }
    return ZYRMsg::exception(-2, kKernel, 4456, text.c_str());
}

// Makes the limits span 0 to 100: "25 75" becomes "0 25 75 100", an empty list "0 100". The upper
// end goes in first, so get(0) below has an element to read.
void ZYRRPredictionAgent::completeLimits(ZYRArray<double>* limits) {
    if (limits->numberOfElements() == 0 || limits->get(limits->numberOfElements() - 1) < 100.0) {
        limits->addAsLast(100.0);
    }
    if (limits->get(0) > 0.0) {
        limits->addAtPosition(0, 0.0);
    }
}

// Any nonzero return ends the run in zyrrRunProgram, so the positive 1 for an unknown predicted
// field is a failure as well.
short ZYRRPredictionAgent::initParameters(int argc, char** argv) {
    const short read = ZYRNeuralPredictionParameters::readParameterFile(argc, argv, "");
    if (read < 0) {
        return read;
    }
    using P = ZYRNeuralPredictionParameters;
    ivUseMode = ZYRClusPredParameters::cvUseMode;
    if (checkUseMode() < 0) {
        return -2;
    }
    readNetworkParameters<P>();
    ivMaxErrorRate = P::cvMaxErrorRate;
    ivAvgErrorRate = P::cvAvgErrorRate;
    // The window is at least 1 and the horizon at least 0, which keeps ivSkipRecords from going
    // negative.
    ivWindowSize = std::max(1L, P::cvWindowsSize);
    ivHorizon = std::max(0L, P::cvForecastHorizon);
    ivDecayFactor = P::cvDecayFactor;
    ivFeedbackType = P::cvFeedbackType;
    // An application run has no later target to line up with. With horizon 0 the window ends at
    // the record being read, so the prediction is made from the newest inputs.
    if (ivUseMode == ZYR_USE_APPLICATION) {
        ivHorizon = 0;
    }
    // The number of leading records that only fill the window. A window of 3 with horizon 1 skips
    // 3, so record 4 is the first one used; a window of 1 with horizon 0 skips none.
    ivSkipRecords = ivWindowSize + ivHorizon - 1;

    pivDataSourceInput = ZYRMiningParameters::pcvDataSourceInput;
    ivPredictedFieldName = P::pcvPredictedField != nullptr ? P::pcvPredictedField : "";
    ivValueFieldName = P::pcvValueField != nullptr ? P::pcvValueField : "";
    ivMaxPasses = P::cvMaxNumberOfPasses == 0 ? 500 : P::cvMaxNumberOfPasses;
    ivLowerQuantileField = P::pcvLowerQuantileField != nullptr ? P::pcvLowerQuantileField : "";
    ivUpperQuantileField = P::pcvUpperQuantileField != nullptr ? P::pcvUpperQuantileField : "";
    // pivLimits points at the parameter's own list, so completeLimits in the quantile pre-pass
    // extends that same list and not a copy.
    if (P::pcvQuantileLimits == nullptr) {
        P::pcvQuantileLimits = new ZYRArray<double>(0.0, 2);
    }
    if (checkLimits(P::pcvQuantileLimits) < 0) {
        return -2;
    }
    pivLimits = P::pcvQuantileLimits;
    // The filter is given the array and the array holds a raw pointer to the value field. The
    // agent keeps all three as members, so they stay alive together while the filter is in use.
    pivSortFilter = std::make_unique<ZYROutSortFilter>();
    pivSortValueField = std::make_unique<ZYRNumericField>();
    pivSortFields = std::make_unique<ZYRArray<ZYRNumericField*>>(nullptr, 1);
    pivSortFields->addAsLast(pivSortValueField.get());
    pivSortFilter->setSortValueFields(pivSortFields.get());

    readRunOptions(P::cvOutlierTreatment);
    // strtol reads the leading number of the options text and gives 0 when there is none.
    ivRecsPerUpdate = ivOptions.empty() ? 0 : std::strtol(ivOptions.c_str(), nullptr, 10);

    pivActiveFieldNames = ZYRClusPredParameters::pcvActiveFields;
    pivSupplementaryFieldNames = ZYRClusPredParameters::pcvSupplementaryFields;
    pivOutputFieldNames = ZYRClusPredParameters::pcvOutputFields;
    pivActiveContinuous.reset();
    pivActiveDiscrete.reset();
    if (pivDataSourceInput != nullptr && pivSupplementaryFieldNames != nullptr) {
        pivSupplementary.reset(pivDataSourceInput->getFields(*pivSupplementaryFieldNames));
    }
    // In application mode the input need not contain the predicted field; application() creates
    // one with the name stored in the model.
    if (ivUseMode != ZYR_USE_APPLICATION) {
        ZYRField* f = nullptr;
        if (pivDataSourceInput == nullptr ||
            !pivDataSourceInput->getField(ivPredictedFieldName.c_str(), f) || f == nullptr) {
            ZYRMsg::exception(-2, kKernel, 4446, ivPredictedFieldName.c_str());
            return 1;
        }
        pivPredictedField = f;
    }
    trace("Parms -- UseMode: " + std::to_string(ivUseMode) + " Max Error: " + num(ivMaxErrorRate) +
          " Avg Error: " + num(ivAvgErrorRate) + " Normalize: " + std::to_string(ivNormalizeData) +
          " ModelType: " + std::to_string(ivNetworkModel));
    return 0;
}

// Takes the import's buffer address and unit counts as they are now, so it must run after the
// import has been laid out.
void ZYRRPredictionAgent::setUpTimeSeries() {
    pivTimeSeries->InputBufferLink.linkTo(pivImport->OutputBuffer.values,
                                          pivImport->OutputBuffer.size);
    pivTimeSeries->setTimeSeriesParams(ivWindowSize, ivHorizon, pivImport->getInputSize(),
                                       pivImport->getOutputSize());
}

// The import and the optional window filter are created first, then the statistics pass fixes the
// record count and the field statistics, then the inputs are connected and opened, and
// splitAndTrain does the rest with the hooks below. Any nonzero return counts as failure.
short ZYRRPredictionAgent::train() {
    pivImport = new ZYRRImport("Import");
    pivTimeSeries = nullptr;
    if (hasTimeSeries()) {
        // application() looks the filter up by this name after restoring a model, so both texts
        // must stay the same.
        pivTimeSeries = new ZYRRTimeSeriesFilter("TimeSeriesFilter");
    }
    if (!ivWorkDirectory.empty()) {
        trace(" Use LookasideBuffer in work directory: " + ivWorkDirectory);
    }
    ivObjects.add(pivImport);
    if (pivTimeSeries != nullptr) {
        ivObjects.add(pivTimeSeries);
    }
    ZYRMsg::writeStatus(4420, 0, 0.0, 4427, -1.0, 0);
    if (pivPredictedField == nullptr ||
        !(pivPredictedField->getFieldType() == 1 || pivPredictedField->getFieldType() == 2 ||
          pivPredictedField->getFieldType() == 4)) {
        ZYRMsg::exception(-2, kKernel, 4441);
        return -2;
    }
    // Texts in numeric inputs count as missing values; the user learns how
    // many, as in clustering.
    const long records = ZYRRAgent__computeStatistics(
        pivDataSourceInput, nullptr,
        ZYRRAgent__invalidTextReport(pivDataSourceInput, pivActiveFieldNames, nullptr));
    if (records < 0) {
        return 2;
    }
    ivRecordCount = records;
    takeActiveFields(pivActiveFieldNames);
    // This has to follow the statistics pass: a normalize filter takes its limits from the
    // statistics that the fields carry when they are set.
    connectInputs(pivPredictedField, ivNormalizeData);
    if (!openInputs()) {
        return 1;
    }

    // R counts records and V the records with a valid target. With two tasks of 500 records each
    // and 900 valid targets overall, splitAndTrain gets 1000 and 900 on both tasks. Without
    // statistics V stays 0.
    std::int64_t R = records;
    std::int64_t V = 0;
    if (pivPredictedField->getFieldType() == 1) {
        ZYRContinuousStatistics* s = pivPredictedField->castNumeric()->getContinuousStatistics();
        V = s != nullptr ? s->getValidValues() : 0;
    } else if (pivPredictedField->getDiscreteStatistics() != nullptr) {
        V = pivPredictedField->getDiscreteStatistics()->getSumOfFrequencies();
    }
    // The statistics are merged already: only this task's record count is
    // summed; the valid count is global.
    R = KQRTaskExchange::sum(R);
    return splitAndTrain(R, V, 4450);
}

// The network reads straight from the last buffer of the chain: the window's when there is a time
// series, else the import's.
void ZYRRPredictionAgent::linkInput(BackPropNetwork& net) {
    KQRFloatBuffer& source =
        hasTimeSeries() ? pivTimeSeries->OutputBuffer : pivImport->OutputBuffer;
    net.InputBufferLink.linkTo(source.values, source.size);
}

void ZYRRPredictionAgent::adjustNetwork(BackPropNetwork& net) {
    // Adaptive learning replaces the configured decay factor by 0.5.
    net.DecayFactor.value = ivAdaptiveLearning != 0 ? 0.5 : ivDecayFactor;
    net.ComputeSensitivity.value = 0;
}

void ZYRRPredictionAgent::prepareNetworks(int count) {
    ivNumberOfNetworks = count;
    if (hasTimeSeries()) {
        // The network sees the whole window at once: 5 input units and a window of 3 make 15. The
        // count is multiplied in place, so this may run once per input layout.
        ivNumInputs *= ivWindowSize;
        setUpTimeSeries();
    }
}

// A group of candidates is as good as its best member. The first one is read before the loop, so n
// must be at least 1.
double ZYRRPredictionAgent::candidateQuality(BackPropNetwork* const* candidates, int n) const {
    double best = candidates[0]->AveRMSError.value;
    for (int k = 0; k < n; ++k) {
        best = std::min(best, candidates[k]->AveRMSError.value);
    }
    return best;
}

void ZYRRPredictionAgent::traceCandidate(const BackPropNetwork& net) const {
    trace("Epoch " + std::to_string(net.EpochCount.value) + "   Arch <" + net.Architecture.value +
          ">  AvgRMSErr= " + num(net.AveRMSError.value));
}

// The search is over: from here on, passes handle just the chosen network, with its tolerance set
// to 0.001.
void ZYRRPredictionAgent::candidateChosen(double bestError) {
    ZYRMsg::writeStatus(4421, 0, 0.0, 4427, bestError, 4421);
    pivNet->Tolerance.value = 0.001;
    ivNumberOfNetworks = 1;
}

// The tasks learnt apart when their mean network's error on the validation
// records is this much above their own networks' (a tenth more error is
// about 0.02 of R² where a model explains nine tenths).
constexpr double kApartErrorRatio = 1.1;

// This only warns. With an own error of 0.10 the bound is 0.11, so a mean network at 0.12 is
// reported and one at 0.105 is not.
void ZYRRPredictionAgent::reportTasksApart(const PassFigures& model, const PassFigures& own) const {
    if (model.meanError > kApartErrorRatio * own.meanError) {
        ZYRMsg::exception(1, kKernel, 4465, num(own.meanError).c_str(),
                          num(model.meanError).c_str());
    }
}

// Trains cycle by cycle and keeps the best network so far in a temporary file. It stops at the
// target error, at the epoch limit or when the error has clearly risen. The result is 1 when the
// target error was reached, 0 when not, and -1 when the file could not be opened, written or read
// back.
int ZYRRPredictionAgent::fineTraining() {
    if (!openBestFile()) {
        return -1;
    }
    // Bound to this scope, so the early returns below are covered as well as the normal end.
    BestFileGuard removeAtEnd{ivTempFile};
    // The starting network is stored before the first cycle, so restoreBest has something to read
    // even if no cycle improves on it.
    if (!keepBest()) {
        return -1;
    }
    double best = pivNet->AveRMSError.value;
    double previous = best;
    double current = best;
    trace("Saving best network with score = " + num(best));
    long epochs = pivNet->EpochCount.value;
    bool stop = false;
    // At least one cycle runs, even when the starting network already meets the target error.
    do {
        trainCycle();
        epochs = pivNet->EpochCount.value;
        current = pivNet->AveRMSError.value;
        ZYRMsg::updateStatusIteration(epochs, static_cast<float>(epochs) /
                                                  static_cast<float>(ivMaxTrainEpochs));
        ZYRMsg::updateStatusQuality(4427, current);
        if (current < best) {
            if (!keepBest()) {
                return -1;
            }
            best = current;
            trace("Saving best network with score = " + num(best));
        }
        // Going back takes two bad cycles: the one before must already lie more than a tenth above
        // the best, and the current one must be worse still. With best 0.20 and previous 0.23, a
        // current error of 0.24 restores the best network; with previous 0.21, training goes on.
        if (current > best && current > previous && previous - best > 0.1 * best) {
            if (!restoreBest(current, previous, best)) {
                return -1;
            }
            current = best;
            // Restoring replaces the network's state, so the epoch count is read again for the
            // closing status.
            epochs = pivNet->EpochCount.value;
            stop = true;
        } else {
            previous = current;
        }
        if (current <= ivAvgErrorRate) {
            stop = true;
        }
    } while (epochs < ivMaxTrainEpochs && !stop);
    const bool success = current <= ivAvgErrorRate;
    const std::string epochText = std::to_string(epochs);
    ZYRMsg::writeStatus(4421, epochs, 1.0, 4427, current, success ? 4434 : 4429, epochText.c_str());
    if (ivTraceLevel > 0) {
        traceOutcome(success);
        trace(" AvgRMSErr = " + num(pivNet->AveRMSError.value) + " MaxRMSErr = " +
              num(pivNet->MaxRMSError.value) + " LRate = " + num(pivNet->LearnRate.value));
    }
    return success ? 1 : 0;
}

// Runs one epoch for n networks over the same records and returns the number of records read,
// including those not used for learning, or -1 on failure.
int ZYRRPredictionAgent::processPass(int n, BackPropNetwork** networks) {
    ZYRDataInput* input = getTopInput();
    if (!beginPass(n, networks)) {
        return -1;
    }
    long r = 0;
    bool failed = false;
    while (!failed && input->getNextRecord()) {
        ++r;
        if (pivImport->process() != 0) {
            failed = true;
            break;
        }
        // The window filter sees the leading records too, since they build up its history; just
        // the networks are held back until the window is full.
        if (ivSkipRecords > 0) {
            if (pivTimeSeries->process() != 0) {
                failed = true;
                break;
            }
            if (r <= ivSkipRecords) {
                continue;
            }
        }
        // A record without a target teaches nothing. The check comes after the window filter, so
        // its inputs still take their place in the window of later records.
        if (!pivPredictedField->hasValidValue()) {
            continue;
        }
        for (int k = 0; k < n; ++k) {
            if (networks[k]->process() != 0) {
                failed = true;
                break;
            }
        }
    }
    // The epoch ends are collective: they run even after a failed record.
    const long rc = endPass(n, networks);
    return failed || rc != 0 ? -1 : static_cast<int>(r);
}

// Prepares the stored model for both test and application runs; the records themselves are
// processed in finalPass.
short ZYRRPredictionAgent::application() {
    ZYRMsg::writeStatus(4436, -1, 0.0, 4427, -1.0, 0);
    pause(0);
    const char* file = ZYRPredictionParameters::pcvInputResultFile;
    const std::string fileName = file != nullptr ? file : "";
    // The stream lives outside the lambda's steps because loadResult and restoreFromResult both
    // work on it, one after the other.
    std::ifstream in;
    std::unique_ptr<ZYRDPredictionResult> result;
    // Every task reads the model itself; one that cannot ends all of them
    // here, before the collective steps of the input.
    const short loaded = [&]() -> short {
        short rc = loadResult(in, file, result, pivActiveFieldNames);
        if (rc < 0) {
            return rc;
        }
        if (ivUseMode == ZYR_USE_TEST && pivSupplementary != nullptr) {
            rc = result->checkFieldsForStatistic(pivSupplementary.get());
            if (rc < 0) {
                return rc;
            }
        }
        if (ivUseMode == ZYR_USE_APPLICATION) {
            const char* predicted = result->getPredictedFieldName();
            if (predicted != nullptr) {
                pivOwnedPredictedField =
                    std::make_unique<ZYRNumericField>(predicted, 3, ZYR_FT_NUMERIC);
                pivPredictedField = pivOwnedPredictedField.get();
            }
        }
        rc = restoreFromResult(*result, pivPredictedField, in, fileName);
        if (rc < 0) {
            return rc;
        }
        // The cast gives null when the object is absent or of another type; with a time series
        // that counts as a damaged model below.
        pivTimeSeries = dynamic_cast<ZYRRTimeSeriesFilter*>(getKQRObject("TimeSeriesFilter"));
        ZYRMsg::writeStatus(4420, 0, 0.0, 4427, -1.0, 0);
        if (pivImport == nullptr || pivNet == nullptr ||
            (hasTimeSeries() && pivTimeSeries == nullptr)) {
            return modelDamaged(fileName);
        }
        // The unit counts compared next exist once the import has been laid out for the fields of
        // this input.
        connectInputs(pivPredictedField, ivNormalizeData);
        // A network laid out for other inputs would read past the import.
        const long units = pivImport->getInputSize() * (hasTimeSeries() ? ivWindowSize : 1);
        // With 5 input units and a window of 3 the stored network must have 15 inputs. The output
        // units must match too.
        if (units != pivNet->NumInputs.value ||
            pivImport->getOutputSize() != pivNet->NumOutputs.value) {
            return modelDamaged(fileName);
        }
        if (!hasTimeSeries()) {
            pivTimeSeries = nullptr;
            pivNet->InputBufferLink.linkTo(pivImport->OutputBuffer.values,
                                           pivImport->OutputBuffer.size);
        }
        return 0;
    }();
    // A task that loaded the model well still returns -2 when another one failed, so that all of
    // them leave together before openInputs.
    if (agreed(loaded) < 0) {
        return loaded < 0 ? loaded : static_cast<short>(-2);
    }
    if (!openInputs()) {
        return 1;
    }
    // The window filter is laid out before the network is linked, because the link takes the
    // address and size of its output buffer.
    if (hasTimeSeries()) {
        setUpTimeSeries();
        pivNet->InputBufferLink.linkTo(pivTimeSeries->OutputBuffer.values,
                                       pivTimeSeries->OutputBuffer.size);
    }
    ivInputRecords = getTopInput()->getInputSize();
    return 0;
}

// Maps the activation back to the target's scale when inputs are normalized: with anchors 10, 20
// and 40, 0.7 becomes 30. The value is cut to single precision, and finalPass does the same with
// the target before it compares them.
double ZYRRPredictionAgent::predictedValue() const {
    float o = static_cast<float>(pivNet->OutputBuffer.values[0]);
    if (getNormalizeFilter() != nullptr) {
        o = static_cast<float>(getNormalizeFilter()->invertOutNorm(o));
    }
    return o;
}

// Gathers the predictions of all tasks on each of them, using nothing but sums. It is collective,
// so a task without predictions must take part with an empty list.
void ZYRRPredictionAgent::quantilesOverTasks(const std::vector<double>& own,
                                             ZYRArray<double>& values) const {
    const int tasks = KQRTaskExchange::numberOfTasks();
    const int me = ZYRDMPI::myTaskId();
    std::vector<double> counts(static_cast<size_t>(tasks), 0.0);
    counts[static_cast<size_t>(me)] = static_cast<double>(own.size());
    KQRTaskExchange::sum(counts.data(), tasks);
    // The offset is the number of values held by lower ranks. If task 0 has 3 values and task 1
    // has 2, task 1 writes at places 3 and 4 of 5.
    long offset = 0, total = 0;
    for (int t = 0; t < tasks; ++t) {
        if (t < me) {
            offset += static_cast<long>(counts[static_cast<size_t>(t)]);
        }
        total += static_cast<long>(counts[static_cast<size_t>(t)]);
    }
    // Every task's values at its own place, the rest 0: the sum is the
    // gathered list on every task.
    std::vector<double> all(static_cast<size_t>(total), 0.0);
    std::copy(own.begin(), own.end(), all.begin() + offset);
    KQRTaskExchange::sum(all.data(), total);
    std::sort(all.begin(), all.end());
    // One value is added per limit even when there are no predictions at all, so the limits and
    // the quantile values keep the same length.
    for (long i = 0; i < pivLimits->numberOfElements(); ++i) {
        values.addAsLast(
            total == 0
                ? 0.0
                : all[static_cast<size_t>(ZYRSortFilter::getQuantIndex(total, pivLimits->get(i)))]);
    }
}

// Runs the network over all records once, before the measuring pass, because the quantile bounds
// must be known before a record can be assigned to its region. It then creates one region for each
// pair of neighbouring limits and returns 0, or 4 when a region could not be created.
int ZYRRPredictionAgent::doQuantilePrePass(ZYRDPredictionResult* result) {
    ZYRMsg::writeStatus(4435, 0, 0.0, 4427, -1.0, 0);
    pause(0);
    pivSortFilter->open(0);
    ZYRDataInput* input = finalInput();
    input->rewind();
    // A network restored from the file written before fine training's first
    // cycle may still be in training mode; the pre-pass must not learn.
    beginRecordPass();
    std::vector<double> own;
    long r = 0;
    while (input->getNextRecord()) {
        ++r;
        pivImport->process();
        if (pivTimeSeries != nullptr) {
            pivTimeSeries->process();
        }
        if (r <= ivSkipRecords) {
            continue;
        }
        pivNet->process();
        const double o = predictedValue();
        pivSortValueField->setValue(o, 1);
        pivSortFilter->putRecord();
        // The predictions are kept twice: the sort filter answers for a single task, while this
        // list is what quantilesOverTasks gathers when there are several.
        own.push_back(o);
    }
    endRecordPass();
    pivSortFilter->finish();
    // The limits are completed before the quantiles are taken, so that both lists include the 0
    // and 100 ends.
    completeLimits(pivLimits);
    pivQuantileValues = std::make_unique<ZYRArray<double>>(0.0, pivLimits->numberOfElements());
    if (KQRTaskExchange::numberOfTasks() > 1) {
        quantilesOverTasks(own, *pivQuantileValues);
    } else {
        std::unique_ptr<ZYRArray<double>> q(
            pivSortFilter->GetQuantiles(pivSortValueField.get(), pivLimits));
        for (long i = 0; q != nullptr && i < q->numberOfElements(); ++i) {
            pivQuantileValues->addAsLast(q->get(i));
        }
    }
    ivRegions.clear();
    // K limits make K - 1 regions: 0, 25, 75 and 100 give "0-25", "25-75" and "75-100". The label
    // drops decimals, so 12.5 appears as 12.
    for (long k = 1; k < pivLimits->numberOfElements(); ++k) {
        char label[64];
        std::snprintf(label, sizeof label, "%d-%d", static_cast<int>(pivLimits->get(k - 1)),
                      static_cast<int>(pivLimits->get(k)));
        short rc = 0;
        auto* region = new ZYRDRegion(rc, label, result, ZYR_REGION_QUANTILE);
        if (rc < 0) {
            delete region;
            return 4;
        }
        ivRegions.push_back(region);
    }
    result->setQuantileLabels(pivLimits);
    result->setQuantiles(pivQuantileValues.get());
    return 0;
}

// Finds the first region whose upper bound is not below the value. With quantile values 2, 5, 9
// and 14, a value of 5 belongs to region 0 and 6 to region 1; 20, above the last bound, stays in
// region 2. The count is cached at the first call, so the pre-pass must have run.
ZYRDRegion* ZYRRPredictionAgent::determineQuantile(double value, long& index) {
    if (ivQuantileCount < 0) {
        ivQuantileCount = pivQuantileValues != nullptr ? pivQuantileValues->numberOfElements() : 0;
    }
    const long K = ivQuantileCount;
    index = K - 2;
    for (long j = 0; j <= K - 2; ++j) {
        if (value <= pivQuantileValues->get(j + 1)) {
            index = j;
            break;
        }
    }
    // Fewer than two quantile values leave the index negative, and the record then belongs to no
    // region.
    if (index < 0 || index >= static_cast<long>(ivRegions.size())) {
        return nullptr;
    }
    return ivRegions[static_cast<size_t>(index)];
}

// Writes a prediction for the input records and, in training and test runs, also measures the
// errors, fills the quantile regions and saves the result with the model in it. All tasks go
// through the same collective steps in the same order; just task 0 writes the result.
short ZYRRPredictionAgent::finalPass() {
    ZYRDataInput* input = finalInput();
    const bool measure = ivUseMode != ZYR_USE_APPLICATION;
    ZYRDPredictionResult* result = ZYRPredictionParameters::pcvResult;
    ZYRDRegion* global = nullptr;
    if (measure) {
        if (result == nullptr) {
            return 2;
        }
        result->setResultType(static_cast<ZYR_ResultType>(ZYRMiningParameters::cvResultType));
        if (initializeStatsResult(result, pivActiveContinuous.get(), pivActiveDiscrete.get(),
                                  pivSupplementary.get(), pivPredictedField, -2) < 0) {
            return 2;
        }
        result->setPredictedFieldName(pivPredictedField->getName());
        short rc = 0;
        global = new ZYRDRegion(rc, "global", result, ZYR_REGION_GLOBAL);
        if (rc < 0) {
            delete global;
            return 1;
        }
        // The global region carries no figures of its own: -1 reads "not set".
        for (int i = 0; i < 4; ++i) {
            global->setRegionMeasure(i, -1.0);
        }
        result->setOutlierTreatment(static_cast<int>(ivOutlierTreatment));
    }

    // The field created in application mode is 3 wide, too narrow for a predicted number, so it
    // ends up with 12 here.
    long width = pivPredictedField != nullptr ? pivPredictedField->getFieldWidth() : 0;
    if (width < 5) {
        width = 12;
    }
    ZYRNumericField valueField(ivValueFieldName.c_str(), width, ZYR_FT_NUMERIC);
    // The field must be able to hold a missing value, because records that only fill the window
    // are written without a prediction.
    valueField.setAlwaysValid(0);
    std::unique_ptr<ZYRNumericField> lowerField, upperField;
    if (!ivLowerQuantileField.empty()) {
        lowerField =
            std::make_unique<ZYRNumericField>(ivLowerQuantileField.c_str(), 4, ZYR_FT_NUMERIC);
        lowerField->setAlwaysValid(0);
        lowerField->setValue(0.0, 1);
    }
    if (!ivUpperQuantileField.empty()) {
        upperField =
            std::make_unique<ZYRNumericField>(ivUpperQuantileField.c_str(), 4, ZYR_FT_NUMERIC);
        upperField->setAlwaysValid(0);
        upperField->setValue(0.0, 1);
    }
    OutputRecord output;
    if (openOutput(output, {&valueField, lowerField.get(), upperField.get()}) != 0) {
        return 2;
    }
    const bool quantiles = measure;
    if (quantiles) {
        const int rc = doQuantilePrePass(result);
        // The outcome is agreed before anything else is exchanged. A task whose own pre-pass went
        // well returns 4 when another one failed.
        if (agreed(rc != 0 ? -1 : 0) < 0) {
            return static_cast<short>(rc != 0 ? rc : 4);
        }
        // The errors run parallel to ivRegions: the index from determineQuantile addresses both.
        ivRegionErrors.assign(ivRegions.size(), ErrorStats());
    }
    ZYRMsg::writeStatus(4423, 0, 0.0, 4427, 0.0, 0);
    // The quantile pre-pass has read the input to its end. An application run has had no such pass
    // and reads on from where openInputs left it.
    if (measure) {
        input->rewind();
    }
    beginRecordPass();
    const long records = ivInputRecords > 0 ? ivInputRecords : input->getInputSize();
    // Progress is shown about ten times: 250 records give a step of 25. Below 10 records the step
    // is 0, and the check in the loop then avoids a division by zero.
    const long interval = records / 10;
    const int me = ZYRDMPI::myTaskId();
    const bool recordTrace =
        ivTraceLevel != 0 && (me != 0 || KQRTaskExchange::numberOfTasks() == 1);
    std::int64_t c = 0;
    double S1 = 0, S2 = 0, M = 0;
    // Sums of the targets, for the error of predicting their mean.
    double targets[2] = {0, 0};
    long r = 0;
    short failure = 0;
    while (input->getNextRecord()) {
        pivImport->process();
        if (pivTimeSeries != nullptr) {
            pivTimeSeries->process();
        }
        ++r;
        if (interval > 0 && r % interval == 0) {
            ZYRMsg::updateStatusIteration(0, static_cast<float>(r) / static_cast<float>(records));
        }
        // The first records of a window only fill it: no prediction.
        const bool predicted = r > ivSkipRecords;
        if (predicted) {
            pivNet->process();
        }
        // This must come after the network has read the scaled inputs and before the target is
        // read, the region statistics are updated and the record is written, since those work in
        // the original units.
        if (getNormalizeFilter() != nullptr) {
            getNormalizeFilter()->revertAllFieldValues();
        }
        const double o = predicted ? predictedValue() : 0.0;
        valueField.setValue(o, predicted ? 1 : 0);
        double t = -1;
        if (measure && predicted) {
            // A record without target is placed in its region but measures
            // nothing.
            const bool target = pivPredictedField->hasValidValue() != 0;
            float d = 0;
            if (target) {
                t = static_cast<float>(pivPredictedField->getRealValue());
                d = static_cast<float>(o - t);
                const double ad = std::fabs(static_cast<double>(d));
                // For errors of 3 and 4, c is 2, S1 is 7, S2 is 25 and M is 4, which later gives
                // an rms of about 3.54 and a mean absolute error of 3.5.
                ++c;
                targets[0] += t;
                targets[1] += t * t;
                S1 += ad;
                if (ad > M) {
                    M = ad;
                }
                S2 += static_cast<double>(d * d);
            }
            long index = 0;
            if (ZYRDRegion* region = determineQuantile(o, index)) {
                region->updateStatistics();
                if (target) {
                    ivRegionErrors[static_cast<size_t>(index)].add(d, pivNet->LastRMSError.value);
                }
                if (lowerField) {
                    // The quantile fields receive the region's percentages, cut to whole numbers,
                    // and not the predicted values at its bounds.
                    lowerField->setValue(static_cast<int>(pivLimits->get(index)), 1);
                }
                if (upperField) {
                    upperField->setValue(static_cast<int>(pivLimits->get(index + 1)), 1);
                }
            }
        } else if (measure) {
            // While the window is still filling there is no region, so the quantile fields are
            // written as missing.
            if (lowerField) {
                lowerField->setValue(0.0, 0);
            }
            if (upperField) {
                upperField->setValue(0.0, 0);
            }
        }
        if (!output.put()) {
            failure = -2;
            // Leaves the loop but not the method, because the other tasks are waiting for this one
            // at the agreement below.
            break;
        }
        if (recordTrace) {
            ZYRMsg::trace(kKernel, 1, kTraceMsg,
                          ("Task: " + std::to_string(me) + "  " + "Rec: " + std::to_string(r) +
                           "  Teach = " + num(t) + " Actual = " + num(o))
                              .c_str());
            ZYRMsg::trace(kKernel, 2, kTraceMsg,
                          ("Net Output = " + num(pivNet->OutputBuffer.values[0])).c_str());
        }
    }
    endRecordPass();
    if (agreed(failure) < 0) {
        output.close();
        return -2;
    }
    // The sums, counts and maxima are now exchanged one by one. These calls are collective and
    // must stay in the same order on all tasks, which is why a failed write has been settled
    // before.
    S2 = [&] {
        double v = S2;
        KQRTaskExchange::sum(&v, 1);
        return v;
    }();
    c = KQRTaskExchange::sum(c);
    {
        double v = S1;
        KQRTaskExchange::sum(&v, 1);
        S1 = v;
    }
    M = KQRTaskExchange::maximum(M);
    for (ErrorStats& e : ivRegionErrors) {
        e.mpiCollect();
    }
    if (quantiles && mergeRegionStatistics(result) < 0) {
        output.close();
        return -2;
    }
    KQRTaskExchange::sum(targets, 2);
    // Without any target the divisor is 1, so the figures come out as 0 instead of NaN.
    const double n = c > 0 ? static_cast<double>(c) : 1.0;
    const double rms = std::sqrt(S2 / n);
    if (ivUseMode == ZYR_USE_TRAINING && c > 0) {
        warnDeadModel(rms, targets[0] / n, targets[1] / n);
    }
    if (measure) {
        // One write for the whole line: the tasks share the output.
        std::ostringstream line;
        line << "final average RMS error = " << rms << "\n";
        // The line goes out through stdio, so what cout still holds is flushed first to keep the
        // order of the output.
        std::cout << std::flush;
        std::fputs(line.str().c_str(), stdout);
        std::fflush(stdout);
    }
    input->close();
    short saved = 0;
    // The figures have been merged over the tasks, so one task can write them for all.
    if (measure && me == 0) {
        result->setMiningSettings(ZYRMiningParameters::pcvMiningSettings);
        result->ivPredictionCount1 = pivNet->EpochCount.value;
        result->ivPredictionCounts[0] = static_cast<long>(c);
        result->ivErrorStatistics[0] = rms;
        result->ivErrorStatistics[1] = S1 / n;
        result->ivErrorStatistics[2] = M;
        result->ivErrorStatistics[3] = pivNet->AveRMSError.value;
        for (size_t i = 0; i < ivRegions.size(); ++i) {
            const ErrorStats& e = ivRegionErrors[i];
            const double k = static_cast<double>(e.count);
            // A region without measured records gets 0 for its averages rather than a division by
            // zero.
            ivRegions[i]->setRegionMeasure(0, e.count > 0 ? std::sqrt(e.sumSquaredErrors / k) : 0);
            ivRegions[i]->setRegionMeasure(1, e.count > 0 ? e.sumAbsErrors / k : 0);
            ivRegions[i]->setRegionMeasure(2, e.maxAbsError);
            ivRegions[i]->setRegionMeasure(3, e.count > 0 ? e.sumNetworkRMS / k : 0);
        }
        // The model goes into the result before save(), since a later application run restores the
        // network from that same file.
        embedModel(*result);
        saved = result->save();
        if (saved < 0) {
            trace(std::string(" Error writing result to ") +
                  ZYRPredictionParameters::pcvResultFile);
        }
    }
    // The other tasks learn here whether task 0 could save. The output and the sort filter are
    // closed in either case before a failure is returned.
    saved = agreed(saved);
    output.close();
    if (quantiles) {
        pivSortFilter->close();
    }
    if (saved < 0) {
        return saved;
    }
    const char* resultFile = ZYRPredictionParameters::pcvResultFile;
    trace(std::string(" Results written to ") + (resultFile != nullptr ? resultFile : ""));
    if (measure) {
        trace("KQRAgent appended to results file");
        const std::string ave = zyrr::fixed(pivNet->AveRMSError.value, 3);
        const std::string mx = zyrr::fixed(pivNet->MaxRMSError.value, 3);
        ZYRMsg::writeStatus(4423, 0, 1.0, 4427, pivNet->AveRMSError.value, 4433, ave.c_str(),
                            mx.c_str());
    }
    if (ivTraceLevel != 0) {
        trace("AveRMSError: " + num(pivNet->AveRMSError.value) +
              "MaxRMSError: " + num(pivNet->MaxRMSError.value));
    }
    return 0;
}

// Makes the field statistics in each quantile region cover the records of all tasks. A single task
// has nothing to merge.
short ZYRRPredictionAgent::mergeRegionStatistics(ZYRDPredictionResult* result) {
    if (KQRTaskExchange::numberOfTasks() < 2) {
        return 0;
    }
    // The region's statistics travel in the result's own fields: their
    // statistics are set aside, replaced by the region's, merged over the
    // tasks in rank order, copied back into the region and put back.
    const ZYRArray<ZYRNumericField*>* numeric = result->getContinuousFields();
    const ZYRArray<ZYRField*>* discrete = result->getDiscreteFields();
    const long nNum = numeric != nullptr ? numeric->numberOfElements() : 0;
    const long nDis = discrete != nullptr ? discrete->numberOfElements() : 0;
    short worst = 0;
    for (ZYRDRegion* region : ivRegions) {
        // Only finished statistics travel.
        region->completeStatistics();
        std::vector<std::unique_ptr<ZYRContinuousStatistics>> keptNum;
        std::vector<std::unique_ptr<ZYRDiscreteStatistics>> keptDis;
        for (long k = 0; k < nNum; ++k) {
            ZYRNumericField* f = numeric->get(k);
            ZYRContinuousStatistics* own = f->getContinuousStatistics();
            // Kept as copies, since setStatistics below overwrites the field's own. A null entry
            // holds the place of a field without statistics, so index k means the same field in
            // both lists.
            keptNum.push_back(own != nullptr ? std::make_unique<ZYRContinuousStatistics>(*own)
                                             : nullptr);
            if (region->getContinuousStatistics(k) != nullptr) {
                f->setStatistics(*region->getContinuousStatistics(k));
            }
        }
        for (long k = 0; k < nDis; ++k) {
            ZYRField* f = discrete->get(k);
            ZYRDiscreteStatistics* own = f->getDiscreteStatistics();
            keptDis.push_back(own != nullptr ? std::make_unique<ZYRDiscreteStatistics>(*own)
                                             : nullptr);
            if (region->getDiscreteStatistics(k) != nullptr) {
                f->setStatistics(*region->getDiscreteStatistics(k));
            }
        }
        // The region's records are counted in one pass: the merge of a
        // first pass adds their counts, sums and limits.
        short rc = 0;
        ZYRFieldsStatistics own(rc, numeric, discrete);
        // One collective merge runs for each region, so the tasks must hold the same regions in
        // the same order.
        std::unique_ptr<ZYRFieldsStatistics> merged(ZYRFieldsStatistics::allgatherMergeStatsNew(
            &own, ZYRDMPI::myTaskId(), ZYRDMPI::numberOfTasks(), 1));
        rc = merged != nullptr ? merged->updateFields(numeric, discrete) : -2;
        if (rc >= 0) {
            for (long k = 0; k < nNum; ++k) {
                if (region->getContinuousStatistics(k) != nullptr &&
                    numeric->get(k)->getContinuousStatistics() != nullptr) {
                    *region->getContinuousStatistics(k) =
                        *numeric->get(k)->getContinuousStatistics();
                }
            }
            for (long k = 0; k < nDis; ++k) {
                if (region->getDiscreteStatistics(k) != nullptr &&
                    discrete->get(k)->getDiscreteStatistics() != nullptr) {
                    *region->getDiscreteStatistics(k) = *discrete->get(k)->getDiscreteStatistics();
                }
            }
        } else {
            // The failure is only noted. Leaving the loop here would keep the other tasks waiting
            // in the merge of the next region.
            worst = -2;
        }
        // The fields get their own statistics back whether or not the merge worked, because the
        // result is saved from these same fields.
        for (long k = 0; k < nNum; ++k) {
            if (keptNum[static_cast<size_t>(k)]) {
                numeric->get(k)->setStatistics(*keptNum[static_cast<size_t>(k)]);
            }
        }
        for (long k = 0; k < nDis; ++k) {
            if (keptDis[static_cast<size_t>(k)]) {
                discrete->get(k)->setStatistics(*keptDis[static_cast<size_t>(k)]);
            }
        }
    }
    return agreed(worst);
}
