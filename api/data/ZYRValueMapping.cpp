// The value mapping: construction and checks, the object pattern, its
// parameter-file section and its mining-base text (current and old form).
#include "api/data/ZYRValueMapping.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRStringLists.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRImportAwareLookUp.h"
#include "api/data/ZYRObjectTextT.h"
#include "api/data/ZYRTableObjectSteps.h"
#include "api/data/ZYRValueMappingField.h"

#include <new>

ZYRValueMapping* ZYRValueMapping::pcvOriginalPtr = nullptr;

namespace {

using Pattern = ZYRObjectPatternT<ZYRValueMapping>;

constexpr long cvNoArgumentFields = 1339;
constexpr long cvMissingArguments = 1331;
constexpr long cvMissingValueField = 1332;
constexpr long cvMappedField = 1338;
const char* const cvDescriptionKey = "#zyr-value-mapping-object-name";

struct Registration {
    Registration() { ZYRValueMapping::registerLoaders(); }
} cvRegistration;

} // namespace

void ZYRValueMapping::registerLoaders() {
    zyrRegisterObjectLoaders<ZYRValueMapping>();
}

ZYRValueMapping::ZYRValueMapping() {
    ivClassType = cvMiningClass;
}

ZYRValueMapping::ZYRValueMapping(short& rc, std::string name, ZYRMiningBase* base,
                                 ZYRDataTable* table,
                                 const std::vector<std::string>& argumentFields,
                                 std::string valueField) {
    ivClassType = cvMiningClass;
    if (table == nullptr)
        rc = ivRc = zyrRefuseNullTable();
    else
        rc = construct(name, base, *table, argumentFields, valueField);
}

ZYRValueMapping::ZYRValueMapping(short& rc, std::string name, ZYRMiningBase* base,
                                 const ZYRDataTable& table,
                                 const std::vector<std::string>& argumentFields,
                                 std::string valueField) {
    ivClassType = cvMiningClass;
    rc = construct(name, base, table, argumentFields, valueField);
}

short ZYRValueMapping::construct(const std::string& name, ZYRMiningBase* base,
                                 const ZYRDataTable& table,
                                 const std::vector<std::string>& argumentFields,
                                 const std::string& valueField) {
    short rc = checkParameters(name, table, argumentFields, valueField);
    if (rc >= 0) {
        ivImported = 0;
        ivName = name;
        pivMiningBase = base;
        ivDataTable = table;
        ivArgumentFields = argumentFields;
        ivValueField = valueField;
        rc = createElement(base);
        if (rc >= 0)
            rc = setUpdateMarks();
    }
    return ivRc = rc;
}

ZYRValueMapping::ZYRValueMapping(short& rc, ZYRMiningBase* base, std::istream& in) {
    ivClassType = cvMiningClass;
    pivMiningBase = base;
    try {
        rc = loadBasic(in);
        if (rc >= 0)
            rc = ivDataTable.load(in, base);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        const short tableRc = rc;
        long count = 0;
        rc = zyrReadLongLine(in, "the value mapping " + ivName, count);
        for (long i = 0; rc >= 0 && i < count; ++i) {
            std::string field;
            zyrReadLine(in, field);
            ivArgumentFields.push_back(field);
        }
        if (rc >= 0) {
            zyrReadLine(in, ivValueField);
            rc = checkParameters(ivName, ivDataTable, ivArgumentFields, ivValueField);
        }
        if (rc >= 0) {
            const ZYR_PortState port = zyrPortOf(base);
            if (port == ZYR_PortImport) {
                ivImported = 1;
                ivImportName = ivName;
            }
            rc = ZYRCreateElementWithName(base, *this, port);
            if (rc == 0)
                rc = tableRc;
        }
    } catch (const std::exception& e) {
        rc = assignException(pcvException, -2, &e);
    }
    ivRc = rc;
}

ZYRValueMapping::~ZYRValueMapping() {
    Pattern::destroy(*this);
}

short ZYRValueMapping::createObject(std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                                    const std::vector<std::string>& argumentFields,
                                    std::string valueField, ZYRValueMapping*& out) {
    out = nullptr;
    if (table == nullptr)
        return zyrRefuseNullTable();
    return Pattern::createObject(out, name, base, *table, argumentFields, valueField);
}

