// KohonenMapNetwork: the self-organising feature map of neural clustering.
// Its output units lie on a grid of rows x columns without wrap-around, each
// holding a weight vector of the input's length. Per record it finds the
// nearest unit (squared Euclidean distance) and the runner-up; in training it
// pulls the winner and, with a Gaussian factor of their grid distance, its
// neighbours towards the record. Learning rate and neighbourhood width
// shrink geometrically over the epochs. By default the changes of an epoch
// are accumulated and applied at its end; in the MPI build the accumulators
// are summed over the tasks there, so every task holds the same map.
#ifndef ZYR_MINING_NEURAL_KOHONENMAPNETWORK_H
#define ZYR_MINING_NEURAL_KOHONENMAPNETWORK_H

#include "mining/neural/KQRNetwork.h"

#include <string>
#include <vector>

// Largest number of units, weights and grid distances of a map.
constexpr long KQR_MAX_MAP_SIZE = 4194304;

class KohonenMapNetwork : public KQRNetwork {
public:
    explicit KohonenMapNetwork(const char* name);

    // "inputs rows columns": 0, or 4201 (malformed or out of range) or 4451
    // (too many weights or grid distances), reported through the framework's
    // error handler; the sizes then stay as they were.
    long setNetArchitecture(const std::string& architecture);
    // The random start, the schedules from epoch 0. 0.
    long reset() override;
    // Work areas and schedules for the current epoch count. 0.
    long initialize() override;
    // 1, or 0 when the stream is damaged or its sizes do not fit together;
    // then nothing is sized.
    long restore(std::istream& in) override;
    long beginEpoch() override;
    long process() override;
    long endEpoch() override;

    void computeDistances();
    void computeGaussianParms();
    void initWeights();
    void calcOutputs();
    void selectWinner();
    void updatePandBias();
    void adjustWeightsGaussian();

    void setInitialSigma(double sigma) { ivInitialSigma = sigma; }
    void setWinnerBonus(double bonus) { ivWinnerBonus = bonus; }
    // False for a map of one unit: then the last record has no runner-up.
    bool hasRunnerUp() const { return ivHasRunnerUp; }
    const double* weights() const { return Weights.values; }

    KQRDiscreteParameter NumInputs;
    KQRDiscreteParameter NumRows;
    KQRDiscreteParameter NumColumns;
    KQRDiscreteParameter NumOutputs;
    KQRDiscreteParameter NumUnits;
    KQRDiscreteParameter NumWeights;
    KQRContinuousParameter LearnRate;
    KQRContinuousParameter ChangeThreshold;
    KQRContinuousParameter Beta;
    KQRContinuousParameter Conscience;
    KQRDiscreteParameter Neighborhood;
    KQRContinuousParameter InitialLearnRate;
    KQRDiscreteParameter MaxNumEpochs;
    KQRDiscreteParameter Winner;
    KQRContinuousParameter WinnerActivation;
    KQRContinuousParameter Sigma;
    KQRDiscreteParameter EpochUpdates;
    KQRDiscreteParameter Winner2;
    KQRContinuousParameter WinnerActivation2;
    KQRContinuousParameter Confidence;
    KQRFloatBuffer Weights;
    KQRFloatBuffer WinRate;
    KQRFloatBuffer Bias;
    KQRFloatBuffer PrototypeInput;
    KQRIntBuffer Distance;

private:
    double ivInitialSigma = 0.0;
    double ivWinnerBonus = 0.0;
    bool ivHasRunnerUp = true;
    std::vector<double> ivNumerators;
    std::vector<double> ivDenominators;
    double ivDistanceSum = 0.0;
};

#endif
