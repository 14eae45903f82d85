// The data table: its static table and computed fields, copies by kind,
// the re-check of the computed fields, field look-ups, its mining-base
// text and the frame of the data-source part of a kernel parameter file.
#include "api/data/ZYRDataTable.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/data/ZYRComputedField.h"
#include "api/data/ZYRDiscretization.h"
#include "api/data/ZYRDiscretizationField.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/data/ZYRFunctionDeclaration.h"
#include "api/data/ZYRMatrixTable.h"
#include "api/data/ZYRPipeTable.h"
#include "api/data/ZYRValueMapping.h"
#include "api/data/ZYRValueMappingField.h"
#include "api/rules/ZYRNameMapping.h"
#include "api/rules/ZYRTaxonomy.h"
#include "kernel/base/ZYRSqlText.h"

#include <map>
#include <new>

namespace {

// Error numbers handed to assignException as its third argument. The literal 1003 used further
// down goes with the cases where an allocation or a copy came back null.
constexpr long cvInvalidStaticTable = 1230;
constexpr long cvNoStaticTable = 1231;
constexpr long cvInvalidTable = 1240;
constexpr long cvUnknownSortField = 1270;
constexpr long cvNullField = 1271;
constexpr long cvFieldExists = 1341;
constexpr long cvBadText = 1257;

// The map lives inside the function so that it is built on first use. A registration that runs
// during static initialisation of another source file therefore finds it ready, whatever the
// initialisation order.
std::map<ZYR_TableType, ZYRStaticTableKind>& kinds() {
    static std::map<ZYR_TableType, ZYRStaticTableKind> registered;
    return registered;
}

// Gives null for a kind nobody registered, so callers test the pointer first and then the single
// function pointer they need. The result points into a map node and stays valid when further kinds
// are registered.
const ZYRStaticTableKind* kindOf(ZYR_TableType kind) {
    auto it = kinds().find(kind);
    return it != kinds().end() ? &it->second : nullptr;
}

void destroy(std::vector<ZYRComputedField*>& fields) {
    for (ZYRComputedField* f : fields)
        delete f;
    // Emptying the vector right after the deletes leaves no dangling pointers behind, so a second
    // call on the same vector does nothing.
    fields.clear();
}

// Writes one head line with sign, predicate and operand count, then one line per operand, so a
// reader knows how many lines belong to the selection. With sign 1, predicate P and two operands
// the head line is "+ P 2" and two lines follow.
void writeSelection(std::ostream& os, const ZYRAtomicSelection& selection) {
    int sign = 0;
    std::string predicate;
    std::vector<std::string> operands;
    selection.get(sign, predicate, operands);
    os << (sign != 0 ? "+" : "-") << ' ' << predicate << ' ' << operands.size() << '\n';
    for (const std::string& operand : operands)
        os << ZYRAtomicSelection::daccArg(operand) << '\n';
}

// Keeps the session's exception as it was while a silent step runs.
class KeepException {
public:
    // The shared pointer is set to null so that the silent step starts without an exception and
    // cannot alter the saved one.
    KeepException() : pivSaved(ZYRBase::pcvException) { ZYRBase::pcvException = nullptr; }
    // Whatever the silent step left behind is cleared before the saved pointer goes back; the
    // other order would clear the saved exception instead.
    ~KeepException() {
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::pcvException = pivSaved;
    }
    // Copying is forbidden because two guards holding the same saved pointer would each put it
    // back, the second one clearing what the first had just restored.
    KeepException(const KeepException&) = delete;
    KeepException& operator=(const KeepException&) = delete;

private:
    ZYRException* pivSaved;
};

} // namespace

ZYRDataTable::ZYRDataTable() = default;

