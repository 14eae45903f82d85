// Output tables of the manager base: the output option against what exists,
// placement and partitioning key inherited from the replaced table, a
// based-on table or the caller, the CREATE TABLE statement with its
// comment, and the unit of work around them; NOT LOGGED INITIALLY.
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPDbManager.h"

#include <algorithm>

namespace {
// Origin name for the traces and refusals of this file.
const char* CN = "ZYRPDbManager";
const char* IndexCopySavepoint = "ZYRP_INDEX_COPY";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}

std::string typeText(char type) {
    return std::string(1, type);
}

// Tells createTableSteps which overload called it, and with that which fields of the request are
// filled.
enum Entry { KernelColumns = 1, BasedOnTableSpace = 2, BasedOnTable = 3 };

// Picks the method text for the closing trace. The last flag matters only for the based-on table
// entry, whose early exits and final exit are traced under slightly different wording.
const char* returnMethod(int entry, bool last) {
    switch (entry) {
    case KernelColumns:
        return "createTable with NO based on information";
    case BasedOnTableSpace:
        return "createTable using 'based on' table space";
    default:
        return last ? "createTable using based on table" : "createTable using 'based on' table";
    }
}
} // namespace

// Turns schema and name into identifiers separately and joins them afterwards, so a point inside a
// name stays part of that name. An empty schema gives the bare name without a leading point.
std::string ZYRPDbManager::qualifiedName(const std::string& schema, const std::string& name) {
    if (schema.empty())
        return asSQLIdentifier(name);
    return asSQLIdentifier(schema) + "." + asSQLIdentifier(name);
}

