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

#include <new>

// Builds, changes, stores and writes out an object made of a data table and the names of three of
// its fields. Construction, reading from text and update all pass through checkParameters, which
// refuses field names the table lacks and fields that rest on a mapping or discretization.
// construct and update then set the field types on a private copy of the table, so the caller's
// table is not touched. Registration or renaming comes after those tests, and the result code
// stays in ivRc. Text is line based: boundary, flag and value field follow the head in that order,
// and save and the readers must agree on it.
ZYRDiscretization* ZYRDiscretization::pcvOriginalPtr = nullptr;

namespace {

// Message numbers that checkParameters reports with return code -1.
constexpr long cvNoBoundaryField = 1361;
constexpr long cvNoFlagField = 1362;
constexpr long cvNoValueField = 1363;
constexpr long cvMappedField = 1369;
// save and load both pass this key, so changing it also affects how text written earlier is read.
const char* const cvDescriptionKey = "#zyr-discretization-object-name";
constexpr ZYR_FieldType cvNumeric = 4;
constexpr ZYR_FieldType cvCategorical = 0;

// The kernel needs a numeric boundary and a categorical flag field.
short forceTypes(ZYRDataTable& table, const std::string& boundary, const std::string& flag) {
    // getField gives a pointer into the table, so setFieldType changes the table passed in. A name
    // that is not found gives -2.
    ZYRDataField* field = table.getField(boundary);
    short rc = field != nullptr ? field->setFieldType(cvNumeric) : -2;
    // A refusal of the flag field comes after the boundary field was already changed, so a failed
    // call can leave the table half converted. Callers therefore pass a copy of their own.
    if (rc < 0)
        return rc;
    field = table.getField(flag);
    return field != nullptr ? field->setFieldType(cvCategorical) : -2;
}

// The constructor of the one static object runs during static initialization, so the loaders are
// registered without an explicit call.
struct Registration {
    Registration() { ZYRDiscretization::registerLoaders(); }
} cvRegistration;

} // namespace

// A constructor cannot return a code, so a null table is reported both in rc and in ivRc, and
// construct is not reached because it needs a reference.
ZYRDiscretization::ZYRDiscretization(short& rc, std::string name, ZYRMiningBase* base,
                                     ZYRDataTable* table, std::string boundaryField,
                                     std::string flagField, std::string valueField) {
    if (table == nullptr)
        rc = ivRc = zyrRefuseNullTable();
    else
        rc = construct(name, base, *table, boundaryField, flagField, valueField);
}

ZYRDiscretization::ZYRDiscretization(short& rc, std::string name, ZYRMiningBase* base,
                                     const ZYRDataTable& table, std::string boundaryField,
                                     std::string flagField, std::string valueField) {
    rc = construct(name, base, table, boundaryField, flagField, valueField);
}

// Common body of the two constructors that take a table. The steps run in a fixed order and each
// is skipped once rc is negative, so an object with refused parameters never reaches registerAs.
short ZYRDiscretization::construct(const std::string& name, ZYRMiningBase* base,
                                   const ZYRDataTable& table, const std::string& boundaryField,
                                   const std::string& flagField, const std::string& valueField) {
    short rc = checkParameters(name, table, boundaryField, flagField, valueField);
    if (rc >= 0) {
        // Assignment copies the table deeply, so the type changes in the next step stay inside
        // this object.
        ivDataTable = table;
        rc = forceTypes(ivDataTable, boundaryField, flagField);
    }
    if (rc >= 0) {
        ivImported = 0;
        ivBoundaryField = boundaryField;
        ivFlagField = flagField;
        ivValueField = valueField;
        rc = registerAs(name, base);
    }
    // Positive codes from registerAs are kept too; only negative ones count as failure in this
    // class.
    return ivRc = rc;
}

// The callback checks ivName and ivDataTable, so readStored has to fill both before calling it. It
// reads the three lines in the order save writes them. The field types are not forced here.
ZYRDiscretization::ZYRDiscretization(short& rc, ZYRMiningBase* base, std::istream& in) {
    rc = readStored(base, in, [this](std::istream& is) {
        zyrReadLine(is, ivBoundaryField);
        zyrReadLine(is, ivFlagField);
        zyrReadLine(is, ivValueField);
        return checkParameters(ivName, ivDataTable, ivBoundaryField, ivFlagField, ivValueField);
    });
}

// This runs while the members of this class still exist; the base class destructors follow
// afterwards.
ZYRDiscretization::~ZYRDiscretization() {
    Pattern::destroy(*this);
}

short ZYRDiscretization::createObject(std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                                      std::string boundaryField, std::string flagField,
                                      std::string valueField, ZYRDiscretization*& out) {
    // Cleared first, so a caller that passed a null table gets a null object with the error code.
    out = nullptr;
    if (table == nullptr)
        return zyrRefuseNullTable();
    // The cast gives the pattern the same const argument type as the overload below, so both forms
    // build the object the same way.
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
    // On failure the three field names of the caller keep their former values.
    if (const short rc = getHead(name, base, table); rc < 0)
        return rc;
    boundaryField = ivBoundaryField;
    flagField = ivFlagField;
    valueField = ivValueField;
    // Returns the stored code rather than 0, so a positive code from construction is reported
    // again here.
    return ivRc;
}

