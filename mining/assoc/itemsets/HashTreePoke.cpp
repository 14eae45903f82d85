// Batch walks over hash trees. The walk keeps its way down from the root,
// so that a call goes on in the node where the previous one stopped and
// every node is entered once over all batches.
#include "mining/assoc/itemsets/HashTreePoke.h"

#include "mining/assoc/itemsets/HashTree.h"

HashTreePoke::HashTreePoke(HashTree& tree) : top(tree.root.get()), resumeAt(tree.root.get()) {}

long HashTreePoke::operator()(long n, String** out) {
    if (top == nullptr || n < 1) {
        return 0;
    }
    if (path_.empty()) {
        path_.push_back(Step{top, 0});
        endPos = 0;
        listPos = 0;
    }
    ++visits;
    long filled = 0;
    while (!path_.empty()) {
        Step& step = path_.back();
        HtNode* node = step.node;
        while (endPos < node->endHere.nelems) {
            out[filled++] = node->endHere.get(endPos++);
            if (filled == n) {
                resumeAt = node;
                return n;
            }
        }
        if (node->isLeaf) {
            while (listPos < node->nstrings) {
                out[filled++] = node->stringAt(listPos++);
                if (filled == n) {
                    resumeAt = node;
                    return n;
                }
            }
        } else {
            HtNode* next = nullptr;
            while (next == nullptr && step.nextSlot < node->width) {
                next = node->child(step.nextSlot++);
            }
            if (next != nullptr) {
                path_.push_back(Step{next, 0});
                endPos = 0;
                listPos = 0;
                ++visits;
                continue;
            }
        }
        // The subtree is handed out: back to the parent, whose own itemsets
        // went out before its children.
        path_.pop_back();
        if (!path_.empty()) {
            endPos = path_.back().node->endHere.nelems;
            listPos = 0;
            ++visits;
        }
    }
    top = nullptr;
    resumeAt = nullptr;
    return filled;
}