short ZYRValueMapping::createObject(std::string name, ZYRMiningBase* base,
                                    const ZYRDataTable& table,
                                    const std::vector<std::string>& argumentFields,
                                    std::string valueField, ZYRValueMapping*& out) {
    return Pattern::createObject(out, name, base, table, argumentFields, valueField);
}

short ZYRValueMapping::get(std::string& name, ZYRMiningBase*& base, ZYRDataTable*& table,
                           std::vector<std::string>& argumentFields,
                           std::string& valueField) const {
    if (const short rc = zyrCopyTableOut<ZYRValueMapping>(ivRc, ivDataTable, table); rc < 0)
        return rc;
    name = ivName;
    base = pivMiningBase;
    argumentFields = ivArgumentFields;
    valueField = ivValueField;
    return ivRc;
}

short ZYRValueMapping::get(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table,
                           std::vector<std::string>& argumentFields,
                           std::string& valueField) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg);
    name = ivName;
    base = pivMiningBase;
    table = ivDataTable;
    argumentFields = ivArgumentFields;
    valueField = ivValueField;
    return ivRc;
}

short ZYRValueMapping::update(std::string name, ZYRDataTable* table,
                              const std::vector<std::string>& argumentFields,
                              std::string valueField) {
    if (table == nullptr)
        return zyrRefuseNullTable();
    return update(name, *table, argumentFields, valueField);
}

short ZYRValueMapping::update(std::string name, const ZYRDataTable& table,
                              const std::vector<std::string>& argumentFields,
                              std::string valueField) {
    short rc = checkParameters(name, table, argumentFields, valueField);
    if (rc < 0)
        return rc;
    rc = zyrRenameKeepingRc(*this, ivRc, name);
    if (rc < 0)
        return rc;
    ivDataTable = table;
    ivArgumentFields = argumentFields;
    ivValueField = valueField;
    setUpdateMarks();
    return ivRc = rc;
}

short ZYRValueMapping::checkParameters(const std::string& name, const ZYRDataTable& table,
                                       const std::vector<std::string>& argumentFields,
                                       const std::string& valueField) {
    if (const short rc = zyrCheckNameAndTable(name, table); rc < 0)
        return rc;
    if (argumentFields.empty())
        return assignException(pcvException, -1, cvNoArgumentFields, name);
    std::set<std::string> names;
    table.getFieldNames(names);
    std::vector<std::string> missing;
    for (const std::string& field : argumentFields)
        if (names.count(field) == 0)
            missing.push_back(field);
    if (!missing.empty())
        return assignException(pcvException, -1, cvMissingArguments, name,
                               zyrSequenceString(missing));
    if (names.count(valueField) == 0)
        return assignException(pcvException, -1, cvMissingValueField, name, valueField);
    std::set<std::string> used(argumentFields.begin(), argumentFields.end());
    used.insert(valueField);
    std::string found;
    if (table.containsVmpDiscrFields(used, found))
        return assignException(pcvException, -1, cvMappedField, name, found);
    return 0;
}

short ZYRValueMapping::checkRc() {
    return Pattern::checkRc(*this);
}

short ZYRValueMapping::deleteObject() {
    return Pattern::deleteObject(*this);
}

long ZYRValueMapping::usedMessage(ZYRTypedPointer::Type user) {
    switch (user) {
    case ZYRTypedPointerType<ZYRClassifySettings>::value:
        return 1342;
    case ZYRTypedPointerType<ZYRClusFieldParams>::value:
        return 1343;
    case ZYRTypedPointerType<ZYRValueMappingField>::value:
        return 1336;
    default:
        return 1335;
    }
}

short ZYRValueMapping::originalPtr(ZYRValueMapping*& out, ZYRException*& exc, int mustExist) const {
    return Pattern::originalPtr(*this, out, exc, mustExist);
}

short ZYRValueMapping::getElement(ZYRMiningBase* base, ZYRValueMapping*& out) const {
    return Pattern::getElement(base, ivName, out);
}

short ZYRValueMapping::createElement(ZYRMiningBase* base) {
    return Pattern::createElement(base, this);
}

