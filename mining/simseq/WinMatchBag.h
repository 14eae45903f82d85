// WinMatchBag: the matching window pairs of a join. The pairs stay in a
// memory buffer; when it is full it is sorted and written as a run, and at
// the end the runs are merged into one sorted file. WinMatchBagSeqPairIter
// reads the pairs back one pair of series at a time. In counting mode the
// bag only counts.
#ifndef ZYR_MINING_SIMSEQ_WINMATCHBAG_H
#define ZYR_MINING_SIMSEQ_WINMATCHBAG_H

#include "mining/simseq/Data.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zyr::simseq {

struct WinMatch {
    std::int32_t seqId1 = 0;
    std::int32_t start1 = 0;
    std::int32_t seqId2 = 0;
    std::int32_t start2 = 0;
};

// Sort key: first id, second id, first start, second start.
bool keyLess(const WinMatch& a, const WinMatch& b);
inline bool sameKey(const WinMatch& a, const WinMatch& b) {
    return !keyLess(a, b) && !keyLess(b, a);
}

class WinMatchBag {
public:
    WinMatchBag(bool spillMode, long capacity);
    ~WinMatchBag();
    WinMatchBag(const WinMatchBag&) = delete;
    WinMatchBag& operator=(const WinMatchBag&) = delete;

    // The pair in canonical order: smaller sequence id first, on equal ids
    // the smaller start first.
    void insert(const Data& a, const Data& b);
    void insert(long seqA, long startA, long seqB, long startB);
    void finishSaveToDisk();
    // Merges the runs into the sorted file (several passes when the runs are
    // more than the open-file budget).
    void MwaySort();

    std::int64_t total() const { return total_; }
    long runs() const { return runCount_; }
    bool spilled() const { return spilled_; }
    const std::string& prefix() const { return prefix_; }
    std::string sortedName() const { return prefix_ + ".Sorted"; }

    // Runs merged in one pass at most (tests lower it).
    static long mergeFanIn;

private:
    friend class WinMatchBagSeqPairIter;
    void writeRun(const char* where, const char* step);
    std::string runName(long i) const { return prefix_ + std::to_string(i); }

    std::int64_t total_ = 0;
    long count_ = 0;
    long capacity_ = 0;
    std::vector<WinMatch> buffer_;
    bool spilled_ = false;
    bool spillMode_ = true;
    long runCount_ = 0;
    std::string prefix_;
};

class WinMatchBagSeqPairIter {
public:
    explicit WinMatchBagSeqPairIter(WinMatchBag& bag);
    ~WinMatchBagSeqPairIter();
    WinMatchBagSeqPairIter(const WinMatchBagSeqPairIter&) = delete;
    WinMatchBagSeqPairIter& operator=(const WinMatchBagSeqPairIter&) = delete;

    // The window matches of the first / the next pair of series, ordered by
    // first and then second start; false when there is none.
    bool current(std::vector<WinMatch>& group);
    bool next(std::vector<WinMatch>& group);

private:
    bool readGroup(std::vector<WinMatch>& group, bool first);

    WinMatchBag& bag_;
    long start_ = 0;
    long end_ = 0;
    bool fileMode_ = false;
    FILE* in_ = nullptr;
    bool havePending_ = false;
    WinMatch pending_{};
    std::string sortedName_;
};

} // namespace zyr::simseq

#endif
