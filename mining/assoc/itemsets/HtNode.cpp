// Hash-tree nodes: insertion with leaf splitting, compaction, tree order,
// reset and destruction, with their memory charges.
#include "mining/assoc/itemsets/HtNode.h"

#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/StringArr.h"

#include <algorithm>

namespace {

// Charges one pointer more than the slots, so 64 slots cost 65 pointers. Allocation and release
// must use the same width or mem_used drifts.
int64_t slotBytes(long width) {
    return static_cast<int64_t>(sizeof(void*)) * (width + 1);
}

} // namespace

HtNode::HtNode(long width_) : width(width_) {
    HashTree::mem_used += static_cast<int64_t>(sizeof(HtNode));
}

HtNode::~HtNode() {
    // The kind decides what is owned. In an interior node nstrings counts the whole subtree and
    // there is no list, so only the children may be freed.
    if (isLeaf) {
        if (strings != nullptr) {
            for (long i = 0; i < nstrings; ++i) {
                delete strings[i];
            }
            freeList();
        }
    } else {
        freeChildren();
    }
    HashTree::mem_used -= static_cast<int64_t>(sizeof(HtNode));
}

void HtNode::allocList() {
    strings = new String*[static_cast<std::size_t>(width)]();
    HashTree::mem_used += slotBytes(width);
}

// Frees the array but not the itemsets in it, and must run before width changes, as the charge is
// taken from it.
void HtNode::freeList() {
    delete[] strings;
    strings = nullptr;
    HashTree::mem_used -= slotBytes(width);
}

void HtNode::freeChildren() {
    if (children == nullptr) {
        return;
    }
    for (long i = 0; i < width; ++i) {
        delete children[i];
    }
    delete[] children;
    children = nullptr;
    HashTree::mem_used -= slotBytes(width);
}

HtNode* HtNode::childFor(ItemNo item, long leafCap) {
    // The reference is to the slot itself, so a new child is entered in the array by the
    // assignment.
    HtNode*& c = children[slotOf(item)];
    if (c == nullptr) {
        c = new HtNode(leafCap);
    }
    return c;
}

void HtNode::add(String* s, long depth, long hashSize, long leafCap) {
    HtNode* n = this;
    for (;;) {
        // This comes before the leaf check, so whatever stands in a leaf's list after an insertion
        // has an item at this depth. The split below relies on that when it reads items[depth].
        if (depth == s->count) {
            n->endHere.add(s);
            return;
        }
        if (n->isLeaf) {
            if (n->nstrings < leafCap) {
                if (n->strings == nullptr) {
                    n->allocList();
                }
                n->strings[n->nstrings++] = s;
                return;
            }
            // A full leaf becomes an interior node. The shift count is taken
            // modulo 32, so very deep nodes keep a fan-out of at least 64.
            long fan = static_cast<long>(static_cast<uint64_t>(hashSize) >> ((2 * depth) & 31));
            fan = std::max(fan, 64L);
            String** old = n->strings;
            long oldCount = n->nstrings;
            long oldWidth = n->width;
            n->strings = nullptr;
            n->width = fan;
            n->isLeaf = 0;
            n->children = new HtNode*[static_cast<std::size_t>(fan)]();
            HashTree::mem_used += slotBytes(fan);
            n->nstrings = 0;
            for (long i = 0; i < oldCount; ++i) {
                n->childFor(old[i]->items[static_cast<std::size_t>(depth)], leafCap)
                    ->add(old[i], depth + 1, hashSize, leafCap);
            }
            delete[] old;
            // The node's width is already the new fan-out, so the old list has to be discharged
            // with the width saved before.
            HashTree::mem_used -= slotBytes(oldWidth);
            // Only the redistributed itemsets are counted here; s is added just below, as at every
            // interior node it passes.
            n->nstrings = oldCount;
        }
        n->nstrings += 1;
        n = n->childFor(s->items[static_cast<std::size_t>(depth)], leafCap);
        depth += 1;
    }
}

// Appends this node's own itemsets at n and leaves the node empty, so that deleting it destroys
// none of them. An interior node must be compacted first, as its children are not visited.
void HtNode::moveInto(String** list, long& n) {
    for (long i = 0; i < endHere.nelems; ++i) {
        list[n++] = endHere.get(i);
    }
    endHere.reset();
    if (isLeaf) {
        for (long i = 0; i < nstrings; ++i) {
            list[n++] = strings[i];
        }
        if (strings != nullptr) {
            freeList();
        }
    }
    nstrings = 0;
}

// The itemsets below must number at most cap, since the list is filled without a check. nstrings
// stays as it is, because it already counts them, and endHere keeps its place.
void HtNode::compact(long cap) {
    if (isLeaf) {
        return;
    }
    auto** list = new String*[static_cast<std::size_t>(cap)]();
    HashTree::mem_used += slotBytes(cap);
    long n = 0;
    for (long i = 0; i < width; ++i) {
        HtNode* c = children[i];
        if (c == nullptr) {
            continue;
        }
        if (!c->isLeaf) {
            c->compact(cap);
        }
        c->moveInto(list, n);
        delete c;
        children[i] = nullptr;
    }
    delete[] children;
    children = nullptr;
    // Must come before width becomes cap, because the child array was charged with the old
    // fan-out.
    HashTree::mem_used -= slotBytes(width);
    strings = list;
    isLeaf = 1;
    width = cap;
}

// An itemset that ends here goes out before its extensions below. Children follow in slot order,
// which is hash order and not item order; HashTreePoke hands out the same sequence.
void HtNode::get_all(StringArr& out) const {
    for (long i = 0; i < endHere.nelems; ++i) {
        out.add(endHere.get(i));
    }
    if (isLeaf) {
        for (long i = 0; i < nstrings; ++i) {
            out.add(strings[i]);
        }
        return;
    }
    for (long i = 0; i < width; ++i) {
        if (children[i] != nullptr) {
            children[i]->get_all(out);
        }
    }
}

// Forgets the itemsets without deleting them, so someone else must hold them by now. Nodes and
// arrays stay allocated, and with nstrings at 0 the destructor finds nothing to delete.
void HtNode::reset() {
    endHere.reset();
    if (isLeaf) {
        nstrings = 0;
        return;
    }
    for (long i = 0; i < width; ++i) {
        if (children[i] != nullptr) {
            children[i]->reset();
        }
    }
    nstrings = 0;
}

// Clears the marks of the whole subtree, so that no node still carries a stamp from an earlier
// scan.
void HtNode::reset_visit() {
    visit = 0;
    if (!isLeaf) {
        for (long i = 0; i < width; ++i) {
            if (children[i] != nullptr) {
                children[i]->reset_visit();
            }
        }
    }
}
