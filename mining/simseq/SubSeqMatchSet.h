// SubSeqMatchSet: the stitching of window matches into matching
// subsequences. FirstStitch chains the window matches of one pair of series
// that lie on one diagonal or follow each other within the gap;
// SecondStitch keeps the best chain of those that follow each other without
// overlapping in either series.
#ifndef ZYR_MINING_SIMSEQ_SUBSEQMATCHSET_H
#define ZYR_MINING_SIMSEQ_SUBSEQMATCHSET_H

#include "mining/simseq/SimSeqParams.h"
#include "mining/simseq/WinMatchBag.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace zyr::simseq {

struct SubSeqMatch {
    std::int32_t start1 = 0;
    std::int32_t end1 = 0;
    std::int32_t start2 = 0;
    std::int32_t end2 = 0;
    long len1() const { return static_cast<long>(end1) - start1 + 1; }
    long len2() const { return static_cast<long>(end2) - start2 + 1; }
};

struct TimeInterval {
    std::int32_t start = 0;
    std::int32_t end = 0;
};

class SubSeqMatchSet {
public:
    SubSeqMatchSet SecondStitch(double epsilon) const;
    // The larger of the matched shares of the two series; lengths by
    // sequence id.
    double match_fraction(const std::vector<long>& sequenceLengths) const;
    // Bounding match and the sum of the larger lengths.
    SubSeqMatch sumall(long& total) const;

    std::vector<SubSeqMatch> matches;
    std::int32_t seqId1 = 0;
    std::int32_t seqId2 = 0;
};

SubSeqMatchSet FirstStitch(const std::vector<WinMatch>& matches, const PatternPar& par);

// Plain forms (the result body) and bracketed forms (the debug trace).
void writePlain(std::ostream& out, const TimeInterval& t);
void writePlain(std::ostream& out, const SubSeqMatchSet& s);
std::ostream& operator<<(std::ostream& out, const TimeInterval& t);
std::ostream& operator<<(std::ostream& out, const SubSeqMatch& m);
std::ostream& operator<<(std::ostream& out, const SubSeqMatchSet& s);

} // namespace zyr::simseq

#endif
