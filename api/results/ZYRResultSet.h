// ZYRResultSet: a named set of results of a mining base (class 41).
//
// Only what the mining base calls is declared so far; the result classes
// come with their own subsystem and define these members.
#ifndef ZYR_API_RESULTS_ZYRRESULTSET_H
#define ZYR_API_RESULTS_ZYRRESULTSET_H

#include "api/core/ZYRMiningClass.h"

#include <map>
#include <string>

class ZYRResult;

class ZYRResultSet : public ZYRMiningClass {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 41;

    // The set's own results, by name.
    const std::map<std::string, ZYRResult*>& getResults() const;
};

#endif
