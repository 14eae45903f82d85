// The column description of a Vantra table: construction and release of
// its texts.
#include "kernel/db/ZYRVantraColumnDescr.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/base/ZYRStringUtil.h"

#include <sql.h>
#include <sqlext.h>

// Each text is duplicated with zyrNewStr, so the caller keeps its own strings and the object owns
// the four copies. The CLI types, width and field type are taken as given, without checking them
// against the type name.
ZYRVantraColumnDescr::ZYRVantraColumnDescr(const char* name, const char* typeName,
                                           const char* distinctType, const char* distinctTypeSchema,
                                           char nullable, short length, short scale,
                                           ZYR_FieldType fieldType, short width, short cType,
                                           short sqlType)
    : ivName(zyrNewStr(name)), ivTypeName(zyrNewStr(typeName)),
      ivDistinctType(zyrNewStr(distinctType)), ivDistinctTypeSchema(zyrNewStr(distinctTypeSchema)),
      ivNullable(nullable), ivLength(length), ivScale(scale), ivFieldType(fieldType),
      ivWidth(width), ivCType(cType), ivSQLType(sqlType) {}

// Passes the catalog facts on with zeroed transfer data. Until setFieldType succeeds, width and
// CLI types stay 0, so the column is not ready to be bound.
ZYRVantraColumnDescr::ZYRVantraColumnDescr(const char* name, const char* typeName,
                                           const char* distinctType, const char* distinctTypeSchema,
                                           char nullable, short length, short scale)
    : ZYRVantraColumnDescr(name, typeName, distinctType, distinctTypeSchema, nullable, length,
                           scale, ZYR_FT_NONE, 0, 0, 0) {}

// A text that was null is still null here, which delete[] accepts. Copying is deleted in the
// class, so no second object frees the same texts.
ZYRVantraColumnDescr::~ZYRVantraColumnDescr() {
    delete[] ivName;
    delete[] ivTypeName;
    delete[] ivDistinctType;
    delete[] ivDistinctTypeSchema;
}

