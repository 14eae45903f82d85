// ZYRPSqlConnection: one CLI connection to a Vantra server with the
// database manager that matches the server's product and release. It owns
// its handles and its manager and forwards every catalog, DDL, execution and
// capability request to the manager; the data-preparation executor sends
// all its SQL through it. The forwarding operations need a manager, that is
// a successful connect().
#ifndef ZYR_KERNEL_DB_ZYRPSQLCONNECTION_H
#define ZYR_KERNEL_DB_ZYRPSQLCONNECTION_H

#include "kernel/db/ZYRPConnectionInfo.h"
#include "kernel/db/ZYRPDbManager.h"
#include "kernel/db/ZYRPProduct.h"

#include <istream>
#include <string>
#include <vector>

class ZYRPSqlConnection {
public:
    // Copies info and connects; rc is the result of connect().
    ZYRPSqlConnection(short& rc, const ZYRPConnectionInfo& info);
    // Reads the connection block that follows the "Version 0.3" line of a
    // data-preparation parameter file; does not connect.
    ZYRPSqlConnection(short& rc, std::istream& in);
    virtual ~ZYRPSqlConnection();
    ZYRPSqlConnection(const ZYRPSqlConnection&) = delete;
    ZYRPSqlConnection& operator=(const ZYRPSqlConnection&) = delete;

    static const char* ClassName;

    short connect();
    short initProductInfo(ZYRPProduct* product);

    long getHENV() const { return ivHenv; }
    long getHDBC() const { return ivHdbc; }
    short getServer(std::string& out) const;
    std::string asDebugInfo() const;
    // The manager, null before a successful connect().
    const ZYRPDbManager* getManager() const { return ivManager; }

    // ---- Forwarded to the manager ----

    std::string asSQLConstant(const std::string& value, ZYRP_SQL_DATA_TYPE type) const {
        return ivManager->asSQLConstant(value, type);
    }
    std::string asCompatibleValue(const std::string& value, ZYRP_SQL_DATA_TYPE type) const {
        return ivManager->asCompatibleValue(value, type);
    }
    std::string asColumnExpression(ZYRVantraColumnDescr* column) const {
        return ivManager->asColumnExpression(column);
    }
    short getParallelWhereClause(const ZYRPTableInfo& table, const std::string& column,
                                 const std::string& where, long tasks, long task,
                                 std::string& clause) const {
        return ivManager->getParallelWhereClause(table, column, where, tasks, task, clause);
    }
    short executeSql(const std::string& sql, int commit) const {
        return ivManager->executeSql(sql, commit);
    }
    short doCommit() const { return ivManager->doCommit(); }
    short getCurrentUser(std::string& out) const { return ivManager->getCurrentUser(out); }
    short activateNotLoggedInitially(const ZYRPTableInfo& table) const {
        return ivManager->activateNotLoggedInitially(table);
    }
    // The names are passed as a copy: names made unique stay with the manager.
    short createIndex(const ZYRPTableInfo& table, ZYRPIndexInfo& index,
                      std::vector<std::string> names) const {
        return ivManager->createIndex(table, index, names);
    }
    short alterTable(ZYRPTableInfo& newTable, const std::vector<std::string>& columnNames,
                     const std::string& basedOnSchema, const std::string& basedOnName,
                     ZYR_OutputOption option, int commit) const {
        return ivManager->alterTable(newTable, columnNames, basedOnSchema, basedOnName, option,
                                     commit);
    }
    short createTable(ZYRPTableInfo& newTable, ZYRArray<ZYRVantraColumnDescr*>* columns,
                      ZYR_OutputOption option, ZYR_PARTITION_OPTION partitionOption,
                      const std::string& remark, int commit) const {
        return ivManager->createTable(newTable, columns, option, partitionOption, remark, commit);
    }
    short createTable(ZYRPTableInfo& newTable, const std::vector<ZYRPColumnInfo>& columns,
                      const ZYRPIndexInfo& partitioningKey,
                      const ZYRPTableSpaceInfo& basedOnTableSpace, ZYR_OutputOption option,
                      ZYR_PARTITION_OPTION partitionOption, const std::string& remark,
                      int commit) const {
        return ivManager->createTable(newTable, columns, partitioningKey, basedOnTableSpace, option,
                                      partitionOption, remark, commit);
    }
    short createTable(ZYRPTableInfo& newTable, const std::vector<ZYRPColumnInfo>& columns,
                      const std::string& basedOnSchema, const std::string& basedOnName,
                      ZYR_OutputOption option, ZYR_PARTITION_OPTION partitionOption,
                      const std::string& remark, int commit) const {
        return ivManager->createTable(newTable, columns, basedOnSchema, basedOnName, option,
                                      partitionOption, remark, commit);
    }
    std::string createUniqueName(const std::vector<std::string> names, std::string& name) const {
        return ivManager->createUniqueName(names, name);
    }
    short dropTableView(const ZYRPTableInfo& table, int commit) const {
        return ivManager->dropTableView(table, commit);
    }
    int isPartitioningInfoOK(const ZYRPIndexInfo& index,
                             const ZYRPTableSpaceInfo& tableSpace) const {
        return ivManager->isPartitioningInfoOK(index, tableSpace);
    }
    short getPartitioningKey(const ZYRPTableInfo& table, ZYRPIndexInfo& key, int commit) const {
        return ivManager->getPartitioningKey(table, key, commit);
    }
    int isPartitioningKeyOK(const ZYRPTableInfo& table, const std::vector<std::string>& columns,
                            ZYRPIndexInfo& key, int commit) const {
        return ivManager->isPartitioningKeyOK(table, columns, key, commit);
    }
    int queryCandidateKey(short& rc, ZYRPIndexInfo& key, const std::string& table,
                          const std::string& schema, int commit) const {
        return ivManager->queryCandidateKey(rc, key, table, schema, commit);
    }
    short getIndexNames(std::vector<std::string>& names, const std::string& schema,
                        int commit) const {
        return ivManager->getIndexNames(names, schema, commit);
    }
    short getIndexes(std::vector<ZYRPIndexInfo>& indexes, const std::string& table,
                     const std::string& schema, int commit) const {
        return ivManager->getIndexes(indexes, table, schema, commit);
    }
    short getNodes(const std::string& nodeGroup, std::vector<ZYRPNodeInfo>& nodes,
                   int commit) const {
        return ivManager->getNodes(nodeGroup, nodes, commit);
    }
    short getNGName(ZYRPTableInfo& table, int commit) const {
        return ivManager->getNGName(table, commit);
    }
    int queryTable(short& rc, ZYRPTableInfo& table, const std::string& name,
                   const std::string& schema, int commit) const {
        return ivManager->queryTable(rc, table, name, schema, commit);
    }
    int queryTable(short& rc, const std::string& name, const std::string& schema,
                   int commit) const {
        return ivManager->queryTable(rc, name, schema, commit);
    }
    int queryTableSpace(short& rc, ZYRPTableSpaceInfo& tableSpace, const std::string& name,
                        const std::string& database, int commit) const {
        return ivManager->queryTableSpace(rc, tableSpace, name, database, commit);
    }
    short getResultColumnDefs(std::vector<ZYRPColumnInfo>& columns, const std::string& statement,
                              const std::string& a, const std::string& b, int commit) const {
        return ivManager->getResultColumnDefs(columns, statement, a, b, commit);
    }
    short getColumnDefs(std::vector<ZYRPColumnInfo>& columns, const std::string& table,
                        const std::string& schema, int commit) const {
        return ivManager->getColumnDefs(columns, table, schema, commit);
    }
    short getColumnDefs(std::vector<ZYRPColumnInfo>& columns, int commit, const std::string& schema,
                        const std::string& table, const std::string& column) const {
        return ivManager->getColumnDefs(columns, commit, schema, table, column);
    }
    short getColumnDef(ZYRPColumnInfo& column, const std::string& columnName,
                       const std::string& table, const std::string& schema, int commit) const {
        return ivManager->getColumnDef(column, columnName, table, schema, commit);
    }
    short getColumnNames(std::vector<std::string>& names, const std::string& table,
                         const std::string& schema, int commit) const {
        return ivManager->getColumnNames(names, table, schema, commit);
    }
    short asColumnInfo(ZYRPColumnInfo& column, ZYRVantraColumnDescr* descriptor) const {
        return ivManager->asColumnInfo(column, descriptor);
    }

