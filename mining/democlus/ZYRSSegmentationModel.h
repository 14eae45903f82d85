// The model of a demographic-clustering run: its field lists, settings,
// distance units, field and value weights, similarity matrices, integral
// tables, segments and quality. One model exists per process; segments and
// distributions reach its settings through pActiveSegmentationModel.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSSEGMENTATIONMODEL_H
#define ZYR_MINING_DEMOCLUS_ZYRSSEGMENTATIONMODEL_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/results/ZYRDClusteringResult.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/democlus/ZYRSContinuousNumericWeight.h"
#include "mining/democlus/ZYRSDiscreteNonNumericWeight.h"
#include "mining/democlus/ZYRSDiscreteNumericWeight.h"
#include "mining/democlus/ZYRTriangularMatrix.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZYRSSegment;
class ZYRSSegmentationModel;
struct ZYRSParallelState;
class ZYRDataInput;
class ZYRDataSourceInput;
class ZYRPRecvRecordMsg;
class ZYRDValueMapping;
class ZYRInStatisticsFilter;
class ZYRLookasideBuffer;
class ZYROutputCursor;

extern ZYRSSegmentationModel* pActiveSegmentationModel;

class ZYRSSegmentationModel {
public:
    // Field kinds of the per-kind settings.
    enum Kind { cvContinuous = 1, cvDiscreteNumeric = 2, cvCategorical = 3 };

    // A model with no fields and the default settings (threshold 0.5,
    // outlier treatment 0, score mode 1, 100 segments); it becomes the
    // process's active model.
    ZYRSSegmentationModel();
    // The model of the run whose parameter file was read: settings, field
    // lists, input chain, statistics, units, weights and the global segment.
    // A negative rc leaves the model unusable.
    explicit ZYRSSegmentationModel(short& rc);
    ~ZYRSSegmentationModel();
    ZYRSSegmentationModel(const ZYRSSegmentationModel&) = delete;
    ZYRSSegmentationModel& operator=(const ZYRSSegmentationModel&) = delete;

    // The six field lists: the fields belong to the input, the lists are
    // copied.
    void setFieldLists(const ZYRArray<ZYRNumericField*>& actCont,
                       const ZYRArray<ZYRNumericField*>& actDiscNum,
                       const ZYRArray<ZYRCategoricalField*>& actDiscNon,
                       const ZYRArray<ZYRNumericField*>& supplCont,
                       const ZYRArray<ZYRNumericField*>& supplDiscNum,
                       const ZYRArray<ZYRCategoricalField*>& supplDiscNon);
    void setSimThreshold(double t) { ivSimThreshold = t; }
    void setOutlierTreatment(int t) { ivOutlierTreatment = t; }
    void setScoreMode(int mode) { ivScoreMode = mode; }
    void setMaxNumberOfSegments(long n) { ivMaxNumberOfSegments = n; }
    void setUseMode(int mode) { ivUseMode = mode; }
    void setMaxNumPasses(long n) { ivMaxNumPasses = n; }
    void setAccuracy(double fraction) { ivAccuracy = fraction; }
    // The model's settings and field names on standard output.
    void show_self() const;
    // Distance units of the active continuous and discrete numeric fields.
    void setDistanceUnits(const ZYRArray<double>& cont, const ZYRArray<double>& discNum);
    // Fills the six field lists from the current input by the active and
    // supplementary names.
    short retrieveFields();
    // The statistics filter on top of the current input.
    short addInStatisticFilter();
    // The look-aside buffer over the base input (score mode 2).
    short initLookAsideBuffer();
    // Similarity matrices from the value mappings, by position of the active
    // names (null where none is given).
    void setSimilarityMappings(const std::vector<ZYRDValueMapping*>& mappings) {
        ivSimMappings = mappings;
    }
    void doValueMapping();
    int getCatSimMatrixFlag(long i) const {
        return i >= 0 && static_cast<size_t>(i) < ivDiscNonSimFlags.size()
                   ? ivDiscNonSimFlags[static_cast<size_t>(i)]
                   : 0;
    }
    // A global segment from the statistics of the six field lists.
    short buildGlobalSegment();
    void getValueWeightings(
        const std::vector<std::unique_ptr<ZYRSContinuousNumericWeight>>*& cont,
        const std::vector<std::unique_ptr<ZYRSDiscreteNumericWeight>>*& discNum,
        const std::vector<std::unique_ptr<ZYRSDiscreteNonNumericWeight>>*& discNon) const;
    ZYRDataInput* getCurrentInput() const { return pivCurrentInput; }
    int getChangeCursorInLastPass() const { return ivChangeCursorInLastPass; }
    long getMaxNumPasses() const { return ivMaxNumPasses; }
    double getAccuracy() const { return ivAccuracy; }
    int getUseMode() const { return ivUseMode; }
    // The passes: the first segment of a training run, the training passes
    // and the final pass with the output records.
    short buildFirstSegment();
    short doSegmentation();
    // Scores the current record against the segments (mode 1 assigns, 2
    // assigns without opening a segment, 3 scores only, 4 as 1 for a rogue
    // record); 1 for an invalid record.
    short processOneRecord(std::vector<std::unique_ptr<ZYRSSegment>>* list, long mode, int& noRoom);
    // One record loop over the rest of the input, with output when asked.
    short doPass(int output);
    bool isAccurateEnough();
    void useSecondListOfSegments();
    void createListOfEmptySegments();
    static void deleteListOfSegments(std::vector<std::unique_ptr<ZYRSSegment>>& list);

