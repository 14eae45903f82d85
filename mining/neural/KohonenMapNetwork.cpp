// KohonenMapNetwork: architecture, random start, schedules, winner scan,
// conscience and the batch and online learning steps of the feature map.
#include "mining/neural/KohonenMapNetwork.h"

#include "mining/neural/KQRRandom.h"
#include "mining/neural/KQRTaskExchange.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

namespace {

// True only if the entire word is one decimal number that fits a long. The end pointer must reach
// the end of the word, so "3x" fails, and a number too long for the type fails through the error
// code instead of wrapping. from_chars takes no leading plus sign.
bool parseWhole(const std::string& word, long& value) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && p == end;
}

// Both ends are allowed. The lower bound of 1 also refuses zero and negative counts, so code
// behind this check may divide by a count.
bool inLimit(std::int64_t v) {
    return v >= 1 && v <= KQR_MAX_MAP_SIZE;
}

} // namespace

// The size fields start at 0, so a new map has no units until setNetArchitecture or restore has
// run. The learning defaults set here, such as 25 epochs and the threshold 0.001, take part in the
// schedules and the learning steps.
KohonenMapNetwork::KohonenMapNetwork(const char* name)
    : KQRNetwork(name, 1103), NumInputs("NumInputs", 0, 1, 10000, KQR_READ_WRITE, 1220, KQR_SAVED),
      NumRows("NumRows", 0, 1, 1000, KQR_READ_WRITE, 1221, KQR_SAVED),
      NumColumns("NumColumns", 0, 1, 1000, KQR_READ_WRITE, 1222, KQR_SAVED),
      NumOutputs("NumOutputs", 0, 1, 2147483647, KQR_READ_ONLY, 1223, KQR_SAVED),
      NumUnits("NumUnits", 0, 1, 2147483647, KQR_READ_ONLY, 1224, KQR_SAVED),
      NumWeights("NumWeights", 0, 1, 2147483647, KQR_READ_ONLY, 1225, KQR_SAVED),
      LearnRate("LearnRate", 0.1, 0, 10.0, KQR_READ_WRITE, 1226, KQR_SAVED),
      ChangeThreshold("ChangeThreshold", 0.001, 0, 1.0, KQR_READ_WRITE, 1227, KQR_SAVED),
      Beta("Beta", 0.0001, 0, 1.0, KQR_READ_WRITE, 1228, KQR_SAVED),
      Conscience("Conscience", 0.0, 0, 1.0, KQR_READ_WRITE, 1229, KQR_SAVED),
      Neighborhood("Neighborhood", 3, 0, 2147483647, KQR_READ_WRITE, 1230, KQR_SAVED),
      InitialLearnRate("InitialLearnRate", 0.1, 0, 1.0, KQR_READ_WRITE, 1231, KQR_SAVED),
      MaxNumEpochs("MaxNumEpochs", 25, 0, 1000, KQR_READ_WRITE, 1232, KQR_SAVED),
      Winner("Winner", 0, 0, 2147483647, KQR_READ_ONLY, 1233, KQR_SAVED),
      WinnerActivation("WinnerActivation", 0.0, 0, 2147483647.0, KQR_READ_ONLY, 1234, KQR_SAVED),
      Sigma("Sigma", 0.0, 0, 2147483647.0, KQR_READ_ONLY, 1235, KQR_SAVED),
      EpochUpdates("EpochUpdates", 1, 0, 1, KQR_READ_WRITE, 1241, KQR_SAVED),
      Winner2("Winner2", 0, 0, 2147483647, KQR_READ_ONLY, 1242, KQR_SAVED),
      WinnerActivation2("WinnerActivation2", 0.0, 0, 2147483647.0, KQR_READ_ONLY, 1243, KQR_SAVED),
      Confidence("Confidence", 0.0, 0, 1000000.0, KQR_READ_ONLY, 1244, KQR_SAVED),
      Weights(KQR_SAVED, "Weights", KQR_READ_ONLY, 1236),
      WinRate(KQR_SAVED, "WinRate", KQR_READ_ONLY, 1237),
      Bias(KQR_SAVED, "Bias", KQR_READ_ONLY, 1238),
      PrototypeInput(KQR_SAVED, "PrototypeInput", KQR_READ_ONLY, 1239),
      Distance("Distance", KQR_READ_ONLY, 1240, KQR_SAVED) {
    // This list registers the fields with the base class. A new field needs an entry here as well
    // as its place in the initialiser list.
    KQRObjectAttribute* own[] = {&NumInputs,
                                 &NumRows,
                                 &NumColumns,
                                 &NumOutputs,
                                 &NumUnits,
                                 &NumWeights,
                                 &LearnRate,
                                 &ChangeThreshold,
                                 &Beta,
                                 &Conscience,
                                 &Neighborhood,
                                 &InitialLearnRate,
                                 &MaxNumEpochs,
                                 &Winner,
                                 &WinnerActivation,
                                 &Sigma,
                                 &EpochUpdates,
                                 &Winner2,
                                 &WinnerActivation2,
                                 &Confidence,
                                 &Weights,
                                 &WinRate,
                                 &Bias,
                                 &PrototypeInput,
                                 &Distance};
    for (KQRObjectAttribute* a : own) {
        addAttribute(a);
    }
    ModelType.value = "KohonenMapNetwork";
}