// Works on copies: the static table and the fields passed in stay with the caller. A bad or
// uncopyable static table leaves a negative ivState, which the accessors refuse. If a computed
// field is refused, all fields added so far are dropped, but the static table and the state 0
// stay, so that failure shows only in rc.
ZYRDataTable::ZYRDataTable(short& rc, ZYRStaticTable* staticTable,
                           const std::vector<ZYRComputedField*>& fields) {
    // The state must be 0 before the loop below, since addComputedField refuses to work on a table
    // with a negative state.
    ivState = 0;
    rc = checkStaticTable(staticTable);
    if (rc < 0) {
        ivState = rc;
        return;
    }
    pivStaticTable = copyStaticTable(*staticTable);
    if (pivStaticTable == nullptr) {
        rc = -2;
        ivState = -2;
        return;
    }
    for (ZYRComputedField* field : fields) {
        rc = addComputedField(field);
        if (rc < 0) {
            destroy(ivComputedFields);
            break;
        }
    }
}

ZYRDataTable::ZYRDataTable(const ZYRDataTable& other) : ZYRBase(other) {
    copyParts(other);
}

ZYRDataTable& ZYRDataTable::operator=(const ZYRDataTable& other) {
    if (this != &other) {
        // The old parts go first, which also sets pivStaticTable to null. Without that, assigning
        // from a table that has no static table would leave a dangling pointer here, as copyParts
        // sets the pointer only when there is something to copy. The self-assignment test above
        // keeps the source from being destroyed.
        destroyParts();
        copyParts(other);
    }
    return *this;
}

ZYRDataTable::~ZYRDataTable() {
    destroyParts();
}

void ZYRDataTable::destroyParts() {
    destroy(ivComputedFields);
    delete pivStaticTable;
    pivStaticTable = nullptr;
}

// Expects this object to hold no parts yet, because it overwrites the static table pointer and
// appends to the computed fields. Both callers see to that.
void ZYRDataTable::copyParts(const ZYRDataTable& other) {
    // A negative state is taken over only together with a missing static table; otherwise the copy
    // starts at 0. A source with state -2 and no static table gives a copy with -2.
    ivState = other.ivState < 0 && other.pivStaticTable == nullptr ? other.ivState : 0;
    if (other.pivStaticTable != nullptr)
        pivStaticTable = copyStaticTable(*other.pivStaticTable);
    for (const ZYRComputedField* field : other.ivComputedFields)
        if (ZYRComputedField* copy = ZYRComputedField::copyOf(*field))
            ivComputedFields.push_back(copy);
}

ZYRException* ZYRDataTable::getStaticException() {
    return pcvException;
}

// Registering a kind again replaces its earlier functions. Kinds 0, 1 and 3 are handled by their
// own classes in the switches and load chains, which look there before the registry.
void ZYRDataTable::registerTableKind(ZYR_TableType kind, const ZYRStaticTableKind& functions) {
    kinds()[kind] = functions;
}

// The copy has to be made through the concrete class, so the kind reported by getTableType decides
// the cast and must match the real type of the object. Other kinds, such as 2, are copied by their
// registered function. The caller owns the result and must expect null, either for lack of memory
// or because no copy function is registered.
ZYRStaticTable* ZYRDataTable::copyStaticTable(const ZYRStaticTable& table) {
    switch (table.getTableType()) {
    case 0:
        return new (std::nothrow) ZYRFlatFileTable(static_cast<const ZYRFlatFileTable&>(table));
    case 1:
        return new (std::nothrow) ZYRPipeTable(static_cast<const ZYRPipeTable&>(table));
    case 3:
        return new (std::nothrow) ZYRMatrixTable(static_cast<const ZYRMatrixTable&>(table));
    default: {
        const ZYRStaticTableKind* kind = kindOf(table.getTableType());
        return kind != nullptr && kind->copy != nullptr ? kind->copy(table) : nullptr;
    }
    }
}

short ZYRDataTable::checkStaticTable(const ZYRStaticTable* table) {
    if (table == nullptr)
        return assignException(pcvException, -1, cvNoStaticTable);
    // Only a negative state is refused; a static table with a positive state is accepted.
    if (table->getState() < 0)
        return assignException(pcvException, -1, cvInvalidStaticTable);
    return 0;
}

// Hands out copies that the caller has to delete. The copied fields are appended to whatever the
// vector already holds, while staticTable is set to null first, so it is null after an error.
short ZYRDataTable::get(ZYRStaticTable*& staticTable,
                        std::vector<ZYRComputedField*>& fields) const {
    staticTable = nullptr;
    if (ivState < 0 || pivStaticTable == nullptr)
        return assignException(pcvException, -2, cvInvalidTable);
    staticTable = copyStaticTable(*pivStaticTable);
    for (const ZYRComputedField* field : ivComputedFields)
        if (ZYRComputedField* copy = ZYRComputedField::copyOf(*field))
            fields.push_back(copy);
    return 0;
}

