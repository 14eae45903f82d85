// Release 5.2 of the Ferron server: its type names, the 8-column index query
// and the index clauses of CREATE INDEX.
#include "kernel/db/ZYRPDbFerronVersion52.h"

#include "kernel/base/ZYRSqlText.h"

// Adapts the release 5 manager to release 5.2 by bringing its own type table and overriding the
// operations whose SQL differs. The constructor runs after the one of release 5 and overwrites
// capability flags that callers read through the base's accessors. Type lookups by name go through
// one table in both directions. For indexes, sql4Indexes builds the catalog query, while
// addCreateIndexInfo extends a CREATE INDEX statement with clauses from a static helper that
// release 6 calls as well.
const char* ZYRPDbFerronVersion52::ClassName = "ZYRPDbFerronVersion52";

// The position in this list stands for the type, so the order must follow ZYRP_SQL_DATA_TYPE. A
// list that is too short still compiles and leaves null pointers at its end.
const char* const ZYRPDbFerronVersion52::v52DataTypes[ZYRP_SQL_DATA_TYPE_COUNT] = {
    ZYRPDbManager::pNULLSTR,  ZYRPDbManager::pBLOB,      ZYRPDbManager::pCHARACTER,
    ZYRPDbManager::pCLOB,     ZYRPDbManager::pDATE,      ZYRPDbManager::pDBCLOB,
    ZYRPDbManager::pDECIMAL,  ZYRPDbManager::pDISTINCT,  ZYRPDbManager::pDOUBLE,
    ZYRPDbManager::pFLOAT,    ZYRPDbManager::pGRAPHIC,   ZYRPDbManager::pINTEGER,
    ZYRPDbManager::pLVARCHAR, ZYRPDbManager::pLVARGRAPH, ZYRPDbManager::pNUMERIC,
    ZYRPDbManager::pREAL,     ZYRPDbManager::pSMALLINT,  ZYRPDbManager::pBIGINT,
    ZYRPDbManager::pTIME,     ZYRPDbManager::pTIMESTAMP, ZYRPDbManager::pVARCHAR,
    ZYRPDbManager::pVARGRAPH, ZYRPDbManager::pNULLSTR,   ZYRPDbManager::pNULLSTR,
    ZYRPDbManager::pNULLSTR,  ZYRPDbManager::pNULLSTR,   ZYRPDbManager::pNULLSTR};

namespace {
const char* CN = "ZYRPDbFerronVersion52";
}

ZYRPDbFerronVersion52::ZYRPDbFerronVersion52(long henv, long hdbc)
    : ZYRPDbFerronVersion5(henv, hdbc) {
    zyrpTrace(CN, CN, "Constructing an (UVX,SUN,NT) Version 5.2 Ferron server object.");
    ivSupportsActivateNLI = 1;
    ivSupportsUnifed = 0;
    ivSupportsClusteredIndex = 1;
}

ZYRPDbFerronVersion52::~ZYRPDbFerronVersion52() {
    zyrpTrace(CN, "~ZYRPDbFerronVersion52", "");
}

std::string ZYRPDbFerronVersion52::asDebugInfo() const {
    return "ZYRPDbFerronVersion52 debug Info: \n" + ZYRPDbManager::asDebugInfo();
}

// Static tables are not virtual: without this override and the one by name below, lookups would
// stay with the table of release 5.
std::string ZYRPDbFerronVersion52::dataType(ZYRP_SQL_DATA_TYPE type) const {
    return typeNameOf(v52DataTypes, type);
}

ZYRP_SQL_DATA_TYPE ZYRPDbFerronVersion52::sqlDataType(const std::string& typeName, long) const {
    return typeOfName(v52DataTypes, typeName, ZYRP_DISTINCT);
}

// Declaring the overload by name hides the inherited one by code, so this forwarder keeps both
// callable on an object of this class.
ZYRP_SQL_DATA_TYPE ZYRPDbFerronVersion52::sqlDataType(long typeCode, long length) const {
    return ZYRPDbFerronVersion5::sqlDataType(typeCode, length);
}

short ZYRPDbFerronVersion52::sql4Indexes(const std::string& schema, const std::string& table,
                                         std::string& sql, long& columns) const {
    // Must equal the number of items in the select list below; change both together.
    columns = 8;
    sql = "SELECT INDNAME, INDSCHEMA, COLCOUNT, UNIQUERULE, COLNAMES, UNIQUE_COLCOUNT, "
          "INDEXTYPE, PCTFREE FROM " +
          sqlSysSchema() + ".INDEXES WHERE TABSCHEMA = " + asSQLConstant(schema, ZYRP_NONE) +
          " AND  TABNAME  = " + asSQLConstant(table, ZYRP_NONE) + "FOR FETCH ONLY";
    zyrpTrace(CN, "sql4Indexes", "SQL for table indexes:  " + sql);
    zyrpTrace(CN, "sql4Indexes", "Return code = 0");
    return 0;
}

// Key columns A and columns B and C of order "INC", with type "CLUS" and pctFree 10, give INCLUDE
// with B and C, then CLUSTER, then PCTFREE 10. An index with none of these yields an empty string.
std::string ZYRPDbFerronVersion52::indexClauses52(const ZYRPIndexInfo& index) {
    std::string s;
    bool first = true;
    for (const ZYRPIndexColumnInfo& c : index.columns) {
        if (c.order != "INC")
            continue;
        s += (first ? " INCLUDE ( " : ", ") + asSQLIdentifier(c.name);
        first = false;
    }
    // first is still true when no included column was found, and then there is no parenthesis to
    // close.
    if (!first)
        s += " )";
    if (index.indexType == "CLUS")
        s += " CLUSTER ";
    // Zero is a real setting and is written; a negative value leaves the clause out.
    if (index.pctFree >= 0)
        s += " PCTFREE " + std::to_string(index.pctFree);
    return s;
}

short ZYRPDbFerronVersion52::addCreateIndexInfo(const ZYRPTableInfo&, const ZYRPIndexInfo& index,
                                                std::string& sql) const {
    sql += indexClauses52(index);
    zyrpTrace(CN, "addCreateIndexInfo", "Return code = 0");
    return 0;
}
