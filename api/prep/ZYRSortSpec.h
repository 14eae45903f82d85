// ZYRSortSpec: one sort key of a data-source part, a field name
// and a sort flag (not 0 sorts ascending, 0 descending). Settings and data
// objects hand sequences of them to the parameter-file writers.
#ifndef ZYR_API_PREP_ZYRSORTSPEC_H
#define ZYR_API_PREP_ZYRSORTSPEC_H

#include <string>
#include <utility>

struct ZYRSortSpec {
    ZYRSortSpec() = default;
    ZYRSortSpec(std::string name, int flag) : fieldName(std::move(name)), sortFlag(flag) {}

    std::string fieldName;
    int sortFlag = 1;
    // Not 0: a numeric field of a flat file is ordered by its value, not by
    // its characters (a table orders numeric columns by value anyway).
    int byValue = 0;
};

#endif
