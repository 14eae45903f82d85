// ZYRSeqPatternSettings: the settings of a sequential-pattern run (class 9):
// the twin of the association settings with a customer-id field and the
// time format of the transaction (time) field, and without a minimum
// confidence of their own (it stays 0). A run writes the "assoc-seqpat"
// parameter file with the sequential-pattern flag 1.
#ifndef ZYR_API_RULES_ZYRSEQPATTERNSETTINGS_H
#define ZYR_API_RULES_ZYRSEQPATTERNSETTINGS_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/rules/ZYRMiningSettings.h"
#include "api/rules/ZYRRegisteredSettingsT.h"

#include <istream>
#include <ostream>
#include <string>

// Holds the inputs of one sequential-pattern run and hands them to the program that does it.
// createObject or the filling constructors supply the values, get and update pass the same group
// out and in, and prepareRun turns them into call strings and output information for a run. save
// has two readers, load for the current text and loadV1 for the older stream type. Settings of
// this type that use a taxonomy keep it from being deleted: ZYRTaxonomy::deleteObject refuses with
// a message chosen for this type.
class ZYRSeqPatternSettings
    : public ZYRRegisteredSettingsT<ZYRSeqPatternSettings, ZYRMiningSettings> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 9;
    static constexpr ZYR_MiningClass cvPatternClass = 9;
    static constexpr long cvInvalidObjectMsg = 1520;
    static constexpr long cvNotFoundMsg = 1521;
    static constexpr long cvCopyMsg = 1522;
    // A static member that is not inline, so it needs exactly one definition in a source file, as
    // ZYRTaxonomy has for its own pointer of this name.
    static ZYRSeqPatternSettings* pcvOriginalPtr;
    using Pattern = ZYRObjectPatternT<ZYRSeqPatternSettings>;

    ZYRSeqPatternSettings();
    // A constructor cannot return a code, so the result comes back through rc and must be tested
    // before the object is used. The four field and format strings stand side by side with the
    // same type: swapping two of them in a call still compiles.
    ZYRSeqPatternSettings(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* data,
                          ZYRTaxonomy* taxonomy, const Selections& selections,
                          const ZYRItemConstraints& constraints, const std::string& itemField,
                          const std::string& customerField, const std::string& transactionField,
                          const std::string& timeFormat, double minSupport, long maxRuleSize);
    ZYRSeqPatternSettings(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRSeqPatternSettings() override;

    // Takes the values in the order of the filling constructor and adds the result pointer at the
    // end. Keep this order the same in the constructor, spsCheckParameters, get and update,
    // because minSupport and maxRuleSize convert into each other silently as well.
    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData* data,
                              ZYRTaxonomy* taxonomy, const Selections& selections,
                              const ZYRItemConstraints& constraints, const std::string& itemField,
                              const std::string& customerField, const std::string& transactionField,
                              const std::string& timeFormat, double minSupport, long maxRuleSize,
                              ZYRSeqPatternSettings*& settings);
    // Static, so values can be checked before an object exists or before an existing one is
    // changed. The two pointer references at the end are separate from the data and taxonomy
    // passed in.
    static short spsCheckParameters(const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy,
                                    const Selections& selections,
                                    const ZYRItemConstraints& constraints,
                                    const std::string& itemField, const std::string& customerField,
                                    const std::string& transactionField,
                                    const std::string& timeFormat, double minSupport,
                                    long maxRuleSize, ZYRData*& registeredData,
                                    ZYRTaxonomy*& registeredTaxonomy);

    short get(std::string& name, ZYRMiningBase*& base, ZYRData*& data, ZYRTaxonomy*& taxonomy,
              Selections& selections, ZYRItemConstraints& constraints, std::string& itemField,
              std::string& customerField, std::string& transactionField, std::string& timeFormat,
              double& minSupport, long& maxRuleSize) const;
    short update(const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy,
                 const Selections& selections, const ZYRItemConstraints& constraints,
                 const std::string& itemField, const std::string& customerField,
                 const std::string& transactionField, const std::string& timeFormat,
                 double minSupport, long maxRuleSize);
    short deleteObject() override;

    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    short save(std::ostream& out) override;
    static short load(std::istream& in, ZYRMiningBase* base);
    // Needs the ZYRIFStream type itself, where load accepts any std::istream.
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);

    int getExtraValue() const { return ivExtraValue; }

    // The mining base's readers of class 9 and the typed-pointer deleter of
    // type 1 (done when the library loads).
    static void registerLoaders();

protected:
    // Here this has the type ZYRSeqPatternSettings*, so the typed pointer is built for this class
    // and not for a base. ZYRTaxonomy::deleteObject compares such a type value to choose its
    // message.
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    // Carried only by the mining-base text.
    int ivExtraValue = 0;
};

// Chosen by the static type of the pointer: a call with a ZYRMiningSettings pointer does not reach
// this overload.
void ZYRDelete(ZYRSeqPatternSettings* settings);

#endif
