// What the rule-mining object classes (name mappings, item categories,
// taxonomy relations, taxonomies) share inside the library: their message
// numbers and small helpers for the mining-base texts, among them the
// reading of a stored reference by name.
#ifndef ZYR_API_RULES_ZYRRULESINTERNAL_H
#define ZYR_API_RULES_ZYRRULESINTERNAL_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/minbase/ZYRMiningBase.h"

#include <exception>
#include <istream>
#include <string>

namespace zyrrules {

constexpr long cvNameTaken = 1000;
constexpr long cvEmptyName = 1001;
constexpr long cvNoMemory = 1003;
constexpr long cvLineBreak = 1017;
constexpr long cvNoDescriptionFile = 1110;
constexpr long cvWrongDescription = 1111;
constexpr long cvWrongImport = 1113;
constexpr long cvTableInvalid = 1240;
constexpr long cvNullTable = 1242;

constexpr long cvNmpInvalid = 1300;
constexpr long cvNmpNoArgument = 1301;
constexpr long cvNmpNoDescription = 1302;
constexpr long cvNmpUsedByCategory = 1305;
constexpr long cvNmpNotStored = 1306;
constexpr long cvNmpCopy = 1307;
constexpr long cvNmpUsedBySettings = 1308;
constexpr long cvNmpUsedByField = 1309;
constexpr long cvNmpVmpField = 1310;

constexpr long cvCatInvalid = 1400;
constexpr long cvCatUsedByRelation = 1401;
constexpr long cvCatNotStored = 1402;
constexpr long cvCatCopy = 1403;
constexpr long cvCatUsedByTaxonomy = 1404;
constexpr long cvCatUsedByObject = 1405;
constexpr long cvCatNumberUnknown = 1406;

constexpr long cvRelInvalid = 1420;
constexpr long cvRelSameCategory = 1421;
constexpr long cvRelNoChildField = 1422;
constexpr long cvRelNoParentField = 1423;
constexpr long cvRelNoChild = 1424;
constexpr long cvRelNoParent = 1425;
constexpr long cvRelUsedByTaxonomy = 1426;
constexpr long cvRelNotStored = 1427;
constexpr long cvRelCopy = 1428;
constexpr long cvRelUsedByObject = 1429;
constexpr long cvRelVmpField = 1430;

constexpr long cvTaxInvalid = 1440;
constexpr long cvTaxBottom = 1441;
constexpr long cvTaxEmpty = 1442;
constexpr long cvTaxFirst = 1443;
constexpr long cvTaxImplied = 1444;
constexpr long cvTaxCycle = 1445;
constexpr long cvTaxApart = 1446;
constexpr long cvTaxNotHeld = 1447;
constexpr long cvTaxUsedByAssoc = 1448;
constexpr long cvTaxUsedBySeqPat = 1449;
constexpr long cvTaxNotStored = 1450;
constexpr long cvTaxCopy = 1451;
constexpr long cvTaxUsedByObject = 1452;
constexpr long cvTaxRelationNotIn = 1453;

constexpr const char* cvNmpDescriptionKey = "#zyr-name-mapping-object-name";
constexpr const char* cvRelDescriptionKey = "#zyr-taxonomy-relation-object-categories";

// The base's port state; normal for no base, without touching the
// session's exception.
inline ZYR_PortState portStateOf(ZYRMiningBase* base) {
    ZYR_PortState state = ZYR_PortNormal;
    if (base != nullptr)
        ZYRQueryPortState(base, state);
    return state;
}

inline bool importing(ZYRMiningBase* base) {
    return portStateOf(base) == ZYR_PortImport;
}

inline bool exporting(ZYRMiningBase* base) {
    const ZYR_PortState state = portStateOf(base);
    return state == ZYR_PortExport || state == ZYR_PortExportWithoutResults;
}

// A whole line; at the end of the stream an empty one.
inline std::string readLine(std::istream& in) {
    std::string line;
    if (!std::getline(in, line))
        line.clear();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The line's decimal number; a line without one reads as 0.
inline long readNumber(std::istream& in) {
    const std::string line = readLine(in);
    return std::strtol(line.c_str(), nullptr, 10);
}

inline bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// The object of that name; while the base imports only an imported object
// exported under that name, trying name, name_1, name_2, ... The result is
// the first look-up's.
template <class T> short storedForLoad(ZYRMiningBase* base, const std::string& name, T*& object) {
    object = nullptr;
    T* found = nullptr;
    const short first = ZYRObjectPatternT<T>::getElement(base, name, found);
    if (first < 0 || !importing(base)) {
        object = found;
        return first;
    }
    for (long i = 1; found != nullptr; ++i) {
        if (found->getImported() != 0 && found->getImportName() == name) {
            object = found;
            break;
        }
        if (ZYRObjectPatternT<T>::getElement(base, name + "_" + std::to_string(i), found) < 0)
            break;
    }
    return first;
}

// A stored reference of the mining-base text: a name line, which an import
// reads only with its description file (else 1110, -2), and the object
// storedForLoad finds for it (else notStored, -2, with the name).
template <class T>
short loadReference(std::istream& in, ZYRMiningBase* base, long notStored, T*& object) {
    object = nullptr;
    try {
        if (importing(base)) {
            ZYRIFStream* des = nullptr;
            ZYRGetDesInFile(base, des);
            if (des == nullptr)
                return assignException(ZYRBase::pcvException, -2, cvNoDescriptionFile);
        }
        const std::string name = readLine(in);
        const short first = storedForLoad(base, name, object);
        if (first < 0) {
            object = nullptr;
            return first;
        }
        if (object == nullptr)
            return assignException(ZYRBase::pcvException, -2, notStored, name);
        return first;
    } catch (const std::exception& e) {
        return assignException(ZYRBase::pcvException, -2, &e);
    }
}

} // namespace zyrrules

#endif