short ZYRDiscretization::get(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table,
                             std::string& boundaryField, std::string& flagField,
                             std::string& valueField) const {
    if (const short rc = getHead(name, base, table); rc < 0)
        return rc;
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
    // The new names are tested against the incoming table, not the stored one, because both are
    // replaced together.
    short rc = checkParameters(name, table, boundaryField, flagField, valueField);
    if (rc < 0)
        return rc;
    // The types are forced on a copy before the rename, so that a refusal
    // changes nothing and the caller's table stays as it was.
    ZYRDataTable copy(table);
    rc = forceTypes(copy, boundaryField, flagField);
    if (rc < 0)
        return rc;
    // The rename is the last step that can refuse. The assignments after it run only on success,
    // so name, table and field names change together.
    rc = renameKeepingRc(name);
    if (rc < 0)
        return rc;
    // Stores the copy with the forced types, not the table the caller passed.
    ivDataTable = copy;
    ivBoundaryField = boundaryField;
    ivFlagField = flagField;
    ivValueField = valueField;
    setUpdateMarks();
    // A successful update also clears a code left by an earlier operation.
    return ivRc = 0;
}

// Tests run from general to specific and stop at the first failure: name and table, boundary,
// flag, value, then mapped fields. For a table with the fields low, flag and val, the boundary
// name lo gives -1 with message 1361, even if the flag name is wrong as well.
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
    // The test also follows function-field arguments. If val is a function field over a
    // discretization field, it is refused with 1369 although val itself is neither a mapping nor a
    // discretization field.
    if (table.containsVmpDiscrFields({boundaryField, flagField, valueField}, found))
        return assignException(pcvException, -1, cvMappedField, name, found);
    return 0;
}

// Chooses the message by the type of the user: 1367 when a discretization field uses this object,
// 1366 for any other type.
long ZYRDiscretization::usedMessage(ZYRTypedPointer::Type user) {
    return user == ZYRTypedPointerType<ZYRDiscretizationField>::value ? 1367 : 1366;
}

short ZYRDiscretization::originalPtr(ZYRDiscretization*& out, ZYRException*& exc,
                                     int mustExist) const {
    return Pattern::originalPtr(*this, out, exc, mustExist);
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
    // A set, so a field that serves in two roles is listed once. The table may then add further
    // names before the section is written.
    std::set<std::string> names{ivBoundaryField, ivFlagField, ivValueField};
    ivDataTable.addCompParamFields(names);
    // The selections, sorts and file names are empty, so this section carries no record filter or
    // order from a caller.
    const short rc = ivDataTable.writeDataTableParameters(out, names, {}, {}, "", 0, "", 0);
    // The name line is already in the stream at this point, so after a negative code the output is
    // incomplete.
    if (rc < 0)
        return rc;
    out << "boundary-field " << ivBoundaryField << '\n'
        << "interval-flag-field " << ivFlagField << '\n'
        << "value-field " << ivValueField << '\n';
    return 0;
}

short ZYRDiscretization::save(std::ostream& out) {
    const short rc = saveHead(out, cvDescriptionKey);
    if (rc < 0)
        return rc;
    // The stream constructor reads these lines back by position, without keywords; changing their
    // order would swap the roles of the fields.
    out << ivBoundaryField << '\n' << ivFlagField << '\n' << ivValueField << '\n';
    return rc;
}

short ZYRDiscretization::load(std::istream& in, ZYRMiningBase* base) {
    return zyrLoadDescribedObject<ZYRDiscretization>(in, base, cvDescriptionKey);
}

short ZYRDiscretization::load(std::istream& in, ZYRMiningBase* base, std::string& name,
                              ZYRDiscretization*& out) {
    return zyrReadReference(in, base, name, out);
}

short ZYRDiscretization::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    // The callback handles one list entry whose name and table have already been read, and takes
    // the three remaining lines from the same stream.
    return loadV1List(in, base, "the discretizations",
                      [base](ZYRIFStream& is, const std::string& name, const ZYRDataTable& table) {
                          std::string boundary, flag, value;
                          zyrReadLine(is, boundary);
                          zyrReadLine(is, flag);
                          zyrReadLine(is, value);
                          // The pointer is dropped after the call; only the return code goes back
                          // to loadV1List.
                          ZYRDiscretization* object = nullptr;
                          return createObject(name, base, table, boundary, flag, value, object);
                      });
}

short ZYRDiscretization::loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRDiscretization*& out) {
    return zyrLoadV1Reference(in, base, out);
}

// dis must not be null, since it is dereferenced without a test.
short ZYRWriteDiscretizationParameters(ZYRDiscretization* dis, std::ostream& out) {
    return dis->writeDiscretizationParameters(out);
}

void ZYRDelete(ZYRDiscretization* dis) {
    ZYRDiscretization::Pattern::zyrDelete(dis);
}
