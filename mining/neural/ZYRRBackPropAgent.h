// ZYRRBackPropAgent: what the neural classification and value-prediction
// agents share around their back-propagation network: the parameters both
// read, the training frame (record split, one network of a given shape or
// the best of five candidate shapes, the best-network file of fine
// training), the passes over the input, restoring a trained agent from an
// earlier result and the output record of the final pass. Each program
// brings its own texts and message numbers in a ZYRRBackPropStyle and its
// own choices through the hooks.
#ifndef ZYR_MINING_NEURAL_ZYRRBACKPROPAGENT_H
#define ZYR_MINING_NEURAL_ZYRRBACKPROPAGENT_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/neural/BackPropNetwork.h"
#include "mining/neural/ZYRRAgent.h"
#include "mining/neural/ZYRRImport.h"

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

class ZYRDResult;
class ZYROutputCursor;

// A program's own texts and message numbers in the shared steps.
struct ZYRRBackPropStyle {
    long traceMessage;       // the program's trace message
    long qualityMessage;     // the quality measure of its status lines
    long searchMessage;      // the status text while the shapes are searched
    const char* networkName; // the trained network's name in the model
    const char* agentName;   // the agent named when a model is damaged
    const char* createdText; // the trace of a network of the given shape
    double tolerance;        // of a network of the given shape
    double searchTolerance;  // of the candidate shapes
};

class ZYRRBackPropAgent : public ZYRRAgent {
public:
    ZYRRBackPropAgent(const char* name, const ZYRRBackPropStyle& style);
    ~ZYRRBackPropAgent() override;

    // The program's steps, in the order the program runs them.
    virtual short initParameters(int argc, char** argv) = 0;
    virtual short train() = 0;
    // Test mode restores the trained agent as application does.
    virtual short test() { return application(); }
    virtual short application() = 0;
    virtual short finalPass() = 0;

    int trainSingleNetwork();
    int trainNetworks();
    // One pass over the current input with the n networks: not negative,
    // or -1.
    virtual int processPass(int n, BackPropNetwork** networks) = 0;
    // The program's fine training of pivNet: 1 when its goal was reached,
    // 0 when not, -1 when the best network cannot be kept in its file.
    virtual int fineTraining() = 0;

    // Hidden-unit rule: (0, 0, 1) searches; otherwise zero sizes are
    // squeezed out. Returns whether the search is on.
    static int hiddenUnitRule(long& h1, long& h2, long& h3);

    ZYRRImport* pivImport = nullptr;
    BackPropNetwork* pivNet = nullptr;
    int ivArchitectureSearch = 0;
    int ivAdaptiveLearning = 0;
    long ivNumInputs = 0;
    long ivNumOutputs = 0;
    long ivMaxArchEpochs = 0;
    long ivMaxTrainEpochs = 0;
    long ivRecsPerUpdate = 0;
    ZYRArray<char*>* pivOutputFieldNames = nullptr;
    std::unique_ptr<ZYRArray<ZYRNumericField*>> pivActiveContinuous;
    std::unique_ptr<ZYRArray<ZYRField*>> pivActiveDiscrete;
    std::unique_ptr<ZYRArray<ZYRField*>> pivAllInputs;
    long ivNetworkModel = 0;
    long ivHidden1 = 0, ivHidden2 = 0, ivHidden3 = 0;
    double ivLearnRate = 0, ivMomentum = 0;
    long ivFeedbackType = 0;
    long ivMaxPasses = 500;
    int ivNormalizeData = 0;

protected:
    // Links the network's input to the last stage before it.
    virtual void linkInput(BackPropNetwork& net) = 0;
    // The program's own settings of a laid-out network.
    virtual void adjustNetwork(BackPropNetwork& net) = 0;
    // Called before count networks are laid out.
    virtual void prepareNetworks(int count) { (void)count; }
    // The status quality after an epoch of the candidates.
    virtual double candidateQuality(BackPropNetwork* const* candidates, int n) const = 0;
    virtual void traceCandidate(const BackPropNetwork& net) const = 0;
    // Called when the search has named pivNet, its test error bestError.
    virtual void candidateChosen(double bestError) = 0;
    // A stage between the import and the network, or none.
    virtual KQRObject* middleStage() const { return nullptr; }

    void trace(const std::string& text) const;
    // Exception 4002 for a model that cannot serve; -2.
    short modelDamaged(const std::string& fileName) const;

    // The network's model, hidden sizes, learning, normalization and the
    // record split from the program's parameters P.
    template <class P> void readNetworkParameters();
    void readFractions(long inFraction, long outFraction);
    // Trace level, work directory, options and the outlier treatment.
    void readRunOptions(ZYR_OutlierTreatment treatment);

