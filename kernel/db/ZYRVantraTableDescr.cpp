// The edition-independent part of a table description: columns, the
// statements of the cursors and the partitioning-key rules (see
// ZYRVantraTableDescr.h).
#include "kernel/db/ZYRVantraTableDescr.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPDbManager.h"
#include "kernel/db/ZYRVantraDatabaseDescr.h"

#include <cstring>

namespace {

void trace(const std::string& text) {
    ZYRMsg::trace(0, 2099, text.c_str());
}

// The copy includes the terminating null and comes from new[], so whoever ends up owning it must
// release it with delete[], as the destructor does for the statements.
char* newText(const std::string& s) {
    char* out = new char[s.size() + 1];
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// getSelectStmt splits the select list by this test, so adding a type here moves its columns into
// the leading group of the result.
bool isNumericType(ZYR_FieldType t) {
    return t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC;
}

} // namespace

ZYRVantraTableDescr::ZYRVantraTableDescr() {
    // Room for a 128-character name and its terminator, zeroed so that getCatalogTableSpace gives
    // an empty text until the catalog has been read.
    pivCatalogTableSpace = new char[129]();
}

ZYRVantraTableDescr::ZYRVantraTableDescr(char* schema, char* table)
    : pivSchema(schema), pivTable(table) {
    pivCatalogTableSpace = new char[129]();
}

// The description owns its manager, its texts, the two cached statements and the column
// descriptions. pivConnection is left alone because it is only borrowed.
ZYRVantraTableDescr::~ZYRVantraTableDescr() {
    delete pivManager;
    delete[] pivSchema;
    delete[] pivTable;
    delete[] pivCatalogTableSpace;
    delete[] pivMainframeDatabase;
    delete[] pivTableSpace;
    delete[] pivSelectStmt;
    delete[] pivCountStmt;
    // The array holds plain pointers, so the descriptions are deleted one by one before the array
    // itself.
    if (pivColumns != nullptr) {
        for (long i = 0; i < pivColumns->numberOfElements(); ++i)
            delete pivColumns->get(i);
        delete pivColumns;
    }
}

// The old text is released before the new one is stored, so the argument must be a separate new[]
// text and not the pointer getSchema returns.
void ZYRVantraTableDescr::setSchema(char* schema) {
    delete[] pivSchema;
    pivSchema = schema;
}

void ZYRVantraTableDescr::setTable(char* table) {
    delete[] pivTable;
    pivTable = table;
}

void ZYRVantraTableDescr::setManager(ZYRPDbManager* manager) {
    delete pivManager;
    pivManager = manager;
}

// Any earlier column descriptions are destroyed here, so pointers obtained through getColumns
// before this call are no longer valid.
void ZYRVantraTableDescr::allocColumnDesc(unsigned long n) {
    if (pivColumns != nullptr) {
        for (long i = 0; i < pivColumns->numberOfElements(); ++i)
            delete pivColumns->get(i);
        delete pivColumns;
    }
    pivColumns = new ZYRArray<ZYRVantraColumnDescr*>(nullptr, static_cast<long>(n));
}

// Counts the columns, makes a fresh array, then lets the edition's addColumn describe one name
// after another. Because -2 is also non-zero, a caller has to compare the result with 1 to
// recognise success.
int ZYRVantraTableDescr::addAllColumns() {
    unsigned long n = 0;
    if (!getNumberOfColumns(&n))
        return 0;
    // The count query succeeds with 0 for a table the catalog does not know, so this is where an
    // unknown table gets its message.
    if (n == 0) {
        ZYRMsg::exception(-2, 0, 2305, pivSchema != nullptr ? pivSchema : "",
                          pivTable != nullptr ? pivTable : "");
        return 0;
    }
    allocColumnDesc(n);
    std::vector<std::string> names;
    if (!getAllColumnNames(names, n))
        return 0;
    for (const std::string& name : names) {
        if (!addColumn(name.c_str()))
            return 0;
        // addColumn appends at the end of pivColumns, so the last element is the column just read.
        ZYRVantraColumnDescr* c = pivColumns->get(pivColumns->numberOfElements() - 1);
        if (!c->setFieldType(ZYR_FT_NONE))
            return -2;
    }
    return 1;
}

// Gives schema.table, or the table name alone when no schema is set. Each part goes through
// asSQLIdentifier by itself, so the dot stays outside both identifiers.
std::string ZYRVantraTableDescr::qualifiedName() const {
    const std::string table = asSQLIdentifier(pivTable != nullptr ? pivTable : "");
    if (pivSchema == nullptr || pivSchema[0] == '\0')
        return table;
    return asSQLIdentifier(pivSchema) + "." + table;
}

// Returns 0 with an empty clause when no split is needed, 0 with the manager's clause when there
// is one, and a negative status otherwise. Callers must give up on a negative status, since
// running the statement without the clause would make this task read the rows of the others too.
short ZYRVantraTableDescr::getTaskClause(const char* where, ZYR_CursorType type,
                                         std::string& clause) {
    clause.clear();
    // One task reads everything: no restriction is asked for, so the serial
    // editions, which cannot split a table, are not asked either.
    if (type != ZYR_CT_MAIN || ZYRDMPI::numberOfTasks() <= 1)
        return 0;
    if (pivManager == nullptr)
        return -2;
    ZYRPTableInfo info;
    short rc = 0;
    const int found = pivManager->queryTable(rc, info, pivTable != nullptr ? pivTable : "",
                                             pivSchema != nullptr ? pivSchema : "", 0);
    if (rc < 0)
        return rc;
    if (!found) {
        // A task never reads without its restriction.
        ZYRMsg::exception(-2, 0, 2305, pivSchema != nullptr ? pivSchema : "",
                          pivTable != nullptr ? pivTable : "");
        return -2;
    }
    // The manager is also given the name of the first described column, or an empty text when
    // there are no columns yet.
    const std::string first = pivColumns != nullptr && pivColumns->numberOfElements() > 0
                                  ? pivColumns->get(0)->getName()
                                  : "";
    rc = pivManager->getParallelWhereClause(info, first, where != nullptr ? where : "",
                                            ZYRDMPI::numberOfTasks(), ZYRDMPI::myTaskId(), clause);
    // A failed call may have left part of a clause behind, so it is cleared before the status is
    // passed on.
    if (rc < 0) {
        clause.clear();
        return rc;
    }
    return 0;
}

// Only the first successful call builds the text. Later calls return the same pointer whatever
// where and type they pass, so one description serves one selection. A failure caches nothing, and
// the next call tries again.
short ZYRVantraTableDescr::getCountStmt(char** stmt, const char* where, ZYR_CursorType type) {
    if (pivCountStmt == nullptr) {
        std::string task;
        short rc = getTaskClause(where, type, task);
        if (rc < 0) {
            *stmt = nullptr;
            return rc;
        }
        std::string s = "SELECT COUNT(*) FROM " + qualifiedName();
        // The user's selection always stands in parentheses, so that a task
        // clause after it binds to all of it.
        if (where != nullptr && where[0] != '\0')
            s += std::string(" WHERE (") + where + ")";
        s += task;
        pivCountStmt = newText(s);
        trace("ZYRVantraTableDescr::getCountStmt COUNT statement being issued: " + s);
    }
    *stmt = pivCountStmt;
    return 0;
}

// Cached like the count statement, so the columns and their field types must be complete before
// the first call.
short ZYRVantraTableDescr::getSelectStmt(char** stmt, const char* where, const char* order,
                                         ZYR_CursorType type) {
    if (pivSelectStmt == nullptr) {
        std::string task;
        short rc = getTaskClause(where, type, task);
        if (rc < 0) {
            *stmt = nullptr;
            return rc;
        }
        std::string list;
        const long n = pivColumns != nullptr ? pivColumns->numberOfElements() : 0;
        // The first pass lists the numeric columns and the second all others, each in pivColumns
        // order. With A as text, B numeric and C as text the list is B, A, C, so code that binds
        // the fetched columns must follow this order and not that of the array.
        for (int pass = 0; pass < 2; ++pass) {
            for (long i = 0; i < n; ++i) {
                ZYRVantraColumnDescr* c = pivColumns->get(i);
                if (isNumericType(c->getFieldType()) == (pass == 0))
                    list += asColumnExpression(c) + ", ";
            }
        }
        // The last comma becomes the blank in front of FROM.
        if (list.size() >= 2)
            list.replace(list.size() - 2, 2, " ");
        std::string s = "SELECT " + list + "FROM " + qualifiedName() + " ";
        if (where != nullptr && where[0] != '\0')
            s += std::string(" WHERE (") + where + ")";
        s += task;
        if (order != nullptr && order[0] != '\0')
            s += std::string(" ") + order;
        s += " FOR FETCH ONLY";
        pivSelectStmt = newText(s);
        trace("ZYRVantraTableDescr::getSelectStmt SELECT statement being issued: " + s);
        trace("ZYRVantraTableDescr::getSelectStmt Length of SELECT stmt: " +
              std::to_string(s.size()) + " bytes.");
    }
    *stmt = pivSelectStmt;
    return 0;
}

// Builds a new text on every call. Columns keep their pivColumns order here, without the
// numeric-first grouping of the select list, and parameter markers must be bound in that order.
void ZYRVantraTableDescr::getInsertStmt(char** stmt) {
    std::string cols;
    std::string marks;
    const long n = pivColumns != nullptr ? pivColumns->numberOfElements() : 0;
    for (long i = 0; i < n; ++i) {
        cols += asSQLIdentifier(pivColumns->get(i)->getName()) + ", ";
        marks += "?, ";
    }
    // The separator after the last entry shrinks to one blank. Columns A and B give "A, B " and
    // "?, ? ", one marker for each column.
    if (cols.size() >= 2)
        cols.replace(cols.size() - 2, 2, " ");
    if (marks.size() >= 2)
        marks.replace(marks.size() - 2, 2, " ");
    std::string s = "INSERT INTO " + qualifiedName() + "  (" + cols + " ) VALUES ( " + marks + ")";
    trace("ZYRVantraTableDescr::getInsertStmt Length of INSERT stmt: " + std::to_string(s.size()) +
          " bytes.");
    *stmt = newText(s);
}

// Returns 0 only when a catalog query fails. A missing manager, an edition without partitioning,
// an unknown table or an unpartitioned one all return 1 and leave ivPartitioningKey as it was, so
// callers must look at its columns to learn whether there is a key.
int ZYRVantraTableDescr::determinePartitioningKey() {
    trace("ZYRVantraTableDescr::determinePartitioningKey() begin.");
    if (pivManager != nullptr && pivManager->supportsPartitioning()) {
        ZYRPTableInfo info;
        short rc = 0;
        const int found = pivManager->queryTable(rc, info, pivTable != nullptr ? pivTable : "",
                                                 pivSchema != nullptr ? pivSchema : "", 0);
        if (rc < 0) {
            trace("ZYRVantraTableDescr::determinePartitioningKey() end with error.");
            return 0;
        }
        if (found && info.isPartitioned) {
            if (pivManager->getPartitioningKey(info, ivPartitioningKey, 0) < 0) {
                trace("ZYRVantraTableDescr::determinePartitioningKey() end with error.");
                return 0;
            }
        }
    }
    trace("ZYRVantraTableDescr::determinePartitioningKey() end.");
    return 1;
}

// The comparison is exact, including case and trailing blanks, so both sides must be spelled as in
// the catalog. A null list counts as not containing the column.
int ZYRVantraTableDescr::partKeyInFields(const std::string& column, const ZYRArray<char*>* names) {
    if (names == nullptr)
        return 0;
    for (long i = 0; i < names->numberOfElements(); ++i) {
        const char* n = names->get(i);
        if (n != nullptr && column == n)
            return 1;
    }
    return 0;
}

int ZYRVantraTableDescr::partKeyInFields(const std::string& column,
                                         const ZYRArray<ZYRVantraColumnDescr*>* columns) {
    if (columns == nullptr)
        return 0;
    for (long i = 0; i < columns->numberOfElements(); ++i) {
        const ZYRVantraColumnDescr* c = columns->get(i);
        if (c != nullptr && c->getName() != nullptr && column == c->getName())
            return 1;
    }
    return 0;
}

// Answers 1 only if every key column is in the list. For the key (A, B) the list A, C gives 0.
int ZYRVantraTableDescr::outPartKeyInInputTable(const ZYRArray<char*>* names) {
    if (!determinePartitioningKey())
        return 0;
    // Without this test a table with no key would pass the loop below and be reported as fully
    // covered.
    if (ivPartitioningKey.columns.empty())
        return 0;
    for (const ZYRPIndexColumnInfo& k : ivPartitioningKey.columns) {
        if (!partKeyInFields(k.name, names))
            return 0;
    }
    return 1;
}

// Same rule as for the list of names, applied to described columns. A 0 may mean a failed catalog
// query, no key, or a key column that is absent.
int ZYRVantraTableDescr::outPartKeyInInputTable(const ZYRArray<ZYRVantraColumnDescr*>* columns) {
    if (!determinePartitioningKey())
        return 0;
    if (ivPartitioningKey.columns.empty()) {
        trace("ZYRVantraTableDescr::outPartKeyInInputTable() key field  is not in input fields.");
        return 0;
    }
    for (const ZYRPIndexColumnInfo& k : ivPartitioningKey.columns) {
        if (!partKeyInFields(k.name, columns)) {
            trace("ZYRVantraTableDescr::outPartKeyInInputTable() key field " + k.name +
                  " is not in input fields.");
            return 0;
        }
    }
    trace("ZYRVantraTableDescr::outPartKeyInInputTable() all key fields are part of input "
          "fields.");
    return 1;
}

// Works on the key already stored and does not read the catalog, so determinePartitioningKey has
// to run first. With key (A, B) and the list B, C, only A is added, giving B, C, A.
int ZYRVantraTableDescr::appendPartitioningKey(ZYRArray<char*>* names) {
    if (names == nullptr)
        return 1;
    for (const ZYRPIndexColumnInfo& k : ivPartitioningKey.columns) {
        if (!partKeyInFields(k.name, names)) {
            // The list receives its own new[] copy, so the added name does not depend on the
            // lifetime of ivPartitioningKey.
            names->addAsLast(newText(k.name));
            trace("ZYRVantraTableDescr::appendPartitioningKey() field " + k.name +
                  " added to output fields.");
        }
    }
    return 1;
}
