// ZYRDSimSeqResult: the result object of a similar-sequences run; it
// contributes the kernel's common header (result type 3) to the result
// file, whose body the driver writes.
#ifndef ZYR_MINING_SIMSEQ_ZYRDSIMSEQRESULT_H
#define ZYR_MINING_SIMSEQ_ZYRDSIMSEQRESULT_H

#include "kernel/results/ZYRDBasicDescrStatsResult.h"

#include <iosfwd>

namespace zyr::simseq {

class ZYRDSimSeqResult : public ZYRDBasicDescrStatsResult {
public:
    explicit ZYRDSimSeqResult(long value) : ivValue(value) { setResultType(ZYR_SIMSEQ_RESULT); }
    ~ZYRDSimSeqResult() override = default;

    // The common header; 0 while the stream is good, else -2.
    short saveResults(std::ostream& out) const;

private:
    long ivValue;
};

} // namespace zyr::simseq

#endif
