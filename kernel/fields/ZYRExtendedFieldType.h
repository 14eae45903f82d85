// ZYRExtendedFieldType: what one argument of a computed-field function may
// be: single- or multiple-valued, text or real or either. A function's
// signature holds one type a position; the last one applies to every further
// argument. checkSignature compares the fields of a call with it before the
// term is built.
#ifndef ZYR_KERNEL_FIELDS_ZYREXTENDEDFIELDTYPE_H
#define ZYR_KERNEL_FIELDS_ZYREXTENDEDFIELDTYPE_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRFieldTypes.h"

class ZYRField;

class ZYRExtendedFieldType {
public:
    // Any data type.
    explicit ZYRExtendedFieldType(ZYR_Cardinality cardinality);
    ZYRExtendedFieldType(ZYR_Cardinality cardinality, ZYR_FieldDataType dataType);

    // cardinality x 4 + type bits (1 text allowed, 2 real allowed).
    long getValue() const { return ivType; }
    // 0 for data type any; else 1 when the data type is allowed.
    int checkType(ZYR_FieldDataType dataType) const;
    int checkCardinality(ZYR_Cardinality cardinality) const;
    // New text (delete[]): "ZYRCHAR*", "ZYRREAL" or both joined by ", ".
    char* fieldTypeNames() const;
    // "single" or "multiple" (not a copy).
    const char* cardinalityName() const;

    // New one-entry signatures; the caller owns array and entry.
    static ZYRArray<ZYRExtendedFieldType*>* signature(ZYR_Cardinality cardinality,
                                                      ZYR_FieldDataType dataType);
    static ZYRArray<ZYRExtendedFieldType*>* signature(ZYR_Cardinality cardinality);
    static ZYRArray<ZYRExtendedFieldType*>* signature(ZYRExtendedFieldType* type);

    // 0 when the count arguments fit the signature and the declared count
    // (0: any); else the code of 2102 (wrong count) or 2101 (first argument
    // that does not fit).
    static short checkSignature(const char* function, ZYRField** arguments, long count,
                                ZYRArray<ZYRExtendedFieldType*>* signature, long expected);

private:
    long ivType;
};

#endif
