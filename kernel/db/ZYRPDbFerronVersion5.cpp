// Release 5 of the Ferron server: its type names, catalog texts over SYSCAT
// and the table facts that come from the partitioning key.
#include "kernel/db/ZYRPDbFerronVersion5.h"

const char* ZYRPDbFerronVersion5::ClassName = "ZYRPDbFerronVersion5";

const char* const ZYRPDbFerronVersion5::v5DataTypes[ZYRP_SQL_DATA_TYPE_COUNT] = {
    ZYRPDbManager::pNULLSTR,  ZYRPDbManager::pBLOB,      ZYRPDbManager::pCHARACTER,
    ZYRPDbManager::pCLOB,     ZYRPDbManager::pDATE,      ZYRPDbManager::pDBCLOB,
    ZYRPDbManager::pDECIMAL,  ZYRPDbManager::pDISTINCT,  ZYRPDbManager::pDOUBLE,
    ZYRPDbManager::pFLOAT,    ZYRPDbManager::pGRAPHIC,   ZYRPDbManager::pINTEGER,
    ZYRPDbManager::pLVARCHAR, ZYRPDbManager::pLVARGRAPH, ZYRPDbManager::pNUMERIC,
    ZYRPDbManager::pREAL,     ZYRPDbManager::pSMALLINT,  ZYRPDbManager::pNULLSTR,
    ZYRPDbManager::pTIME,     ZYRPDbManager::pTIMESTAMP, ZYRPDbManager::pVARCHAR,
    ZYRPDbManager::pVARGRAPH, ZYRPDbManager::pNULLSTR,   ZYRPDbManager::pNULLSTR,
    ZYRPDbManager::pNULLSTR,  ZYRPDbManager::pNULLSTR,   ZYRPDbManager::pNULLSTR};

namespace {
const char* CN = "ZYRPDbFerronVersion5";
}

ZYRPDbFerronVersion5::ZYRPDbFerronVersion5(long henv, long hdbc) : ZYRPDbSVSVersion2(henv, hdbc) {
    zyrpTrace(CN, CN, "Constructing an (UVX,SUN,NT) Version 5 Ferron server object.");
    ivIsParallelDb = 1;
    ivSupportsPartitioning = 1;
    ivDefaultPartitioning = 1;
    ivNodeGroups = 1;
    ivSupportsNLI = 1;
    ivSupportsUnifed = 0;
}

ZYRPDbFerronVersion5::~ZYRPDbFerronVersion5() {
    zyrpTrace(CN, "~ZYRPDbFerronVersion5", "");
}

std::string ZYRPDbFerronVersion5::asDebugInfo() const {
    return "ZYRPDbFerronVersion5 debug Info: \n" + ZYRPDbManager::asDebugInfo();
}

std::string ZYRPDbFerronVersion5::dataType(ZYRP_SQL_DATA_TYPE type) const {
    return typeNameOf(v5DataTypes, type);
}

ZYRP_SQL_DATA_TYPE ZYRPDbFerronVersion5::sqlDataType(const std::string& typeName, long) const {
    return typeOfName(v5DataTypes, typeName, ZYRP_DISTINCT);
}

ZYRP_SQL_DATA_TYPE ZYRPDbFerronVersion5::sqlDataType(long typeCode, long length) const {
    ZYRP_SQL_DATA_TYPE t = lineTypeFromCode(typeCode);
    return t == ZYRP_FLOAT && length == 4 ? ZYRP_REAL : t;
}

std::string ZYRPDbFerronVersion5::sqlSysSchema() const {
    return "SYSCAT";
}

short ZYRPDbFerronVersion5::sql4QueryTable(const ZYRPTableInfo& table, std::string& sql,
                                           long& columns) const {
    const std::string s = sqlSysSchema();
    const std::string n = asSQLConstant(table.name, ZYRP_NONE);
    const std::string c = asSQLConstant(table.schema, ZYRP_NONE);
    columns = 3;
    sql = "SELECT T.TYPE, T.TBSPACE, S.NGNAME FROM " + s + ".TABLES T, " + s +
          ".TABLESPACES S WHERE T.TABNAME = " + n + " AND T.TABSCHEMA = " + c +
          " AND T.TBSPACE = S.TBSPACE AND T.TYPE = 'T' UNION SELECT T.TYPE, '', '' FROM " + s +
          ".TABLES T WHERE T.TABNAME = " + n + " AND T.TABSCHEMA = " + c +
          " AND T.TYPE <> 'T' FOR FETCH ONLY";
    return 0;
}

short ZYRPDbFerronVersion5::moreTableInfo(ZYRPTableInfo& table) const {
    std::string sql;
    long columns = 0;
    short rc = sql4PartitioningKey(table.schema, table.name, sql, columns);
    ZYRPIndexInfo key;
    if (rc >= 0)
        rc = getPartitioningKeyUsingQuery(key, 0, sql, columns);
    if (rc == 0) {
        table.isPartitioned = 1;
        ZYRPTableSpaceInfo tableSpace;
        short status = 0;
        int found = queryTableSpace(status, tableSpace, table.tablespace, "", 0);
        if (status >= 0 && found == 1)
            table.numberOfPartitions = tableSpace.numberOfPartitions;
        return status;
    }
    table.numberOfPartitions = 1;
    return rc == 1 ? 0 : rc;
}

