// What the rule-mining object classes (name mappings, item categories,
// taxonomy relations, taxonomies) share inside the library: their message
// numbers and small helpers for the mining-base texts.
#ifndef ZYR_API_RULES_ZYRRULESINTERNAL_H
#define ZYR_API_RULES_ZYRRULESINTERNAL_H

#include "api/minbase/ZYRMiningBase.h"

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

} // namespace zyrrules

#endif
