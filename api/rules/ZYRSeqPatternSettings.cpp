// ZYRSeqPatternSettings: construction and checks, the object operations
// (with the registration retry of an import), the run preparation (result
// type 2, flag 1) and the mining-base texts with the extra value line.
#include "api/rules/ZYRSeqPatternSettings.h"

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

// Builds, checks, changes, stores and reloads the settings of a sequential-pattern run, registered
// by name in a mining base. New and updated settings pass spsCheckParameters before a member is
// set, whereas the stream constructor fills the members from the text first and checks them
// afterwards. Throughout, a result below 0 ends the sequence, while 0 or a positive one lets it go
// on. The extra value travels outside the common part: save writes it last, and both readers must
// take it from that place.
ZYRSeqPatternSettings* ZYRSeqPatternSettings::pcvOriginalPtr = nullptr;

// Sets only the class type: nothing is checked and nothing is registered.
ZYRSeqPatternSettings::ZYRSeqPatternSettings() {
    ivClassType = cvMiningClass;
}

ZYRSeqPatternSettings::ZYRSeqPatternSettings(
    short& rc, const std::string& name, ZYRMiningBase* base, ZYRData* data, ZYRTaxonomy* taxonomy,
    const Selections& selections, const ZYRItemConstraints& constraints,
    const std::string& itemField, const std::string& customerField,
    const std::string& transactionField, const std::string& timeFormat, double minSupport,
    long maxRuleSize) {
    ivClassType = cvMiningClass;
    constructWith(rc, [&]() -> short {
        ZYRData* registeredData = nullptr;
        ZYRTaxonomy* registeredTaxonomy = nullptr;
        short result = spsCheckParameters(name, data, taxonomy, selections, constraints, itemField,
                                          customerField, transactionField, timeFormat, minSupport,
                                          maxRuleSize, registeredData, registeredTaxonomy);
        // From here on the registered objects found by the check are used, not the data and
        // taxonomy the caller passed in.
        if (result >= 0)
            result =
                takeOver(name, base, registeredData, registeredTaxonomy, selections, constraints);
        if (result >= 0) {
            ivItemIdField = itemField;
            ivCustomerIdField = customerField;
            ivTransactionIdField = transactionField;
            ivTimeFormat = timeFormat;
            ivMinSupport = minSupport;
            // The caller gives no confidence. The stored value is 0.0, while the common check was
            // run with a fixed 10.0, so this member is not the value that was checked.
            ivMinConfidence = 0.0;
            ivMaxRuleSize = maxRuleSize;
            // Registration waits until the members are filled, so the base never receives half-set
            // settings from here. Once it has succeeded, the result of setUpdateMarks takes its
            // place.
            result = registerNew(base, true);
            if (result >= 0)
                result = setUpdateMarks();
        }
        return result;
    });
}

ZYRSeqPatternSettings::ZYRSeqPatternSettings(short& rc, ZYRMiningBase* base, std::istream& in) {
    ivClassType = cvMiningClass;
    constructWith(rc, [&]() -> short {
        ZYRData* data = nullptr;
        ZYRTaxonomy* taxonomy = nullptr;
        // A negative result leaves at once, with the extra value line unread. A positive one is
        // kept as a warning and handed to registerRead at the end.
        const short warning = loadCommonMis(in, base, data, taxonomy);
        if (warning < 0)
            return warning;
        // Read before the checks, so the section's last line is consumed even when they refuse the
        // object. A line without a number gives 0.
        ivExtraValue = static_cast<int>(zyrrules::readNumber(in));
        ZYRData* registeredData = nullptr;
        ZYRTaxonomy* registeredTaxonomy = nullptr;
        // The members just read go through the same check as the arguments of a new object, so a
        // stored text cannot bring in values that the other constructor would refuse.
        short result =
            spsCheckParameters(ivName, data, taxonomy, ivSelections, ivItemConstraints,
                               ivItemIdField, ivCustomerIdField, ivTransactionIdField, ivTimeFormat,
                               ivMinSupport, ivMaxRuleSize, registeredData, registeredTaxonomy);
        if (result >= 0)
            result = registerRead(base, registeredData, registeredTaxonomy, warning);
        return result;
    });
}

