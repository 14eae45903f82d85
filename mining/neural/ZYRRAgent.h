// ZYRRAgent: the base of the neural agents. It holds the run's input with
// the filters it stacks on it (normalize filter, look-aside buffer, sample
// filter), the input and output fields, the outlier treatment and the use
// mode; it restores itself and its objects from a model stream and appends
// its stream to a result file. The agent owns the filters it stacks and the
// objects its list holds.
#ifndef ZYR_MINING_NEURAL_ZYRRAGENT_H
#define ZYR_MINING_NEURAL_ZYRRAGENT_H

#include "kernel/base/ZYRArray.h"
#include "mining/neural/KQRAgent.h"
#include "mining/neural/ZYRRNormalizeDataFilter.h"

#include <functional>
#include <memory>
#include <string>

class ZYRDataInput;
class ZYRField;
class ZYRNumericField;
class ZYRLookasideBuffer;
class ZYRInSampleFilter;
class ZYRDBasicDescrStatsResult;

class ZYRRAgent : public KQRAgent {
public:
    explicit ZYRRAgent(const char* name);
    ~ZYRRAgent() override;

    // 1, or 0 when the stream has failed, the agent's record cannot be read,
    // or an object record behind it is damaged or of an unknown type.
    long restore(std::istream& in) override;
    // 1 when the stream was appended whole; 0 when the file cannot be opened
    // or a write fails.
    long appendToFile(const char* fileName);
    // Stacks the filters and opens the top input: its result, or -2 when the
    // inputs are not normalized and one cannot be read as a single unit.
    short openDataInput();
    short checkNormTypes();
    static short setLABInputFields(ZYRLookasideBuffer* buffer, ZYRArray<ZYRField*>* inputs,
                                   ZYRField* output);
    void setInputFields(ZYRArray<ZYRField*>* inputs, long normalizeInputs);
    void setInputOutputFields(ZYRArray<ZYRField*>* inputs, long normalizeInputs, ZYRField* output,
                              long normalizeOutput);
    // A new array (the caller's) of the continuous, then the discrete fields.
    static ZYRArray<ZYRField*>* concatContDiscr(ZYRArray<ZYRNumericField*>* continuous,
                                                ZYRArray<ZYRField*>* discrete);
    static short initializeStatsResult(ZYRDBasicDescrStatsResult* result,
                                       ZYRArray<ZYRNumericField*>* activeContinuous,
                                       ZYRArray<ZYRField*>* activeDiscrete,
                                       ZYRArray<ZYRField*>* supplementary, ZYRField* predicted,
                                       long predictedIndicator);
    // The named fields of the input checked against an earlier result; the
    // checked active fields are taken. 0 or the check's negative code.
    short takeApplicationFields(ZYRDBasicDescrStatsResult& result, ZYRArray<char*>* names,
                                std::unique_ptr<ZYRArray<ZYRNumericField*>>& continuous,
                                std::unique_ptr<ZYRArray<ZYRField*>>& discrete);
    void optionalOutlierTreatment(const char* options);
    // 0 for a use mode of 0 to 2; else error 4453, before any data is read.
    short checkUseMode() const;
    // Sleeps for the given number of seconds; 0 returns at once.
    static void pause(long seconds);

    ZYRRNormalizeDataFilter* getNormalizeFilter() const { return pivNormalizeFilter.get(); }
    ZYRLookasideBuffer* getLookasideBuffer() const { return pivLookasideBuffer.get(); }
    ZYRInSampleFilter* getSampleFilter() const { return pivSampleFilter.get(); }
    ZYRDataInput* getTopInput() const { return pivTopInput; }

    ZYRDataInput* pivDataSourceInput;
    long ivRecordCount = -1;
    long ivInFraction = 0;
    long ivOutFraction = 0;
    std::string ivWorkDirectory;
    ZYR_OutlierTreatment ivOutlierTreatment = 0;
    std::string ivOptions;
    ZYRArray<ZYRField*>* pivInputFields = nullptr;
    ZYRField* pivOutputField = nullptr;
    long ivNormalizeInputs = 0;
    long ivNormalizeOutput = 0;
    long ivTraceLevel = 0;
    long ivUseMode = 0;

private:
    std::unique_ptr<ZYRRNormalizeDataFilter> pivNormalizeFilter;
    std::unique_ptr<ZYRLookasideBuffer> pivLookasideBuffer;
    std::unique_ptr<ZYRInSampleFilter> pivSampleFilter;
    ZYRDataInput* pivTopInput;
};

// Gathers the statistics of the parameters' statistics fields over the
// input in one or two passes, merged over all tasks; the input is left open
// and rewound. The number of records of this task, or -1. afterFirstRead,
// when given, runs once every record was read once.
long ZYRRAgent__computeStatistics(ZYRDataInput* input, ZYRArray<ZYRField*>* unused,
                                  const std::function<void()>& afterFirstRead = {});

// A report, to run after one read of the input, of the texts met in its
// numeric fields among the active ones (and the supplementary fields): one
// warning 4462 a field that held any, each counted as a missing value.
std::function<void()> ZYRRAgent__invalidTextReport(ZYRDataInput* input,
                                                   const ZYRArray<char*>* active,
                                                   const ZYRArray<ZYRField*>* supplementary);

// The framework's messages as kernel errors (severity -2, component 2).
void ZYRR_errorHandler(long number, const char* s1, const char* s2, const char* s3, const char* s4,
                       const char* s5);

// The greatest length of the non-null texts; 0 for none.
long zyrrGetMaxStrLength(const ZYRArray<char*>* texts);

#endif