    // Lays net out with the hidden sizes, links its input and sets its
    // learning; rc is the layout's result.
    void setUpNetwork(BackPropNetwork& net, int h1, int h2, int h3, double tolerance, long& rc);
    // MPI build: warns once (4466, 4467) where the tasks step at less than
    // the number of tasks times the rate.
    void warnTaskRate(const BackPropNetwork& net);
    bool ivTaskRateWarned = false;

    void takeActiveFields(ZYRArray<char*>* names);
    // The inputs of the import and the filters, with target last.
    void connectInputs(ZYRField* target, long normalizeTarget);
    // Opens the stacked input: false on every task when any task failed;
    // else the import's sizes are taken.
    bool openInputs();
    // Splits the R records (V of them with a valid target) into training
    // and test records and trains: 0; -2 for too few records, too few
    // valid targets (fewValidMessage) or a failed training.
    short splitAndTrain(std::int64_t R, std::int64_t V, long fewValidMessage);

    // The best-network file of fine training: a fresh temporary name that
    // the guard removes. False on every task when any task has none.
    bool openBestFile();
    struct BestFileGuard {
        std::string& file;
        ~BestFileGuard();
    };
    // Keeps pivNet in the best-network file: false on every task when any
    // task failed.
    bool keepBest();
    // Five training passes over the sample, then a test pass over its
    // complement.
    void trainCycle();
    // A test pass of pivNet over the complement of the sample.
    void validationPass();
    // MPI build: the model is the mean of the tasks' networks. After
    // training, the tasks' own networks of the last training epoch go
    // over the validation records too; the agent says when they did
    // clearly better than their mean.
    void judgeMeanNetwork();
    struct PassFigures {
        double meanError, percentCorrect;
    };
    // Reports that the tasks learnt apart when own beats model clearly.
    virtual void reportTasksApart(const PassFigures& model, const PassFigures& own) const = 0;
    // Takes the kept network back, with its epoch count: false on every
    // task when any task failed.
    bool restoreBest(double current, double previous, double best);
    void traceOutcome(bool success) const;

    // The import, the middle stage and the n networks begin a pass: false
    // when one refuses.
    bool beginPass(int n, BackPropNetwork** networks);
    // They all end it, even after a failure: 0, or -1 when one failed.
    long endPass(int n, BackPropNetwork** networks);
    // pivNet's pass in application mode, without checks.
    void beginRecordPass();
    void endRecordPass();

    // Reads the earlier result (result stays null on failure) and checks
    // the active fields against it: 0 or a negative code.
    template <class Result>
    short loadResult(std::ifstream& in, const char* file, std::unique_ptr<Result>& result,
                     ZYRArray<char*>* activeNames);
    // Checks target against the result, takes its outlier treatment and
    // restores the agent from in: 0 or a negative code.
    short restoreFromResult(ZYRDBasicDescrStatsResult& result, ZYRField* target, std::istream& in,
                            const std::string& fileName);

    // The input of the final pass.
    ZYRDataInput* finalInput() const;
    // The output record of the final pass: the output fields, then extra.
    struct OutputRecord {
        ZYROutputCursor* cursor = nullptr;
        bool write = false;
        std::unique_ptr<ZYRArray<ZYRField*>> fields;
        // False when the record cannot be written.
        bool put() const;
        void close() const;
    };
    // 0, or 2 when any task cannot open the output.
    short openOutput(OutputRecord& out, std::initializer_list<ZYRField*> extra) const;
    // The agent's model stream as the text behind the result's body.
    void embedModel(ZYRDResult& result);

    const ZYRRBackPropStyle ivStyle;
    long ivInputRecords = 0;
    std::string ivTempFile;
};

template <class P> void ZYRRBackPropAgent::readNetworkParameters() {
    ivNetworkModel = P::cvNetworkModel;
    ivHidden1 = P::cvNbHiddenUnits1;
    ivHidden2 = P::cvNbHiddenUnits2;
    ivHidden3 = P::cvNbHiddenUnits3;
    ivArchitectureSearch = hiddenUnitRule(ivHidden1, ivHidden2, ivHidden3);
    ivLearnRate = P::cvLearnRate;
    ivMomentum = P::cvMomentum;
    ivAdaptiveLearning = ivLearnRate == 0.0 ? 1 : 0;
    ivNormalizeData = P::cvNormalizeData != 0 ? 1 : 0;
    readFractions(P::cvInFraction, P::cvOutFraction);
}

template <class Result>
short ZYRRBackPropAgent::loadResult(std::ifstream& in, const char* file,
                                    std::unique_ptr<Result>& result, ZYRArray<char*>* activeNames) {
    const std::string fileName = file != nullptr ? file : "";
    trace("Loading input results file: " + fileName);
    short rc = 0;
    if (file != nullptr) {
        result = std::make_unique<Result>(rc, file, in);
    }
    if (result == nullptr || rc < 0) {
        ZYRMsg::exception(-2, 2, 4405, fileName.c_str());
        return -2;
    }
    return takeApplicationFields(*result, activeNames, pivActiveContinuous, pivActiveDiscrete);
}

#endif
