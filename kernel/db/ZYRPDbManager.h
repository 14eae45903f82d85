// ZYRPDbManager: the base of one class per edition and release of the
// Vantra database. A manager works on an open CLI connection whose handles
// it is given and never frees. It runs statements in explicit units of work,
// renders values and column expressions, reads tables, table spaces,
// indexes, keys, node groups and nodes from the catalog, and gives each MPI
// task the condition that restricts a table scan to its own partitions. The
// subclasses supply only what differs between editions: SQL texts, type
// names, clauses and a few policies, through the virtual operations below.
//
// Every operation that returns a short reports its failures through ZYRMsg
// (component 1) before it returns: 0 or positive is success, negative
// failure. Traces are message 4891 with the inserts class, method and text.
#ifndef ZYR_KERNEL_DB_ZYRPDBMANAGER_H
#define ZYR_KERNEL_DB_ZYRPDBMANAGER_H

#include "kernel/base/ZYRArray.h"
#include "kernel/db/ZYRPCatalogInfo.h"
#include "kernel/db/ZYRPDbTypes.h"
#include "kernel/db/ZYRVantraColumnDescr.h"

#include <string>
#include <vector>

class ZYRPDbManager {
public:
    ZYRPDbManager(long henv, long hdbc);
    virtual ~ZYRPDbManager();
    ZYRPDbManager(const ZYRPDbManager&) = delete;
    ZYRPDbManager& operator=(const ZYRPDbManager&) = delete;

    static const char* ClassName;

    // Type names that the release tables point to.
    static const char* const pNULLSTR;
    static const char* const pBLOB;
    static const char* const pCHARACTER;
    static const char* const pCLOB;
    static const char* const pDATE;
    static const char* const pDBCLOB;
    static const char* const pDECIMAL;
    static const char* const pDISTINCT;
    static const char* const pDOUBLE;
    static const char* const pDPREC;
    static const char* const pFLOAT;
    static const char* const pGRAPHIC;
    static const char* const pINTEGER;
    static const char* const pLVARCHAR;
    static const char* const pLVARGRAPH;
    static const char* const pNUMERIC;
    static const char* const pREAL;
    static const char* const pSMALLINT;
    static const char* const pBIGINT;
    static const char* const pTIME;
    static const char* const pTIMESTAMP;
    static const char* const pVARCHAR;
    static const char* const pVARGRAPH;
    static const char* const pCHAR;
    static const char* const pLONGVAR;
    static const char* const pLONGVARG;
    static const char* const pTIMESTMP;
    static const char* const pVARG;

    // ---- Virtual operations, in the order of the managers' table ----

