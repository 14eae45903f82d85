// ZYRSequence: a settings sequence (class 14), a named series of settings
// objects run one after the other.
//
// Only what the mining base calls while it saves is declared so far: a
// section of sequences holds every head first and then every sequence's
// elements. The sequences come with the data-preparation settings, which
// define these members.
#ifndef ZYR_API_PREP_ZYRSEQUENCE_H
#define ZYR_API_PREP_ZYRSEQUENCE_H

#include "api/core/ZYRSettings.h"

#include <iosfwd>

class ZYRSequence : public ZYRSettings {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 14;

    short saveWithoutElements(std::ostream& out);
    short saveElements(std::ostream& out);
};

#endif
