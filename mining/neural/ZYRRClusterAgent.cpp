// ZYRRClusterAgent: parameters, training, application set-up and the final
// pass of the neural clustering. The merge of the clusters' statistics over
// the tasks is in ZYRRClusterMerge.cpp.
#include "mining/neural/ZYRRClusterAgent.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/params/ZYRNeuralClusteringParameters.h"
#include "kernel/results/ZYRDClusteringResult.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/neural/KQRTaskExchange.h"
#include "mining/neural/ZYRRNeuralText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

using zyrr::num;

namespace {

// Groups records into the units of a Kohonen map and stores the outcome as a clustering result.
// The parameters are read first; then either a new import and map are built and trained, or both
// are restored from an earlier result, and the closing pass relies on the import, map, field lists
// and grid size left by whichever ran. The import's output buffer is linked as the map's input, so
// for each record the import has to run before the map. Failures are mostly agreed among the
// parallel tasks, which therefore have to reach the same agreement points in the same order.
constexpr ZYR_Component kKernel = 2;
constexpr long kTraceMsg = 4402;
constexpr long kQuality = 4448;

void trace(const std::string& text) {
    ZYRMsg::trace(kKernel, 1, kTraceMsg, text.c_str());
}

// Joins this task's status with those of the other tasks. A negative return may stem from another
// task while the local status is good, which is why callers test the agreed value and then choose
// their own return code.
short agreed(short rc) {
    return ZYRDMPI::agreeStatus(rc);
}

// The real number at the start of the text (blanks skipped), in the C form
// whatever the locale; 0.0 when there is none.
double leadingReal(const std::string& text) {
    // Only blanks and tabs are skipped, and whatever follows the number is ignored: " 2.5 -winner
    // 1" gives 2.5.
    std::string::size_type at = text.find_first_not_of(" \t");
    if (at == std::string::npos) {
        return 0.0;
    }
    // from_chars accepts a leading minus but no plus, so the plus is stepped over by hand.
    if (text[at] == '+') {
        ++at;
    }
    double value = 0.0;
    const char* begin = text.data() + at;
    auto [p, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // A number too large or too small for a double also ends as 0.0, since from_chars then reports
    // an error and leaves the value alone.
    return ec == std::errc() ? value : 0.0;
}

// Building a std::string from a null pointer is undefined, so a parameter that was not given
// becomes the empty text, which later code tests with empty().
std::string text(const char* s) {
    return s != nullptr ? s : "";
}

} // namespace

ZYRRClusterAgent::ZYRRClusterAgent(const char* name) : ZYRRAgent(name) {}

// train() creates the import and the map, but they enter the object list only in cluster(). When
// training stops before that, for instance on zero records, the lookup does not return these very
// pointers and they are deleted here; comparing pointers keeps listed objects from being deleted
// twice.
ZYRRClusterAgent::~ZYRRClusterAgent() {
    // Objects that never reached the object list are the agent's own.
    if (pivImport != nullptr && getKQRObject("Import") != pivImport) {
        delete pivImport;
    }
    if (pivNet != nullptr && getKQRObject("KMapNetwork") != pivNet) {
        delete pivNet;
    }
}

// Copies the static parameter values into the agent, so the parameter file has to be read first.
// Returns 0 when the agent is ready and 2 for each refusal: an unreadable file, a bad use mode or
// no data source.
short ZYRRClusterAgent::initParameters(int argc, char** argv) {
    if (ZYRNeuralClusteringParameters::readParameterFile(argc, argv, "") < 0) {
        return 2;
    }
    using P = ZYRNeuralClusteringParameters;
    ivTraceLevel = ZYRMiningParameters::pcvTraceLevel;
    ivUseMode = ZYRClusPredParameters::cvUseMode;
    if (checkUseMode() < 0) {
        return 2;
    }
    // Test mode has no meaning for clustering: refused before any data is
    // read.
    if (ivUseMode == 1) {
        ZYRMsg::exception(-2, kKernel, 4454);
        return 2;
    }
    ivWorkDirectory = text(ZYRMiningParameters::pcvWorkingDirectory);
    ivOptions = text(ZYRMiningParameters::pcvOptions);
    // The value is read right behind the six characters of the option, so "-sigma 2.5" passes "
    // 2.5" on and yields 2.5. An option without a number yields 0.0, which train() does not hand
    // to the map.
    std::string::size_type at = ivOptions.find("-sigma");
    if (at != std::string::npos) {
        ivSigma = leadingReal(ivOptions.substr(at + 6));
        trace("option sigma = " + num(ivSigma));
    }
    // Same scheme with seven characters. Here a value of 0.0 does reach the map, because train()
    // sets the winner bonus without a test.
    at = ivOptions.find("-winner");
    if (at != std::string::npos) {
        ivWinnerBonus = leadingReal(ivOptions.substr(at + 7));
        trace("option winner = " + num(ivWinnerBonus));
    }
    ivOutlierTreatment = P::cvOutlierTreatment;
    ivResultFile = text(P::pcvResultFile);
    ivInputResultFile = text(P::pcvInputResultFile);
    // Zero or a negative number counts as not given and is replaced by 9 clusters here and 10
    // passes below. cluster() relies on both being positive for its square root and its progress
    // quotient.
    ivMaxNumClusters = P::cvMaxNumberOfClusters > 0 ? P::cvMaxNumberOfClusters : 9;
    ivMaxNumPasses = P::cvMaxNumberOfPasses > 0 ? P::cvMaxNumberOfPasses : 10;
    ivNetworkModel = P::cvNetworkModel;
    ivNormalize = P::cvNormalizeData;
    ivRows = P::cvNbOfNetworkRows;
    ivColumns = P::cvNbOfNetworkColumns;
    // A row count of 0 asks cluster() to derive the grid from the number of clusters; a column
    // count given with it is then overwritten.
    ivGridFromSegCount = ivRows == 0 ? 1 : 0;
    trace("Parms -- UseMode: " + std::to_string(ivUseMode) + "  Max segs: " +
          std::to_string(ivMaxNumClusters) + "  Max passes: " + std::to_string(ivMaxNumPasses) +
          "  Normalize: " + std::to_string(ivNormalize) +
          "  ModelType: " + std::to_string(ivNetworkModel));
    pivDataSourceInput = ZYRMiningParameters::pcvDataSourceInput;
    if (pivDataSourceInput == nullptr) {
        return 2;
    }
    pivActiveFieldNames = P::pcvActiveFields;
    pivSupplementaryFieldNames = P::pcvSupplementaryFields;
    pivOutputFieldNames = P::pcvOutputFields;
    // The lists of an earlier run are dropped; train() or application() fills them again once the
    // fields are known.
    pivContInputFields.reset();
    pivDiscrInputFields.reset();
    // Without supplementary names an empty list is made, so train() can loop over it without a
    // null test.
    pivSupplementaryFields.reset(pivSupplementaryFieldNames != nullptr
                                     ? pivDataSourceInput->getFields(*pivSupplementaryFieldNames)
                                     : new ZYRArray<ZYRField*>(nullptr, 1));
    return 0;
}

// Hands the map the address and size of the import's output values. Both objects must exist, and
// the link has to be made after their buffers have been laid out, or the map would not read what
// the import writes.
void ZYRRClusterAgent::linkInput() {
    pivNet->InputBufferLink.linkTo(pivImport->OutputBuffer.values, pivImport->OutputBuffer.size);
}

// Builds the import and the map, gathers the statistics, prepares the fields and runs the training
// passes. Returns 0 on success, 2 when statistics or the input result fail, 1 when the data cannot
// be opened and -2 when clustering fails.
short ZYRRClusterAgent::train() {
    pivImport = new ZYRRImport("Import");
    pivNet = new KohonenMapNetwork("KMapNetwork");
    if (!ivWorkDirectory.empty()) {
        trace(" Use LookasideBuffer in work directory: " + ivWorkDirectory);
    }
    // Only a positive sigma is passed on; otherwise the map keeps its own start value.
    if (ivSigma > 0.0) {
        pivNet->setInitialSigma(ivSigma);
    }
    pivNet->setWinnerBonus(ivWinnerBonus);
    ZYRMsg::writeStatus(4420, 0, 0.0, kQuality, -1.0, 4420);
    const long records = ZYRRAgent__computeStatistics(
        pivDataSourceInput, nullptr,
        ZYRRAgent__invalidTextReport(pivDataSourceInput, pivActiveFieldNames,
                                     pivSupplementaryFields.get()));
    if (records < 0) {
        return 2;
    }
    // This is the count of this task alone. The test below uses the sum over the tasks, so a task
    // without records goes on as long as another one has some.
    ivRecordCount = records;
    // Zero records of all tasks make no clusters: the run fails, it does not
    // write a result of 0 clusters.
    if (KQRTaskExchange::sum(static_cast<std::int64_t>(records)) == 0) {
        ZYRMsg::exception(-2, kKernel, 4411, "0", "0");
        return 2;
    }
    // An input result is optional in training. The active and supplementary fields are checked
    // together against its statistics, before the import receives its fields.
    if (!ivInputResultFile.empty()) {
        std::unique_ptr<ZYRArray<ZYRField*>> fields(
            pivDataSourceInput->getFields(*pivActiveFieldNames));
        for (long k = 0; k < pivSupplementaryFields->numberOfElements(); ++k) {
            fields->addAsLast(pivSupplementaryFields->get(k));
        }
        if (agreed(readResultStatistics(ivInputResultFile.c_str(), fields.get()) < 0 ? -2 : 0) <
            0) {
            return 2;
        }
    }
    // Continuous and discrete fields are fetched apart and then joined. application() joins its
    // lists by the same call, which keeps the import's layout alike for training and for a
    // restored map.
    pivContInputFields.reset(pivDataSourceInput->getContinuousFields(*pivActiveFieldNames));
    pivDiscrInputFields.reset(pivDataSourceInput->getDiscreteFields(*pivActiveFieldNames));
    pivAllInputs.reset(concatContDiscr(pivContInputFields.get(), pivDiscrInputFields.get()));
    setInputFields(pivAllInputs.get(), ivNormalize);
    pivImport->setSourceFields(pivAllInputs.get(), ivNormalize, nullptr);
    if (agreed(openDataInput() < 0 ? -1 : 0) < 0) {
        return 1;
    }
    if (cluster() != 0) {
        ZYRMsg::exception(-2, kKernel, 4408);
        return -2;
    }
    return 0;
}

// Lays out the map and runs the training passes. Returns 0, the map's own code when its layout
// fails, or 4201 when the layout succeeded here but failed in another task.
long ZYRRClusterAgent::cluster() {
    ZYRMsg::writeStatus(4421, 0, 0.0, kQuality, 0.0, 4421);
    trace("Training the neural network ");
    // The grid is square with the whole part of the root as its side: 9 clusters give 3 by 3, and
    // 10 give a root of 3.16 and so again 3 by 3, with 9 units. The small addend keeps a root that
    // comes out just below a whole number from losing a row and a column.
    if (ivGridFromSegCount != 0) {
        ivRows = ivColumns =
            static_cast<long>(std::sqrt(static_cast<double>(ivMaxNumClusters)) + 1e-9);
    }
    // The architecture text holds inputs, rows and columns: 12 inputs on a 3 by 3 grid read "12 3
    // 3".
    const std::string architecture = std::to_string(pivImport->getInputSize()) + " " +
                                     std::to_string(ivRows) + " " + std::to_string(ivColumns);
    trace("Creating Kohonen Map with architecture : " + architecture);
    const long rc = pivNet->setNetArchitecture(architecture);
    // Every task lays out the same text; agreeing keeps a failure in order.
    if (agreed(rc != 0 ? -2 : 0) < 0) {
        return rc != 0 ? rc : 4201;
    }
    pivNet->MaxNumEpochs.value = ivMaxNumPasses;
    pivNet->initialize();
    // From here on the object list holds both objects, so the destructor leaves them alone.
    ivObjects.add(pivImport);
    ivObjects.add(pivNet);
    // Laying out the map sized its own input buffer: the link follows.
    linkInput();
    ZYRDataInput* input = getTopInput();
    // The loop has no early end: each of the passes reads the whole input again from its start.
    // The progress is the share of passes done, 0.3 after pass 3 of 10.
    for (long p = 1; p <= ivMaxNumPasses; ++p) {
        input->rewind();
        pivImport->beginEpoch();
        pivNet->beginEpoch();
        while (input->getNextRecord()) {
            pivImport->process();
            pivNet->process();
        }
        pivImport->endEpoch();
        pivNet->endEpoch();
        ZYRMsg::updateStatusIteration(p,
                                      static_cast<float>(p) / static_cast<float>(ivMaxNumPasses));
        ZYRMsg::updateStatusQuality(kQuality, pivNet->Confidence.value);
    }
    trace("Number of Epochs = " + std::to_string(pivNet->EpochCount.value));
    return 0;
}

// Checks the given fields against the statistics stored in a result file and returns the status of
// that check. A load that reports success but delivers no result is turned into -2, so a negative
// value covers both kinds of failure.
short ZYRRClusterAgent::readResultStatistics(const char* file, ZYRArray<ZYRField*>* fields) {
    trace(std::string("Load stats from input result: ") + file);
    ZYRDBasicDescrStatsResult* loaded = nullptr;
    ZYR_ResultType type{};
    const short rc = ZYRDBasicDescrStatsResult::load(file, loaded, type);
    // Taken over at once, so that an object delivered along with an error code is freed too.
    std::unique_ptr<ZYRDBasicDescrStatsResult> result(loaded);
    if (rc < 0 || result == nullptr) {
        ZYRMsg::exception(-2, kKernel, 4405, file);
        return rc < 0 ? rc : static_cast<short>(-2);
    }
    return result->checkFieldsForStatistic(fields);
}

// Prepares a trained map for use on new data: opens the earlier result, takes its fields, restores
// import and map, and connects them to the data source. Returns 0 when finalPass() can run, 1 when
// the data cannot be opened, and a negative code for the other failures.
short ZYRRClusterAgent::application() {
    ZYRMsg::writeStatus(4436, -1, 0.0, kQuality, -1.0, 4436);
    const std::string& file = ivInputResultFile;
    trace("Load input results file: " + file);
    // The stream outlives the result's constructor because restore() goes on reading from it: the
    // model text stands behind the body of the result. The result therefore has to be read first.
    std::ifstream in;
    short rc = 0;
    std::unique_ptr<ZYRDClusteringResult> result;
    // Without a file name no result is made, and the test below treats that like a file that
    // cannot be read.
    if (!file.empty()) {
        result = std::make_unique<ZYRDClusteringResult>(rc, file.c_str(), in);
    }
    if (agreed(result == nullptr || rc < 0 ? -2 : 0) < 0) {
        ZYRMsg::exception(-2, kKernel, 4405, file.c_str());
        return -2;
    }
    rc = takeApplicationFields(*result, pivActiveFieldNames, pivContInputFields,
                               pivDiscrInputFields);
    if (agreed(rc) < 0) {
        return rc < 0 ? rc : static_cast<short>(-2);
    }
    // The result gives no list for a kind of field it does not hold (a
    // model on numeric or on categorical fields only): that list is empty.
    if (pivContInputFields == nullptr) {
        pivContInputFields = std::make_unique<ZYRArray<ZYRNumericField*>>(nullptr, 1);
    }
    if (pivDiscrInputFields == nullptr) {
        pivDiscrInputFields = std::make_unique<ZYRArray<ZYRField*>>(nullptr, 1);
    }
    // The stored treatment replaces the one from the parameters, so the new data is handled as in
    // training.
    ivOutlierTreatment = result->getOutlierTreatment();
    const std::string agentName = getName();
    if (agreed(restore(in) != 1 ? -2 : 0) < 0) {
        ZYRMsg::exception(-2, kKernel, 4002, "", agentName.c_str(), file.c_str());
        return -2;
    }
    // The casts give null when the name is absent from the restored list or belongs to an object
    // of another type.
    pivImport = dynamic_cast<ZYRRImport*>(getKQRObject("Import"));
    pivNet = dynamic_cast<KohonenMapNetwork*>(getKQRObject("KMapNetwork"));
    if (agreed(pivImport == nullptr || pivNet == nullptr ? -2 : 0) < 0) {
        // Both are cleared even if only one is missing, so finalPass() refuses to run instead of
        // working with half a model.
        pivImport = nullptr;
        pivNet = nullptr;
        ZYRMsg::exception(-2, kKernel, 4002, "", agentName.c_str(), file.c_str());
        return -2;
    }
    trace("KQRAgent restored from result file: " + file);
    // The normalize limits come from the active fields' statistics: they
    // must stay the training's, whatever the pass finds in this data.
    std::vector<std::unique_ptr<ZYRContinuousStatistics>> keptCont;
    std::vector<std::unique_ptr<ZYRDiscreteStatistics>> keptDiscr;
    // A field without statistics still adds a null entry, so that entry k belongs to field k when
    // the copies are put back.
    for (long k = 0; k < pivContInputFields->numberOfElements(); ++k) {
        const ZYRContinuousStatistics* s = pivContInputFields->get(k)->getContinuousStatistics();
        keptCont.push_back(s != nullptr ? std::make_unique<ZYRContinuousStatistics>(*s) : nullptr);
    }
    for (long k = 0; k < pivDiscrInputFields->numberOfElements(); ++k) {
        const ZYRDiscreteStatistics* s = pivDiscrInputFields->get(k)->getDiscreteStatistics();
        keptDiscr.push_back(s != nullptr ? std::make_unique<ZYRDiscreteStatistics>(*s) : nullptr);
    }
    if (ZYRRAgent__computeStatistics(
            pivDataSourceInput, nullptr,
            ZYRRAgent__invalidTextReport(pivDataSourceInput, pivActiveFieldNames,
                                         pivSupplementaryFields.get())) < 0) {
        return -2;
    }
    // The kept copies go back before the import receives the fields below; otherwise the limits
    // would be those of the new data.
    for (long k = 0; k < pivContInputFields->numberOfElements(); ++k) {
        if (keptCont[static_cast<size_t>(k)]) {
            pivContInputFields->get(k)->setStatistics(*keptCont[static_cast<size_t>(k)]);
        }
    }
    for (long k = 0; k < pivDiscrInputFields->numberOfElements(); ++k) {
        if (keptDiscr[static_cast<size_t>(k)]) {
            pivDiscrInputFields->get(k)->setStatistics(*keptDiscr[static_cast<size_t>(k)]);
        }
    }
    pivAllInputs.reset(concatContDiscr(pivContInputFields.get(), pivDiscrInputFields.get()));
    setInputFields(pivAllInputs.get(), ivNormalize);
    pivImport->setSourceFields(pivAllInputs.get(), ivNormalize, nullptr);
    // A map laid out for other inputs would read past the import.
    if (agreed(pivImport->getInputSize() != pivNet->NumInputs.value ? -2 : 0) < 0) {
        ZYRMsg::exception(-2, kKernel, 4002, "", agentName.c_str(), file.c_str());
        return -2;
    }
    // Linked only after the sizes were found equal.
    linkInput();
    if (agreed(openDataInput() < 0 ? -1 : 0) < 0) {
        return 1;
    }
    // The restored map decides the grid, not the parameters; finalPass() makes one cluster for
    // each of its units.
    ivRows = pivNet->NumRows.value;
    ivColumns = pivNet->NumColumns.value;
    // This figure comes from the input itself and may be unknown; finalPass() reports no progress
    // when it is not positive.
    ivRecordCount = getTopInput()->getInputSize();
    return 0;
}

// Rates how clearly the winner stands out, from the squared distances d1 and d2 over n inputs.
// With a runner-up nearer than n, equal distances give 0.5 and a gap raises it: n = 4, d1 = 1 and
// d2 = 2.25 give 0.5 + 0.5 * (1.5 - 1) / 2 = 0.625. Otherwise only the winner counts, and d1 = 1
// gives 1 - 1 / 2 = 0.5. The first test keeps zero out of the divisor and negative values out of
// the roots.
double ZYRRClusterAgent::confidence(long n, double d1, double d2, bool haveRunnerUp) {
    if (n <= 0 || d1 < 0.0 || (haveRunnerUp && d2 < 0.0)) {
        return 0.0;
    }
    const double sn = std::sqrt(static_cast<double>(n));
    if (haveRunnerUp && d2 < static_cast<double>(n)) {
        return 0.5 + 0.5 * (std::sqrt(d2) - std::sqrt(d1)) / sn;
    }
    return 1.0 - std::sqrt(d1) / sn;
}

// Runs each record once through the map, adds it to the statistics of its winning cluster, writes
// the output record if asked for, then merges the tasks' results and saves. Returns 0, 1 when the
// set-up fails, 2 when the output cannot be opened, -2 when writing or merging fails and 4 when
// the result is not saved.
short ZYRRClusterAgent::finalPass() {
    // With a normalize filter, records have to be read through it, because the import expects the
    // same scaled values as in training.
    ZYRDataInput* input = getNormalizeFilter() != nullptr
                              ? static_cast<ZYRDataInput*>(getNormalizeFilter())
                              : pivDataSourceInput;
    ZYRMsg::writeStatus(4423, 0, 0.0, kQuality, 0.0, 4423);
    ZYRDClusteringResult* result = ZYRClusteringParameters::pcvResult;
    if (result == nullptr || pivNet == nullptr || pivImport == nullptr) {
        // The status is reported although this task leaves anyway: the other tasks wait in the
        // agreement that follows and learn of the failure there.
        agreed(-2);
        return 1;
    }
    result->setResultType(static_cast<ZYR_ResultType>(ZYRMiningParameters::cvResultType));
    if (agreed(initializeStatsResult(result, pivContInputFields.get(), pivDiscrInputFields.get(),
                                     pivSupplementaryFields.get(), nullptr, -2) < 0
                   ? -2
                   : 0) < 0) {
        return 1;
    }
    using C = ZYRClusteringParameters;
    std::unique_ptr<ZYRCategoricalField> clusterField, secondClusterField;
    std::unique_ptr<ZYRNumericField> scoreField, secondScoreField, confidenceField;
    // A computed field exists only if the parameters name it; a null pointer makes the record loop
    // skip it.
    if (C::pcvClusterOutputField != nullptr) {
        clusterField =
            std::make_unique<ZYRCategoricalField>(C::pcvClusterOutputField, 6, ZYR_FT_CATEGORICAL);
    }
    if (C::pcvScoreField != nullptr) {
        scoreField = std::make_unique<ZYRNumericField>(C::pcvScoreField, 10, ZYR_FT_NUMERIC);
    }
    if (C::pcvSecondClusterField != nullptr) {
        secondClusterField =
            std::make_unique<ZYRCategoricalField>(C::pcvSecondClusterField, 6, ZYR_FT_CATEGORICAL);
    }
    if (C::pcvSecondScoreField != nullptr) {
        secondScoreField =
            std::make_unique<ZYRNumericField>(C::pcvSecondScoreField, 10, ZYR_FT_NUMERIC);
    }
    if (C::pcvConfidenceField != nullptr) {
        confidenceField =
            std::make_unique<ZYRNumericField>(C::pcvConfidenceField, 10, ZYR_FT_NUMERIC);
    }
    // A map of one unit leaves the runner-up's fields missing.
    if (secondClusterField) {
        secondClusterField->setAlwaysValid(0);
    }
    if (secondScoreField) {
        secondScoreField->setAlwaysValid(0);
    }
    ZYROutputCursor* cursor = ZYRMiningParameters::pcvOutputCursor;
    const bool writeOutput = pivOutputFieldNames != nullptr &&
                             pivOutputFieldNames->numberOfElements() > 0 && cursor != nullptr;
    std::unique_ptr<ZYRArray<ZYRField*>> outputRecord;
    if (writeOutput) {
        // The chosen input fields come first, then the computed ones in this fixed order.
        // putRecord2() takes no arguments, so the values set in the record loop reach the output
        // through this list, and the fields must live until the cursor is closed.
        outputRecord.reset(pivDataSourceInput->getFields(*pivOutputFieldNames));
        ZYRField* computed[] = {clusterField.get(), scoreField.get(), secondClusterField.get(),
                                secondScoreField.get(), confidenceField.get()};
        for (ZYRField* f : computed) {
            if (f != nullptr) {
                outputRecord->addAsLast(f);
            }
        }
        cursor->initRecord(outputRecord.get());
        if (agreed(cursor->open(ivRecordCount) < 0 ? -1 : 0) < 0) {
            return 2;
        }
    }
    trace(" Writing results - ");
    // One cluster is made for each unit, in unit order and named by its index, so a 3 by 3 map
    // gives "0" to "8". The winner's number can then serve directly as the cluster's number in
    // updateStatistics().
    const long units = ivRows * ivColumns;
    short made = 0;
    for (long u = 0; u < units; ++u) {
        short rc = 0;
        // The result keeps the cluster among its partitions.
        new ZYRDCluster(rc, std::to_string(u).c_str(), result, ZYR_CLUSTER_APPL_AND_VISUAL);
        if (rc < 0) {
            // The loop goes on after a failure and the tasks agree once behind it, so the number
            // of agreements does not depend on where a cluster failed.
            made = rc;
        }
    }
    if (agreed(made) < 0) {
        if (writeOutput) {
            cursor->close();
        }
        return 1;
    }
    pivNet->Mode.value = 1;
    // The training passes leave the input read to its end, so it has to start over here.
    if (ivUseMode == 0) {
        input->rewind();
    }
    pivImport->beginEpoch();
    pivNet->beginEpoch();
    const long n = pivImport->getInputSize();
    // Progress is reported about ten times: 250 records give a step of 25. Below 10 records the
    // step is 0, and the test in the loop then reports each record without ever dividing by it.
    const long step = ivRecordCount / 10;
    long r = 0;
    short failure = 0;
    while (input->getNextRecord()) {
        pivImport->process();
        pivNet->process();
        ++r;
        // An empty input or one of unknown size gives no progress.
        if (ivRecordCount > 0 && (step == 0 || r % step == 0)) {
            const float progress = static_cast<float>(r) / static_cast<float>(ivRecordCount);
            ZYRMsg::updateStatusIteration(0, std::clamp(progress, 0.0f, 1.0f));
        }
        // The map has already used the scaled values. They are turned back before the statistics
        // and the output, which are to show the original ones.
        if (getNormalizeFilter() != nullptr) {
            getNormalizeFilter()->revertAllFieldValues();
        }
        // The second winner and its distance count only when the map has a runner-up; the fields
        // below are otherwise marked as missing.
        const long winner = pivNet->Winner.value;
        const bool second = pivNet->hasRunnerUp();
        const double d1 = pivNet->WinnerActivation.value;
        const double d2 = pivNet->WinnerActivation2.value;
        result->updateStatistics(winner);
        if (clusterField) {
            clusterField->setValue(std::to_string(winner).c_str());
        }
        if (scoreField) {
            scoreField->setValue(d1, 1);
        }
        if (secondClusterField) {
            secondClusterField->setValue(second ? std::to_string(pivNet->Winner2.value).c_str()
                                                : "");
            secondClusterField->setValid(second ? 1 : 0);
        }
        if (secondScoreField) {
            secondScoreField->setValue(second ? d2 : 0.0, second ? 1 : 0);
        }
        // Stays 0.0 in the trace line when no confidence field was asked for.
        double conf = 0.0;
        if (confidenceField) {
            conf = confidence(n, d1, d2, second);
            confidenceField->setValue(conf, 1);
        }
        if (ivTraceLevel >= 5) {
            ZYRMsg::trace(kKernel, 5, kTraceMsg,
                          (std::to_string(r) + " 1) " + std::to_string(winner) +
                           " score= " + num(d1) + " 2) " + std::to_string(pivNet->Winner2.value) +
                           " " + " score2=" + num(d2) + " " + " conf= " + num(conf))
                              .c_str());
        }
        // A failed write ends the loop but does not return here, so this task still reaches the
        // agreement after the loop, where the others learn of it.
        if (writeOutput && cursor->putRecord2() < 0) {
            failure = -2;
            break;
        }
    }
    pivImport->endEpoch();
    pivNet->endEpoch();
    result->completeStatistics();
    if (agreed(failure) < 0) {
        if (writeOutput) {
            cursor->close();
        }
        return -2;
    }
    // Points to this task's own result in a serial run and to the merged one in a parallel run.
    // The merged result is owned here and lasts until the save is done.
    ZYRDClusteringResult* global = result;
    std::unique_ptr<ZYRDClusteringResult> merged;
    if (KQRTaskExchange::parallelBuild()) {
        ZYRDMPI::barrier();
        ZYRDClusteringResult* made2 = nullptr;
        const short rc = computeGlobalSegmentationResult(result, made2);
        // Taken over before the status is looked at, so that a partly made result is freed on
        // failure.
        merged.reset(made2);
        if (rc < 0) {
            input->close();
            if (writeOutput) {
                cursor->close();
            }
            return -2;
        }
        global = merged.get();
    }
    input->close();
    if (writeOutput) {
        cursor->close();
    }
    short saved = 0;
    // Only the first task writes the result. The others keep a status of 0 and learn of a failed
    // save through the agreement below.
    if (ZYRDMPI::myTaskId() == 0) {
        global->setAccuracy(pivNet->Confidence.value);
        global->setGlobalCondorcetValue(pivNet->Confidence.value);
        global->setNbOfPasses(ivMaxNumPasses);
        global->setMiningSettings(ZYRMiningParameters::pcvMiningSettings);
        global->setOutlierTreatment(static_cast<int>(ivOutlierTreatment));
        trace(" -- Writing result to " + ivResultFile);
        // Must wait until the records are counted: removing clusters earlier would break the match
        // between unit number and cluster position.
        global->removeEmptyClusters();
        // The model stream goes into the result as the text behind its
        // body, so one save writes both or leaves the old file as it was.
        std::ostringstream stream;
        save(stream);
        std::istringstream rest(stream.str());
        global->loadResultRest(rest);
        saved = global->save() < 0 ? 4 : 0;
        if (saved == 0) {
            trace(" -- Results written ");
            trace(" -- KQR model appended to " + ivResultFile);
        }
    }
    if (agreed(saved != 0 ? -2 : 0) < 0) {
        return 4;
    }
    // The classic locale keeps the decimal point whatever the user's settings, and four
    // significant digits turn 0.87654 into "0.8765".
    std::ostringstream conf;
    conf.imbue(std::locale::classic());
    conf.precision(4);
    conf << pivNet->Confidence.value;
    ZYRMsg::writeStatus(4423, 0, 1.0, kQuality, 0.0, 4432, conf.str().c_str());
    return 0;
}
