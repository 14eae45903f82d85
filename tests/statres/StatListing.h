// The canonical listing of a statistics result, taken from its getters: one
// line per item in file order, "name|type|fields|values" with '|' between
// fields; reals of scalar items with 6 significant digits, reals inside
// aggregates with 15. cfread.py prints the same listing from a file.
#ifndef ZYR_TESTS_STATRES_STATLISTING_H
#define ZYR_TESTS_STATRES_STATLISTING_H

#include "stats/result/ZYRStatisticsResult.h"

#include <string>

namespace StatListing {
std::string listing(const ZYRStatisticsResult& result);
}

#endif
