// The mainframe manager: catalog texts of its SYSKOV layout, type names and
// values, storage groups, table spaces, partitioned indexes, and dropping a
// partitioned table with its table space.
#include "kernel/db/ZYRPDbOrvan.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/base/ZYRStringUtil.h"

#include <cstdlib>

// Builds catalog queries and DDL as text and runs the DDL through executeSql. The sql4 methods
// just fill in a statement and its column count, while createTableSpace, checkTableSpace and the
// drop methods act on the database. A negative short result stops the steps after it, so most
// checks come before a statement is run. Table spaces and partitioned indexes share the storage
// groups found through one environment setting. When a partitioned table is replaced, its table
// space is described first, then dropped with the table, then created again from that description.
const char* ZYRPDbOrvan::ClassName = "ZYRPDbOrvan";

// Indexed directly by ZYRP_SQL_DATA_TYPE, so the order must follow the enum. If the enum grows
// without a new entry here, the last slots become null pointers, which neither dataType nor the
// name lookup tests for.
const char* const ZYRPDbOrvan::orvanDataTypes[ZYRP_SQL_DATA_TYPE_COUNT] = {
    pNULLSTR,  pNULLSTR, pCHARACTER, pNULLSTR,  pDATE,    pNULLSTR,   pDECIMAL,
    pNULLSTR,  pFLOAT,   pFLOAT,     pGRAPHIC,  pINTEGER, pLVARCHAR,  pLVARGRAPH,
    pNUMERIC,  pREAL,    pSMALLINT,  pNULLSTR,  pTIME,    pTIMESTAMP, pVARCHAR,
    pVARGRAPH, pLONGVAR, pLONGVARG,  pTIMESTMP, pVARG,    pCHAR};

namespace {
const char* CN = "ZYRPDbOrvan";
// Stands in when a table space names no database. The catalog lookup and CREATE TABLESPACE must
// use the same default, or a space created without a database would not be found again.
const char* DefaultDatabase = "HSTQ07";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}

std::string prefixSetting() {
    // The variable is read again at each call, and an unset one counts the same as an empty one. A
    // partitioned object treats the value as the beginning of group names, a non-partitioned one
    // as a complete group name.
    const char* p = std::getenv("ZYR_STOGROUP_PREFIX");
    return p != nullptr ? std::string(p) : std::string();
}

std::string num(long v) {
    return std::to_string(v);
}

// A character literal that keeps trailing blanks.
std::string literal(const std::string& text) {
    // Quotes inside the text are doubled, so O'B becomes 'O''B'. asSQLConstant can't serve here
    // because it strips the end of the value first.
    std::string out = "'";
    for (char ch : text) {
        out += ch;
        if (ch == '\'')
            out += '\'';
    }
    return out + "'";
}
} // namespace

ZYRPDbOrvan::ZYRPDbOrvan(long henv, long hdbc) : ZYRPDbManager(henv, hdbc) {
    zyrpTrace(CN, CN, "Constructing an Orvan dbms.");
    // These flags steer shared decisions: ivSupportsTablespaces, for one, is tested in
    // checkPartDefault. They are set in the body, after the base constructor has run, so the
    // values here are the ones that hold.
    ivSupportsTablespaces = 1;
    ivSupportsDatabases = 1;
    ivSupportsPartitioning = 1;
    ivCodePageBitData = 0;
    ivRequiresCommitAfterDrop = 1;
    ivRequiresTbSpaceDropForPartTableDrop = 1;
    // Parallelism is optional: a failing statement leaves the manager constructed and merely omits
    // the trace line.
    if (executeSql("SET CURRENT DEGREE = 'ANY'", 0) == 0)
        zyrpTrace(CN, CN, "Vantra parallelism enabled.");
}

ZYRPDbOrvan::~ZYRPDbOrvan() {
    zyrpTrace(CN, "~ZYRPDbOrvan", "");
}

std::string ZYRPDbOrvan::asDebugInfo() const {
    return "ZYRPDbOrvan debug Info: \n" + ZYRPDbManager::asDebugInfo();
}

// ---- Types and values ----

std::string ZYRPDbOrvan::dataType(ZYRP_SQL_DATA_TYPE type) const {
    // The range check keeps a stray enum value from reading outside the table; such a value gives
    // an empty name.
    if (type < 0 || type >= ZYRP_SQL_DATA_TYPE_COUNT)
        return "";
    return orvanDataTypes[type];
}

ZYRP_SQL_DATA_TYPE ZYRPDbOrvan::sqlDataType(const std::string& typeName, long) const {
    // The search stops at the first equal entry, so a name listed twice gives the lower enum
    // value: pFLOAT stands at positions 8 and 9, and the answer is 8. The comparison is exact,
    // including case and blanks. The unnamed length parameter has no influence.
    for (int i = 0; i < ZYRP_SQL_DATA_TYPE_COUNT; ++i)
        if (typeName == orvanDataTypes[i])
            return static_cast<ZYRP_SQL_DATA_TYPE>(i);
    return ZYRP_NONE;
}

