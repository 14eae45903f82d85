// BackPropNetwork: architecture, initial weights, forward pass, error and
// back-propagation, weight updates and the epoch statistics, with the
// collective steps that keep the tasks of an MPI run on the same weights.
#include "mining/neural/BackPropNetwork.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/neural/KQRRandom.h"
#include "mining/neural/KQRTaskExchange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>

namespace {

constexpr ZYR_Component kKernel = 2;

// Smallest previous change that still earns a momentum term.
constexpr double kMomentumFloor = 0.00001;

// Relative improvement below which a steady epoch speeds learning up, and
// the floor of the learning rate. The MPI build learns per record as the
// serial build does, so both adapt alike.
constexpr double kAdaptTheta = 0.001;

// MPI build. A task steps by its own records at the rate times a factor of
// up to the number of tasks, so that the tasks' mean network moves as far
// in a pass as the serial network does. The factor stops where a task's
// effective step (the rate over one less the momentum) would pass
// kLargestTaskStep, beyond which a task's own network no longer learns; at
// serial rates above that the tasks step at the serial rate. Between two
// exchanges a task's effective steps add up to at most kLargestTaskTravel:
// the tasks' networks stay close enough for their mean to be a network
// that learns as theirs do, and at the rates that need no cap the tasks
// still meet every RecsPerUpdate records (a collective every few dozen
// records would cost more than it gains where tasks share cores). Past
// kLargestTaskStep, where the serial rate itself steps further, the tasks'
// networks part faster than their steps add up, so that travel shrinks
// with the square of the excess, though to no fewer than
// kFewestTaskRecords records. At the full travel, 8 tasks at rate 1 and
// momentum 0.9 ended most orders of the records at R² 0.90 where the
// serial build reaches 0.96, and 8 tasks of 72 records at rate 0.5 and
// momentum 0.9, meeting only at the ends of passes, ended one order in
// three at the majority class. The count is fixed when a network is set
// up, from its first rate: the networks of a shape search exchange in
// turn, so every network of every task must meet after the same records,
// whatever its adaptive rate does later. A count of records that the
// options give is kept as it is.
constexpr double kLargestTaskStep = 1.25;
constexpr double kLargestTaskTravel = 1600;
constexpr double kFewestTaskRecords = 20;

// MPI build. The tasks' mean network moves less far than each task's own
// network does between two exchanges, since the parts of their moves that
// come from their own records partly cancel in the mean; averaged alone,
// 8 tasks learn in 20 passes about what the serial build learns in 11. So
// each exchange moves the network by the mean move since the last one plus
// a share of the last exchange's move: a steady move grows to a multiple
// of the mean's, while a move that turns back is damped. Where the tasks
// step at the full factor of the rate, the share is kExchangeMomentum, and
// at most one less the record momentum, which already carries the tasks'
// last changes on. Where the largest step caps the factor below the number
// of tasks (a high momentum, many tasks, or the adaptive rate, whose 0.02
// at momentum 0.9 is capped from 7 tasks on and on fewer once it has
// grown), the mean falls short of the serial network's travel by more than
// the record momentum carries: the share is kCappedExchangeMomentum, not
// limited by the momentum. With the adaptive rate, 8 tasks ended 2.5 to
// 3.4 points below the serial build over many orders of the records with
// the share limited, 1.1 to 2.2 points below with a share of 0.5, and 0.5
// to 1 point below with 0.7. Either share is less in proportion where a
// task's step passes kLargestTaskStep (the serial rate itself is past that
// step, and a carried move would overshoot). The exchange
// that closes a pass on every task adds no carried move: a pass ends with
// the tasks' mean network, the model that is judged and kept, and its move
// is carried on at the next exchange. Where the tasks meet only at the
// ends of passes the networks are therefore plain means. (Whether an
// exchange closes the pass is the same on every task, so that every task
// keeps one network.)
constexpr double kExchangeMomentum = 0.5;
constexpr double kCappedExchangeMomentum = 0.7;

// Slots of an exchange ahead of the parameters: the end-of-epoch flag, the
// two sync-check values and the task's records since the last exchange.
constexpr size_t kExchangeHeader = 4;

void zeroFill(std::vector<double>& v, long n) {
    v.assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
}

bool inRange(long v, long lo, long hi) {
    return v >= lo && v <= hi;
}

// A sync check's sum is not the task count times the value. Every task
// sees the same sum, so every task stops here, before the collectives that
// would no longer match.
void stopOutOfStep(long total, long expected) {
    const std::string sum = std::to_string(total), want = std::to_string(expected);
    ZYRMsg::exception(-2, kKernel, 4452, sum.c_str(), want.c_str());
    // Every task has reported before any of them ends the run.
    KQRTaskExchange::minimum(0);
    ZYRDMPI::abort();
}

} // namespace

bool BackPropNetwork::cvLastEpochNotWorse = false;

double Logistic(double x) {
    if (x > 23) {
        return 1;
    }
    if (x <= -23) {
        return 0;
    }
    return 1 / (std::exp(-x) + 1);
}

