// ZYRDescQuantSampleSettings: the settings of a descriptive-statistics run
// (class 34): statistics of chosen fields (optionally split by a bivariate
// field, with F-tests), quantiles and extreme values of numeric fields,
// output fields and a sample drawn by one of thirteen sample types. Runs
// call zyrdesc, zyrdescp or zyrdesci, optionally behind the sort driver.
//
// ZYRDescQuantSampleSettings.cpp holds the members, checks and object
// operations, ZYRDescQuantSampleSettingsRun.cpp the run preparation, the
// "desc-quant-sample" part and the mining-base text.
#ifndef ZYR_API_MODELS_ZYRDESCQUANTSAMPLESETTINGS_H
#define ZYR_API_MODELS_ZYRDESCQUANTSAMPLESETTINGS_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/core/ZYRSettings.h"
#include "api/prep/ZYRSortSpec.h"
#include "api/rules/ZYRRegisteredSettingsT.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class ZYRData;
class ZYRRemoteJob;

// 0 "no-sampling" to 12 "explore-sample".
typedef int ZYR_SampleType;

// An object is filled either from arguments, checked and then copied by store(), or from
// mining-base text by the stream constructor, which applies the same checks to what it read. Runs
// then read these members: prepareRun() checks the fields against the input table, and
// writeParameters() turns them into the program's parameters. Field names may exist here without
// being in the table, because only a run looks them up.
class ZYRDescQuantSampleSettings
    : public ZYRRegisteredSettingsT<ZYRDescQuantSampleSettings, ZYRSettings> {
public:
    using Pattern = ZYRObjectPatternT<ZYRDescQuantSampleSettings>;
    using Strings = std::vector<std::string>;

    static constexpr ZYR_MiningClass cvMiningClass = 34;
    static constexpr ZYR_MiningClass cvPatternClass = 34;
    static constexpr long cvInvalidObjectMsg = 1850;
    static constexpr long cvNotFoundMsg = 1854;
    static constexpr long cvCopyMsg = 1855;
    static ZYRDescQuantSampleSettings* pcvOriginalPtr;

    ZYRDescQuantSampleSettings();
    // rc below 0 means that the object exists but is invalid; 1 means that it is usable and its
    // output fields have no output data yet.
    ZYRDescQuantSampleSettings(short& rc, std::string name, ZYRMiningBase* miningBase,
                               ZYRData* inputData, const Selections& filter,
                               const Strings& statsFields, std::string bivarStatField,
                               int computeFTest, const Strings& quantileFields,
                               const std::vector<double>& quantileLimits, long nbExtremeValues,
                               ZYRData* outputData, const Strings& outputFields,
                               const Strings& sampleFields, long sampleSize,
                               ZYR_SampleType sampleType);
    // Reads what save() wrote, in the same order; the two have to be changed together.
    ZYRDescQuantSampleSettings(short& rc, ZYRMiningBase* miningBase, std::istream& in);
    ~ZYRDescQuantSampleSettings() override;

    static short createObject(std::string name, ZYRMiningBase* miningBase, ZYRData* inputData,
                              const Selections& filter, const Strings& statsFields,
                              std::string bivarStatField, int computeFTest,
                              const Strings& quantileFields,
                              const std::vector<double>& quantileLimits, long nbExtremeValues,
                              ZYRData* outputData, const Strings& outputFields,
                              const Strings& sampleFields, long sampleSize,
                              ZYR_SampleType sampleType, ZYRDescQuantSampleSettings*& created);
    // An invalid object answers 1850 with the name argument as its insert.
    short get(std::string& name, ZYRMiningBase*& miningBase, ZYRData*& inputData,
              Selections& filter, Strings& statsFields, std::string& bivarStatField,
              int& computeFTest, Strings& quantileFields, std::vector<double>& quantileLimits,
              long& nbExtremeValues, ZYRData*& outputData, Strings& outputFields,
              Strings& sampleFields, long& sampleSize, ZYR_SampleType& sampleType);
    // All values are replaced, so a caller who wants to change one of them passes the others along
    // as well, for example as get() delivered them.
    short update(std::string name, ZYRData* inputData, const Selections& filter,
                 const Strings& statsFields, std::string bivarStatField, int computeFTest,
                 const Strings& quantileFields, const std::vector<double>& quantileLimits,
                 long nbExtremeValues, ZYRData* outputData, const Strings& outputFields,
                 const Strings& sampleFields, long sampleSize, ZYR_SampleType sampleType);

    short save(std::ostream& out) override;
    short getSortSpec(std::vector<ZYRSortSpec>& sorts) const;
    short setSortSpec(const std::vector<ZYRSortSpec>& sorts);
    // Set by the copy-records-to-file function only.
    void setAllColumns(int flag) { ivAllColumns = flag; }

    // Delivers the registered data objects in the last two arguments; these, not the pointers
    // passed in, are what the object is to be related to. registeredOutput is null when no output
    // data is given.
    static short checkParameters(const std::string& name, ZYRMiningBase* miningBase,
                                 ZYRData* inputData, const Selections& filter,
                                 const Strings& statsFields, const std::string& bivarStatField,
                                 int computeFTest, const Strings& quantileFields,
                                 const std::vector<double>& quantileLimits, long nbExtremeValues,
                                 ZYRData* outputData, const Strings& outputFields,
                                 const Strings& sampleFields, long sampleSize,
                                 ZYR_SampleType sampleType, ZYRData*& registeredInput,
                                 ZYRData*& registeredOutput);
    // The keyword of a sample type, null outside the table.
    static const char* sampleTypeWord(long type);

    // Calls createParameterFile(), which in turn has writeParameters() write the part of this
    // class. kernelCall is set only when all steps have succeeded, and copyCall is then empty, as
    // this class needs no copy step.
    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    short createParameterFile(const std::string& algorithm, long traceLevel,
                              const std::string& lastMsgFile, const std::string& statusFile,
                              const std::vector<std::string>& callStack,
                              const std::string& settingsName, ZYR_MiningClass cls,
                              ZYROutputInfoSet& outputInfo, std::string& parameterFile,
                              std::string& sortFile);
    // Needs a sample type from 0 to 12, because the keyword is streamed without a null test.
    // prepareRun() makes sure of that before it gets here.
    short writeParameters(std::ostream& out, const ZYROutputInfoSet& outputInfo);
    short saveSettingsInString();

    static short load(std::istream& in, ZYRMiningBase* miningBase);
    // The maker of older clustering objects of use mode 1.
    static short fromOldClustering(const std::string& name, ZYRMiningBase* miningBase,
                                   ZYRData* inputData, const Selections& selection,
                                   const Strings& activeFields, ZYRData* outputData,
                                   const Strings& outputFields, int outputDataUpdated,
                                   ZYRResult* result, std::unique_ptr<ZYRRemoteJob>& job);

    void deleteUseRelations();

protected:
    // Here "this" has the type of this class, which a version in a base class could not supply.
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    // Copies without checking; call checkParameters() first and pass on the pointers it delivered.
    short store(ZYRData* registeredInput, const Selections& filter, const Strings& statsFields,
                std::string bivarStatField, int computeFTest, const Strings& quantileFields,
                const std::vector<double>& quantileLimits, long nbExtremeValues,
                ZYRData* registeredOutput, const Strings& outputFields, const Strings& sampleFields,
                long sampleSize, ZYR_SampleType sampleType);
    // The part of the given fields that the input table has.
    Strings inTable(const Strings& fields) const;
    // Matches whole words of the option text only.
    bool hasOption(const std::string& word) const;

    // When filled, this list decides the result type ahead of the sample fields. Quantile fields
    // are accepted only together with it.
    Strings ivStatsFields;
    // Empty means no bivariate field; its line is then left out of the parameter file.
    std::string ivBivarStatField;
    int ivComputeFTest = 0;
    Strings ivQuantileFields;
    // Percentages from 0 to 100, strictly ascending, as checkParameters() enforces.
    std::vector<double> ivQuantileLimits;
    long ivNbExtremeValues = 0;
    Strings ivOutputFields;
    Strings ivSampleFields;
    // At least 1 whenever there are sample fields; otherwise it has no lower bound.
    long ivSampleSize = 0;
    // Any number can be stored; one outside the keyword table is refused by prepareRun(), not on
    // creation.
    ZYR_SampleType ivSampleType = 0;
    // When filled, and checkForVantraTables() answers 0, a run starts the program behind zyrsort.
    std::vector<ZYRSortSpec> ivSortSpec;
    // When nonzero, the parameter file asks for all columns and the list of output fields is not
    // written.
    int ivAllColumns = 0;
};

void ZYRDelete(ZYRDescQuantSampleSettings* settings);

#endif
