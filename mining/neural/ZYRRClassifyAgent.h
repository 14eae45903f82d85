// ZYRRClassifyAgent: the agent of the neural classification program. It
// reads its parameters, trains a back-propagation network with one output a
// class (one network of the given shape, or the best of five candidate
// shapes, then fine training against the test records), or restores a
// trained one from an earlier result, and in a final pass classifies every
// record, writes the output data and counts actual against predicted
// classes; training also turns the input sensitivities into field
// sensitivities.
#ifndef ZYR_MINING_NEURAL_ZYRRCLASSIFYAGENT_H
#define ZYR_MINING_NEURAL_ZYRRCLASSIFYAGENT_H

#include "kernel/base/ZYRArray.h"
#include "mining/neural/BackPropNetwork.h"
#include "mining/neural/ZYRRAgent.h"
#include "mining/neural/ZYRRImport.h"

#include <memory>
#include <string>
#include <vector>

class ZYRRClassifyAgent : public ZYRRAgent {
public:
    explicit ZYRRClassifyAgent(const char* name);
    ~ZYRRClassifyAgent() override;

    // 0; the reader's negative code; -2 for a refused use mode, a missing
    // class field or a bad "-errorWeight".
    virtual short initParameters(int argc, char** argv);
    virtual short train();
    virtual short test();
    virtual short application();
    virtual short finalPass();

    int processPass(int n, BackPropNetwork** networks);
    int trainSingleNetwork();
    int trainNetworks();
    // 1 when accuracy and error limit were reached, 0 when not, -1 when the
    // best network cannot be kept in its file.
    int fineTraining();
    // One value a field from the input sensitivities, in network input
    // order, sorted or in the parameter file's order.
    void updateSensitivity(const KQRFloatBuffer& sensitivity, ZYRArray<char*>& names,
                           ZYRArray<double>& values) const;

    // Termination detection of fine training; "-allPasses" clears it.
    static int WithTerminationDetection;

    ZYRRImport* pivImport = nullptr;
    BackPropNetwork* pivNet = nullptr;
    int ivArchitectureSearch = 0;
    int ivAdaptiveLearning = 1;
    long ivNumInputs = 0;
    long ivNumOutputs = 0;
    long ivMaxArchEpochs = 0;
    long ivMaxTrainEpochs = 0;
    long ivRecsPerUpdate = 0;
    std::string ivErrorWeightClass;
    double ivErrorWeight = 1.0;
    ZYRArray<char*>* pivInputFieldNames = nullptr;
    ZYRArray<char*>* pivOutputFieldNames = nullptr;
    std::unique_ptr<ZYRArray<ZYRNumericField*>> pivActiveContinuous;
    std::unique_ptr<ZYRArray<ZYRField*>> pivActiveDiscrete;
    std::unique_ptr<ZYRArray<ZYRField*>> pivAllInputs;
    ZYRField* pivClassField = nullptr;
    std::unique_ptr<ZYRField> pivOwnedClassField;
    long ivNetworkModel = 0;
    double ivAccuracy = 80.0;
    double ivErrorLimit = 20.0;
    int ivComputeSensitivity = 0;
    int ivSortSensitivities = 0;
    int ivNormalizeData = 0;
    long ivHidden1 = 0, ivHidden2 = 0, ivHidden3 = 0;
    double ivLearnRate = 0, ivMomentum = 0;
    long ivFeedbackType = 0;
    long ivMaxPasses = 500;

private:
    void setUpNetwork(BackPropNetwork& net, int h1, int h2, int h3, long& rc);
    void linkInput(BackPropNetwork& net);

    long ivInputRecords = 0;
    std::string ivTempFile;
};

#endif