BackPropNetwork::BackPropNetwork(const char* name)
    : KQRNetwork(name, 1101),
      NumInputs("NumInputs", 0, 1, 2147483647, KQR_READ_WRITE, 1220, KQR_SAVED),
      NumHidden1("NumHidden1", 0, 0, 2147483647, KQR_READ_WRITE, 1221, KQR_SAVED),
      NumHidden2("NumHidden2", 0, 0, 2147483647, KQR_READ_WRITE, 1222, KQR_SAVED),
      NumHidden3("NumHidden3", 0, 0, 2147483647, KQR_READ_WRITE, 1223, KQR_SAVED),
      NumOutputs("NumOutputs", 0, 1, 2147483647, KQR_READ_WRITE, 1224, KQR_SAVED),
      NumUnits("NumUnits", 0, 1, 2147483647, KQR_READ_ONLY, 1225, KQR_SAVED),
      NumWeights1("NumWeights1", 0, 0, 2147483647, KQR_READ_ONLY, 1226, KQR_SAVED),
      NumWeights2("NumWeights2", 0, 0, 2147483647, KQR_READ_ONLY, 1227, KQR_SAVED),
      NumWeights3("NumWeights3", 0, 0, 2147483647, KQR_READ_ONLY, 1228, KQR_SAVED),
      NumWeights4("NumWeights4", 0, 1, 2147483647, KQR_READ_ONLY, 1229, KQR_SAVED),
      NumHidLayers("NumHidLayers", 0, 0, 3, KQR_READ_ONLY, 1230, KQR_SAVED),
      LearnRate("LearnRate", 0.2, 0, 100, KQR_READ_WRITE, 1231, KQR_SAVED),
      ActivationFunction("ActivationFunction", 0, 0, 2, KQR_READ_WRITE, 1232, KQR_NOT_SAVED),
      Momentum("Momentum", 0.9, 0, 1, KQR_READ_WRITE, 1233, KQR_SAVED),
      EpochUpdates("EpochUpdates", 0, 0, 1, KQR_READ_WRITE, 1234, KQR_SAVED),
      Tolerance("Tolerance", 0.1, 0, 1, KQR_READ_WRITE, 1235, KQR_SAVED),
      LastRMSError("LastRMSError", 0, -100, 100, KQR_READ_ONLY, 1236, KQR_SAVED),
      AveRMSError("AveRMSError", 1, -100, 100, KQR_READ_ONLY, 1237, KQR_SAVED),
      LastNumBadOut("LastNumBadOut", 0, 0, 99999, KQR_READ_ONLY, 1238, KQR_NOT_SAVED),
      MaxRMSError("MaxRMSError", 1, -100, 100, KQR_READ_ONLY, 1239, KQR_SAVED),
      BadPatRatio("BadPatRatio", 1, 0, 1, KQR_READ_ONLY, 1240, KQR_NOT_SAVED),
      ComputeSensitivity("ComputeSensitivity", 0, 0, 1, KQR_READ_WRITE, 1241, KQR_SAVED),
      PercentCorrect("PercentCorrect", 0, 0, 100, KQR_READ_ONLY, 1242, KQR_SAVED),
      PercentIncorrect("PercentIncorrect", 0, 0, 100, KQR_READ_ONLY, 1243, KQR_SAVED),
      PercentUnknown("PercentUnknown", 0, 0, 100, KQR_READ_ONLY, 1244, KQR_SAVED),
      Unknown("Unknown", 0, 0, 1, KQR_READ_ONLY, 0, KQR_NOT_SAVED),
      DecayFactor("DecayFactor", 0, 0, 1, KQR_READ_WRITE, 1252, KQR_SAVED),
      FeedbackType("FeedbackType", 0, 0, 2, KQR_READ_WRITE, 1253, KQR_SAVED),
      AdaptLearnRate("AdaptLearnRate", 0, 0, 1, KQR_READ_WRITE, 1254, KQR_SAVED),
      Confidence("Confidence", 0, 0, 1, KQR_READ_ONLY, 1255, KQR_SAVED),
      RecsPerUpdate("RecsPerUpdate", 2000, 1, 2147483647, KQR_READ_WRITE, 0, KQR_NOT_SAVED),
      Weights1(KQR_SAVED, "Weights1", KQR_READ_ONLY, 1245),
      Weights2(KQR_SAVED, "Weights2", KQR_READ_ONLY, 1246),
      Weights3(KQR_SAVED, "Weights3", KQR_READ_ONLY, 1247),
      Weights4(KQR_SAVED, "Weights4", KQR_READ_ONLY, 1248),
      Threshold(KQR_SAVED, "Threshold", KQR_READ_ONLY, 1249),
      Teach(KQR_NOT_SAVED, "Teach", KQR_READ_ONLY, 0),
      Error(KQR_NOT_SAVED, "Error", KQR_READ_ONLY, 0),
      InputSensitivity(KQR_SAVED, "InputSensitivity", KQR_READ_ONLY, 1250),
      CumErrorIndex(KQR_SAVED, "CumErrorIndex", KQR_READ_ONLY, 1251) {
    KQRObjectAttribute* own[] = {&NumInputs,
                                 &NumHidden1,
                                 &NumHidden2,
                                 &NumHidden3,
                                 &NumOutputs,
                                 &NumUnits,
                                 &NumWeights1,
                                 &NumWeights2,
                                 &NumWeights3,
                                 &NumWeights4,
                                 &NumHidLayers,
                                 &LearnRate,
                                 &ActivationFunction,
                                 &Momentum,
                                 &EpochUpdates,
                                 &Tolerance,
                                 &LastRMSError,
                                 &AveRMSError,
                                 &LastNumBadOut,
                                 &MaxRMSError,
                                 &BadPatRatio,
                                 &ComputeSensitivity,
                                 &PercentCorrect,
                                 &PercentIncorrect,
                                 &PercentUnknown,
                                 &Unknown,
                                 &DecayFactor,
                                 &FeedbackType,
                                 &AdaptLearnRate,
                                 &Confidence,
                                 &RecsPerUpdate,
                                 &Weights1,
                                 &Weights2,
                                 &Weights3,
                                 &Weights4,
                                 &Threshold,
                                 &Teach,
                                 &Error,
                                 &InputSensitivity,
                                 &CumErrorIndex};
    for (KQRObjectAttribute* a : own) {
        addAttribute(a);
    }
    ModelType.value = "BackPropNetwork";
}