short ZYRValueMapping::deleteElement(ZYRMiningBase* base) {
    return Pattern::deleteElement(base, this);
}

short ZYRValueMapping::getElementForFieldUseRel(ZYRMiningBase* base, const std::string& name,
                                                ZYRValueMapping*& out) {
    return zyrLookUpReference(base, name, out);
}

short ZYRValueMapping::getReferences(std::set<ZYRClusFieldParams*>& out) {
    ZYRUseRelT<ZYRClusFieldParams>::getReferences(this, out, pcvException);
    return 0;
}

short ZYRValueMapping::getReferences(std::set<ZYRClassifySettings*>& out) {
    ZYRUseRelT<ZYRClassifySettings>::getReferences(this, out, pcvException);
    return 0;
}

short ZYRValueMapping::getReferences(std::set<ZYRValueMappingField*>& out) {
    ZYRUseRelT<ZYRValueMappingField>::getReferences(this, out, pcvException);
    return 0;
}

short ZYRValueMapping::writeValueMappingParameters(std::ostream& out) {
    out << ivName << '\n';
    std::set<std::string> names(ivArgumentFields.begin(), ivArgumentFields.end());
    names.insert(ivValueField);
    ivDataTable.addCompParamFields(names);
    const short rc = ivDataTable.writeDataTableParameters(out, names, {}, {}, "", 0, "", 0);
    if (rc < 0)
        return rc;
    out << "argument-fields " << ivArgumentFields.size() << '\n';
    for (const std::string& field : ivArgumentFields)
        out << field << '\n';
    out << "value-field " << ivValueField << '\n';
    return 0;
}

short ZYRValueMapping::save(std::ostream& out) {
    zyrDescribeForExport(pivMiningBase, cvDescriptionKey, ivName);
    saveBasic(out);
    const short rc = ivDataTable.save(out, pivMiningBase);
    if (rc < 0)
        return rc;
    out << ivArgumentFields.size() << '\n';
    for (const std::string& field : ivArgumentFields)
        out << field << '\n';
    out << ivValueField << '\n';
    return rc;
}

short ZYRValueMapping::load(std::istream& in, ZYRMiningBase* base) {
    return zyrLoadDescribedObject<ZYRValueMapping>(in, base, cvDescriptionKey);
}

short ZYRValueMapping::load(std::istream& in, ZYRMiningBase* base, std::string& name,
                            ZYRValueMapping*& out) {
    out = nullptr;
    if (const short rc = zyrRequireDescriptionFile(base); rc < 0)
        return rc;
    zyrReadLine(in, name);
    return zyrImportAwareLookUp(base, name, out);
}

short ZYRValueMapping::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    long count = 0;
    short rc = zyrReadLongLine(in, "the value mappings", count);
    if (rc < 0)
        return rc;
    short warning = 0;
    for (long i = 0; i < count; ++i) {
        std::string name, argument, valueField;
        zyrReadLine(in, name);
        ZYRDataTable* table = nullptr;
        rc = ZYRDataTable::loadV1(in, base, table, pcvException);
        if (rc < 0)
            return rc;
        if (rc == 1)
            warning = 1;
        zyrReadLine(in, argument);
        zyrReadLine(in, valueField);
        ZYRValueMapping* object = nullptr;
        rc = createObject(name, base, *table, {argument}, valueField, object);
        delete table;
        if (rc < 0)
            return rc;
    }
    return rc == 0 ? warning : rc;
}

short ZYRValueMapping::loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRValueMapping*& out) {
    return zyrLoadV1Reference(in, base, out);
}

short ZYROriginalVmpPtr(ZYRValueMapping* vmp, ZYRValueMapping*& out, ZYRException*& exc) {
    out = nullptr;
    if (vmp == nullptr)
        return -2;
    return vmp->originalPtr(out, exc, 1);
}

short ZYRWriteValueMappingParameters(ZYRValueMapping* vmp, std::ostream& out) {
    return vmp->writeValueMappingParameters(out);
}

void ZYRDelete(ZYRValueMapping* vmp) {
    Pattern::zyrDelete(vmp);
}
