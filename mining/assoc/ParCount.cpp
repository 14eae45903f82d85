// Count exchange of the count distribution: on one task nothing travels.
#include "mining/assoc/ParCount.h"

#include "mining/parallel/ParAlg.h"

int ParCount::exchangeCounts(HashTree&) {
    return 1;
}

int ParCount::exchangeCounts(int32_t*, int32_t n) {
    if (ParAlg::_gsize <= 1) {
        return 1;
    }
    return n < 1 ? 0 : 1;
}
