// Values, data types and column expressions of the manager base: SQL
// constants, values comparable with a column, the CLI type-code mapping, the
// select expression of a kernel input column, and the refusal of the task
// condition.
#include "kernel/base/ZYRSqlText.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/db/ZYRPDbManager.h"

namespace {
const char* CN = "ZYRPDbManager";

// Decides which types may be written without quotes. A type missing here gets a quoted literal
// even for a numeric value.
bool isNumericType(ZYRP_SQL_DATA_TYPE type) {
    switch (type) {
    case ZYRP_DECIMAL:
    case ZYRP_DOUBLE:
    case ZYRP_FLOAT:
    case ZYRP_INTEGER:
    case ZYRP_NUMERIC:
    case ZYRP_REAL:
    case ZYRP_SMALLINT:
    case ZYRP_BIGINT:
        return true;
    default:
        return false;
    }
}

// Doubling each inner quote keeps the value a single literal: O'Neil becomes 'O''Neil'.
std::string quoted(const std::string& v) {
    std::string out = "'";
    for (char c : v) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

bool isNumericKind(ZYR_FieldType t) {
    return t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC;
}
} // namespace

// Binary types share the codes of the character types and are told apart by bitData alone, so
// SQL_VARBINARY gives ZYRP_VARCHAR with bitData 1. Some codes are merged: NUMERIC becomes DECIMAL,
// and FLOAT becomes DOUBLE. An unknown code gives ZYRP_NONE.
ZYRP_SQL_DATA_TYPE ZYRPDbManager::sqlDataTypeFromColDescr(short typeCode, int& bitData) const {
    // Cleared first, so a value left from an earlier column does not survive.
    bitData = 0;
    switch (typeCode) {
    case SQL_CHAR:
        return ZYRP_CHARACTER;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return ZYRP_DECIMAL;
    case SQL_INTEGER:
        return ZYRP_INTEGER;
    case SQL_SMALLINT:
        return ZYRP_SMALLINT;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return ZYRP_DOUBLE;
    case SQL_REAL:
        return ZYRP_REAL;
    case SQL_DATE:
        return ZYRP_DATE;
    case SQL_TIME:
        return ZYRP_TIME;
    case SQL_TIMESTAMP:
        return ZYRP_TIMESTAMP;
    case SQL_VARCHAR:
        return ZYRP_VARCHAR;
    case SQL_LONGVARCHAR:
        return ZYRP_LONG_VARCHAR;
    case SQL_BINARY:
        bitData = 1;
        return ZYRP_CHARACTER;
    case SQL_VARBINARY:
        bitData = 1;
        return ZYRP_VARCHAR;
    case SQL_LONGVARBINARY:
        bitData = 1;
        return ZYRP_LONG_VARCHAR;
    case SQL_BIGINT:
        return ZYRP_BIGINT;
    case SQL_GRAPHIC:
        return ZYRP_GRAPHIC;
    case SQL_VARGRAPHIC:
        return ZYRP_VARGRAPHIC;
    case SQL_LONGVARGRAPHIC:
        return ZYRP_LONG_VARGRAPHIC;
    case SQL_BLOB:
        return ZYRP_BLOB;
    case SQL_CLOB:
        return ZYRP_CLOB;
    case SQL_DBCLOB:
        return ZYRP_DBCLOB;
    default:
        return ZYRP_NONE;
    }
}

ZYRP_SQL_DATA_TYPE ZYRPDbManager::sqlDataTypeFromColDescr(short typeCode) const {
    int bitData = 0;
    return sqlDataTypeFromColDescr(typeCode, bitData);
}

// Strips trailing blanks but keeps leading ones: " 12 " as an integer gives " 12" without quotes,
// while "1 OR 1=1" is no number and gives '1 OR 1=1' in quotes.
std::string ZYRPDbManager::asSQLConstant(const std::string& value, ZYRP_SQL_DATA_TYPE type) const {
    std::string v = zyrStripTrailing(value);
    // A numeric code is written bare only when the value is a number, so a
    // value cannot add SQL of its own to the statement.
    if (isNumericType(type))
        return zyrIsSQLNumber(v) ? v : quoted(v);
    // Graphic types need the G prefix. ZYRP_DBCLOB is not among them and gets a plain literal.
    if (type == ZYRP_GRAPHIC || type == ZYRP_LONG_VARGRAPHIC || type == ZYRP_VARGRAPHIC)
        return "G" + quoted(v);
    return quoted(v);
}

// Wraps dates, times and timestamps in the SQL function of their type, so that the comparison is
// made in that type and not as text.
std::string ZYRPDbManager::asCompatibleValue(const std::string& value,
                                             ZYRP_SQL_DATA_TYPE type) const {
    switch (type) {
    case ZYRP_CHARACTER:
    case ZYRP_GRAPHIC:
    case ZYRP_LONG_VARCHAR:
    case ZYRP_LONG_VARGRAPHIC:
    case ZYRP_VARCHAR:
    case ZYRP_VARGRAPHIC:
        return asSQLConstant(value, type);
    case ZYRP_DATE:
        return "DATE(" + asSQLConstant(value, type) + ")";
    case ZYRP_TIME:
        return "TIME(" + asSQLConstant(value, type) + ")";
    case ZYRP_TIMESTAMP:
        return "TIMESTAMP(" + asSQLConstant(value, type) + ")";
    default:
        // Passed through only as a number of a numeric code; anything else
        // becomes a character literal.
        if (isNumericType(type) && zyrIsSQLNumber(zyrStripTrailing(value)))
            return value;
        return quoted(zyrStripTrailing(value));
    }
}

// A date or time used as a number is turned into days or seconds in the select itself. The same
// column used as a category is selected as it is. The descriptor must not be null.
std::string ZYRPDbManager::asColumnExpression(ZYRVantraColumnDescr* column) const {
    ZYRP_SQL_DATA_TYPE t = sqlDataTypeFromColDescr(column->getSQLType());
    // A null name is replaced by an empty text, since a std::string cannot be built from a null
    // pointer.
    std::string n = asSQLIdentifier(column->getName() != nullptr ? column->getName() : "");
    if ((t == ZYRP_DATE || t == ZYRP_TIMESTAMP) && isNumericKind(column->getFieldType()))
        return "DAYS (" + n + ")";
    if (t == ZYRP_TIME && isNumericKind(column->getFieldType()))
        return "MIDNIGHT_SECONDS (" + n + ")";
    return n;
}

char ZYRPDbManager::getEscapeChar() const {
    return ivEscapeChar;
}

// Base answer for managers without parallel processing. The clause passed in is left unchanged, so
// a caller has to check the return code before using it.
short ZYRPDbManager::getParallelWhereClause(const ZYRPTableInfo&, const std::string&,
                                            const std::string&, long, long, std::string&) const {
    zyrpTrace(CN, "getParallelWhereClause", "Return code = -2");
    return zyrpRefuse(
        CN, "::getParallelWhereClause.  Parallel processing is not supported by this Db Manager.");
}
