// The range test of the range discretization: the six compare functions,
// the choice among them by a range row's flag, and the alignment of the
// boundary and input column types that decides how both are selected and
// which pair of compare functions reads them.
#ifndef ZYR_PREP_ZYRPRANGETEST_H
#define ZYR_PREP_ZYRPRANGETEST_H

#include "kernel/db/ZYRPDbTypes.h"

enum ZYR_ValueComparisonType {
    ZYR_COMPARE_LONG = 0,     // signed 32-bit integers
    ZYR_COMPARE_LONGLONG = 1, // signed 64-bit integers
    ZYR_COMPARE_FLOAT = 2     // IEEE doubles
};

// Boundary first, input value second, both in the host's native form; 1 or 0.
using ZYRPCompareFunction = int (*)(const void* boundary, const void* value);

int isGreaterThanLong(const void* boundary, const void* value);
int isGreaterThanOrEqualToLong(const void* boundary, const void* value);
int isGreaterThanLongLong(const void* boundary, const void* value);
int isGreaterThanOrEqualToLongLong(const void* boundary, const void* value);
int isGreaterThanFloat(const void* boundary, const void* value);
int isGreaterThanOrEqualToFloat(const void* boundary, const void* value);

// How boundary (B) and input (I) are selected: "" as they are, else the
// function that wraps them ("FLOAT", "INTEGER", "BIGINT").
struct ZYRPRangeAlignment {
    const char* boundaryWrap = "";
    const char* inputWrap = "";
    ZYR_ValueComparisonType kind = ZYR_COMPARE_FLOAT;
};

enum ZYRPAlignResult { ZYRP_ALIGNED = 0, ZYRP_BOUNDARY_TYPE = 1, ZYRP_INPUT_TYPE = 2 };

// The alignment of a boundary and an input column type. A REAL operand is
// wrapped in FLOAT like the converted ones: its host form has 4 bytes, and
// the double compare functions read 8.
ZYRPAlignResult zyrpAlignRangeTypes(ZYRP_SQL_DATA_TYPE boundary, ZYRP_SQL_DATA_TYPE input,
                                    ZYRPRangeAlignment& out);

#endif
