// ZYRDBasicDescrStatsResult: the per-field descriptive statistics of a
// mining run, for the whole data and for every partition of it, and the
// positional text ("body") in which they stand in a result file behind the
// common header. The same text, written into a buffer, carries the field
// statistics between the tasks of an MPI run.
//
// The clustering, classification, prediction and quantile results derive
// from it: each writes its own keyword and version, then this body, then its
// own data. A mining program binds the result to its fields (initialize),
// lets partitions register, updates them record by record, completes and
// saves; an application run reads the result back, checks its own fields
// against it and takes over the model's value lists and statistics; the
// chi-square and F tests compare the partitions.
//
// Fields: discrete fields (categorical, binary, discrete numeric, numeric
// not yet decided) carry discrete statistics, continuous fields continuous
// statistics. A field indicator of 0 or more marks an input of the model, a
// negative one a carried field (-2 and -4 the predicted field). Fields
// created while a body is read belong to the result; the fields a program
// binds stay the program's.
//
// Numbers are written with the stream's precision (16 significant digits in
// files and buffers) in the C numeric locale; the writer sets that locale
// and leaves it, because later writers of the same file rely on it.
#ifndef ZYR_KERNEL_RESULTS_ZYRDBASICDESCRSTATSRESULT_H
#define ZYR_KERNEL_RESULTS_ZYRDBASICDESCRSTATSRESULT_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/results/ZYRDBasicPartition.h"
#include "kernel/results/ZYRDChiSquareResult.h"
#include "kernel/results/ZYRDFTestResult.h"
#include "kernel/results/ZYRDResult.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"

#include <fstream>
#include <istream>
#include <ostream>

class ZYRDBasicDescrStatsResult : public ZYRDResult {
public:
    // Per partition, the statistics a body reader hands back.
    typedef ZYRArray<ZYRArray<ZYRContinuousStatistics*>*> ContinuousStatisticsLists;
    typedef ZYRArray<ZYRArray<ZYRDiscreteStatistics*>*> DiscreteStatisticsLists;

    // Empty result: no name, version 0.0, not bound, no partitions.
    ZYRDBasicDescrStatsResult();
    // Named empty result of a file; no file name: rc from 2024.
    ZYRDBasicDescrStatsResult(short& rc, const char* name, const char* resultFile);
    // A result to be read from the file: it counts as bound.
    ZYRDBasicDescrStatsResult(short& rc, const char* resultFile);
    // As above, and opens the stream on the file for reading.
    ZYRDBasicDescrStatsResult(short& rc, const char* resultFile, std::ifstream& in);
    ~ZYRDBasicDescrStatsResult() override;

    // Binds copies of the field lists (null entries dropped) and of the
    // indicator lists (absent: one 0 a field). 0, or the last of 2068, 2111
    // to 2115, the result then unchanged.
    short initialize(const ZYRArray<ZYRNumericField*>* continuousFields,
                     const ZYRArray<ZYRField*>* discreteFields,
                     const ZYRArray<long>* continuousIndicators,
                     const ZYRArray<long>* discreteIndicators);
    // Frees everything a reader fills, so that the object can be filled again.
    void resetMembers();

    void updateName(const char* name);
    short updateResultFile(const char* resultFile);
    short setMiningSettings(const char* text);
    // Indicator of the field of that name (continuous fields first); 2118
    // for a name of no field.
    short setFieldIndicator(const char* fieldName, long value);
    short setFieldIndicators(const ZYRArray<char*>* fieldNames, long value);
    // Adds the current record to the partition's statistics; 2027 for a
    // number of no partition.
    short updateStatistics(long partition);
    void completeStatistics();
    // The largest own total count of the fields; 0 without fields.
    long getTotalFrequency() const;
    // The largest count of the result: of the fields and of the partitions.
    long getLargestCount() const;

