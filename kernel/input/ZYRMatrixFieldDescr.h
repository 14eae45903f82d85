// ZYRMatrixFieldDescr: the descriptor of a field of a matrix data source:
// the matrix column that holds its values (from 1) and, as its width, the
// length of the column's longest cell.
#ifndef ZYR_KERNEL_INPUT_ZYRMATRIXFIELDDESCR_H
#define ZYR_KERNEL_INPUT_ZYRMATRIXFIELDDESCR_H

#include "kernel/fields/ZYRFieldDescr.h"

class ZYRMatrixFieldDescr : public ZYRFieldDescr {
public:
    explicit ZYRMatrixFieldDescr(long column) : ivColumn(column) {}

    long getColumn() const { return ivColumn; }

private:
    long ivColumn;
};

#endif
