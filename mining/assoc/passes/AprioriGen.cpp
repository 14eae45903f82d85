// Candidate generation: the classic, suffix and chain joins with their
// subset checks.
#include "mining/assoc/passes/AprioriGen.h"

#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/itemsets/StringCmp.h"
#include "mining/assoc/passes/AprioriStat.h"

namespace {

// Generates candidates one at a time by joining pairs of itemsets from sorted snapshots of the
// source tree. get_next runs the join of the current phase, and endPhase moves on when it is used
// up: suffix join (0), chain join (1), classic join (2), finished (3). Without a selection the
// work starts at phase 2. The joins keep their position in shared cursors, so a call resumes
// behind the last pair tried, and g1 < 0 tells a join to work out the bounds of its next group.
// The subsets to be checked are built in the shared scratch itemset work.
std::size_t at(long i) {
    return static_cast<std::size_t>(i);
}

ItemNo item(const String* s, long p) {
    return s->items[at(p)];
}

// The items of a and b at positions from..to-1 are equal.
bool sameItems(const String* a, const String* b, long from, long to) {
    for (long p = from; p < to; ++p) {
        if (item(a, p) != item(b, p)) {
            return false;
        }
    }
    return true;
}

long prefixOrder(String* a, String* b) {
    return str_cmp(a, b);
}

long suffixOrder(String* a, String* b) {
    return str_2_cmp(a, b);
}

} // namespace

AprioriGen::AprioriGen(HashTree& src, AprioriStat& st, unsigned char mode_)
    : large(&src), stats(&st), mode(mode_), selection(nullptr), byPrefix(nullptr),
      candidates(nullptr) {
    init(src, nullptr, nullptr);
}

// The pairs to join come from src, while the subset checks look in large_; the constructors
// without large_ use src for both.
AprioriGen::AprioriGen(HashTree& src, HashTree& large_, AprioriStat& st, unsigned char mode_)
    : large(&large_), stats(&st), mode(mode_), selection(nullptr), byPrefix(nullptr),
      candidates(nullptr) {
    init(src, nullptr, nullptr);
}

AprioriGen::AprioriGen(HashTree& src, AprioriStat& st, const BitMap* sel, HashTree* cand,
                       unsigned char mode_)
    : large(&src), stats(&st), mode(mode_), selection(sel), byPrefix(nullptr), candidates(cand) {
    init(src, sel, cand);
}

AprioriGen::AprioriGen(HashTree& src, HashTree& large_, AprioriStat& st, const BitMap* sel,
                       HashTree* cand, unsigned char mode_)
    : large(&large_), stats(&st), mode(mode_), selection(sel), byPrefix(nullptr), candidates(cand) {
    init(src, sel, cand);
}

void AprioriGen::init(HashTree& src, const BitMap* sel, HashTree* cand) {
    selection = sel;
    candidates = cand;
    byPrefix = src.get_all();
    byPrefix->sort(&prefixOrder);
    if (byPrefix->last > 0) {
        // The length of the first entry stands for the whole source, so the itemsets of src must
        // all have the same length. The copy in work gives the joins a buffer of k items.
        k = (*byPrefix)[0]->count;
        work = std::make_unique<String>(*(*byPrefix)[0]);
    }
    if (selection != nullptr) {
        bySuffix = src.get_all();
        bySuffix->sort(&suffixOrder);
        // Each join gets an equal share of the progress: three joins run for k = 2, two for other
        // lengths, because the chain join is then left out.
        AprioriStat::progressFactor = k == 2 ? 0.3333f : 0.5f;
        phase = 0;
    } else {
        AprioriStat::progressFactor = 1.0f;
        phase = 2;
    }
    AprioriStat::lastProgress = 0.0f;
    // An empty source has neither k nor work set, so no join may run; phase 3 makes get_next
    // return 0 at once.
    if (byPrefix->last == 0) {
        phase = 3;
    }
}

AprioriGen::~AprioriGen() {
    releaseSnapshot(byPrefix);
    if (bySuffix != nullptr) {
        releaseSnapshot(bySuffix);
    }
}

void AprioriGen::endPhase() {
    AprioriStat::progressOffset += AprioriStat::progressFactor;
    phase += 1;
    // The chain join builds itemsets of three items from two pairs, so it applies to k = 2 only.
    if (phase == 1 && k != 2) {
        phase = 2;
    }
    g0 = 0;
    g1 = -1;
    i = 0;
    j = 1;
    s0 = 0;
    s1 = -1;
}

void AprioriGen::rejected() {
    stats->npruned[at(stats->npasses)] += 1;
}

bool AprioriGen::found(const String& subset) const {
    if (selection != nullptr && !subset.selected(*selection)) {
        return true;
    }
    // Without a selection every subset is looked up, whatever its items.
    return large->get_str(&subset) != nullptr;
}

int AprioriGen::get_next(String*& prefix, ItemNo& next) {
    while (phase <= 2) {
        bool got = phase == 0   ? suffix(prefix, next)
                   : phase == 1 ? chain(prefix, next)
                                : classic(prefix, next);
        if (got) {
            return 1;
        }
        // The next join starts within the same call, so the caller sees one unbroken sequence of
        // candidates. Phase 3 is never left, and later calls keep returning 0.
        endPhase();
    }
    return 0;
}

