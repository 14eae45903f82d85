// The Tessel line's manager base: catalog texts, type names, placement and
// key clauses, and the node partition condition of a parallel read.
#include "kernel/db/ZYRPDbTessel.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"

// Supplies the catalog statements, type mapping and table clauses shared by the serial and
// parallel editions. Capability fields set by the constructors decide which clause or column is
// used and which requests are refused, so a derived edition can often change behaviour by setting
// a field alone. Statement builders fill in text and a column count, and the key and partition
// methods pass a status along in which a negative value stops the work. For parallel reads, the
// node list of the table's group is turned into a condition for one task.
const char* ZYRPDbTessel::ClassName = "ZYRPDbTessel";

// The data-type code is the index, so order matters. Codes 8 and 9 share the FLOAT name, so
// turning 9 into a name and back gives 8.
const char* const ZYRPDbTessel::v1DataTypes[ZYRP_SQL_DATA_TYPE_COUNT] = {
    ZYRPDbManager::pNULLSTR,  ZYRPDbManager::pNULLSTR,   ZYRPDbManager::pCHARACTER,
    ZYRPDbManager::pNULLSTR,  ZYRPDbManager::pDATE,      ZYRPDbManager::pNULLSTR,
    ZYRPDbManager::pDECIMAL,  ZYRPDbManager::pNULLSTR,   ZYRPDbManager::pFLOAT,
    ZYRPDbManager::pFLOAT,    ZYRPDbManager::pGRAPHIC,   ZYRPDbManager::pINTEGER,
    ZYRPDbManager::pLVARCHAR, ZYRPDbManager::pLVARGRAPH, ZYRPDbManager::pNUMERIC,
    ZYRPDbManager::pNULLSTR,  ZYRPDbManager::pSMALLINT,  ZYRPDbManager::pNULLSTR,
    ZYRPDbManager::pTIME,     ZYRPDbManager::pTIMESTAMP, ZYRPDbManager::pVARCHAR,
    ZYRPDbManager::pVARGRAPH, ZYRPDbManager::pLONGVAR,   ZYRPDbManager::pLONGVARG,
    ZYRPDbManager::pTIMESTMP, ZYRPDbManager::pVARG,      ZYRPDbManager::pCHAR};

namespace {
const char* CN = "ZYRPDbTessel";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}
} // namespace

ZYRPDbTessel::ZYRPDbTessel(long henv, long hdbc) : ZYRPDbManager(henv, hdbc) {
    zyrpTrace(CN, CN, "Constructing a Call Level Interface type dbms.");
    ivSupportsFullselectOnInsert = 1;
}

ZYRPDbTessel::~ZYRPDbTessel() = default;

// The result is meant to be appended to where, which is only tested for being empty. Since AND
// binds tighter than OR, a where text with an OR at its top level must come in parentheses. The
// table's ngName must be filled in beforehand, because it selects the nodes.
short ZYRPDbTessel::getParallelWhereClause(const ZYRPTableInfo& table, const std::string& column,
                                           const std::string& where, long tasks, long task,
                                           std::string& clause) const {
    clause.clear();
    short rc = 0;
    if (ivNodeGroups == 0) {
        rc = zyrpRefuse(CN, "::getParallelWhereClause.  Parallel processing is not supported by "
                            "this Db Manager.");
    } else {
        const std::string connective = where.empty() ? " WHERE " : " AND ";
        std::vector<ZYRPNodeInfo> nodes;
        rc = getNodes(table.ngName, nodes, 0);
        // A failed node query leaves the clause empty with its status, so the
        // caller can stop instead of running a broken statement.
        if (rc >= 0) {
            const long n = static_cast<long>(nodes.size());
            // The step must be at least 1, or the loop below would never move forward.
            const long t = tasks < 1 ? 1 : tasks;
            // An empty node list also ends here, for whichever task asks.
            if (task < 0 || task >= n) {
                // More tasks than nodes: this task owns no node and reads no row.
                clause = connective + "(1=0)";
            } else {
                std::string terms;
                const std::string id = asSQLIdentifier(column);
                // Tasks count from 0 and must stay below tasks. With 5 nodes and 2 tasks, task 0
                // takes positions 0, 2, 4 and task 1 takes 1, 3; a task 2 would read positions 2
                // and 4 a second time. Every task must see the nodes in the same order, or rows
                // would be read twice or missed.
                for (long p = task; p < n; p += t) {
                    if (!terms.empty())
                        terms += "OR ";
                    // The position only picks the entry; the number compared is the node's own,
                    // which need not equal it. The blanks around each term keep it apart from the
                    // OR.
                    terms += " NODENUMBER(" + id + ")=" + std::to_string(nodes[p].nodeNumber) + " ";
                }
                // The parentheses hold the ORs together, so that a preceding condition applies to
                // all the nodes and not just the first.
                clause = connective + "(" + terms + ")";
            }
        }
    }
    zyrpTrace(CN, "getParallelWhereClause", returnCode(rc));
    return rc;
}

