// ZYRDDescrStatsQuantResult: the result file of the descriptive-statistics
// function: per-field statistics over the whole data and per partition (the
// values or buckets of the split field), the name of that bivariate
// statistics field, and the quantile results of the quantile fields.
//
// The result owns every quantile result in its list, those it read and
// those that joined it when they were constructed, and destroys them with
// itself; removeQuantileResult hands one back to its caller.
#ifndef ZYR_KERNEL_RESULTS_ZYRDDESCRSTATSQUANTRESULT_H
#define ZYR_KERNEL_RESULTS_ZYRDDESCRSTATSQUANTRESULT_H

#include "kernel/base/ZYRArray.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "kernel/results/ZYRDPartition.h"
#include "kernel/results/ZYRDQuantileResult.h"

#include <istream>
#include <ostream>

class ZYRDDescrStatsQuantResult : public ZYRDBasicDescrStatsResult {
public:
    ZYRDDescrStatsQuantResult();
    // A new result to be filled and saved; no file access. No file name:
    // 2024.
    ZYRDDescrStatsQuantResult(short& rc, const char* name, const char* resultFile);
    // Reads the whole file: body, rest and embedded data.
    ZYRDDescrStatsQuantResult(short& rc, const char* resultFile);
    ~ZYRDDescrStatsQuantResult() override;

    // Header, body, rest and embedded data through a file beside the
    // result, which replaces it only when everything was written.
    short save() const;
    // Header and body into the caller's stream.
    short saveResults(std::ostream& os) const;
    short loadResults(std::istream& is);

    // Adds the current record to partition k, first creating it when k is
    // the next free number; 2162 beyond that.
    short updateStatsWithCreate(const char* name, long k);
    // 2161 for a name of no field of the result.
    short setBivarStatsField(const char* name);
    // Appends q (null: nothing); 2160 when the list has one for its field.
    short addQuantileResult(ZYRDQuantileResult* q);
    // Takes q out of the list; it is the caller's again.
    void removeQuantileResult(ZYRDQuantileResult* q);
    ZYRDQuantileResult* getQuantileResult(const char* fieldName) const;

    const char* getBivarStatsField() const { return pivBivarStatsField; }
    const ZYRArray<ZYRDQuantileResult*>* getQuantileResults() const { return pivQuantileResults; }

private:
    void clearMembers();
    short writeBodyTo(std::ostream& os) const;

    ZYRArray<ZYRDQuantileResult*>* pivQuantileResults = nullptr;
    char* pivBivarStatsField = nullptr;
};

#endif
