// The sequential-pattern passes: large items, the pair matrices of the
// second pass, generated candidates counted per customer, and the split of
// the results into itemsets and sequences.
#include "mining/assoc/AprioriSeq.h"

#include "mining/assoc/Apriori.h"
#include "mining/assoc/AprioriStat.h"
#include "mining/assoc/ControlPar.h"
#include "mining/assoc/Customer.h"
#include "mining/assoc/DbIter.h"
#include "mining/assoc/DbStat.h"
#include "mining/assoc/GroupTable.h"
#include "mining/assoc/HashTree.h"
#include "mining/assoc/HashTreeIter.h"
#include "mining/assoc/PatternPar.h"
#include "mining/assoc/Stat.h"
#include "mining/assoc/StatisticAttribs.h"
#include "mining/assoc/StringArr.h"
#include "mining/assoc/StringArrIter.h"
#include "mining/assoc/Transaction.h"
#include "mining/assoc/XSequence.h"
#include "mining/assoc/XString.h"
#include "mining/parallel/ParAlg.h"

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>

// Bytes of the pair matrices in use. second_pass adds 16 a cell for a block and takes the same
// amount off after it, and counts the figure against the free memory.
int64_t AprioriSeq::mem_used = 0;

namespace {

using Key = std::pair<std::vector<ItemNo>, std::vector<unsigned char>>;

// A key holds the items and, parallel to them, a flag that is 1 where an itemset starts, so that
// sequences compare by content. (3 5)(7) gives items 3 5 7 and flags 1 0 1.
Key keyOf(const Sequence& s) {
    Key k;
    k.first.assign(s.items.get(), s.items.get() + s.count);
    k.second.assign(s.itemsetStart.get(), s.itemsetStart.get() + s.count);
    return k;
}

// s without the item at position i; an itemset left empty disappears.
Key dropAt(const Key& s, std::size_t i) {
    Key k = s;
    bool started = k.second[i] == 1;
    k.first.erase(k.first.begin() + static_cast<std::ptrdiff_t>(i));
    k.second.erase(k.second.begin() + static_cast<std::ptrdiff_t>(i));
    // When the dropped item opened its itemset, the next item must open it instead, or it would
    // slip into the itemset before. Dropping 3 from (3 5)(7) leaves 5 7 with flags 1 1. If the
    // next item already opens an itemset, the assignment changes nothing.
    if (started && i < k.second.size()) {
        k.second[i] = 1;
    }
    return k;
}

// Sizes of the itemsets of a key, by position.
std::vector<int32_t> setSizeAt(const Key& k) {
    std::vector<int32_t> size(k.first.size(), 0);
    std::size_t b = 0;
    // Finds each run from a start up to the next flag 1 and writes its length at its positions:
    // flags 1 0 1 give sizes 2 2 1.
    while (b < k.first.size()) {
        std::size_t e = b + 1;
        while (e < k.first.size() && k.second[e] == 0) {
            ++e;
        }
        for (std::size_t i = b; i < e; ++i) {
            size[i] = static_cast<int32_t>(e - b);
        }
        b = e;
    }
    return size;
}

long seqDisplayOrder(String* a, String* b) {
    return seq_dispcmp_pval(static_cast<Sequence*>(a), static_cast<Sequence*>(b));
}

} // namespace

// Gathers consecutive transactions of one group into a customer and hands it to visit with an
// ordinal counted from 0. The scan must deliver a group's transactions together, since a group
// that came back later would be visited as another customer. The same Customer object is refilled
// each time, so visit must not keep a reference to it.
void AprioriSeq::for_each_customer(Db& db, DbStat& stats, const PatternPar& par,
                                   const std::function<void(Customer&, long)>& visit) {
    Customer cust(64);
    cust.build_index(stats.nitem_slots);
    cust.set_constraints(par.minGap, par.maxGap, par.slide);
    DbIter iter(db, nullptr, 0, nullptr, false);
    long n = 0;
    // A flag of its own, because the initial 0 in current could also be a real group number.
    bool open = false;
    int32_t current = 0;
    auto flush = [&] {
        if (open) {
            // The index is set only for the visit and is taken back while the customer still holds
            // its occurrences, hence before reset.
            cust.index->set_index(&cust);
            visit(cust, n++);
            cust.index->reset_index(&cust);
            cust.reset();
        }
    };
    while (Transaction* t = iter()) {
        if (!open || t->group != current) {
            flush();
            open = true;
            current = t->group;
            cust.group = current;
        }
        // An empty transaction adds nothing, but its customer is still opened and uses up an
        // ordinal.
        if (t->count > 0) {
            cust.add_trans(t);
        }
    }
    // The last customer has no following transaction to trigger its flush. With no transactions at
    // all, open is false and nothing is visited.
    flush();
}

