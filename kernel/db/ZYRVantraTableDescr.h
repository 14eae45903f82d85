// ZYRVantraTableDescr: the table a database cursor works on: schema, name,
// the columns it reads or writes, the catalog facts it needs (type, table
// space, partitioning key), the database manager of the server's edition
// and the statements built from them. The edition-specific class fills it
// from the catalog.
#ifndef ZYR_KERNEL_DB_ZYRVANTRATABLEDESCR_H
#define ZYR_KERNEL_DB_ZYRVANTRATABLEDESCR_H

#include "kernel/base/ZYRArray.h"
#include "kernel/db/ZYRPCatalogInfo.h"
#include "kernel/db/ZYRPDbTypes.h"
#include "kernel/db/ZYRVantraColumnDescr.h"
#include "kernel/input/ZYRDataSourceInput.h"

#include <string>
#include <vector>

class ZYRPDbManager;
class ZYRVantraDatabaseDescr;

class ZYRVantraTableDescr {
public:
    ZYRVantraTableDescr();
    // Takes ownership of both texts.
    ZYRVantraTableDescr(char* schema, char* table);
    virtual ~ZYRVantraTableDescr();
    ZYRVantraTableDescr(const ZYRVantraTableDescr&) = delete;
    ZYRVantraTableDescr& operator=(const ZYRVantraTableDescr&) = delete;

    virtual int setSchema() = 0;
    virtual int addColumn(const char* name) = 0;
    virtual int getAllColumnNames(std::vector<std::string>& names, unsigned long n) = 0;
    virtual int getNumberOfColumns(unsigned long* n) = 0;
    virtual int getTableInfo(int* exists) = 0;
    virtual int tableExist(int* exists) = 0;

    // Take ownership of the text.
    void setSchema(char* schema);
    void setTable(char* table);
    void allocColumnDesc(unsigned long n);
    // Every column of the table with its default transfer; 1, 0 or -2.
    int addAllColumns();

    // The statements. Select and count stay owned by the description (built
    // once); the insert statement is the caller's. 0, or a negative status
    // when the task restriction cannot be had.
    short getCountStmt(char** stmt, const char* where, ZYR_CursorType type);
    short getSelectStmt(char** stmt, const char* where, const char* order, ZYR_CursorType type);
    void getInsertStmt(char** stmt);

    // Partitioning keys.
    int determinePartitioningKey();
    static int partKeyInFields(const std::string& column, const ZYRArray<char*>* names);
    static int partKeyInFields(const std::string& column,
                               const ZYRArray<ZYRVantraColumnDescr*>* columns);
    int outPartKeyInInputTable(const ZYRArray<char*>* names);
    int outPartKeyInInputTable(const ZYRArray<ZYRVantraColumnDescr*>* columns);
    int appendPartitioningKey(ZYRArray<char*>* names);

    // The result table of an output cursor (the setters take ownership).
    void setTableSpace(char* space);
    void setMainframeDatabase(char* database);
    void setAppend(int append) { ivAppend = append; }
    int getAppend() const { return ivAppend; }
    const char* getTableSpace() const { return pivTableSpace; }
    const char* getMainframeDatabase() const { return pivMainframeDatabase; }
    // The indexes the result table had before it was replaced.
    std::vector<ZYRPIndexInfo>& indexes() { return ivIndexes; }
    // 1 when the existing table can take the rows of the columns; else 0
    // after message 2323, 2325 or 2326 (or the manager's).
    int checkForAppend();
    // Creates (with the append flag: prepares) the result table, keyed like
    // the input table where it can be; inputTable is the input cursor's
    // table when the input is a database table, else null. 1 or 0.
    int createTablePDb(ZYRDataSourceInput* input, ZYRVantraTableDescr* inputTable);
    // Gives the result table its indexes once its rows are written; 1 or 0.
    int createIndexPDb(ZYRVantraTableDescr* inputTable);

    ZYRVantraDatabaseDescr* getConnection() const { return pivConnection; }
    const char* getSchema() const { return pivSchema; }
    const char* getTable() const { return pivTable; }
    const char* getCatalogTableSpace() const { return pivCatalogTableSpace; }
    char getTableType() const { return ivTableType; }
    ZYRArray<ZYRVantraColumnDescr*>* getColumns() const { return pivColumns; }
    ZYRPDbManager* getManager() const { return pivManager; }
    const ZYRPIndexInfo& getPartitioningKey() const { return ivPartitioningKey; }
    // Replaces the manager (owned).
    void setManager(ZYRPDbManager* manager);

protected:
    // The task clause of a main-input statement: empty for one task.
    short getTaskClause(const char* where, ZYR_CursorType type, std::string& clause);
    std::string qualifiedName() const;
    // The result table as the managers take it, and its output option.
    ZYRPTableInfo resultTableInfo() const;
    ZYR_OutputOption outputOption() const;
    int commitFlag() const;
    int resultTableExists() const;

    ZYRVantraDatabaseDescr* pivConnection = nullptr;
    char* pivSchema = nullptr;
    char* pivTable = nullptr;
    char* pivCatalogTableSpace = nullptr;
    char ivTableType = 0;
    char* pivMainframeDatabase = nullptr;
    ZYRArray<ZYRVantraColumnDescr*>* pivColumns = nullptr;
    char* pivTableSpace = nullptr;
    int ivAppend = 0;
    ZYRPDbManager* pivManager = nullptr;
    std::vector<ZYRPIndexInfo> ivIndexes;
    ZYRPIndexInfo ivPartitioningKey;
    char* pivSelectStmt = nullptr;
    char* pivCountStmt = nullptr;
};

#endif