long BackPropNetwork::feedbackUnits(long type, long hidden1, long outputs) const {
    return type == 1 ? hidden1 : type == 2 ? outputs : 0;
}

std::vector<BackPropNetwork::Layer> BackPropNetwork::layers() {
    const long units = NumUnits.value;
    std::vector<Layer> out;
    switch (NumHidLayers.value) {
    case 0:
        out.push_back({0, ivFirstOutput, units, &Weights4, &WgtDeriv4, &WgtDeltas4});
        break;
    case 1:
        out.push_back({0, ivFirstHidden1, ivFirstHidden2, &Weights1, &WgtDeriv1, &WgtDeltas1});
        out.push_back({ivFirstHidden1, ivFirstOutput, units, &Weights4, &WgtDeriv4, &WgtDeltas4});
        break;
    case 2:
        out.push_back({0, ivFirstHidden1, ivFirstHidden2, &Weights1, &WgtDeriv1, &WgtDeltas1});
        out.push_back(
            {ivFirstHidden1, ivFirstHidden2, ivFirstHidden3, &Weights2, &WgtDeriv2, &WgtDeltas2});
        out.push_back({ivFirstHidden2, ivFirstOutput, units, &Weights4, &WgtDeriv4, &WgtDeltas4});
        break;
    case 3:
        out.push_back({0, ivFirstHidden1, ivFirstHidden2, &Weights1, &WgtDeriv1, &WgtDeltas1});
        out.push_back(
            {ivFirstHidden1, ivFirstHidden2, ivFirstHidden3, &Weights2, &WgtDeriv2, &WgtDeltas2});
        out.push_back(
            {ivFirstHidden2, ivFirstHidden3, ivFirstOutput, &Weights3, &WgtDeriv3, &WgtDeltas3});
        out.push_back({ivFirstHidden3, ivFirstOutput, units, &Weights4, &WgtDeriv4, &WgtDeltas4});
        break;
    default:
        break;
    }
    return out;
}

long BackPropNetwork::setNetArchitecture(int in, int h1, int h2, int h3, int out,
                                         int feedbackType) {
    Architecture.value = std::to_string(in) + " " + std::to_string(h1) + " " + std::to_string(h2) +
                         " " + std::to_string(h3) + " " + std::to_string(out) + " " +
                         std::to_string(feedbackType);
    FeedbackType.value = feedbackType;
    const long F = feedbackUnits(feedbackType, h1, out);
    const long limit = KQR_MAX_LAYER_SIZE;
    if (!inRange(feedbackType, 0, 2) || in <= 0 || in + F > limit || !inRange(h1, 0, limit) ||
        !inRange(h2, 0, limit) || !inRange(h3, 0, limit) || out <= 0 || out > limit) {
        setErrorMsg(4201, Architecture.value.c_str(), ivName.c_str(), "BackPropNetwork");
        return 4201;
    }
    if (h1 == 0) {
        h2 = 0;
    }
    if (h2 == 0) {
        h3 = 0;
    }
    const long layersInUse = h1 == 0 ? 0 : h2 == 0 ? 1 : h3 == 0 ? 2 : 3;
    const long L = in + F;
    const long below = layersInUse == 0 ? L : layersInUse == 1 ? h1 : layersInUse == 2 ? h2 : h3;
    const std::int64_t w1 = layersInUse >= 1 ? std::int64_t(h1) * L : 0;
    const std::int64_t w2 = layersInUse >= 2 ? std::int64_t(h1) * h2 : 0;
    const std::int64_t w3 = layersInUse >= 3 ? std::int64_t(h2) * h3 : 0;
    const std::int64_t w4 = std::int64_t(out) * below;
    if (w1 > limit || w2 > limit || w3 > limit || w4 > limit) {
        setErrorMsg(4451, std::to_string(limit).c_str(), "Weights", ivName.c_str());
        return 4451;
    }
    NumInputs.value = in;
    NumHidden1.value = h1;
    NumHidden2.value = h2;
    NumHidden3.value = h3;
    NumOutputs.value = out;
    NumHidLayers.value = layersInUse;
    NumUnits.value = L + h1 + h2 + h3 + out;
    NumWeights1.value = static_cast<long>(w1);
    NumWeights2.value = static_cast<long>(w2);
    NumWeights3.value = static_cast<long>(w3);
    NumWeights4.value = static_cast<long>(w4);
    ivNumFeedback = static_cast<int>(F);
    InputBufferLink.setSize(in + out);

    const long units = NumUnits.value;
    OutputBuffer.setSize(out);
    Activations.setSize(units);
    Weights1.setSize(NumWeights1.value);
    Weights2.setSize(NumWeights2.value);
    Weights3.setSize(NumWeights3.value);
    Weights4.setSize(NumWeights4.value);
    Threshold.setSize(units);
    Teach.setSize(out);
    Error.setSize(units);
    resizeWorkingBuffers();
    InputSensitivity.setSize(L);
    CumErrorIndex.setSize(L);

    reset();
    resetErrorFactors(out);
    return 0;
}

