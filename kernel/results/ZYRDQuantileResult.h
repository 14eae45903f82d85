// ZYRDQuantileResult: the quantiles of one numeric field of a
// descriptive-statistics result, with the field's lowest and highest
// values. A quantile result that passes its checks joins its result, which
// owns it from then on.
#ifndef ZYR_KERNEL_RESULTS_ZYRDQUANTILERESULT_H
#define ZYR_KERNEL_RESULTS_ZYRDQUANTILERESULT_H

#include "kernel/base/ZYRArray.h"

#include <istream>
#include <ostream>

class ZYRDDescrStatsQuantResult;

class ZYRDQuantileResult {
public:
    ZYRDQuantileResult();
    // Checks the values against the owner; on success keeps copies (an
    // array without elements as none) and joins the owner. rc is the first
    // failing code, else 0; a quantile result that did not join is the
    // caller's to destroy.
    ZYRDQuantileResult(short& rc, ZYRDDescrStatsQuantResult* owner, const char* fieldName,
                       const ZYRArray<double>* limits, const ZYRArray<double>* values,
                       const ZYRArray<double>* lowest, const ZYRArray<double>* highest);
    // Reads one entry of a result file (name line and four arrays), then
    // checks it and joins the owner as above.
    ZYRDQuantileResult(short& rc, ZYRDDescrStatsQuantResult* owner, std::istream& is);
    ~ZYRDQuantileResult();
    ZYRDQuantileResult(const ZYRDQuantileResult&) = delete;
    ZYRDQuantileResult& operator=(const ZYRDQuantileResult&) = delete;

    // The entry of a result file: the name line and the four arrays.
    void save(std::ostream& os) const;

    // 2150, 2026, 2151 to 2159 for the first failing check, else 0; the
    // counts receive the element counts of the four arrays (0 for none).
    static short checkParameters(const ZYRDDescrStatsQuantResult* owner, const char* fieldName,
                                 const ZYRArray<double>* limits, const ZYRArray<double>* values,
                                 const ZYRArray<double>* lowest, const ZYRArray<double>* highest,
                                 long& limitCount, long& valueCount, long& lowestCount,
                                 long& highestCount);

    const char* getFieldName() const { return pivFieldName; }
    const ZYRArray<double>* getLimits() const { return pivLimits; }
    const ZYRArray<double>* getValues() const { return pivValues; }
    const ZYRArray<double>* getLowestValues() const { return pivLowestValues; }
    const ZYRArray<double>* getHighestValues() const { return pivHighestValues; }

private:
    char* pivFieldName = nullptr;
    ZYRArray<double>* pivLimits = nullptr;
    ZYRArray<double>* pivValues = nullptr;
    ZYRArray<double>* pivLowestValues = nullptr;
    ZYRArray<double>* pivHighestValues = nullptr;
};

#endif
