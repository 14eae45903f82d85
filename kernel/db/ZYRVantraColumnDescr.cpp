// The column description of a Vantra table: construction and release of
// its texts.
#include "kernel/db/ZYRVantraColumnDescr.h"

#include "kernel/base/ZYRStringUtil.h"

ZYRVantraColumnDescr::ZYRVantraColumnDescr(const char* name, const char* typeName,
                                           const char* distinctType, const char* distinctTypeSchema,
                                           char nullable, short length, short scale,
                                           ZYR_FieldType fieldType, short width, short cType,
                                           short sqlType)
    : ivName(zyrNewStr(name)), ivTypeName(zyrNewStr(typeName)),
      ivDistinctType(zyrNewStr(distinctType)), ivDistinctTypeSchema(zyrNewStr(distinctTypeSchema)),
      ivNullable(nullable), ivLength(length), ivScale(scale), ivFieldType(fieldType),
      ivWidth(width), ivCType(cType), ivSQLType(sqlType) {}

ZYRVantraColumnDescr::ZYRVantraColumnDescr(const char* name, const char* typeName,
                                           const char* distinctType, const char* distinctTypeSchema,
                                           char nullable, short length, short scale)
    : ZYRVantraColumnDescr(name, typeName, distinctType, distinctTypeSchema, nullable, length,
                           scale, ZYR_FT_NONE, 0, 0, 0) {}

ZYRVantraColumnDescr::~ZYRVantraColumnDescr() {
    delete[] ivName;
    delete[] ivTypeName;
    delete[] ivDistinctType;
    delete[] ivDistinctTypeSchema;
}
