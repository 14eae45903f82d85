// The data object: construction and checks, the object pattern with the
// deletion of its users, use modes, its identity string, the objects it
// depends on, the data-source and output parts of kernel parameter files,
// and its mining-base text (current and old form).
#include "api/data/ZYRData.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/data/ZYRComputedField.h"
#include "api/data/ZYRDiscretization.h"
#include "api/data/ZYRDiscretizationField.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRImportAwareLookUp.h"
#include "api/data/ZYRObjectTextT.h"
#include "api/data/ZYRValueMapping.h"
#include "api/data/ZYRValueMappingField.h"
#include "api/rules/ZYRNameMapping.h"

#include <new>

// Builds, changes, stores and reloads data objects and writes their part of kernel parameter
// files. The constructors that take a table go through construct, which checks, fills and then
// registers the object; the stream constructor reads back what save wrote. Failures come back as a
// negative short, with details left in an exception slot, and ivRc keeps the result of
// construction or of the last completed update. The use mode and the temporary-input marker form
// one state: the setters and update change both together. The writers pass the real work to the
// data table, in an order the parameter file depends on.
ZYRData* ZYRData::pcvOriginalPtr = nullptr;

namespace {

// Raised where a step needs a static table and the data table holds another kind.
constexpr long cvInvalidTable = ZYR_TABLE_OBJECT_INVALID_TABLE;
constexpr long cvUnknownSortField = 1270;
// save hands this key to saveHead and load hands it to the description loader, so both must use
// the same text.
const char* const cvDescriptionKey = "#zyr-data-object-name";

// The constructor of the file-level object runs during static initialization, so the loaders get
// registered without an explicit call.
struct Registration {
    Registration() { ZYRData::registerLoaders(); }
} cvRegistration;

} // namespace

// A null table is refused before it is dereferenced, and the code goes into ivRc as well as rc.
// This form passes false to construct, so an object made during an import does not record its
// import name; the reference form below does.
ZYRData::ZYRData(short& rc, std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                 ZYR_DataUseMode mode) {
    if (table == nullptr)
        rc = ivRc = zyrRefuseNullTable();
    else
        rc = construct(name, base, *table, mode, false);
}

ZYRData::ZYRData(short& rc, std::string name, ZYRMiningBase* base, const ZYRDataTable& table,
                 ZYR_DataUseMode mode) {
    rc = construct(name, base, table, mode, true);
}

// Parameters are checked first, so a refused name or table leaves the members at their defaults
// and the object unregistered. Table and mode are filled in before registerAs, so the object is
// complete when the mining base gets to know it.
short ZYRData::construct(const std::string& name, ZYRMiningBase* base, const ZYRDataTable& table,
                         ZYR_DataUseMode mode, bool setImportName) {
    short rc = checkParameters(name, table, mode);
    if (rc >= 0) {
        ivDataTable = table;
        ivDataUseMode = mode;
        ivTmpInputOnly = 0;
        rc = registerAs(name, base);
        // The import mark depends on the port of the base alone. The import name is the name as
        // passed in, which can be looked up later even if the object goes by another one.
        if (zyrPortOf(base) == ZYR_PortImport) {
            ivImported = 1;
            if (setImportName)
                ivImportName = name;
        }
    }
    return ivRc = rc;
}

// The callback reads the one line save adds after the head: mode, then marker. "1 1" gives mode 1
// with the marker set, "2" alone gives mode 2 with marker 0, and an empty line keeps the default
// mode 0. Unreadable words are not an error here.
ZYRData::ZYRData(short& rc, ZYRMiningBase* base, std::istream& in) {
    rc = readStored(base, in, [this](std::istream& is) {
        std::string line;
        zyrReadLine(is, line);
        const std::vector<std::string> words = zyrWords(line);
        long value = 0;
        if (!words.empty() && zyrParseLong(words[0], value))
            ivDataUseMode = static_cast<ZYR_DataUseMode>(value);
        value = 0;
        ivTmpInputOnly =
            words.size() > 1 && zyrParseLong(words[1], value) ? static_cast<int>(value) : 0;
        return short{0};
    });
}

ZYRData::~ZYRData() {
    Pattern::destroy(*this);
}

short ZYRData::createObject(std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                            ZYR_DataUseMode mode, ZYRData*& out) {
    // Cleared first, so a caller sees null when the table is refused.
    out = nullptr;
    if (table == nullptr)
        return zyrRefuseNullTable();
    return Pattern::createObject(out, name, base, table, mode);
}

short ZYRData::createObject(std::string name, ZYRMiningBase* base, const ZYRDataTable& table,
                            ZYR_DataUseMode mode, ZYRData*& out) {
    return Pattern::createObject(out, name, base, table, mode);
}

// The mode is taken as given; just name and table are checked. A positive result of that check is
// turned into 0.
short ZYRData::checkParameters(const std::string& name, const ZYRDataTable& table,
                               ZYR_DataUseMode) {
    if (const short rc = zyrCheckNameAndTable(name, table); rc < 0)
        return rc;
    return 0;
}