    // The result.
    short initResult();
    short copySegmentsInResult(ZYR_ClusterUseMode mode);
    short copyRestInResult();
    short readResultStatistics(ZYRDClusteringResult*& result, int unused);
    // Texts of the numeric fields that were not numbers, by field name: the
    // counts so far, and one warning a field at the end of the final pass
    // for one read of the data: the first one of the statistics pre-pass
    // when there was one, else the final pass's own (`before` its start).
    std::vector<std::pair<std::string, long>> invalidTextCounts() const;
    void reportInvalidTexts(const std::vector<std::pair<std::string, long>>& before) const;
    // The reading of the input result file itself (task 0).
    short loadResultStatistics(ZYRDClusteringResult*& result);
    short buildSegments(ZYRDClusteringResult* result);

    // Output records and best records.
    short initOutputFields(const char* score, const char* cluster, const char* secondScore,
                           const char* secondCluster, const char* confidence);
    short writeOutputFields();
    short writeBestRecords();

    // Diagnostic reports: the parameters and per-field settings as
    // information messages 3151 - 3170.
    void writeParToExc() const;
    void writeParToTrace() const {}

    long getActNumPasses() const { return ivActNumPasses; }
    long getBestIndex() const { return ivBestIndex; }
    long getSecondIndex() const { return ivSecondIndex; }
    double getBestScore() const { return ivBestScore; }
    double getBestPro() const { return ivBestPro; }
    long getInvalidRecords() const { return ivInvalidRecords; }
    bool hasOutputFields() const { return !ivOutputNames.empty(); }
    // On MPI: -1 when the tasks agreed on a failure to open their inputs
    // (every task knows it), 1 after they agreed on success, 0 before.
    int getInputAgreement() const { return ivInputAgreed; }
    // The record message of a parallel run: the index word (big-endian
    // int32), then per field a valid flag and the value (a real for numeric
    // fields, the dictionary index for categorical ones), in the order
    // active discrete numeric, categorical, continuous, then the
    // supplementary fields of the same kinds.
    long computeRecordMsgLen();
    long getRecordMsgLen() const { return ivRecordMsgLen; }
    // Writes the current record with `index` as its index word; -2 when the
    // buffer is shorter than the record-message length.
    short packRecordMsg(char* buffer, long capacity, long index);
    // Sets the current record from a payload of `sender`; a payload of
    // another length or a categorical index outside the field's dictionary
    // reports 3139 and changes no field.
    short unpackRecordMsg(const char* data, long length, int sender);
    // The segment payload of a parallel run: the segment count (big-endian
    // int32), one block per segment of the same size for every segment, and
    // zero trailing bytes; an empty payload is the count word 0 alone.
    long computeSegmentMsgLen() const;
    short packSegmentMsg(char* buffer, long capacity,
                         const std::vector<std::unique_ptr<ZYRSSegment>>& segments);
    // A payload of `sender`: with replace 1 it becomes the segment list (a
    // slave's copy of the global segments), with 0 its blocks are added to
    // the global segments at their positions (accumulators on the master).
    // 1 for the empty payload, which changes nothing; a length other than
    // the counts announce, a negative frequency, or more accumulator blocks
    // than global segments report 3139 and change nothing.
    short unpackSegmentMsg(const char* data, long length, int sender, int replace);
    // A rogue record that the master placed in a segment during a pass
    // (score mode 2), kept to take it out of that segment in the next pass:
    // the segment, the dictionary indexes of the active categorical, active
    // discrete numeric, supplementary categorical and supplementary discrete
    // numeric fields, and per continuous field (active, then supplementary)
    // then per discrete numeric field a flag (1.0 valid, -1.0 missing) and
    // the value. A categorical value outside a closed dictionary keeps its
    // text, so that it comes back as the same out-of-range value.
    struct RogueRecord {
        long segment = -1;
        std::vector<long> indexes;
        std::vector<double> reals;
        std::vector<std::string> texts;
    };
    // The current record and the segment it joined (the best segment).
    void putRogueInList(RogueRecord& rogue) const;
    // Sets the fields from `rogue` and the best segment to its segment;
    // returns that segment.
    long getRogueFromList(const RogueRecord& rogue);
    int getSegmentLeftOut() const { return ivSegmentLeftOut; }

