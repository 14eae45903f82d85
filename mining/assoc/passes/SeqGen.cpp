// Sequence candidate generation: the prefix join, the extension by large
// items under a selection and the head-tail join, with their subsequence
// probes against the large tree.
#include "mining/assoc/passes/SeqGen.h"

#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/Sequence.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/passes/AprioriStat.h"

namespace {

std::size_t at(long p) {
    return static_cast<std::size_t>(p);
}

// The unchecked downcast relies on snapshot having removed the entries that are not Sequences.
const Sequence* seqAt(const StringArr& a, long p) {
    return static_cast<const Sequence*>(a[static_cast<int32_t>(p)]);
}

ItemNo itemOf(const Sequence* s, long p) {
    return s->items[at(p)];
}

unsigned char flagOf(const Sequence* s, long p) {
    return s->itemsetStart[at(p)];
}

long byHead(Sequence* a, Sequence* b) {
    return seq_cmp(a, b);
}

long byTailKey(Sequence* a, Sequence* b) {
    return seq_2_cmp(a, b);
}

// A snapshot of tree in the given order, holding only its sequences of the
// length of the first (the shortest): others cannot take part in a join.
StringArr* snapshot(const HashTree& tree, long (*order)(Sequence*, Sequence*)) {
    StringArr* a = tree.get_all();
    // The dynamic_cast finds entries of other types, which must go before the sort because the
    // order functions work on Sequences only.
    for (int32_t p = 0; p < a->last; ++p) {
        if (dynamic_cast<Sequence*>((*a)[p]) == nullptr) {
            a->rm_str(p);
        }
    }
    a->xssort(order);
    int32_t keep = 0;
    // The bound is tested before entry 0 is read, so an empty array falls through with keep 0. The
    // equal lengths kept here let the joins use a single n for both partners.
    while (keep < a->last && (*a)[keep]->count == (*a)[0]->count) {
        ++keep;
    }
    a->last = keep;
    return a;
}

} // namespace

// A candidate is one item longer than the s it borrows, which is why it can be inspected and
// probed without allocating a Sequence.
int32_t SeqGen::Cand::length() const {
    return s->count + 1;
}

ItemNo SeqGen::Cand::itemAt(int32_t p) const {
    if (front) {
        return p == 0 ? item : itemOf(s, p - 1);
    }
    return p == s->count ? item : itemOf(s, p);
}

// Position 0 starts an itemset whatever is stored. In the front form, flag replaces the start flag
// of s's first item: item 3 before {5}{1} gives {3}{5}{1} with flag 1 and {3,5}{1} with flag 0.
unsigned char SeqGen::Cand::flagAt(int32_t p) const {
    if (p == 0) {
        return 1;
    }
    if (front) {
        return p == 1 ? flag : flagOf(s, p - 1);
    }
    return p == s->count ? flag : flagOf(s, p);
}

SeqGen::~SeqGen() {
    if (sorted != nullptr) {
        releaseSnapshot(sorted);
    }
}

// An empty snapshot gives n = 0, which marks the generator exhausted. The scratch sequence holds n
// items, exactly what remains of an (n+1)-item candidate after one is dropped.
void SeqGen::init(HashTree& large, AprioriStat& astat) {
    largeTree = &large;
    stat = &astat;
    sorted = snapshot(large, &byHead);
    n = sorted->last == 0 ? 0 : (*sorted)[0]->count;
    exhausted = n < 1;
    scratch = std::make_unique<Sequence>(n > 0 ? n : 1, 0);
}

// Builds the shortened sequence in scratch, so a call overwrites the result of the previous one.
// For {1,2}{3}, dropping position 0 gives {2}{3}, since the 2 inherits the start flag; dropping
// position 1 gives {1}{3}.
bool SeqGen::smallProbe(const Cand& c, int32_t d) {
    const int32_t len = c.length();
    if (scratch->capacity < len - 1) {
        scratch->expand(len - 1);
    }
    int32_t q = 0;
    for (int32_t p = 0; p < len; ++p) {
        if (p == d) {
            continue;
        }
        // Dropping the first item of an itemset passes its start on;
        // dropping a one-item itemset removes it.
        unsigned char f = c.flagAt(p);
        if (p == d + 1) {
            f = static_cast<unsigned char>(f | c.flagAt(d));
        }
        scratch->items[at(q)] = c.itemAt(p);
        scratch->itemsetStart[at(q)] = f;
        ++q;
    }
    scratch->count = q;
    // This test must precede the lookup: a sequence with no selected item would be missing from
    // the tree whatever its support, and its absence would wrongly prune the candidate.
    if (selection && !scratch->selected(*selection)) {
        return false;
    }
    return largeTree->get_str(scratch.get()) == nullptr;
}

