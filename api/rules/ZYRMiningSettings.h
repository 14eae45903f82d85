// ZYRMiningSettings: the common base of the settings whose runs work on
// transaction-like data: association rules (class 8), sequential patterns
// (class 9) and similar time sequences (class 10).
//
// It holds the three field names and the time format of the input, an
// optional taxonomy, the two percentages, the maximum rule size, the item
// constraints and the flag that asks for a sort step in front of the run.
// It checks these values, writes and reads its part of the mining-base text
// (current and old format), renders the settings with what they depend on
// into the run's settings text, and prepares association and
// sequential-pattern runs: the checks against the input, the "assoc-seqpat"
// function part of the kernel parameter file and the call line.
//
// Operations return 0, 1 (warning) or a negative severity, with the message
// in the session's exception unless a holder is named.
#ifndef ZYR_API_RULES_ZYRMININGSETTINGS_H
#define ZYR_API_RULES_ZYRMININGSETTINGS_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRAtomicConstraint.h"
#include "api/core/ZYRSettings.h"

#include <exception>
#include <functional>
#include <iosfwd>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class ZYRDataTable;
class ZYRIFStream;
class ZYROFStream;
class ZYRRemoteJob;
class ZYRResult;
class ZYRTaxonomy;
class ZYRUseRel;

using ZYRItemConstraints = std::vector<std::vector<ZYRAtomicConstraint>>;

class ZYRMiningSettings : public ZYRSettings {
public:
    ZYRMiningSettings();
    ~ZYRMiningSettings() override;

    short setItemConstraints(const ZYRItemConstraints& constraints);
    const ZYRItemConstraints& getItemConstraints() const { return ivItemConstraints; }
    long getMaxRuleSize() const { return ivMaxRuleSize; }
    short setMaxRuleSize(long size);
    int getSortInput() const { return ivSortInput; }
    ZYRTaxonomy* getTaxonomy() const;

    // The checks of the values every class shares; failures are -1.
    static short checkParameters(const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy,
                                 const Selections& selections,
                                 const ZYRItemConstraints& constraints,
                                 const std::string& itemField, const std::string& customerField,
                                 const std::string& transactionField, double firstPercentage,
                                 double secondPercentage, long maxRuleSize);
    // The fields against the input table, with the caller's severity.
    static short checkArgFields(ZYRDataTable& table, const std::string& customerField,
                                const std::string& transactionField, const std::string& itemField,
                                const std::string& settingsName, short severity,
                                ZYRException*& holder);

    // The rule-mining part of the mining-base text.
    short saveCommonMis(std::ostream& out);
    short loadCommonMis(std::istream& in, ZYRMiningBase* base, ZYRData*& data,
                        ZYRTaxonomy*& taxonomy);
    // The rule-mining part of one object of an old-format file. result is
    // always handed back owned by the caller when the common part was read.
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base, std::string& name, ZYRData*& data,
                        ZYRTaxonomy*& taxonomy, Selections& selections, ZYRResult*& result,
                        std::string& itemField, std::string& customerField,
                        std::string& transactionField, std::string& timeFormat, int& sortInput,
                        double& minConfidence, double& minSupport, long& maxRuleSize,
                        std::string& lastLine, ZYRRemoteJob*& job);

    // The settings and every object they depend on as mining-base text, for
    // the run's settings file; flag 0 association, 1 sequential patterns.
    short saveSettingsInString(int sequentialPatterns);

    // The shared run preparation of association and sequential patterns.
    short prepareRun2(int sequentialPatterns, std::string& kernelCall, std::string& copyCall,
                      ZYROutputInfoSet& outputInfo, long requested, long traceLevel,
                      const std::vector<std::string>& callStack, const std::string& lastMsgFile,
                      const std::string& statusFile, const std::string& settingsName,
                      ZYR_MiningClass cls);
    short createParameterFiles(int sequentialPatterns, long traceLevel,
                               const std::string& lastMsgFile, const std::string& statusFile,
                               const std::vector<std::string>& callStack,
                               const std::string& settingsName, ZYR_MiningClass cls,
                               ZYROutputInfoSet& outputInfo, std::string& parameterFile,
                               std::string& sortFile, ZYRException*& holder);
    short writeParameters(std::ostream& out, ZYROutputInfoSet& outputInfo, int sequentialPatterns);

    // Reals of the mining-base text: "%.15g" when that reads back to the
    // same value, else the shortest form that does.
    static std::string textReal(double value);
    // A real of a line in the C locale; a malformed one reads as 0.
    static double readReal(const std::string& line);

    // For the object pattern of the concrete classes: drops the input data's
    // and the taxonomy's use relations.
    void deleteUseRelations();

