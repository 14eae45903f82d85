// ZYRSimSeqSettings: the settings of the similar time-sequences function
// (class 10): a data object whose records are points of numeric time
// series (a sequence-id field, a time field and a value field), the time
// format of the time field and the four search parameters of the program
// (epsilon, gap, window size, matching fraction). A run writes a kernel
// parameter file with the "time-series" function part and starts the
// similar-sequences program, always serial, optionally behind the sort
// driver.
//
// It reuses the rule-mining base for its field strings (value field,
// sequence-id field, time field, time format, in that order), its sort
// flag and its part of the mining-base text.
#ifndef ZYR_API_MODELS_ZYRSIMSEQSETTINGS_H
#define ZYR_API_MODELS_ZYRSIMSEQSETTINGS_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/rules/ZYRMiningSettings.h"
#include "api/rules/ZYRRegisteredSettingsT.h"

#include <istream>
#include <ostream>
#include <string>

class ZYRSimSeqSettings : public ZYRRegisteredSettingsT<ZYRSimSeqSettings, ZYRMiningSettings> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 10;
    static constexpr ZYR_MiningClass cvPatternClass = 10;
    static constexpr long cvInvalidObjectMsg = 1900;
    static constexpr long cvNotFoundMsg = 1901;
    static constexpr long cvCopyMsg = 1902;
    static ZYRSimSeqSettings* pcvOriginalPtr;
    using Pattern = ZYRObjectPatternT<ZYRSimSeqSettings>;

    ZYRSimSeqSettings();
    ZYRSimSeqSettings(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* data,
                      const Selections& selections, const std::string& sequenceIdField,
                      const std::string& timeField, const std::string& valueField,
                      const std::string& timeFormat, double epsilon, long gap, double windowSize,
                      double matchingFraction);
    ZYRSimSeqSettings(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRSimSeqSettings() override;

    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData* data,
                              const Selections& selections, const std::string& sequenceIdField,
                              const std::string& timeField, const std::string& valueField,
                              const std::string& timeFormat, double epsilon, long gap,
                              double windowSize, double matchingFraction,
                              ZYRSimSeqSettings*& settings);
    static short simCheckParameters(const std::string& name, ZYRData* data,
                                    const Selections& selections,
                                    const std::string& sequenceIdField,
                                    const std::string& timeField, const std::string& valueField,
                                    const std::string& timeFormat, double epsilon, long gap,
                                    double windowSize, double matchingFraction,
                                    ZYRData*& registeredData);
    // Hides the base's check: the similar-sequence fields and their types;
    // numeric fields of undecided kind get the kind the program needs.
    static short checkArgFields(ZYRDataTable& table, const std::string& sequenceIdField,
                                const std::string& timeField, const std::string& valueField,
                                const std::string& settingsName, short severity,
                                ZYRException*& holder);

    short get(std::string& name, ZYRMiningBase*& base, ZYRData*& data, Selections& selections,
              std::string& sequenceIdField, std::string& timeField, std::string& valueField,
              std::string& timeFormat, double& epsilon, long& gap, double& windowSize,
              double& matchingFraction) const;
    short update(const std::string& name, ZYRData* data, const Selections& selections,
                 const std::string& sequenceIdField, const std::string& timeField,
                 const std::string& valueField, const std::string& timeFormat, double epsilon,
                 long gap, double windowSize, double matchingFraction);
    short deleteObject() override;
    // An invalid object gives 1520, as the rule-mining settings do.
    short checkRc() override;

    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    short createParameterFiles(long traceLevel, const std::string& lastMsgFile,
                               const std::string& statusFile,
                               const std::vector<std::string>& callStack,
                               const std::string& settingsName, ZYR_MiningClass cls,
                               ZYROutputInfoSet& outputInfo, std::string& parameterFile,
                               std::string& sortFile, ZYRException*& holder);
    short writeParameters(std::ostream& out, ZYRException*& holder);
    short saveSettingsInString();
    short save(std::ostream& out) override;
    static short load(std::istream& in, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);

    // The mining base's readers of class 10 and the typed-pointer deleter
    // of type 3 (done when the library loads).
    static void registerLoaders();

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    double ivEpsilon = 0.0;
    long ivGap = 0;
    double ivWindowSize = 0.0;
    double ivMatchingFraction = 0.0;
};

void ZYRDelete(ZYRSimSeqSettings* settings);

#endif