void SeqGen::countPruned() {
    stat->npruned[at(stat->npasses)] += 1;
}

// A flag of 1 ends the comparison with the item before, so {3}{3} passes while {3,3} and {4,3}
// fail.
bool SeqGen::wellFormed(const Cand& c) {
    for (int32_t p = 1; p < c.length(); ++p) {
        if (c.flagAt(p) == 0 && c.itemAt(p - 1) >= c.itemAt(p)) {
            return false;
        }
    }
    return true;
}

// The order check runs before the probe, so a malformed candidate is not counted as pruned. The
// Sequence is allocated only once both tests pass, and count advances only then; out needs room
// for the caller's largest batch.
template <class Probe> bool SeqGen::emit(const Cand& c, Probe small, Sequence** out, int& count) {
    if (!wellFormed(c)) {
        // Only a malformed large sequence leads here; a pattern with an
        // item twice in one itemset could never be counted right.
        assocTracef("Sequence candidate skipped: item %d out of order in an itemset",
                    static_cast<int>(c.item));
        return false;
    }
    if (small(c)) {
        countPruned();
        return false;
    }
    out[count++] =
        c.front ? new Sequence(c.item, *c.s, c.flag) : new Sequence(*c.s, c.item, c.flag);
    return true;
}

// ---------------------------------------------------------------- normal

SeqGenNormal::SeqGenNormal(HashTree& large, AprioriStat& astat) {
    init(large, astat);
}

SeqGenNormal::SeqGenNormal(HashTree& large, AprioriStat& astat, const BitMap* sel,
                           HashTree* singles)
    : extending(true) {
    // init sets exhausted from the large tree, so it has to run before the singles are added to
    // that flag at the end.
    init(large, astat);
    if (sel != nullptr) {
        selection = std::make_unique<BitMap>(*sel);
    }
    // Null singles become an empty array, which leaves the generator exhausted instead of needing
    // null checks in extend.
    singlesArr = singles != nullptr ? singles->get_all() : new StringArr(0);
    for (int32_t p = 0; p < singlesArr->last; ++p) {
        // extend reads items[0] of these entries, so those without an item are removed, and
        // compact closes the gaps before the array is indexed by position.
        if ((*singlesArr)[p]->count < 1) {
            singlesArr->rm_str(p);
        }
    }
    singlesArr->compact();
    exhausted = exhausted || singlesArr->last == 0;
}

SeqGenNormal::~SeqGenNormal() {
    if (singlesArr != nullptr) {
        releaseSnapshot(singlesArr);
    }
}

// Probing starts at 1 because dropping position 0 removes the new item and leaves s, which is
// already large.
bool SeqGenNormal::small_subseq(ItemNo item, Sequence* s, unsigned char flag) {
    Cand c{s, item, flag, true};
    for (int32_t d = 1; d < c.length(); ++d) {
        if (smallProbe(c, d)) {
            return true;
        }
    }
    return false;
}

// Dropping the new item leaves s, so that position is not probed. In the join, dropping the last
// item of s leaves the other joined sequence, large as well; an extension has no such partner and
// needs the extra probe.
bool SeqGenNormal::small_subseq(Sequence* s, ItemNo item, unsigned char flag) {
    Cand c{s, item, flag, false};
    const int32_t last = s->count - 1;
    for (int32_t d = 0; d < last; ++d) {
        if (smallProbe(c, d)) {
            return true;
        }
    }
    return extending && last >= 0 && smallProbe(c, last);
}

int SeqGenNormal::get_next(Sequence** out) {
    // Besides keeping the result at 0 once finished, this guards the n = 0 case, where join and
    // extend would read item n - 1.
    if (exhausted) {
        return 0;
    }
    int got = extending ? extend(out) : join(out);
    if (got == 0) {
        exhausted = true;
    }
    return got;
}

// With n = 1 there is nothing to compare, so all large 1-sequences fall into one block.
bool SeqGenNormal::samePrefix(const Sequence* a, const Sequence* b) const {
    for (int32_t p = 0; p + 1 < n; ++p) {
        if (itemOf(a, p) != itemOf(b, p) || flagOf(a, p) != flagOf(b, p)) {
            return false;
        }
    }
    return true;
}

