// ZYRMultiNumericField: the one operation the kernel defines for it.
#include "kernel/fields/ZYRMultiNumericField.h"

ZYRArray<double>* ZYRMultiNumericField::getRealValues() const {
    return nullptr;
}