// Replaces the static table and all computed fields together, or changes nothing. The former parts
// are set aside rather than deleted until the last new field has been accepted, so a refusal can
// put them back. This also keeps field pointers that belong to this very table valid while they
// are copied.
short ZYRDataTable::update(ZYRStaticTable* staticTable,
                           const std::vector<ZYRComputedField*>& fields) {
    short rc = checkStaticTable(staticTable);
    if (rc < 0)
        return rc;
    ZYRStaticTable* copy = copyStaticTable(*staticTable);
    if (copy == nullptr)
        return assignException(pcvException, -3, 1003);
    ZYRStaticTable* formerTable = pivStaticTable;
    std::vector<ZYRComputedField*> formerFields;
    formerFields.swap(ivComputedFields);
    const short formerState = ivState;
    // The new table and state 0 must be in place before the loop, because addComputedField checks
    // each field against this object as it stands.
    pivStaticTable = copy;
    ivState = 0;
    for (ZYRComputedField* field : fields) {
        rc = addComputedField(field);
        if (rc < 0) {
            // The new fields were never meant for the old table: both go
            // back as they were.
            destroy(ivComputedFields);
            delete pivStaticTable;
            pivStaticTable = formerTable;
            ivComputedFields.swap(formerFields);
            ivState = formerState;
            return rc;
        }
    }
    delete formerTable;
    destroy(formerFields);
    return rc;
}

// Exchanges only the static table; computed fields that do not pass the check against the new one
// are dropped by simplify. The copy is made before the old table is deleted, so a failed copy
// leaves the data table untouched.
short ZYRDataTable::update(ZYRStaticTable* staticTable) {
    const short rc = checkStaticTable(staticTable);
    if (rc < 0)
        return rc;
    ZYRStaticTable* copy = copyStaticTable(*staticTable);
    if (copy == nullptr)
        return assignException(pcvException, -3, 1003);
    delete pivStaticTable;
    pivStaticTable = copy;
    ivState = simplify();
    return ivState;
}

short ZYRDataTable::getTableType(ZYR_TableType& kind) const {
    if (ivState < 0 || pivStaticTable == nullptr)
        return assignException(pcvException, -2, cvInvalidTable);
    kind = pivStaticTable->getTableType();
    return 0;
}

// Static fields are searched first, so they win over a computed field of the same name. The
// returned pointer still belongs to the table: a caller must not delete it or keep it past a
// change of the table.
ZYRDataField* ZYRDataTable::getField(const std::string& name) const {
    if (ivState < 0 || pivStaticTable == nullptr)
        return nullptr;
    if (ZYRDataField* field = pivStaticTable->getField(name))
        return field;
    return getComputedField(name);
}

short ZYRDataTable::getFieldNames(std::set<std::string>& names) const {
    if (ivState < 0 || pivStaticTable == nullptr)
        return assignException(pcvException, -2, cvInvalidTable);
    pivStaticTable->getFieldNames(names);
    for (const ZYRComputedField* field : ivComputedFields)
        names.insert(field->getName());
    return 0;
}

ZYRComputedField* ZYRDataTable::getComputedField(const std::string& name) const {
    for (ZYRComputedField* field : ivComputedFields)
        if (field->getName() == name)
            return field;
    return nullptr;
}

// Checks the caller's field against the table and stores a copy, so the caller keeps the original.
// checkField sees just the fields added so far, which makes the order of additions matter. A
// non-negative result of that check is passed on as the return code.
short ZYRDataTable::addComputedField(ZYRComputedField* field) {
    if (ivState < 0 || pivStaticTable == nullptr)
        return assignException(pcvException, -2, cvInvalidTable);
    if (field == nullptr)
        return assignException(pcvException, -1, cvNullField);
    const short rc = field->checkField(*this, 1, pcvException, 1);
    if (rc < 0)
        return rc;
    // Names must be unique across static and computed fields, since getField finds fields by name
    // alone and would not reach a second one.
    if (getField(field->getName()) != nullptr)
        return assignException(pcvException, -2, cvFieldExists, field->getName());
    ZYRComputedField* copy = ZYRComputedField::copyOf(*field);
    if (copy == nullptr)
        return assignException(pcvException, -3, 1003);
    ivComputedFields.push_back(copy);
    return rc;
}