    // Training on several MPI tasks (the MPI build only). The start-up
    // exchange: every task's record count, the global record numbering and
    // the initial model from a sample of all tasks' records in global order.
    short getPartitionData();
    short acceptPartitionData();
    short setInitModelInfo();
    short doMasterInitModel();
    short doSlaveInitModel();
    // The passes: the master keeps the model; the slaves score their records
    // against the last broadcast segments and send accumulators and the
    // records that fit no segment. Both end after the output pass.
    short doMasterSegmentation();
    short doSlaveSegmentation();
    short updateAccumulators();
    short distributeGlobalSegments(int empty);
    short acceptGlobalSegments();
    // An input result on several MPI tasks (the MPI build only): task 0
    // alone reads the file. It sends the field statistics and, in
    // application mode, the distance units, field weights and value
    // weightings (sendResultStatistics, with the status of its read) and
    // later the segments built from the result (shareResultSegments); the
    // other tasks receive them instead of reading the file.
    short sendResultStatistics(short readStatus);
    short receiveResultStatistics();
    short shareResultSegments(ZYRDClusteringResult* result);
    // The record count of this task's input.
    long getLocalRecordCount() const;
    // The input says it holds no record.
    bool inputKnownEmpty() const;
    // A task without records in an application: its (empty) output is
    // opened and closed with the other tasks'.
    short writeNoOutputRecords();
    ZYRNumericField* getSegmentIndexField() const { return pivSegmentIndexField.get(); }
    // Field weights per kind, used when on is not 0.
    void setFieldWeights(int on, const ZYRArray<double>& cont, const ZYRArray<double>& discNum,
                         const ZYRArray<double>& discNon);
    // Value-weighting types per kind; value weighting is on when one is not 0.
    void setWeightingTypes(const ZYRArray<ZYR_WeightingType>& cont,
                           const ZYRArray<ZYR_WeightingType>& discNum,
                           const ZYRArray<ZYR_WeightingType>& discNon);
    // The similarity matrix that a value mapping gives a categorical field.
    void setCatSimMatrix(long fieldIndex, std::unique_ptr<ZYRTriangularMatrix> matrix);