    virtual short getPartitioningKey(const ZYRPTableInfo& table, ZYRPIndexInfo& key,
                                     int commit) const = 0;
    virtual int isPartitioningInfoOK(const ZYRPIndexInfo& key,
                                     const ZYRPTableSpaceInfo& tableSpace) const;
    // DROP VIEW or DROP TABLE of table, run with commit.
    virtual short dropTableView(const ZYRPTableInfo& table, int commit) const;
    // The condition that restricts a scan of table to task of tasks; the base
    // refuses and leaves clause unchanged.
    virtual short getParallelWhereClause(const ZYRPTableInfo& table, const std::string& column,
                                         const std::string& where, long tasks, long task,
                                         std::string& clause) const;
    // " PARTITIONING KEY(...)" for a key with columns, else empty.
    virtual short getPKeyString(const ZYRPIndexInfo& key, std::string& clause) const;
    virtual std::string asColumnExpression(ZYRVantraColumnDescr* column) const;
    virtual std::string asCompatibleValue(const std::string& value, ZYRP_SQL_DATA_TYPE type) const;
    virtual std::string asSQLConstant(const std::string& value, ZYRP_SQL_DATA_TYPE type) const;
    // Each class's text ends with the common part that the base defines.
    virtual std::string asDebugInfo() const = 0;
    virtual std::string dataType(ZYRP_SQL_DATA_TYPE type) const = 0;
    virtual ZYRP_SQL_DATA_TYPE sqlDataType(const std::string& typeName, long length) const = 0;
    virtual ZYRP_SQL_DATA_TYPE sqlDataType(long typeCode, long length) const = 0;
    virtual std::string asCLIArgument(const std::string& value) const;
    virtual char getEscapeChar() const;
    virtual std::string sqlSysSchema() const;
    virtual short sql4QueryTable(const ZYRPTableInfo& table, std::string& sql,
                                 long& columns) const = 0;
    virtual short moreTableInfo(ZYRPTableInfo& table) const;
    virtual short sql4ColumnNames(const std::string& schema, const std::string& table,
                                  std::string& sql, long& columns) const;
    virtual short sql4ColumnDefs(const std::string& schema, const std::string& table,
                                 const std::string& column, std::string& sql,
                                 long& columns) const = 0;
    virtual short sql4IndexNames(const std::string& schema, std::string& sql, long& columns) const;
    virtual short sql4Indexes(const std::string& schema, const std::string& table, std::string& sql,
                              long& columns) const = 0;
    virtual short sql4IndexPart(const std::string& schema, const std::string& index,
                                std::string& sql, long& columns) const;
    virtual short sql4QueryTableSpace(const ZYRPTableSpaceInfo& tableSpace, std::string& sql,
                                      long& columns) const = 0;
    virtual short sql4TableSpacePart(const std::string& database, const std::string& name,
                                     std::string& sql, long& columns) const;
    virtual short sql4NGName(const ZYRPTableInfo& table, std::string& sql, long& columns) const;
    virtual short sql4Nodes(const std::string& nodeGroup, std::string& sql, long& columns) const;
    virtual short sql4PartitioningKey(const std::string& schema, const std::string& table,
                                      std::string& sql, long& columns) const;
    virtual int isImplicitTableSpace(const std::string& database,
                                     const std::string& tablespace) const;
    // The table space the new table goes into, read into tableSpace.
    virtual short checkTableSpace(const ZYRPTableInfo& newTable, ZYR_PARTITION_OPTION option,
                                  const ZYRPTableSpaceInfo& basedOnTableSpace,
                                  const ZYRPTableInfo& basedOnTable,
                                  ZYRPTableSpaceInfo& tableSpace) const;
    // Whether a table with no known key stays partitioned.
    virtual short checkPartDefault(ZYRPTableInfo& newTable, ZYR_PARTINFO_SRC source,
                                   const ZYRPTableSpaceInfo& tableSpace) const;
    // Drops the object that the new table replaces.
    virtual short internalDropTableView(const ZYRPTableInfo& newTable, ZYR_PARTINFO_SRC source,
                                        const ZYRPTableInfo& existing,
                                        const ZYRPTableSpaceInfo& tableSpace) const;
    virtual short collocate(ZYRPTableInfo& newTable, const ZYRPTableInfo& basedOn) const;
    virtual short addCreateTableInfo(std::string& sql, const ZYRPTableInfo& table,
                                     const ZYRPIndexInfo& key,
                                     ZYR_PARTITION_OPTION option) const = 0;
    virtual short createPartitioningKey(const ZYRPTableInfo& table, const ZYRPIndexInfo& key,
                                        ZYR_INDEX_OPTION option) const = 0;
    virtual short addCreateIndexInfo(const ZYRPTableInfo& table, const ZYRPIndexInfo& index,
                                     std::string& sql) const;
    virtual short createTableSpace(const ZYRPTableSpaceInfo& tableSpace) const = 0;
    virtual std::string alterTableStmt(const std::string& table,
                                       const std::vector<ZYRPIndexColumnInfo>& columns) const = 0;
    virtual std::string addPrimaryKeyString() const = 0;

    // ---- Statements and units of work ----

    // Runs one statement; a failure rolls the unit of work back. With commit
    // (and unless the class avoids commits) the unit of work is committed.
    short executeSql(const std::string& sql, int commit) const;
    short doCommit() const;
    short doRollback() const;
    short allocStmt(long& hstmt) const;
    short freeStmt(long& hstmt) const;

    // ---- Output tables ----