    long getMaxColumnNameLen() const { return ivManager->getMaxColumnNameLen(); }
    long isParallelDb() const { return ivManager->isParallelDb(); }
    int supportsClusteredIndex() const { return ivManager->supportsClusteredIndex(); }
    int supportsUnifed() const { return ivManager->supportsUnifed(); }
    int supportsActivateNLI() const { return ivManager->supportsActivateNLI(); }
    long avoidRollbacks() const { return ivManager->avoidRollbacks(); }
    int avoidCommits() const { return ivManager->avoidCommits(); }
    int requiresTbSpaceDropForPartTableDrop() const {
        return ivManager->requiresTbSpaceDropForPartTableDrop();
    }
    int requiresCommitAfterDrop() const { return ivManager->requiresCommitAfterDrop(); }
    int supportsPartitioning() const { return ivManager->supportsPartitioning(); }
    int supportsDatabases() const { return ivManager->supportsDatabases(); }
    int supportsTablespaces() const { return ivManager->supportsTablespaces(); }
    int supportsLUCASEFunction() const { return ivManager->supportsLUCASEFunction(); }
    int supportsRANDFunction() const { return ivManager->supportsRANDFunction(); }
    int supportsFullselectOnCreateView() const {
        return ivManager->supportsFullselectOnCreateView();
    }
    int supportsFullselectOnInsert() const { return ivManager->supportsFullselectOnInsert(); }
    int supportsNLI() const { return ivManager->supportsNLI(); }

private:
    long ivHenv = 0;
    long ivHdbc = 0;
    ZYRPDbManager* ivManager = nullptr;
    ZYRPConnectionInfo ivInfo;
    int ivConnected = 0;
    std::string* ivProductName = nullptr;
    std::string* ivProductVersion = nullptr;
};

#endif