// The key is an output only. Both refusals come before it is touched, so they leave its old
// contents; after them it is emptied, so a reused object carries nothing over even if the query
// fails.
short ZYRPDbTessel::getPartitioningKey(const ZYRPTableInfo& table, ZYRPIndexInfo& key,
                                       int commit) const {
    if (table.isPartitioned == 0)
        return zyrpRefuse(CN, "::getPartitioningKey.  Partitioning keys cannot be queried "
                              "non-partitioned tables.");
    if (table.name.empty())
        return zyrpRefuse(
            CN, "::getPartitioningKey.  Cannot find Partitioning Key without a table name!");
    key.name.clear();
    key.schema.clear();
    key.columns.clear();
    key.isUnique = 0;
    key.isPrimaryKey = 0;
    key.bufferPool.clear();
    key.isPartitioningIndex = 0;
    key.numberOfPartitions = 0;
    key.partitions.clear();
    std::string schema = table.schema;
    short rc = 0;
    // A table without a schema is looked up under the current user, and the table argument itself
    // stays unchanged.
    if (schema.empty())
        rc = getCurrentUser(schema);
    if (rc >= 0) {
        std::string sql;
        long columns = 0;
        rc = sql4PartitioningKey(schema, table.name, sql, columns);
        if (rc >= 0)
            rc = getPartitioningKeyUsingQuery(key, commit, sql, columns);
        // Status 1 from building or running the query becomes an error naming the schema and
        // table. Other statuses go to the caller as they are.
        if (rc == 1)
            rc = ZYRMsg::exception(-2, 1, 4800, schema.c_str(), table.name.c_str());
    }
    zyrpTrace(CN, "getPartitioningKey", returnCode(rc));
    return rc;
}

short ZYRPDbTessel::collocate(ZYRPTableInfo& newTable, const ZYRPTableInfo& basedOn) const {
    // The new table follows an existing one only if that one is a partitioned table of type T. In
    // other cases nothing is copied and the status is still 0, so the caller cannot tell from it
    // whether a placement was taken over.
    if (ivSupportsPartitioning != 0 && basedOn.type == 'T' && basedOn.isPartitioned == 1) {
        if (ivSupportsTablespaces != 0) {
            // Table space and node group are copied as a pair, so they stay consistent. A table
            // space chosen by the caller blocks both, even if ngName is empty.
            if (newTable.tablespace.empty()) {
                newTable.tablespace = basedOn.tablespace;
                newTable.ngName = basedOn.ngName;
            }
        } else if (newTable.ngName.empty()) {
            newTable.ngName = basedOn.ngName;
        }
    }
    return 0;
}

// Appends to a CREATE TABLE text already in sql, in the order placement, partitioning key,
// logging. A failure of getPKeyString leaves out the key clause but not the others, so the text
// must not be run when the status is negative.
short ZYRPDbTessel::addCreateTableInfo(std::string& sql, const ZYRPTableInfo& table,
                                       const ZYRPIndexInfo& key,
                                       ZYR_PARTITION_OPTION option) const {
    short rc = 0;
    // An empty table space name falls through to the node group, so an edition that supports both
    // can still place the table by group.
    if (ivSupportsTablespaces != 0 && !table.tablespace.empty())
        sql += " IN " + asSQLIdentifier(table.tablespace);
    else if (ivNodeGroups != 0 && !table.ngName.empty())
        sql += " IN " + asSQLIdentifier(table.ngName);
    if (option != ZYR_NO_PARTITIONING_KEY && table.isPartitioned != 0) {
        std::string text;
        rc = getPKeyString(key, text);
        if (rc >= 0)
            sql += text;
    }
    if (ivSupportsNLI != 0)
        sql += " NOT LOGGED INITIALLY";
    return rc;
}

