// ZYRSPModelFitting: the model-fitting table of a regression training run:
// a sample of about 150 records with record number, observed value,
// predicted value and the values of the independent fields.
#ifndef ZYR_STATS_ENGINE_ZYRSPMODELFITTING_H
#define ZYR_STATS_ENGINE_ZYRSPMODELFITTING_H

#include "kernel/base/ZYRArray.h"
#include "stats/result/ZYRStatTable.h"

class ZYRField;
class ZYRStatLinearRegressionResult;

class ZYRSPModelFitting : public ZYRStatTable {
public:
    ZYRSPModelFitting() = default;

    // Value columns for names[first ..] (at most 50), decimal for the first
    // numericCount of them, text for the rest.
    void set(const char* dependentHeading, const char* fittedHeading, ZYRArray<char*>* names,
             long first, long numericCount, long records);
    // Called for every record; appends the sampled ones. fields holds the
    // value fields at the positions of names.
    void add(double observed, double predicted, ZYRArray<ZYRField*>* fields);
    void addToResult(ZYRStatLinearRegressionResult& result);

private:
    double rvStep = 1.0;
    long ivNextRecord = 1;
    long ivRecordCounter = 0;
    long ivSampleCounter = 1;
    long ivFirst = 1;
    long ivValueColumns = 0;
};

#endif
