// Fixed figures for one result of each statistics kind, the same figures
// the golden files in golden/ were written from by hand.
#ifndef ZYR_TESTS_STATRES_STATFIGURES_H
#define ZYR_TESTS_STATRES_STATFIGURES_H

#include "stats/result/ZYRStatisticsResult.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace StatFigures {

struct Kind {
    ZYR_StatResultType type;
    const char* golden; // file name in golden/
};

// The six kinds in the order 1 to 6.
const std::vector<Kind>& kinds();

// A result of the kind bound to fileName and filled with its figures.
std::unique_ptr<ZYRStatisticsResult> filled(ZYR_StatResultType type, const char* fileName);
// An empty result of the kind bound to fileName.
std::unique_ptr<ZYRStatisticsResult> empty(ZYR_StatResultType type, const char* fileName);

} // namespace StatFigures

#endif
