// ZYRItemCategory: an item category of a taxonomy (class 4).
//
// Only the class-level counter that the mining-base file carries is
// declared so far; the categories come with the rule-mining settings, which
// define it.
#ifndef ZYR_API_RULES_ZYRITEMCATEGORY_H
#define ZYR_API_RULES_ZYRITEMCATEGORY_H

#include "api/core/ZYRMiningClass.h"

class ZYRItemCategory : public ZYRMiningClass {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 4;
    // The number the next category gets.
    static long cvCounter;
};

#endif