// Pairs the sequences within a block of equal prefixes; i, j and the block bounds are members so
// that the next call resumes after the last pair. For {1} and {2} the pair gives {1,2}, {1}{2} and
// {2}{1}, and {1} paired with itself gives {1}{1}.
int SeqGenNormal::join(Sequence** out) {
    const StringArr& A = *sorted;
    const long size = A.last;
    auto back = [this](const Cand& c) {
        return small_subseq(const_cast<Sequence*>(c.s), c.item, c.flag);
    };
    while (i < size) {
        // Blocks are found by scanning neighbours, which depends on the sort placing equal
        // prefixes side by side.
        if (i >= blockEnd) {
            blockBegin = i;
            blockEnd = i + 1;
            while (blockEnd < size && samePrefix(seqAt(A, i), seqAt(A, blockEnd))) {
                ++blockEnd;
            }
            j = i;
        }
        while (j < blockEnd) {
            const Sequence* s1 = seqAt(A, i);
            const Sequence* s2 = seqAt(A, j);
            // j moves on before anything is emitted, so returning a batch cannot repeat this pair.
            ++j;
            const ItemNo a = itemOf(s2, n - 1);
            const unsigned char fa = flagOf(s2, n - 1);
            const ItemNo b = itemOf(s1, n - 1);
            const unsigned char fb = flagOf(s1, n - 1);
            int got = 0;
            // Both last items must relate to the prefix in the same way to share an itemset:
            // {7}{1} and {7}{2} give {7}{1,2}, and {7,1} and {7,2} give {7,1,2}.
            if (fa == fb && b < a) {
                emit(Cand{s1, a, 0, false}, back, out, got);
            }
            if (fa == 1) {
                emit(Cand{s1, a, 1, false}, back, out, got);
            }
            // The second condition stops a sequence paired with itself from producing the same
            // candidate twice.
            if (fb == 1 && !(fa == 1 && a == b)) {
                emit(Cand{s2, b, 1, false}, back, out, got);
            }
            if (got > 0) {
                return got;
            }
        }
        ++i;
        // Starting j at i rather than at blockBegin visits each unordered pair once; the mirrored
        // order is covered by the emit above that appends to s2.
        j = i;
    }
    return 0;
}

// Tries each large sequence with each single in up to four ways, which is what kSeqGenBatch allows
// for. With s = {5}{1} and x0 = 3 these are {3}{5}{1}, {5}{1}{3}, {3,5}{1} and {5}{1,3}.
int SeqGenNormal::extend(Sequence** out) {
    const StringArr& A = *sorted;
    const StringArr& X = *singlesArr;
    auto front = [this](const Cand& c) {
        return small_subseq(c.item, const_cast<Sequence*>(c.s), c.flag);
    };
    auto back = [this](const Cand& c) {
        return small_subseq(const_cast<Sequence*>(c.s), c.item, c.flag);
    };
    while (i < A.last) {
        while (j < X.last) {
            const Sequence* s = seqAt(A, i);
            const ItemNo x0 = X[static_cast<int32_t>(j)]->items[0];
            ++j;
            int got = 0;
            emit(Cand{s, x0, 1, true}, front, out, got);
            emit(Cand{s, x0, 1, false}, back, out, got);
            // Joining the first or last itemset is tried only where the item keeps it ascending,
            // so emit does not have to reject it.
            if (x0 < itemOf(s, 0)) {
                emit(Cand{s, x0, 0, true}, front, out, got);
            }
            if (x0 > itemOf(s, n - 1)) {
                emit(Cand{s, x0, 0, false}, back, out, got);
            }
            if (got > 0) {
                return got;
            }
        }
        ++i;
        j = 0;
    }
    return 0;
}

// ---------------------------------------------------------------- max gap

SeqGenMaxGap::SeqGenMaxGap(HashTree& large, AprioriStat& astat) {
    init(large, astat);
    // The second snapshot holds the same sequences sorted by tail key, so matching heads and tails
    // can be found by merging the two arrays.
    byTail = snapshot(large, &byTailKey);
}

SeqGenMaxGap::~SeqGenMaxGap() {
    if (byTail != nullptr) {
        releaseSnapshot(byTail);
    }
}

bool SeqGenMaxGap::middleSmall(const Cand& c) {
    // s's items 1..n-2 sit at the same positions of c in both forms only
    // when s comes first; in front of s they are one further on.
    const int32_t shift = c.front ? 1 : 0;
    for (int32_t d = 1; d + 1 < c.s->count; ++d) {
        // Two starts in a row mean that the item at d is an itemset alone. In {1}{2}{3} the 2 is
        // skipped, while in {1}{2,3}{4} both 2 and 3 are probed.
        if (flagOf(c.s, d) == 1 && flagOf(c.s, d + 1) == 1) {
            continue;
        }
        if (smallProbe(c, d + shift)) {
            return true;
        }
    }
    return false;
}

