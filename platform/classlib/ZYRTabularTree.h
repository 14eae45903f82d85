// ZYRTabularTree<T>: a tree whose nodes hold one element each and have a
// fixed number of child positions (numbered 1 .. N), with cursors that walk
// it in pre-order (a node before its children, lower positions first) and
// post-order (the children's subtrees, lower positions first, before their
// node). The RBF program's volume-decomposition tree is one with two child
// positions.
//
// The tree owns its nodes, not what pointer elements point to. Results follow
// the kernel's convention: 0 or 1 for success as documented, -1 for a misuse
// (a taken or unknown position, a cursor that points nowhere).
#ifndef ZYR_PLATFORM_CLASSLIB_ZYRTABULARTREE_H
#define ZYR_PLATFORM_CLASSLIB_ZYRTABULARTREE_H

#include <cstddef>

template <class T, long N = 2> class ZYRTabularTree {
    struct Node {
        T element;
        Node* parent = nullptr;
        Node* child[N] = {};
        long position = 0;
        explicit Node(const T& e) : element(e) {}
    };

public:
    enum Order { PreOrder = 0, PostOrder = 1 };

    // A position in a tree; invalid until set.
    class Cursor {
    public:
        explicit Cursor(const ZYRTabularTree& tree) : ivTree(&tree) {}
        int isValid() const { return ivNode != nullptr ? 1 : 0; }
        void invalidate() { ivNode = nullptr; }
        // 1 when the cursor points to a node afterwards.
        int setToRoot() {
            ivNode = ivTree->pivRoot;
            return isValid();
        }
        int setToParent() {
            ivNode = ivNode != nullptr ? ivNode->parent : nullptr;
            return isValid();
        }
        int setToChild(long position) {
            if (ivNode == nullptr || position < 1 || position > N) {
                ivNode = nullptr;
            } else {
                ivNode = ivNode->child[position - 1];
            }
            return isValid();
        }
        // First node of a walk of the whole tree, and the node after the
        // current one in that walk.
        int setToFirst(Order order) {
            ivNode = ivTree->pivRoot;
            if (ivNode != nullptr && order == PostOrder) {
                ivNode = deepestFirst(ivNode);
            }
            return isValid();
        }
        int setToNext(Order order) {
            if (ivNode != nullptr) {
                ivNode = order == PreOrder ? nextPre(ivNode, nullptr) : nextPost(ivNode);
            }
            return isValid();
        }
        T& element() const { return ivNode->element; }
        int operator==(const Cursor& other) const { return ivNode == other.ivNode; }

    private:
        friend class ZYRTabularTree;
        static Node* firstChild(Node* n, long from) {
            for (long k = from; k < N; ++k) {
                if (n->child[k] != nullptr) {
                    return n->child[k];
                }
            }
            return nullptr;
        }
        static Node* deepestFirst(Node* n) {
            for (Node* c = firstChild(n, 0); c != nullptr; c = firstChild(n, 0)) {
                n = c;
            }
            return n;
        }
        // Pre-order successor; the walk stays inside the subtree of top when
        // top is given.
        static Node* nextPre(Node* n, const Node* top) {
            if (Node* c = firstChild(n, 0)) {
                return c;
            }
            while (n != top && n->parent != nullptr) {
                if (Node* s = firstChild(n->parent, n->position)) {
                    return s;
                }
                n = n->parent;
            }
            return nullptr;
        }
        static Node* nextPost(Node* n) {
            Node* p = n->parent;
            if (p == nullptr) {
                return nullptr;
            }
            if (Node* s = firstChild(p, n->position)) {
                return deepestFirst(s);
            }
            return p;
        }
        const ZYRTabularTree* ivTree;
        Node* ivNode = nullptr;
    };

    ZYRTabularTree() = default;
    ZYRTabularTree(const ZYRTabularTree&) = delete;
    ZYRTabularTree& operator=(const ZYRTabularTree&) = delete;
    virtual ~ZYRTabularTree() { removeAll(); }

    long numberOfElements() const { return ivCount; }
    int isEmpty() const { return ivCount == 0 ? 1 : 0; }

    // Makes the element the root of an empty tree, or replaces the root's
    // element.
    void addAsRoot(const T& element) {
        if (pivRoot == nullptr) {
            pivRoot = new Node(element);
            ivCount = 1;
        } else {
            pivRoot->element = element;
        }
    }

    // Adds the element at a free child position of the node at the cursor
    // and moves the cursor there: 0, or -1 (cursor invalid, position outside
    // 1 .. N or taken; the cursor then stays).
    int addAsChild(Cursor& at, long position, const T& element) {
        if (at.ivNode == nullptr || position < 1 || position > N ||
            at.ivNode->child[position - 1] != nullptr) {
            return -1;
        }
        Node* n = new Node(element);
        n->parent = at.ivNode;
        n->position = position;
        at.ivNode->child[position - 1] = n;
        at.ivNode = n;
        ++ivCount;
        return 0;
    }

    // Removes the subtree below a child position of the node at the cursor;
    // returns the number of nodes removed (0 when the position is empty).
    long removeSubtree(const Cursor& at, long position) {
        if (at.ivNode == nullptr || position < 1 || position > N) {
            return 0;
        }
        Node* c = at.ivNode->child[position - 1];
        at.ivNode->child[position - 1] = nullptr;
        long removed = destroy(c);
        ivCount -= removed;
        return removed;
    }

    void removeAll() {
        ivCount -= destroy(pivRoot);
        pivRoot = nullptr;
    }

    // 1 when the node at the cursor has no children.
    int isLeaf(const Cursor& at) const {
        return at.ivNode != nullptr && Cursor::firstChild(at.ivNode, 0) == nullptr ? 1 : 0;
    }
    int isRoot(const Cursor& at) const { return at.ivNode != nullptr && at.ivNode == pivRoot; }
    // Child position of the node at the cursor: 1 .. N, 0 for the root, -1
    // for an invalid cursor.
    long position(const Cursor& at) const {
        return at.ivNode != nullptr ? at.ivNode->position : -1;
    }
    int hasChild(const Cursor& at, long position) const {
        return at.ivNode != nullptr && position >= 1 && position <= N &&
                       at.ivNode->child[position - 1] != nullptr
                   ? 1
                   : 0;
    }
    // Nodes of the subtree at the cursor, the node included.
    long numberOfSubtreeElements(const Cursor& at) const { return count(at.ivNode); }

    // Calls fn(element, context) for every element of the subtree at the
    // cursor (the whole tree for an invalid cursor) in the order given, and
    // stops as soon as fn returns 0. Returns 1 when every call returned
    // non-zero, else 0. fn must not change the tree's shape.
    int allElementsDo(int (*fn)(T&, void*), void* context, Order order,
                      const Cursor* at = nullptr) {
        Node* top = at != nullptr && at->ivNode != nullptr ? at->ivNode : pivRoot;
        if (top == nullptr) {
            return 1;
        }
        if (order == PreOrder) {
            for (Node* n = top; n != nullptr; n = Cursor::nextPre(n, top)) {
                if (fn(n->element, context) == 0) {
                    return 0;
                }
            }
            return 1;
        }
        Node* n = Cursor::deepestFirst(top);
        while (true) {
            // The successor is taken before the call, which may free what
            // the element points to.
            Node* next = n == top ? nullptr : Cursor::nextPost(n);
            if (fn(n->element, context) == 0) {
                return 0;
            }
            if (next == nullptr) {
                return 1;
            }
            n = next;
        }
    }

private:
    static long destroy(Node* n) {
        if (n == nullptr) {
            return 0;
        }
        long removed = 1;
        for (long k = 0; k < N; ++k) {
            removed += destroy(n->child[k]);
        }
        delete n;
        return removed;
    }
    static long count(const Node* n) {
        if (n == nullptr) {
            return 0;
        }
        long c = 1;
        for (long k = 0; k < N; ++k) {
            c += count(n->child[k]);
        }
        return c;
    }
    Node* pivRoot = nullptr;
    long ivCount = 0;
};

#endif