    // The body, with the derived result's number on its third line. 0, or
    // 2025 (statistics not complete), 2213 (a text with a line break); the
    // texts are checked before anything is written.
    short saveResults(std::ostream& os, double value) const;
    // Reads a body of the current format; hands back the partition names and
    // per partition its statistics (owned by the caller: free with cleanup).
    short loadResults(std::istream& is, long version, double& value,
                      ZYRArray<char*>*& partitionNames, ContinuousStatisticsLists*& continuous,
                      DiscreteStatisticsLists*& discrete, long& numberOfFields);
    // The first format; version 1 means every statistics line carries its
    // own record count.
    short loadResultsV1(std::istream& is, long version, double& value,
                        ZYRArray<char*>*& partitionNames, ContinuousStatisticsLists*& continuous,
                        DiscreteStatisticsLists*& discrete, long& numberOfFields);
    // What both formats share at the start of a body: its name, the counts,
    // the derived result's number, the indicator lists (left null when
    // empty unless emptyLists), the partition names and the frequency line
    // (into counts). Gives the number of partitions.
    long loadBodyHead(std::istream& is, bool emptyLists, double& value,
                      ZYRArray<char*>*& partitionNames, ContinuousStatisticsLists*& continuous,
                      DiscreteStatisticsLists*& discrete, long& numberOfFields,
                      ZYRArray<long>& counts);
    // A discrete field's definition, value range and descriptions: the new
    // field (also in the field lists) and its number of values. 0 or the
    // read error's code.
    short loadDiscreteField(std::istream& is, const char* fieldName, long kind, ZYRField*& f,
                            long& v);
    static void cleanup(long numberOfFields, ZYRArray<char*>* partitionNames,
                        ContinuousStatisticsLists* continuous, DiscreteStatisticsLists* discrete);

    // Reads any result file whose body is a statistics body, as the class
    // its header's type names; the caller owns the new result.
    static short load(const char* fileName, ZYRDBasicDescrStatsResult*& result,
                      ZYR_ResultType& type);

    // The exact length of the buffer text (without its NUL).
    long getResultSize() const;
    // A new buffer (the caller's, delete[]) with a line end, the body and a
    // NUL; length counts the NUL. 0, the body writer's code, or -2.
    short saveToBuffer(char*& buffer, long& length) const;
    // Reads a buffer and builds the partitions from it.
    short loadFromBuffer(const char* buffer);

    static void saveContField(std::ostream& os, long numberOfBuckets,
                              const ZYRArray<ZYRContinuousStatistics*>* statistics);
    static void saveDiscrField(std::ostream& os, long numberOfValues,
                               const ZYRArray<ZYRDiscreteStatistics*>* statistics);
    static void saveFrequencies(std::ostream& os, const ZYRArray<long>* frequencies);
    // 2038 with the file name and "(place)"; its code.
    short exceptionRead(const char* fileName, long place) const;
    // 2213 for a text with a line break; its code.
    static short exceptionMessageNL(const char* text);

    // --- Checks of an application's fields and statistical tests ---------
    short checkFieldsForApplication(const ZYRArray<ZYRField*>* fields,
                                    ZYRArray<ZYRField*>*& discreteOut,
                                    ZYRArray<ZYRNumericField*>*& continuousOut, int takeStatistics,
                                    int freshStatistics);
    short checkFieldsForStatistic(const ZYRArray<ZYRField*>* fields) const;
    short checkPredictedField(ZYRField* field, int takeStatistics, int freshStatistics);
    short checkTypeAndSetContStats(ZYRField* field, const ZYRNumericField* resultField,
                                   int takeStatistics, int freshStatistics) const;
    short checkTypeAndSetDiscrStats(ZYRField* field, const ZYRField* resultField,
                                    int takeStatistics, int freshStatistics) const;
    ZYRField* findFieldByName(const char* name) const;
    ZYRField* findFieldByIndicator(int indicator) const;
    static long findFirstIndexOfField(const ZYRArray<ZYRNumericField*>* fields, const char* name);
    static long findFirstIndexOfField(const ZYRArray<ZYRField*>* fields, const char* name);
    int basicStatsComplete(int report) const;