// Counts all pairs of large items directly in two matrices instead of generating candidates: one
// for pairs within an itemset, one for an item followed by another. The returned sequences belong
// to the caller.
std::vector<Sequence*> AprioriSeq::second_pass(Db& db, DbStat& stats, const PatternPar& par,
                                               const std::vector<ItemNo>& largeItems) {
    std::vector<int32_t> map(static_cast<std::size_t>(stats.nitem_slots), 0);
    for (std::size_t i = 0; i < largeItems.size(); ++i) {
        // Large items get ranks from 1 in list order; 0 means not large. Hence m is the number of
        // large items plus one, and column 0 stays unused.
        map[static_cast<std::size_t>(largeItems[i])] = static_cast<int32_t>(i + 1);
    }
    auto m = static_cast<std::size_t>(largeItems.size() + 1);
    // Rows of the pair matrices fit the free memory in blocks, one data scan
    // a block: a row costs four cells of m counts and stamps.
    const int64_t rowBytes = 16 * static_cast<int64_t>(m);
    int64_t freeBytes = par.memSize - BaseString::mem_used - mem_used;
    int64_t rowsFit = freeBytes > 0 ? freeBytes / rowBytes : 0;
    // At least one row must fit, because the block loop advances by perBlock and a step of 0 would
    // not move it.
    if (rowsFit < 1) {
        assocFatal(-1, 8010);
    }
    auto perBlock = static_cast<std::size_t>(rowsFit);
    std::vector<Sequence*> sameOut;
    std::vector<Sequence*> seqOut;
    // With 3 large items m is 4 and a row takes 64 bytes. If 150 bytes are free, two rows fit, so
    // the blocks are rows 1 to 2 and row 3, with two scans of the data.
    for (std::size_t lo = 1; lo < m; lo += perBlock) {
        std::size_t hi = std::min(m, lo + perBlock);
        std::size_t cells = (hi - lo) * m;
        // Counts of customers and the last customer counted, per cell.
        std::vector<int32_t> same(cells, 0), sameStamp(cells, -1);
        std::vector<int32_t> seq(cells, 0), seqStamp(cells, -1);
        mem_used += static_cast<int64_t>(16 * cells);
        auto bump = [](std::vector<int32_t>& cnt, std::vector<int32_t>& stamp, std::size_t cell,
                       int32_t c) {
            // The stamp makes a customer count once a cell however often the pair occurs, without
            // clearing anything between customers. Stamps start at -1 because ordinals start at 0.
            if (stamp[cell] != c) {
                stamp[cell] = c;
                ++cnt[cell];
            }
        };
        // Both scans go by times: one itemset is a set of occurrences within
        // the window (the same time without one), a later itemset starts at
        // least minGap after and, with a maximum gap, at most maxGap after.
        for_each_customer(db, stats, par, [&](Customer& c, long ordinal) {
            auto id = static_cast<int32_t>(ordinal);
            for (int32_t p = 0; p < c.count; ++p) {
                ItemNo x = c.items[static_cast<std::size_t>(p)];
                // The item number indexes map, so numbers outside the slots have to be passed over
                // before the lookup.
                if (x < 0 || x >= stats.nitem_slots) {
                    continue;
                }
                auto a = static_cast<std::size_t>(map[static_cast<std::size_t>(x)]);
                // Besides rows of other blocks this also drops items that are not large: their
                // rank 0 is below lo, which is at least 1. Columns are not split into blocks, so b
                // needs its own test against 0.
                if (a < lo || a >= hi) {
                    continue;
                }
                std::size_t row = (a - lo) * m;
                int32_t t = c.times[static_cast<std::size_t>(p)];
                for (int32_t q = 0; q < c.count; ++q) {
                    ItemNo y = c.items[static_cast<std::size_t>(q)];
                    if (q == p || y < 0 || y >= stats.nitem_slots) {
                        continue;
                    }
                    auto b = static_cast<std::size_t>(map[static_cast<std::size_t>(y)]);
                    if (b == 0) {
                        continue;
                    }
                    int32_t u = c.times[static_cast<std::size_t>(q)];
                    // p and q run through both orders of two occurrences; b > a keeps one of them,
                    // so only the upper half of the matrix is filled. With slide 2 and t = 10, u
                    // may lie from 8 to 12.
                    if (b > a && u - t <= par.slide && t - u <= par.slide && std::min(t, u) >= 0) {
                        bump(same, sameStamp, row + b, id);
                    }
                    // Here b may equal a, for an item that occurs again later. With minGap 1,
                    // maxGap 5 and t = 10, u must lie from 11 to 15. One pair of occurrences can
                    // count in both matrices, for instance u = 12 with slide 2.
                    if (u >= t + par.minGap && (par.maxGap == 0 || u - t <= par.maxGap) && t >= 0) {
                        bump(seq, seqStamp, row + b, id);
                    }
                }
            }
        });
        for (std::size_t a = lo; a < hi; ++a) {
            std::size_t row = (a - lo) * m;
            for (std::size_t b = a + 1; b < m; ++b) {
                if (same[row + b] >= par.minSupCount) {
                    ItemNo items[] = {largeItems[a - 1], largeItems[b - 1]};
                    // Flags 1 0 put both items into one itemset; 1 1 below makes two itemsets of
                    // one item each.
                    unsigned char flags[] = {1, 0};
                    sameOut.push_back(new Sequence(2, items, flags, same[row + b]));
                }
            }
            // Order matters between itemsets, so the whole row is read, including the item paired
            // with itself.
            for (std::size_t b = 1; b < m; ++b) {
                if (seq[row + b] >= par.minSupCount) {
                    ItemNo items[] = {largeItems[a - 1], largeItems[b - 1]};
                    unsigned char flags[] = {1, 1};
                    seqOut.push_back(new Sequence(2, items, flags, seq[row + b]));
                }
            }
        }
        mem_used -= static_cast<int64_t>(16 * cells);
    }
    std::vector<Sequence*> out = std::move(sameOut);
    out.insert(out.end(), seqOut.begin(), seqOut.end());
    return out;
}