void BackPropNetwork::resizeWorkingBuffers() {
    const long units = NumUnits.value;
    zeroFill(Delta, units);
    zeroFill(WgtDeltas1, NumWeights1.value);
    zeroFill(WgtDeltas2, NumWeights2.value);
    zeroFill(WgtDeltas3, NumWeights3.value);
    zeroFill(WgtDeltas4, NumWeights4.value);
    zeroFill(ThrDeltas, units);
    zeroFill(WgtDeriv1, NumWeights1.value);
    zeroFill(WgtDeriv2, NumWeights2.value);
    zeroFill(WgtDeriv3, NumWeights3.value);
    zeroFill(WgtDeriv4, NumWeights4.value);
    zeroFill(ThrDeriv1, units);
    ivLayoutAgreed = false;
}

void BackPropNetwork::initWeights() {
    LastRMSError.value = 0;
    ivSumRMSError = 0;
    ivMaxRMSError = 0;
    MaxRMSError.value = 1;
    AveRMSError.value = 1;
    const long F = ivNumFeedback;
    KQRRandom random(static_cast<unsigned int>(NumInputs.value + F + NumOutputs.value +
                                               NumHidden1.value + NumHidden2.value));
    const long L = NumInputs.value + F;
    const long layersInUse = NumHidLayers.value;
    const long below = layersInUse == 0   ? L
                       : layersInUse == 1 ? NumHidden1.value
                       : layersInUse == 2 ? NumHidden2.value
                                          : NumHidden3.value;
    struct Matrix {
        KQRFloatBuffer* weights;
        std::vector<double>* deriv;
        std::vector<double>* deltas;
        long fanIn;
    } matrices[] = {{&Weights1, &WgtDeriv1, &WgtDeltas1, L},
                    {&Weights2, &WgtDeriv2, &WgtDeltas2, NumHidden1.value},
                    {&Weights3, &WgtDeriv3, &WgtDeltas3, NumHidden2.value},
                    {&Weights4, &WgtDeriv4, &WgtDeltas4, below}};
    for (Matrix& m : matrices) {
        const double scale = 1000.0 * std::sqrt(static_cast<double>(m.fanIn));
        for (long w = 0; w < m.weights->size; ++w) {
            const int r = random.next();
            m.weights->values[w] = ((r % 2000) - 1000) / scale;
        }
        zeroFill(*m.deriv, m.weights->size);
        zeroFill(*m.deltas, m.weights->size);
    }
    Threshold.initialize();
    zeroFill(ThrDeriv1, NumUnits.value);
    zeroFill(ThrDeltas, NumUnits.value);
    ivUpdateRecords = 0;
    CumErrorIndex.initialize();
    for (Matrix& m : matrices) {
        KQRTaskExchange::broadcast(m.weights->values, m.weights->size);
    }
}

long BackPropNetwork::computeIndices() {
    ivNumFeedback =
        static_cast<int>(feedbackUnits(FeedbackType.value, NumHidden1.value, NumOutputs.value));
    ivFirstHidden1 = static_cast<int>(NumInputs.value + ivNumFeedback);
    ivFirstHidden2 = static_cast<int>(ivFirstHidden1 + NumHidden1.value);
    ivFirstHidden3 = static_cast<int>(ivFirstHidden2 + NumHidden2.value);
    ivFirstOutput = static_cast<int>(NumUnits.value - NumOutputs.value);
    return 0;
}

long BackPropNetwork::initialize() {
    computeIndices();
    ivSumRMSError = 0;
    ivMaxRMSError = 0;
    ivNumCorrect = 0;
    ivNumIncorrect = 0;
    ivNumUnknown = 0;
    ivNumBestRight = 0;
    PercentCorrect.value = 0;
    PercentIncorrect.value = 0;
    PercentUnknown.value = 0;
    RecordIndex.value = 0;
    Unknown.value = 0;
    ivUpdateRecords = 0;
    // A network set up or restored anew carries no move of earlier exchanges.
    ivExchangeBase.clear();
    ivExchangeMove.clear();
    for (std::vector<double>* d : {&WgtDeriv1, &WgtDeriv2, &WgtDeriv3, &WgtDeriv4, &ThrDeriv1}) {
        std::fill(d->begin(), d->end(), 0.0);
    }
    return 0;
}

long BackPropNetwork::reset() {
    Mode.value = 0;
    initialize();
    initWeights();
    return 0;
}

