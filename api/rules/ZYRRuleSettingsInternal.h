// What the rule-mining settings classes (association, sequential patterns,
// similar sequences) share inside the library: their message numbers, the
// look-up of the registered data object and taxonomy, and the registration
// of their readers and typed-pointer deleter.
#ifndef ZYR_API_RULES_ZYRRULESETTINGSINTERNAL_H
#define ZYR_API_RULES_ZYRRULESETTINGSINTERNAL_H

#include "api/core/ZYRTypedPointer.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRRulesInternal.h"

#include <istream>
#include <string>

class ZYRData;
class ZYRTaxonomy;

namespace zyrruleset {

constexpr long cvNameTaken = 1000;
constexpr long cvEmptyName = 1001;
constexpr long cvNoMemory = 1003;
constexpr long cvLocalWriteFailed = 1004;
constexpr long cvLineBreak = 1017;
constexpr long cvServerWriteFailed = 219;
constexpr long cvDataInvalid = 1200;
constexpr long cvTaxInvalid = 1440;
constexpr long cvSelectionInvalid = 1600;

constexpr long cvConfidenceRange = 1501;
constexpr long cvSupportRange = 1502;
constexpr long cvNoItemField = 1503;
constexpr long cvNoCustomerField = 1504;
constexpr long cvNoTransactionField = 1505;
constexpr long cvTooManyCombinations = 1506;
constexpr long cvNoTimeFormat = 1509;
constexpr long cvSortNotParallel = 1513;
constexpr long cvCustomerNotCategorical = 1515;
constexpr long cvTransactionNotCategorical = 1516;
constexpr long cvItemNotCategorical = 1517;
constexpr long cvConstraintInvalid = 1518;
constexpr long cvConstraintKinds = 1519;
constexpr long cvSpsInvalid = 1520;
constexpr long cvSpsNotStored = 1521;
constexpr long cvSpsCopy = 1522;
constexpr long cvAssInvalid = 1540;
constexpr long cvAssNotStored = 1541;
constexpr long cvAssCopy = 1542;
constexpr long cvRunning = 1574;

constexpr long cvSimInvalid = 1900;
constexpr long cvSimNotStored = 1901;
constexpr long cvSimCopy = 1902;
constexpr long cvNoValueField = 1903;
constexpr long cvNoSequenceField = 1904;
constexpr long cvNoTimeField = 1905;
constexpr long cvEpsilonRange = 1906;
constexpr long cvWindowRange = 1907;
constexpr long cvGapRange = 1908;
constexpr long cvFractionRange = 1909;
constexpr long cvSequenceNotCategorical = 1910;
constexpr long cvTimeNotDiscrete = 1911;
constexpr long cvValueNotContinuous = 1912;

// The registered objects of the given ones (null stays null); the
// look-up's error is the result.
short registeredData(ZYRData* data, ZYRData*& registered);
short registeredTaxonomy(ZYRTaxonomy* taxonomy, ZYRTaxonomy*& registered);

// The exception's message number (0 for none).
long messageOf(const ZYRException* exception);

// Registers the settings class T with the mining base's readers (current
// and old section format, both under T::cvMiningClass) and its deleter with
// the typed pointers.
template <class T> void registerSettingsClass() {
    ZYRRegisterSectionLoader(T::cvMiningClass,
                             [](std::istream& in, ZYRMiningBase* base, const std::string&, long,
                                long) { return T::load(in, base); });
    ZYRRegisterOldSectionLoader(T::cvMiningClass, T::loadV1);
    ZYRTypedPointer::registerDeleter(ZYRTypedPointerType<T>::value,
                                     [](void* object) { ZYRDelete(static_cast<T*>(object)); });
}

// Calls T::registerLoaders when the library is loaded.
template <class T> struct SettingsRegistration {
    SettingsRegistration() { T::registerLoaders(); }
};

} // namespace zyrruleset

#endif
