// Field types, cardinalities and bucket-width units of the object model's
// data fields, with the keywords the kernel parameter file spells them with
// and the value kind that type changes and computed fields compare.
#ifndef ZYR_API_DATA_ZYRFIELDTYPE_H
#define ZYR_API_DATA_ZYRFIELDTYPE_H

#include <string>

// 0 categorical, 1 continuous, 2 discrete numeric, 3 without keyword,
// 4 numeric, 5 binary.
typedef int ZYR_FieldType;
// 0 single, 1 multiple.
typedef int ZYR_Cardinality;
// 0 to 13; see zyrWidthUnitKeyword.
typedef int ZYR_WidthUnit;

// "cat", "cont", "discr-num", "num", "bin", or empty for a type without
// keyword.
std::string zyrFieldTypeKeyword(ZYR_FieldType type);
// "single" for 0, "multiple" for every other value.
std::string zyrCardinalityKeyword(ZYR_Cardinality cardinality);
// The keyword of a unit 0 to 13; empty outside.
std::string zyrWidthUnitKeyword(ZYR_WidthUnit unit);
// 0 categorical (types 0 and 5), 1 numeric (1, 2, 4), 2 anything else.
int zyrValueKind(ZYR_FieldType type);

#endif
