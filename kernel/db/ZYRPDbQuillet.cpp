// The midrange manager: XCAT2 catalog texts, its type names, and columns
// selected as they are.
#include "kernel/db/ZYRPDbQuillet.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"

// Builds the SQL that reads tables, columns and indexes from the XCAT2 catalog, and maps type
// names to type codes and back through one table. The constructor sets capability fields on top of
// those from the Tessel base, and some of the text builders read them to choose a column or to
// refuse. Each builder hands back a statement together with the number of columns it selects, so
// the two must change together. Placement and key clauses for new tables come from the base
// unchanged.
const char* ZYRPDbQuillet::ClassName = "ZYRPDbQuillet";

// The position is the data-type code, so entries must not be moved. The FLOAT name stands at 8 and
// 9: both codes give that name, but a lookup by name stops at 8.
const char* const ZYRPDbQuillet::quilletDataTypes[ZYRP_SQL_DATA_TYPE_COUNT] = {
    pNULLSTR,  pNULLSTR, pCHARACTER, pNULLSTR,  pDATE,    pNULLSTR,   pDECIMAL,
    pNULLSTR,  pFLOAT,   pFLOAT,     pGRAPHIC,  pINTEGER, pLVARCHAR,  pLVARGRAPH,
    pNUMERIC,  pREAL,    pSMALLINT,  pNULLSTR,  pTIME,    pTIMESTAMP, pVARCHAR,
    pVARGRAPH, pLONGVAR, pLONGVARG,  pTIMESTMP, pVARG,    pCHAR};

namespace {
const char* CN = "ZYRPDbQuillet";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}
} // namespace

ZYRPDbQuillet::ZYRPDbQuillet(long henv, long hdbc) : ZYRPDbTessel(henv, hdbc) {
    zyrpTrace(CN, CN, "Constructing an Vantra for Quillet DBMS");
    // The base constructors have already run, so these values win over theirs. The bit-data pair
    // goes with sql4ColumnDefs, which selects CCSID in sixth place and a constant 0 where the base
    // selects CODEPAGE.
    ivAvoidRollbacks = 1;
    ivMaxColumnNameLen = 28;
    ivAvoidCommits = 1;
    ivCcsidBitData = 1;
    ivCodePageBitData = 0;
}

ZYRPDbQuillet::~ZYRPDbQuillet() {
    zyrpTrace(CN, "~ZYRPDbQuillet", "");
}

std::string ZYRPDbQuillet::asDebugInfo() const {
    return "ZYRPDbQuillet debug Info: \n" + ZYRPDbManager::asDebugInfo();
}

std::string ZYRPDbQuillet::asColumnExpression(ZYRVantraColumnDescr* column) const {
    // A missing name is passed on as empty text, because a std::string must not be built from a
    // null pointer. The column itself must not be null.
    return asSQLIdentifier(column->getName() != nullptr ? column->getName() : "");
}

std::string ZYRPDbQuillet::dataType(ZYRP_SQL_DATA_TYPE type) const {
    if (type < 0 || type >= ZYRP_SQL_DATA_TYPE_COUNT)
        return "";
    return quilletDataTypes[type];
}

ZYRP_SQL_DATA_TYPE ZYRPDbQuillet::sqlDataType(const std::string& typeName, long) const {
    for (int i = 0; i < ZYRP_SQL_DATA_TYPE_COUNT; ++i)
        if (typeName == quilletDataTypes[i])
            return static_cast<ZYRP_SQL_DATA_TYPE>(i);
    return ZYRP_NONE;
}

// Overriding the overload by name hides the base's overload by code in C++, so this one is
// declared again just to forward to it.
ZYRP_SQL_DATA_TYPE ZYRPDbQuillet::sqlDataType(long typeCode, long length) const {
    return ZYRPDbTessel::sqlDataType(typeCode, length);
}

std::string ZYRPDbQuillet::sqlSysSchema() const {
    return "XCAT2";
}

