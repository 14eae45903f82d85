// BackPropNetwork: the multilayer feed-forward network of the neural value
// prediction and classification, with zero to three hidden layers and
// optional context units fed back from the first hidden layer or from the
// outputs. All units are numbered in one activation vector: inputs, context
// units, hidden layers 1 to 3, outputs. Every hidden and output unit is
// logistic.
//
// It learns by back-propagation: per record it judges the outputs against
// the targets (with a tolerance), accumulates the error derivatives of every
// weight and threshold, and updates them after every record or in batches,
// with learning rate, momentum and per-class factors. In the MPI build every
// task starts from task 0's weights and learns from each of its records as
// the serial build does, at the rate times up to the number of tasks; at
// every exchange (each RecsPerUpdate records a task or fewer at high rates,
// and at the end of an epoch) the tasks replace their weights, thresholds and last changes by the
// mean over all tasks, so that they hold one network again.
#ifndef ZYR_MINING_NEURAL_BACKPROPNETWORK_H
#define ZYR_MINING_NEURAL_BACKPROPNETWORK_H

#include "mining/neural/KQRNetwork.h"

#include <cstdint>
#include <vector>

// Largest number of units of a layer and of weights of one matrix.
constexpr long KQR_MAX_LAYER_SIZE = 4194304;

double Logistic(double x);

class BackPropNetwork : public KQRNetwork {
public:
    explicit BackPropNetwork(const char* name);

    // 0, or 4201 (invalid layer sizes) or 4451 (too many weights), both
    // reported through the framework's error handler.
    long setNetArchitecture(int numInputs, int numHidden1, int numHidden2, int numHidden3,
                            int numOutputs, int feedbackType);
    void initWeights();
    long initialize() override;
    long reset() override;
    // 1, or 0 when the stream is damaged or its sizes do not fit together;
    // then nothing is sized.
    long restore(std::istream& in) override;
    long beginEpoch() override;
    long process() override;
    // 0; in the MPI build 99 while other tasks still process records.
    long endEpoch() override;

    void calcOutputs();
    void calcError();
    void adjustWeights();
    void setErrorFactor(int c, double f);
    void resetErrorFactors(int n);
    long computeIndices();
    void readAnInput();
    void clipValues();
    void mpi_deriv_update();
    void processSyncWeights();
    void mpi_cum_update();
    void mpi_array_sum(double* values, long n, double f);

    // Attributes, in the order of the stream.
    KQRDiscreteParameter NumInputs;
    KQRDiscreteParameter NumHidden1;
    KQRDiscreteParameter NumHidden2;
    KQRDiscreteParameter NumHidden3;
    KQRDiscreteParameter NumOutputs;
    KQRDiscreteParameter NumUnits;
    KQRDiscreteParameter NumWeights1;
    KQRDiscreteParameter NumWeights2;
    KQRDiscreteParameter NumWeights3;
    KQRDiscreteParameter NumWeights4;
    KQRDiscreteParameter NumHidLayers;
    KQRContinuousParameter LearnRate;
    KQRDiscreteParameter ActivationFunction;
    KQRContinuousParameter Momentum;
    KQRDiscreteParameter EpochUpdates;
    KQRContinuousParameter Tolerance;
    KQRContinuousParameter LastRMSError;
    KQRContinuousParameter AveRMSError;
    KQRContinuousParameter LastNumBadOut;
    KQRContinuousParameter MaxRMSError;
    KQRContinuousParameter BadPatRatio;
    KQRDiscreteParameter ComputeSensitivity;
    KQRContinuousParameter PercentCorrect;
    KQRContinuousParameter PercentIncorrect;
    KQRContinuousParameter PercentUnknown;
    KQRDiscreteParameter Unknown;
    KQRContinuousParameter DecayFactor;
    KQRDiscreteParameter FeedbackType;
    KQRDiscreteParameter AdaptLearnRate;
    KQRContinuousParameter Confidence;
    KQRDiscreteParameter RecsPerUpdate;
    KQRFloatBuffer Weights1;
    KQRFloatBuffer Weights2;
    KQRFloatBuffer Weights3;
    KQRFloatBuffer Weights4;
    KQRFloatBuffer Threshold;
    KQRFloatBuffer Teach;
    KQRFloatBuffer Error;
    KQRFloatBuffer InputSensitivity;
    KQRFloatBuffer CumErrorIndex;

