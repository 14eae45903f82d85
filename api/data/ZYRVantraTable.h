// ZYRVantraTable: a table of the Vantra database as a data table's static
// table (kind 2): database, schema and table name, and the table's columns
// as data fields.
//
// The object is made either by checking the table in the database catalog
// (locally through the call-level interface, or through the server) or from
// a given field set without any database access. Its class-level
// operations open and close database connections in both modes (real
// handles locally, pseudo handles that stand for the server's connections
// in server mode) and run the catalog queries that list databases, schemas,
// tables and columns. The object writes the database sections of kernel
// parameter files (the record selections become one SQL condition), saves
// and loads itself in the mining-base text and the export description, and
// refreshes its fields from the catalog while keeping their settings.
//
// The code is split by concern: ZYRVantraTable.cpp (object and checks),
// ZYRVantraTableConnect.cpp (connections), ZYRVantraTableTexts.cpp (texts
// and parameter sections), ZYRVantraTableCatalog.cpp (catalog queries),
// ZYRVantraTableRefresh.cpp (refresh).
//
// Operations return 0, 1 (warning) or a negative severity; the details are
// in the session's exception.
#ifndef ZYR_API_DATA_ZYRVANTRATABLE_H
#define ZYR_API_DATA_ZYRVANTRATABLE_H

#include "api/data/ZYRDBHandles.h"
#include "api/data/ZYRStaticTable.h"
#include "api/data/ZYRVantraTableInfo.h"

#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

class ZYRIFStream;

using ZYRDataFieldSet = std::map<std::string, ZYRDataField*>;

class ZYRVantraTable : public ZYRStaticTable {
public:
    ZYRVantraTable();
    // Checks the table in the catalog and takes its columns (those of a
    // type the column mapping does not know are left out).
    ZYRVantraTable(short& rc, std::string database, std::string schema, std::string table,
                   std::string userId, std::string password);
    // No database access; copies the given fields.
    ZYRVantraTable(short& rc, std::string database, std::string schema, std::string table,
                   const ZYRDataFieldSet& fields);
    ZYRVantraTable(const ZYRVantraTable& other);
    ZYRVantraTable& operator=(const ZYRVantraTable& other);
    ~ZYRVantraTable() override;

    // The catalog check, locally and through the server; fields receives
    // new fields for the columns, owned by the caller.
    static short checkParameters(std::string database, std::string schema, std::string table,
                                 std::string userId, std::string password, ZYRDataFieldSet& fields);
    static short checkParametersNoCli(std::string database, std::string schema, std::string table,
                                      std::string userId, std::string password,
                                      ZYRDataFieldSet& fields);

    short get(std::string& database, std::string& schema, std::string& table,
              ZYRDataFieldSet& fields) const;
    const std::string& getDatabaseName() const { return ivDatabase; }
    const std::string& getSchema() const { return ivSchema; }
    const std::string& getTableName() const { return ivTable; }
    const ZYRDataFieldSet& getFields() const { return ivFields; }
    int referencesSameSource(const ZYRVantraTable& other) const;
    bool operator<(const ZYRVantraTable& other) const;
    bool operator==(const ZYRVantraTable& other) const;

    ZYRDataField* getField(const std::string& name) const override;
    short getFieldNames(std::set<std::string>& names) override;
    short getNmpFTypes(std::set<ZYRNmpFType>& pairs, const std::set<std::string>& fieldNames,
                       ZYRException*& exc) override;
    short isUlvarnTable(const std::string& name, int, int& count, ZYRException*& exc) override;

    // Mainframe database and table space of an output table.
    short supportsOrvanDatabase(int& answer);
    short supportsTablespaces(int& answer);
    static short supportsOrvanDatabase(const std::string& database, int& answer);
    static short supportsTablespaces(const std::string& database, int& answer);
    short getOrvanDatabase(std::string& name) const;
    short getTablespace(std::string& name) const;
    short setOrvanDatabase(const std::string& name);
    short setTablespace(const std::string& name);

    static void setDecimalComma(int value);
    static int getDecimalComma();