    // From the kernel's column descriptions (columns must not be null or
    // empty).
    short createTable(ZYRPTableInfo& newTable, ZYRArray<ZYRVantraColumnDescr*>* columns,
                      ZYR_OutputOption option, ZYR_PARTITION_OPTION partitionOption,
                      const std::string& remark, int commit) const;
    // From column records, a caller's key and a based-on table space.
    short createTable(ZYRPTableInfo& newTable, const std::vector<ZYRPColumnInfo>& columns,
                      const ZYRPIndexInfo& partitioningKey,
                      const ZYRPTableSpaceInfo& basedOnTableSpace, ZYR_OutputOption option,
                      ZYR_PARTITION_OPTION partitionOption, const std::string& remark,
                      int commit) const;
    // From column records and a based-on table whose placement, key and
    // (with APPEND over a view) indexes the new table copies.
    short createTable(ZYRPTableInfo& newTable, const std::vector<ZYRPColumnInfo>& columns,
                      const std::string& basedOnSchema, const std::string& basedOnName,
                      ZYR_OutputOption option, ZYR_PARTITION_OPTION partitionOption,
                      const std::string& remark, int commit) const;
    short checkOutputOption(ZYR_OutputOption option, ZYRPTableInfo& newTable, int& create,
                            int& exists, ZYRPTableInfo& existing, std::string& qualifiedName) const;
    short checkPartExisting(ZYR_PARTINFO_SRC& source, ZYRPIndexInfo& key,
                            const ZYRPTableInfo& newTable, int exists,
                            const ZYRPTableInfo& existing,
                            const std::vector<std::string>& columnNames,
                            const ZYRPTableSpaceInfo& tableSpace) const;
    short executeCreateTable(const std::string& statement, const std::string& qualifiedName,
                             const std::string& remark) const;
    short activateNotLoggedInitially(const ZYRPTableInfo& table) const;

    // ---- Indexes ----

    short createIndex(const ZYRPTableInfo& table, ZYRPIndexInfo& index,
                      std::vector<std::string>& existingNames) const;
    short internalCreateIndex(const ZYRPTableInfo& table, ZYRPIndexInfo& index,
                              ZYR_INDEX_OPTION option,
                              std::vector<std::string>& existingNames) const;
    // name with a suffix "_n" that existingNames does not hold.
    std::string createUniqueName(const std::vector<std::string> existingNames,
                                 std::string& name) const;
    short alterTable(ZYRPTableInfo& newTable, const std::vector<std::string>& columnNames,
                     const std::string& basedOnSchema, const std::string& basedOnName,
                     ZYR_OutputOption option, int commit) const;

    // ---- Columns ----

    short getColumnDefs(std::vector<ZYRPColumnInfo>& columns, const std::string& table,
                        const std::string& schema, int commit) const;
    short getColumnDefs(std::vector<ZYRPColumnInfo>& columns, int commit, const std::string& schema,
                        const std::string& table, const std::string& column) const;
    short getColumnDef(ZYRPColumnInfo& column, const std::string& columnName,
                       const std::string& table, const std::string& schema, int commit) const;
    short getColumnNames(std::vector<std::string>& names, const std::string& table,
                         const std::string& schema, int commit) const;
    short getColumnDefsUsingQuery(std::vector<ZYRPColumnInfo>& columns, int commit,
                                  const std::string& sql, long columnCount,
                                  const std::vector<std::string>& names) const;
    // Describes the result columns of statement without running it.
    short getResultColumnDefs(std::vector<ZYRPColumnInfo>& columns, const std::string& statement,
                              const std::string&, const std::string&, int commit) const;
    short asColumnInfo(ZYRPColumnInfo& column, ZYRVantraColumnDescr* descriptor) const;
    void processSQLColumnInfo(ZYRPColumnInfo& column, const std::string& name,
                              const std::string& baseTypeName, const long& length,
                              const long& scale, const char& nulls, char subtype,
                              const char& metaType, const std::string& typeSchema,
                              const std::string& typeName) const;
    void processSQLColumnInfoFromCLI(ZYRPColumnInfo& column, const std::string& name,
                                     const std::string& typeName, long sqlType, long precision,
                                     long scale, char nullable,
                                     const std::string& distinctType) const;