// Joins s1 and s2 when s1 without its first item equals s2 without its last, and appends the last
// item of s2 to s1. (1)(2) and (2)(3) give (1)(2)(3); (1)(2) and (2 3) give (1)(2 3). Candidates
// with a required subsequence that is not large are dropped. The input stays untouched and the
// returned sequences are the caller's.
std::vector<Sequence*> AprioriSeq::generate(const std::vector<Sequence*>& large, int32_t maxGap) {
    std::set<Key> isLarge;
    // By the sequence without its first item, the join partners of s2.
    std::multimap<Key, const Sequence*> byHead;
    for (const Sequence* s : large) {
        Key k = keyOf(*s);
        isLarge.insert(k);
        // The key is the sequence without its last item, which is what the tail of s1 is looked up
        // against.
        byHead.emplace(dropAt(k, k.first.size() - 1), s);
    }
    std::vector<Sequence*> out;
    std::set<Key> made;
    for (const Sequence* s1 : large) {
        Key tail = dropAt(keyOf(*s1), 0);
        auto range = byHead.equal_range(tail);
        for (auto it = range.first; it != range.second; ++it) {
            const Sequence* s2 = it->second;
            auto last = static_cast<std::size_t>(s2->count - 1);
            unsigned char flag = s2->itemsetStart[last];
            // Within one itemset the items stay ascending.
            if (flag == 0 && s2->items[last] <= s1->last()) {
                continue;
            }
            // The flag of s2's last item decides whether the item joins the last itemset of s1 or
            // opens a new one.
            Sequence cand(*s1, s2->items[last], flag);
            Key ck = keyOf(cand);
            if (made.count(ck) != 0) {
                continue;
            }
            std::vector<int32_t> size = setSizeAt(ck);
            bool keep = true;
            // firstEnd is one past the first itemset and lastBegin is the start of the last one;
            // for a single itemset they span the whole candidate, so each of its items is checked.
            std::size_t firstEnd = 1;
            while (firstEnd < ck.first.size() && ck.second[firstEnd] == 0) {
                ++firstEnd;
            }
            std::size_t lastBegin = ck.first.size() - 1;
            while (lastBegin > 0 && ck.second[lastBegin] == 0) {
                --lastBegin;
            }
            for (std::size_t i = 0; i < ck.first.size() && keep; ++i) {
                // With a maximum gap only contiguous subsequences must be
                // large: those without an item of the first or last itemset
                // or of an itemset of two or more items.
                bool contiguous = maxGap == 0 || size[i] > 1 || i < firstEnd || i >= lastBegin;
                if (contiguous && isLarge.count(dropAt(ck, i)) == 0) {
                    keep = false;
                }
            }
            if (keep) {
                made.insert(ck);
                out.push_back(new Sequence(cand));
            }
        }
    }
    return out;
}