ZYRP_SQL_DATA_TYPE ZYRPDbOrvan::sqlDataType(long typeCode, long length) const {
    // Codes come in pairs, an even one and the odd one after it, with the same result: 448 and 449
    // both give ZYRP_VARCHAR. An unlisted code gives ZYRP_NONE.
    switch (typeCode) {
    case 384:
    case 385:
        return ZYRP_DATE;
    case 388:
    case 389:
        return ZYRP_TIME;
    case 392:
    case 393:
        return ZYRP_TIMESTAMP;
    case 448:
    case 449:
        return ZYRP_VARCHAR;
    case 452:
    case 453:
        return ZYRP_CHARACTER;
    case 456:
    case 457:
        return ZYRP_LONG_VARCHAR;
    case 464:
    case 465:
        return ZYRP_VARGRAPHIC;
    case 468:
    case 469:
        return ZYRP_GRAPHIC;
    case 472:
    case 473:
        return ZYRP_LONG_VARGRAPHIC;
    case 480:
    case 481:
        // The one place where the length decides: 480 with length 4 is ZYRP_REAL, and with 8, or
        // any length other than 4, it is ZYRP_FLOAT.
        return length == 4 ? ZYRP_REAL : ZYRP_FLOAT;
    case 484:
    case 485:
        return ZYRP_DECIMAL;
    case 496:
    case 497:
        return ZYRP_INTEGER;
    case 500:
    case 501:
        return ZYRP_SMALLINT;
    default:
        return ZYRP_NONE;
    }
}

std::string ZYRPDbOrvan::asSQLConstant(const std::string& value, ZYRP_SQL_DATA_TYPE type) const {
    // Stripping has to come before the shift bytes are added, since the closing byte would
    // otherwise hide the trailing blanks from it.
    std::string v = zyrStripTrailing(value);
    // Graphic values are enclosed in the shift-out and shift-in control characters, which mark
    // double-byte text. Callers passing ZYRP_NONE, as the catalog queries do, get no such bytes.
    if (type == ZYRP_GRAPHIC || type == ZYRP_LONG_VARGRAPHIC || type == ZYRP_VARGRAPHIC)
        v = std::string(1, '\x0e') + v + std::string(1, '\x0f');
    return ZYRPDbManager::asSQLConstant(v, type);
}

// Chooses the select expression from two things, the column's SQL type and whether its field type
// is categorical or numeric. Categorical columns come out as text where a conversion is needed,
// numeric ones as FLOAT.
std::string ZYRPDbOrvan::asColumnExpression(ZYRVantraColumnDescr* column) const {
    const std::string c = asSQLIdentifier(column->getName() != nullptr ? column->getName() : "");
    const ZYRP_SQL_DATA_TYPE type = sqlDataTypeFromColDescr(column->getSQLType());
    const int ft = static_cast<int>(column->getFieldType());
    const bool categorical = ft == 0 || ft == 5;
    const bool numeric = ft == 1 || ft == 2 || ft == 4;
    // Field types outside 0, 1, 2, 4 and 5 get the bare column name, whatever the SQL type.
    if (!categorical && !numeric)
        return c;
    switch (type) {
    case ZYRP_DATE:
    case ZYRP_TIMESTAMP:
        return categorical ? "CHAR (" + c + ")" : "FLOAT(DAYS (" + c + "))";
    case ZYRP_TIME:
        // A numeric time becomes seconds since midnight: 01:02:03 gives 1 * 3600 + 2 * 60 + 3 =
        // 3723.
        return categorical ? "CHAR (" + c + ")"
                           : "FLOAT ( HOUR (" + c + ") * 3600 + MINUTE (" + c +
                                 ") * 60 + SECOND (" + c + "))";
    case ZYRP_DECIMAL:
        return categorical ? "CHAR (" + c + ")" : "FLOAT (" + c + ")";
    case ZYRP_INTEGER:
    case ZYRP_SMALLINT:
        return categorical ? "DIGITS (" + c + ")" : "FLOAT (" + c + ")";
    case ZYRP_FLOAT:
        return categorical ? c : "FLOAT (" + c + ")";
    default:
        // Character, double and every type without a conversion of its own
        // are selected as they are.
        return c;
    }
}

// ---- Catalog texts ----

short ZYRPDbOrvan::sql4QueryTable(const ZYRPTableInfo& table, std::string& sql,
                                  long& columns) const {
    // Tables are joined to their table space by database and space name together, because a space
    // name is unique just within its database. A catalog entry without a matching SYSTABLESPACE
    // row therefore yields no row at all.
    const std::string s = sqlSysSchema();
    // The count must equal the number of expressions in the select list below; change both
    // together. The same holds for the other sql4 methods.
    columns = 4;
    sql = "SELECT T.TYPE, T.TSNAME, T.DBNAME, S.PARTITIONS FROM " + s + ".SYSTABLES T, " + s +
          ".SYSTABLESPACE S WHERE T.NAME = " + asSQLConstant(table.name, ZYRP_NONE) +
          " AND T.CREATOR = " + asSQLConstant(table.schema, ZYRP_NONE) +
          " AND T.DBNAME = S.DBNAME AND T.TSNAME = S.NAME FOR FETCH ONLY";
    zyrpTrace(CN, "sql4QueryTable", "SQL for table info:  " + sql);
    zyrpTrace(CN, "sql4QueryTable", returnCode(0));
    return 0;
}

