// ZYRVantraColumnDescr: the kernel's description of one column of a Vantra
// table: its catalog facts (name, type name, distinct type, nullability,
// length, scale) and how its values travel into a kernel field (field type,
// buffer width, CLI C and SQL types).
#ifndef ZYR_KERNEL_DB_ZYRVANTRACOLUMNDESCR_H
#define ZYR_KERNEL_DB_ZYRVANTRACOLUMNDESCR_H

#include "kernel/fields/ZYRFieldTypes.h"

#include <string>

class ZYRVantraColumnDescr {
public:
    // All eleven members. Texts are copied; null stays null.
    ZYRVantraColumnDescr(const char* name, const char* typeName, const char* distinctType,
                         const char* distinctTypeSchema, char nullable, short length, short scale,
                         ZYR_FieldType fieldType, short width, short cType, short sqlType);
    // The catalog facts only; field type, width and CLI types start at
    // ZYR_FT_NONE and 0.
    ZYRVantraColumnDescr(const char* name, const char* typeName, const char* distinctType,
                         const char* distinctTypeSchema, char nullable, short length, short scale);
    ~ZYRVantraColumnDescr();
    ZYRVantraColumnDescr(const ZYRVantraColumnDescr&) = delete;
    ZYRVantraColumnDescr& operator=(const ZYRVantraColumnDescr&) = delete;

    // Chooses how the column's values travel for the asked field type
    // (ZYR_FT_NONE: the type's default); 1, or 0 with message 2307 or 2322.
    int setFieldType(ZYR_FieldType type);

    const char* getName() const { return ivName; }
    const char* getTypeName() const { return ivTypeName; }
    const char* getDistinctType() const { return ivDistinctType; }
    const char* getDistinctTypeSchema() const { return ivDistinctTypeSchema; }
    char getNullable() const { return ivNullable; }
    short getLength() const { return ivLength; }
    short getScale() const { return ivScale; }
    ZYR_FieldType getFieldType() const { return ivFieldType; }
    short getWidth() const { return ivWidth; }
    short getCType() const { return ivCType; }
    short getSQLType() const { return ivSQLType; }

protected:
    char* ivName;
    char* ivTypeName;
    char* ivDistinctType;
    char* ivDistinctTypeSchema;
    char ivNullable;
    short ivLength;
    short ivScale;
    ZYR_FieldType ivFieldType;
    short ivWidth;
    short ivCType;
    short ivSQLType;
};

// "DAYS (...)" or "MIDNIGHT_SECONDS (...)" of a date, time or timestamp
// column read as a number, else the quoted name.
std::string asColumnExpression(const ZYRVantraColumnDescr* column);

#endif
