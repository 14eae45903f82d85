// ZYR_FieldDataType: the value kind of a field, an argument or an operand:
// 0 categorical, 1 numeric, 2 a field name (the named field's kind) or any
// other value.
#ifndef ZYR_API_CORE_ZYRFIELDDATATYPE_H
#define ZYR_API_CORE_ZYRFIELDDATATYPE_H

enum ZYR_FieldDataType : int {
    ZYR_CategoricalData = 0,
    ZYR_NumericData = 1,
    ZYR_FieldNameData = 2
};

#endif