namespace {

// The form in which a value arrives in the row buffer: text, or a C double.
enum ZYRTransferKind { ZYR_KIND_STRING, ZYR_KIND_REAL };

// One way to carry a database type into a field. The default row serves a request without a field
// type; an explicit request is matched by kind instead, whichever letter the row has.
struct ZYRTransferRow {
    const char* typeName;
    char row; // 'D' default, 'X' alternative
    short sqlType;
    short cType;
    ZYRTransferKind kind;
    // CHAR of length 10 gets 10 + 1 = 11 bytes, with room for the ending zero; DECIMAL of length 5
    // read as text gets 5 + 3 = 8.
    short width; // with addLength, the column's length plus this
    bool addLength;
};

// In this order; the first row of a type name and kind wins.
const ZYRTransferRow transferRows[] = {
    {"CHAR", 'D', SQL_CHAR, SQL_C_CHAR, ZYR_KIND_STRING, 1, true},
    {"CHAR", 'X', SQL_CHAR, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"DOUBLE", 'D', SQL_DOUBLE, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"DOUBLE", 'X', SQL_DOUBLE, SQL_C_CHAR, ZYR_KIND_STRING, 23, false},
    {"FLOAT", 'D', SQL_FLOAT, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"FLOAT", 'X', SQL_FLOAT, SQL_C_CHAR, ZYR_KIND_STRING, 22, false},
    {"REAL", 'D', SQL_REAL, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"REAL", 'X', SQL_REAL, SQL_C_CHAR, ZYR_KIND_STRING, 22, false},
    {"INTEGER", 'D', SQL_INTEGER, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"INTEGER", 'X', SQL_INTEGER, SQL_C_CHAR, ZYR_KIND_STRING, 12, false},
    {"BIGINT", 'D', SQL_BIGINT, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"BIGINT", 'X', SQL_BIGINT, SQL_C_CHAR, ZYR_KIND_STRING, 21, false},
    {"SMALLINT", 'D', SQL_SMALLINT, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"SMALLINT", 'X', SQL_SMALLINT, SQL_C_CHAR, ZYR_KIND_STRING, 7, false},
    {"DECIMAL", 'X', SQL_DECIMAL, SQL_C_CHAR, ZYR_KIND_STRING, 3, true},
    {"DECIMAL", 'D', SQL_DECIMAL, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"VARCHAR", 'D', SQL_VARCHAR, SQL_C_CHAR, ZYR_KIND_STRING, 1, true},
    {"VARCHAR", 'X', SQL_VARCHAR, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"LONGVAR", 'D', SQL_LONGVARCHAR, SQL_C_CHAR, ZYR_KIND_STRING, 1, true},
    {"LONGVAR", 'X', SQL_LONGVARCHAR, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"DATE", 'D', SQL_DATE, SQL_C_CHAR, ZYR_KIND_STRING, 11, false},
    {"DATE", 'X', SQL_DATE, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"TIME", 'D', SQL_TIME, SQL_C_CHAR, ZYR_KIND_STRING, 9, false},
    {"TIME", 'X', SQL_TIME, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
    {"TIMESTMP", 'D', SQL_TIMESTAMP, SQL_C_CHAR, ZYR_KIND_STRING, 27, false},
    {"TIMESTMP", 'X', SQL_TIMESTAMP, SQL_C_DOUBLE, ZYR_KIND_REAL, 23, false},
};

// The row cursor makes the same test to decide whether a slot holds a double, so both lists of
// field types must stay alike.
bool isNumericType(ZYR_FieldType t) {
    return t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC;
}

} // namespace

// Searches transferRows by type name and takes over the first fitting row. INTEGER with
// ZYR_FT_NONE becomes ZYR_FT_NUMERIC, fetched as a double with width 23; INTEGER asked as
// ZYR_FT_CATEGORICAL is fetched as text with width 12. The members change only on success, so a
// refused request leaves the earlier choice in place.
int ZYRVantraColumnDescr::setFieldType(ZYR_FieldType type) {
    const std::string typeName = ivTypeName != nullptr ? ivTypeName : "";
    const bool byDefault = type == ZYR_FT_NONE;
    const bool known =
        byDefault || type == ZYR_FT_CATEGORICAL || type == ZYR_FT_BINARY || isNumericType(type);
    // For ZYR_FT_NONE this value plays no part, because the search then looks at the row letter.
    const ZYRTransferKind kind = isNumericType(type) ? ZYR_KIND_REAL : ZYR_KIND_STRING;
    if (known) {
        for (const ZYRTransferRow& r : transferRows) {
            // The comparison is exact: case and trailing blanks count.
            if (typeName != r.typeName)
                continue;
            if (byDefault ? r.row != 'D' : r.kind != kind)
                continue;
            ivFieldType =
                byDefault ? (r.kind == ZYR_KIND_REAL ? ZYR_FT_NUMERIC : ZYR_FT_CATEGORICAL) : type;
            ivCType = r.cType;
            ivSQLType = r.sqlType;
            // The result is stored as a short, so column length plus addition has to stay within
            // 32767.
            ivWidth = static_cast<short>(r.addLength ? ivLength + r.width : r.width);
            return 1;
        }
    }
    const char* name = ivName != nullptr ? ivName : "";
    // Every listed type name has a default row and a row of each kind, so both messages arise from
    // a type name that is not in the table.
    if (byDefault)
        ZYRMsg::exception(-2, 0, 2307, name, typeName.c_str());
    else if (known)
        ZYRMsg::exception(-2, 0, 2322, name, typeName.c_str(),
                          kind == ZYR_KIND_REAL ? "real" : "string");
    return 0;
}

// Relies on setFieldType having run, since the SQL type is 0 before that and the plain name would
// come back. A DATE column asked as continuous is selected through DAYS, so the driver delivers a
// number that fits the double slot; the same column asked as categorical keeps its name and
// arrives as text.
std::string asColumnExpression(const ZYRVantraColumnDescr* column) {
    const std::string n = asSQLIdentifier(column->getName() != nullptr ? column->getName() : "");
    const short t = column->getSQLType();
    if ((t == SQL_DATE || t == SQL_TIMESTAMP) && isNumericType(column->getFieldType()))
        return "DAYS (" + n + ")";
    if (t == SQL_TIME && isNumericType(column->getFieldType()))
        return "MIDNIGHT_SECONDS (" + n + ")";
    return n;
}