short ZYRDataTable::removeComputedField(const std::string& name) {
    for (auto it = ivComputedFields.begin(); it != ivComputedFields.end(); ++it) {
        if ((*it)->getName() == name) {
            delete *it;
            ivComputedFields.erase(it);
            // The erase has made the iterator invalid, so the loop must end here.
            break;
        }
    }
    // Runs even when no field had that name. After a removal it re-checks the remaining fields,
    // since one of them may have been built on the field that is gone.
    return simplify();
}

// Empties the list and puts back, in the old order, the fields that still pass. Each field is thus
// checked against a table holding just the earlier survivors: if B is built on A and A falls out,
// B no longer finds A. The field objects are moved, not copied, so pointers to surviving fields
// stay valid. The result is 0 even when fields were dropped.
short ZYRDataTable::simplify() {
    std::vector<ZYRComputedField*> former;
    former.swap(ivComputedFields);
    // While the declarations cannot be read, nothing can tell a function
    // field wrong: it is kept, and so are the fields built on it.
    bool declarationsReadable = true;
    for (const ZYRComputedField* field : former) {
        if (field->getKind() == ZYRComputedField::cvFunctionKind) {
            // A failed load here is no error of the caller's, so its exception must not replace
            // one already held. The loop ends at the first function field, as one attempt to load
            // tells enough for all of them.
            KeepException keep;
            declarationsReadable = ZYRFunctionDeclaration::load() >= 0;
            break;
        }
    }
    for (ZYRComputedField* field : former) {
        short rc = 0;
        // With unreadable declarations a function field is judged by its own return code alone. It
        // goes back into the list, so fields after it can still be checked against it.
        if (!declarationsReadable && field->getKind() == ZYRComputedField::cvFunctionKind)
            rc = field->getRc() < 0 ? -2 : 0;
        else
            rc = field->checkField(*this, 0, pcvException, 1);
        if (rc >= 0)
            ivComputedFields.push_back(field);
        else
            delete field;
    }
    return 0;
}

namespace {

// Searches the named computed fields and, through function fields, the arguments they are built
// on. Any computed field that is not a function field counts as a hit. For names {F}, where F is a
// function field on A and B and B is a discretization field, the inner call gets {A, B} and sets
// found to "B". Names of static fields match nothing, and found stays unchanged when the result is
// false.
bool containsVmpDiscr(const ZYRDataTable& table, const std::set<std::string>& names,
                      std::string& found, std::set<std::string>& visited) {
    for (const ZYRComputedField* field : table.getComputedFields()) {
        if (names.count(field->getName()) == 0)
            continue;
        if (field->getKind() != ZYRComputedField::cvFunctionKind) {
            found = field->getName();
            return true;
        }
        // A function field's arguments are searched once, so a cycle ends.
        if (!visited.insert(field->getName()).second)
            continue;
        std::vector<std::string> arguments = field->arguments();
        std::set<std::string> inner(arguments.begin(), arguments.end());
        if (containsVmpDiscr(table, inner, found, visited))
            return true;
    }
    return false;
}

} // namespace

bool ZYRDataTable::containsVmpDiscrFields(const std::set<std::string>& names,
                                          std::string& found) const {
    std::set<std::string> visited;
    return containsVmpDiscr(*this, names, found, visited);
}

// The cast is needed because the field's method takes a non-const table. One expanded set is
// handed to all the calls, so they share what has been recorded in it.
short ZYRDataTable::addCompParamFields(std::set<std::string>& names) const {
    std::set<std::string> expanded;
    for (const ZYRComputedField* field : ivComputedFields)
        field->addCompParamFields(const_cast<ZYRDataTable&>(*this), names, expanded);
    return 0;
}