short ZYRPDbOrvan::moreTableInfo(ZYRPTableInfo& table) const {
    // The flag is set but not cleared here, so the caller must pass a table whose isPartitioned
    // starts at 0. A view is left unmarked even if it carries a partition count.
    if (table.numberOfPartitions > 0 && table.type == 'T')
        table.isPartitioned = 1;
    return 0;
}

short ZYRPDbOrvan::sql4ColumnDefs(const std::string& schema, const std::string& table,
                                  const std::string& column, std::string& sql,
                                  long& columns) const {
    // Both outputs are reset first, so a refusal leaves an empty statement and zero columns rather
    // than values from an earlier call.
    sql.clear();
    columns = 0;
    if (ivSupportsUdts != 0) {
        zyrpTrace(CN, "sql4ColumnDefs", returnCode(-2));
        return ZYRMsg::exception(-2, 1, 4799, "UDT support was not expected.");
    }
    columns = 9;
    // The two literal zeros take up positions 6 and 7 of the nine result columns; removing them
    // would shift FOREIGNKEY and COLNO.
    sql = " SELECT NAME, COLTYPE, LENGTH, SCALE, NULLS , 0, 0, FOREIGNKEY, COLNO FROM " +
          sqlSysSchema() + ".SYSCOLUMNS  WHERE TBCREATOR = " + asSQLConstant(schema, ZYRP_NONE) +
          " AND TBNAME = " + asSQLConstant(table, ZYRP_NONE);
    // An empty column name means all columns of the table, and COLNO then returns them in their
    // defined order.
    if (!column.empty())
        sql += " AND NAME = " + asSQLConstant(column, ZYRP_NONE);
    sql += " ORDER BY COLNO FOR FETCH ONLY";
    zyrpTrace(CN, "sql4ColumnDefs", "SQL for table column(s):  " + sql);
    zyrpTrace(CN, "sql4ColumnDefs", returnCode(0));
    return 0;
}

short ZYRPDbOrvan::sql4Indexes(const std::string& schema, const std::string& table,
                               std::string& sql, long& columns) const {
    const std::string s = sqlSysSchema();
    columns = 10;
    // The result has one row for each key column of each index. Limiting IP.PARTITION to 0 or 1
    // prevents repeats: an index with 3 key columns and 4 partitions gives 3 rows, not 12. The
    // ordering keeps the rows of one index together, with its key columns in sequence.
    sql = "SELECT I.NAME, I.CREATOR, I.COLCOUNT, I.UNIQUERULE, K.COLNAME, K.COLSEQ, K.ORDERING, "
          "I.BPOOL, IP.PARTITION, I.CLOSERULE FROM " +
          s + ".SYSINDEXES I, " + s + ".SYSKEYS K, " + s +
          ".SYSINDEXPART IP WHERE I.TBCREATOR = " + asSQLConstant(schema, ZYRP_NONE) +
          " AND  I.TBNAME    = " + asSQLConstant(table, ZYRP_NONE) +
          " AND  I.CREATOR   = K.IXCREATOR AND  I.NAME      = K.IXNAME  AND  I.CREATOR   = "
          "IP.IXCREATOR AND  I.NAME      = IP.IXNAME  AND (IP.PARTITION = 0 OR IP.PARTITION = 1) "
          "ORDER BY I.CREATOR, I.NAME, K.COLSEQ FOR FETCH ONLY";
    zyrpTrace(CN, "sql4Indexes", "SQL for table indexes:  " + sql);
    zyrpTrace(CN, "sql4Indexes", returnCode(0));
    return 0;
}

short ZYRPDbOrvan::sql4IndexPart(const std::string& schema, const std::string& index,
                                 std::string& sql, long& columns) const {
    const std::string s = sqlSysSchema();
    columns = 4;
    // The quantities come from the index partition, but the limit key comes from the table
    // partition with the same number. Without the comparison of PARTITION, each index partition
    // would be paired with every table partition that names the index.
    sql = "SELECT I.PARTITION, I.PQTY, I.SQTY, T.LIMITKEY FROM " + s + ".SYSINDEXPART I, " + s +
          ".SYSTABLEPART T WHERE I.IXCREATOR = " + asSQLConstant(schema, ZYRP_NONE) +
          " AND I.IXNAME = " + asSQLConstant(index, ZYRP_NONE) +
          " AND I.IXCREATOR = T.IXCREATOR AND I.IXNAME    = T.IXNAME AND I.PARTITION = "
          "T.PARTITION ORDER BY I.PARTITION FOR FETCH ONLY";
    zyrpTrace(CN, "sql4IndexPart", "SQL for index partitions:  " + sql);
    zyrpTrace(CN, "sql4IndexPart", returnCode(0));
    return 0;
}

