// ZYRMultiNumericField: a multiple-valued numeric field; it has no values.
#ifndef ZYR_KERNEL_FIELDS_ZYRMULTINUMERICFIELD_H
#define ZYR_KERNEL_FIELDS_ZYRMULTINUMERICFIELD_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRMultiField.h"

class ZYRMultiNumericField : public ZYRMultiField {
public:
    // No array: the field holds no values.
    ZYRArray<double>* getRealValues() const;
};

#endif
