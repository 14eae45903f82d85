// ZYRGeneralField: the field root's few out-of-line operations.
#include "kernel/fields/ZYRGeneralField.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"

ZYRGeneralField::~ZYRGeneralField() {
    delete[] pivName;
}

ZYRNumericField* ZYRGeneralField::castNumeric() const {
    return static_cast<ZYRNumericField*>(const_cast<ZYRGeneralField*>(this));
}

ZYRCategoricalField* ZYRGeneralField::castCategorical() const {
    return static_cast<ZYRCategoricalField*>(const_cast<ZYRGeneralField*>(this));
}

ZYR_FieldDataType ZYRGeneralField::fieldTypeToDataType(ZYR_FieldType type) {
    switch (type) {
    case ZYR_FT_CATEGORICAL:
    case ZYR_FT_BINARY:
        return ZYR_DT_TEXT;
    case ZYR_FT_CONTINUOUS:
    case ZYR_FT_DISCRETE_NUMERIC:
    case ZYR_FT_NUMERIC:
        return ZYR_DT_REAL;
    default:
        return ZYR_DT_ANY;
    }
}