ZYRSeqPatternSettings::~ZYRSeqPatternSettings() {
    Pattern::destroy(*this);
}

short ZYRSeqPatternSettings::createObject(
    const std::string& name, ZYRMiningBase* base, ZYRData* data, ZYRTaxonomy* taxonomy,
    const Selections& selections, const ZYRItemConstraints& constraints,
    const std::string& itemField, const std::string& customerField,
    const std::string& transactionField, const std::string& timeFormat, double minSupport,
    long maxRuleSize, ZYRSeqPatternSettings*& settings) {
    return Pattern::createObject(settings, name, base, data, taxonomy, selections, constraints,
                                 itemField, customerField, transactionField, timeFormat, minSupport,
                                 maxRuleSize);
}

// The order of the checks decides which message is reported when several arguments are wrong:
// first the two look-ups, then the customer field, the time format and last the common checks.
// With both customer field and time format empty, for example, the result is -1 with 1504, not
// 1509. A failed look-up returns its own result. Null data or a null taxonomy passes the look-up
// as null and is left to checkParameters.
short ZYRSeqPatternSettings::spsCheckParameters(
    const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy, const Selections& selections,
    const ZYRItemConstraints& constraints, const std::string& itemField,
    const std::string& customerField, const std::string& transactionField,
    const std::string& timeFormat, double minSupport, long maxRuleSize, ZYRData*& registeredData_,
    ZYRTaxonomy*& registeredTaxonomy_) {
    // The trailing underscores keep the out parameters apart from the functions registeredData and
    // registeredTaxonomy, which they would otherwise hide.
    short rc = registeredData(data, registeredData_);
    if (rc < 0)
        return rc;
    rc = registeredTaxonomy(taxonomy, registeredTaxonomy_);
    if (rc < 0)
        return rc;
    if (customerField.empty())
        return assignException(pcvException, -1, cvNoCustomerField);
    if (timeFormat.empty())
        return assignException(pcvException, -1, cvNoTimeFormat);
    // The time format is read back from a text made of lines, where a break inside it would shift
    // what follows.
    if (zyrrules::hasLineBreak(timeFormat))
        return assignException(pcvException, -1, cvLineBreak);
    // The second percentage is fixed inside the range.
    return checkParameters(name, registeredData_, registeredTaxonomy_, selections, constraints,
                           itemField, customerField, transactionField, minSupport, 10.0,
                           maxRuleSize);
}