// The mode is set once the head was delivered; on a negative result it keeps the caller's value.
// On success the return value is ivRc, the stored result of the object, not a result of this call.
short ZYRData::get(std::string& name, ZYRMiningBase*& base, ZYRDataTable*& table,
                   ZYR_DataUseMode& mode) const {
    if (const short rc = getHead(name, base, table); rc < 0)
        return rc;
    mode = ivDataUseMode;
    return ivRc;
}

short ZYRData::get(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table,
                   ZYR_DataUseMode& mode) const {
    if (const short rc = getHead(name, base, table); rc < 0)
        return rc;
    mode = ivDataUseMode;
    return ivRc;
}

short ZYRData::update(std::string name, ZYRDataTable* table, ZYR_DataUseMode mode) {
    if (table == nullptr)
        return zyrRefuseNullTable();
    return update(name, *table, mode);
}

// Both steps that can fail, the check and the rename, come before the assignments, so a refused
// update leaves table, mode and marker as they were. The marks are set last, when the new content
// is in place.
short ZYRData::update(std::string name, const ZYRDataTable& table, ZYR_DataUseMode mode) {
    short rc = checkParameters(name, table, mode);
    if (rc < 0)
        return rc;
    rc = renameKeepingRc(name);
    if (rc < 0)
        return rc;
    ivDataTable = table;
    ivTmpInputOnly = 0;
    ivDataUseMode = mode;
    setUpdateMarks();
    return ivRc = rc;
}

short ZYRData::setDataUseMode(ZYR_DataUseMode mode) {
    ivDataUseMode = mode;
    // An explicitly chosen mode cancels the marker. Otherwise a later resetTmpInputOnly would turn
    // a chosen mode 1 into 2.
    ivTmpInputOnly = 0;
    return 0;
}

// The previous mode is not remembered. resetTmpInputOnly goes back to 2 whatever it was, so just
// an object in mode 2 comes out of the pair unchanged.
short ZYRData::setTmpInputOnly() {
    ivDataUseMode = 1;
    ivTmpInputOnly = 1;
    return 0;
}

short ZYRData::resetTmpInputOnly() {
    // Both values must match, so calling this on an object that was never marked, or calling it
    // twice, changes nothing.
    if (ivTmpInputOnly == 1 && ivDataUseMode == 1) {
        ivDataUseMode = 2;
        ivTmpInputOnly = 0;
    }
    return 0;
}

// Maps the type of a using object to the message that reports the use; types without a message of
// their own share 1205.
long ZYRData::usedMessage(ZYRTypedPointer::Type user) {
    switch (user) {
    case 0:
        return 1201;
    case 1:
        return 1202;
    case 2:
        return 1206;
    case 3:
        return 1207;
    case 4:
        return 1208;
    case 5:
        return 1209;
    case 6:
        return 1211;
    case 7:
        return 1212;
    case 17:
        return 1210;
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        // Consecutive types map to consecutive messages: 21 gives 1213, 23 gives 1215 and 26 gives
        // 1218.
        return 1213 + (user - 21);
    default:
        return 1205;
    }
}

short ZYRData::simplify() {
    ivDataTable.simplify();
    return 0;
}

bool ZYRData::referencesSameSource(const ZYRData& other) const {
    return ivDataTable.referencesSameSource(other.ivDataTable);
}

short ZYRData::originalPtr(ZYRData*& out, ZYRException*& exc) const {
    return Pattern::originalPtr(*this, out, exc, 1);
}

std::string ZYRData::getVantraInfoString() const {
    std::string database, schema, table;
    int hasFields = 0;
    // A source without a database identity and a table that describes its columns give the same
    // empty key, so callers must treat empty as "no key" and not compare it.
    if (ivDataTable.getDatabaseIdentity(database, schema, table, hasFields) < 0 || hasFields != 0)
        return "";
    return "\"" + database + "\"+\"" + schema + "\"+\"" + table + "\"";
}