short ZYRPDbFerronVersion5::sql4ColumnNames(const std::string& schema, const std::string& table,
                                            std::string& sql, long& columns) const {
    columns = 2;
    sql = "SELECT COLNAME, COLNO FROM " + sqlSysSchema() +
          ".COLUMNS WHERE TABNAME = " + asSQLConstant(table, ZYRP_NONE) +
          " AND TABSCHEMA = " + asSQLConstant(schema, ZYRP_NONE) + " ORDER BY COLNO FOR FETCH ONLY";
    zyrpTrace(CN, "sql4ColumnNames", "SQL for column names:  " + sql);
    return 0;
}

short ZYRPDbFerronVersion5::sql4IndexNames(const std::string& schema, std::string& sql,
                                           long& columns) const {
    columns = 1;
    sql = "SELECT INDNAME FROM " + sqlSysSchema() +
          ".INDEXES WHERE TABSCHEMA = " + asSQLConstant(schema, ZYRP_NONE) + " FOR FETCH ONLY";
    zyrpTrace(CN, "sql4IndexNames", "SQL for index names:  " + sql);
    return 0;
}

short ZYRPDbFerronVersion5::sql4Indexes(const std::string& schema, const std::string& table,
                                        std::string& sql, long& columns) const {
    columns = 5;
    sql = "SELECT INDNAME, INDSCHEMA, COLCOUNT, UNIQUERULE, COLNAMES FROM " + sqlSysSchema() +
          ".INDEXES WHERE TABNAME = " + asSQLConstant(table, ZYRP_NONE) +
          " AND TABSCHEMA = " + asSQLConstant(schema, ZYRP_NONE);
    zyrpTrace(CN, "sql4Indexes", "SQL for table indexes:  " + sql);
    return 0;
}

short ZYRPDbFerronVersion5::sql4QueryTableSpace(const ZYRPTableSpaceInfo& tableSpace,
                                                std::string& sql, long& columns) const {
    const std::string s = sqlSysSchema();
    const std::string n = asSQLConstant(tableSpace.name, ZYRP_NONE);
    columns = 1;
    sql = "SELECT (SELECT COUNT(*) FROM " + s + ".TABLESPACES S, " + s +
          ".NODEGROUPDEF N WHERE S.TBSPACE = " + n + " AND S.NGNAME = N.NGNAME ) FROM " + s +
          ".TABLESPACES S2 WHERE S2.TBSPACE = " + n;
    zyrpTrace(CN, "sql4QueryTableSpace", "SQL for table space query:  " + sql);
    return 0;
}

short ZYRPDbFerronVersion5::sql4NGName(const ZYRPTableInfo& table, std::string& sql,
                                       long& columns) const {
    const std::string s = sqlSysSchema();
    columns = 1;
    sql = "SELECT NGNAME FROM " + s + ".TABLESPACES S, " + s +
          ".TABLES T WHERE T.TABNAME=" + asSQLConstant(table.name, ZYRP_NONE) +
          " AND T.TABSCHEMA=" + asSQLConstant(table.schema, ZYRP_NONE) +
          " AND T.TBSPACE=S.TBSPACE FOR FETCH ONLY";
    zyrpTrace(CN, "sql4NGName", "SQL for node group name:  " + sql);
    return 0;
}

short ZYRPDbFerronVersion5::sql4Nodes(const std::string& nodeGroup, std::string& sql,
                                      long& columns) const {
    columns = 1;
    sql = "SELECT NODENUM FROM " + sqlSysSchema() +
          ".NODEGROUPDEF WHERE NGNAME=" + asSQLConstant(nodeGroup, ZYRP_NONE) +
          " AND IN_USE='Y' ORDER BY NODENUM FOR FETCH ONLY";
    zyrpTrace(CN, "sql4Nodes", "SQL for node names:  " + sql);
    return 0;
}

short ZYRPDbFerronVersion5::sql4PartitioningKey(const std::string& schema, const std::string& table,
                                                std::string& sql, long& columns) const {
    columns = 2;
    sql = "SELECT COLNAME, PARTKEYSEQ FROM " + sqlSysSchema() +
          ".COLUMNS WHERE TABNAME=" + asSQLConstant(table, ZYRP_NONE) +
          " AND TABSCHEMA=" + asSQLConstant(schema, ZYRP_NONE) +
          " AND PARTKEYSEQ <> 0 AND PARTKEYSEQ IS NOT NULL ORDER BY PARTKEYSEQ FOR FETCH ONLY";
    zyrpTrace(CN, "sql4PartitioningKey", "SQL for partitioning key info:  " + sql);
    return 0;
}
