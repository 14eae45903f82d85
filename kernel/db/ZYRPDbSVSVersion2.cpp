// Release 2 of the serial Tessel server: type names, large-object values,
// the column query with distinct types, and ADD PRIMARY KEY.
#include "kernel/db/ZYRPDbSVSVersion2.h"

#include "kernel/base/ZYRMsg.h"

// Extends the serial Tessel base with distinct types, large objects and table spaces. The
// constructor switches the capabilities on, and both the overrides here and the inherited builders
// act on those fields. Type names go through a table of this release by way of the base's lookup
// helpers, while type codes use the mapping shared by the whole line.
const char* ZYRPDbSVSVersion2::ClassName = "ZYRPDbSVSVersion2";

// Indexed by data-type code like v1DataTypes. Here 8 and 9 carry different names, so FLOAT is
// found at 9, where the older table finds it at 8.
const char* const ZYRPDbSVSVersion2::v2DataTypes[ZYRP_SQL_DATA_TYPE_COUNT] = {
    ZYRPDbManager::pNULLSTR,  ZYRPDbManager::pBLOB,      ZYRPDbManager::pCHARACTER,
    ZYRPDbManager::pCLOB,     ZYRPDbManager::pDATE,      ZYRPDbManager::pDBCLOB,
    ZYRPDbManager::pDECIMAL,  ZYRPDbManager::pDISTINCT,  ZYRPDbManager::pDOUBLE,
    ZYRPDbManager::pFLOAT,    ZYRPDbManager::pGRAPHIC,   ZYRPDbManager::pINTEGER,
    ZYRPDbManager::pLVARCHAR, ZYRPDbManager::pLVARGRAPH, ZYRPDbManager::pNUMERIC,
    ZYRPDbManager::pNULLSTR,  ZYRPDbManager::pSMALLINT,  ZYRPDbManager::pNULLSTR,
    ZYRPDbManager::pTIME,     ZYRPDbManager::pTIMESTAMP, ZYRPDbManager::pVARCHAR,
    ZYRPDbManager::pVARGRAPH, ZYRPDbManager::pNULLSTR,   ZYRPDbManager::pNULLSTR,
    ZYRPDbManager::pNULLSTR,  ZYRPDbManager::pNULLSTR,   ZYRPDbManager::pNULLSTR};

ZYRPDbSVSVersion2::ZYRPDbSVSVersion2(long henv, long hdbc) : ZYRPDbSerialTessel(henv, hdbc) {
    zyrpTrace(ClassName, ClassName, "Constructing a Version 2 Tessel Server DB object.");
    // This must stay paired with the sql4ColumnDefs override: the base version refuses when the
    // field is set, and the one here refuses when it is not.
    ivSupportsUdts = 1;
    ivEscapeChar = '\0';
    ivSupportsEscapeChars = 1;
    // This also steers inherited code: sql4QueryTable then selects TBSPACE, and addCreateTableInfo
    // prefers a table space to a node group.
    ivSupportsTablespaces = 1;
    ivSupportsRANDFunction = 1;
    ivSupportsLUCASEFunction = 1;
    ivSupportsUnifed = 1;
}

ZYRPDbSVSVersion2::~ZYRPDbSVSVersion2() {
    zyrpTrace(ClassName, "~ZYRPDbSVSVersion2", "");
}

std::string ZYRPDbSVSVersion2::asCompatibleValue(const std::string& value,
                                                 ZYRP_SQL_DATA_TYPE type) const {
    // BLOB and DBCLOB values are wrapped in a conversion call around the constant, while a CLOB
    // value goes in as the plain constant. Other types keep the manager's form.
    switch (type) {
    case ZYRP_BLOB:
        return "BLOB(" + asSQLConstant(value, ZYRP_NONE) + ")";
    case ZYRP_CLOB:
        return asSQLConstant(value, ZYRP_NONE);
    case ZYRP_DBCLOB:
        return "DBCLOB(" + asSQLConstant(value, ZYRP_NONE) + ")";
    default:
        return ZYRPDbManager::asCompatibleValue(value, type);
    }
}

std::string ZYRPDbSVSVersion2::asDebugInfo() const {
    return "ZYRPDbSVSVersion2 debug Info: \n" + ZYRPDbManager::asDebugInfo();
}

std::string ZYRPDbSVSVersion2::dataType(ZYRP_SQL_DATA_TYPE type) const {
    return typeNameOf(v2DataTypes, type);
}

ZYRP_SQL_DATA_TYPE ZYRPDbSVSVersion2::sqlDataType(const std::string& typeName, long) const {
    // The fallback differs from the base, which answers ZYRP_NONE: a misspelt or unlisted name is
    // therefore reported as distinct and not as unknown.
    return typeOfName(v2DataTypes, typeName, ZYRP_DISTINCT);
}

ZYRP_SQL_DATA_TYPE ZYRPDbSVSVersion2::sqlDataType(long typeCode, long) const {
    return lineTypeFromCode(typeCode);
}

short ZYRPDbSVSVersion2::sql4ColumnDefs(const std::string& schema, const std::string& table,
                                        const std::string& column, std::string& sql,
                                        long& columns) const {
    columns = 0;
    sql.clear();
    if (ivSupportsUdts == 0)
        return ZYRMsg::exception(-2, 1, 4799, "UDT support was expected.");
    const std::string s = asSQLConstant(schema, ZYRP_NONE);
    const std::string t = asSQLConstant(table, ZYRP_NONE);
    const std::string c =
        column.empty() ? "" : " AND C.COLNAME = " + asSQLConstant(column, ZYRP_NONE);
    columns = 12;
    // The first half takes built-in types with the column's own length and scale; the second takes
    // distinct types with the length, scale and source name from the type. A column of type MONEY
    // made from DECIMAL(9,2) yields TYPENAME MONEY, 9, 2, and DECIMAL in eleventh place. Both
    // halves need the same twelve columns in the same order and the same filters, and the single
    // ORDER BY sorts the joined result.
    sql = " SELECT C.COLNAME, C.TYPENAME, C.LENGTH, C.SCALE, C.NULLS, 0, C.CODEPAGE, 'X', "
          "C.COLNO, C.TYPESCHEMA, T.TYPENAME, T.METATYPE FROM SYSCAT.COLUMNS C, SYSCAT.DATATYPES "
          "T WHERE T.METATYPE = 'S' AND C.TYPESCHEMA = T.TYPESCHEMA AND C.TYPENAME = T.TYPENAME "
          "AND C.TABSCHEMA = " +
          s + " AND C.TABNAME = " + t + c +
          " UNION SELECT C.COLNAME, C.TYPENAME, T.LENGTH, T.SCALE, C.NULLS, 0, C.CODEPAGE, 'X', "
          "C.COLNO, C.TYPESCHEMA, T.SOURCENAME, T.METATYPE FROM SYSCAT.COLUMNS C, "
          "SYSCAT.DATATYPES T WHERE T.METATYPE = 'T' AND C.TYPESCHEMA = T.TYPESCHEMA AND "
          "C.TYPENAME = T.TYPENAME AND C.TABSCHEMA = " +
          s + " AND C.TABNAME = " + t + c + " ORDER BY COLNO FOR FETCH ONLY";
    zyrpTrace(ClassName, "sql4ColumnDefs", "SQL for table columns:  " + sql);
    return 0;
}

// alterTableStmt puts this between the table and the column list, giving ALTER TABLE T ADD PRIMARY
// KEY (A, B).
std::string ZYRPDbSVSVersion2::addPrimaryKeyString() const {
    return "ADD PRIMARY KEY";
}