    // Working buffers, never saved.
    std::vector<double> Delta;
    std::vector<double> WgtDeltas1, WgtDeltas2, WgtDeltas3, WgtDeltas4;
    std::vector<double> ThrDeltas;
    std::vector<double> WgtDeriv1, WgtDeriv2, WgtDeriv3, WgtDeriv4;
    std::vector<double> ThrDeriv1;
    std::vector<double> ErrorFactors;

    int ivFirstHidden1 = 0;
    int ivFirstHidden2 = 0;
    int ivFirstHidden3 = 0;
    int ivFirstOutput = 0;
    int ivNumFeedback = 0;
    double ivSumRMSError = 0;
    double ivMaxRMSError = 0;
    double ivNumCorrect = 0;
    double ivNumIncorrect = 0;
    double ivNumUnknown = 0;
    // Records whose highest output is their target's, and their percent
    // of the last epoch's records.
    double ivNumBestRight = 0;
    double ivPercentBestRight = 0;
    int ivBestOutput = 0;
    double ivBestOutputActivation = 0;
    int ivBestTarget = 0;
    // Training records this task has learned from since the last exchange
    // of the MPI build.
    std::int64_t ivUpdateRecords = 0;
    // The records of all tasks that the last exchange covered.
    std::int64_t ivLastUpdateRecords = 0;
    // Exchanges this network has made (MPI build).
    std::int64_t ivExchanges = 0;

    // Whether the last training epoch's mean RMS error did not rise; shared
    // by every network of the process.
    static bool cvLastEpochNotWorse;

private:
    // One layer of connections: source units s0 .. d0-1, destination units
    // d0 .. d1-1, its weights, their derivatives and last changes.
    struct Layer {
        long s0, d0, d1;
        KQRFloatBuffer* weights;
        std::vector<double>* deriv;
        std::vector<double>* deltas;
    };
    // Bottom to top; empty for a layer count outside 0 to 3.
    std::vector<Layer> layers();
    long feedbackUnits(long type, long hidden1, long outputs) const;
    // The learning-rate factor of the record just judged.
    double recordFactor() const;
    void resizeWorkingBuffers();
    // MPI build: one reduction carries the end-of-epoch flag, the sync
    // checks and every task's learned parameters; each task then takes
    // their mean. Returns 1 when every task sent flag 1.
    int exchangeNetwork(int flag);
    // Whether the tasks have agreed on the layout since it last changed:
    // the exchange's arrays must have one length on every task.
    bool ivLayoutAgreed = false;
    std::vector<double> ivExchangeBuffer;
    // MPI build: after an exchange has taken the tasks' mean, adds the
    // carried share of the last exchange's move (not at a pass's closing
    // exchange). Base is the network the last exchange gave, move the step
    // it made; both empty after a set-up or restore. Size is the count of
    // weights and thresholds.
    void carryExchangeMove(const std::vector<Layer>& all, size_t size, bool closing);
    std::vector<double> ivExchangeBase;
    std::vector<double> ivExchangeMove;
    // MPI build: the learning rate over one less the momentum.
    double effectiveStep() const;

public:
    // MPI build: the factor of the rate a task steps by, at the present
    // rate and momentum (1 on one task).
    double taskRateFactor() const;
    // MPI build: the records a task learns from between two exchanges at
    // the present rate and momentum, at most RecsPerUpdate.
    long exchangeInterval() const;
    // MPI build: whether this task kept its own network of the last
    // training epoch, as it stood before that epoch's closing exchange.
    bool hasOwnNetwork() const { return ivOwnTaken; }
    // Swaps the weights and thresholds with that kept network; a second
    // call puts them back.
    void swapOwnNetwork();

private:
    // The task's own network taken at the first end-of-epoch exchange of
    // a training epoch.
    std::vector<double> ivOwnNetwork;
    bool ivOwnTaken = false;
    bool ivOwnThisEpoch = false;
};

// MPI build: 1 after checking that every task gives the same value; on a
// difference every task reports 4452 and the run is aborted.
long gmSyncCheck(int value);

#endif
