// The result table of a database output cursor: its creation keyed like
// the input table where it can be, the check that an existing table can
// take appended rows, and its indexes after the rows are written (members
// of ZYRVantraTableDescr).
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPDbManager.h"
#include "kernel/db/ZYRVantraDatabaseDescr.h"
#include "kernel/db/ZYRVantraTableDescr.h"
#include "kernel/fields/ZYRField.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void trace(const std::string& text) {
    ZYRMsg::trace(0, 2099, text.c_str());
}

// Turns a null name into an empty string, since building a std::string from a null pointer is
// undefined.
std::string text(const char* s) {
    return s != nullptr ? s : "";
}

// Copies of the names, owned by the holder.
struct NameList {
    ZYRArray<char*> names{nullptr, 2};
    ~NameList() {
        for (long i = 0; i < names.numberOfElements(); ++i)
            delete[] names.get(i);
    }
    // The array holds bare pointers, so each name is copied with its terminator and stays valid
    // after the field list it came from is gone. The destructor frees the copies.
    void add(const char* name) {
        const std::string s = text(name);
        char* copy = new char[s.size() + 1];
        std::memcpy(copy, s.c_str(), s.size() + 1);
        names.addAsLast(copy);
    }
};

// Databases count as the same when their names are equal character by character. Without a
// connection on either side the answer is no, which sends the callers down the path for two
// databases.
bool sameDatabase(const ZYRVantraTableDescr* a, const ZYRVantraTableDescr* b) {
    const ZYRVantraDatabaseDescr* x = a->getConnection();
    const ZYRVantraDatabaseDescr* y = b->getConnection();
    return x != nullptr && y != nullptr && text(x->getDbName()) == text(y->getDbName());
}

} // namespace

// Takes ownership of the string, which must come from new[] or be null, and frees the one held
// before. The same holds for setMainframeDatabase.
void ZYRVantraTableDescr::setTableSpace(char* space) {
    delete[] pivTableSpace;
    pivTableSpace = space;
}

void ZYRVantraTableDescr::setMainframeDatabase(char* database) {
    delete[] pivMainframeDatabase;
    pivMainframeDatabase = database;
}

ZYRPTableInfo ZYRVantraTableDescr::resultTableInfo() const {
    ZYRPTableInfo info;
    info.name = text(pivTable);
    info.schema = text(pivSchema);
    info.type = 'T';
    info.tablespace = text(pivTableSpace);
    info.database = text(pivMainframeDatabase);
    return info;
}

// Only the value 1 appends; each other value of the flag replaces the table.
ZYR_OutputOption ZYRVantraTableDescr::outputOption() const {
    return ivAppend == 1 ? ZYR_APPEND_TO_TABLE : ZYR_REPLACE_TABLE;
}

int ZYRVantraTableDescr::commitFlag() const {
    return pivManager != nullptr && pivManager->avoidCommits() ? 0 : 1;
}

// A query that ends with a negative code counts as no table, so callers cannot tell a failed query
// from a missing table.
int ZYRVantraTableDescr::resultTableExists() const {
    short rc = 0;
    return pivManager != nullptr &&
           pivManager->queryTable(rc, text(pivTable), text(pivSchema), 0) && rc >= 0;
}