    // The per-position parameters of the active fields, in the order of the
    // active names: distance units (-1.0 where not given), width units and
    // field weights; any list may be null.
    void setFieldParameters(const std::vector<std::string>& activeNames,
                            const ZYRArray<double>* distUnits,
                            const ZYRArray<ZYR_WidthUnit>* widthUnits,
                            const ZYRArray<double>* fieldWeights);
    void setWeightingFlags(int fieldWeighting, int valueWeighting);

    // Parameter rules of the set-up. A threshold outside (0, 1) becomes 0.5
    // with warning 3142.
    static double checkSimThreshold(double threshold);
    // 1 outside training; in training 1 for "VERSION_1_SCORING", else 2
    // with a working directory and 1 without.
    static int chooseScoreMode(int useMode, const char* options, const char* workingDirectory);
    // Passes 0 -> 10000 in training (1 otherwise), segments 0 -> 100,
    // accuracy 0 -> 1.0 percent, returned as a fraction.
    static void applyLimits(int useMode, long& passes, long& segments, double& accuracy);
    // Widens the buckets of each field's statistics by doubling widths until
    // they cover the minimum and the maximum.
    static void addIncreasingBuckets(ZYRArray<ZYRNumericField*>& fields);
    // Later duplicates of active names go with their per-position
    // parameters (3111); supplementary names that are active go (3111), and
    // so do later supplementary duplicates.
    static void eliminateDuplicateFields(std::vector<std::string>& active,
                                         std::vector<std::string>& suppl,
                                         ZYRArray<double>* distUnits,
                                         ZYRArray<ZYR_WidthUnit>* widthUnits,
                                         ZYRArray<double>* fieldWeights,
                                         ZYRArray<ZYR_WeightingType>* weightingTypes);

    // Information 3119 per active discrete field (records without a value)
    // and 3120 per active continuous field (also values outside the buckets).
    void printMissingValueStatistic() const;
    void setRecordTotal(long n) { ivRecordTotal = n; }

    // Set-up steps.
    // Distance units of the active continuous and discrete numeric fields
    // from the parameters and the fields' statistics; 0, or 1 after a warning.
    short buildDistanceUnitArrays();
    // Field weights and weighting types by kind, from the per-position lists.
    void buildWeightingArrays(const ZYRArray<ZYR_WeightingType>* types);
    void calculateScoreBuckets();
    void calculateSimilarityMatrices();
    void calculateDiscreteNumDistanceMatrices();
    void calculateActiveContIntegralTables();
    void calculateValueWeights();
    void constructArraysOfStatistics();
    short constructGlobalSegment();

    // Segments.
    // Takes over a segment into segment list 1.
    void addSegment(std::unique_ptr<ZYRSSegment> segment);
    long getNumberOfSegments() const { return static_cast<long>(ivSegments.size()); }
    ZYRSSegment* getSegment(long i) const { return ivSegments[static_cast<size_t>(i)].get(); }
    const std::vector<std::unique_ptr<ZYRSSegment>>& getSegments() const { return ivSegments; }
    ZYRSSegment* getGlobalSegment() const { return pivGlobalSegment.get(); }

    // Similarity of segment a's members to segment b (not symmetric):
    // returns the ratio and hands out the weighted similarity and
    // dissimilarity.
    double calculateSegmentSimilarity(ZYRSSegment* a, ZYRSSegment* b, double& similarity,
                                      double& dissimilarity) const;
    // Both segment matrices for the current segment list.
    void calculateSegmentSimilarityMatrix();
    // Leaves the segments as they are.
    void mergeSimilarSegments(std::vector<std::unique_ptr<ZYRSSegment>>* segments,
                              ZYRTriangularMatrix* matrix);
    const ZYRTriangularMatrix* getSegmentScoreMatrix() const { return pivSegmentScoreMatrix.get(); }
    const ZYRTriangularMatrix* getSegmentSimilarityMatrix() const {
        return pivSegmentSimilarityMatrix.get();
    }