// Works in two stages: the text is split and checked first, then counts and buffers are set and
// reset starts the map afresh. Success ends in the broadcast of initWeights, so in the MPI build
// every task must make this call with the same text.
long KohonenMapNetwork::setNetArchitecture(const std::string& architecture) {
    std::istringstream words(architecture);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) {
        parts.push_back(w);
    }
    auto refuse = [&](long number) {
        if (number == 4201) {
            setErrorMsg(4201, architecture.c_str(), ivName.c_str(), "KohonenMapNetwork");
        }
        return number;
    };
    if (parts.size() != 3) {
        return refuse(4201);
    }
    Architecture.value = architecture;
    long in = 0, rows = 0, cols = 0;
    if (!parseWhole(parts[0], in) || !parseWhole(parts[1], rows) || !parseWhole(parts[2], cols)) {
        return refuse(4201);
    }
    // The products are formed only once both factors are within the limit,
    // so they cannot wrap.
    if (!inLimit(in) || !inLimit(rows) || !inLimit(cols) ||
        !inLimit(static_cast<std::int64_t>(rows) * cols)) {
        return refuse(4201);
    }
    const std::int64_t outputs = static_cast<std::int64_t>(rows) * cols;
    const std::string limit = std::to_string(KQR_MAX_MAP_SIZE);
    // For "2000 50 50" each number is within the limit, but 2000 inputs times 2500 units make
    // 5000000 weights, more than 4194304.
    if (!inLimit(static_cast<std::int64_t>(in) * outputs)) {
        setErrorMsg(4451, limit.c_str(), "Weights", ivName.c_str());
        return 4451;
    }
    // The grid distance table holds one integer a pair of units.
    if (!inLimit(outputs * outputs)) {
        // This check caps a map at 2048 units, since 2048 squared is exactly 4194304.
        setErrorMsg(4451, limit.c_str(), "Distance", ivName.c_str());
        return 4451;
    }
    // Nothing above has touched the counts, so a refusal leaves the old map usable. NumOutputs has
    // to be set before NumUnits and NumWeights, which are computed from it.
    NumRows.value = rows;
    NumColumns.value = cols;
    NumOutputs.value = static_cast<long>(outputs);
    NumInputs.value = in;
    NumUnits.value = in + NumOutputs.value;
    NumWeights.value = in * NumOutputs.value;
    InputBufferLink.setSize(in);
    OutputBuffer.setSize(1);
    // One buffer serves two purposes: the first NumInputs slots hold the record, and the slots
    // behind them hold one squared distance for each unit.
    Activations.setSize(NumUnits.value);
    WinRate.setSize(NumOutputs.value);
    Bias.setSize(NumOutputs.value);
    Weights.setSize(NumWeights.value);
    PrototypeInput.setSize(in);
    Distance.setSize(NumOutputs.value * NumOutputs.value);
    // Comes last because it fills the buffers just sized: random weights, cleared conscience
    // values and the grid distance table.
    reset();
    return 0;
}

// Fills the table with squared grid distances. Units are numbered row by row, so unit i lies in
// column i % c and row i / c. In a grid of 3 columns, units 0 and 5 are 2 columns and 1 row apart,
// which gives 5.
void KohonenMapNetwork::computeDistances() {
    const long n = NumOutputs.value, c = NumColumns.value;
    // A map without an architecture, or a table of another size, is left alone; this also keeps
    // the divisions by c from meeting a zero.
    if (n < 1 || c < 1 || Distance.size != n * n) {
        return;
    }
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j < n; ++j) {
            const long dc = i % c - j % c, dr = i / c - j / c;
            Distance.values[static_cast<size_t>(i * n + j)] = dc * dc + dr * dr;
        }
    }
}