// Returns 1 only if each output column exists in the table and each further column of the table
// accepts nulls. With output columns A and B, a table of A, B and C passes when C is nullable and
// is refused with message 2326 when it is not.
int ZYRVantraTableDescr::checkForAppend() {
    std::vector<ZYRPColumnInfo> existing;
    if (pivManager == nullptr ||
        pivManager->getColumnDefs(existing, text(pivTable), text(pivSchema), 0) < 0)
        return 0;
    const long n = pivColumns != nullptr ? pivColumns->numberOfElements() : 0;
    // A table with fewer columns than the output cannot hold them all, so this is reported before
    // any names are compared.
    if (static_cast<long>(existing.size()) < n) {
        ZYRMsg::exception(-2, 0, 2323, text(pivSchema).c_str(), text(pivTable).c_str());
        return 0;
    }
    auto written = [&](const std::string& name) {
        for (long i = 0; i < n; ++i)
            if (name == text(pivColumns->get(i)->getName()))
                return true;
        return false;
    };
    for (long i = 0; i < n; ++i) {
        const std::string name = text(pivColumns->get(i)->getName());
        const bool found = std::any_of(existing.begin(), existing.end(),
                                       [&](const ZYRPColumnInfo& c) { return c.name == name; });
        if (!found) {
            ZYRMsg::exception(-2, 0, 2325, name.c_str(), text(pivSchema).c_str(),
                              text(pivTable).c_str());
            return 0;
        }
    }
    for (const ZYRPColumnInfo& c : existing) {
        // The output supplies no value for such a column, so an appended row would have to leave
        // it null.
        if (!written(c.name) && !c.nullable) {
            ZYRMsg::exception(-2, 0, 2326, c.name.c_str(), text(pivSchema).c_str(),
                              text(pivTable).c_str());
            return 0;
        }
    }
    return 1;
}

// Chooses among three cases: no input table, an input table in the same database, and one in
// another database. They differ in where the partitioning key comes from. Returns 1 or 0, with
// negative codes of the manager turned into 0.
int ZYRVantraTableDescr::createTablePDb(ZYRDataSourceInput* input,
                                        ZYRVantraTableDescr* inputTable) {
    trace("Begin ZYRVantraTableDescr::createTablePDb");
    if (pivManager == nullptr || pivColumns == nullptr || pivColumns->numberOfElements() == 0)
        return 0;
    ZYRPTableInfo info = resultTableInfo();
    const ZYR_OutputOption option = outputOption();
    const int commit = commitFlag();
    short rc = 0;
    // Translates the column descriptions into the manager's form and stops at the first one that
    // fails, so no table is created from a partial list.
    auto columnInfos = [&](std::vector<ZYRPColumnInfo>& out) {
        out.clear();
        for (long i = 0; i < pivColumns->numberOfElements(); ++i) {
            ZYRPColumnInfo c;
            if (pivManager->asColumnInfo(c, pivColumns->get(i)) < 0)
                return false;
            out.push_back(c);
        }
        return true;
    };

    if (inputTable == nullptr) {
        // Keep the key of an existing result table when the input holds
        // all its columns.
        NameList names;
        if (input != nullptr) {
            // The array returned by getFields is deleted at the end of this block, while the names
            // are still needed for the key test below.
            const std::unique_ptr<ZYRArray<ZYRField*>> fields(input->getFields());
            for (long i = 0; fields != nullptr && i < fields->numberOfElements(); ++i)
                names.add(fields->get(i)->getName());
        }
        // The existence test comes first, so the key is compared only when there is a result table
        // whose key could be kept.
        const ZYR_PARTITION_OPTION part =
            resultTableExists() && outPartKeyInInputTable(&names.names) ? ZYR_PARTITIONING_KEY
                                                                        : ZYR_NO_PARTITIONING_KEY;
        rc = pivManager->createTable(info, pivColumns, option, part, "", commit);
    } else if (sameDatabase(this, inputTable)) {
        std::vector<ZYRPColumnInfo> columns;
        if (!columnInfos(columns))
            return 0;
        // Both tables are in one database, so the input table is passed by name and no key has to
        // be read here.
        rc = pivManager->createTable(info, columns, text(inputTable->getSchema()),
                                     text(inputTable->getTable()), option, ZYR_PARTITIONING_KEY, "",
                                     commit);
    } else {
        ZYRPDbManager* inManager = inputTable->getManager();
        ZYRPTableInfo inInfo;
        short qrc = 0;
        if (inManager == nullptr ||
            !inManager->queryTable(qrc, inInfo, text(inputTable->getTable()),
                                   text(inputTable->getSchema()), 0)) {
            trace("End ZYRVantraTableDescr::createTablePDb, returncode: " + std::to_string(qrc));
            return qrc < 0 ? 0 : 1;
        }
        ZYRPTableSpaceInfo space;
        short src = 0;
        inManager->queryTableSpace(src, space, inInfo.tablespace, inInfo.database, 0);
        std::vector<ZYRPColumnInfo> columns;
        if (!columnInfos(columns))
            return 0;
        ZYRPIndexInfo key;
        ZYR_PARTITION_OPTION part = ZYR_NO_PARTITIONING_KEY;
        // The input table's own key has priority. If the input is not partitioned, the key of the
        // existing result table is kept, provided the input has its columns. Otherwise the table
        // is created without a key.
        if (pivManager->supportsPartitioning()) {
            if (inManager->supportsPartitioning() && inInfo.isPartitioned) {
                // An unreadable key ends the call before createTable, so an existing table is not
                // replaced by one that lacks the key.
                if (inManager->getPartitioningKey(inInfo, key, 0) < 0) {
                    trace("End ZYRVantraTableDescr::createTablePDb, returncode: -2");
                    return 0;
                }
                part = ZYR_PARTITIONING_KEY;
            } else if (resultTableExists() && outPartKeyInInputTable(inputTable->getColumns())) {
                key = ivPartitioningKey;
                part = ZYR_PARTITIONING_KEY;
            }
        }
        rc = pivManager->createTable(info, columns, key, space, option, part, "", commit);
    }
    trace("End ZYRVantraTableDescr::createTablePDb, returncode: " + std::to_string(rc));
    return rc < 0 ? 0 : 1;
}

