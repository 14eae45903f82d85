// Hash trees: construction, look-ups, removal with pruning and compaction,
// snapshots, reset, and counting transactions into the stored itemsets and
// customer histories into the stored sequences.
#include "mining/assoc/itemsets/HashTree.h"

#include "mining/assoc/input/Customer.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/itemsets/XString.h"

#include <iostream>

int64_t HashTree::mem_used = 0;

namespace {

int64_t treeBytes(long resultCap) {
    return static_cast<int64_t>(sizeof(HashTree)) +
           static_cast<int64_t>(sizeof(String*)) * resultCap;
}

bool equalItems(const String* t, const String* s, long start, long n) {
    for (long i = 0; i < n; ++i) {
        if (t->items[static_cast<std::size_t>(i)] !=
            s->items[static_cast<std::size_t>(start + i)]) {
            return false;
        }
    }
    return true;
}

// Position of s itself among n stored itemsets, else of the first one equal
// to it; n when there is none. Equal itemsets stored twice are told apart
// by identity, so that a caller detaches the object it holds.
template <class At> long findIn(long n, At stringAt, const String* s) {
    for (long i = 0; i < n; ++i) {
        if (stringAt(i) == s) {
            return i;
        }
    }
    for (long i = 0; i < n; ++i) {
        if (*stringAt(i) == *s) {
            return i;
        }
    }
    return n;
}

} // namespace

HashTree::HashTree(long leafCap_, long hint) : leafCap(leafCap_) {
    hashSize = 1;
    if (hint > 1) {
        hashSize = 2;
        while (hashSize < hint) {
            hashSize <<= 1;
        }
    }
    root = std::make_unique<HtNode>(leafCap);
    resultSlots = std::make_unique<String*[]>(static_cast<std::size_t>(resultCap));
    mem_used += treeBytes(resultCap);
}

HashTree::~HashTree() {
    root.reset();
    mem_used -= treeBytes(resultCap);
}

void HashTree::addFrequent(const String& s) {
    add(new XString(s.count, s.items.get(), s.support));
}

template <class ItemAt, class InList, class InEnd>
String* HashTree::lookup(long n, ItemAt itemAt, InList inList, InEnd inEnd) const {
    const HtNode* node = root.get();
    long depth = 0;
    while (depth < n && !node->isLeaf) {
        node = node->child(node->slotOf(itemAt(depth)));
        if (node == nullptr) {
            return nullptr;
        }
        ++depth;
    }
    if (depth < n) {
        for (long i = 0; i < node->nstrings; ++i) {
            if (inList(node->stringAt(i))) {
                return node->stringAt(i);
            }
        }
        return nullptr;
    }
    for (long i = 0; i < node->endHere.nelems; ++i) {
        if (inEnd(node->endHere.get(i))) {
            return node->endHere.get(i);
        }
    }
    return nullptr;
}

String* HashTree::get_str(const String* s) const {
    auto equal = [s](const String* t) { return *t == *s; };
    return lookup(
        s->count, [s](long d) { return s->items[static_cast<std::size_t>(d)]; }, equal, equal);
}

String* HashTree::get_str(const String* s, long start, long n) const {
    return lookup(
        n, [s, start](long d) { return s->items[static_cast<std::size_t>(start + d)]; },
        [s, start, n](const String* t) { return t->count == n && equalItems(t, s, start, n); },
        [s, start, n](const String* t) { return equalItems(t, s, start, n); });
}

String* HashTree::get_str(const String* s, ItemNo item) const {
    auto match = [s, item](const String* t) { return t->equalsToWithTail(s, item); };
    return lookup(
        s->count + 1,
        [s, item](long d) { return d < s->count ? s->items[static_cast<std::size_t>(d)] : item; },
        match, match);
}

String* HashTree::get_str(ItemNo item, const String* s) const {
    auto match = [s, item](const String* t) { return t->equalsToWithHead(item, s); };
    return lookup(
        s->count + 1,
        [s, item](long d) { return d == 0 ? item : s->items[static_cast<std::size_t>(d - 1)]; },
        match, match);
}