// Tables of different kinds never match, and that test comes first because the casts below rely on
// both sides having the same concrete type. Matrix tables, kind 3, are never taken as the same
// source, not even when compared with themselves. Other kinds answer false unless a compare
// function is registered.
bool ZYRDataTable::referencesSameSource(const ZYRDataTable& other) const {
    if (pivStaticTable == nullptr || other.pivStaticTable == nullptr)
        return false;
    const ZYR_TableType kind = pivStaticTable->getTableType();
    if (kind != other.pivStaticTable->getTableType())
        return false;
    switch (kind) {
    case 0:
        return static_cast<const ZYRFlatFileTable*>(pivStaticTable)
                   ->referencesSameSource(
                       *static_cast<const ZYRFlatFileTable*>(other.pivStaticTable)) != 0;
    case 1:
        return static_cast<const ZYRPipeTable*>(pivStaticTable)
                   ->referencesSameSource(
                       *static_cast<const ZYRPipeTable*>(other.pivStaticTable)) != 0;
    case 3:
        return false;
    default: {
        const ZYRStaticTableKind* k = kindOf(kind);
        return k != nullptr && k->referencesSameSource != nullptr &&
               k->referencesSameSource(*pivStaticTable, *other.pivStaticTable) != 0;
    }
    }
}

short ZYRDataTable::isUlvarnTable(const std::string& name, int flag, int& onUlvarn,
                                  ZYRException*& exc) {
    if (ivState < 0 || pivStaticTable == nullptr)
        return assignException(pcvException, -2, cvInvalidTable);
    return pivStaticTable->isUlvarnTable(name, flag, onUlvarn, exc);
}

// Answers only for kind 2, whose class is reached through the registry alone. The -2 returned here
// sets no exception, so a caller can use it as a plain "no identity".
short ZYRDataTable::getDatabaseIdentity(std::string& database, std::string& schema,
                                        std::string& name, int& hasFields) const {
    if (pivStaticTable == nullptr || pivStaticTable->getTableType() != 2)
        return -2;
    const ZYRStaticTableKind* kind = kindOf(2);
    if (kind == nullptr || kind->identity == nullptr)
        return -2;
    return kind->identity(*pivStaticTable, database, schema, name, hasFields);
}

// --- mining-base text ---

short ZYRDataTable::save(std::ostream& os, ZYRMiningBase* base) {
    // Drops fields that no longer pass before anything is written, so saving can change the table
    // itself.
    short rc = simplify();
    if (rc < 0)
        return rc;
    if (pivStaticTable == nullptr)
        return assignException(pcvException, -2, cvInvalidTable);
    rc = pivStaticTable->save(os, base);
    if (rc < 0)
        return rc;
    // load reads this count and then exactly that many fields, so it has to stand between the
    // static table and the first field.
    os << ivComputedFields.size() << '\n';
    for (const ZYRComputedField* field : ivComputedFields) {
        rc = field->save(os);
        if (rc < 0)
            return rc;
    }
    return rc;
}

