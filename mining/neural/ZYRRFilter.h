// ZYRRFilter: the framework filter of the agents' stream; it writes nothing
// and has no behaviour of its own.
#ifndef ZYR_MINING_NEURAL_ZYRRFILTER_H
#define ZYR_MINING_NEURAL_ZYRRFILTER_H

#include "mining/neural/KQRFilter.h"

class ZYRRFilter : public KQRFilter {
public:
    explicit ZYRRFilter(const char* name) : KQRFilter(name, 1121) {}
};

#endif