protected:
    // What one old-format association or sequential-pattern object holds
    // in common.
    struct OldObject {
        std::string name, itemField, customerField, transactionField, timeFormat, lastLine;
        ZYRData* data = nullptr;
        ZYRTaxonomy* taxonomy = nullptr;
        Selections selections;
        int sortInput = 0;
        double minConfidence = 0.0, minSupport = 0.0;
        long maxRuleSize = 0;
    };
    // An old-format section: the count, then each object's common part,
    // from which make builds the object (null: out of memory; rc its
    // construction's result). A valid object takes over the sort mark,
    // result and job read with it. The last object's result.
    static short
    loadOldObjects(ZYRIFStream& in, ZYRMiningBase* base,
                   const std::function<ZYRMiningSettings*(const OldObject& old, short& rc)>& make);
    // A constructor's body: its result, or the error of an exception it
    // throws (-2), becomes the object's return code and rc.
    template <class Body> void constructWith(short& rc, Body body) {
        try {
            rc = ivRc = body();
        } catch (const std::exception& e) {
            rc = ivRc = assignException(pcvException, -2, &e);
        }
    }
    // The settings text with the settings in the slot of class cls.
    short saveSettingsText(ZYR_MiningClass cls);
    // Points the taxonomy use relation at the taxonomy (null: no taxonomy).
    short setTaxonomy(ZYRTaxonomy* taxonomy);
    void deleteMisUseRelations();
    // The number of "-" combinations (product of the conjunction sizes).
    long long constraintCombinations() const;

    // What the concrete classes share in their object operations. The
    // values after a successful check: name, mining base, use relations,
    // filter and constraints.
    short takeOver(const std::string& name, ZYRMiningBase* base, ZYRData* data,
                   ZYRTaxonomy* taxonomy, const Selections& selections,
                   const ZYRItemConstraints& constraints);
    // update's renaming (return code held at 0) and new relations, filter
    // and constraints; the renaming's result.
    short updateCommon(const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy,
                       const Selections& selections, const ZYRItemConstraints& constraints);
    // The end of a constructor from text: mining base, use relations, the
    // import marks and the registration; 0 is replaced by warning.
    short registerRead(ZYRMiningBase* base, ZYRData* data, ZYRTaxonomy* taxonomy, short warning);
    // Registration of a new object; with retry, a name taken during an
    // import is tried again as name_1, name_2, ...
    short registerNew(ZYRMiningBase* base, bool retry);
    // deleteObject's own refusals (invalid object, a job attached); 0 when
    // the object may go.
    short deleteRefusal(long invalidMessage);
    // The input data's check of the customer, transaction and item fields
    // (ZYRMiningSettings::checkArgFields).
    short checkInputFields();
    // The selections' check and the fields the parameter file names: those
    // of the selections, then customer (when set), transaction and item.
    short collectParamFields();
    // The end of an old-format read: sort mark, the result read with it
    // (null: none) moved into this mining base, and the attached job.
    void adoptOldRead(int sortInput, const ZYRResult* result, ZYRMiningBase* base,
                      ZYRRemoteJob* job);

    ZYRUseRel* pivTaxonomy = nullptr;
    std::string ivItemIdField;
    std::string ivCustomerIdField;
    std::string ivTransactionIdField;
    std::string ivTimeFormat;
    double ivMinConfidence = -1.0;
    double ivMinSupport = -1.0;
    int ivSortInput = 0;
    long ivMaxRuleSize = 0;
    ZYRItemConstraints ivItemConstraints;
};

std::ostream& operator<<(std::ostream& os, ZYRMiningSettings& settings);

#endif