// Sets rate and width for the current epoch count by geometric interpolation: at ratio 0 they have
// their start values, at ratio 1 they reach 0.05 and 0.2. A width starting at 5 is 1.0 halfway, as
// 5 times the root of 0.04. A start value of 0 stays 0 and avoids the division.
void KohonenMapNetwork::computeGaussianParms() {
    // A map restored with no epoch count stays at its start values.
    const double ratio = MaxNumEpochs.value > 0 ? static_cast<double>(EpochCount.value) /
                                                      static_cast<double>(MaxNumEpochs.value)
                                                : 0.0;
    const double r0 = InitialLearnRate.value;
    LearnRate.value = r0 > 0.0 ? r0 * std::pow(0.05 / r0, ratio) : 0.0;
    // Without a width set by the caller, the neighbourhood starts as wide as the grid has columns.
    const double w0 = ivInitialSigma > 0.0 ? ivInitialSigma : static_cast<double>(NumColumns.value);
    Sigma.value = w0 > 0.0 ? w0 * std::pow(0.2 / w0, ratio) : 0.0;
}

// Draws each weight from 0.000 to 0.999 in steps of a thousandth, unit by unit and input by input;
// another loop order would give another start. Win rates and biases are cleared along the way.
void KohonenMapNetwork::initWeights() {
    // The framework's own generator: the same start on every platform.
    KQRRandom random(1);
    EpochCount.value = 0;
    const long n = NumOutputs.value, in = NumInputs.value;
    for (long k = 0; k < n && k < Bias.size && k < WinRate.size; ++k) {
        Bias.values[k] = 0.0;
        WinRate.values[k] = 0.0;
        for (long i = 0; i < in && k * in + i < Weights.size; ++i) {
            Weights.values[k * in + i] = (random.next() % 1000) / 1000.0;
        }
    }
    // The tasks must begin with one map, because the end of a batch epoch combines accumulators
    // and not the old weights. It makes reset a collective call.
    KQRTaskExchange::broadcast(Weights.values, Weights.size);
}

// EpochCount must be 0 before initialize runs, because the rate and the width are derived from it
// there. The weights are lost, unlike with a plain call of initialize.
long KohonenMapNetwork::reset() {
    LearnRate.value = InitialLearnRate.value;
    EpochCount.value = 0;
    Mode.value = 0;
    RecordIndex.value = 0;
    Winner.value = 1;
    Winner2.value = 1;
    initWeights();
    initialize();
    return 0;
}

// Keeps weights and epoch count but drops what a running epoch has accumulated. Call it after
// changing MaxNumEpochs or the initial width, so that the schedules take up the new values before
// the next record.
long KohonenMapNetwork::initialize() {
    const long n = NumOutputs.value > 0 ? NumOutputs.value : 0;
    const long w = NumWeights.value > 0 ? NumWeights.value : 0;
    ivNumerators.assign(static_cast<size_t>(w), 0.0);
    ivDenominators.assign(static_cast<size_t>(n), 0.0);
    computeGaussianParms();
    computeDistances();
    ivDistanceSum = 0.0;
    RecordIndex.value = 0;
    ivHasRunnerUp = n > 1;
    return 0;
}

// Success is 1 here, while setNetArchitecture reports success as 0. The checks run from the single
// counts to their products and then to the buffer sizes, and the work areas are built only when
// they have passed.
long KohonenMapNetwork::restore(std::istream& in) {
    if (KQRObject::restore(in) == 0) {
        return 0;
    }
    // Every record step indexes the buffers by these counts: they must fit.
    const long inputs = NumInputs.value, rows = NumRows.value, cols = NumColumns.value;
    if (!inLimit(inputs) || !inLimit(rows) || !inLimit(cols)) {
        return 0;
    }
    const std::int64_t outputs = static_cast<std::int64_t>(rows) * cols;
    // The order matters: outputs is limited before it is squared. Two factors at the limit give 2
    // to the power of 44, and the square of that would overflow 64 bits.
    if (NumOutputs.value != outputs || !inLimit(outputs) || !inLimit(outputs * outputs) ||
        NumUnits.value != inputs + outputs || NumWeights.value != inputs * outputs) {
        return 0;
    }
    if (Weights.size != NumWeights.value || WinRate.size != outputs || Bias.size != outputs ||
        PrototypeInput.size != inputs || Activations.size != NumUnits.value ||
        Distance.size != outputs * outputs) {
        return 0;
    }
    InputBufferLink.setSize(inputs);
    OutputBuffer.setSize(1);
    // Rebuilds the distance table from the grid and clears the accumulators, so training goes on
    // at the start of an epoch and not in the middle of one.
    initialize();
    return 1;
}