    // ---- Types ----

    ZYRP_SQL_DATA_TYPE sqlDataTypeFromColDescr(short typeCode, int& bitData) const;
    ZYRP_SQL_DATA_TYPE sqlDataTypeFromColDescr(short typeCode) const;

    // ---- Tables ----

    int queryTable(short& rc, ZYRPTableInfo& table, const std::string& name,
                   const std::string& schema, int commit) const;
    int queryTable(short& rc, const std::string& name, const std::string& schema, int commit) const;
    int queryTableUsingQuery(short& rc, ZYRPTableInfo& table, int commit, const std::string& sql,
                             long columns) const;
    // Appends the trimmed first column of every row to names.
    short getNamesUsingQuery(std::vector<std::string>& names, int commit, const std::string& sql,
                             long columns) const;

    // ---- Table spaces ----

    int queryTableSpace(short& rc, ZYRPTableSpaceInfo& tableSpace, const std::string& name,
                        const std::string& database, int commit) const;
    int queryTableSpaceUsingQuery(short& rc, ZYRPTableSpaceInfo& tableSpace, int commit,
                                  const std::string& sql, long columns) const;

    // ---- Indexes and keys ----

    short getIndexes(std::vector<ZYRPIndexInfo>& indexes, const std::string& table,
                     const std::string& schema, int commit) const;
    short getIndexesUsingQuery(std::vector<ZYRPIndexInfo>& indexes, const std::string& table,
                               int commit, const std::string& sql, long columns) const;
    short getIndexesUsingQuery_GEFerron52(std::vector<ZYRPIndexInfo>& indexes,
                                          const std::string& table, int commit,
                                          const std::string& sql, long columns) const;
    // Parses "+A-B..." into index.columns: 0 when all columns were read, 1
    // (warning 4797) for a marker count other than columns, -2 (4772) for a
    // wrong marker. Columns past uniqueColumns (unless -1) are included ones.
    short processIndexColNames(const std::string& list, long columns, long uniqueColumns,
                               const std::string& table, ZYRPIndexInfo& index) const;
    short processIndexColNames(const std::string& list, long columns, const std::string& table,
                               ZYRPIndexInfo& index) const;
    short getIndexNames(std::vector<std::string>& names, const std::string& schema,
                        int commit) const;
    // 1 when the primary key or, without one, the first unique index was
    // copied into key.
    int queryCandidateKey(short& rc, ZYRPIndexInfo& key, const std::string& table,
                          const std::string& schema, int commit) const;
    // 0 when key columns were read, 1 when the table has none.
    short getPartitioningKeyUsingQuery(ZYRPIndexInfo& key, int commit, const std::string& sql,
                                       long columns) const;
    int isPartitioningKeyOK(const ZYRPTableInfo& table, const std::vector<std::string>& columns,
                            ZYRPIndexInfo& key, int commit) const;

    // ---- Node groups and nodes ----

    short getNGName(ZYRPTableInfo& table, int commit) const;
    short getNGNameUsingQuery(ZYRPTableInfo& table, int commit, const std::string& sql,
                              long columns) const;
    // The nodes in use of nodeGroup, ascending by number.
    short getNodes(const std::string& nodeGroup, std::vector<ZYRPNodeInfo>& nodes,
                   int commit) const;
    short getNodesUsingQuery(std::vector<ZYRPNodeInfo>& nodes, int commit, const std::string& sql,
                             long columns) const;

    // ---- Capabilities and the current user ----

