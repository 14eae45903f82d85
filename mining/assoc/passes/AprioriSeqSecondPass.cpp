// The second pass of sequential-pattern mining without item selection:
// every pair of large items is counted as the one-itemset sequence <(a b)>
// and, in both orders and for an item with itself, as the sequence <(a)(b)>,
// in two matrices indexed by the items' dense numbers. The rows are counted
// in blocks that fit the free memory, one scan of the customers a block; a
// stamp per cell makes a customer count once. Both scans go by the times of
// the occurrences: one itemset is a set of occurrences of one time (within
// the window, when there is one), whichever transactions they come from.
#include "mining/assoc/passes/AprioriSeq.h"
#include "mining/assoc/passes/PassLoop.h"

#include "mining/assoc/PatternPar.h"
#include "mining/assoc/input/Customer.h"
#include "mining/assoc/input/DbCustIter.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/XSequence.h"
#include "mining/assoc/parallel/ParApriori.h"
#include "mining/assoc/parallel/ParCount.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/WorkingMem.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Stamps hold the scan's ordinal of the last customer counted in the cell
// (from 1), so that no customer number, whatever the input holds, can match
// the start value.
constexpr int32_t kNoCustomer = 0;

std::size_t at(long i) {
    return static_cast<std::size_t>(i);
}

// An array charged to AprioriSeq::mem_used for its lifetime.
template <class T> class Charged {
public:
    Charged(std::size_t n, T init) : v(n, init), bytes_(static_cast<int64_t>(sizeof(T) * n)) {
        AprioriSeq::mem_used += bytes_;
    }
    ~Charged() { AprioriSeq::mem_used -= bytes_; }
    Charged(const Charged&) = delete;
    Charged& operator=(const Charged&) = delete;
    T* data() { return v.data(); }
    T& operator[](std::size_t i) { return v[i]; }
    std::vector<T> v;

private:
    int64_t bytes_;
};

void progress(float offset, float factor, long message, float value) {
    AprioriStat::progressOffset = offset;
    AprioriStat::progressFactor = factor;
    AprioriStat::pinfoMessageId = message;
    AprioriStat::updateProgressIndicator(value);
}

// The last row of the block that starts at lo: rows are taken one at a
// time, row r costing 2m - r cells, until their total reaches a cell for
// every 8 free bytes or row m - 1 is taken; lo - 1 when not one cell is
// free.
long blockEnd(long lo, long m, int64_t freeBytes) {
    int64_t budget = freeBytes / 8;
    if (budget < 1) {
        return lo - 1;
    }
    int64_t total = 0;
    long r = lo;
    for (; r < m - 1; ++r) {
        total += 2 * static_cast<int64_t>(m) - r;
        if (total >= budget) {
            break;
        }
    }
    return r;
}

inline void bump(int32_t* cnt, int32_t* stamp, long cell, int32_t customer) {
    if (stamp[cell] != customer) {
        stamp[cell] = customer;
        cnt[cell] += 1;
    }
}