// Runs the passes level by level, then moves the patterns into two trees, computes their measures
// and prunes. Returns the sequence tree and passes the itemset tree out through itemsets.
HashTree* AprioriSeq::compute_seq(Db& db, PatternPar& par, ControlPar& ctl, DbStat* stats,
                                  AprioriStat* astat, Names*, HashTree** itemsets, long& count) {
    (void)astat;
    (void)ctl;
    if (ParAlg::_gsize > 1) {
        // The sequence passes do not yet sum their counts over the tasks;
        // refusing beats reporting one task's share as the support.
        assocFatal(-1, 8039, "-seq");
    }
    Count minsup = par.minSupCount < 1 ? 1 : par.minSupCount;
    // second_pass reads the minimum from par, so the floor of 1 has to be written back; with 0 it
    // would report pairs that never occur.
    par.minSupCount = minsup;
    std::vector<std::unique_ptr<Sequence>> found;
    std::vector<ItemNo> largeItems;
    for (int32_t i = 0; i < stats->nitem_slots; ++i) {
        Count c = stats->item_count[static_cast<std::size_t>(i)];
        if (c >= minsup && (par.constraintMode != 2 || !par.itemSelection)) {
            // Slots are visited in ascending order, so ranks in second_pass follow item numbers
            // and the items of a pair within one itemset come out ascending.
            largeItems.push_back(i);
            ItemNo item = i;
            unsigned char flag = 1;
            found.push_back(std::make_unique<Sequence>(1, &item, &flag, c));
        }
    }
    std::vector<Sequence*> level;
    if (par.maxPasses >= 2 && !largeItems.empty()) {
        level = second_pass(db, *stats, par, largeItems);
    }
    for (int32_t k = 3; !level.empty(); ++k) {
        for (Sequence* s : level) {
            // found takes over ownership here, while level keeps plain pointers for generate. That
            // is why level can later be cleared without deleting.
            found.emplace_back(s);
        }
        // k is the length of the candidates about to be built. With maxPasses 3, sequences of
        // length 3 are still counted, stored in the next round, and the loop ends at k = 4.
        if (k > par.maxPasses) {
            break;
        }
        std::vector<Sequence*> cands = generate(level, par.maxGap);
        if (cands.empty()) {
            break;
        }
        if (BaseString::mem_used + par.memReserve > par.memSize) {
            // No room to count this pass: the completed passes are reported.
            for (Sequence* c : cands) {
                delete c;
            }
            std::string last = std::to_string(k - 1);
            assocWarning(8012, last.c_str());
            break;
        }
        for (Sequence* c : cands) {
            // Counting below only increments, so it must start from 0 whatever the construction
            // left there.
            c->support = 0;
        }
        for_each_customer(db, *stats, par, [&](Customer& cust, long) {
            for (Sequence* c : cands) {
                // Adds at most one per customer, however often the sequence occurs in it.
                if (cust.contains(c)) {
                    ++c->support;
                }
            }
        });
        level.clear();
        for (Sequence* c : cands) {
            if (c->support >= minsup) {
                level.push_back(c);
            } else {
                delete c;
            }
        }
    }
    // One-itemset patterns are reported as itemsets; they stay in the
    // sequence tree, marked, so that expected supports can be looked up.
    auto* seqs = new HashTree(4, 64);
    auto* sets = new HashTree(4, 64);
    for (auto& s : found) {
        auto* x = new XSequence(s.get());
        if (s->num_itemsets() == 1) {
            auto* is = new XString(s->count, s->items.get(), s->support);
            is->group = s->group;
            sets->add(is);
            // A negative lift is a mark, not a measure: the measure and pruning steps for
            // sequences pass over such entries and sweep removes them in the end.
            x->lift = -7.0;
        }
        seqs->add(x);
    }
    // Taken before any pruning, so the trees may end up with fewer patterns than count says.
    count = static_cast<long>(found.size());
    found.clear();
    Count n = par.custSupport ? stats->ncust : stats->ntrans;
    StatisticAttribs::itemsets_pv_lift_ci(sets, *stats, n, ctl.confLevel);
    sequences_pv_lift_ci(seqs, *stats, ctl.confLevel);
    // 0 switches this pruning off; the lift pruning below runs only for a minimum above 0.
    if (ctl.maxPValue != 0.0) {
        pvaluePrune(ctl.maxPValue, seqs, 0);
        Apriori::pvaluePruneSets(ctl.maxPValue, sets, 0);
    }
    if (ctl.minLift > 0.0) {
        liftPrune(ctl.minLift, seqs, 0);
        Apriori::liftPruneSets(ctl.minLift, sets, 0);
    }
    // Sweeping has to wait until the expected supports are computed, because they are looked up
    // among the marked entries too.
    sweep(*seqs);
    sweep(*sets);
    *itemsets = sets;
    return seqs;
}