short ZYRPDbQuillet::sql4QueryTable(const ZYRPTableInfo& table, std::string& sql,
                                    long& columns) const {
    columns = 1;
    sql = "SELECT TYPE";
    // The table space wins over the node group, and with neither the caller gets TYPE alone and a
    // count of 1.
    if (ivSupportsTablespaces != 0) {
        sql += ", TBSPACE";
        ++columns;
    } else if (ivNodeGroups != 0) {
        sql += ", NGNAME";
        ++columns;
    }
    sql += " FROM " + sqlSysSchema() +
           ".SYSTABLES WHERE NAME = " + asSQLConstant(table.name, ZYRP_NONE) +
           " AND SYS_DNAME = " + asSQLConstant(table.schema, ZYRP_NONE) + " FOR FETCH ONLY";
    return 0;
}

short ZYRPDbQuillet::sql4ColumnNames(const std::string& schema, const std::string& table,
                                     std::string& sql, long& columns) const {
    columns = 2;
    sql = "SELECT NAME, COLNO FROM " + sqlSysSchema() +
          ".SYSCOLUMNS WHERE TBNAME = " + asSQLConstant(table, ZYRP_NONE) +
          " AND SYS_DNAME = " + asSQLConstant(schema, ZYRP_NONE) + " ORDER BY COLNO FOR FETCH ONLY";
    zyrpTrace(CN, "sql4ColumnNames", "SQL for column names:  " + sql);
    zyrpTrace(CN, "sql4ColumnNames", returnCode(0));
    return 0;
}

short ZYRPDbQuillet::sql4ColumnDefs(const std::string& schema, const std::string& table,
                                    const std::string& column, std::string& sql,
                                    long& columns) const {
    sql.clear();
    columns = 0;
    // The outputs are already cleared, so a refusal leaves no statement to run. The nine columns
    // below have no place for the schema or source of a distinct type.
    if (ivSupportsUdts != 0)
        return ZYRMsg::exception(-2, 1, 4799, "UDT support was not expected.");
    columns = 9;
    sql = " SELECT NAME, COLTYPE, LENGTH, SCALE, NULLS , CCSID, 0, 'X', COLNO FROM " +
          sqlSysSchema() + ".SYSCOLUMNS  WHERE SYS_DNAME = " + asSQLConstant(schema, ZYRP_NONE) +
          " AND TBNAME = " + asSQLConstant(table, ZYRP_NONE);
    if (!column.empty())
        sql += " AND NAME = " + asSQLConstant(column, ZYRP_NONE);
    sql += " ORDER BY COLNO FOR FETCH ONLY";
    zyrpTrace(CN, "sql4ColumnDefs", "SQL for table columns:  " + sql);
    return 0;
}

short ZYRPDbQuillet::sql4IndexNames(const std::string& schema, std::string& sql,
                                    long& columns) const {
    columns = 1;
    sql = "SELECT NAME FROM " + sqlSysSchema() +
          ".SYSINDEXES WHERE SYS_DNAME = " + asSQLConstant(schema, ZYRP_NONE) + " FOR FETCH ONLY";
    zyrpTrace(CN, "sql4IndexNames", "SQL for index names:  " + sql);
    zyrpTrace(CN, "sql4IndexNames", returnCode(0));
    return 0;
}

short ZYRPDbQuillet::sql4Indexes(const std::string& schema, const std::string& table,
                                 std::string& sql, long& columns) const {
    const std::string s = sqlSysSchema();
    columns = 7;
    // Unlike the base text, which gives one row per index, the join gives one row per key column:
    // an index on three columns comes back as three rows. The ORDER BY keeps those rows together
    // and in key order, so a reader can start a new index when the schema or name changes.
    sql = "SELECT I.NAME, I.SYS_IDNAME, I.COLCOUNT, I.UNIQUERULE, K.COLNAME, K.COLSEQ, K.ORDERING "
          "FROM " +
          s + ".SYSINDEXES I, " + s +
          ".SYSKEYS K WHERE I.SYS_DNAME = " + asSQLConstant(schema, ZYRP_NONE) +
          " AND  I.TBNAME    = " + asSQLConstant(table, ZYRP_NONE) +
          " AND  I.SYS_IDNAME   = K.SYS_IDNAME AND  I.NAME      = K.IXNAME ORDER BY "
          "I.SYS_IDNAME, I.NAME, K.COLSEQ FOR FETCH ONLY";
    zyrpTrace(CN, "sql4Indexes", "SQL for table indexes:  " + sql);
    return 0;
}