    void initFTestChiSquareVars();
    int numberOfChiSquareResults();
    int getFirstChiSquareResult(short& rc, ZYRDChiSquareResult& result);
    int getNextChiSquareResult(short& rc, ZYRDChiSquareResult& result);
    short chiSquareTest(const char* fieldName, ZYRDChiSquareResult& result);
    int numberOfFTestResults();
    int getFirstFTestResult(short& rc, ZYRDFTestResult& result);
    int getNextFTestResult(short& rc, ZYRDFTestResult& result);
    int getNextFTestFields(const char*& first, const char*& second);
    short fTest(const char* first, const char* second, ZYRDFTestResult& result);

    // --- Access --------------------------------------------------------------
    const char* getName() const { return pivName; }
    double getVersion() const { return ivVersion; }
    void setVersion(double version) { ivVersion = version; }
    int isInitialized() const { return ivInitialized; }
    int getOutlierTreatment() const { return ivOutlierTreatment; }
    void setOutlierTreatment(int treatment) { ivOutlierTreatment = treatment; }
    const char* getMiningSettings() const { return pivSettingsText; }
    const ZYRArray<ZYRField*>* getDiscreteFields() const { return pivDiscrFields; }
    const ZYRArray<ZYRNumericField*>* getContinuousFields() const { return pivContFields; }
    const ZYRArray<long>* getDiscreteIndicators() const { return pivDiscrFieldIndicators; }
    const ZYRArray<long>* getContinuousIndicators() const { return pivContFieldIndicators; }
    const ZYRArray<ZYRDBasicPartition*>* getPartitions() const { return pivPartitions; }
    long numberOfDiscreteFields() const;
    long numberOfContinuousFields() const;
    long numberOfPartitions() const;
    ZYRDBasicPartition* getPartition(long i) const;

    // For the field-statistics merge, which moves fields from the discrete to
    // the continuous list and keeps the continuous list and its indicators
    // parallel. Each list is created when missing.
    ZYRArray<ZYRField*>& discreteFieldsForMerge();
    ZYRArray<ZYRNumericField*>& continuousFieldsForMerge();
    ZYRArray<long>& continuousIndicatorsForMerge();

protected:
    friend class ZYRDBasicPartition;

    // The body without the texts check; report 0 keeps it silent.
    short writeBody(std::ostream& os, double value, int report) const;
    // 2213 (reported only with report) for the first text of the body that
    // holds a line break.
    short checkBodyTexts(int report) const;
    short chiSquareOfField(const char* fieldName, ZYRDChiSquareResult& result);
    short fTestOfFields(const char* first, const char* second, ZYRDFTestResult& result);
    const ZYRField* testField(long index) const;
    int isNumericTestField(long index) const;
    void freeChiSquareRows();

    ZYRArray<ZYRField*>* pivFields = nullptr;
    char* pivName = nullptr;
    double ivVersion = 0.0;
    int ivInitialized = 0;
    // Read from another task's exchange buffer rather than a stored file:
    // its first-pass rows carry no bucket counts, so the bucket count of a
    // field is held to the kernel's own bound instead of the text's length.
    bool ivFromExchange = false;
    ZYRArray<ZYRField*>* pivDiscrFields = nullptr;
    ZYRArray<ZYRNumericField*>* pivContFields = nullptr;
    ZYRArray<long>* pivDiscrFieldIndicators = nullptr;
    ZYRArray<long>* pivContFieldIndicators = nullptr;
    ZYRArray<ZYRDBasicPartition*>* pivPartitions = nullptr;
    long ivNumberOfContFields = -1;
    long ivNumberOfDiscrFields = -1;
    long ivNumberOfPartitions = -1;
    long ivFTestFirst = 0;
    long ivFTestSecond = 0;
    long ivChiSquareField = 0;
    int ivOutlierTreatment = 0;
    char* pivSettingsText = nullptr;
    // Count rows built for chi-square tests of continuous fields; the test
    // objects refer to them, so they live as long as the result.
    ZYRArray<ZYRArray<long>*>* pivChiSquareRows = nullptr;
};

#endif
