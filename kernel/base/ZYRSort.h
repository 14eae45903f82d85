// In-place ascending sorts of double keys: a quicksort (median of three,
// insertion sort for short ranges) and an insertion sort, each once for plain
// keys and once for keys with a parallel array of data pointers that moves in
// step with them.
#ifndef ZYR_KERNEL_BASE_ZYRSORT_H
#define ZYR_KERNEL_BASE_ZYRSORT_H

// Sorts keys[lo..hi], both bounds included; hi below lo is an empty range.
void zyrQuickSort(double* keys, int lo, int hi);
void zyrQuickSortKeyDataptr(double* keys, void** data, int lo, int hi);

// Sorts keys[0..n-1] by insertion; equal keys keep their order.
void zyrInsertSort(double* keys, int n);
void zyrInsertSortKeyDataptr(double* keys, void** data, int n);

void zyrSwap(double& a, double& b);
void zyrSwap(void*& a, void*& b);

#endif
