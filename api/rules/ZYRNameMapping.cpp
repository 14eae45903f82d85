// ZYRNameMapping: construction and checks, update, deletion, external
// names, the parameter block, stored references and the mining-base text.
#include "api/rules/ZYRNameMapping.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRRulesInternal.h"

#include <exception>
#include <memory>
#include <new>

using namespace zyrrules;

// Keeps a named pairing of two fields in a private copy of a data table, registers it in a mining
// base and moves it to and from text. Creation, update and the stream constructor all pass their
// values through checkParameters before the mapping is registered or changed. The outcome of
// construction stays in ivRc, and a negative value there makes get and deleteObject refuse. The
// text order is a contract between save and the stream constructor: basic part, table, argument
// field, description field. During export and import a second description stream carries a key
// line and the name, which load compares with the main text.
ZYRNameMapping* ZYRNameMapping::pcvOriginalPtr = nullptr;

ZYRNameMapping::ZYRNameMapping() {
    ivClassType = cvMiningClass;
    ivRc = 0;
}

ZYRNameMapping::ZYRNameMapping(short& rc, std::string name, ZYRMiningBase* base,
                               ZYRDataTable* table, std::string argumentField,
                               std::string descriptionField) {
    ivClassType = cvMiningClass;
    // A constructor cannot return a code, so the failure goes to both rc and ivRc. The object
    // still exists afterwards, and the negative ivRc is what marks it as unusable.
    if (table == nullptr) {
        rc = ivRc = assignException(pcvException, -1, cvNullTable);
        return;
    }
    construct(rc, std::move(name), base, *table, std::move(argumentField),
              std::move(descriptionField));
}

ZYRNameMapping::ZYRNameMapping(short& rc, std::string name, ZYRMiningBase* base,
                               ZYRDataTable& table, std::string argumentField,
                               std::string descriptionField) {
    ivClassType = cvMiningClass;
    construct(rc, std::move(name), base, table, std::move(argumentField),
              std::move(descriptionField));
}