// The sets argument is an array of maps indexed by class slot, so it must reach past the largest
// of the three indexes. Maps are keyed by name, so an object used by several fields is entered
// once.
short ZYRData::getVmpDisNmpObjs(std::map<std::string, ZYRMiningClass*>* sets) {
    const int vmpIndex = ZYRGetMclIndex(pivMiningBase, ZYRValueMapping::cvMiningClass);
    const int disIndex = ZYRGetMclIndex(pivMiningBase, ZYRDiscretization::cvMiningClass);
    const int nmpIndex = ZYRGetMclIndex(pivMiningBase, 2);
    for (const ZYRComputedField* field : ivDataTable.getComputedFields()) {
        if (field->getKind() == ZYRComputedField::cvValueMappingKind) {
            if (ZYRValueMapping* m =
                    static_cast<const ZYRValueMappingField*>(field)->getValueMapping())
                sets[vmpIndex][m->getName()] = m;
        } else if (field->getKind() == ZYRComputedField::cvDiscretizationKind) {
            if (ZYRDiscretization* d =
                    static_cast<const ZYRDiscretizationField*>(field)->getDiscretization())
                sets[disIndex][d->getName()] = d;
        }
    }
    // Name mappings hang on static-table fields. For another kind of table the call fails here,
    // with the objects of the computed fields already entered.
    const ZYRStaticTable* table = ivDataTable.getStaticTable();
    if (table == nullptr)
        return assignException(pcvException, -2, cvInvalidTable);
    std::set<std::string> names;
    const short rc = const_cast<ZYRStaticTable*>(table)->getFieldNames(names);
    if (rc < 0)
        return rc;
    for (const std::string& name : names) {
        const ZYRDataField* field = table->getField(name);
        ZYRNameMapping* mapping = nullptr;
        if (field != nullptr)
            field->getNameMapping(mapping);
        if (mapping == nullptr)
            continue;
        // The mapping is known by name only here; its stored object is the
        // one the mining base holds.
        ZYRMiningClass* stored = nullptr;
        // The pointer starts as null, so a name the lookup does not resolve is passed over without
        // an error.
        ZYRGetElement(pivMiningBase, ZYRNameMappingName(mapping), 2, stored);
        if (stored != nullptr)
            sets[nmpIndex][stored->getName()] = stored;
    }
    return rc;
}

short ZYRData::writeOutputParameters(std::ostream& os, const std::string& outputParameterFile,
                                     ZYRException*& exc) {
    const ZYRStaticTable* table = ivDataTable.getStaticTable();
    // Tested before the first write, so a refusal leaves the stream untouched.
    if (table == nullptr)
        return assignException(exc, -2, cvInvalidTable);
    os << "output\n" << ivName << '\n';
    return const_cast<ZYRStaticTable*>(table)->writeOutputParameters(os, outputParameterFile, exc);
}

short ZYRData::writeParameterDataSource(std::ostream& os, std::set<std::string>& fieldNames,
                                        ZYRSelections selections,
                                        const std::vector<ZYRSortSpec>& sorts,
                                        const std::string& sortParamFile, ZYRTaxonomy* taxonomy,
                                        const std::set<ZYRValueMapping*>& valueMappings,
                                        const std::string& outputParameterFile, int allColumns) {
    try {
        // A sort field the order clause cannot name would leave the clause
        // open: refused before anything is written.
        std::string unknown;
        if (outputParameterFile.empty() && ivDataTable.findUnknownSortField(sorts, unknown) < 0)
            return assignException(pcvException, -2, cvUnknownSortField, unknown, ivName);
        // Must precede both table writers: they take this same set, and it is the caller's, so
        // changes to it are visible after the call.
        ivDataTable.addCompParamFields(fieldNames);
        // This part of the table's parameters stands ahead of the data-source header, so the two
        // table writers cannot be merged into one call.
        short rc = ivDataTable.writeDataTableParameters1(os, fieldNames, taxonomy, valueMappings);
        if (rc < 0)
            return rc;
        os << "data-source\n" << ivName << '\n';
        if (!outputParameterFile.empty())
            os << "output-parameter-file " << outputParameterFile << '\n';
        rc = ivDataTable.writeDataTableParameters(os, fieldNames, selections, sorts, sortParamFile,
                                                  taxonomy == nullptr ? 1 : 0, outputParameterFile,
                                                  allColumns);
        // Warnings are dropped: a positive result becomes 0.
        return rc < 0 ? rc : 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRData::save(std::ostream& out) {
    const short rc = saveHead(out, cvDescriptionKey);
    // Mode and marker share one line, in the order the stream constructor reads them.
    out << ivDataUseMode << ' ' << ivTmpInputOnly << '\n';
    return rc;
}

short ZYRData::load(std::istream& in, ZYRMiningBase* base) {
    return zyrLoadDescribedObject<ZYRData>(in, base, cvDescriptionKey);
}

short ZYRData::load(std::istream& in, ZYRMiningBase* base, ZYRData*& out) {
    out = nullptr;
    // Checked before the name line is read, so a refusal does not consume anything from the
    // stream.
    if (const short rc = zyrRequireDescriptionFile(base); rc < 0)
        return rc;
    std::string name;
    zyrReadLine(in, name);
    const short rc = zyrLookUpReference(base, name, out);
    return rc < 0 ? rc : 0;
}

short ZYRData::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    return loadV1List(in, base, "the data objects",
                      [base](ZYRIFStream&, const std::string& name, const ZYRDataTable& table) {
                          ZYRData* object = nullptr;
                          // The old form hands over no use mode, so the object gets 0, no
                          // restriction. The pointer is not needed further: the base is given to
                          // createObject, which registers the object there.
                          return createObject(name, base, table, 0, object);
                      });
}

short ZYRData::loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRData*& out) {
    return zyrLoadV1Reference(in, base, out);
}

std::ostream& operator<<(std::ostream& os, const ZYRData& data) {
    return os << data.getName();
}

void ZYRDelete(ZYRData* data) {
    ZYRData::Pattern::zyrDelete(data);
}