long BackPropNetwork::restore(std::istream& in) {
    if (KQRObject::restore(in) == 0) {
        return 0;
    }
    // The buffers must fit the sizes the stream gives, or the record steps
    // would read past them.
    const long limit = KQR_MAX_LAYER_SIZE;
    const long inputs = NumInputs.value, h1 = NumHidden1.value, h2 = NumHidden2.value,
               h3 = NumHidden3.value, outputs = NumOutputs.value;
    const long layersInUse = NumHidLayers.value;
    if (!inRange(layersInUse, 0, 3) || !inRange(FeedbackType.value, 0, 2) ||
        !inRange(inputs, 1, limit) || !inRange(outputs, 1, limit) || !inRange(h1, 0, limit) ||
        !inRange(h2, 0, limit) || !inRange(h3, 0, limit)) {
        return 0;
    }
    const long hidden[3] = {h1, h2, h3};
    for (long k = 0; k < 3; ++k) {
        if ((k < layersInUse) != (hidden[k] > 0)) {
            return 0;
        }
    }
    const long F = feedbackUnits(FeedbackType.value, h1, outputs);
    const long L = inputs + F;
    const long below = layersInUse == 0 ? L : hidden[layersInUse - 1];
    const std::int64_t expected[4] = {
        layersInUse >= 1 ? std::int64_t(h1) * L : 0, layersInUse >= 2 ? std::int64_t(h1) * h2 : 0,
        layersInUse >= 3 ? std::int64_t(h2) * h3 : 0, std::int64_t(outputs) * below};
    const KQRDiscreteParameter* counts[4] = {&NumWeights1, &NumWeights2, &NumWeights3,
                                             &NumWeights4};
    const KQRFloatBuffer* weights[4] = {&Weights1, &Weights2, &Weights3, &Weights4};
    for (int k = 0; k < 4; ++k) {
        if (counts[k]->value != expected[k] || weights[k]->size != expected[k]) {
            return 0;
        }
    }
    const long units = L + h1 + h2 + h3 + outputs;
    if (NumUnits.value != units || Threshold.size != units || Activations.size != units ||
        InputSensitivity.size != L || CumErrorIndex.size != L) {
        return 0;
    }
    OutputBuffer.setSize(outputs);
    Teach.setSize(outputs);
    Error.setSize(units);
    resizeWorkingBuffers();
    initialize();
    return 1;
}

long BackPropNetwork::beginEpoch() {
    ivOwnThisEpoch = false;
    ivSumRMSError = 0;
    ivMaxRMSError = 0;
    ivNumCorrect = 0;
    ivNumIncorrect = 0;
    ivNumUnknown = 0;
    ivNumBestRight = 0;
    ivBestOutputActivation = 0;
    ivBestOutput = 0;
    ivBestTarget = 0;
    RecordIndex.value = 0;
    return 0;
}

void BackPropNetwork::readAnInput() {
    RecordIndex.value += 1;
    const long inputs = NumInputs.value, outputs = NumOutputs.value;
    const double* link = InputBufferLink.values;
    double* act = Activations.values;
    for (long i = 0; i < inputs; ++i) {
        act[i] = link[i];
    }
    ivBestTarget = 0;
    for (long k = 0; k < outputs; ++k) {
        Teach.values[k] = link[inputs + k];
        if (Teach.values[k] > Teach.values[ivBestTarget]) {
            ivBestTarget = static_cast<int>(k);
        }
    }
}

long BackPropNetwork::process() {
    // A record step needs a laid-out network and a full input record.
    if (NumUnits.value < 1 || Activations.size != NumUnits.value ||
        InputBufferLink.values == nullptr ||
        InputBufferLink.size < NumInputs.value + NumOutputs.value) {
        return 0;
    }
    readAnInput();
    calcOutputs();
    calcError();
    if (Mode.value == 0) {
        if (KQRTaskExchange::parallelBuild()) {
            // Each task steps after every record, as the serial build does;
            // the exchange brings the tasks' networks together again.
            adjustWeights();
            if (EpochUpdates.value == 0 ||
                (RecsPerUpdate.value > 0 && ivUpdateRecords >= RecsPerUpdate.value)) {
                exchangeNetwork(0);
            }
        } else if (EpochUpdates.value == 0) {
            adjustWeights();
        }
    }
    for (long k = 0; k < NumOutputs.value; ++k) {
        OutputBuffer.values[k] = Activations.values[ivFirstOutput + k];
    }
    return 0;
}

void BackPropNetwork::calcOutputs() {
    double* act = Activations.values;
    const double* thr = Threshold.values;
    if (ivNumFeedback > 0) {
        const long source = FeedbackType.value == 1 ? ivFirstHidden1 : ivFirstOutput;
        const long base = NumInputs.value;
        for (long k = 0; k < ivNumFeedback; ++k) {
            act[base + k] = act[source + k] + DecayFactor.value * act[base + k];
        }
    }
    for (const Layer& layer : layers()) {
        const double* m = layer.weights->values;
        long w = 0;
        for (long n = layer.d0; n < layer.d1; ++n) {
            double net = thr[n];
            for (long i = layer.s0; i < layer.d0; ++i) {
                net += act[i] * m[w++];
            }
            act[n] = Logistic(net);
        }
    }
}

double BackPropNetwork::recordFactor() const {
    const long n = NumOutputs.value;
    if (n <= 1 || Unknown.value != 0 || ivBestOutput < 0) {
        return 1.0;
    }
    const size_t at = static_cast<size_t>(ivBestTarget * n + ivBestOutput);
    return at < ErrorFactors.size() ? ErrorFactors[at] : 1.0;
}

