// ZYRDSimSeqResult: the common header of the similar-sequences result file.
#include "mining/simseq/ZYRDSimSeqResult.h"

#include <ostream>

namespace zyr::simseq {

short ZYRDSimSeqResult::saveResults(std::ostream& out) const {
    writeCommonHeader(out);
    return out.good() ? 0 : -2;
}

} // namespace zyr::simseq