    int supportsTablespaces() const { return ivSupportsTablespaces; }
    int supportsDatabases() const { return ivSupportsDatabases; }
    int supportsPartitioning() const { return ivSupportsPartitioning; }
    int requiresCommitAfterDrop() const { return ivRequiresCommitAfterDrop; }
    int requiresTbSpaceDropForPartTableDrop() const {
        return ivRequiresTbSpaceDropForPartTableDrop;
    }
    int supportsNLI() const { return ivSupportsNLI; }
    int supportsActivateNLI() const { return ivSupportsActivateNLI; }
    int supportsRANDFunction() const { return ivSupportsRANDFunction; }
    int supportsLUCASEFunction() const { return ivSupportsLUCASEFunction; }
    int supportsFullselectOnInsert() const { return ivSupportsFullselectOnInsert; }
    int supportsFullselectOnCreateView() const { return ivSupportsFullselectOnCreateView; }
    int avoidCommits() const { return ivAvoidCommits; }
    int supportsUnifed() const { return ivSupportsUnifed; }
    int supportsClusteredIndex() const { return ivSupportsClusteredIndex; }
    long getMaxColumnNameLen() const { return ivMaxColumnNameLen; }
    long isParallelDb() const { return ivIsParallelDb; }
    long avoidRollbacks() const { return ivAvoidRollbacks; }

    // The connection's user in upper case, asked once and then cached.
    short getCurrentUser(std::string& user) const;
    short updateCurrentUser() const;

protected:
    long ivHenv;
    long ivHdbc;
    int ivSupportsTablespaces = 0;
    int ivSupportsDatabases = 0;
    int ivSupportsPartitioning = 0;
    int ivNodeGroups = 0; // tables lie in node groups; the key is given in CREATE TABLE
    int ivSupportsUdts = 0;
    int ivCodePageBitData = 1; // a character column with code page 0 holds bit data
    int ivCcsidBitData = 0;    // a character column with CCSID 65535 holds bit data
    int ivRequiresCommitAfterDrop = 0;
    int ivRequiresTbSpaceDropForPartTableDrop = 0;
    int ivSupportsNLI = 0;
    int ivSupportsActivateNLI = 0;
    int ivSupportsRANDFunction = 0;
    int ivSupportsLUCASEFunction = 0;
    int ivSupportsFullselectOnInsert = 0;
    int ivSupportsFullselectOnCreateView = 0;
    int ivAvoidCommits = 0;
    int ivSupportsUnifed = 0;
    int ivSupportsClusteredIndex = 0;
    long ivMaxColumnNameLen = 18;
    int ivDefaultPartitioning = 0; // unkeyed tables are still partitioned by the database
    mutable long ivIsParallelDb = 0;
    mutable long ivAvoidRollbacks = 0;
    mutable char ivEscapeChar = 0;
    mutable long ivSupportsEscapeChars = 0;
    mutable std::string ivCurrentUser;
    // While set, a failed statement rolls back to this savepoint only, not
    // the whole unit of work; ivSavepointLost records that the rollback to
    // it failed (the server then lost the unit).
    mutable std::string ivSavepoint;
    mutable int ivSavepointLost = 0;

    // Rolls back to the savepoint while one is set, else the unit of work.
    short rollbackWork() const;
    // The steps that the three createTable entry points share.
    struct CreateRequest;
    short createTableSteps(const CreateRequest& req, ZYRPTableInfo& newTable,
                           ZYR_OutputOption option, ZYR_PARTITION_OPTION partitionOption,
                           const std::string& remark, int commit) const;
    // alterTable inside a savepoint: a failed copy keeps the new table.
    short copyIndexesInSubUnit(ZYRPTableInfo& newTable, const std::vector<std::string>& columnNames,
                               const std::string& basedOnSchema,
                               const std::string& basedOnName) const;
    // The qualified name "schema"."name", or "name" without a schema.
    static std::string qualifiedName(const std::string& schema, const std::string& name);

    // The partitions of a partitioning index, appended to index.partitions.
    short readIndexPartitions(ZYRPIndexInfo& index) const;
    // The partitions of a table space whose description was read; rc is
    // the status of the read.
    void readTableSpacePartitions(short& rc, ZYRPTableSpaceInfo& tableSpace) const;
};

// One trace line of the managers: message 4891 with class, method and text.
void zyrpTrace(const char* className, const char* method, const std::string& text);

// Error 4799 whose insert is the class name followed by text.
short zyrpRefuse(const char* className, const std::string& text);

#endif