// Discards the present content first, so a failed load does not bring it back. The result is also
// kept in ivState: after an error the parts already read may remain in the object, but the
// negative state makes the accessors refuse them. A positive result is a warning and leaves the
// table usable.
short ZYRDataTable::load(std::istream& is, ZYRMiningBase* base) {
    destroyParts();
    short rc = 0;
    try {
        std::string line;
        zyrReadLine(is, line);
        long kind = -1;
        // An unreadable number becomes -1, which none of the built-in kinds uses. Unless a kind is
        // registered under -1, the chain ends in the branch that reports the line itself.
        if (!zyrParseLong(line, kind))
            kind = -1;
        ZYRStaticTable* table = nullptr;
        if (kind == 0) {
            // Each class loads into a reference to its own pointer type, so a typed pointer is
            // needed before the result can be held as a base pointer.
            ZYRFlatFileTable* t = nullptr;
            rc = ZYRFlatFileTable::load(is, base, t, 0);
            table = t;
        } else if (kind == 1) {
            ZYRPipeTable* t = nullptr;
            rc = ZYRPipeTable::load(is, base, t, 0);
            table = t;
        } else if (kind == 3) {
            ZYRMatrixTable* t = nullptr;
            rc = ZYRMatrixTable::load(is, base, t, 0);
            table = t;
        } else if (const ZYRStaticTableKind* k = kindOf(static_cast<ZYR_TableType>(kind));
                   k != nullptr && k->load != nullptr) {
            rc = k->load(is, base, table, 0);
        } else {
            rc = assignException(pcvException, -2, cvBadText, "the data table", line);
        }
        if (rc < 0) {
            delete table;
            return ivState = rc;
        }
        pivStaticTable = table;
        long count = 0;
        short r = zyrReadLongLine(is, "the computed fields", count);
        if (r < 0)
            return ivState = r;
        // A warning does not end the loop: the fields after it are read,
        // so the rest of the text stays in step.
        for (long i = 0; i < count; ++i) {
            ZYRComputedField* field = nullptr;
            r = ZYRComputedField::load(is, base, field, 0);
            if (r < 0) {
                delete field;
                return ivState = r;
            }
            ivComputedFields.push_back(field);
            // Keeps the highest code seen: results 0, 2 and 1 for the static table and two fields
            // give 2.
            if (r > rc)
                rc = r;
        }
    } catch (const std::exception& e) {
        return ivState = assignException(pcvException, -2, &e);
    }
    return ivState = rc;
}

// Builds a new table for the caller to own. The parts are collected in local variables and table
// stays null until all of them are read, so an error path has to delete just those locals and
// never exposes half a table. Errors are delivered in exc.
short ZYRDataTable::loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRDataTable*& table,
                           ZYRException*& exc) {
    table = nullptr;
    std::string line;
    zyrReadLine(is, line);
    long kind = -1;
    if (!zyrParseLong(line, kind))
        kind = -1;
    ZYRStaticTable* staticTable = nullptr;
    short rc = 0;
    if (kind == 0) {
        ZYRFlatFileTable* t = nullptr;
        rc = ZYRFlatFileTable::loadV1(is, base, t, exc, 0);
        staticTable = t;
    } else if (kind == 1) {
        ZYRPipeTable* t = nullptr;
        rc = ZYRPipeTable::loadV1(is, base, t, exc, 0);
        staticTable = t;
    } else if (const ZYRStaticTableKind* k = kindOf(static_cast<ZYR_TableType>(kind));
               kind == 2 && k != nullptr && k->loadV1 != nullptr) {
        rc = k->loadV1(is, base, staticTable, exc, 0);
    } else {
        rc = assignException(exc, -2, cvBadText, "the data table", line);
    }
    if (rc < 0) {
        delete staticTable;
        return rc;
    }
    std::vector<ZYRComputedField*> fields;
    long count = 0;
    short r = zyrReadLongLine(is, "the computed fields", count);
    if (r < 0) {
        delete staticTable;
        // zyrReadLongLine is given no exception argument, so its error is fetched from the shared
        // pointer and moved to where this method's caller looks.
        ZYRException::move(pcvException, exc);
        return r;
    }
    for (long i = 0; i < count; ++i) {
        ZYRComputedField* field = nullptr;
        r = ZYRComputedField::loadV1(is, base, field, exc, 0);
        if (r < 0) {
            delete field;
            destroy(fields);
            delete staticTable;
            return r;
        }
        fields.push_back(field);
        if (r > rc)
            rc = r;
    }
    table = new (std::nothrow) ZYRDataTable();
    if (table == nullptr) {
        destroy(fields);
        delete staticTable;
        return assignException(exc, -3, 1003);
    }
    // The warning level goes back only through the return value; the new table itself starts with
    // state 0.
    table->ivState = 0;
    table->pivStaticTable = staticTable;
    // From here the new table owns the fields, as it does the static table, so neither may be
    // deleted through the local variables any more.
    table->ivComputedFields = std::move(fields);
    return rc;
}

// --- the data-source part ---

