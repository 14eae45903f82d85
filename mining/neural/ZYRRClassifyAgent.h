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
#include "mining/neural/ZYRRBackPropAgent.h"

#include <memory>
#include <string>

class ZYRRClassifyAgent : public ZYRRBackPropAgent {
public:
    explicit ZYRRClassifyAgent(const char* name);
    ~ZYRRClassifyAgent() override;

    // 0; the reader's negative code; -2 for a refused use mode, a missing
    // class field or a bad "-errorWeight".
    short initParameters(int argc, char** argv) override;
    short train() override;
    short application() override;
    short finalPass() override;

    int processPass(int n, BackPropNetwork** networks) override;
    // 1 when accuracy and error limit were reached, 0 when not, -1 when the
    // best network cannot be kept in its file.
    int fineTraining() override;
    // One value a field from the input sensitivities, in network input
    // order, sorted or in the parameter file's order.
    void updateSensitivity(const KQRFloatBuffer& sensitivity, ZYRArray<char*>& names,
                           ZYRArray<double>& values) const;

    // Termination detection of fine training; "-allPasses" clears it.
    static int WithTerminationDetection;

    std::string ivErrorWeightClass;
    double ivErrorWeight = 1.0;
    ZYRArray<char*>* pivInputFieldNames = nullptr;
    ZYRField* pivClassField = nullptr;
    std::unique_ptr<ZYRField> pivOwnedClassField;
    double ivAccuracy = 80.0;
    double ivErrorLimit = 20.0;
    int ivComputeSensitivity = 0;
    int ivSortSensitivities = 0;

protected:
    void linkInput(BackPropNetwork& net) override;
    void adjustNetwork(BackPropNetwork& net) override;
    double candidateQuality(BackPropNetwork* const* candidates, int n) const override;
    void traceCandidate(const BackPropNetwork& net) const override;
    void candidateChosen(double bestError) override;
    void reportTasksApart(const PassFigures& model, const PassFigures& own) const override;
};

#endif