short ZYRPDbTessel::createPartitioningKey(const ZYRPTableInfo& table, const ZYRPIndexInfo&,
                                          ZYR_INDEX_OPTION) const {
    if (table.isPartitioned == 0)
        return zyrpRefuse(CN, "::createPartitioningKey.  Partitioning keys cannot be created on "
                              "non-partitioned tables.");
    // Nothing is left to do with node groups, because addCreateTableInfo has already put the key
    // into the CREATE TABLE statement.
    if (ivNodeGroups != 0)
        return 0;
    return zyrpRefuse(
        CN,
        "::createPartitioningKey.  Partitioning keys cannot be created on tables in this dbms.");
}

short ZYRPDbTessel::createTableSpace(const ZYRPTableSpaceInfo&) const {
    return zyrpRefuse(CN, "::createTableSpace.  Table spaces cannot be created automaticallyby TB "
                          "for this dbms.");
}

// The table text is inserted as given, so the caller must have qualified and quoted it; the column
// names are passed through asSQLIdentifier here. At least one column is needed, or the list would
// be an empty pair of parentheses.
std::string ZYRPDbTessel::alterTableStmt(const std::string& table,
                                         const std::vector<ZYRPIndexColumnInfo>& columns) const {
    std::string s = "ALTER TABLE " + table + " " + addPrimaryKeyString() + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            s += ", ";
        s += asSQLIdentifier(columns[i].name);
    }
    return s + ")";
}

std::string ZYRPDbTessel::addPrimaryKeyString() const {
    return "PRIMARY KEY";
}

// ---- Catalog texts ----

short ZYRPDbTessel::sql4QueryTable(const ZYRPTableInfo& table, std::string& sql,
                                   long& columns) const {
    sql = "SELECT TYPE";
    columns = 1;
    if (ivSupportsTablespaces != 0) {
        sql += ", TBSPACE";
        columns = 2;
    } else if (ivNodeGroups != 0) {
        sql += ", NGNAME";
        columns = 2;
    }
    sql += " FROM " + sqlSysSchema() +
           ".SYSTABLES WHERE NAME = " + asSQLConstant(table.name, ZYRP_NONE) +
           " AND CREATOR = " + asSQLConstant(table.schema, ZYRP_NONE) + " FOR FETCH ONLY";
    return 0;
}

short ZYRPDbTessel::sql4ColumnDefs(const std::string& schema, const std::string& table,
                                   const std::string& column, std::string& sql,
                                   long& columns) const {
    columns = 0;
    sql.clear();
    // The derived release that turns distinct types on must bring its own query, since this layout
    // cannot describe them. The outputs are reset first, so a refusal returns no text.
    if (ivSupportsUdts != 0)
        return ZYRMsg::exception(-2, 1, 4799, "UDT support was not expected.");
    columns = 9;
    sql = " SELECT NAME, COLTYPE, LENGTH, SCALE, NULLS , 0, CODEPAGE, 'X', COLNO FROM " +
          sqlSysSchema() + ".SYSCOLUMNS  WHERE TBCREATOR = " + asSQLConstant(schema, ZYRP_NONE) +
          " AND TBNAME = " + asSQLConstant(table, ZYRP_NONE);
    if (!column.empty())
        sql += " AND NAME = " + asSQLConstant(column, ZYRP_NONE);
    sql += " ORDER BY COLNO FOR FETCH ONLY";
    zyrpTrace(CN, "sql4ColumnDefs", "SQL for table columns:  " + sql);
    return 0;
}

