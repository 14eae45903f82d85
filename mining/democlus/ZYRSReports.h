// Printers of raw arrays for diagnosis: at most the first 20 of count
// elements, in rows of five, on standard output.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSREPORTS_H
#define ZYR_MINING_DEMOCLUS_ZYRSREPORTS_H

#include "kernel/base/ZYRArray.h"

// The elements of a text list; returns their number.
long showStringArray(const ZYRArray<char*>* array);
void showDoubleArray(const double* data, long count);
void showFloatArray(const float* data, long count);
void showIntArray(const int* data, long count);

#endif