// Shared by both public constructors. The checks come first, so a rejected argument leaves the
// table, names and base pointer unset and nothing registered. Each failure path writes the same
// code to rc and ivRc, because the caller sees the first and later calls on the object test the
// second.
void ZYRNameMapping::construct(short& rc, std::string name, ZYRMiningBase* base,
                               ZYRDataTable& table, std::string argumentField,
                               std::string descriptionField) {
    try {
        rc = checkParameters(name, table, argumentField, descriptionField);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        ivDataTable = table;
        // The field is looked up in the member table, after the assignment, because its type is
        // about to be set to 0, the type getExtName labels "cat". A null result is turned into a
        // code instead of being dereferenced.
        ZYRDataField* description = ivDataTable.getField(descriptionField);
        const short typed = description == nullptr
                                ? assignException(pcvException, -1, cvNmpNoDescription)
                                : description->setFieldType(0);
        if (typed < 0) {
            rc = ivRc = typed;
            return;
        }
        ivImported = 0;
        ivName = name;
        pivMiningBase = base;
        ivArgumentField = argumentField;
        ivDescriptionField = descriptionField;
        // Registration comes after the members are filled, since it receives this object itself.
        // Update marks are set only once registration has not failed, and their result then
        // becomes the final rc.
        rc = Pattern::createElement(base, this);
        if (rc >= 0)
            rc = setUpdateMarks();
        ivRc = rc;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

// Reads in the order save writes: basic part, table, argument field, description field. Changing
// one side without the other shifts the lines that follow.
ZYRNameMapping::ZYRNameMapping(short& rc, ZYRMiningBase* base, std::istream& in) {
    ivClassType = cvMiningClass;
    pivMiningBase = base;
    try {
        loadBasic(in);
        // A non-negative result is held back while the rest is read, because rc is overwritten by
        // the later checks. It is reported at the end if nothing else has more to say.
        short warning = ivDataTable.load(in, base);
        if (warning < 0) {
            rc = ivRc = warning;
            return;
        }
        ivArgumentField = readLine(in);
        ivDescriptionField = readLine(in);
        // Values read from text go through the same checks as values passed by a caller, before
        // the mapping is registered.
        rc = checkParameters(ivName, ivDataTable, ivArgumentField, ivDescriptionField);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        const ZYR_PortState port = portStateOf(base);
        // The name as read is kept separately before registration, since an imported mapping may
        // end up stored under another name such as name_1. load compares this kept name with the
        // one in the description stream.
        if (port == ZYR_PortImport) {
            ivImported = 1;
            ivImportName = ivName;
        }
        ivRc = 0;
        rc = ZYRCreateElementWithName(base, *this, port);
        // The table's warning only replaces a plain 0. With a table result of 1, a registration
        // result of 0 gives 1, while a registration result of -2 stays -2.
        if (rc == 0)
            rc = warning;
        ivRc = rc;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -2, &e);
    }
}

// Also runs for objects whose constructor reported a negative rc, as when load deletes one, and
// for unregistered copies made by the defaulted copy constructor.
ZYRNameMapping::~ZYRNameMapping() {
    Pattern::destroy(*this);
}

// The output pointer is cleared before the null test, so a caller that passes a null table gets a
// null mapping along with the error.
short ZYRNameMapping::createObject(std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                                   std::string argumentField, std::string descriptionField,
                                   ZYRNameMapping*& mapping) {
    mapping = nullptr;
    if (table == nullptr)
        return assignException(pcvException, -1, cvNullTable);
    return createObject(std::move(name), base, *table, std::move(argumentField),
                        std::move(descriptionField), mapping);
}

short ZYRNameMapping::createObject(std::string name, ZYRMiningBase* base, ZYRDataTable& table,
                                   std::string argumentField, std::string descriptionField,
                                   ZYRNameMapping*& mapping) {
    return Pattern::createObject(mapping, std::move(name), base, table, std::move(argumentField),
                                 std::move(descriptionField));
}

// Tests run from the cheapest to those that need the table's fields, and the first failure decides
// the message. Later code relies on a result of 0 to look up both fields by name.
short ZYRNameMapping::checkParameters(const std::string& name, ZYRDataTable& table,
                                      const std::string& argumentField,
                                      const std::string& descriptionField) {
    try {
        if (name.empty())
            return assignException(pcvException, -1, cvEmptyName);
        // Names are written as one line each and read back with readLine, so a break inside a name
        // would push its remainder into the next value.
        if (hasLineBreak(name))
            return assignException(pcvException, -1, cvLineBreak);
        if (!table.checkDataTable())
            return assignException(pcvException, -1, cvTableInvalid);
        std::set<std::string> names;
        table.getFieldNames(names);
        if (names.count(argumentField) == 0)
            return assignException(pcvException, -1, cvNmpNoArgument);
        if (names.count(descriptionField) == 0)
            return assignException(pcvException, -1, cvNmpNoDescription);
        // Filled by the call below with the field that caused the refusal, so that the message can
        // name it next to the mapping.
        std::string offending;
        if (table.containsVmpDiscrFields({argumentField, descriptionField}, offending))
            return assignException(pcvException, -1, cvNmpVmpField, name, offending);
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// On a negative result table is null and the other outputs are untouched. On success the caller
// must delete the table. The return value is the stored ivRc, so a mapping created with warning 1
// gives 1 here again, with all outputs filled.
short ZYRNameMapping::get(std::string& name, ZYRMiningBase*& base, ZYRDataTable*& table,
                          std::string& argumentField, std::string& descriptionField) {
    table = nullptr;
    if (ivRc < 0)
        return assignException(pcvException, -2, cvNmpInvalid);
    table = new (std::nothrow) ZYRDataTable(ivDataTable);
    if (table == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    name = ivName;
    base = pivMiningBase;
    argumentField = ivArgumentField;
    descriptionField = ivDescriptionField;
    return ivRc;
}

short ZYRNameMapping::get(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table,
                          std::string& argumentField, std::string& descriptionField) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvNmpInvalid);
    try {
        // Assigns into the caller's own table object, so nothing has to be freed afterwards,
        // unlike in the pointer form.
        table = ivDataTable;
        name = ivName;
        base = pivMiningBase;
        argumentField = ivArgumentField;
        descriptionField = ivDescriptionField;
        return ivRc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRNameMapping::update(std::string name, ZYRDataTable* table, std::string argumentField,
                             std::string descriptionField) {
    if (table == nullptr)
        return assignException(pcvException, -1, cvNullTable);
    return update(std::move(name), *table, std::move(argumentField), std::move(descriptionField));
}

short ZYRNameMapping::update(std::string name, ZYRDataTable& table, std::string argumentField,
                             std::string descriptionField) {
    try {
        short rc = checkParameters(name, table, argumentField, descriptionField);
        if (rc < 0)
            return rc;
        // The rename runs with ivRc at 0, and the held value is put back whether or not it
        // succeeds. A refused rename therefore leaves the mapping's earlier state code in place.
        const short held = ivRc;
        ivRc = 0;
        rc = setName(name);
        ivRc = held;
        if (rc < 0)
            return rc;
        // The caller's table lends its description field as categorical for
        // the copy and gets the field's type back on every path.
        ZYRDataField* description = table.getField(descriptionField);
        // Must be read before the type is changed below, since it is the only record of what to
        // give back to the caller's field.
        const ZYR_FieldType previous = description->getFieldType();
        rc = description->setFieldType(0);
        if (rc >= 0) {
            try {
                ivDataTable = table;
                ivArgumentField = argumentField;
                ivDescriptionField = descriptionField;
            } catch (...) {
                // The outer handler turns a standard exception into a return code and no longer
                // has the field at hand, so the type is given back here before the exception
                // travels on.
                description->setFieldType(previous);
                throw;
            }
        }
        description->setFieldType(previous);
        setUpdateMarks();
        // The new result replaces the old state. A mapping whose ivRc was -1 becomes usable for
        // get again after an update that ends with 0.
        ivRc = rc;
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRNameMapping::deleteObject() {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvNmpInvalid);
    ZYRNameMapping* stored = nullptr;
    // Use relations are looked up on the stored mapping, not on this object, because this may be a
    // copy that the users do not point to. If no stored mapping is found, the usage test is
    // skipped.
    const short found = originalPtr(stored, pcvException, 1);
    if (found >= 0 && stored != nullptr) {
        setUpdateMarks();
        ZYRTypedPointer::Type user = ZYRTypedPointer::cvNoType;
        if (ZYRUseRel::isReferenced(static_cast<void*>(stored), user)) {
            // The type of the user found picks the message: an item category or a data field has
            // its own, and anything else, such as association or sequence settings, shares the
            // settings message.
            const long message =
                user == ZYRTypedPointerType<ZYRItemCategory>::value ? cvNmpUsedByCategory
                : user == ZYRTypedPointerType<ZYRDataField>::value  ? cvNmpUsedByField
                                                                    : cvNmpUsedBySettings;
            return assignException(pcvException, -2, message, stored->getName());
        }
    }
    return Pattern::deleteObject(*this);
}

short ZYRNameMapping::getElementForLoad(ZYRMiningBase* base, const std::string& name,
                                        ZYRNameMapping*& mapping) {
    return storedForLoad(base, name, mapping);
}

// A mapping named Products gives "Products : cat" for type 0 and "Products : num" for type 4. A
// type without a keyword, such as 3, gives "Products : " with the separator kept, so extNamePrefix
// can still cut it.
std::string ZYRNameMapping::getExtName(ZYR_FieldType type) const {
    const char* suffix = "";
    switch (type) {
    case 0:
        suffix = "cat";
        break;
    case 1:
        suffix = "cont";
        break;
    case 2:
        suffix = "discr-num";
        break;
    case 4:
        suffix = "num";
        break;
    default:
        break;
    }
    return ivName + " : " + suffix;
}

std::string ZYRNameMapping::extNamePrefix(const std::string& text) {
    // Searching from the end keeps colons that belong to the mapping name, since no keyword
    // contains one. For "A:B : num" the last colon is at index 4, position becomes 5, and the
    // first 3 characters, "A:B", are returned.
    const size_t colon = text.rfind(':');
    const size_t position = colon == std::string::npos ? 0 : colon + 1;
    // Position is 0 without a colon and 1 when the only colon comes first. Both return the text
    // whole, which also keeps the unsigned subtraction below from wrapping around.
    if (position < 2)
        return text;
    return text.substr(0, position - 2);
}

// The four overloads differ only in the user type. The element type of the set passed in selects
// which use relation is searched.
short ZYRNameMapping::getReferences(std::set<ZYRDataField*>& users) {
    return ZYRUseRelT<ZYRDataField>::getReferences(this, users, pcvException);
}

short ZYRNameMapping::getReferences(std::set<ZYRItemCategory*>& users) {
    return ZYRUseRelT<ZYRItemCategory>::getReferences(this, users, pcvException);
}

short ZYRNameMapping::getReferences(std::set<ZYRSeqPatternSettings*>& users) {
    return ZYRUseRelT<ZYRSeqPatternSettings>::getReferences(this, users, pcvException);
}

short ZYRNameMapping::getReferences(std::set<ZYRAssocSettings*>& users) {
    return ZYRUseRelT<ZYRAssocSettings>::getReferences(this, users, pcvException);
}

short ZYRNameMapping::writeNameMappingParameters(std::ostream& os, ZYR_FieldType type) {
    return writeNameMappingParameters(os, getExtName(type), type);
}

// Lends the argument field the requested type while the table's block is written, so one mapping
// can be written once per field type. The external name goes out first, so a negative result can
// leave a partial block in the stream.
short ZYRNameMapping::writeNameMappingParameters(std::ostream& os, const std::string& externalName,
                                                 ZYR_FieldType type) {
    try {
        os << externalName << '\n';
        ZYRDataField* argument = ivDataTable.getField(ivArgumentField);
        if (argument == nullptr)
            return assignException(pcvException, -2, cvNmpNoArgument);
        const ZYR_FieldType stored = argument->getFieldType();
        short rc = argument->setFieldType(type);
        if (rc < 0)
            return rc;
        std::set<std::string> fields{ivArgumentField, ivDescriptionField};
        rc = ivDataTable.addCompParamFields(fields);
        if (rc >= 0)
            rc = ivDataTable.writeDataTableParameters(os, fields, ZYRSelections(),
                                                      std::vector<ZYRSortSpec>(), "", 0, "", 0);
        // Placed before the test of rc, so a failure code from either table call also gives the
        // field its stored type back.
        argument->setFieldType(stored);
        if (rc < 0)
            return rc;
        os << "argument-field " << ivArgumentField << '\n';
        os << "description-field " << ivDescriptionField << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRNameMapping::save(std::ostream& out) {
    try {
        ZYROFStream* des = nullptr;
        // The key and name go to the description stream only during export, in the order load
        // reads them back. If no such stream is available, the main text is still written.
        if (exporting(pivMiningBase) && ZYRGetDesOutFile(pivMiningBase, des) == 0 && des != nullptr)
            *des << cvNmpDescriptionKey << '\n' << ivName << '\n';
        // The stream constructor reads these parts in exactly this sequence.
        saveBasic(out);
        const short rc = ivDataTable.save(out, pivMiningBase);
        if (rc < 0)
            return rc;
        out << ivArgumentField << '\n' << ivDescriptionField << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Reads one complete mapping, while the overload with an external flag reads only a reference to
// one. The new mapping registers itself in its constructor, so its pointer is not handed back.
short ZYRNameMapping::load(std::istream& in, ZYRMiningBase* base) {
    std::string exported;
    const bool import = importing(base);
    if (import) {
        ZYRIFStream* des = nullptr;
        ZYRGetDesInFile(base, des);
        if (des == nullptr)
            return assignException(pcvException, -2, cvNoDescriptionFile);
        // The key is checked before the main text is touched, so a description stream that is out
        // of step stops the load before a mapping is created.
        const std::string key = readLine(*des);
        if (key != cvNmpDescriptionKey)
            return assignException(pcvException, -2, cvWrongDescription, cvNmpDescriptionKey, key);
        exported = readLine(*des);
    }
    short rc = 0;
    auto* mapping = new (std::nothrow) ZYRNameMapping(rc, base, in);
    if (mapping == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    // The constructor reports failure through rc and still yields an object, which has to be
    // deleted here.
    if (rc < 0) {
        delete mapping;
        return rc;
    }
    // Compares the name found in the main text, not the name the mapping is now registered under,
    // because the two can differ after an import.
    if (import && mapping->getImportName() != exported)
        return assignException(pcvException, -2, cvWrongImport, exported, mapping->getImportName());
    return rc;
}

// Resolves a reference by name. With external not 0 a line "Products : cat" is cut to "Products",
// and a missing mapping is an error. With external 0 a missing mapping can come back as null with
// a non-negative result, so callers must test the pointer.
short ZYRNameMapping::load(std::istream& in, ZYRMiningBase* base, std::string& name,
                           ZYRNameMapping*& mapping, int external) {
    mapping = nullptr;
    try {
        // During import the description stream must exist, but a reference reads nothing from it.
        if (importing(base)) {
            ZYRIFStream* des = nullptr;
            ZYRGetDesInFile(base, des);
            if (des == nullptr)
                return assignException(pcvException, -2, cvNoDescriptionFile);
        }
        name = readLine(in);
        if (external != 0)
            name = extNamePrefix(name);
        const short rc = getElementForLoad(base, name, mapping);
        if (rc < 0)
            return rc;
        if (external != 0 && mapping == nullptr)
            return assignException(pcvException, -2, cvNmpNotStored, name);
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

// Reads a count, then for each mapping its name, table, argument field and description field. A
// count of 0 or less reads no mapping and returns 0. A failure ends the loop, and mappings created
// in earlier passes stay as they are.
short ZYRNameMapping::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    try {
        const long count = readNumber(in);
        short warning = 0;
        for (long i = 0; i < count; ++i) {
            const std::string name = readLine(in);
            ZYRDataTable* read = nullptr;
            short rc = ZYRDataTable::loadV1(in, base, read, pcvException);
            // Takes ownership before rc is tested, so the table is freed on each way out of the
            // pass. That is fine after success too, because the mapping keeps its own copy.
            std::unique_ptr<ZYRDataTable> table(read);
            if (rc < 0)
                return rc;
            // Remembered across passes and returned at the end. A later table warning replaces an
            // earlier one.
            if (rc > 0)
                warning = rc;
            const std::string argument = readLine(in);
            const std::string description = readLine(in);
            ZYRNameMapping* mapping = nullptr;
            rc = createObject(name, base, *table, argument, description, mapping);
            if (rc < 0)
                return rc;
        }
        return warning;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Here external decides only whether the name is cut. A mapping that is not found is an error in
// both cases, and the lookup uses the plain name without the import-aware search of
// getElementForLoad.
short ZYRNameMapping::loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRNameMapping*& mapping,
                             int external) {
    mapping = nullptr;
    try {
        std::string name = readLine(in);
        if (external != 0)
            name = extNamePrefix(name);
        const short rc = Pattern::getElement(base, name, mapping);
        if (rc < 0)
            return rc;
        if (mapping == nullptr)
            return assignException(pcvException, -2, cvNmpNotStored, name);
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

std::ostream& operator<<(std::ostream& os, const ZYRNameMapping& mapping) {
    return os << mapping.getName();
}
