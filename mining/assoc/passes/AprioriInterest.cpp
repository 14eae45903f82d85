// Interest, lift and p-value pruning of itemsets and rules. An itemset or
// rule is uninteresting when its support (for rules also its confidence)
// lies strictly between 1/R and R times what a smaller or more general one
// leads one to expect.
#include "mining/assoc/passes/Apriori.h"

#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/itemsets/XSequence.h"
#include "mining/assoc/rules/Rule.h"

#include <memory>
#include <vector>

namespace {

// Finds itemsets and rules that tell little beyond what smaller or more general ones already
// imply. The interest and lift prunings of itemsets leave the entry in its tree and store a
// negative mark in its lift, whereas the rule prunings take rules out of the array and compact it.
// One family compares an entry with those one item shorter, scaling by the frequency of the
// missing item. The other climbs the taxonomy from each item and looks up the entry with an
// ancestor in its place, working from the lowest level sum upwards.
std::size_t at(long i) {
    return static_cast<std::size_t>(i);
}

// Marks written over the lift. They are negative so that the tests for lift >= 0 recognise an
// entry that is already pruned.
constexpr double kInterest = -4.0;
constexpr double kLift = -5.0;
constexpr double kPvalue = -6.0;

// The item of s that t (one item shorter, contained in s) lacks: the item at
// the first position where they differ, or s's last item.
ItemNo missingItem(const String* s, const String* t) {
    // Both item lists must be in the same order. For {1, 2, 3} and {1, 3} the lists part at the
    // second place, giving 2; for {1, 2} they never part, so the last item 3 is the answer.
    for (int32_t i = 0; i < t->count; ++i) {
        if (s->items[at(i)] != t->items[at(i)]) {
            return s->items[at(i)];
        }
    }
    return s->items[at(s->count - 1)];
}

int32_t depthOf(const Taxonomy* tax, ItemNo x) {
    const TaxNode* n = tax->node(x);
    // An item unknown to the taxonomy counts as level 0 and adds nothing to the level of its
    // itemset.
    return n != nullptr ? n->level : 0;
}

void computeLevel(XString* s, const Taxonomy* tax) {
    s->level = 0;
    for (int32_t i = 0; i < s->count; ++i) {
        s->level += depthOf(tax, s->items[at(i)]);
    }
}

long levelOrder(String* a, String* b) {
    return qsort_lvlcmp(static_cast<XString*>(a), static_cast<XString*>(b));
}

} // namespace

long qsort_lvlcmp(XString* a, XString* b) {
    return static_cast<long>(a->level) - static_cast<long>(b->level);
}

int Apriori::interestPruneSet(XString* s, DbStat&, double R) {
    double L = s->get_lift();
    // With R = 1.5 a lift of 1.2 is marked, while 1.5 itself is kept. For a positive R of 1 or
    // less the range is empty and nothing is marked.
    if (1.0 / R < L && L < R) {
        s->lift = kInterest;
        return 1;
    }
    return 0;
}

int Apriori::liftPruneSet(XString* s, double minLift) {
    // An entry with a negative lift is passed over, so an earlier mark is neither overwritten nor
    // counted a second time.
    if (s->lift >= 0.0 && s->lift < minLift) {
        s->lift = kLift;
        return 1;
    }
    return 0;
}

int Apriori::pvaluePruneSet(XString* s, double maxPValue) {
    if (s->lift >= 0.0 && s->count >= 2 && s->get_pval() < maxPValue) {
        s->lift = kPvalue;
        return 1;
    }
    return 0;
}