short ZYRPDbOrvan::sql4QueryTableSpace(const ZYRPTableSpaceInfo& tableSpace, std::string& sql,
                                       long& columns) const {
    // An empty database is replaced by the default, just as createTableSpace does, so both refer
    // to the same space.
    const std::string d = tableSpace.database.empty() ? DefaultDatabase : tableSpace.database;
    columns = 6;
    sql = "SELECT PARTITIONS, NTABLES, DBNAME, BPOOL, CLOSERULE, IMPLICIT FROM " + sqlSysSchema() +
          ".SYSTABLESPACE WHERE NAME = " + asSQLConstant(tableSpace.name, ZYRP_NONE) +
          " AND DBNAME = " + asSQLConstant(d, ZYRP_NONE) + " FOR FETCH ONLY";
    zyrpTrace(CN, "sql4QueryTableSpace", "SQL for table space:  " + sql);
    zyrpTrace(CN, "sql4QueryTableSpace", returnCode(0));
    return 0;
}

short ZYRPDbOrvan::sql4TableSpacePart(const std::string& database, const std::string& name,
                                      std::string& sql, long& columns) const {
    // No default database is filled in here, unlike in sql4QueryTableSpace; the caller must pass
    // the database the space really lies in.
    columns = 3;
    sql = "SELECT PARTITION, PQTY, SQTY FROM " + sqlSysSchema() +
          ".SYSTABLEPART WHERE DBNAME = " + asSQLConstant(database, ZYRP_NONE) +
          " AND TSNAME = " + asSQLConstant(name, ZYRP_NONE) + " ORDER BY PARTITION FOR FETCH ONLY";
    zyrpTrace(CN, "sql4TableSpacePart", "SQL for table space partitions:  " + sql);
    zyrpTrace(CN, "sql4TableSpacePart", returnCode(0));
    return 0;
}

// ---- Storage groups, partitions, table spaces ----

short ZYRPDbOrvan::getZYRStorageGroups(std::vector<std::string>& groups, int commit) const {
    const char* method = "getZYRStorageGroups";
    // The list is emptied before anything else, so with no prefix set the caller sees success and
    // zero groups. createTableSpace and addCreateIndexInfo turn that into message 4805 when they
    // need groups for partitions.
    groups.clear();
    const std::string prefix = prefixSetting();
    if (prefix.empty()) {
        zyrpTrace(CN, method, returnCode(0));
        return 0;
    }
    // The prefix is matched literally: its % and _ are no wildcards. The
    // groups come in name order, so that every run places alike.
    auto escaped = [](const std::string& text) {
        std::string out;
        for (char ch : text) {
            if (ch == '%' || ch == '_' || ch == '\\')
                out += '\\';
            out += ch;
        }
        return out;
    };
    // The group named exactly like the prefix is left out of the list. Its name is compared padded
    // with blanks to eight characters: prefix ABC selects names LIKE 'ABC%' but NOT LIKE 'ABC'
    // followed by five blanks, so ABC1 stays and ABC itself goes.
    std::string padded = prefix.substr(0, 8);
    padded.resize(8, ' ');
    const std::string sql = "SELECT NAME FROM " + sqlSysSchema() + ".SYSSTOGROUP WHERE NAME LIKE " +
                            asSQLConstant(escaped(prefix) + "%", ZYRP_NONE) +
                            " ESCAPE '\\' AND NAME NOT LIKE " + literal(escaped(padded)) +
                            " ESCAPE '\\' ORDER BY NAME FOR FETCH ONLY";
    zyrpTrace(CN, method, "SQL for STOGROUP names:  " + sql);
    short rc = getNamesUsingQuery(groups, commit, sql, 1);
    // A requested commit also runs after a failed query, and rc still reports the query's own
    // outcome.
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, method, "STOGROUP count = " + num(static_cast<long>(groups.size())));
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

short ZYRPDbOrvan::validatePartitions(const std::vector<ZYRPPartInfo>& partitions,
                                      const std::string name) const {
    short rc = 0;
    for (const ZYRPPartInfo& p : partitions) {
        // Both quantities must be nonzero, and the first partition that breaks this ends the check
        // with message 4809. An empty list passes, so callers that need partitions test for that
        // themselves.
        if (p.primaryQuantity == 0 || p.secondaryQuantity == 0) {
            rc = ZYRMsg::exception(-2, 1, 4809, name.c_str());
            break;
        }
    }
    zyrpTrace(CN, "validatePartitions", returnCode(rc));
    return rc;
}