// One scan over the customers. Without a window an itemset is one time;
// with one, times at most slide apart. A later itemset lies at least minGap
// after the first and, with a maximum gap, at most maxGap after it. The
// first itemset is matched only at times 0 or later. Times never decrease
// along a history (the iterator checks the order of customer runs).
double countScan(Db& db, DbStat& stats, const int32_t* map, int32_t** sameCnt, int32_t** sameStamp,
                 int32_t** seqCnt, int32_t** seqStamp, const FlatTax* ftax, const BitMap* filter,
                 long minGap, long maxGap, long slide) {
    AprioriStat::pinfoMessageId = 8107;
    DbCustIter customers(db, ftax, filter);
    const int32_t nslots = stats.nitem_slots;
    auto dense = [map, nslots](ItemNo x) { return x >= 0 && x < nslots ? map[at(x)] : 0; };
    while (Customer* c = customers()) {
        const long done = customers.customers();
        AprioriStat::scanProgress(done, static_cast<long>(stats.ncust_total));
        const auto id = static_cast<int32_t>(done);
        const int32_t* times = c->times.get();
        const ItemNo* items = c->items.get();
        const int32_t* end = times + c->count;
        for (int32_t p = 0; p < c->count; ++p) {
            int32_t a = dense(items[p]);
            const int64_t t = times[p];
            if (a == 0 || sameCnt[a] == nullptr || t < 0) {
                continue;
            }
            // Same itemset: every other occurrence within the window.
            int64_t low = std::max<int64_t>(t - slide, 0);
            int64_t high = t + slide;
            const int32_t* q = std::lower_bound(
                times, end, low, [](int32_t v, int64_t x) { return static_cast<int64_t>(v) < x; });
            for (; q != end && *q <= high; ++q) {
                int32_t b = dense(items[q - times]);
                if (b > a) {
                    bump(sameCnt[a], sameStamp[a], b - a, id);
                }
            }
            // Later itemsets: from minGap after t, up to maxGap after it.
            const int32_t* r = std::lower_bound(times, end, t + minGap, [](int32_t v, int64_t x) {
                return static_cast<int64_t>(v) < x;
            });
            for (; r != end && (maxGap <= 0 || *r <= t + maxGap); ++r) {
                int32_t b = dense(items[r - times]);
                if (b != 0) {
                    bump(seqCnt[a], seqStamp[a], b, id);
                }
            }
        }
    }
    return customers.trans_len();
}

// Sums the counts of a block over the tasks, in pieces that an exchange
// can take.
void exchangeBlock(std::vector<int32_t>& counts) {
    std::size_t off = 0;
    while (off < counts.size()) {
        std::size_t n = std::min<std::size_t>(counts.size() - off, INT32_MAX);
        ParCount::exchangeCounts(counts.data() + off, static_cast<int32_t>(n));
        off += n;
    }
}

} // namespace

HashTree* AprioriSeq::mk_second_pass(Db& db, DbStat& stats, AprioriStat& astat, PatternPar& par,
                                     WorkingMem* mem, const FlatTax* ftax, const BitMap* filter,
                                     long minGap, long maxGap, long slide) {
    AprioriStat::lastProgress = 0.0f;
    AprioriStat::progressOffset = 0.0f;
    AprioriStat::pinfoMessageId = 8106;
    AprioriStat::updateProgressIndicator(0.0f);

    // Dense numbers 1..n of the large items in item order; 0 elsewhere.
    const BitMap* excl = passloop::excluded(par);
    const long nslots = std::max<long>(stats.nitem_slots, 0);
    Charged<int32_t> map(at(nslots), 0);
    std::vector<ItemNo> large(1, 0);
    for (ItemNo x = 1; x < nslots; ++x) {
        if (stats.item_count[at(x)] >= par.minSupCount && !(excl != nullptr && excl->isSet(x))) {
            large.push_back(x);
            map[at(x)] = static_cast<int32_t>(large.size() - 1);
        }
    }
    Charged<int32_t> inverse(large.size(), 0);
    std::copy(large.begin(), large.end(), inverse.v.begin());
    const long m = static_cast<long>(large.size());
    Charged<int32_t*> sameCnt(at(m), nullptr);
    Charged<int32_t*> sameStamp(at(m), nullptr);
    Charged<int32_t*> seqCnt(at(m), nullptr);
    Charged<int32_t*> seqStamp(at(m), nullptr);
    HashTree* result = new_cHashTree(stats);

    const bool fuzzy = maxGap > 0 || slide >= 1;
    long lo = 1;
    while (lo < m) {
        // A block starts: the tasks agree on their free memory.
        if (mem != nullptr) {
            mem->agree();
        }
        int64_t avail = (mem != nullptr ? mem->freeMem() : 0) - AprioriSeq::mem_used;
        long hi = blockEnd(lo, m, avail);
        if (hi < lo) {
            assocFatal(-1, 8010);
        }
        std::size_t cells = 0;
        for (long r = lo; r <= hi; ++r) {
            cells += at(2 * m - r);
        }
        Charged<int32_t> cnt(cells, 0);
        Charged<int32_t> stamp(cells, kNoCustomer);
        std::size_t off = 0;
        for (long r = lo; r <= hi; ++r) {
            sameCnt[at(r)] = cnt.data() + off;
            sameStamp[at(r)] = stamp.data() + off;
            off += at(m - r);
            seqCnt[at(r)] = cnt.data() + off;
            seqStamp[at(r)] = stamp.data() + off;
            off += at(m);
        }

        progress(0.1f, 0.8f, 8106, 0.1f);
        AprioriStat::lastProgress = 0.1f;
        double len = fuzzy ? sp_count_fuzzy(db, stats, map.data(), sameCnt.data(), sameStamp.data(),
                                            seqCnt.data(), seqStamp.data(), ftax, filter, minGap,
                                            maxGap, slide)
                           : sp_count(db, stats, map.data(), sameCnt.data(), sameStamp.data(),
                                      seqCnt.data(), seqStamp.data(), ftax, filter, minGap);
        astat.trans_len[at(astat.npasses)] = len;
        progress(0.9f, 0.1f, 8107, 0.9f);
        AprioriStat::lastProgress = 0.9f;

        // A customer belongs to one task: only the counts travel.
        if (ParApriori::_alg == 1) {
            exchangeBlock(cnt.v);
        }
        sp_consolidate(*result, inverse.data(), sameCnt.data(), seqCnt.data(), m, astat,
                       par.minSupCount);
        for (long r = lo; r <= hi; ++r) {
            sameCnt[at(r)] = nullptr;
            sameStamp[at(r)] = nullptr;
            seqCnt[at(r)] = nullptr;
            seqStamp[at(r)] = nullptr;
        }
        lo = hi + 1;
    }

    AprioriStat::progressOffset = 0.0f;
    AprioriStat::pinfoMessageId = 8107;
    AprioriStat::progressFactor = 1.0f;
    AprioriStat::updateProgressIndicator(1.0f);
    AprioriStat::lastProgress = 0.0f;
    return result;
}