short ZYRPDbTessel::sql4Indexes(const std::string& schema, const std::string& table,
                                std::string& sql, long& columns) const {
    columns = 5;
    // One row describes a whole index, with its key columns packed into COLNAMES. No order is
    // requested, so readers must not rely on one.
    sql = "SELECT NAME, CREATOR, COLCOUNT, UNIQUERULE, COLNAMES FROM " + sqlSysSchema() +
          ".SYSINDEXES WHERE TBNAME = " + asSQLConstant(table, ZYRP_NONE) +
          " AND TBCREATOR = " + asSQLConstant(schema, ZYRP_NONE);
    zyrpTrace(CN, "sql4Indexes", "SQL for table indexes:  " + sql);
    return 0;
}

short ZYRPDbTessel::sql4QueryTableSpace(const ZYRPTableSpaceInfo& tableSpace, std::string& sql,
                                        long& columns) const {
    columns = 1;
    // The selected 0 carries no information; whether a row comes back tells if the table space
    // exists.
    sql = "SELECT 0  FROM " + sqlSysSchema() +
          ".SYSTABLESPACES WHERE TBSPACE = " + asSQLConstant(tableSpace.name, ZYRP_NONE);
    zyrpTrace(CN, "sql4QueryTableSpace", "SQL for table space query:  " + sql);
    return 0;
}

// ---- Types ----

ZYRP_SQL_DATA_TYPE ZYRPDbTessel::lineTypeFromCode(long typeCode) {
    // An odd code is the nullable twin of the even one below it, so 497 becomes 496 and gives
    // ZYRP_INTEGER. Nullability is lost here and must be taken from elsewhere.
    switch (typeCode - (typeCode % 2 != 0 ? 1 : 0)) {
    case 384:
        return ZYRP_DATE;
    case 388:
        return ZYRP_TIME;
    case 392:
        return ZYRP_TIMESTAMP;
    case 404:
        return ZYRP_BLOB;
    case 408:
        return ZYRP_CLOB;
    case 412:
        return ZYRP_DBCLOB;
    case 448:
        return ZYRP_VARCHAR;
    case 452:
        return ZYRP_CHARACTER;
    case 456:
        return ZYRP_LONG_VARCHAR;
    case 464:
        return ZYRP_VARGRAPHIC;
    case 468:
        return ZYRP_GRAPHIC;
    case 472:
        return ZYRP_LONG_VARGRAPHIC;
    case 480:
        return ZYRP_FLOAT;
    case 484:
        return ZYRP_DECIMAL;
    case 496:
        return ZYRP_INTEGER;
    case 500:
        return ZYRP_SMALLINT;
    default:
        return ZYRP_NONE;
    }
}

std::string ZYRPDbTessel::typeNameOf(const char* const table[ZYRP_SQL_DATA_TYPE_COUNT],
                                     ZYRP_SQL_DATA_TYPE type) {
    int code = static_cast<int>(type);
    if (code < 0 || code >= ZYRP_SQL_DATA_TYPE_COUNT)
        return std::string();
    // Entries must never be null pointers, since a std::string is built from them here and
    // compared with them in typeOfName.
    return table[code];
}

ZYRP_SQL_DATA_TYPE ZYRPDbTessel::typeOfName(const char* const table[ZYRP_SQL_DATA_TYPE_COUNT],
                                            const std::string& name, ZYRP_SQL_DATA_TYPE otherwise) {
    for (int code = 0; code < ZYRP_SQL_DATA_TYPE_COUNT; ++code) {
        // The comparison is exact, so a name in another case or padded with blanks ends in the
        // fallback. When two entries are equal, the lower code wins.
        if (name == table[code])
            return static_cast<ZYRP_SQL_DATA_TYPE>(code);
    }
    return otherwise;
}

std::string ZYRPDbTessel::dataType(ZYRP_SQL_DATA_TYPE type) const {
    return typeNameOf(v1DataTypes, type);
}

ZYRP_SQL_DATA_TYPE ZYRPDbTessel::sqlDataType(const std::string& typeName, long) const {
    return typeOfName(v1DataTypes, typeName, ZYRP_NONE);
}

ZYRP_SQL_DATA_TYPE ZYRPDbTessel::sqlDataType(long typeCode, long) const {
    return lineTypeFromCode(typeCode);
}