// Resets the record count alone. The accumulators and the distance sum are cleared by endEpoch or
// initialize, so an epoch that is broken off needs initialize before the next one.
long KohonenMapNetwork::beginEpoch() {
    RecordIndex.value = 0;
    return 0;
}

// Reads the record from the front of Activations and writes the distances behind it, so the input
// stays intact for the learning step. A smaller value means a nearer unit.
void KohonenMapNetwork::calcOutputs() {
    const long in = NumInputs.value, n = NumOutputs.value;
    const double* x = Activations.values;
    for (long k = 0; k < n; ++k) {
        const double* w = Weights.values + k * in;
        double sum = 0.0;
        for (long i = 0; i < in; ++i) {
            // The difference is narrowed to float and squared as float, so the distances are exact
            // to about seven digits only.
            const float d = static_cast<float>(x[i] - w[i]);
            sum += static_cast<double>(d * d);
        }
        Activations.values[in + k] = sum;
    }
}

void KohonenMapNetwork::selectWinner() {
    // The two best units of this record by the same (biased) measure; the
    // reported distances are the plain ones.
    const long in = NumInputs.value, n = NumOutputs.value;
    const double inf = std::numeric_limits<double>::infinity();
    double lead = inf, second = inf;
    long best = 0, runnerUp = 0;
    bool haveLead = false, haveSecond = false;
    for (long k = 0; k < n; ++k) {
        // A positive bias makes a unit look nearer than it is. The bias is positive for a unit
        // that wins less than its equal share of the records.
        const double biased = Activations.values[in + k] - Bias.values[k];
        if (!haveLead || biased < lead) {
            // The unit that loses the lead becomes the runner-up, as it beat the others so far.
            // The strict comparisons let the earlier unit keep its place in a tie.
            if (haveLead) {
                second = lead;
                runnerUp = best;
                haveSecond = true;
            }
            lead = biased;
            best = k;
            haveLead = true;
        } else if (!haveSecond || biased < second) {
            second = biased;
            runnerUp = k;
            haveSecond = true;
        }
    }
    ivHasRunnerUp = haveSecond;
    Winner.value = best;
    WinnerActivation.value = haveLead ? Activations.values[in + best] : 0.0;
    // With a single unit the runner-up repeats the winner and its distance is 0, so callers must
    // ask hasRunnerUp before using either.
    Winner2.value = haveSecond ? runnerUp : best;
    WinnerActivation2.value = haveSecond ? Activations.values[in + runnerUp] : 0.0;
    ivDistanceSum += WinnerActivation.value;
    // Done after the choice, so the new biases first count for the next record.
    if (Conscience.value > 0.0) {
        updatePandBias();
    }
}

// Moves each win rate towards 1 for the winner and 0 for the others by the share Beta, then sets
// the bias to the shortfall from 1/n, scaled by Conscience. With 4 units a rate of 0.3 gives a
// negative bias, which holds the unit back.
void KohonenMapNetwork::updatePandBias() {
    const long n = NumOutputs.value;
    for (long k = 0; k < n; ++k) {
        const double y = k == Winner.value ? 1.0 : 0.0;
        WinRate.values[k] += Beta.value * (y - WinRate.values[k]);
        Bias.values[k] = (1.0 / static_cast<double>(n) - WinRate.values[k]) * Conscience.value;
    }
}