namespace {

// The measure against the contained entries one item shorter, over a tree
// of itemsets (XString) or of sequences (XSequence).
template <class Entry>
long pruneByOneShorter(HashTree& T, DbStat& stats, double R, unsigned char quiet) {
    HashTreeIter all(T);
    std::vector<Entry*> sets;
    while (String* s = all()) {
        sets.push_back(static_cast<Entry*>(s));
    }
    long marked = 0;
    for (Entry* s : sets) {
        // Single items have no shorter entry to be measured against. Only s is tested for a mark:
        // a marked entry still serves as t for longer ones.
        if (s->count < 2 || s->lift < 0.0) {
            continue;
        }
        for (Entry* t : sets) {
            if (t->count != s->count - 1 || !s->contains(t)) {
                continue;
            }
            ItemNo x = missingItem(s, t);
            float E = static_cast<float>(static_cast<double>(t->support) *
                                         static_cast<double>(stats.count_of(x)) /
                                         static_cast<double>(stats.ntrans));
            // Both bounds are cut to whole counts. If t has support 100 and x occurs in 200 of
            // 1000 transactions, E is 20; R = 1.5 gives U = 30 and D = 13, so supports 14 to 29
            // are marked, and 13 and 30 are not.
            auto U = static_cast<Count>(E * R);
            auto D = static_cast<Count>(E / R);
            if (s->support >= U) {
                continue;
            }
            // One shorter entry that predicts the support is enough. When the support is at or
            // below D, the search goes on with the next t.
            if (s->support > D) {
                s->lift = kInterest;
                ++marked;
                break;
            }
        }
    }
    if (!quiet) {
        assocTracef("Interest measure: %f pruned %ld sets.", R, marked);
    }
    return marked;
}

} // namespace

long Apriori::interestPruneSets(HashTree& T, DbStat& stats, double R, unsigned char quiet) {
    return pruneByOneShorter<XString>(T, stats, R, quiet);
}

long Apriori::interestPruneSeqSets(HashTree& T, DbStat& stats, double R, unsigned char quiet) {
    return pruneByOneShorter<XSequence>(T, stats, R, quiet);
}

// Returns 0 when a generalisation of s in T already accounts for its support, else 1. Each parent
// of item is put in its place at pos; if T lacks the resulting itemset, the climb continues from
// that parent. An item without parents ends the climb with 1.
int Apriori::interestingSet(const String* s, HashTree& T, DbStat& stats, const Taxonomy* tax,
                            double R, ItemNo item, long pos) {
    const TaxNode* node = tax->node(item);
    if (node == nullptr || node->parents.empty()) {
        return 1;
    }
    for (ItemNo a : node->parents) {
        String W(*s);
        W.items[at(pos)] = a;
        W.cleanup();
        if (const String* w = T.get_str(&W)) {
            float E = static_cast<float>(static_cast<double>(w->support) *
                                         static_cast<double>(stats.count_of(item)) /
                                         static_cast<double>(stats.count_of(a)));
            double sup = static_cast<double>(s->support);
            if (sup >= static_cast<double>(E) * R || sup <= static_cast<double>(E) / R) {
                // A generalisation that is present but predicts another support ends the climb
                // along this parent; its own ancestors are not consulted.
                continue;
            }
            return 0;
        }
        if (interestingSet(s, T, stats, tax, R, a, pos) == 0) {
            return 0;
        }
    }
    return 1;
}

long Apriori::interestPruneSets(HashTree& T, const Taxonomy* tax, DbStat& stats, double R,
                                unsigned char quiet) {
    if (tax == nullptr) {
        return 0;
    }
    std::unique_ptr<StringArr> snap(T.get_all());
    for (int32_t i = 0; i < snap->last; ++i) {
        computeLevel(static_cast<XString*>((*snap)[i]), tax);
    }
    // Levels must be computed for the whole snapshot before it is sorted by them.
    snap->sort(&levelOrder);
    long marked = 0;
    int32_t i = 0;
    if (snap->last > 0) {
        // Entries of the lowest level are passed over, since nothing in the snapshot lies below
        // them for a comparison.
        int32_t first = static_cast<XString*>((*snap)[0])->level;
        while (i < snap->last && static_cast<XString*>((*snap)[i])->level == first) {
            ++i;
        }
    }
    for (; i < snap->last; ++i) {
        auto* s = static_cast<XString*>((*snap)[i]);
        if (s->count < 2) {
            continue;
        }
        for (int32_t p = 0; p < s->count; ++p) {
            // Each position is generalised on its own, and the first one that explains the support
            // settles the matter. Marked entries stay in T and can still serve as generalisations.
            if (interestingSet(s, T, stats, tax, R, s->items[at(p)], p) == 0) {
                s->lift = kInterest;
                ++marked;
                break;
            }
        }
    }
    // The entries belong to T. Emptying the array before it is destroyed leaves its destructor
    // nothing to act on.
    snap->last = 0;
    snap->holes = 0;
    if (!quiet) {
        assocTracef("Taxonomy based interest measure: %f pruned %ld sets.", R, marked);
    }
    return marked;
}