// Pairs up the entries of each run that shares its first k - 1 items; the prefix order puts such
// entries side by side. The candidate is entry i plus the last item of entry j. Both entries come
// from the source, so only the other k - 1 subsets need a check.
bool AprioriGen::classic(String*& prefix, ItemNo& next) {
    StringArr& A = *byPrefix;
    const long n = A.last;
    String& w = *work;
    while (g0 < n) {
        if (g1 < 0) {
            g1 = g0 + 1;
            while (g1 < n &&
                   sameItems(A[static_cast<int32_t>(g0)], A[static_cast<int32_t>(g1)], 0, k - 1)) {
                ++g1;
            }
            i = g0;
            j = g0 + 1;
        }
        while (i < g1) {
            while (j < g1) {
                String* p = A[static_cast<int32_t>(i)];
                ItemNo x = item(A[static_cast<int32_t>(j)], k - 1);
                // Advances before any test, so that a skipped, rejected or returned pair is not
                // met again when the loop or the next call goes on.
                ++j;
                // Only a selection lets several joins reach the same candidate. The test stands
                // before the subset checks, so a repeat is not counted as pruned.
                if (selection != nullptr && candidates != nullptr &&
                    candidates->get_str(p, x) != nullptr) {
                    continue;
                }
                // The subsets without p[0], then without p[d] for d = 1..k-2.
                for (long d = 0; d + 1 < k; ++d) {
                    w.items[at(d)] = item(p, d + 1);
                }
                w.items[at(k - 1)] = x;
                w.count = static_cast<int32_t>(k);
                bool ok = found(w);
                // Each step puts back one item and thereby drops the next. For p = {1, 2, 3} and x
                // = 4 the first check is {2, 3, 4}; writing 1 into the first place then gives {1,
                // 3, 4}, the subset without 2.
                for (long d = 1; ok && d + 1 < k; ++d) {
                    w.items[at(d - 1)] = item(p, d - 1);
                    ok = found(w);
                }
                if (!ok) {
                    rejected();
                    continue;
                }
                prefix = p;
                next = x;
                return true;
            }
            ++i;
            j = i + 1;
        }
        g0 = g1;
        g1 = -1;
    }
    return false;
}

// Pairs up entries that differ only in their first item. With 3 selected and {1, 3} and {2, 3}
// large, the classic join finds no common prefix, but this one joins them on 3; the subset {1, 2}
// holds no selected item and passes, which yields {1, 2, 3}.
bool AprioriGen::suffix(String*& prefix, ItemNo& next) {
    StringArr& B = *bySuffix;
    const long n = B.last;
    String& w = *work;
    while (g0 < n) {
        if (g1 < 0) {
            g1 = g0 + 1;
            while (g1 < n &&
                   sameItems(B[static_cast<int32_t>(g0)], B[static_cast<int32_t>(g1)], 1, k)) {
                ++g1;
            }
            i = g0;
            j = g0 + 1;
        }
        while (i < g1) {
            while (j < g1) {
                String* a = B[static_cast<int32_t>(i)];
                String* b = B[static_cast<int32_t>(j)];
                ++j;
                ItemNo x = item(a, 0);
                if (candidates != nullptr && candidates->get_str(x, b) != nullptr) {
                    continue;
                }
                // {a0, b0, ..., b(k-2)}, then without b[d] for d = k-2 .. 1.
                w.items[0] = x;
                for (long d = 0; d + 1 < k; ++d) {
                    w.items[at(d + 1)] = item(b, d);
                }
                w.count = static_cast<int32_t>(k);
                bool ok = found(w);
                // For a = {1, 3, 4} and b = {2, 3, 4} the first check is {1, 2, 3}, and restoring
                // the 4 at the end turns it into {1, 2, 4}. The subsets a and b themselves need no
                // check.
                for (long d = k - 2; ok && d >= 1; --d) {
                    w.items[at(d + 1)] = item(b, d + 1);
                    ok = found(w);
                }
                if (!ok) {
                    rejected();
                    continue;
                }
                // Here the added item belongs in front of the prefix, so a caller that wants
                // sorted candidates has to sort after adding it.
                prefix = b;
                next = x;
                return true;
            }
            ++i;
            j = i + 1;
        }
        g0 = g1;
        g1 = -1;
    }
    return false;
}

// Joins a pair ending in y with a pair starting with y. With 2 selected, {1, 2} and {2, 3} share
// neither first nor last item, yet they meet at y = 2 and give {1, 2, 3}; of its subsets only {1,
// 3} is left to check.
bool AprioriGen::chain(String*& prefix, ItemNo& next) {
    StringArr& A = *byPrefix;
    StringArr& B = *bySuffix;
    const long n = A.last;
    const long m = B.last;
    String& w = *work;
    while (g0 < n) {
        ItemNo y = item(A[static_cast<int32_t>(g0)], 0);
        if (g1 < 0) {
            g1 = g0 + 1;
            while (g1 < n && item(A[static_cast<int32_t>(g1)], 0) == y) {
                ++g1;
            }
            // The run of bySuffix whose second item is y; the suffix order
            // makes it contiguous and the runs follow the groups.
            while (s0 < m && item(B[static_cast<int32_t>(s0)], 1) < y) {
                ++s0;
            }
            s1 = s0;
            while (s1 < m && item(B[static_cast<int32_t>(s1)], 1) == y) {
                ++s1;
            }
            i = g0;
            j = s0;
        }
        while (i < g1) {
            while (j < s1) {
                String* a = A[static_cast<int32_t>(i)];
                String* b = B[static_cast<int32_t>(j)];
                ++j;
                ItemNo z = item(a, 1);
                if (candidates != nullptr && candidates->get_str(b, z) != nullptr) {
                    continue;
                }
                w.items[0] = item(b, 0);
                w.items[1] = z;
                w.count = 2;
                if (!found(w)) {
                    rejected();
                    continue;
                }
                prefix = b;
                next = z;
                return true;
            }
            ++i;
            // Every entry of the group is paired with the whole run of bySuffix, so the run starts
            // over for the next one.
            j = s0;
        }
        g0 = g1;
        g1 = -1;
        // The groups come in ascending order of y, so the entries before s1 cannot match a later
        // group.
        s0 = s1;
    }
    return false;
}
