// ZYRStaticTable: what the four table kinds share.
#include "api/data/ZYRStaticTable.h"

ZYRStaticTable::~ZYRStaticTable() = default;

ZYRException* ZYRStaticTable::getStaticException() {
    return pcvException;
}