void BackPropNetwork::calcError() {
    double* act = Activations.values;
    double* err = Error.values;
    const long outputs = NumOutputs.value;
    for (long j = 0; j < ivFirstOutput; ++j) {
        err[j] = 0;
    }
    ivBestOutput = -1;
    ivBestOutputActivation = -1;
    double second = -1, sum = 0;
    long on = 0, bad = 0;
    const double tolerance = Tolerance.value;
    for (long k = 0; k < outputs; ++k) {
        const long j = ivFirstOutput + k;
        const double a = act[j];
        const double e = Teach.values[k] - a;
        err[j] = e;
        if (a > 1 - tolerance) {
            ++on;
        }
        sum += e * e;
        if (a > ivBestOutputActivation) {
            second = ivBestOutputActivation;
            ivBestOutputActivation = a;
            ivBestOutput = static_cast<int>(k);
        } else if (a > second) {
            second = a;
        }
        if (std::fabs(e) > tolerance) {
            ++bad;
        } else {
            err[j] = 0;
        }
    }
    LastRMSError.value = std::sqrt(sum / static_cast<double>(outputs));
    Confidence.value = outputs > 1 ? ivBestOutputActivation - 2 * second / 3 : 0;
    ivSumRMSError += LastRMSError.value;
    if (LastRMSError.value > ivMaxRMSError) {
        ivMaxRMSError = LastRMSError.value;
    }
    if (ivBestOutput == ivBestTarget) {
        ivNumBestRight += 1;
    }
    Unknown.value = 0;
    if (on == 0) {
        ivNumUnknown += 1;
        Unknown.value = 1;
    } else if (bad > 0) {
        ivNumIncorrect += 1;
    } else {
        ivNumCorrect += 1;
    }
    if (Mode.value != 0) {
        return;
    }

    // The record's class factor scales its share of the derivatives, so
    // that a batched update learns every record with its own factor.
    const double factor = recordFactor();
    ivUpdateRecords += 1;
    double* delta = Delta.data();
    for (long j = ivFirstOutput; j < NumUnits.value; ++j) {
        delta[j] = err[j] * act[j] * (1 - act[j]);
    }
    std::vector<Layer> all = layers();
    for (auto layer = all.rbegin(); layer != all.rend(); ++layer) {
        const double* m = layer->weights->values;
        double* d = layer->deriv->data();
        long w = 0;
        for (long n = layer->d0; n < layer->d1; ++n) {
            const double share = factor * delta[n];
            for (long i = layer->s0; i < layer->d0; ++i, ++w) {
                d[w] += share * act[i];
                err[i] += delta[n] * m[w];
            }
            ThrDeriv1[static_cast<size_t>(n)] += share;
        }
        if (layer->s0 >= ivFirstHidden1) {
            for (long i = layer->s0; i < layer->d0; ++i) {
                delta[i] = err[i] * act[i] * (1 - act[i]);
            }
        }
    }
    if (ComputeSensitivity.value == 1) {
        for (long i = 0; i < ivFirstHidden1; ++i) {
            CumErrorIndex.values[i] += std::fabs(err[i]);
        }
    }
}

void BackPropNetwork::adjustWeights() {
    const double lr = LearnRate.value * taskRateFactor();
    const double momentum = Momentum.value;
    auto step = [&](double& p, double& g, double& d) {
        double change = lr * g;
        if (std::fabs(d) >= kMomentumFloor) {
            change += momentum * d;
        }
        p += change;
        d = change;
        g = 0;
    };
    std::vector<Layer> all = layers();
    for (auto layer = all.rbegin(); layer != all.rend(); ++layer) {
        double* m = layer->weights->values;
        for (long w = 0; w < layer->weights->size; ++w) {
            const size_t k = static_cast<size_t>(w);
            step(m[w], (*layer->deriv)[k], (*layer->deltas)[k]);
        }
        for (long n = layer->d0; n < layer->d1; ++n) {
            const size_t k = static_cast<size_t>(n);
            step(Threshold.values[n], ThrDeriv1[k], ThrDeltas[k]);
        }
    }
}

double BackPropNetwork::effectiveStep() const {
    const double momentum = std::clamp(Momentum.value, 0.0, 0.99);
    return LearnRate.value / (1 - momentum);
}

double BackPropNetwork::taskRateFactor() const {
    const int tasks = KQRTaskExchange::numberOfTasks();
    if (tasks <= 1) {
        return 1;
    }
    const double step = effectiveStep();
    if (!(step > 0)) {
        return tasks;
    }
    return std::clamp(kLargestTaskStep / step, 1.0, static_cast<double>(tasks));
}

long BackPropNetwork::exchangeInterval() const {
    const long most = RecsPerUpdate.value > 0 ? RecsPerUpdate.value : 1;
    const double step = effectiveStep() * taskRateFactor();
    if (!(step > 0)) {
        return most;
    }
    double records = kLargestTaskTravel / step;
    if (step > kLargestTaskStep) {
        const double shrink = kLargestTaskStep / step;
        records = std::max(records * shrink * shrink, kFewestTaskRecords);
    }
    return records >= static_cast<double>(most) ? most : std::max(1L, static_cast<long>(records));
}

