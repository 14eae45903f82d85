// The discretization: construction with the forced field types, the object
// pattern, its parameter-file section and its mining-base text.
#include "api/data/ZYRDiscretization.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRDiscretizationField.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRImportAwareLookUp.h"
#include "api/data/ZYRObjectTextT.h"
#include "api/data/ZYRTableObjectSteps.h"

#include <new>

ZYRDiscretization* ZYRDiscretization::pcvOriginalPtr = nullptr;

namespace {

using Pattern = ZYRObjectPatternT<ZYRDiscretization>;

constexpr long cvNoBoundaryField = 1361;
constexpr long cvNoFlagField = 1362;
constexpr long cvNoValueField = 1363;
constexpr long cvMappedField = 1369;
const char* const cvDescriptionKey = "#zyr-discretization-object-name";
constexpr ZYR_FieldType cvNumeric = 4;
constexpr ZYR_FieldType cvCategorical = 0;

// The kernel needs a numeric boundary and a categorical flag field.
short forceTypes(ZYRDataTable& table, const std::string& boundary, const std::string& flag) {
    ZYRDataField* field = table.getField(boundary);
    short rc = field != nullptr ? field->setFieldType(cvNumeric) : -2;
    if (rc < 0)
        return rc;
    field = table.getField(flag);
    return field != nullptr ? field->setFieldType(cvCategorical) : -2;
}

struct Registration {
    Registration() { ZYRDiscretization::registerLoaders(); }
} cvRegistration;

} // namespace

void ZYRDiscretization::registerLoaders() {
    zyrRegisterObjectLoaders<ZYRDiscretization>();
}

ZYRDiscretization::ZYRDiscretization() {
    ivClassType = cvMiningClass;
}

ZYRDiscretization::ZYRDiscretization(short& rc, std::string name, ZYRMiningBase* base,
                                     ZYRDataTable* table, std::string boundaryField,
                                     std::string flagField, std::string valueField) {
    ivClassType = cvMiningClass;
    if (table == nullptr)
        rc = ivRc = zyrRefuseNullTable();
    else
        rc = construct(name, base, *table, boundaryField, flagField, valueField);
}

ZYRDiscretization::ZYRDiscretization(short& rc, std::string name, ZYRMiningBase* base,
                                     const ZYRDataTable& table, std::string boundaryField,
                                     std::string flagField, std::string valueField) {
    ivClassType = cvMiningClass;
    rc = construct(name, base, table, boundaryField, flagField, valueField);
}

short ZYRDiscretization::construct(const std::string& name, ZYRMiningBase* base,
                                   const ZYRDataTable& table, const std::string& boundaryField,
                                   const std::string& flagField, const std::string& valueField) {
    short rc = checkParameters(name, table, boundaryField, flagField, valueField);
    if (rc >= 0) {
        ivDataTable = table;
        rc = forceTypes(ivDataTable, boundaryField, flagField);
    }
    if (rc >= 0) {
        ivImported = 0;
        ivName = name;
        pivMiningBase = base;
        ivBoundaryField = boundaryField;
        ivFlagField = flagField;
        ivValueField = valueField;
        rc = createElement(base);
        if (rc >= 0)
            rc = setUpdateMarks();
    }
    return ivRc = rc;
}

ZYRDiscretization::ZYRDiscretization(short& rc, ZYRMiningBase* base, std::istream& in) {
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
        zyrReadLine(in, ivBoundaryField);
        zyrReadLine(in, ivFlagField);
        zyrReadLine(in, ivValueField);
        rc = checkParameters(ivName, ivDataTable, ivBoundaryField, ivFlagField, ivValueField);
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

ZYRDiscretization::~ZYRDiscretization() {
    Pattern::destroy(*this);
}

short ZYRDiscretization::createObject(std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                                      std::string boundaryField, std::string flagField,
                                      std::string valueField, ZYRDiscretization*& out) {
    out = nullptr;
    if (table == nullptr)
        return zyrRefuseNullTable();
    return Pattern::createObject(out, name, base, static_cast<const ZYRDataTable&>(*table),
                                 boundaryField, flagField, valueField);
}

short ZYRDiscretization::createObject(std::string name, ZYRMiningBase* base,
                                      const ZYRDataTable& table, std::string boundaryField,
                                      std::string flagField, std::string valueField,
                                      ZYRDiscretization*& out) {
    return Pattern::createObject(out, name, base, table, boundaryField, flagField, valueField);
}

short ZYRDiscretization::get(std::string& name, ZYRMiningBase*& base, ZYRDataTable*& table,
                             std::string& boundaryField, std::string& flagField,
                             std::string& valueField) const {
    if (const short rc = zyrCopyTableOut<ZYRDiscretization>(ivRc, ivDataTable, table); rc < 0)
        return rc;
    name = ivName;
    base = pivMiningBase;
    boundaryField = ivBoundaryField;
    flagField = ivFlagField;
    valueField = ivValueField;
    return ivRc;
}

short ZYRDiscretization::get(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table,
                             std::string& boundaryField, std::string& flagField,
                             std::string& valueField) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg);
    name = ivName;
    base = pivMiningBase;
    table = ivDataTable;
    boundaryField = ivBoundaryField;
    flagField = ivFlagField;
    valueField = ivValueField;
    return ivRc;
}

short ZYRDiscretization::update(std::string name, ZYRDataTable* table, std::string boundaryField,
                                std::string flagField, std::string valueField) {
    if (table == nullptr)
        return zyrRefuseNullTable();
    return update(name, *table, boundaryField, flagField, valueField);
}

