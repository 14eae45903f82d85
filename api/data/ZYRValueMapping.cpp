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
#include "api/data/ZYRValueMappingField.h"

#include <new>

// Builds, checks and stores value mappings, and writes their table for a run. Both public
// constructors and update pass through checkParameters before a member changes, and the stream
// constructor runs the same check on what it has read. Text written by save is read back by the
// stream constructor in the same line order, while the older form goes through loadV1 into
// createObject. Failures travel as negative return codes, with the detail placed in the shared
// exception, and ivRc keeps the code of the last construction or update.
ZYRValueMapping* ZYRValueMapping::pcvOriginalPtr = nullptr;

namespace {

constexpr long cvNoArgumentFields = 1339;
constexpr long cvMissingArguments = 1331;
constexpr long cvMissingValueField = 1332;
constexpr long cvMappedField = 1338;
// save and load have to pass the same key, so changing this text also changes what load expects in
// bases that were saved earlier.
const char* const cvDescriptionKey = "#zyr-value-mapping-object-name";

// The one object of this type exists for its constructor: it runs during static initialization, so
// the loaders are registered without a call from elsewhere.
struct Registration {
    Registration() { ZYRValueMapping::registerLoaders(); }
} cvRegistration;

} // namespace

ZYRValueMapping::ZYRValueMapping(short& rc, std::string name, ZYRMiningBase* base,
                                 ZYRDataTable* table,
                                 const std::vector<std::string>& argumentFields,
                                 std::string valueField) {
    // A constructor has no return value, so the refusal goes both to the caller's rc and to ivRc,
    // which marks the object itself as failed.
    if (table == nullptr)
        rc = ivRc = zyrRefuseNullTable();
    else
        rc = construct(name, base, *table, argumentFields, valueField);
}

ZYRValueMapping::ZYRValueMapping(short& rc, std::string name, ZYRMiningBase* base,
                                 const ZYRDataTable& table,
                                 const std::vector<std::string>& argumentFields,
                                 std::string valueField) {
    rc = construct(name, base, table, argumentFields, valueField);
}

// Shared by the two public constructors. The members are filled before registerAs, so the mapping
// is complete when it enters the base, and a failed check leaves them unset and the object
// unregistered.
short ZYRValueMapping::construct(const std::string& name, ZYRMiningBase* base,
                                 const ZYRDataTable& table,
                                 const std::vector<std::string>& argumentFields,
                                 const std::string& valueField) {
    short rc = checkParameters(name, table, argumentFields, valueField);
    if (rc >= 0) {
        ivImported = 0;
        ivDataTable = table;
        ivArgumentFields = argumentFields;
        ivValueField = valueField;
        rc = registerAs(name, base);
    }
    return ivRc = rc;
}

ZYRValueMapping::ZYRValueMapping(short& rc, ZYRMiningBase* base, std::istream& in) {
    // The lambda reads the part that follows the head, in the order save writes it. For argument
    // fields A and B and value field V the lines are 2, A, B, V. It uses ivName and ivDataTable,
    // so both must be filled before it runs.
    rc = readStored(base, in, [this](std::istream& is) {
        long count = 0;
        short read = zyrReadLongLine(is, "the value mapping " + ivName, count);
        // A count of zero or less reads no field. The list then stays empty and checkParameters
        // refuses the object.
        for (long i = 0; read >= 0 && i < count; ++i) {
            std::string field;
            zyrReadLine(is, field);
            ivArgumentFields.push_back(field);
        }
        if (read < 0)
            return read;
        zyrReadLine(is, ivValueField);
        // Stored text gets the same check as a new mapping, so a field name that is not in the
        // stored table is refused here too.
        return checkParameters(ivName, ivDataTable, ivArgumentFields, ivValueField);
    });
}

ZYRValueMapping::~ZYRValueMapping() {
    Pattern::destroy(*this);
}

short ZYRValueMapping::createObject(std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                                    const std::vector<std::string>& argumentFields,
                                    std::string valueField, ZYRValueMapping*& out) {
    // Cleared before the null test, so a refused call still leaves the caller with a null pointer.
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
    // When the head cannot be handed out, argumentFields and valueField keep what the caller had
    // in them.
    if (const short rc = getHead(name, base, table); rc < 0)
        return rc;
    argumentFields = ivArgumentFields;
    valueField = ivValueField;
    // Hands back the mapping's own state, so a positive code from its construction or update still
    // reaches the caller.
    return ivRc;
}

