// ZYRAssocSettings: construction and checks, the object operations, the
// run preparation (result type 1, flag 0) and the mining-base texts.
#include "api/rules/ZYRAssocSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "api/rules/ZYRRuleSettingsInternal.h"
#include "api/rules/ZYRTaxonomy.h"

#include <exception>
#include <memory>
#include <new>

using namespace zyrruleset;

ZYRAssocSettings* ZYRAssocSettings::pcvOriginalPtr = nullptr;

ZYRAssocSettings::ZYRAssocSettings() {
    ivClassType = cvMiningClass;
}

ZYRAssocSettings::ZYRAssocSettings(short& rc, const std::string& name, ZYRMiningBase* base,
                                   ZYRData* data, ZYRTaxonomy* taxonomy,
                                   const Selections& selections,
                                   const ZYRItemConstraints& constraints,
                                   const std::string& itemField,
                                   const std::string& transactionField, double minConfidence,
                                   double minSupport, long maxRuleSize) {
    ivClassType = cvMiningClass;
    // A negative result skips all remaining steps. Registration comes after the checks and after
    // the fields are filled, so a refused or half-filled object is not registered. The object
    // takes over the registered data and taxonomy that the check found, not the pointers the
    // caller passed.
    constructWith(rc, [&]() -> short {
        ZYRData* registeredData = nullptr;
        ZYRTaxonomy* registeredTaxonomy = nullptr;
        short result = assCheckParameters(name, data, taxonomy, selections, constraints, itemField,
                                          transactionField, minConfidence, minSupport, maxRuleSize,
                                          registeredData, registeredTaxonomy);
        if (result >= 0)
            result =
                takeOver(name, base, registeredData, registeredTaxonomy, selections, constraints);
        if (result >= 0) {
            ivItemIdField = itemField;
            ivTransactionIdField = transactionField;
            ivMinConfidence = minConfidence;
            ivMinSupport = minSupport;
            ivMaxRuleSize = maxRuleSize;
            result = registerNew(base, false);
            if (result >= 0)
                result = setUpdateMarks();
        }
        return result;
    });
}

ZYRAssocSettings::ZYRAssocSettings(short& rc, ZYRMiningBase* base, std::istream& in) {
    ivClassType = cvMiningClass;
    constructWith(rc, [&]() -> short {
        ZYRData* data = nullptr;
        ZYRTaxonomy* taxonomy = nullptr;
        // Fills the members from the stream first; the same check that a new object passes then
        // runs over them, so read values meet the same conditions as passed ones. A warning of the
        // load is not lost: registerRead receives it.
        const short warning = loadCommonMis(in, base, data, taxonomy);
        if (warning < 0)
            return warning;
        ZYRData* registeredData = nullptr;
        ZYRTaxonomy* registeredTaxonomy = nullptr;
        short result =
            assCheckParameters(ivName, data, taxonomy, ivSelections, ivItemConstraints,
                               ivItemIdField, ivTransactionIdField, ivMinConfidence, ivMinSupport,
                               ivMaxRuleSize, registeredData, registeredTaxonomy);
        if (result >= 0)
            result = registerRead(base, registeredData, registeredTaxonomy, warning);
        return result;
    });
}

ZYRAssocSettings::~ZYRAssocSettings() {
    Pattern::destroy(*this);
}

short ZYRAssocSettings::createObject(const std::string& name, ZYRMiningBase* base, ZYRData* data,
                                     ZYRTaxonomy* taxonomy, const Selections& selections,
                                     const ZYRItemConstraints& constraints,
                                     const std::string& itemField,
                                     const std::string& transactionField, double minConfidence,
                                     double minSupport, long maxRuleSize,
                                     ZYRAssocSettings*& settings) {
    return Pattern::createObject(settings, name, base, data, taxonomy, selections, constraints,
                                 itemField, transactionField, minConfidence, minSupport,
                                 maxRuleSize);
}

short ZYRAssocSettings::assCheckParameters(
    const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy, const Selections& selections,
    const ZYRItemConstraints& constraints, const std::string& itemField,
    const std::string& transactionField, double minConfidence, double minSupport, long maxRuleSize,
    ZYRData*& registeredData_, ZYRTaxonomy*& registeredTaxonomy_) {
    // Both look-ups come before checkParameters because it is given the registered objects, not
    // the caller's. The output pointers may already be set when a later step fails, so callers use
    // them only after a result that is not negative.
    short rc = registeredData(data, registeredData_);
    if (rc < 0)
        return rc;
    rc = registeredTaxonomy(taxonomy, registeredTaxonomy_);
    if (rc < 0)
        return rc;
    return checkParameters(name, registeredData_, registeredTaxonomy_, selections, constraints,
                           itemField, "", transactionField, minConfidence, minSupport, maxRuleSize);
}