String* HashTree::rm_str(const String* s) {
    HtNode* node = root.get();
    HtNode* parent = nullptr;
    long depth = 0;
    long len = s->count;
    auto fail = []() -> String* {
        std::cerr << "HashTree::rm_str: Trying to remove non-existent string" << std::endl;
        assocFatal(-2, 8093);
    };
    while (!node->isLeaf && depth < len) {
        node->nstrings -= 1;
        parent = node;
        node = node->child(node->slotOf(s->items[static_cast<std::size_t>(depth)]));
        if (node == nullptr) {
            return fail();
        }
        ++depth;
    }
    String* found = nullptr;
    if (depth < len) {
        long i = findIn(
            node->nstrings, [node](long j) { return node->strings[j]; }, s);
        if (i == node->nstrings) {
            return fail();
        }
        found = node->strings[i];
        for (long j = i + 1; j < node->nstrings; ++j) {
            node->strings[j - 1] = node->strings[j];
        }
        node->nstrings -= 1;
        node->strings[node->nstrings] = nullptr;
    } else {
        long i = findIn(
            node->endHere.nelems, [node](long j) { return node->endHere.get(j); }, s);
        if (i == node->endHere.nelems) {
            return fail();
        }
        found = node->endHere.get(i);
        node->endHere.rm_pos(i);
    }
    if (parent != nullptr && node->isLeaf && node->nstrings == 0 && node->endHere.nelems == 0) {
        long slot = parent->slotOf(s->items[static_cast<std::size_t>(depth - 1)]);
        delete parent->children[slot];
        parent->children[slot] = nullptr;
        if (parent->nstrings < leafCap) {
            parent->compact(leafCap);
        }
    }
    return found;
}

StringArr* HashTree::get_all() const {
    auto* out = new StringArr(static_cast<int32_t>(root->nstrings));
    root->get_all(*out);
    return out;
}

void HashTree::reset() {
    root->reset();
    root = std::make_unique<HtNode>(leafCap);
}

void HashTree::nextStamp() {
    // Stamps in use are never 0: a wrap clears every visit mark first.
    stamp += 1;
    if (stamp == 0) {
        root->reset_visit();
        stamp += 1;
    }
}

void HashTree::incr_substr(Transaction& t, unsigned char perCustomer) {
    nextStamp();
    incr_sub(t, root.get(), 0, perCustomer);
}

void HashTree::incr_sub(Transaction& t, HtNode* n, long depth, unsigned char perCustomer) {
    n->visit = stamp;
    auto count = [&t, perCustomer](String* s) {
        if (!t.contains(s)) {
            return;
        }
        if (!perCustomer) {
            s->support += 1;
        } else if (s->group != t.group) {
            s->support += 1;
            s->group = t.group;
        }
    };
    if (testNode(n, count)) {
        return;
    }
    for (long i = depth; i < t.count; ++i) {
        HtNode* c = n->child(n->slotOf(t.items[static_cast<std::size_t>(i)]));
        if (c != nullptr && c->visit != stamp) {
            incr_sub(t, c, i + 1, perCustomer);
        }
    }
}

namespace {

// The first position that a node reached at depth d hashes in a customer
// history. The next item of a held sequence lies at a time of at least that
// of the item hashed last, less the window, so the start moves back to the
// earliest such position. Without a window this is needed only where two
// transactions share that time (they form one itemset); otherwise the next
// item of the same itemset follows in the same transaction and later
// itemsets lie later. The start never falls as d grows, so the first visit
// of a node is the one that hashes the most positions, and no held
// sequence is missed.
long customerHashStart(const Customer& c, long d, long window) {
    if (d == 0) {
        return 0;
    }
    const int32_t* t = c.times.get();
    const int64_t last = t[d - 1];
    if (window > 0) {
        const int64_t low = last - window;
        long s = d - 1;
        while (s > 0 && t[s - 1] >= low) {
            --s;
        }
        return s;
    }
    long b = d - 1;
    bool shared = false;
    while (b > 0 && t[b - 1] == last) {
        shared = shared || c.itemsetStart[static_cast<std::size_t>(b)] != 0;
        --b;
    }
    for (long p = d; !shared && p < c.count && t[p] == last; ++p) {
        shared = c.itemsetStart[static_cast<std::size_t>(p)] != 0;
    }
    return shared ? b : d;
}

} // namespace

void HashTree::incr_substr(Customer& c, long maxGap, long window) {
    nextStamp();
    incr_sub(c, root.get(), 0, maxGap, window);
}

void HashTree::incr_sub(Customer& c, HtNode* n, long depth, long maxGap, long window) {
    n->visit = stamp;
    auto count = [&c](String* s) {
        if (c.contains(s)) {
            s->support += 1;
        }
    };
    if (testNode(n, count)) {
        return;
    }
    for (long i = customerHashStart(c, depth, window); i < c.count; ++i) {
        HtNode* child = n->child(n->slotOf(c.items[static_cast<std::size_t>(i)]));
        if (child != nullptr && child->visit != stamp) {
            incr_sub(c, child, i + 1, maxGap, window);
        }
    }
}
