// Batch walks over hash trees.
#include "mining/assoc/HashTreePoke.h"

#include "mining/assoc/HashTree.h"

HashTreePoke::HashTreePoke(HashTree& tree) : top(tree.root.get()), resumeAt(tree.root.get()) {}

long HashTreePoke::operator()(long n, String** out) {
    if (top == nullptr) {
        return 0;
    }
    long filled = 0;
    bool skipping = true;
    if (get_some(top, n, out, filled, skipping)) {
        return n;
    }
    top = nullptr;
    return filled;
}

// True once n itemsets are in out; resumeAt then names the node to go on in.
bool HashTreePoke::get_some(HtNode* node, long n, String** out, long& filled, bool& skipping) {
    bool take = true;
    if (skipping) {
        if (node == resumeAt) {
            skipping = false;
            resumeAt = nullptr;
        } else {
            take = false;
        }
    } else {
        endPos = 0;
        listPos = 0;
    }
    if (take) {
        while (endPos < node->endHere.nelems) {
            out[filled++] = node->endHere.get(endPos++);
            if (filled == n) {
                resumeAt = node;
                return true;
            }
        }
        if (node->isLeaf) {
            while (listPos < node->nstrings) {
                out[filled++] = node->stringAt(listPos++);
                if (filled == n) {
                    resumeAt = node;
                    return true;
                }
            }
        }
    }
    if (!node->isLeaf) {
        for (long i = 0; i < node->width; ++i) {
            if (HtNode* c = node->child(i)) {
                if (get_some(c, n, out, filled, skipping)) {
                    return true;
                }
            }
        }
    }
    return false;
}
