// ZYRDBodyParts: what a statistics-body reader hands back (the body value,
// the partition names and per partition its statistics), freed when the
// holder goes, so that no return path of a result reader leaks them.
#ifndef ZYR_KERNEL_RESULTS_ZYRDBODYPARTS_H
#define ZYR_KERNEL_RESULTS_ZYRDBODYPARTS_H

#include "kernel/results/ZYRDBasicDescrStatsResult.h"

class ZYRDBodyParts {
public:
    ZYRDBodyParts() = default;
    ~ZYRDBodyParts() {
        ZYRDBasicDescrStatsResult::cleanup(numberOfFields, names, continuous, discrete);
    }
    ZYRDBodyParts(const ZYRDBodyParts&) = delete;
    ZYRDBodyParts& operator=(const ZYRDBodyParts&) = delete;

    long count() const { return names != nullptr ? names->numberOfElements() : 0; }
    const char* name(long i) const { return names != nullptr ? names->get(i) : nullptr; }
    const ZYRArray<ZYRContinuousStatistics*>* continuousOf(long i) const {
        return continuous != nullptr ? continuous->get(i) : nullptr;
    }
    const ZYRArray<ZYRDiscreteStatistics*>* discreteOf(long i) const {
        return discrete != nullptr ? discrete->get(i) : nullptr;
    }

    double value = 0.0;
    ZYRArray<char*>* names = nullptr;
    ZYRDBasicDescrStatsResult::ContinuousStatisticsLists* continuous = nullptr;
    ZYRDBasicDescrStatsResult::DiscreteStatisticsLists* discrete = nullptr;
    long numberOfFields = 0;
};

#endif