short ZYRDataTable::writeDataTableParameters1(std::ostream& os,
                                              const std::set<std::string>& fieldNames,
                                              ZYRTaxonomy* taxonomy,
                                              const std::set<ZYRValueMapping*>& valueMappings) {
    std::vector<ZYRValueMapping*> mappings(valueMappings.begin(), valueMappings.end());
    std::set<ZYRValueMapping*> seenMappings(valueMappings);
    std::vector<ZYRDiscretization*> discretizations;
    std::set<ZYRDiscretization*> seenDiscretizations;
    for (const ZYRComputedField* field : ivComputedFields) {
        if (!fieldNames.empty() && fieldNames.count(field->getName()) == 0)
            continue;
        if (field->getKind() == ZYRComputedField::cvValueMappingKind) {
            ZYRValueMapping* m = static_cast<const ZYRValueMappingField*>(field)->getValueMapping();
            if (m != nullptr && seenMappings.insert(m).second)
                mappings.push_back(m);
        } else if (field->getKind() == ZYRComputedField::cvDiscretizationKind) {
            ZYRDiscretization* d =
                static_cast<const ZYRDiscretizationField*>(field)->getDiscretization();
            if (d != nullptr && seenDiscretizations.insert(d).second)
                discretizations.push_back(d);
        }
    }
    os << "value-mappings " << mappings.size() << '\n';
    for (ZYRValueMapping* m : mappings) {
        const short rc = ZYRWriteValueMappingParameters(m, os);
        if (rc < 0)
            return rc;
    }
    os << "discretizations " << discretizations.size() << '\n';
    for (ZYRDiscretization* d : discretizations) {
        const short rc = ZYRWriteDiscretizationParameters(d, os);
        if (rc < 0)
            return rc;
    }
    // With a taxonomy the name mappings are written from it, in place of those attached to the
    // table's fields.
    if (taxonomy != nullptr)
        return ZYRTaxWriteNameMappings(taxonomy, os);
    return writeNameMappings(os, fieldNames);
}

short ZYRDataTable::writeNameMappings(std::ostream& os, const std::set<std::string>& fieldNames) {
    if (ivState < 0 || pivStaticTable == nullptr)
        return assignException(pcvException, -2, cvInvalidTable);
    // Pairs of mapping and field type are collected in a set, so fields sharing both yield one
    // entry and the count below matches what is written.
    std::set<ZYRNmpFType> pairs;
    short rc = pivStaticTable->getNmpFTypes(pairs, fieldNames, pcvException);
    if (rc < 0)
        return rc;
    for (const ZYRComputedField* field : ivComputedFields) {
        ZYRNameMapping* mapping = nullptr;
        field->getNameMapping(mapping);
        // Computed fields without a name mapping, and those of field type 1, add no pair, even if
        // they are named in fieldNames.
        if (mapping == nullptr || field->getFieldType() == 1)
            continue;
        if (!fieldNames.empty() && fieldNames.count(field->getName()) == 0)
            continue;
        pairs.insert(ZYRNmpFType{mapping, field->getFieldType()});
    }
    os << "name-mappings " << pairs.size() << '\n';
    for (const ZYRNmpFType& pair : pairs) {
        rc = ZYRWriteNameMappingParameters(pair.nameMapping, pair.fieldType, os);
        if (rc < 0)
            return rc;
    }
    return rc;
}

// Turns one sort entry into items for ORDER BY. A static field gives one item; a computed field,
// which is no column of the source, is replaced by its arguments in the same direction. With
// sortFlag 0 and a field built on A and B, the items are A and B, each followed by DESC. The
// static table must not be null: the callers check that. An unknown name gives -2 without an
// exception, so the caller can report it.
short ZYRDataTable::orderItems(const ZYRSortSpec& sort, std::vector<std::string>& items) const {
    const std::string direction = sort.sortFlag != 0 ? " ASC" : " DESC";
    // When the table has no computed fields at all, the name is passed through without being
    // looked up further.
    if (pivStaticTable->getField(sort.fieldName) != nullptr || ivComputedFields.empty()) {
        items.push_back(asSQLIdentifier(sort.fieldName) + direction);
        return 0;
    }
    const ZYRComputedField* field = getComputedField(sort.fieldName);
    if (field == nullptr)
        return -2;
    for (const std::string& argument : field->arguments())
        items.push_back(asSQLIdentifier(argument) + direction);
    return 0;
}