    // Quality.
    void calculateCondorcetOfModel(double& pro, double& total, double& condorcet);
    void calculateCondorcetOfSegment(const ZYRArray<ZYRDiscreteStatistics*>* discNon,
                                     const ZYRArray<ZYRDiscreteStatistics*>* discNum,
                                     const ZYRArray<ZYRContinuousStatistics*>* cont, double& pro,
                                     double& total, double& condorcet);
    void writeFieldCondorcetValues() const;
    double getModelCondorcet() const { return ivModelCondorcet; }
    double getModelPro() const { return ivModelPro; }
    double getModelTotal() const { return ivModelTotal; }

    // Settings read by segments and distributions.
    double getSimThreshold() const { return ivSimThreshold; }
    int getOutlierTreatment() const { return ivOutlierTreatment; }
    int getScoreMode() const { return ivScoreMode; }
    long getMaxNumberOfSegments() const { return ivMaxNumberOfSegments; }
    long getFirstScoreBucket() const { return ivFirstScoreBucket; }
    long getLastScoreBucketOffset() const { return ivLastScoreBucketOffset; }
    int getFieldWeighting() const { return ivFieldWeighting; }
    int getValueWeighting() const { return ivValueWeighting; }
    short getFieldWeightings(const ZYRArray<double>*& cont, const ZYRArray<double>*& discNum,
                             const ZYRArray<double>*& discNon) const;
    // The field weight, 1.0 when field weighting is off.
    double getFieldWeight(Kind kind, long i) const;
    // type 1 continuous, 2 discrete numeric; other types report 3109, -1.0.
    double getDistUnit(int type, long i) const;
    const ZYRArray<double>& getContDistUnits() const { return ivContDistUnits; }
    const ZYRArray<double>& getDiscNumDistUnits() const { return ivDiscNumDistUnits; }
    float* getIntegralTable(long i) const;
    const ZYRTriangularMatrix* getDiscNumSimMatrix(long i) const;
    const ZYRTriangularMatrix* getCatSimMatrix(long i) const;
    ZYRSContinuousNumericWeight* getContWeight(long i) const;
    ZYRSDiscreteNumericWeight* getDiscNumWeight(long i) const;
    ZYRSDiscreteNonNumericWeight* getDiscNonWeight(long i) const;
    long getInformationMessage() const { return ivInfoMessage; }
    long getRecordTotal() const { return ivRecordTotal; }
    const ZYRArray<long>& getJoinedCounts() const { return ivJoinedCounts; }
    const ZYRArray<long>& getLeftCounts() const { return ivLeftCounts; }

    // The field lists.
    ZYRArray<ZYRNumericField*> ivActContFields{nullptr, 2};
    ZYRArray<ZYRNumericField*> ivActDiscNumFields{nullptr, 2};
    ZYRArray<ZYRCategoricalField*> ivActDiscNonFields{nullptr, 2};
    ZYRArray<ZYRNumericField*> ivSupplContFields{nullptr, 2};
    ZYRArray<ZYRNumericField*> ivSupplDiscNumFields{nullptr, 2};
    ZYRArray<ZYRCategoricalField*> ivSupplDiscNonFields{nullptr, 2};

private:
    // Steps of the constructor from the parameters.
    short takeOverParameters();
    short statisticsPrePass();
    short runStatisticsPass(long pass);
    void mapValues(ZYRDValueMapping* mapping, ZYRField* field, ZYRTriangularMatrix* matrix,
                   int categorical);

    std::unique_ptr<ZYRSSegment> newSegment();
    // List 2: the segments that receive members in the current pass.
    std::vector<std::unique_ptr<ZYRSSegment>>& list2() {
        return ivList2Separate ? ivSegments2 : ivSegments;
    }
    // 0 after a record, else the error of the input's state (3101 - 3103
    // for a first read; only 2 and 3 later).
    short readError(int firstRead, int endIsError);
    void replaceListByList2();
    short recordLoop(int output);
    short growCounters(long index);
    const std::vector<long>& segmentMsgSizes() const;
    long segmentBlockLen() const;
    long segmentTrailerLen() const;
    std::unique_ptr<ZYRSSegment> segmentFromBlock(short& rc, const void* block);