short ZYRPDbOrvan::bufferPoolClause(const std::string& name, std::string& clause) const {
    // The clause is cleared first, so it is empty both for no name, which is a success, and for a
    // refused one.
    clause.clear();
    if (name.empty())
        return 0;
    // Only a plain buffer-pool name is written into the statement.
    bool ok = name.size() <= 8 &&
              ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    for (char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')))
            ok = false;
    if (!ok)
        return ZYRMsg::exception(-2, 1, 4814, name.c_str());
    clause = " BUFFERPOOL " + name;
    return 0;
}

short ZYRPDbOrvan::createTableSpace(const ZYRPTableSpaceInfo& tableSpace) const {
    const char* method = "createTableSpace";
    const std::string database =
        tableSpace.database.empty() ? DefaultDatabase : tableSpace.database;
    // This form is for messages; it shows the database as the caller gave it, even when the
    // statement uses the default.
    const std::string name = qualifiedName(tableSpace.database, tableSpace.name);
    std::string sql = "CREATE TABLESPACE " + asSQLIdentifier(tableSpace.name) + " IN " +
                      asSQLIdentifier(database);
    short rc = 0;
    if (tableSpace.isPartitioned != 0) {
        // NUMPARTS takes numberOfPartitions, but the PART list follows the partitions vector, so
        // the caller must keep the two in agreement.
        sql += " NUMPARTS " + num(tableSpace.numberOfPartitions) + " (";
        std::vector<std::string> groups;
        rc = getZYRStorageGroups(groups, 0);
        // An empty group list must be stopped here, since the loop below takes a remainder by
        // groups.size(). An empty partition list would leave empty parentheses in the statement.
        if (rc >= 0 && groups.empty())
            rc = ZYRMsg::exception(-2, 1, 4805, name.c_str());
        if (rc >= 0 && tableSpace.partitions.empty())
            rc = ZYRMsg::exception(-2, 1, 4804, name.c_str());
        if (rc < 0) {
            zyrpTrace(CN, method, returnCode(rc));
            return rc;
        }
        for (std::size_t i = 0; i < tableSpace.partitions.size(); ++i) {
            const ZYRPPartInfo& p = tableSpace.partitions[i];
            sql += i == 0 ? " PART " : ", PART ";
            // Groups are dealt out in turn: with groups G1 and G2, the first three partitions go
            // to G1, G2 and G1. Since the names arrive sorted, the same groups give the same
            // placement again.
            sql +=
                num(p.partition) + " USING STOGROUP " + asSQLIdentifier(groups[i % groups.size()]);
            // A zero quantity is omitted, which leaves the size to the database.
            if (p.primaryQuantity != 0)
                sql += " PRIQTY " + num(p.primaryQuantity);
            if (p.secondaryQuantity != 0)
                sql += " SECQTY " + num(p.secondaryQuantity);
        }
        sql += ")";
    } else {
        // A non-partitioned space is put in the group named by the prefix itself. Without a prefix
        // the whole clause is missing, quantities included.
        const std::string prefix = prefixSetting();
        if (!prefix.empty()) {
            sql += " USING STOGROUP " + asSQLIdentifier(prefix);
            // Quantities are taken just from a single entry numbered 0, the form that
            // checkTableSpace produces when it reduces a partitioned model.
            if (tableSpace.partitions.size() == 1 && tableSpace.partitions[0].partition == 0) {
                const ZYRPPartInfo& p = tableSpace.partitions[0];
                if (p.primaryQuantity != 0)
                    sql += " PRIQTY " + num(p.primaryQuantity);
                if (p.secondaryQuantity != 0)
                    sql += " SECQTY " + num(p.secondaryQuantity);
            }
        }
    }
    std::string pool;
    // The buffer pool is checked before executeSql, so a refused name means that nothing is
    // created.
    rc = bufferPoolClause(tableSpace.bufferPool, pool);
    if (rc >= 0) {
        sql += pool;
        if (tableSpace.closeRule == 'Y')
            sql += " CLOSE YES";
        else if (tableSpace.closeRule == 'N')
            sql += " CLOSE NO";
        rc = executeSql(sql, 1);
    }
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

short ZYRPDbOrvan::checkTableSpace(const ZYRPTableInfo& newTable, ZYR_PARTITION_OPTION option,
                                   const ZYRPTableSpaceInfo& basedOnTableSpace,
                                   const ZYRPTableInfo& basedOnTable,
                                   ZYRPTableSpaceInfo& tableSpace) const {
    const char* method = "checkTableSpace";
    // A table without a named table space needs no check, and tableSpace stays as the caller
    // passed it.
    if (newTable.tablespace.empty())
        return 0;
    short rc = 0;
    int found = queryTableSpace(rc, tableSpace, newTable.tablespace, newTable.database, 0);
    // A failed lookup and an existing space both end here; in the second case tableSpace holds
    // what the lookup found and nothing is created. From here on the space is missing and needs a
    // model, either the given description or the space of the based-on table.
    if (rc < 0 || found != 0) {
        zyrpTrace(CN, method, returnCode(rc));
        return rc;
    }
    std::string model;
    if (!basedOnTableSpace.name.empty()) {
        tableSpace.name = basedOnTableSpace.name;
        tableSpace.database = basedOnTableSpace.database;
        tableSpace.partitions = basedOnTableSpace.partitions;
        tableSpace.closeRule = basedOnTableSpace.closeRule;
        tableSpace.isImplicit = basedOnTableSpace.isImplicit;
        tableSpace.numberOfPartitions = basedOnTableSpace.numberOfPartitions;
        tableSpace.isPartitioned = basedOnTableSpace.isPartitioned;
        tableSpace.numberOfTables = basedOnTableSpace.numberOfTables;
        // With no pool name, createTableSpace writes no BUFFERPOOL clause for a space modelled on
        // a given description.
        tableSpace.bufferPool.clear();
        model = qualifiedName(basedOnTableSpace.database, basedOnTableSpace.name);
    } else if (!basedOnTable.name.empty()) {
        model = qualifiedName(basedOnTable.database, basedOnTable.tablespace);
        found = queryTableSpace(rc, tableSpace, basedOnTable.tablespace, basedOnTable.database, 0);
        if (rc >= 0 && found == 0)
            rc = ZYRMsg::exception(-2, 1, 4803, model.c_str());
    } else {
        rc = ZYRMsg::exception(-2, 1, 4803,
                               qualifiedName(newTable.database, newTable.tablespace).c_str());
    }
    // Without a partitioning key the model is reduced to a plain space. The first partition
    // survives with number 0, which is how createTableSpace recognizes its quantities: four
    // partitions starting with 720 and 72 become one entry 0 with 720 and 72.
    if (rc >= 0 && tableSpace.isPartitioned != 0 && option == ZYR_NO_PARTITIONING_KEY) {
        tableSpace.isPartitioned = 0;
        tableSpace.numberOfPartitions = 0;
        if (!tableSpace.partitions.empty()) {
            ZYRPPartInfo first = tableSpace.partitions.front();
            first.partition = 0;
            first.limitKey = "0";
            tableSpace.partitions.assign(1, first);
        }
    }
    // The model is validated before its identity is replaced, and message 4809 names the model
    // rather than the new space.
    if (rc >= 0)
        rc = validatePartitions(tableSpace.partitions, model);
    if (rc >= 0) {
        // Up to this point the structure describes the model. Name and database must be replaced
        // before the create, or the statement would name the model's space again.
        tableSpace.name = newTable.tablespace;
        tableSpace.database = newTable.database;
        tableSpace.numberOfTables = 0;
        tableSpace.isImplicit = 0;
        rc = createTableSpace(tableSpace);
    }
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

short ZYRPDbOrvan::checkPartDefault(ZYRPTableInfo& newTable, ZYR_PARTINFO_SRC source,
                                    const ZYRPTableSpaceInfo& tableSpace) const {
    short rc = 0;
    // Message 4800 needs all of these: no source of partition information, a partitioned space,
    // and default partitioning switched off. The new table is then marked as non-partitioned as
    // well.
    if (source == ZYR_PARTINFO_NONE && ivSupportsTablespaces != 0 &&
        tableSpace.isPartitioned != 0 && ivDefaultPartitioning == 0) {
        newTable.isPartitioned = 0;
        newTable.numberOfPartitions = 0;
        rc = ZYRMsg::exception(-2, 1, 4800, newTable.schema.c_str(), newTable.name.c_str());
    }
    zyrpTrace(CN, "checkPartDefault", returnCode(rc));
    return rc;
}

int ZYRPDbOrvan::isImplicitTableSpace(const std::string& database,
                                      const std::string& tablespace) const {
    ZYRPTableSpaceInfo scratch;
    short rc = 0;
    int found = queryTableSpace(rc, scratch, tablespace, database, 0);
    // The answer 0 also covers a failed lookup and an unknown space, so it doesn't prove that an
    // explicit space exists.
    return rc >= 0 && found != 0 && scratch.isImplicit != 0 ? 1 : 0;
}

short ZYRPDbOrvan::internalDropTableView(const ZYRPTableInfo& newTable, ZYR_PARTINFO_SRC source,
                                         const ZYRPTableInfo& existing,
                                         const ZYRPTableSpaceInfo& tableSpace) const {
    // A private copy, because the description must outlive the drop: dropping a partitioned table
    // removes its table space, and createTableSpace later rebuilds it from here.
    ZYRPTableSpaceInfo d = tableSpace;
    std::string name;
    bool recreate = false;
    short rc = 0;
    if (existing.type == 'T') {
        if (!d.name.empty()) {
            name = qualifiedName(d.database, d.name);
        } else {
            name = qualifiedName(existing.database, existing.tablespace);
            int found = queryTableSpace(rc, d, existing.tablespace, existing.database, 0);
            if (rc >= 0 && found == 0)
                rc = ZYRMsg::exception(-2, 1, 4803, name.c_str());
        }
        // The new table returns to the space of the old one. An implicit space is refused with
        // 4811, and a partitioned one is marked for rebuilding once its quantities prove usable,
        // since after the drop it would be too late to find out.
        if (newTable.tablespace == existing.tablespace && newTable.database == existing.database &&
            rc >= 0) {
            if (d.isImplicit != 0) {
                rc = ZYRMsg::exception(-2, 1, 4811, newTable.schema.c_str(), newTable.name.c_str(),
                                       name.c_str());
            } else if (d.isPartitioned != 0) {
                rc = validatePartitions(d.partitions, name);
                if (rc >= 0)
                    recreate = true;
            }
        } else if (rc >= 0 && d.isPartitioned != 0 && d.numberOfTables > 0) {
            rc = ZYRMsg::exception(-2, 1, 4806, newTable.schema.c_str(), newTable.name.c_str(),
                                   name.c_str());
        }
        // A partitioned table isn't replaced by one without partition information; message 4801
        // stops this while the old table still exists.
        if (rc >= 0 && existing.isPartitioned != 0 &&
            (source == ZYR_PARTINFO_NONE || newTable.isPartitioned == 0))
            rc = ZYRMsg::exception(-2, 1, 4801, existing.schema.c_str(), existing.name.c_str(),
                                   qualifiedName(existing.database, existing.tablespace).c_str());
    }
    // Views arrive here without the checks above. The drop must come before the create, which uses
    // the same space name. If the create then fails, its result is returned and the old table is
    // already gone.
    if (rc >= 0)
        rc = dropTableView(existing, requiresCommitAfterDrop());
    if (rc >= 0 && recreate)
        rc = createTableSpace(d);
    zyrpTrace(CN, "internalDropTableView", returnCode(rc));
    return rc;
}

short ZYRPDbOrvan::dropTableView(const ZYRPTableInfo& table, int commit) const {
    const char* method = "dropTableView";
    // A schema made up of blanks or tabs counts as absent, and the name is then written
    // unqualified.
    const bool hasSchema = table.schema.find_first_not_of(" \t") != std::string::npos;
    const std::string qualified =
        hasSchema ? qualifiedName(table.schema, table.name) : asSQLIdentifier(table.name);
    short rc = 0;
    // This test comes before the one on type, so a table marked as partitioned is removed through
    // its table space and no DROP TABLE is issued.
    if (table.isPartitioned == 1) {
        std::string space = (table.database.empty() ? "" : asSQLIdentifier(table.database) + ".") +
                            asSQLIdentifier(table.tablespace);
        if (table.tablespace.empty()) {
            zyrpTrace(CN, method, returnCode(-2));
            return ZYRMsg::exception(-2, 1, 4801, table.schema.c_str(), table.name.c_str(),
                                     space.c_str());
        }
        // The table space goes only when the catalog shows the table
        // partitioned in it and alone there.
        ZYRPTableInfo known;
        int found = queryTable(rc, known, table.name, table.schema, 0);
        ZYRPTableSpaceInfo ts;
        int tsFound = 0;
        if (rc >= 0 && found != 0)
            tsFound = queryTableSpace(rc, ts, known.tablespace, known.database, 0);
        // Any doubt refuses the drop with 4801: table or space not found, not partitioned in the
        // catalog, a different space or database, or a table count other than 1. With a second
        // table in the space, the count is 2 and nothing is dropped. An empty database in the
        // request is not compared.
        if (rc >= 0 && (found == 0 || tsFound == 0 || known.isPartitioned == 0 ||
                        known.tablespace != table.tablespace ||
                        (!table.database.empty() && known.database != table.database) ||
                        ts.numberOfTables != 1))
            rc = ZYRMsg::exception(-2, 1, 4801, table.schema.c_str(), table.name.c_str(),
                                   space.c_str());
        if (rc >= 0)
            rc = executeSql("DROP TABLESPACE " + asSQLIdentifier(known.database) + "." +
                                asSQLIdentifier(known.tablespace),
                            commit);
    } else if (table.type == 'V') {
        rc = executeSql("DROP VIEW " + qualified, commit);
    } else if (table.type == 'T') {
        rc = executeSql("DROP TABLE " + qualified, commit);
    } else {
        zyrpTrace(CN, method, returnCode(-2));
        rc = ZYRMsg::exception(-2, 1, 4810, qualified.c_str(), std::string(1, table.type).c_str());
    }
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

// ---- Creation clauses ----

short ZYRPDbOrvan::addCreateTableInfo(std::string& sql, const ZYRPTableInfo& table,
                                      const ZYRPIndexInfo&, ZYR_PARTITION_OPTION) const {
    // The three forms are IN database.space, IN DATABASE database, and IN space. The keyword
    // DATABASE is needed when the database stands alone, since a single name after IN is read as a
    // table space. With both names empty, nothing is added.
    if (!table.database.empty() && !table.tablespace.empty())
        sql += " IN " + asSQLIdentifier(table.database) + "." + asSQLIdentifier(table.tablespace);
    else if (!table.database.empty())
        sql += " IN DATABASE " + asSQLIdentifier(table.database);
    else if (!table.tablespace.empty())
        sql += " IN " + asSQLIdentifier(table.tablespace);
    zyrpTrace(CN, "addCreateTableInfo", returnCode(0));
    return 0;
}

short ZYRPDbOrvan::createPartitioningKey(const ZYRPTableInfo& table, const ZYRPIndexInfo& key,
                                         ZYR_INDEX_OPTION option) const {
    const char* method = "createPartitioningKey";
    if (table.isPartitioned == 0) {
        zyrpTrace(CN, method, returnCode(-2));
        return zyrpRefuse(CN, "::createPartitioningKey.  Partitioning keys cannot be created on "
                              "non-partitioned tables.");
    }
    // internalCreateIndex works on a copy, so the caller's key stays unchanged; names is local and
    // its content is not passed on.
    ZYRPIndexInfo copy = key;
    std::vector<std::string> names;
    short rc = internalCreateIndex(table, copy, option, names);
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

short ZYRPDbOrvan::addCreateIndexInfo(const ZYRPTableInfo& table, const ZYRPIndexInfo& index,
                                      std::string& sql) const {
    const char* method = "addCreateIndexInfo";
    const std::string name = qualifiedName(index.schema, index.name);
    // Since zero quantities are refused here, PRIQTY and SECQTY can be written below without the
    // tests that createTableSpace has.
    short rc = validatePartitions(index.partitions, name);
    // The clauses are collected separately and appended to sql at the very end, so a failure
    // leaves the caller's statement as it was.
    std::string text;
    if (rc >= 0 && index.isPartitioningIndex != 0 && table.isPartitioned != 0) {
        std::vector<std::string> groups;
        rc = getZYRStorageGroups(groups, 0);
        if (rc >= 0 && groups.empty())
            rc = ZYRMsg::exception(-2, 1, 4805, name.c_str());
        // An empty partition list must stop here, otherwise the closing parenthesis would be added
        // without its opening CLUSTER part.
        if (rc >= 0 && index.partitions.empty())
            rc = ZYRMsg::exception(-2, 1, 4772, index.name.c_str(), table.schema.c_str(),
                                   table.name.c_str());
        std::vector<ZYRPColumnInfo> keyColumns;
        if (rc >= 0) {
            std::vector<ZYRPColumnInfo> all;
            rc = getColumnDefs(all, table.name, table.schema, 0);
            // The outer loop runs over the index columns, so the definitions end up in key order
            // rather than table order, which is the order the limit values follow. A key column
            // without a definition in the table is left out.
            for (const ZYRPIndexColumnInfo& k : index.columns)
                for (const ZYRPColumnInfo& c : all)
                    if (c.name == k.name)
                        keyColumns.push_back(c);
        }
        for (std::size_t i = 0; rc >= 0 && i < index.partitions.size(); ++i) {
            const ZYRPPartInfo& p = index.partitions[i];
            std::string limit;
            rc = checkedLimitKey(table, keyColumns, p, limit);
            if (rc < 0)
                break;
            // Index partitions take the groups in reverse. With three groups the indexes run 2, 1,
            // 0, 2, while the table space takes 0, 1, 2, 0, so the first partition and its index
            // part lie in different groups; the second pair shares group 1.
            const std::size_t g = groups.size() - 1 - (i % groups.size());
            text += i == 0 ? " CLUSTER ( PART " : ", PART ";
            text += num(p.partition) + " VALUES (" + limit + ") USING STOGROUP " +
                    asSQLIdentifier(groups[g]) + " PRIQTY " + num(p.primaryQuantity) + " SECQTY " +
                    num(p.secondaryQuantity);
        }
        if (rc >= 0)
            text += ")";
    } else if (rc >= 0) {
        const std::string prefix = prefixSetting();
        if (!prefix.empty()) {
            text += " USING STOGROUP " + asSQLIdentifier(prefix);
            // As for a plain table space, the quantities need a single entry numbered 0 and a
            // prefix that is set.
            if (index.partitions.size() == 1 && index.partitions[0].partition == 0)
                text += " PRIQTY " + num(index.partitions[0].primaryQuantity) + " SECQTY " +
                        num(index.partitions[0].secondaryQuantity);
        }
    }
    if (rc >= 0) {
        std::string pool;
        rc = bufferPoolClause(index.bufferPool, pool);
        if (rc >= 0) {
            text += pool;
            if (index.closeRule == 'Y')
                text += " CLOSE YES";
            else if (index.closeRule == 'N')
                text += " CLOSE NO";
            sql += text;
        }
    }
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

std::string ZYRPDbOrvan::alterTableStmt(const std::string& table,
                                        const std::vector<ZYRPIndexColumnInfo>& columns) const {
    // The table name is inserted as given, so the caller must pass it already qualified and in SQL
    // form, while the column names go through asSQLIdentifier. Columns A and B give the list (A,
    // B), in the order of the vector.
    std::string s = "ALTER TABLE " + table + " " + addPrimaryKeyString() + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            s += ", ";
        s += asSQLIdentifier(columns[i].name);
    }
    return s + ")";
}

std::string ZYRPDbOrvan::addPrimaryKeyString() const {
    return "PRIMARY KEY";
}