long Apriori::liftPruneSets(double minLift, HashTree* T, unsigned char quiet) {
    long marked = 0;
    HashTreeIter it(*T);
    while (String* s = it()) {
        marked += liftPruneSet(static_cast<XString*>(s), minLift);
    }
    if (!quiet) {
        assocTracef("Lift measure pruned %ld sets.", marked);
    }
    return marked;
}

long Apriori::pvaluePruneSets(double maxPValue, HashTree* T, unsigned char quiet) {
    long removed = 0;
    HashTreeIter it(*T);
    while (String* s = it()) {
        auto* x = static_cast<XString*>(s);
        if (x->lift >= 0.0 && x->count >= 2 && x->get_pval() < maxPValue) {
            delete T->rm_str(x);
            ++removed;
        }
    }
    if (!quiet) {
        assocTracef("P-value measure: %f pruned %ld rules.", maxPValue, removed);
    }
    return removed;
}

// Compares each rule with those one item shorter in the head or in the body. Support or confidence
// within the expected range is enough on its own to delete the rule. A deleted rule is no longer
// used for comparison, so the result can depend on the order of the array.
long Apriori::interestPruneRules(StringArr& rules, DbStat& stats, double R, unsigned char quiet) {
    long deleted = 0;
    const double N = static_cast<double>(stats.ntrans);
    for (int32_t i = 0; i < rules.last; ++i) {
        auto* r = static_cast<Rule*>(rules[i]);
        // A rule of two items has only one in its head and one in its body, so no shorter rule
        // exists.
        if (r == nullptr || r->count < 3) {
            continue;
        }
        bool uninteresting = false;
        for (int32_t j = 0; j < rules.last && !uninteresting; ++j) {
            auto* q = static_cast<Rule*>(rules[j]);
            // As the lengths differ by one, an equal head size means that the body lacks the item,
            // and an equal body size that the head lacks it.
            if (q == nullptr || q->count != r->count - 1 ||
                (q->headCount != r->headCount && q->bodyCount() != r->bodyCount()) ||
                !r->contains(q)) {
                continue;
            }
            ItemNo x = missingItem(r, q);
            double cx = static_cast<double>(stats.count_of(x));
            double E = static_cast<double>(q->support) * cx / N;
            double sup = static_cast<double>(r->support);
            if (E / R < sup && sup < E * R) {
                uninteresting = true;
                break;
            }
            // An extra body item is expected to leave the confidence as it is, while an extra head
            // item scales it by its frequency: 0.6 with an item in 200 of 1000 transactions gives
            // 0.12.
            double C = q->headCount == r->headCount ? q->conf : cx * q->conf / N;
            if (C / R < r->conf && r->conf < C * R) {
                uninteresting = true;
            }
        }
        if (uninteresting) {
            rules.del_str(i);
            ++deleted;
        }
    }
    rules.compact();
    if (!quiet) {
        assocTracef("Interest measure: %f pruned %ld rules.", R, deleted);
    }
    return deleted;
}