// Follows the same three cases as createTablePDb. Where the result table does not exist there is
// nothing to do and the result is 1. close2 calls it on task 0 once the tasks have agreed that
// none failed.
int ZYRVantraTableDescr::createIndexPDb(ZYRVantraTableDescr* inputTable) {
    trace("ZYRVantraTableDescr::createIndexPDb begin.");
    if (pivManager == nullptr)
        return 0;
    const ZYRPTableInfo info = resultTableInfo();
    int result = 1;
    // The return value says whether the query worked and the parameter says what it found, so a
    // failed query is not mistaken for a table without indexes.
    auto hasNoIndex = [&](bool& none) {
        std::vector<ZYRPIndexInfo> now;
        if (pivManager->getIndexes(now, text(pivTable), text(pivSchema), 0) < 0)
            return false;
        none = now.empty();
        return true;
    };
    // Stops at the first index that fails; those made before it are not removed here. The list of
    // names is handed on from one createIndex call to the next.
    auto createAll = [&](std::vector<ZYRPIndexInfo>& indexes) {
        std::vector<std::string> names;
        for (ZYRPIndexInfo& index : indexes)
            if (pivManager->createIndex(info, index, names) < 0)
                return false;
        return true;
    };
    bool none = false;
    if (inputTable == nullptr) {
        if (resultTableExists()) {
            if (!hasNoIndex(none))
                result = 0;
            else if (none && !createAll(ivIndexes))
                result = 0;
        }
    } else if (sameDatabase(this, inputTable)) {
        // Appended rows go into a table that keeps its own definition, so only a table written
        // with the flag at 0 is altered after the input table.
        if (resultTableExists() && ivAppend == 0) {
            std::vector<std::string> names;
            for (long i = 0; pivColumns != nullptr && i < pivColumns->numberOfElements(); ++i)
                names.push_back(text(pivColumns->get(i)->getName()));
            ZYRPTableInfo target = info;
            if (pivManager->alterTable(target, names, text(inputTable->getSchema()),
                                       text(inputTable->getTable()), outputOption(),
                                       commitFlag()) < 0)
                result = 0;
        }
    } else if (resultTableExists()) {
        ZYRPDbManager* inManager = inputTable->getManager();
        std::vector<ZYRPIndexInfo> indexes;
        // The indexes of the input table are read through its own manager and created through this
        // one. A table that already has an index is left as it is, and that counts as success.
        if (!hasNoIndex(none))
            result = 0;
        else if (none && (inManager == nullptr ||
                          inManager->getIndexes(indexes, text(inputTable->getTable()),
                                                text(inputTable->getSchema()), 0) < 0 ||
                          !createAll(indexes)))
            result = 0;
    }
    trace(std::string("ZYRVantraTableDescr::createIndexPDb end") + (result ? "." : " with error."));
    return result;
}
