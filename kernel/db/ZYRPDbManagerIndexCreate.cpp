// Index creation of the manager base: CREATE INDEX with a name made unique
// in its schema, the primary key as ALTER TABLE, the copy of a based-on
// table's indexes onto a new table, and DROP TABLE / DROP VIEW.
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPDbManager.h"
#include "kernel/db/ZYRPSqlReturn.h"

#include <algorithm>

namespace {
const char* CN = "ZYRPDbManager";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
} // namespace

short ZYRPDbManager::rollbackWork() const {
    if (ivSavepoint.empty())
        return doRollback();
    zyrpTrace(CN, "doRollback", "ROLLBACK TO SAVEPOINT being issued.");
    const std::string sql = "ROLLBACK TO SAVEPOINT " + ivSavepoint;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    short rc = processSQLRETURN(ivHenv, ivHdbc, SQLAllocStmt(zyrpCliHandle(ivHdbc), &stmt),
                                zyrpLongHandle(stmt));
    if (rc >= 0) {
        rc = processSQLRETURN(
            ivHenv, ivHdbc,
            SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                          SQL_NTS),
            zyrpLongHandle(stmt));
        processSQLRETURN(ivHenv, ivHdbc, SQLFreeStmt(stmt, SQL_DROP), zyrpLongHandle(stmt));
    }
    if (rc < 0)
        ivSavepointLost = 1;
    return rc;
}

short ZYRPDbManager::dropTableView(const ZYRPTableInfo& table, int commit) const {
    const std::string qualified = qualifiedName(table.schema, table.name);
    short rc;
    if (table.type == 'V' || table.type == 'T') {
        rc = executeSql(std::string("DROP ") + (table.type == 'V' ? "VIEW " : "TABLE ") + qualified,
                        commit);
    } else {
        zyrpTrace(CN, "dropTableView", returnCode(-2));
        rc = ZYRMsg::exception(-2, 1, 4810, qualified.c_str(), std::string(1, table.type).c_str());
    }
    zyrpTrace(CN, "dropTableView", returnCode(rc));
    return rc;
}

std::string ZYRPDbManager::createUniqueName(const std::vector<std::string> existingNames,
                                            std::string& name) const {
    zyrpTrace(CN, "createUniqueName", "Input parameters:\n  Initial name   : " + name);
    const std::string given = name;
    const std::size_t length = given.size();
    for (long n = 1;; ++n) {
        const std::string suffix = std::to_string(n);
        const std::size_t digits = suffix.size();
        std::size_t keep = length < 19 ? std::min(length, 17 - digits) : length - (digits + 1);
        name = given.substr(0, keep) + "_" + suffix;
        if (!contains(existingNames, name))
            break;
    }
    zyrpTrace(CN, "createUniqueName", "Output parameters:\n  Generated unique name : " + name);
    return name;
}

short ZYRPDbManager::createIndex(const ZYRPTableInfo& table, ZYRPIndexInfo& index,
                                 std::vector<std::string>& existingNames) const {
    return internalCreateIndex(table, index, ZYR_INDEX_AS_DEFINED, existingNames);
}

short ZYRPDbManager::internalCreateIndex(const ZYRPTableInfo& table, ZYRPIndexInfo& index,
                                         ZYR_INDEX_OPTION option,
                                         std::vector<std::string>& existingNames) const {
    short rc = 0;
    if (existingNames.empty())
        rc = getIndexNames(existingNames, table.schema, 0);
    if (rc >= 0 && contains(existingNames, index.name)) {
        createUniqueName(existingNames, index.name);
        existingNames.push_back(index.name);
    }
    if (rc >= 0) {
        const std::string qualifiedTable = qualifiedName(table.schema, table.name);
        std::string sql = "CREATE ";
        if (index.isUnique != 0 && option != ZYR_INDEX_NONUNIQUE)
            sql += "UNIQUE ";
        sql += "INDEX " + qualifiedName(table.schema, index.name) + " ON " + qualifiedTable + " (";
        // Included columns go to the release's INCLUDE clause only.
        int keyColumns = 0;
        for (const ZYRPIndexColumnInfo& c : index.columns) {
            if (c.order == "INC")
                continue;
            if (keyColumns++ > 0)
                sql += ", ";
            sql += asSQLIdentifier(c.name) + " " + c.order;
        }
        if (keyColumns == 0) {
            rc = ZYRMsg::exception(-2, 1, 4772, index.name.c_str(), table.schema.c_str(),
                                   table.name.c_str());
        } else {
            sql += ")";
            rc = addCreateIndexInfo(table, index, sql);
            if (rc >= 0)
                rc = executeSql(sql, 0);
            if (rc >= 0 && index.isPrimaryKey != 0 && option != ZYR_INDEX_NONUNIQUE)
                rc = executeSql(alterTableStmt(qualifiedTable, index.columns), 0);
        }
    }
    zyrpTrace(CN, "internalCreateIndex", returnCode(rc));
    return rc;
}

short ZYRPDbManager::alterTable(ZYRPTableInfo& newTable,
                                const std::vector<std::string>& columnNames,
                                const std::string& basedOnSchema, const std::string& basedOnName,
                                ZYR_OutputOption option, int commit) const {
    short rc = 0;
    if (option == ZYR_APPEND_TO_TABLE) {
        if (commit != 0)
            doCommit();
        zyrpTrace(CN, "alterTable", returnCode(0));
        return 0;
    }
    std::vector<ZYRPIndexInfo> indexes;
    std::string failed = "unknown";
    rc = getIndexes(indexes, basedOnName, basedOnSchema, 0);
    if (rc >= 0) {
        std::vector<std::string> names;
        for (const ZYRPIndexInfo& index : indexes) {
            if (rc != 0)
                break;
            if (index.isPartitioningIndex != 0 && newTable.isPartitioned != 0)
                continue;
            bool all = true;
            if (!columnNames.empty())
                for (const ZYRPIndexColumnInfo& c : index.columns)
                    if (!contains(columnNames, c.name))
                        all = false;
            if (!all)
                continue;
            ZYRPIndexInfo copy = index;
            rc = internalCreateIndex(newTable, copy, ZYR_INDEX_COPY, names);
            failed = copy.name;
        }
    }
    if (rc >= 0) {
        if (commit != 0)
            doCommit();
    } else if (ivSavepointLost == 0) {
        // Inside a sub-unit whose savepoint the server lost, the failure is
        // not a warning: the caller's new table is gone too.
        ZYRMsg::cvSeverestReturnCode = 0;
        ZYRMsg::exception(1, 1, 2321, failed.c_str(), newTable.schema.c_str(),
                          newTable.name.c_str());
        rollbackWork();
        rc = 1;
    }
    zyrpTrace(CN, "alterTable", returnCode(rc));
    return rc;
}