short ZYRValueMapping::get(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table,
                           std::vector<std::string>& argumentFields,
                           std::string& valueField) const {
    if (const short rc = getHead(name, base, table); rc < 0)
        return rc;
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

// Checks first, then renames, then takes the new values. A failed check or rename returns before
// table and fields are touched, so the mapping never mixes old and new fields.
short ZYRValueMapping::update(std::string name, const ZYRDataTable& table,
                              const std::vector<std::string>& argumentFields,
                              std::string valueField) {
    short rc = checkParameters(name, table, argumentFields, valueField);
    if (rc < 0)
        return rc;
    rc = renameKeepingRc(name);
    if (rc < 0)
        return rc;
    ivDataTable = table;
    ivArgumentFields = argumentFields;
    ivValueField = valueField;
    // Comes after the assignments, so a refused update sets no marks.
    setUpdateMarks();
    return ivRc = rc;
}

// Static, so it can judge values before an object holds them. The tests run from general to
// specific and the first failure decides the message: name and table, an empty argument list,
// missing argument fields, the value field, then the fields used together.
short ZYRValueMapping::checkParameters(const std::string& name, const ZYRDataTable& table,
                                       const std::vector<std::string>& argumentFields,
                                       const std::string& valueField) {
    if (const short rc = zyrCheckNameAndTable(name, table); rc < 0)
        return rc;
    if (argumentFields.empty())
        return assignException(pcvException, -1, cvNoArgumentFields, name);
    std::set<std::string> names;
    table.getFieldNames(names);
    // Missing fields are collected so that one message names them together. With table fields A
    // and B and arguments A, X and Y, the report lists X and Y.
    std::vector<std::string> missing;
    for (const std::string& field : argumentFields)
        if (names.count(field) == 0)
            missing.push_back(field);
    if (!missing.empty())
        return assignException(pcvException, -1, cvMissingArguments, name,
                               zyrSequenceString(missing));
    if (names.count(valueField) == 0)
        return assignException(pcvException, -1, cvMissingValueField, name, valueField);
    // Argument fields and value field are tested as one set, and found receives the name that goes
    // into the message.
    std::set<std::string> used(argumentFields.begin(), argumentFields.end());
    used.insert(valueField);
    std::string found;
    if (table.containsVmpDiscrFields(used, found))
        return assignException(pcvException, -1, cvMappedField, name, found);
    return 0;
}

// Picks the message number by the type of the object that uses the mapping. A user type without a
// case of its own gets 1335, so a new kind of user works without a change here but with the
// general text.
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

// Writes the name, the table section and then the roles of the fields. With arguments B, A and
// value field V, the table is written for the set A, B, V, and the lines after it are
// argument-fields 2, B, A, value-field V.
short ZYRValueMapping::writeValueMappingParameters(std::ostream& out) {
    out << ivName << '\n';
    // A set sorts the names and drops duplicates, so it loses the argument order. The list written
    // after the table carries that order.
    std::set<std::string> names(ivArgumentFields.begin(), ivArgumentFields.end());
    names.insert(ivValueField);
    // Has to run before the table is written, because it may extend the set of names that selects
    // the fields.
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
    const short rc = saveHead(out, cvDescriptionKey);
    if (rc < 0)
        return rc;
    // The count goes first because the reader has no other mark for where the argument fields end
    // and the value field begins.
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
    return zyrReadReference(in, base, name, out);
}

short ZYRValueMapping::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    return loadV1List(in, base, "the value mappings",
                      [base](ZYRIFStream& is, const std::string& name, const ZYRDataTable& table) {
                          // The old form has exactly one argument field and therefore no count
                          // line: one line for the argument, the next for the value field. The
                          // order of the two reads matters.
                          std::string argument, valueField;
                          zyrReadLine(is, argument);
                          zyrReadLine(is, valueField);
                          ZYRValueMapping* object = nullptr;
                          return createObject(name, base, table, {argument}, valueField, object);
                      });
}

short ZYRValueMapping::loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRValueMapping*& out) {
    return zyrLoadV1Reference(in, base, out);
}

// A free function, so code that has only a forward declaration of the class can call it. A null
// mapping gives -2 with out set to null and exc left as it was.
short ZYROriginalVmpPtr(ZYRValueMapping* vmp, ZYRValueMapping*& out, ZYRException*& exc) {
    out = nullptr;
    if (vmp == nullptr)
        return -2;
    return vmp->originalPtr(out, exc, 1);
}

// vmp must not be null, since it is dereferenced at once.
short ZYRWriteValueMappingParameters(ZYRValueMapping* vmp, std::ostream& out) {
    return vmp->writeValueMappingParameters(out);
}

void ZYRDelete(ZYRValueMapping* vmp) {
    ZYRValueMapping::Pattern::zyrDelete(vmp);
}