long BackPropNetwork::endEpoch() {
    if (Mode.value == 0 && EpochUpdates.value != 0) {
        if (KQRTaskExchange::parallelBuild()) {
            if (exchangeNetwork(1) == 0) {
                return 99;
            }
        } else {
            adjustWeights();
        }
    }
    const std::int64_t N = KQRTaskExchange::sum(static_cast<std::int64_t>(RecordIndex.value));
    mpi_cum_update();

    const double old = AveRMSError.value;
    if (N >= 1) {
        const double n = static_cast<double>(N);
        AveRMSError.value = ivSumRMSError / n;
        PercentCorrect.value = ivNumCorrect / n * 100;
        PercentIncorrect.value = ivNumIncorrect / n * 100;
        PercentUnknown.value = ivNumUnknown / n * 100;
        ivPercentBestRight = ivNumBestRight / n * 100;
    } else {
        AveRMSError.value = 1;
        PercentCorrect.value = 0;
        PercentIncorrect.value = 100;
        PercentUnknown.value = 0;
        ivPercentBestRight = 0;
    }
    MaxRMSError.value = ivMaxRMSError;
    if (Mode.value != 0) {
        return 0;
    }
    EpochCount.value += 1;
    if (AdaptLearnRate.value == 1) {
        const double rel = (old - AveRMSError.value) / old;
        if (rel > 0 && rel < kAdaptTheta && cvLastEpochNotWorse) {
            LearnRate.value *= 1.2;
        } else if (rel < 0 && !cvLastEpochNotWorse) {
            LearnRate.value *= 0.9;
        }
        cvLastEpochNotWorse = !(rel < 0);
        if (LearnRate.value < kAdaptTheta) {
            LearnRate.value = kAdaptTheta;
        }
    }
    if (ComputeSensitivity.value == 1) {
        const long L = ivFirstHidden1;
        double total = 0;
        for (long i = 0; i < L; ++i) {
            total += CumErrorIndex.values[i];
        }
        KQRTaskExchange::sum(&total, 1);
        if (total == 0) {
            total = 1;
        }
        for (long i = 0; i < L; ++i) {
            InputSensitivity.values[i] = CumErrorIndex.values[i];
        }
        KQRTaskExchange::sum(InputSensitivity.values, L);
        for (long i = 0; i < L; ++i) {
            InputSensitivity.values[i] /= total;
        }
    }
    return 0;
}

void BackPropNetwork::setErrorFactor(int c, double f) {
    const long n = NumOutputs.value;
    if (c < 0 || c >= n) {
        return;
    }
    if (ErrorFactors.size() != static_cast<size_t>(n * n)) {
        resetErrorFactors(static_cast<int>(n));
    }
    for (long k = 0; k < n; ++k) {
        if (k != c) {
            ErrorFactors[static_cast<size_t>(c * n + k)] = f;
        }
    }
    if (f > 0) {
        for (long k = 0; k < n; ++k) {
            if (k != c) {
                ErrorFactors[static_cast<size_t>(k * n + c)] = 1 / f;
            }
        }
    }
}

void BackPropNetwork::resetErrorFactors(int n) {
    ErrorFactors.assign(static_cast<size_t>(n > 0 ? long(n) * n : 0), 1.0);
}

void BackPropNetwork::clipValues() {
    for (std::vector<double>* v :
         {&WgtDeltas1, &WgtDeltas2, &WgtDeltas3, &WgtDeltas4, &ThrDeltas}) {
        for (double& d : *v) {
            if (std::fabs(d) < kMomentumFloor) {
                d = 0;
            }
        }
    }
}

void BackPropNetwork::mpi_deriv_update() {
    gmSyncCheck(998);
    gmSyncCheck(static_cast<int>(NumUnits.value));
    for (std::vector<double>* v : {&ThrDeriv1, &WgtDeriv1, &WgtDeriv2, &WgtDeriv3, &WgtDeriv4}) {
        KQRTaskExchange::sum(v->data(), static_cast<long>(v->size()));
    }
}