// Runs the same conversion as the real output, but throws the items away and keeps the first name
// that fails. Kinds other than 2 get no order clause, so their sort fields are not examined and
// the result is 0.
short ZYRDataTable::findUnknownSortField(const std::vector<ZYRSortSpec>& sorts,
                                         std::string& field) const {
    if (pivStaticTable == nullptr || pivStaticTable->getTableType() != 2)
        return 0;
    std::vector<std::string> items;
    for (const ZYRSortSpec& sort : sorts) {
        if (orderItems(sort, items) < 0) {
            field = sort.fieldName;
            return -2;
        }
    }
    return 0;
}

// Writes in a fixed order: the static table's part, the order clause for kind 2, the computed
// fields and the record filter. An error can come after some of it has reached the stream, so the
// output counts only if the result is not negative.
short ZYRDataTable::writeDataTableParameters(
    std::ostream& os, const std::set<std::string>& fieldNames, const ZYRSelections& selections,
    const std::vector<ZYRSortSpec>& sorts, const std::string& sortParamFile, int withNameMappings,
    const std::string& outputParameterFile, int allColumns) {
    if (ivState < 0 || pivStaticTable == nullptr)
        return assignException(pcvException, -2, cvInvalidTable);
    short rc = 0;
    try {
        // If an output parameter file is named, the static table's part and its order clause are
        // left out, and the text starts with the computed fields.
        if (outputParameterFile.empty()) {
            rc = pivStaticTable->writeStaticTableParameters(os, fieldNames, selections, sorts,
                                                            sortParamFile, withNameMappings,
                                                            allColumns, pcvException);
            if (rc < 0)
                return rc;
            if (pivStaticTable->getTableType() == 2) {
                // All sort entries are converted before the clause is begun, so an unknown field
                // ends the call without a half-written ORDER BY.
                std::vector<std::string> items;
                for (const ZYRSortSpec& sort : sorts)
                    if (orderItems(sort, items) < 0)
                        return assignException(pcvException, -2, cvUnknownSortField,
                                               sort.fieldName);
                if (sorts.empty()) {
                    os << "orderClause 0\n";
                } else {
                    os << "orderClause 1\nORDER BY ";
                    for (size_t i = 0; i < items.size(); ++i)
                        os << (i == 0 ? "" : ", ") << items[i];
                    os << '\n';
                }
                os << "endofVantrasettings\n";
            }
        }
        // The fields in use are collected first because their number goes ahead of them. An empty
        // fieldNames selects all of them.
        std::vector<ZYRComputedField*> used;
        for (ZYRComputedField* field : ivComputedFields)
            if (fieldNames.empty() || fieldNames.count(field->getName()) != 0)
                used.push_back(field);
        os << "computed-fields " << used.size() << '\n';
        for (ZYRComputedField* field : used) {
            rc = field->checkField(*this, 1, pcvException, -2);
            if (rc < 0)
                return rc;
            rc = field->writeComputedFieldParameters(os, withNameMappings, pcvException);
            if (rc < 0)
                return rc;
        }
        // The outer list is joined by OR and each inner list by AND. A filter "(a and b) or c"
        // gives 2 disjunctions, then "conjunctions 2" with a and b, then "conjunctions 1" with c.
        os << "record-filter-disjunctions " << selections.size() << '\n';
        for (const std::vector<ZYRAtomicSelection>& conjunction : selections) {
            os << "conjunctions " << conjunction.size() << '\n';
            for (const ZYRAtomicSelection& selection : conjunction)
                writeSelection(os, selection);
        }
    } catch (const std::exception& e) {
        // An exception from the standard library, such as a failed allocation, becomes return code
        // -2 here and does not reach the caller.
        return assignException(pcvException, -2, &e);
    }
    return rc;
}

short ZYRDataTable::writeDataTableParameters(std::ostream& os, const ZYRSelections& selections,
                                             int withNameMappings,
                                             const std::string& outputParameterFile) {
    // The empty name set stands for all computed fields and the empty sort list for no sorting, so
    // a table of kind 2 gets "orderClause 0".
    return writeDataTableParameters(os, {}, selections, {}, "", withNameMappings,
                                    outputParameterFile, 0);
}