// Needs the record in Activations and the Winner of the same record. Batch mode collects a
// weighted sum for each unit and leaves the weights alone until endEpoch; online mode moves the
// weights at once.
void KohonenMapNetwork::adjustWeightsGaussian() {
    const long in = NumInputs.value, n = NumOutputs.value;
    const double g = 1.0 / (2.0 * Sigma.value * Sigma.value);
    const double* x = Activations.values;
    const long* dist = Distance.values.data() + Winner.value * n;
    for (long k = 0; k < n; ++k) {
        double f = LearnRate.value * std::exp(-static_cast<double>(dist[k]) * g);
        // Units too far away on the grid are skipped. Written as a negation, the test also skips a
        // factor that is not a number.
        if (!(f > ChangeThreshold.value)) {
            continue;
        }
        if (EpochUpdates.value != 0) {
            // The bonus goes into the sum of factors as well as the sum of inputs, so it gives the
            // record more weight in the winner's mean and cannot push the result beyond the
            // inputs.
            if (k == Winner.value && ivWinnerBonus != 0.0) {
                f += ivWinnerBonus;
            }
            ivDenominators[static_cast<size_t>(k)] += f;
            double* num = ivNumerators.data() + k * in;
            for (long i = 0; i < in; ++i) {
                num[i] += f * x[i];
            }
        } else {
            double* w = Weights.values + k * in;
            for (long i = 0; i < in; ++i) {
                // A tiny weight counts as 0 in the difference only; the step is still added to the
                // weight itself.
                const double wi = std::fabs(w[i]) < 1e-05 ? 0.0 : w[i];
                w[i] = w[i] + f * (x[i] - wi);
            }
        }
    }
}

// The caller fills InputBufferLink first. The record is copied, measured and given a winner in
// that order, since each step reads what the one before left in Activations or Winner.
// OutputBuffer receives the winner's index, counted from 0.
long KohonenMapNetwork::process() {
    RecordIndex.value += 1;
    const long in = NumInputs.value;
    for (long i = 0; i < in; ++i) {
        Activations.values[i] = InputBufferLink.values[i];
    }
    calcOutputs();
    selectWinner();
    // Learning happens in mode 0 only, and the winner's weights are copied to PrototypeInput in
    // mode 1 only.
    if (Mode.value == 0) {
        adjustWeightsGaussian();
    }
    OutputBuffer.values[0] = static_cast<double>(Winner.value);
    if (Mode.value == 1) {
        for (long i = 0; i < in; ++i) {
            PrototypeInput.values[i] = Weights.values[Winner.value * in + i];
        }
    }
    return 0;
}

// Both sums come before the mode is tested, so every task must call this in every mode, even one
// that saw no records. Confidence becomes the mean winner distance over all tasks divided by the
// root of the unit count, or 0 without records.
long KohonenMapNetwork::endEpoch() {
    const std::int64_t total = KQRTaskExchange::sum(static_cast<std::int64_t>(RecordIndex.value));
    double sum = ivDistanceSum;
    KQRTaskExchange::sum(&sum, 1);
    Confidence.value = total > 0 ? (sum / static_cast<double>(total)) /
                                       std::sqrt(static_cast<double>(NumOutputs.value))
                                 : 0.0;
    ivDistanceSum = 0.0;
    if (Mode.value != 0) {
        RecordIndex.value = 0;
        return 0;
    }
    EpochCount.value += 1;
    // The new rate and width apply from the next epoch; the accumulators already carry the factors
    // of the epoch just finished.
    computeGaussianParms();
    if (EpochUpdates.value != 0) {
        // Sums and factors are added over the tasks before the division, which gives the mean over
        // all records however they were spread. Averaging finished means would weight the tasks
        // wrongly.
        KQRTaskExchange::sum(ivNumerators.data(), static_cast<long>(ivNumerators.size()));
        KQRTaskExchange::sum(ivDenominators.data(), static_cast<long>(ivDenominators.size()));
        const long in = NumInputs.value, n = NumOutputs.value;
        for (long k = 0; k < n; ++k) {
            const double d = ivDenominators[static_cast<size_t>(k)];
            double* num = ivNumerators.data() + k * in;
            // A unit without contribution keeps its prototype.
            if (d != 0.0) {
                for (long i = 0; i < in; ++i) {
                    // The weight is replaced by the weighted mean of the records and not shifted
                    // towards it, so a factor common to all records cancels out.
                    Weights.values[k * in + i] = num[i] / d;
                }
            }
            for (long i = 0; i < in; ++i) {
                num[i] = 0.0;
            }
            ivDenominators[static_cast<size_t>(k)] = 0.0;
        }
    }
    RecordIndex.value = 0;
    return 0;
}
