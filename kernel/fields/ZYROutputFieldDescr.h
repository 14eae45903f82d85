// ZYROutputFieldDescr: the descriptor of output and constant fields, which
// only have a width (10 when none is given).
#ifndef ZYR_KERNEL_FIELDS_ZYROUTPUTFIELDDESCR_H
#define ZYR_KERNEL_FIELDS_ZYROUTPUTFIELDDESCR_H

#include "kernel/fields/ZYRFieldDescr.h"

class ZYROutputFieldDescr : public ZYRFieldDescr {
public:
    explicit ZYROutputFieldDescr(long width) : ZYRFieldDescr(width > 0 ? width : 10) {}

    long fieldDescrType() const override { return 4; }
};

#endif