// The counterpart of interestingSet for rules: here a generalisation must account for both support
// and confidence before 0 is returned.
int Apriori::interestingRule(const Rule* r, HashTree& T, DbStat& stats, const Taxonomy* tax,
                             double R, ItemNo item, long pos) {
    const TaxNode* node = tax->node(item);
    if (node == nullptr || node->parents.empty()) {
        return 1;
    }
    // The items of the head come first, so the position alone tells the side. Only that side is
    // cleaned up after the replacement, which keeps head and body apart.
    const bool inHead = pos < r->headCount;
    for (ItemNo a : node->parents) {
        Rule W(*r);
        W.items[at(pos)] = a;
        if (inHead) {
            W.cleanup_head();
        } else {
            W.cleanup_body();
        }
        if (const String* found = T.get_str(&W)) {
            const auto* w = static_cast<const Rule*>(found);
            double ratio =
                static_cast<double>(stats.count_of(item)) / static_cast<double>(stats.count_of(a));
            float E = static_cast<float>(static_cast<double>(w->support) * ratio);
            double sup = static_cast<double>(r->support);
            if (sup > static_cast<double>(E) * R || sup < static_cast<double>(E) / R) {
                continue;
            }
            // Generalising a head item changes what the rule predicts, so the confidence is scaled
            // like the support; for a body item it is carried over. With an item counted 50 times
            // and its direct parent 200 times, a head confidence of 0.8 becomes 0.2.
            double C = inHead ? w->conf * ratio : w->conf;
            if (r->conf > C * R || r->conf < C / R) {
                continue;
            }
            return 0;
        }
        if (interestingRule(r, T, stats, tax, R, a, pos) == 0) {
            return 0;
        }
    }
    return 1;
}

long Apriori::interestPruneRules(StringArr& rules, const Taxonomy* tax, DbStat& stats, double R,
                                 unsigned char quiet) {
    if (tax == nullptr || rules.last - rules.holes == 0) {
        return 0;
    }
    // Closes the gaps first, because the loops below use every slot without a null test; the check
    // above ensures that rules[0] exists.
    rules.compact();
    int32_t M = 0;
    for (int32_t i = 0; i < rules.last; ++i) {
        M = std::max(M, static_cast<Rule*>(rules[i])->headCount);
    }
    std::vector<std::unique_ptr<HashTree>> trees;
    for (int32_t h = 0; h < M; ++h) {
        trees.emplace_back(new_HashTree(stats));
    }
    // One tree per head length, since the same item list can be split into head and body in
    // different ways: 1 | 2, 3 and 1, 2 | 3 must not be taken for each other. Each rule needs at
    // least one head item.
    auto treeOf = [&trees](const Rule* r) -> HashTree& { return *trees[at(r->headCount - 1)]; };
    for (int32_t i = 0; i < rules.last; ++i) {
        auto* r = static_cast<Rule*>(rules[i]);
        computeLevel(r, tax);
        treeOf(r).add(r);
    }
    rules.sort(&levelOrder);
    long deleted = 0;
    int32_t i = 0;
    int32_t first = static_cast<Rule*>(rules[0])->level;
    while (i < rules.last && static_cast<Rule*>(rules[i])->level == first) {
        ++i;
    }
    for (; i < rules.last; ++i) {
        auto* r = static_cast<Rule*>(rules[i]);
        for (int32_t p = 0; p < r->count; ++p) {
            if (interestingRule(r, treeOf(r), stats, tax, R, r->items[at(p)], p) == 0) {
                // Tree and array hold the same rule, so it leaves the tree before the array gives
                // it up. From then on it no longer serves as a generalisation, and more specific
                // rules are measured against the ones that remain.
                treeOf(r).rm_str(r);
                rules.del_str(i);
                ++deleted;
                break;
            }
        }
    }
    for (auto& t : trees) {
        // The surviving rules still belong to the array, so the trees let go of them before they
        // are destroyed.
        t->reset();
    }
    rules.compact();
    if (!quiet) {
        assocTracef("Taxonomy based interest measure: %f pruned %ld rules.", R, deleted);
    }
    return deleted;
}