// Compares the observed share p of customers with the expected share e. With 200 customers,
// support 30 and e = 0.1, p is 0.15, pval is 5 (the surplus in percentage points) and lift is 1.5.
// An expected share of 0 gives lift 0 rather than a division.
void AprioriSeq::sequences_pv_lift_ci(HashTree* tree, DbStat& stats, double c) {
    auto n = static_cast<double>(stats.ncust);
    HashTreeIter it(*tree);
    while (String* s = it()) {
        auto* x = static_cast<XSequence*>(s);
        if (x->lift < 0.0 || n <= 0.0) {
            continue;
        }
        double p = static_cast<double>(x->support) / n;
        double e = x->expectedSeqSupport(tree);
        x->pval = (p - e) * 100.0;
        x->lift = e > 0.0 ? p / e : 0.0;
        Stat::wilson(p, n, c, x->supLow, x->supHigh);
    }
}

// Only marks patterns with lift below minLift and leaves them in the tree for sweep; a lift equal
// to the limit stays. Entries already marked are not counted again.
long AprioriSeq::liftPrune(double minLift, HashTree* tree, unsigned char quiet) {
    long pruned = 0;
    HashTreeIter it(*tree);
    while (String* s = it()) {
        auto* x = static_cast<XSequence*>(s);
        if (x->get_lift() >= 0.0 && x->get_lift() < minLift) {
            x->lift = -5.0;
            ++pruned;
        }
    }
    if (quiet == 0) {
        *output_stream << "Lift measure pruned " << pruned << " "
                       << "Sequences"
                       << "\n";
        checkOutputStream();
    }
    return pruned;
}

long AprioriSeq::pvaluePrune(double maxPValue, HashTree* tree, unsigned char quiet) {
    long pruned = 0;
    HashTreeIter it(*tree);
    while (String* s = it()) {
        auto* x = static_cast<XSequence*>(s);
        // Marked entries and single items are exempt.
        if (x->get_lift() < 0.0 || x->count < 2) {
            continue;
        }
        // pval is the surplus over the expected share in points, so the limit acts as a floor:
        // with 2, a pattern at 1.5 goes and one at 5 stays.
        if (x->get_pval() < maxPValue) {
            x->lift = -6.0;
            // Detached patterns are destroyed: nothing else holds them.
            delete tree->rm_str(x);
            ++pruned;
        }
    }
    if (quiet == 0) {
        *output_stream << "P-value measure pruned " << pruned << " "
                       << "Sequences"
                       << "\n";
        checkOutputStream();
    }
    return pruned;
}

// Removes and destroys whatever carries a negative lift, regardless of which step set it. It works
// through String, so it serves the sequence and the itemset tree alike.
void AprioriSeq::sweep(HashTree& tree) {
    HashTreeIter it(tree);
    while (String* s = it()) {
        if (s->get_lift() < 0.0) {
            delete tree.rm_str(s);
        }
    }
}

void show_seq(HashTree* seqs, Names* names, ControlPar& ctl) {
    StringArr* all = seqs->get_all();
    if (ctl.groups) {
        GroupTable table(all, "Sequences");
        table.display(ctl.printGroups, names);
        StringArrIter it(all);
        while (String* s = it()) {
            if (s->count > 0 && s->get_lift() >= 0.0) {
                // The group follows from the first item alone. It is set before the list is sorted
                // and displayed; empty or marked patterns keep the group they had.
                s->group = static_cast<int32_t>(table.group_id(s->items[0]));
            }
        }
    }
    std::ostream& out = *output_stream;
    out << "------------------------------- Sequences -------------------------------"
        << "\n";
    all->sort(&seqDisplayOrder);
    all->seqdisplay("sequences", names, ctl.confLevel);
    out << "-------------------------------------------------------------------------"
        << "\n";
    checkOutputStream();
    // Released last, since grouping, sorting and display all work on this list.
    releaseSnapshot(all);
}