bool SeqGenMaxGap::small_subseq(ItemNo item, Sequence* s, unsigned char flag) {
    return middleSmall(Cand{s, item, flag, true});
}

bool SeqGenMaxGap::small_subseq(Sequence* s, ItemNo item, unsigned char flag) {
    return middleSmall(Cand{s, item, flag, false});
}

bool SeqGenMaxGap::sameHead(const Sequence* a, const Sequence* b) const {
    for (int32_t m = 0; m + 1 < n; ++m) {
        if (itemOf(a, m) != itemOf(b, m) || flagOf(a, m) != flagOf(b, m)) {
            return false;
        }
    }
    return true;
}

// The flag at position 1 is left out because that item becomes the first once the head is dropped:
// {1,2}{3} and {1}{2}{3} both have the tail {2}{3}.
bool SeqGenMaxGap::sameTail(const Sequence* a, const Sequence* b) const {
    for (int32_t m = 1; m < n; ++m) {
        if (itemOf(a, m) != itemOf(b, m) || (m >= 2 && flagOf(a, m) != flagOf(b, m))) {
            return false;
        }
    }
    return true;
}

// Items are compared before flags at each position, and a start flag ranks after a joined item.
// This must agree with the order of both snapshots, or the merge would step past matching blocks.
int SeqGenMaxGap::keyCmp(const Sequence* head, const Sequence* tail) const {
    for (int32_t m = 0; m + 1 < n; ++m) {
        const ItemNo h = itemOf(head, m);
        const ItemNo t = itemOf(tail, m + 1);
        if (h != t) {
            return h < t ? -1 : 1;
        }
        if (m >= 1 && flagOf(head, m) != flagOf(tail, m + 1)) {
            return flagOf(head, m) == 1 ? 1 : -1;
        }
    }
    return 0;
}

// Merges the two block lists: the side with the smaller key advances until the keys agree. Both
// sides first leave their current block, which is right because a key occurs in one block per
// side; the zero start values make the first call begin at the front.
bool SeqGenMaxGap::move_to_next_blocks() {
    const StringArr& H = *sorted;
    const StringArr& T = *byTail;
    auto nextHead = [&] {
        headBegin = headEnd;
        headEnd = headBegin + 1;
        while (headEnd < H.last && sameHead(seqAt(H, headBegin), seqAt(H, headEnd))) {
            ++headEnd;
        }
    };
    auto nextTail = [&] {
        tailBegin = tailEnd;
        tailEnd = tailBegin + 1;
        while (tailEnd < T.last && sameTail(seqAt(T, tailBegin), seqAt(T, tailEnd))) {
            ++tailEnd;
        }
    };
    nextHead();
    nextTail();
    while (headBegin < H.last && tailBegin < T.last) {
        int c = keyCmp(seqAt(H, headBegin), seqAt(T, tailBegin));
        if (c == 0) {
            return true;
        }
        if (c < 0) {
            nextHead();
        } else {
            nextTail();
        }
    }
    return false;
}

int SeqGenMaxGap::get_next(Sequence** out) {
    if (exhausted) {
        return 0;
    }
    const StringArr& H = *sorted;
    const StringArr& T = *byTail;
    auto back = [this](const Cand& c) { return middleSmall(c); };
    for (;;) {
        // A negative j means that no block pair is loaded, as at the start and after a pair of
        // blocks is used up.
        if (j < 0) {
            if (!move_to_next_blocks()) {
                exhausted = true;
                return 0;
            }
            i = headBegin;
            j = tailBegin;
        }
        while (i < headEnd) {
            while (j < tailEnd) {
                // s2 comes from the head block and s1 from the tail block. For s1 = {1,2}{3} and
                // s2 = {2}{3}{4} the shared part is {2}{3}, and appending the 4 with its own flag
                // gives {1,2}{3}{4}.
                const Sequence* s2 = seqAt(H, i);
                const Sequence* s1 = seqAt(T, j);
                ++j;
                int got = 0;
                emit(Cand{s1, itemOf(s2, n - 1), flagOf(s2, n - 1), false}, back, out, got);
                if (got > 0) {
                    return got;
                }
            }
            ++i;
            // Each head entry meets the whole tail block, so j rewinds to the block's start, not
            // to 0.
            j = tailBegin;
        }
        j = -1;
    }
}
