// ZYRMultiField: root of the multiple-valued fields that the kernel's field
// lists name. Multiple-valued input is not read by this kernel; the classes
// exist for the lists and signatures that refer to them.
#ifndef ZYR_KERNEL_FIELDS_ZYRMULTIFIELD_H
#define ZYR_KERNEL_FIELDS_ZYRMULTIFIELD_H

#include "kernel/fields/ZYRGeneralField.h"

class ZYRMultiField : public ZYRGeneralField {
public:
    ZYRMultiField() { ivCardinality = ZYR_MULTIPLE; }
};

#endif
