// ZYRAssocSettings: the settings of an association-rule run (class 8): the
// data object with the transactions, the transaction-id and item-id fields,
// an optional taxonomy over the items, item constraints, a record filter,
// the minimum confidence and support in percent and the maximum rule size.
// A run writes the "assoc-seqpat" parameter file with the
// sequential-pattern flag 0 and starts the association program.
#ifndef ZYR_API_RULES_ZYRASSOCSETTINGS_H
#define ZYR_API_RULES_ZYRASSOCSETTINGS_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/rules/ZYRMiningSettings.h"
#include "api/rules/ZYRRegisteredSettingsT.h"

#include <istream>
#include <ostream>
#include <string>

class ZYRAssocSettings : public ZYRRegisteredSettingsT<ZYRAssocSettings, ZYRMiningSettings> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 8;
    static constexpr ZYR_MiningClass cvPatternClass = 8;
    static constexpr long cvInvalidObjectMsg = 1540;
    static constexpr long cvNotFoundMsg = 1541;
    static constexpr long cvCopyMsg = 1542;
    static ZYRAssocSettings* pcvOriginalPtr;
    using Pattern = ZYRObjectPatternT<ZYRAssocSettings>;

    ZYRAssocSettings();
    ZYRAssocSettings(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* data,
                     ZYRTaxonomy* taxonomy, const Selections& selections,
                     const ZYRItemConstraints& constraints, const std::string& itemField,
                     const std::string& transactionField, double minConfidence, double minSupport,
                     long maxRuleSize);
    ZYRAssocSettings(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRAssocSettings() override;

    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData* data,
                              ZYRTaxonomy* taxonomy, const Selections& selections,
                              const ZYRItemConstraints& constraints, const std::string& itemField,
                              const std::string& transactionField, double minConfidence,
                              double minSupport, long maxRuleSize, ZYRAssocSettings*& settings);
    static short assCheckParameters(const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy,
                                    const Selections& selections,
                                    const ZYRItemConstraints& constraints,
                                    const std::string& itemField,
                                    const std::string& transactionField, double minConfidence,
                                    double minSupport, long maxRuleSize, ZYRData*& registeredData,
                                    ZYRTaxonomy*& registeredTaxonomy);

    short get(std::string& name, ZYRMiningBase*& base, ZYRData*& data, ZYRTaxonomy*& taxonomy,
              Selections& selections, ZYRItemConstraints& constraints, std::string& itemField,
              std::string& transactionField, double& minConfidence, double& minSupport,
              long& maxRuleSize) const;
    short update(const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy,
                 const Selections& selections, const ZYRItemConstraints& constraints,
                 const std::string& itemField, const std::string& transactionField,
                 double minConfidence, double minSupport, long maxRuleSize);
    short deleteObject() override;

    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    short save(std::ostream& out) override;
    static short load(std::istream& in, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);

    // The mining base's readers of class 8 and the typed-pointer deleter of
    // type 0 (done when the library loads).
    static void registerLoaders();

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }
};

void ZYRDelete(ZYRAssocSettings* settings);

#endif
