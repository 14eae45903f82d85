// The array and matrix instances that the statistics results use; this
// library carries its own instead of taking them from the kernel library.
#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"

#include <string>

template class ZYRArray<long>;
template class ZYRArray<int>;
template class ZYRArray<double>;
template class ZYRArray<std::string>;
template class ZYRBaseMatrix<long>;
template class ZYRBaseMatrix<double>;
template class ZYRBaseMatrix<std::string>;
template class ZYRMatrix0<long>;
template class ZYRMatrix0<double>;
template class ZYRMatrix0<std::string>;
