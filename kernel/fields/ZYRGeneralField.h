// ZYRGeneralField: the root of the kernel's fields. It holds what every field
// has whatever its kind: name, cardinality, field type and the computed and
// always-valid flags. ZYRField (abstract) adds the type-independent state and
// operations; ZYRCategoricalField and ZYRNumericField the values.
#ifndef ZYR_KERNEL_FIELDS_ZYRGENERALFIELD_H
#define ZYR_KERNEL_FIELDS_ZYRGENERALFIELD_H

#include "kernel/fields/ZYRFieldTypes.h"

class ZYRNumericField;
class ZYRCategoricalField;

// Stamp of a live general field.
constexpr long ZYRdebugStampGF = 1384882;

class ZYRGeneralField {
public:
    ZYRGeneralField() = default;
    ZYRGeneralField(const ZYRGeneralField&) = delete;
    ZYRGeneralField& operator=(const ZYRGeneralField&) = delete;
    virtual ~ZYRGeneralField();

    // Lets a computed field take its value for the state the input reports.
    virtual void updateComputedValue(ZYR_ComputationState state) = 0;

    // Checks the stamp where assertion checks are enabled; nothing in the
    // kernel library.
    void checkField() const {}

    // The same object viewed as the derived class, unchecked.
    ZYRNumericField* castNumeric() const;
    ZYRCategoricalField* castCategorical() const;

    ZYR_FieldDataType getDataType() const { return fieldTypeToDataType(ivFieldType); }
    int isCategorical() const { return getDataType() == ZYR_DT_TEXT; }
    int isNumeric() const { return getDataType() == ZYR_DT_REAL; }
    // Types 0 and 5 are text, 1, 2 and 4 real, every other type any.
    static ZYR_FieldDataType fieldTypeToDataType(ZYR_FieldType type);

    const char* getName() const { return pivName; }
    ZYR_FieldType getFieldType() const { return ivFieldType; }
    long getCardinality() const { return ivCardinality; }
    void setCardinality(long cardinality) { ivCardinality = cardinality; }
    int isComputedField() const { return ivComputed; }
    void setComputedField(int computed) { ivComputed = computed; }
    // While the always-valid flag is 1 every value counts as valid; mining
    // programs clear it on output fields, whose values may be missing.
    int isAlwaysValid() const { return ivAlwaysValid; }
    void setAlwaysValid(int alwaysValid) { ivAlwaysValid = alwaysValid; }

protected:
    char* pivName = nullptr;
    long ivCardinality = ZYR_SINGLE;
    ZYR_FieldType ivFieldType = ZYR_FT_NONE;
    int ivComputed = 0;
    int ivAlwaysValid = 0;
    long ivDebugStampGF = ZYRdebugStampGF;
};

#endif
