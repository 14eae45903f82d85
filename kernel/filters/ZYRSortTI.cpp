// The sort routines of plain double arrays beside the key-entry sorts.
#include "kernel/filters/ZYRSortTI.h"

#include "kernel/base/ZYRSort.h"

void ZYRSanySortAR(ZYRArray<double>* values) {
    if (values != nullptr && values->numberOfElements() > 1) {
        zyrQuickSort(values->array(), 0, static_cast<int>(values->numberOfElements() - 1));
    }
}

void ZYRSinsertSortR(double* a, int n) {
    for (int m = 1; m < n; ++m) {
        double v = a[m];
        int p = m;
        while (p > 0 && a[p - 1] > v) {
            a[p] = a[p - 1];
            --p;
        }
        a[p] = v;
    }
}