    // Texts.
    short save(std::ostream& os, ZYRMiningBase* base) const override;
    static short load(std::istream& is, ZYRMiningBase* base, ZYRVantraTable*& table, int fieldFlag);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRVantraTable*& table,
                        ZYRException*& exc, int fieldFlag);
    // The input section; selections that become the SQL condition are
    // emptied (the data table hands its own copy).
    short writeStaticTableParameters(std::ostream& os, const std::set<std::string>& fieldNames,
                                     const ZYRSelections& selections,
                                     const std::vector<ZYRSortSpec>& sorts,
                                     const std::string& sortParamFile, int withNameMappings,
                                     int allColumns, ZYRException*& exc) override;
    short writeOutputParameters(std::ostream& os, const std::string& outputParameterFile,
                                ZYRException*& exc) override;
    short writeWhereClause(ZYRSelections& selections, std::ostream& os) const;
    // The SQL text of an operand; false when it names no field of the table
    // or is a literal that may not stand in the condition.
    bool vantraArg(const std::string& operand, std::string& text) const;

    // Connections (class-level).
    static short initializeVantra(long* henv, long* hdbc);
    static short terminateVantra(long henv, long hdbc);
    static short connectVantraDatabase(long henv, long hdbc, std::string database,
                                       std::string userId, std::string password);
    static short connectVantraDatabaseServer(long henv, long hdbc, std::string database,
                                             std::string userId, std::string password);
    static short disconnectVantraDatabase(long hdbc);
    static short disconnectVantraDatabaseServer(long hdbc);
    static short connectVantraDatabaseServer(const std::string& database, ZYRDBHandles*& record,
                                             std::string userId, std::string password);
    static short disconnectVantraDatabaseServer(ZYRDBHandles* record);
    static short queryDatabase(const std::string& database, int& flag);
    static short queryDatabase(long henv, long hdbc, const std::string& database, int& flag);
    static short queryDatabaseServer(const std::string& database, int& flag);
    static short queryDatabaseServer(long henv, long hdbc, const std::string& database, int& flag);
    static short handleVantraError(long henv, long hdbc, long hstmt, short severity);
    // Local mode: ZYR_CLI_USED set (even empty) or no server host.
    static bool localMode();
    // Uses of the local environment handle.
    static long environmentUses() { return cvNrHenv; }

    // Catalog queries (class-level); the local forms forward to the
    // handles forms in server mode.
    static short getVantraColumns(ZYRDBHandles* handles, std::string schema, std::string table,
                                  ZYRDataFieldSet& fields);
    static short getVantraColumns(ZYRDBHandles* handles, std::string schema, std::string table,
                                  std::set<std::string>& names);
    static short getVantraColumns(long henv, long hdbc, std::string schema, std::string table,
                                  ZYRDataFieldSet& fields);
    static short getVantraColumns(long henv, long hdbc, std::string schema, std::string table,
                                  std::set<std::string>& names);
    static short getVantraSchemas(ZYRDBHandles* handles, std::vector<std::string>& schemas);
    static short getVantraSchemas(long henv, long hdbc, std::vector<std::string>& schemas);
    static short getVantraTables(ZYRDBHandles* handles, std::string schema,
                                 std::vector<std::string>& tables);
    static short getVantraTables(ZYRDBHandles* handles, std::vector<ZYRVantraTableInfo>& tables);
    static short getVantraTables(ZYRDBHandles* handles, std::vector<std::string>& schemas,
                                 std::vector<std::string>& tables);
    static short getVantraTables(long henv, long hdbc, std::string schema,
                                 std::vector<std::string>& tables);
    static short getVantraTables(long henv, long hdbc, std::vector<ZYRVantraTableInfo>& tables);
    static short getVantraTables(long henv, long hdbc, std::vector<std::string>& schemas,
                                 std::vector<std::string>& tables);
    static short getVantraDatabaseServers(std::set<std::string>& databases);
    static short getVantraDatabaseServers(long henv, std::set<std::string>& databases);
    static short getVantraDatabases(long henv, std::set<std::string>& databases);
    static short getVantraInfo(ZYRDBHandles* handles, std::string& name, std::string& version);

    // The number of database partitions that hold the table: locally by
    // the partition-count program over a parameter file at resultFile
    // (which it replaces with the count), else by the server. A non-zero
    // messageNumber leaves the reason in messageFile.
    short determineNbProcesses(const std::string& resultFile, const std::string& messageFile,
                               long& count, long& messageNumber);
    // Whether the table spreads over more than one partition; the answer
    // and count are kept.
    short isPartitionedVantraTable(int& partitioned, long& count);

    // Refresh of the fields from the catalog.
    short refresh(const std::string& userId, const std::string& password);
    short refresh(long henv, long hdbc);
    short refreshColumns(ZYRDBHandles* handles);
    short refreshColumns(const std::string& userId, const std::string& password);

    // Registers copy, load and identity with the data table (done when the
    // library is loaded).
    static void registerKind();

private:
    friend class ZYRVantraTableTestAccess;

    void clearFields();
    void merge(ZYRDataFieldSet& fresh);
    // The record of pseudo connection hdbc; null (1281 recorded) when hdbc
    // names no position of the tables.
    static ZYRDBHandles* pseudoRecord(long hdbc);
    static bool platformDecidesProduct(int platform, bool tablespaces, int& answer, bool& asks);
    static short productName(const std::string& database, std::string& name, bool& read);
    // Resolves empty credentials from the stored pair or the session's.
    static void resolveCredentials(const std::string& database, std::string& userId,
                                   std::string& password);

    std::string ivDatabase;
    std::string ivSchema;
    std::string ivTable;
    ZYRDataFieldSet ivFields;
    int ivPartitionChecked = 0;
    int ivPartitioned = 0;
    std::string ivTablespace;
    std::string ivOrvanDatabase;
    int ivOutputAppend = 0;
    int ivTablespaceChecked = 0;
    int ivTablespacesSupported = 0;
    int ivOrvanChecked = 0;
    int ivOrvanSupported = 0;
    // The count of the kept partition answer (0: not known in this
    // process, e.g. after a load).
    long ivPartitionCount = 0;

    static int cvDecimalComma;
    static long cvHenv;
    static long cvNrHenv;
    // Pseudo connections, position p (from 1) at index p-1: the server's
    // connection handle and the database name ("" once closed). A position
    // handed out by initializeVantra and not connected yet is reserved.
    static std::vector<long> cvHdbcSeqCon;
    // The server's environment handle of each position: the server's pair
    // names one connection, each with a handle of its own.
    static std::vector<long> cvHenvSeqCon;
    static std::vector<std::string> cvDbNames;
    static std::vector<bool> cvReserved;
};

#endif