int BackPropNetwork::exchangeNetwork(int flag) {
    const int tasks = KQRTaskExchange::numberOfTasks();
    ++ivExchanges;
    ivLastUpdateRecords = ivUpdateRecords;
    if (tasks <= 1) {
        // The mean of one network is that network: one task learns exactly
        // as the serial build.
        ivUpdateRecords = 0;
        return flag;
    }
    std::vector<Layer> all = layers();
    size_t count = kExchangeHeader;
    for (const Layer& layer : all) {
        count += 2 * static_cast<size_t>(layer.weights->size) +
                 2 * static_cast<size_t>(layer.d1 - layer.d0);
    }
    if (!ivLayoutAgreed) {
        // Once a layout: the one reduction below needs the same length on
        // every task, so a difference must stop the run before it.
        gmSyncCheck(998);
        gmSyncCheck(static_cast<int>(NumUnits.value));
        gmSyncCheck(static_cast<int>(count));
        ivLayoutAgreed = true;
    }
    if (flag == 1 && Mode.value == 0 && !ivOwnThisEpoch) {
        // The first closing exchange of an epoch: the network this task
        // learnt since the last mean, kept to be judged against the mean.
        ivOwnNetwork.clear();
        for (const Layer& layer : all) {
            ivOwnNetwork.insert(ivOwnNetwork.end(), layer.weights->values,
                                layer.weights->values + layer.weights->size);
            ivOwnNetwork.insert(ivOwnNetwork.end(), Threshold.values + layer.d0,
                                Threshold.values + layer.d1);
        }
        ivOwnThisEpoch = true;
        ivOwnTaken = true;
    }
    std::vector<double>& buffer = ivExchangeBuffer;
    buffer.resize(count);
    buffer[0] = flag;
    buffer[1] = 998;
    buffer[2] = static_cast<double>(NumUnits.value);
    buffer[3] = static_cast<double>(ivUpdateRecords);
    size_t at = kExchangeHeader;
    for (const Layer& layer : all) {
        for (long w = 0; w < layer.weights->size; ++w) {
            buffer[at++] = layer.weights->values[w];
            buffer[at++] = (*layer.deltas)[static_cast<size_t>(w)];
        }
        for (long n = layer.d0; n < layer.d1; ++n) {
            buffer[at++] = Threshold.values[n];
            buffer[at++] = ThrDeltas[static_cast<size_t>(n)];
        }
    }
    KQRTaskExchange::sum(buffer.data(), static_cast<long>(count));
    const double expected = static_cast<double>(tasks);
    const double checked[2] = {998.0, static_cast<double>(NumUnits.value)};
    for (int k = 0; k < 2; ++k) {
        if (buffer[1 + static_cast<size_t>(k)] != expected * checked[k]) {
            stopOutOfStep(static_cast<long>(buffer[1 + static_cast<size_t>(k)]),
                          static_cast<long>(expected * checked[k]));
        }
    }
    const int allDone = buffer[0] == expected ? 1 : 0;
    ivLastUpdateRecords = static_cast<std::int64_t>(buffer[3]);
    ivUpdateRecords = 0;
    // With no records anywhere since the last exchange every task still
    // holds the network that exchange gave. Otherwise every task takes the
    // same sums divided the same way: one network on every task.
    if (buffer[3] > 0) {
        at = kExchangeHeader;
        for (const Layer& layer : all) {
            for (long w = 0; w < layer.weights->size; ++w) {
                layer.weights->values[w] = buffer[at++] / expected;
                (*layer.deltas)[static_cast<size_t>(w)] = buffer[at++] / expected;
            }
            for (long n = layer.d0; n < layer.d1; ++n) {
                Threshold.values[n] = buffer[at++] / expected;
                ThrDeltas[static_cast<size_t>(n)] = buffer[at++] / expected;
            }
        }
        carryExchangeMove(all, (count - kExchangeHeader) / 2, allDone == 1);
    }
    return allDone;
}

void BackPropNetwork::carryExchangeMove(const std::vector<Layer>& all, size_t size, bool closing) {
    // Every task holds the same mean, base and move, so every task ends with
    // the same network.
    const bool first = ivExchangeBase.size() != size;
    if (first) {
        ivExchangeBase.resize(size);
        ivExchangeMove.assign(size, 0.0);
    }
    const double factor = taskRateFactor();
    const bool fullFactor = factor >= KQRTaskExchange::numberOfTasks();
    const double most = fullFactor ? kExchangeMomentum : kCappedExchangeMomentum;
    double share = most;
    const double taskStep = effectiveStep() * factor;
    if (taskStep > kLargestTaskStep) {
        share *= kLargestTaskStep / taskStep;
    }
    if (fullFactor) {
        share = std::min(share, 1 - Momentum.value);
    }
    share = std::clamp(share, 0.0, most);
    size_t k = 0;
    auto carry = [&](double& p) {
        if (!first) {
            ivExchangeMove[k] = share * ivExchangeMove[k] + (p - ivExchangeBase[k]);
            if (!closing) {
                p = ivExchangeBase[k] + ivExchangeMove[k];
            }
        }
        ivExchangeBase[k++] = p;
    };
    for (const Layer& layer : all) {
        for (long w = 0; w < layer.weights->size; ++w) {
            carry(layer.weights->values[w]);
        }
        for (long n = layer.d0; n < layer.d1; ++n) {
            carry(Threshold.values[n]);
        }
    }
}

void BackPropNetwork::swapOwnNetwork() {
    size_t at = 0;
    for (const Layer& layer : layers()) {
        for (long w = 0; w < layer.weights->size && at < ivOwnNetwork.size(); ++w) {
            std::swap(layer.weights->values[w], ivOwnNetwork[at++]);
        }
        for (long n = layer.d0; n < layer.d1 && at < ivOwnNetwork.size(); ++n) {
            std::swap(Threshold.values[n], ivOwnNetwork[at++]);
        }
    }
}

void BackPropNetwork::processSyncWeights() {
    KQRTaskExchange::minimum(0);
    mpi_deriv_update();
}

void BackPropNetwork::mpi_cum_update() {
    double counts[5] = {ivNumCorrect, ivNumIncorrect, ivNumUnknown, ivSumRMSError, ivNumBestRight};
    KQRTaskExchange::sum(counts, 5);
    ivNumBestRight = counts[4];
    ivNumCorrect = counts[0];
    ivNumIncorrect = counts[1];
    ivNumUnknown = counts[2];
    ivSumRMSError = counts[3];
    ivMaxRMSError = KQRTaskExchange::maximum(ivMaxRMSError);
}

void BackPropNetwork::mpi_array_sum(double* values, long n, double f) {
    if (n < 1) {
        return;
    }
    KQRTaskExchange::sum(values, n);
    for (long k = 0; k < n; ++k) {
        values[k] *= f;
    }
}

long gmSyncCheck(int value) {
    const int total = KQRTaskExchange::sum(value);
    const long expected = static_cast<long>(KQRTaskExchange::numberOfTasks()) * value;
    if (total != expected) {
        stopOutOfStep(total, expected);
    }
    return 1;
}