// Decides from the option and the catalog whether a table must be created. create == 0 means an
// existing table takes the rows; create == 1 with exists != 0 means the object found has to be
// dropped first. It also fills the qualified name and may complete the placement in newTable, so
// it must run before the table space is checked.
short ZYRPDbManager::checkOutputOption(ZYR_OutputOption option, ZYRPTableInfo& newTable,
                                       int& create, int& exists, ZYRPTableInfo& existing,
                                       std::string& qualified) const {
    const char* method = "checkOutputOption";
    create = 1;
    exists = 0;
    short rc = 0;
    qualified = qualifiedName(newTable.schema, newTable.name);
    if (option == ZYR_APPEND_TO_TABLE) {
        if (newTable.type == 'V') {
            rc = ZYRMsg::exception(-2, 1, 4788, newTable.schema.c_str(), newTable.name.c_str(),
                                   typeText(newTable.type).c_str());
        } else {
            exists = queryTable(rc, existing, newTable.name, newTable.schema, 0);
            if (rc >= 0 && exists != 0) {
                // Appending needs a table. An existing one ends the work here with create = 0,
                // before any placement is inherited; a view falls through with create still 1 and
                // is replaced.
                if (existing.type != 'V') {
                    create = 0;
                    zyrpTrace(CN, method, returnCode(rc));
                    return rc;
                }
                zyrpTrace(CN, method,
                          "Output data exists as a View.  Since the ZYR_APPEND_TO_TABLE option was "
                          "specified, we will drop the existing view and create a table.");
            }
        }
    } else if (newTable.type == 'T') {
        exists = queryTable(rc, existing, newTable.name, newTable.schema, 0);
        // Only ZYR_CREATE_TABLE objects to an existing object. With the other options exists stays
        // set, and createTableSteps drops the object later.
        if (rc >= 0 && exists != 0 && option == ZYR_CREATE_TABLE)
            rc = ZYRMsg::exception(-2, 1, 4771, qualified.c_str(), typeText(existing.type).c_str());
    } else {
        zyrpTrace(CN, method, returnCode(-2));
        rc = ZYRMsg::exception(-2, 1, 4708, typeText(newTable.type).c_str());
    }
    if (rc >= 0 && create == 1) {
        if (ivSupportsTablespaces != 0) {
            // The replaced table's space is taken over only if the caller named none, the old
            // object is a real table and its space was not an implicit one. The node group follows
            // the space, while a database given by the caller is kept.
            if (newTable.tablespace.empty() && exists != 0 && existing.type == 'T' &&
                isImplicitTableSpace(existing.database, existing.tablespace) == 0) {
                newTable.tablespace = existing.tablespace;
                if (newTable.database.empty())
                    newTable.database = existing.database;
                newTable.ngName = existing.ngName;
            }
        } else if (ivNodeGroups != 0 && newTable.ngName.empty()) {
            // Without table spaces the node group is the whole placement. It comes from the
            // replaced object, or stays empty if there is none.
            newTable.ngName = exists != 0 ? existing.ngName : std::string();
        }
    }
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

// Looks up the table space named in newTable and returns its description in tableSpace, from which
// the caller takes the partitioning. The partition option and the two models are unnamed because
// this implementation does not use them.
short ZYRPDbManager::checkTableSpace(const ZYRPTableInfo& newTable, ZYR_PARTITION_OPTION,
                                     const ZYRPTableSpaceInfo&, const ZYRPTableInfo&,
                                     ZYRPTableSpaceInfo& tableSpace) const {
    short rc = 0;
    int found = queryTableSpace(rc, tableSpace, newTable.tablespace, newTable.database, 0);
    if (rc >= 0 && found == 0) {
        // Here a missing table space is only traced and rc is good, so a caller cannot conclude
        // from the return code that tableSpace describes an existing one.
        if (ivSupportsUnifed != 0) {
            rc = 0;
            zyrpTrace(CN, "checkTableSpace",
                      "Tablespace does not exist. Processing is not stopped, because maybe Unifed "
                      "is used");
        } else {
            rc = ZYRMsg::exception(-2, 1, 4803, asSQLIdentifier(newTable.tablespace).c_str());
        }
    }
    zyrpTrace(CN, "checkTableSpace", returnCode(rc));
    return rc;
}

// Falls back to the partitioning key of the table being replaced. A source already set wins, and a
// return code of 0 says nothing about whether a key was found; that shows in source.
short ZYRPDbManager::checkPartExisting(ZYR_PARTINFO_SRC& source, ZYRPIndexInfo& key,
                                       const ZYRPTableInfo&, int exists,
                                       const ZYRPTableInfo& existing,
                                       const std::vector<std::string>& columnNames,
                                       const ZYRPTableSpaceInfo& tableSpace) const {
    if (exists != 0 && source == ZYR_PARTINFO_NONE && existing.isPartitioned != 0) {
        // A key that does not fit the new columns is not written either.
        ZYRPIndexInfo found;
        // The key is read into a local first and copied only after it fits the new columns and,
        // where table spaces are supported, the table space. If a replaced table was partitioned
        // on A but the new one has only B and C, source and key stay as they were.
        if (isPartitioningKeyOK(existing, columnNames, found, 0) != 0 &&
            (ivSupportsTablespaces == 0 || isPartitioningInfoOK(found, tableSpace) != 0)) {
            source = ZYR_PARTINFO_EXISTING;
            key = found;
        }
    }
    zyrpTrace(CN, "checkPartExisting", returnCode(0));
    return 0;
}

// Settles the partitioned flag when no key source was found. With a source set, newTable is left
// alone.
short ZYRPDbManager::checkPartDefault(ZYRPTableInfo& newTable, ZYR_PARTINFO_SRC source,
                                      const ZYRPTableSpaceInfo& tableSpace) const {
    if (source == ZYR_PARTINFO_NONE) {
        // Without default partitioning a table that has no key cannot be partitioned, so both
        // values are reset. Otherwise a table space with a single partition clears just the flag
        // and the number stays at 1.
        if (ivDefaultPartitioning == 0) {
            newTable.isPartitioned = 0;
            newTable.numberOfPartitions = 0;
        } else if (ivSupportsTablespaces != 0 && tableSpace.numberOfPartitions == 1) {
            newTable.isPartitioned = 0;
        }
    }
    zyrpTrace(CN, "checkPartDefault", returnCode(0));
    return 0;
}

// Drops the object that checkOutputOption found. It is passed as existing and not as newTable,
// because its type decides between table and view and may differ from the new one's.
short ZYRPDbManager::internalDropTableView(const ZYRPTableInfo&, ZYR_PARTINFO_SRC,
                                           const ZYRPTableInfo& existing,
                                           const ZYRPTableSpaceInfo&) const {
    short rc = dropTableView(existing, requiresCommitAfterDrop());
    zyrpTrace(CN, "internalDropTableView", returnCode(rc));
    return rc;
}

// Creates the table and then its comment, in that order since the comment needs the table. Both
// run with commit 0. A failed comment makes the whole call fail, and createTableSteps then rolls
// the table back.
short ZYRPDbManager::executeCreateTable(const std::string& statement, const std::string& qualified,
                                        const std::string& remark) const {
    short rc = executeSql(statement, 0);
    if (rc >= 0 && !remark.empty())
        rc = executeSql("COMMENT ON TABLE " + qualified + " IS " + asSQLConstant(remark, ZYRP_NONE),
                        0);
    zyrpTrace(CN, "executeCreateTable", returnCode(rc));
    return rc;
}

// Switches off logging for the table through ALTER TABLE. In DB2 this lasts for the current unit
// of work only, so the statement runs with commit 0 and belongs in the same unit of work as the
// inserts it is meant for.
short ZYRPDbManager::activateNotLoggedInitially(const ZYRPTableInfo& table) const {
    const char* method = "activateNotLoggedInitially";
    short rc;
    if (ivSupportsActivateNLI == 0) {
        // Support is tested before the type, so a manager without the feature refuses views and
        // tables alike and sends no SQL.
        rc = zyrpRefuse(CN, "::activateNotLoggedInitially.  Activating NOT LOGGED INITIALLY is "
                            "not supported by this Db Manager.");
    } else if (table.type != 'T') {
        zyrpTrace(CN, method, returnCode(-2));
        rc = ZYRMsg::exception(-2, 1, 4708, typeText(table.type).c_str());
    } else {
        rc = executeSql("ALTER TABLE " + qualifiedName(table.schema, table.name) +
                            " ACTIVATE NOT LOGGED INITIALLY",
                        0);
        zyrpTrace(CN, method, returnCode(rc));
    }
    return rc;
}

// What the three entry points differ in.
struct ZYRPDbManager::CreateRequest {
    // entry says which of the other fields may be followed: kernelColumns for KernelColumns,
    // records for the other two, callerKey and basedOnTableSpace for BasedOnTableSpace. The
    // pointers borrow the arguments of createTable and are valid only while that call runs.
    int entry = KernelColumns;
    ZYRArray<ZYRVantraColumnDescr*>* kernelColumns = nullptr;
    const std::vector<ZYRPColumnInfo>* records = nullptr;
    const ZYRPIndexInfo* callerKey = nullptr;
    const ZYRPTableSpaceInfo* basedOnTableSpace = nullptr;
    std::string basedOnSchema;
    std::string basedOnName;
};

namespace {
std::string num(long v) {
    return std::to_string(v);
}
} // namespace

// Entry for kernel column descriptions; they are converted in createTableSteps.
short ZYRPDbManager::createTable(ZYRPTableInfo& newTable, ZYRArray<ZYRVantraColumnDescr*>* columns,
                                 ZYR_OutputOption option, ZYR_PARTITION_OPTION partitionOption,
                                 const std::string& remark, int commit) const {
    // A null array counts as no columns. It is not refused here but later, when the column list
    // turns out empty.
    const long count = columns != nullptr ? columns->numberOfElements() : 0;
    zyrpTrace(CN, "createTable",
              "Input parameters:\n  aNewTable.schema       = " + newTable.schema +
                  "\n  aNewTable.name         = " + newTable.name +
                  "\n  aNewTable.type         = " + typeText(newTable.type) +
                  "\n  aNewTable.database     = " + newTable.database +
                  "\n  aNewTable.tablespace   = " + newTable.tablespace +
                  "\n  aNewTable.ngName       = " + newTable.ngName +
                  "\n  aNewTableColList count = " + num(count) + "\n  Output option          = " +
                  num(option) + "\n  Partitioning option    = " + num(partitionOption) +
                  "\n  New table's remark     = " + remark +
                  "\n  Commit                 = " + num(commit));
    CreateRequest req;
    req.entry = KernelColumns;
    req.kernelColumns = columns;
    return createTableSteps(req, newTable, option, partitionOption, remark, commit);
}

// Entry for ready records with a partitioning key and a model table space from the caller. The key
// is used only if its columns are all in the new table.
short ZYRPDbManager::createTable(ZYRPTableInfo& newTable,
                                 const std::vector<ZYRPColumnInfo>& columns,
                                 const ZYRPIndexInfo& partitioningKey,
                                 const ZYRPTableSpaceInfo& basedOnTableSpace,
                                 ZYR_OutputOption option, ZYR_PARTITION_OPTION partitionOption,
                                 const std::string& remark, int commit) const {
    // The key's column names on one line for the trace: A and B give "< A B >", an empty key "<
    // >".
    std::string key = "< ";
    for (const ZYRPIndexColumnInfo& c : partitioningKey.columns)
        key += c.name + " ";
    key += ">";
    zyrpTrace(CN, "createTable",
              "Input parameters:\n  aNewTable.schema            = " + newTable.schema +
                  "\n  aNewTable.name              = " + newTable.name +
                  "\n  aNewTable.type              = " + typeText(newTable.type) +
                  "\n  aNewTable.database          = " + newTable.database +
                  "\n  aNewTable.tablespace        = " + newTable.tablespace +
                  "\n  aNewTable.ngName            = " + newTable.ngName +
                  "\n  aNewTableColList count      = " + num(static_cast<long>(columns.size())) +
                  "\n  aPartitioningKey            = " + key +
                  "\n  aBasedOnTableSpace.database = " + basedOnTableSpace.database +
                  "\n  aBasedOnTableSpace.name     = " + basedOnTableSpace.name +
                  "\n  Output option               = " + num(option) +
                  "\n  Partitioning option         = " + num(partitionOption) +
                  "\n  New table's remark          = " + remark +
                  "\n  Commit                      = " + num(commit));
    CreateRequest req;
    req.entry = BasedOnTableSpace;
    req.records = &columns;
    req.callerKey = &partitioningKey;
    req.basedOnTableSpace = &basedOnTableSpace;
    return createTableSteps(req, newTable, option, partitionOption, remark, commit);
}

// Entry for ready records with a based-on table. Only its names are passed on; the table itself is
// looked up in createTableSteps.
short ZYRPDbManager::createTable(ZYRPTableInfo& newTable,
                                 const std::vector<ZYRPColumnInfo>& columns,
                                 const std::string& basedOnSchema, const std::string& basedOnName,
                                 ZYR_OutputOption option, ZYR_PARTITION_OPTION partitionOption,
                                 const std::string& remark, int commit) const {
    zyrpTrace(CN, "createTable",
              "Input parameters:\n  aNewTable.schema       = " + newTable.schema +
                  "\n  aNewTable.name         = " + newTable.name +
                  "\n  aNewTable.type         = " + typeText(newTable.type) +
                  "\n  aNewTable.database     = " + newTable.database +
                  "\n  aNewTable.tablespace   = " + newTable.tablespace +
                  "\n  aNewTable.ngName       = " + newTable.ngName +
                  "\n  aNewTableColList count = " + num(static_cast<long>(columns.size())) +
                  "\n  aBasedOnTableSchema    = " + basedOnSchema +
                  "\n  aBasedOnTableName      = " + basedOnName + "\n  Output option          = " +
                  num(option) + "\n  Partitioning option    = " + num(partitionOption) +
                  "\n  New table's remark     = " + remark +
                  "\n  Commit                 = " + num(commit));
    CreateRequest req;
    req.entry = BasedOnTable;
    req.records = &columns;
    req.basedOnSchema = basedOnSchema;
    req.basedOnName = basedOnName;
    return createTableSteps(req, newTable, option, partitionOption, remark, commit);
}

// Carries out the creation for the three entries: output option, based-on table, table space,
// column list, partitioning key, drop, CREATE TABLE, key, index copy, end of the unit of work.
// Checks come before the drop, so a refused request leaves the old table in place. From the column
// list on, each step is guarded by rc and the code runs through to the commit or rollback at the
// end.
short ZYRPDbManager::createTableSteps(const CreateRequest& req, ZYRPTableInfo& newTable,
                                      ZYR_OutputOption option, ZYR_PARTITION_OPTION partitionOption,
                                      const std::string& remark, int commit) const {
    // Exit for the checks that come before the drop and the CREATE TABLE. It traces and returns
    // without a commit or rollback.
    auto early = [&](short rc) {
        zyrpTrace(CN, returnMethod(req.entry, false), returnCode(rc));
        return rc;
    };
    // Output values: whatever the caller left in them is discarded, and they are derived again
    // from the placement below.
    newTable.isPartitioned = 0;
    newTable.numberOfPartitions = 0;

    int create = 0, exists = 0;
    ZYRPTableInfo existing;
    std::string qualified;
    short rc = checkOutputOption(option, newTable, create, exists, existing, qualified);
    // create == 0 with a good rc is the append case: the table is there and nothing remains to be
    // done.
    if (rc < 0 || create == 0)
        return early(rc);

    ZYRPTableInfo basedOn;
    if (req.entry == BasedOnTable) {
        int found = queryTable(rc, basedOn, req.basedOnName, req.basedOnSchema, 0);
        if (rc >= 0 && found == 0)
            rc = ZYRMsg::exception(-2, 1, 4792, req.basedOnSchema.c_str(), req.basedOnName.c_str());
        // collocate gets newTable before the table space is examined, so any placement it sets is
        // the one that is checked and written.
        if (rc >= 0)
            rc = collocate(newTable, basedOn);
        if (rc < 0)
            return early(rc);
    }

    ZYRPTableSpaceInfo tableSpace;
    if (ivSupportsTablespaces != 0) {
        if (!newTable.tablespace.empty()) {
            const ZYRPTableSpaceInfo empty;
            const ZYRPTableInfo noTable;
            const ZYRPTableSpaceInfo& modelSpace =
                req.entry == BasedOnTableSpace ? *req.basedOnTableSpace : empty;
            // The model table depends on the entry: the replaced table for kernel columns, the
            // based-on table for that entry, an empty one otherwise. Both models are references to
            // locals of this block, or to the caller's table space, so they must not be kept
            // beyond the call.
            const ZYRPTableInfo& modelTable = req.entry == KernelColumns
                                                  ? (exists != 0 ? existing : noTable)
                                                  : (req.entry == BasedOnTable ? basedOn : noTable);
            rc = checkTableSpace(newTable, partitionOption, modelSpace, modelTable, tableSpace);
            if (rc < 0)
                return early(rc);
            // The table space dictates the partitioning. Without a named space the flag stays 0,
            // and the key steps below are skipped.
            if (tableSpace.isPartitioned != 0) {
                newTable.isPartitioned = 1;
                newTable.numberOfPartitions = tableSpace.numberOfPartitions;
            }
        } else {
            newTable.isPartitioned = 0;
        }
    } else if (ivNodeGroups != 0) {
        // With node groups and no table spaces each table starts as partitioned; checkPartDefault
        // may still take that back.
        newTable.isPartitioned = 1;
    }

    // The column list is built before anything is dropped, so a list that
    // cannot be used never costs the replaced table.
    std::vector<std::string> columnNames;
    std::string columnList;
    long written = 0;
    // Appends one definition and its name. The first call opens the parenthesis, so two columns
    // give " (A INTEGER, B DATE"; the closing one is added with the CREATE TABLE text. columnNames
    // must grow in step, as the key checks and the index copy rely on it.
    auto addDefinition = [&](const ZYRPColumnInfo& c) {
        columnList += written == 0 ? " (" : ", ";
        columnList += c.definition;
        columnNames.push_back(c.name);
        ++written;
    };
    if (req.entry == KernelColumns) {
        const long count = req.kernelColumns != nullptr ? req.kernelColumns->numberOfElements() : 0;
        // A column that cannot be converted ends the loop with a negative rc, which also blocks
        // the drop further down.
        for (long i = 0; i < count && rc >= 0; ++i) {
            ZYRPColumnInfo info;
            rc = asColumnInfo(info, req.kernelColumns->get(i));
            if (rc >= 0)
                addDefinition(info);
        }
    } else {
        for (const ZYRPColumnInfo& c : *req.records)
            addDefinition(c);
    }
    // Without a column the opening parenthesis would be missing and the statement broken, so this
    // is refused before the drop.
    if (rc >= 0 && written == 0)
        rc = ZYRMsg::exception(-2, 1, 4770, newTable.schema.c_str(), newTable.name.c_str());

    ZYRPIndexInfo key;
    ZYR_PARTINFO_SRC source = ZYR_PARTINFO_NONE;
    // A key is looked for only if the caller wants one and the placement is partitioned. Otherwise
    // source stays ZYR_PARTINFO_NONE, which checkPartDefault takes as "no key found".
    if (rc >= 0 && partitionOption != ZYR_NO_PARTITIONING_KEY && newTable.isPartitioned != 0) {
        if (req.entry == BasedOnTable) {
            zyrpTrace(CN, "createTable", "Check the 'based on' table's partitioning key.");
            ZYRPIndexInfo found;
            // The based-on table's key is taken only if that table is partitioned, the key fits
            // the new columns and, with table spaces, it suits the target space. A key that fails
            // is no error; the replaced table's key gets its turn next.
            if (basedOn.isPartitioned != 0 &&
                isPartitioningKeyOK(basedOn, columnNames, found, 0) != 0 &&
                (ivSupportsTablespaces == 0 || isPartitioningInfoOK(found, tableSpace) != 0)) {
                source = ZYR_PARTINFO_BASED_ON;
                key = found;
            }
        } else if (req.entry == BasedOnTableSpace) {
            const ZYRPIndexInfo& given = *req.callerKey;
            // An empty key starts as unusable. A key on A and B for a table with A and C fails on
            // B, so source stays ZYR_PARTINFO_NONE.
            bool all = !given.columns.empty();
            for (const ZYRPIndexColumnInfo& c : given.columns)
                if (std::find(columnNames.begin(), columnNames.end(), c.name) == columnNames.end())
                    all = false;
            if (all) {
                key = given;
                if (ivSupportsTablespaces == 0 || isPartitioningInfoOK(key, tableSpace) != 0)
                    source = ZYR_PARTINFO_BASED_ON;
            }
        }
        // Runs after the based-on choices, so the replaced table's key serves only as a fallback.
        // It must also come before the drop, while that table can still be queried.
        rc = checkPartExisting(source, key, newTable, exists, existing, columnNames, tableSpace);
    }
    if (rc >= 0 && newTable.isPartitioned != 0)
        rc = checkPartDefault(newTable, source, tableSpace);

    // The first step that destroys something. The name has to be free before CREATE TABLE, and
    // existing still describes the old object as it was found.
    if (rc >= 0 && exists != 0)
        rc = internalDropTableView(newTable, source, existing, tableSpace);
    if (rc >= 0) {
        // columnList already begins with a blank and the opening parenthesis. addCreateTableInfo
        // receives the closed statement and can extend it with placement and key before it is
        // executed.
        std::string statement = "CREATE TABLE " + qualified + columnList + ")";
        rc = addCreateTableInfo(statement, newTable, key, partitionOption);
        if (rc >= 0)
            rc = executeCreateTable(statement, qualified, remark);
    }
    // isPartitioned is tested again because checkPartDefault may have cleared it since. The
    // nonunique option overrides how the index is created; otherwise it follows the key's
    // definition.
    if (rc >= 0 && newTable.isPartitioned != 0 && partitionOption != ZYR_NO_PARTITIONING_KEY)
        rc = createPartitioningKey(newTable, key,
                                   partitionOption == ZYR_PARTITIONING_KEY_NONUNIQUE
                                       ? ZYR_INDEX_NONUNIQUE
                                       : ZYR_INDEX_AS_DEFINED);
    // With the append option this point is reached only if the table has just been created, since
    // an existing one returned early. The indexes therefore go onto an empty table.
    if (req.entry == BasedOnTable && option == ZYR_APPEND_TO_TABLE && rc >= 0)
        rc = copyIndexesInSubUnit(newTable, columnNames, req.basedOnSchema, req.basedOnName);
    // If a placement field that this manager supports is still empty, the server chose it. The
    // catalog is read again so that the caller gets the actual values in newTable. This happens
    // before the commit, in the same unit of work.
    if (rc >= 0 && ((ivSupportsTablespaces != 0 && newTable.tablespace.empty()) ||
                    (ivSupportsDatabases != 0 && newTable.database.empty()) ||
                    (ivNodeGroups != 0 && newTable.ngName.empty()))) {
        short qrc = 0;
        queryTable(qrc, newTable, newTable.name, newTable.schema, 0);
        if (qrc < 0)
            rc = qrc;
    }
    // The commit depends on the caller's flag, the rollback does not: a failure also undoes what
    // the caller did earlier in this unit of work. Code that passes commit 0 has to expect that.
    if (rc >= 0 && commit != 0)
        doCommit();
    else if (rc < 0)
        doRollback();
    zyrpTrace(CN, "createTable",
              "Output parameters:\n  aNewTable.schema             = " + newTable.schema +
                  "\n  aNewTable.name               = " + newTable.name +
                  "\n  aNewTable.database           = " + newTable.database +
                  "\n  aNewTable.tablespace         = " + newTable.tablespace +
                  "\n  aNewTable.ngName             = " + newTable.ngName +
                  "\n  aNewTable.isPartitioned      = " + num(newTable.isPartitioned) +
                  "\n  aNewTable.numberOfPartitions = " + num(newTable.numberOfPartitions));
    zyrpTrace(CN, returnMethod(req.entry, true), returnCode(rc));
    return rc;
}

// Copies the based-on table's indexes to the new table through alterTable, framed by SAVEPOINT and
// RELEASE SAVEPOINT.
short ZYRPDbManager::copyIndexesInSubUnit(ZYRPTableInfo& newTable,
                                          const std::vector<std::string>& columnNames,
                                          const std::string& basedOnSchema,
                                          const std::string& basedOnName) const {
    // The copy runs in a savepoint of its own: a failed index undoes only
    // the copy, and the new table stays in the unit of work. An error that
    // was reported before the copy stays the severest code.
    const short severest = ZYRMsg::cvSeverestReturnCode;
    short rc = executeSql(std::string("SAVEPOINT ") + IndexCopySavepoint, 0);
    if (rc < 0)
        return rc;
    // Set only while alterTable runs, so other methods of the manager can see that a savepoint is
    // open. The lost flag is cleared first, so its value afterwards speaks for this copy alone.
    ivSavepoint = IndexCopySavepoint;
    ivSavepointLost = 0;
    rc = alterTable(newTable, columnNames, basedOnSchema, basedOnName, ZYR_CREATE_TABLE, 0);
    ivSavepoint.clear();
    // Tested before the release: a savepoint that went with its unit of work can no longer be
    // released. The caller gets message 4812 and a negative code in place of alterTable's result.
    if (ivSavepointLost != 0) {
        // The server lost the unit of work with the savepoint: the new table
        // is gone too.
        ivSavepointLost = 0;
        rc = ZYRMsg::exception(-2, 1, 4812, newTable.schema.c_str(), newTable.name.c_str());
    } else {
        short rel = executeSql(std::string("RELEASE SAVEPOINT ") + IndexCopySavepoint, 0);
        // A failed release replaces alterTable's code; a successful one leaves it as it is, so a
        // failed copy is still reported.
        if (rel < 0)
            rc = rel;
    }
    // Only an earlier error is put back. If the code was not negative before the copy, whatever
    // the copy recorded stays.
    if (severest < 0)
        ZYRMsg::cvSeverestReturnCode = severest;
    return rc;
}
