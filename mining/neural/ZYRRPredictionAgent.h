// ZYRRPredictionAgent: the agent of the neural value-prediction program. It
// reads its parameters, trains a back-propagation network (one network of
// the given shape, or the best of five candidate shapes, then fine
// training against the test records), or restores a trained one from an
// earlier result, and in a final pass predicts every record, writes the
// output data and measures the network: overall errors and the errors of
// quantile regions of the predicted values.
#ifndef ZYR_MINING_NEURAL_ZYRRPREDICTIONAGENT_H
#define ZYR_MINING_NEURAL_ZYRRPREDICTIONAGENT_H

#include "kernel/base/ZYRArray.h"
#include "mining/neural/BackPropNetwork.h"
#include "mining/neural/ErrorStats.h"
#include "mining/neural/ZYRRBackPropAgent.h"
#include "mining/neural/ZYRRTimeSeriesFilter.h"

#include <memory>
#include <string>
#include <vector>

class ZYROutSortFilter;
class ZYRDPredictionResult;
class ZYRDRegion;

class ZYRRPredictionAgent : public ZYRRBackPropAgent {
public:
    explicit ZYRRPredictionAgent(const char* name);
    ~ZYRRPredictionAgent() override;

    // 0; the reader's negative code; -2 for a refused use mode or quantile
    // list; 1 when the predicted field is missing.
    short initParameters(int argc, char** argv) override;
    // 0 when a trained network is in the model; else non-zero.
    short train() override;
    // Restores the agent from the input result and opens the input. 0.
    short application() override;
    short finalPass() override;

    // One pass over the current input with the n networks: the records
    // read, or -1.
    int processPass(int n, BackPropNetwork** networks) override;
    // 1 when the error goal was reached, 0 when not, -1 when the best
    // network cannot be kept in its file.
    int fineTraining() override;
    int doQuantilePrePass(ZYRDPredictionResult* result);
    ZYRDRegion* determineQuantile(double value, long& index);

    // Quantile limits completed with 0 and 100 in place.
    static void completeLimits(ZYRArray<double>* limits);
    // 0 when the limits rise strictly within 0 to 100; else 4456.
    static short checkLimits(const ZYRArray<double>* limits);

    ZYRRTimeSeriesFilter* pivTimeSeries = nullptr;
    long ivNumberOfNetworks = 1;
    long ivSkipRecords = 0;
    ZYRArray<char*>* pivActiveFieldNames = nullptr;
    ZYRArray<char*>* pivSupplementaryFieldNames = nullptr;
    std::unique_ptr<ZYRArray<ZYRField*>> pivSupplementary;
    ZYRField* pivPredictedField = nullptr;
    std::unique_ptr<ZYRField> pivOwnedPredictedField;
    std::string ivPredictedFieldName;
    std::string ivValueFieldName;
    std::string ivLowerQuantileField;
    std::string ivUpperQuantileField;
    double ivMaxErrorRate = 0, ivAvgErrorRate = 0;
    long ivWindowSize = 1;
    long ivHorizon = 0;
    double ivDecayFactor = 0;

protected:
    void linkInput(BackPropNetwork& net) override;
    void adjustNetwork(BackPropNetwork& net) override;
    void prepareNetworks(int count) override;
    double candidateQuality(BackPropNetwork* const* candidates, int n) const override;
    void traceCandidate(const BackPropNetwork& net) const override;
    void candidateChosen(double bestError) override;
    void reportTasksApart(const PassFigures& model, const PassFigures& own) const override;
    KQRObject* middleStage() const override { return pivTimeSeries; }

private:
    int hasTimeSeries() const { return ivWindowSize > 1 || ivHorizon > 0; }
    void setUpTimeSeries();
    // Every region's field statistics merged over the tasks; the agreed
    // outcome, 0 or -2.
    short mergeRegionStatistics(ZYRDPredictionResult* result);
    // The network's first output in the data's own units.
    double predictedValue() const;
    // Quantile values of the gathered predicted values of all tasks.
    void quantilesOverTasks(const std::vector<double>& own, ZYRArray<double>& values) const;

    std::unique_ptr<ZYROutSortFilter> pivSortFilter;
    std::unique_ptr<ZYRNumericField> pivSortValueField;
    std::unique_ptr<ZYRArray<ZYRNumericField*>> pivSortFields;
    ZYRArray<double>* pivLimits = nullptr;
    std::unique_ptr<ZYRArray<double>> pivQuantileValues;
    std::vector<ZYRDRegion*> ivRegions;
    std::vector<ErrorStats> ivRegionErrors;
    long ivQuantileCount = -1;
};

#endif