double AprioriSeq::sp_count(Db& db, DbStat& stats, const int32_t* map, int32_t** sameCnt,
                            int32_t** sameStamp, int32_t** seqCnt, int32_t** seqStamp,
                            const FlatTax* ftax, const BitMap* filter, long minGap) {
    return countScan(db, stats, map, sameCnt, sameStamp, seqCnt, seqStamp, ftax, filter, minGap, 0,
                     0);
}

double AprioriSeq::sp_count_fuzzy(Db& db, DbStat& stats, const int32_t* map, int32_t** sameCnt,
                                  int32_t** sameStamp, int32_t** seqCnt, int32_t** seqStamp,
                                  const FlatTax* ftax, const BitMap* filter, long minGap,
                                  long maxGap, long slide) {
    return countScan(db, stats, map, sameCnt, sameStamp, seqCnt, seqStamp, ftax, filter, minGap,
                     maxGap, slide < 0 ? 0 : slide);
}

void AprioriSeq::sp_consolidate(HashTree& large, const int32_t* inverse, int32_t** sameCnt,
                                int32_t** seqCnt, long m, AprioriStat& astat, Count minsup) {
    const auto row = at(astat.npasses);
    auto take = [&](ItemNo a, ItemNo b, unsigned char flag, Count c) {
        astat.ncand[row] += 1;
        astat.cand_sup[row] += c;
        if (c >= minsup) {
            ItemNo items[2] = {a, b};
            unsigned char flags[2] = {1, flag};
            large.add(new XSequence(2, items, flags, c));
            astat.nfreq[row] += 1;
            astat.freq_sup[row] += c;
        }
    };
    // Every one-itemset pair of the block before its sequences.
    for (long a = 1; a < m; ++a) {
        if (sameCnt[a] != nullptr) {
            for (long b = a + 1; b < m; ++b) {
                take(inverse[a], inverse[b], 0, sameCnt[a][b - a]);
            }
        }
    }
    for (long a = 1; a < m; ++a) {
        if (seqCnt[a] != nullptr) {
            for (long b = 1; b < m; ++b) {
                take(inverse[a], inverse[b], 1, seqCnt[a][b]);
            }
        }
    }
}