    std::vector<std::unique_ptr<ZYRSSegment>> ivSegments2;
    int ivList2Separate = 0;
    // Set while the current record is another task's (a record message): its
    // segment index is not this task's to store.
    int ivRecordFromMessage = 0;
    int ivInputAgreed = 0;
    long ivLocalRecords = -1;
    std::shared_ptr<ZYRSParallelState> pivParallel;
    short readParallelRecords(long limit, long& read, int& ended,
                              std::vector<std::unique_ptr<char[]>>* rogues);
    short getOneRecord(short& rc, std::unique_ptr<char[]>& buffer);
    short processOneRecordMessage(ZYRPRecvRecordMsg* msg);
    short doMasterParallelScoring();
    short doSlaveParallelScoring(int& ended);
    short doMasterOutputPass();
    short doSlaveOutputPass();
    short removeStoredRogues(std::vector<RogueRecord>& rogues);
    short openOutput();
    short packAccumulators(int empty, std::unique_ptr<char[]>& buffer, long& length);
    void reportPassQuality();
    long ivActNumPasses = 0;
    long ivRecordCounter = 0;
    long ivInvalidRecords = 0;
    long ivRecordMsgLen = 0;
    mutable std::vector<long> ivSegmentMsgSizes;
    double ivPrevCondorcet = 0.0;
    double ivLastProgress = 0.0;
    long ivBestIndex = -1;
    double ivBestScore = 0.0;
    double ivBestPro = 0.0;
    long ivSecondIndex = -1;
    double ivSecondScore = 0.0;
    double ivSecondPro = 0.0;
    int ivFinalPass = 0;
    int ivSegmentLeftOut = 0;
    int ivHalfKnown = 0;
    double ivHalf = 0.0;
    std::unique_ptr<ZYRDClusteringResult> pivInputResult;
    // Output fields: the selected input fields (the input's), then the
    // model's own cluster and score fields.
    ZYRArray<ZYRField*> ivOutputFields{nullptr, 2};
    std::vector<std::unique_ptr<ZYRField>> ivOwnOutputFields;
    ZYRCategoricalField* pivClusterField = nullptr;
    ZYRNumericField* pivScoreField = nullptr;
    ZYRCategoricalField* pivSecondClusterField = nullptr;
    ZYRNumericField* pivSecondScoreField = nullptr;
    ZYRNumericField* pivConfidenceField = nullptr;
    std::string ivClusterText;
    std::string ivSecondClusterText;
    int ivOutputOpened = 0;

    std::string ivSettingsName;
    std::string ivMiningSettings;
    std::string ivOptions;
    std::string ivWorkingDirectory;
    std::string ivResultFile;
    std::string ivInputResultFile;
    std::vector<std::string> ivSupplNames;
    std::vector<std::string> ivAllNames;
    std::vector<std::string> ivOutputNames;
    ZYRDClusteringResult* pivResult = nullptr;
    ZYRDataSourceInput* pivBaseInput = nullptr;
    ZYRDataInput* pivCurrentInput = nullptr;
    std::unique_ptr<ZYRLookasideBuffer> pivLookAside;
    std::unique_ptr<ZYRInStatisticsFilter> pivStatFilter;
    ZYROutputCursor* pivOutputCursor = nullptr;
    ZYRArray<ZYR_WeightingType> ivParamWeightingTypes{ZYR_WeightingType(0), 2};
    std::vector<ZYRDValueMapping*> ivSimMappings;
    std::vector<int> ivDiscNonSimFlags;
    int ivChangeCursorInLastPass = 0;
    // Score mode 2: the segment index that the look-aside buffer keeps with
    // every record.
    std::unique_ptr<ZYRNumericField> pivSegmentIndexField;
    ZYRArray<ZYRNumericField*> ivSegmentIndexFields{nullptr, 2};
    double ivResultVersion = 0.0;
    std::vector<std::pair<std::string, long>> ivPrePassInvalidTexts;
    int ivPrePassCounted = 0;
    long ivMaxNumberOfSegmentsParam = 0;

