// ZYRDPredictionResult: the result file of value prediction. On top of the
// per-field statistics of its regions it keeps the predicted field, the use
// mode, error statistics, counts, arrays and values of the prediction
// programs, and the quantiles of the predicted field. The regions are the
// partitions of the statistics result, which owns them.
#ifndef ZYR_KERNEL_RESULTS_ZYRDPREDICTIONRESULT_H
#define ZYR_KERNEL_RESULTS_ZYRDPREDICTIONRESULT_H

#include "kernel/base/ZYRArray.h"
#include "kernel/params/ZYRUseMode.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "kernel/results/ZYRDRegion.h"

#include <fstream>
#include <istream>
#include <ostream>

class ZYRDPredictionResult : public ZYRDBasicDescrStatsResult {
public:
    // A new result with the given use mode; no file access. No file name:
    // 2024.
    ZYRDPredictionResult(short& rc, const char* name, const char* resultFile, ZYR_UseMode useMode);
    // Loads the whole file: body, rest and embedded data.
    ZYRDPredictionResult(short& rc, const char* resultFile);
    // Opens the file on the caller's stream and reads the body only; the
    // stream is left right behind it, where a program may keep its own model.
    ZYRDPredictionResult(short& rc, const char* resultFile, std::ifstream& in);
    ~ZYRDPredictionResult() override;

    short setQuantiles(const ZYRArray<double>* quantiles);
    short setQuantileLabels(const ZYRArray<double>* labels);
    short setOriginalQuantiles(const ZYRArray<double>* quantiles);
    // A copy of the name (null clears it); a name also marks its field as
    // the predicted field (indicator -2), whose code is returned.
    short setPredictedFieldName(const char* name);
    // The name set, else that of the field marked -2, else null.
    const char* getPredictedFieldName() const;
    // A new array (the caller's) of the quantile regions in list order; null
    // without partition list.
    ZYRArray<ZYRDRegion*>* getQuantileRegions() const;

    // Header, body, rest and embedded data through a file beside the
    // result, which replaces it only when everything was written.
    short save() const;
    // Opens fs on the result file (emptying it), writes header and body and
    // leaves fs open behind the body. Texts with a line break are refused
    // (2213) before the file is opened.
    short save(std::fstream& fs) const;
    short loadResults(std::istream& is);
    short loadResultsV1(std::istream& is);
    short loadResultsV2up(std::istream& is, const char* version);

    // The values that the prediction programs fill directly.
    double ivBodyValue = 0.0;
    ZYR_UseMode ivUseMode = ZYR_USE_TRAINING;
    double ivErrorStatistics[4] = {0.0, 0.0, 0.0, 0.0};
    long ivPredictionCount2 = 1;
    long ivPredictionCount1 = 0;
    long ivPredictionCounts[2] = {0, 0};
    ZYRArray<long>* pivPredictionIntArrays[2] = {nullptr, nullptr};
    ZYRArray<double>* pivPredictionRealArray = nullptr;
    double ivPredictionValue = 0.0;

    const ZYRArray<double>* getQuantileLabels() const { return pivQuantileLabels; }
    const ZYRArray<double>* getQuantiles() const { return pivQuantiles; }
    const ZYRArray<double>* getOriginalQuantiles() const { return pivOriginalQuantiles; }
    ZYR_UseMode getUseMode() const { return ivUseMode; }

private:
    void clearMembers();
    short checkTexts() const;
    short writeBodyTo(std::ostream& os) const;

    char* pivPredictedFieldName = nullptr;
    ZYRArray<double>* pivQuantileLabels = nullptr;
    ZYRArray<double>* pivQuantiles = nullptr;
    ZYRArray<double>* pivOriginalQuantiles = nullptr;
};

#endif
