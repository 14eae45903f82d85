// ZYRRClusterAgent: the agent of the neural clustering program. Training
// builds a feature map of rows x columns units over the active fields and
// trains it for a fixed number of passes; application restores such a map
// from an earlier result. The final pass gives every record its winning
// unit (its cluster), writes the output data, gathers per-cluster statistics
// of the active and supplementary fields, merges them over the tasks, and
// task 0 saves the clustering result with the agent's model stream behind
// it. Every map unit is one cluster, named by its unit number.
#ifndef ZYR_MINING_NEURAL_ZYRRCLUSTERAGENT_H
#define ZYR_MINING_NEURAL_ZYRRCLUSTERAGENT_H

#include "kernel/base/ZYRArray.h"
#include "mining/neural/KohonenMapNetwork.h"
#include "mining/neural/ZYRRAgent.h"
#include "mining/neural/ZYRRImport.h"

#include <memory>
#include <string>

class ZYRDClusteringResult;
class ZYRFieldsStatistics;

class ZYRRClusterAgent : public ZYRRAgent {
public:
    explicit ZYRRClusterAgent(const char* name);
    ~ZYRRClusterAgent() override;

    // 0; 2 when the parameter file cannot be read or the use mode is refused.
    virtual short initParameters(int argc, char** argv);
    // 0; 1 when the input cannot be opened; 2 on a statistics failure; -2
    // when the map cannot be built.
    virtual short train();
    // 0 or the message number of the refused architecture.
    long cluster();
    // 0; 1 when the input cannot be opened; a negative code otherwise.
    virtual short application();
    // 0; 1 when the result cannot be initialised; 2 when the output cannot
    // be opened; -2 for a failed output record or merge; 4 for a failed save.
    virtual short finalPass();
    short readResultStatistics(const char* file, ZYRArray<ZYRField*>* fields);

    // The merge of the clusters' statistics over the tasks (MPI build). 0,
    // or -2 on every task when any task failed; global is then null.
    short computeGlobalSegmentationResult(ZYRDClusteringResult* local,
                                          ZYRDClusteringResult*& global);
    // All-gather form: every task gets all tasks' statistics merged in rank
    // order. Takes and deletes statistics. 0, or -2 on every task.
    static short mergeSegFieldStats2(int kind, ZYRFieldsStatistics* statistics,
                                     ZYRFieldsStatistics*& merged);
    // Tree form (a power of two of tasks): task 0 ends with the merge of all
    // tasks. statistics stays the caller's. 0, or -2 on every task; a failed
    // transfer stops the run.
    static short mergeSegFieldStats3(int kind, ZYRFieldsStatistics* statistics,
                                     ZYRFieldsStatistics*& merged);
    // Which form the merge takes: the tree form for exactly 64 or 128 tasks,
    // or for any power of two when forced (test entry).
    static bool useTreeForm(int tasks);
    static int cvForceTreeForm;
    // Test entry: the task (-1: none) that takes part in the merge without
    // statistics, as when its statistics cannot be written.
    static int cvTaskWithoutStatistics;

    // The confidence of an assignment: n inputs, squared distances d1 of the
    // winner and d2 of the runner-up (none: a runner-up beyond n).
    static double confidence(long n, double d1, double d2, bool haveRunnerUp);

    ZYRRImport* pivImport = nullptr;
    KohonenMapNetwork* pivNet = nullptr;
    long ivGridFromSegCount = 0;
    ZYRArray<char*>* pivActiveFieldNames = nullptr;
    ZYRArray<char*>* pivSupplementaryFieldNames = nullptr;
    ZYRArray<char*>* pivOutputFieldNames = nullptr;
    std::unique_ptr<ZYRArray<ZYRNumericField*>> pivContInputFields;
    std::unique_ptr<ZYRArray<ZYRField*>> pivDiscrInputFields;
    std::unique_ptr<ZYRArray<ZYRField*>> pivSupplementaryFields;
    std::unique_ptr<ZYRArray<ZYRField*>> pivAllInputs;
    std::string ivResultFile;
    long ivMaxNumClusters = 9;
    long ivMaxNumPasses = 10;
    std::string ivInputResultFile;
    long ivNetworkModel = 0;
    long ivNormalize = 0;
    long ivRows = 0;
    long ivColumns = 0;
    double ivSigma = 0.0;
    double ivWinnerBonus = 0.0;

private:
    void linkInput();
};

#endif
