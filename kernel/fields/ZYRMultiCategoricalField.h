// ZYRMultiCategoricalField: a multiple-valued categorical field.
#ifndef ZYR_KERNEL_FIELDS_ZYRMULTICATEGORICALFIELD_H
#define ZYR_KERNEL_FIELDS_ZYRMULTICATEGORICALFIELD_H

#include "kernel/fields/ZYRMultiField.h"

class ZYRMultiCategoricalField : public ZYRMultiField {};

#endif