short ZYRSeqPatternSettings::get(std::string& name, ZYRMiningBase*& base, ZYRData*& data,
                                 ZYRTaxonomy*& taxonomy, Selections& selections,
                                 ZYRItemConstraints& constraints, std::string& itemField,
                                 std::string& customerField, std::string& transactionField,
                                 std::string& timeFormat, double& minSupport,
                                 long& maxRuleSize) const {
    // Invalid settings give -2 before an argument is touched, so the caller's variables keep their
    // values.
    if (ivRc < 0)
        return assignException(pcvException, -2, cvSpsInvalid);
    // Copying the strings and selections can throw. The exception then becomes -2, and the
    // arguments assigned up to that point keep their new values.
    try {
        name = ivName;
        base = pivMiningBase;
        data = getInputData();
        taxonomy = getTaxonomy();
        selections = ivSelections;
        constraints = ivItemConstraints;
        itemField = ivItemIdField;
        customerField = ivCustomerIdField;
        transactionField = ivTransactionIdField;
        timeFormat = ivTimeFormat;
        minSupport = ivMinSupport;
        maxRuleSize = ivMaxRuleSize;
        // Not negative at this point, but it may be positive, so a warning held by the object
        // reaches the caller.
        return ivRc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRSeqPatternSettings::update(const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy,
                                    const Selections& selections,
                                    const ZYRItemConstraints& constraints,
                                    const std::string& itemField, const std::string& customerField,
                                    const std::string& transactionField,
                                    const std::string& timeFormat, double minSupport,
                                    long maxRuleSize) {
    try {
        ZYRData* registeredData = nullptr;
        ZYRTaxonomy* registeredTaxonomy = nullptr;
        // Checked before anything is changed: a refused update leaves the settings as they were.
        const short checked =
            spsCheckParameters(name, data, taxonomy, selections, constraints, itemField,
                               customerField, transactionField, timeFormat, minSupport, maxRuleSize,
                               registeredData, registeredTaxonomy);
        if (checked < 0)
            return checked;
        const short renamed =
            updateCommon(name, registeredData, registeredTaxonomy, selections, constraints);
        if (renamed < 0)
            return renamed;
        // Set only after updateCommon has accepted the new name and objects. The extra value is no
        // parameter of an update and stays as it is.
        ivItemIdField = itemField;
        ivCustomerIdField = customerField;
        ivTransactionIdField = transactionField;
        ivTimeFormat = timeFormat;
        ivMinSupport = minSupport;
        ivMaxRuleSize = maxRuleSize;
        setUpdateMarks();
        // An update that gets this far also makes settings valid that were invalid before.
        ivRc = 0;
        // The result of updateCommon goes first and that of the check fills in when it is 0: with
        // renamed 0 and checked 1 the caller gets 1, with renamed 2 and checked 1 it gets 2.
        return renamed != 0 ? renamed : checked;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRSeqPatternSettings::deleteObject() {
    // The class passes its own message, 1520, for invalid settings; only a negative answer stops
    // the deletion.
    const short refused = deleteRefusal(cvSpsInvalid);
    if (refused < 0)
        return refused;
    return Pattern::deleteObject(*this);
}

short ZYRSeqPatternSettings::prepareRun(std::string& kernelCall, std::string& copyCall,
                                        ZYROutputInfoSet& outputInfo, long requested,
                                        long traceLevel, const std::vector<std::string>& callStack,
                                        const std::string& lastMsgFile,
                                        const std::string& statusFile,
                                        const std::string& settingsName, ZYR_MiningClass cls) {
    // Set ahead of the common preparation, which is handed the flag 1 but not the result type.
    ivResult.setResultType(ZYR_SPS_RESULT);
    return prepareRun2(1, kernelCall, copyCall, outputInfo, requested, traceLevel, callStack,
                       lastMsgFile, statusFile, settingsName, cls);
}

short ZYRSeqPatternSettings::save(std::ostream& out) {
    const short rc = saveCommonMis(out);
    // Must stay the last line of the section, where the stream constructor expects it after the
    // common part. The returned result is that of the common part.
    out << ivExtraValue << '\n';
    return rc;
}

short ZYRSeqPatternSettings::load(std::istream& in, ZYRMiningBase* base) {
    return loadObject(in, base);
}

short ZYRSeqPatternSettings::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    return loadOldObjects(in, base, [&in, base](const OldObject& old, short& rc) {
        // Taken from the stream before the object is built, so the line is consumed whatever
        // becomes of the construction.
        const int extra = static_cast<int>(zyrrules::readNumber(in));
        // Old objects go through the public constructor and thus through the same checks and
        // registration as new ones. They get empty item constraints and a maximum rule size of 0.
        auto* settings = new (std::nothrow) ZYRSeqPatternSettings(
            rc, old.name, base, old.data, old.taxonomy, old.selections, {}, old.itemField,
            old.customerField, old.transactionField, old.timeFormat, old.minSupport, 0);
        // The constructor has no parameter for the extra value, so it is added afterwards; the
        // test is needed because the nothrow new may return null.
        if (settings != nullptr)
            settings->ivExtraValue = extra;
        return settings;
    });
}

void ZYRSeqPatternSettings::registerLoaders() {
    zyrruleset::registerSettingsClass<ZYRSeqPatternSettings>();
}

// The deleter that registerSettingsClass enters for typed pointers ends here; it does not ask
// deleteRefusal.
void ZYRDelete(ZYRSeqPatternSettings* settings) {
    delete settings;
}

namespace {
// Constructing this object calls registerLoaders during static initialization, which enters both
// readers and the deleter before a section of this class can be read.
const zyrruleset::SettingsRegistration<ZYRSeqPatternSettings> cvRegistration;
} // namespace
