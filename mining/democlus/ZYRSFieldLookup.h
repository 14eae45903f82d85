// Field look-ups by name in the model's field lists, copying of statistics
// from a same-named field, and default histogram limits of a continuous
// field.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSFIELDLOOKUP_H
#define ZYR_MINING_DEMOCLUS_ZYRSFIELDLOOKUP_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/stats/ZYRContinuousStatistics.h"

// Reporting look-ups: 0 (and the position) when found, else message 3113
// and its result; the index stays as it was.
short findDiscField(const char* name, const ZYRArray<ZYRField*>* fields, long& index);
short findContField(const char* name, const ZYRArray<ZYRNumericField*>* fields, long& index);
short findNumField(const char* name, const ZYRArray<ZYRNumericField*>* fields);
short findCatField(const char* name, const ZYRArray<ZYRCategoricalField*>* fields);

// Index look-ups: the first position, or -1, without a message.
void findNumField(const char* name, const ZYRArray<ZYRNumericField*>* fields, long& index);
void findCatField(const char* name, const ZYRArray<ZYRCategoricalField*>* fields, long& index);

// Take over the statistics (copy != 0) or only the bucket layout / value
// range of the same-named field of the list. 0; nothing happens when the
// list holds no such field.
short setContStatistics(ZYRNumericField* field, const ZYRArray<ZYRNumericField*>* fields, int copy);
short setNumStatistics(ZYRNumericField* field, const ZYRArray<ZYRNumericField*>* fields, int copy);
short setCatStatistics(ZYRCategoricalField* field, const ZYRArray<ZYRCategoricalField*>* fields,
                       int copy);

// Limits two standard deviations around the mean within the statistics'
// limits, rounded to buckets of 1, 2 or 5 times a power of ten; may lower the
// statistics' number of buckets.
void computeContinuousDefaults(ZYRContinuousStatistics* statistics, double* lowest,
                               double* highest);

#endif