short ZYRAssocSettings::get(std::string& name, ZYRMiningBase*& base, ZYRData*& data,
                            ZYRTaxonomy*& taxonomy, Selections& selections,
                            ZYRItemConstraints& constraints, std::string& itemField,
                            std::string& transactionField, double& minConfidence,
                            double& minSupport, long& maxRuleSize) const {
    // An object whose creation failed hands out nothing, and the caller's variables stay as they
    // were.
    if (ivRc < 0)
        return assignException(pcvException, -2, cvAssInvalid);
    try {
        name = ivName;
        base = pivMiningBase;
        data = getInputData();
        taxonomy = getTaxonomy();
        selections = ivSelections;
        constraints = ivItemConstraints;
        itemField = ivItemIdField;
        transactionField = ivTransactionIdField;
        minConfidence = ivMinConfidence;
        minSupport = ivMinSupport;
        maxRuleSize = ivMaxRuleSize;
        // Zero or positive here, so a warning kept in ivRc is returned with every successful get.
        return ivRc;
    } catch (const std::exception& e) {
        // Copying the strings and containers may throw, for example when memory runs out. The
        // caller then gets -2 instead of an exception, and the outputs assigned before that keep
        // their new values.
        return assignException(pcvException, -2, &e);
    }
}

short ZYRAssocSettings::update(const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy,
                               const Selections& selections, const ZYRItemConstraints& constraints,
                               const std::string& itemField, const std::string& transactionField,
                               double minConfidence, double minSupport, long maxRuleSize) {
    try {
        ZYRData* registeredData = nullptr;
        ZYRTaxonomy* registeredTaxonomy = nullptr;
        // Checks everything before anything is changed, so refused parameters leave the object as
        // it was.
        const short checked = assCheckParameters(
            name, data, taxonomy, selections, constraints, itemField, transactionField,
            minConfidence, minSupport, maxRuleSize, registeredData, registeredTaxonomy);
        if (checked < 0)
            return checked;
        // Comes before this class's own fields: if the common part is refused, those still hold
        // their old values.
        const short renamed =
            updateCommon(name, registeredData, registeredTaxonomy, selections, constraints);
        if (renamed < 0)
            return renamed;
        ivItemIdField = itemField;
        ivTransactionIdField = transactionField;
        ivMinConfidence = minConfidence;
        ivMinSupport = minSupport;
        ivMaxRuleSize = maxRuleSize;
        setUpdateMarks();
        // There is no test of ivRc on entry, so a successful update also makes an invalid object
        // usable again: get() refuses only a negative ivRc.
        ivRc = 0;
        // Neither value is negative here. A warning from updateCommon takes precedence over one
        // from the check: 2 and 3 return 2, while 0 and 3 return 3.
        return renamed != 0 ? renamed : checked;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRAssocSettings::deleteObject() {
    // Asked first, so that a refused object never reaches Pattern::deleteObject.
    const short refused = deleteRefusal(cvAssInvalid);
    if (refused < 0)
        return refused;
    return Pattern::deleteObject(*this);
}

short ZYRAssocSettings::prepareRun(std::string& kernelCall, std::string& copyCall,
                                   ZYROutputInfoSet& outputInfo, long requested, long traceLevel,
                                   const std::vector<std::string>& callStack,
                                   const std::string& lastMsgFile, const std::string& statusFile,
                                   const std::string& settingsName, ZYR_MiningClass cls) {
    // Set on each preparation, whatever type ivResult held before, so prepareRun2 starts with the
    // type of this class.
    ivResult.setResultType(ZYR_ASS_RESULT);
    return prepareRun2(0, kernelCall, copyCall, outputInfo, requested, traceLevel, callStack,
                       lastMsgFile, statusFile, settingsName, cls);
}

short ZYRAssocSettings::save(std::ostream& out) {
    return saveCommonMis(out);
}

short ZYRAssocSettings::load(std::istream& in, ZYRMiningBase* base) {
    return loadObject(in, base);
}

short ZYRAssocSettings::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    // Builds each old object through the public constructor, so it passes the same checks as a new
    // one. If memory runs out the function returns null and rc keeps the value it came in with,
    // since only the constructor writes it. The item constraints are left empty because none are
    // taken from the old object.
    return loadOldObjects(in, base, [base](const OldObject& old, short& rc) {
        // Old objects carry no usable rule size.
        return new (std::nothrow) ZYRAssocSettings(
            rc, old.name, base, old.data, old.taxonomy, old.selections, {}, old.itemField,
            old.transactionField, old.minConfidence, old.minSupport, 0);
    });
}

void ZYRAssocSettings::registerLoaders() {
    zyrruleset::registerSettingsClass<ZYRAssocSettings>();
}

void ZYRDelete(ZYRAssocSettings* settings) {
    // Runs the destructor and with it Pattern::destroy; a null pointer does nothing.
    delete settings;
}

namespace {
// Nothing refers to this object; it is there for its construction, which happens during static
// initialization without a call from anywhere. In a static library that requires this file to be
// linked in for some other symbol.
const zyrruleset::SettingsRegistration<ZYRAssocSettings> cvRegistration;
} // namespace