    double ivSimThreshold = 0.5;
    int ivUseMode = 0;
    long ivMaxNumPasses = 10000;
    double ivAccuracy = 0.01;
    int ivOutlierTreatment = 0;
    int ivScoreMode = 1;
    long ivMaxNumberOfSegments = 100;
    long ivFirstScoreBucket = 0;
    long ivLastScoreBucketOffset = 1;
    int ivFieldWeighting = 0;
    int ivValueWeighting = 0;
    std::vector<std::string> ivActiveNames;
    ZYRArray<double> ivParamDistUnits{-1.0, 2};
    ZYRArray<ZYR_WidthUnit> ivParamWidthUnits{ZYR_WU_ABSOLUTE, 2};
    ZYRArray<double> ivParamFieldWeights{1.0, 2};
    ZYRArray<double> ivContDistUnits{-1.0, 2};
    ZYRArray<double> ivDiscNumDistUnits{-1.0, 2};
    ZYRArray<double> ivContFieldWeights{1.0, 2};
    ZYRArray<double> ivDiscNumFieldWeights{1.0, 2};
    ZYRArray<double> ivDiscNonFieldWeights{1.0, 2};
    ZYRArray<ZYR_WeightingType> ivContWeightingTypes{ZYR_WeightingType(0), 2};
    ZYRArray<ZYR_WeightingType> ivDiscNumWeightingTypes{ZYR_WeightingType(0), 2};
    ZYRArray<ZYR_WeightingType> ivDiscNonWeightingTypes{ZYR_WeightingType(0), 2};

    std::vector<std::unique_ptr<ZYRTriangularMatrix>> pivDiscNumSimMatrices;
    std::vector<std::unique_ptr<ZYRTriangularMatrix>> pivDiscNonSimMatrices;
    std::vector<std::unique_ptr<float[]>> pivContIntegralTables;
    std::vector<std::unique_ptr<ZYRSContinuousNumericWeight>> pivContWeights;
    std::vector<std::unique_ptr<ZYRSDiscreteNumericWeight>> pivDiscNumWeights;
    std::vector<std::unique_ptr<ZYRSDiscreteNonNumericWeight>> pivDiscNonWeights;
    // Per-segment counters of score mode 2: records that joined and left.
    ZYRArray<long> ivJoinedCounts{0, 2};
    ZYRArray<long> ivLeftCounts{0, 2};

    ZYRArray<ZYRContinuousStatistics*> pivActContStats{nullptr, 2};
    ZYRArray<ZYRDiscreteStatistics*> pivActDiscNumStats{nullptr, 2};
    ZYRArray<ZYRDiscreteStatistics*> pivActDiscNonStats{nullptr, 2};
    ZYRArray<ZYRContinuousStatistics*> pivSupplContStats{nullptr, 2};
    ZYRArray<ZYRDiscreteStatistics*> pivSupplDiscNumStats{nullptr, 2};
    ZYRArray<ZYRDiscreteStatistics*> pivSupplDiscNonStats{nullptr, 2};

    std::vector<std::unique_ptr<ZYRSSegment>> ivSegments;
    std::unique_ptr<ZYRSSegment> pivGlobalSegment;
    std::unique_ptr<ZYRTriangularMatrix> pivSegmentScoreMatrix;
    std::unique_ptr<ZYRTriangularMatrix> pivSegmentSimilarityMatrix;

    double ivModelPro = 0.0;
    double ivModelTotal = 0.0;
    double ivModelCondorcet = 0.0;
    long ivRecordTotal = 0;
    long ivPhase = 3050;
    long ivIteration = 1;
    double ivProgress = 0.0;
    long ivInfoMessage = 0;
};

#endif