short ZYRDiscretization::update(std::string name, ZYRDataTable& table, std::string boundaryField,
                                std::string flagField, std::string valueField) {
    short rc = checkParameters(name, table, boundaryField, flagField, valueField);
    if (rc < 0)
        return rc;
    // The types are forced on a copy before the rename, so that a refusal
    // changes nothing and the caller's table stays as it was.
    ZYRDataTable copy(table);
    rc = forceTypes(copy, boundaryField, flagField);
    if (rc < 0)
        return rc;
    rc = zyrRenameKeepingRc(*this, ivRc, name);
    if (rc < 0)
        return rc;
    ivDataTable = copy;
    ivBoundaryField = boundaryField;
    ivFlagField = flagField;
    ivValueField = valueField;
    setUpdateMarks();
    return ivRc = 0;
}

short ZYRDiscretization::checkParameters(const std::string& name, const ZYRDataTable& table,
                                         const std::string& boundaryField,
                                         const std::string& flagField,
                                         const std::string& valueField) {
    if (const short rc = zyrCheckNameAndTable(name, table); rc < 0)
        return rc;
    std::set<std::string> names;
    table.getFieldNames(names);
    if (names.count(boundaryField) == 0)
        return assignException(pcvException, -1, cvNoBoundaryField);
    if (names.count(flagField) == 0)
        return assignException(pcvException, -1, cvNoFlagField);
    if (names.count(valueField) == 0)
        return assignException(pcvException, -1, cvNoValueField);
    std::string found;
    if (table.containsVmpDiscrFields({boundaryField, flagField, valueField}, found))
        return assignException(pcvException, -1, cvMappedField, name, found);
    return 0;
}

short ZYRDiscretization::checkRc() {
    return Pattern::checkRc(*this);
}

short ZYRDiscretization::deleteObject() {
    return Pattern::deleteObject(*this);
}

long ZYRDiscretization::usedMessage(ZYRTypedPointer::Type user) {
    return user == ZYRTypedPointerType<ZYRDiscretizationField>::value ? 1367 : 1366;
}

short ZYRDiscretization::originalPtr(ZYRDiscretization*& out, ZYRException*& exc,
                                     int mustExist) const {
    return Pattern::originalPtr(*this, out, exc, mustExist);
}

short ZYRDiscretization::getElement(ZYRMiningBase* base, ZYRDiscretization*& out) const {
    return Pattern::getElement(base, ivName, out);
}

short ZYRDiscretization::createElement(ZYRMiningBase* base) {
    return Pattern::createElement(base, this);
}

short ZYRDiscretization::deleteElement(ZYRMiningBase* base) {
    return Pattern::deleteElement(base, this);
}

short ZYRDiscretization::getElementForFieldUseRel(ZYRMiningBase* base, const std::string& name,
                                                  ZYRDiscretization*& out) {
    return zyrLookUpReference(base, name, out);
}

short ZYRDiscretization::getReferences(std::set<ZYRDiscretizationField*>& out) {
    ZYRUseRelT<ZYRDiscretizationField>::getReferences(this, out, pcvException);
    return 0;
}

short ZYRDiscretization::writeDiscretizationParameters(std::ostream& out) {
    out << ivName << '\n';
    std::set<std::string> names{ivBoundaryField, ivFlagField, ivValueField};
    ivDataTable.addCompParamFields(names);
    const short rc = ivDataTable.writeDataTableParameters(out, names, {}, {}, "", 0, "", 0);
    if (rc < 0)
        return rc;
    out << "boundary-field " << ivBoundaryField << '\n'
        << "interval-flag-field " << ivFlagField << '\n'
        << "value-field " << ivValueField << '\n';
    return 0;
}

short ZYRDiscretization::save(std::ostream& out) {
    zyrDescribeForExport(pivMiningBase, cvDescriptionKey, ivName);
    saveBasic(out);
    const short rc = ivDataTable.save(out, pivMiningBase);
    if (rc < 0)
        return rc;
    out << ivBoundaryField << '\n' << ivFlagField << '\n' << ivValueField << '\n';
    return rc;
}

short ZYRDiscretization::load(std::istream& in, ZYRMiningBase* base) {
    return zyrLoadDescribedObject<ZYRDiscretization>(in, base, cvDescriptionKey);
}

short ZYRDiscretization::load(std::istream& in, ZYRMiningBase* base, std::string& name,
                              ZYRDiscretization*& out) {
    out = nullptr;
    if (const short rc = zyrRequireDescriptionFile(base); rc < 0)
        return rc;
    zyrReadLine(in, name);
    return zyrImportAwareLookUp(base, name, out);
}

short ZYRDiscretization::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    long count = 0;
    short rc = zyrReadLongLine(in, "the discretizations", count);
    if (rc < 0)
        return rc;
    short warning = 0;
    for (long i = 0; i < count; ++i) {
        std::string name, boundary, flag, value;
        zyrReadLine(in, name);
        ZYRDataTable* table = nullptr;
        rc = ZYRDataTable::loadV1(in, base, table, pcvException);
        if (rc < 0)
            return rc;
        if (rc == 1)
            warning = 1;
        zyrReadLine(in, boundary);
        zyrReadLine(in, flag);
        zyrReadLine(in, value);
        ZYRDiscretization* object = nullptr;
        rc = createObject(name, base, static_cast<const ZYRDataTable&>(*table), boundary, flag,
                          value, object);
        delete table;
        if (rc < 0)
            return rc;
    }
    return rc == 0 ? warning : rc;
}

short ZYRDiscretization::loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRDiscretization*& out) {
    return zyrLoadV1Reference(in, base, out);
}

short ZYRWriteDiscretizationParameters(ZYRDiscretization* dis, std::ostream& out) {
    return dis->writeDiscretizationParameters(out);
}

void ZYRDelete(ZYRDiscretization* dis) {
    Pattern::zyrDelete(dis);
}
