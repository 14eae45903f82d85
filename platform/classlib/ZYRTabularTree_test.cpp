// The two-child tree: walk orders over a full tree of seven nodes, cursor
// moves, taken positions, subtree removal and size, and the apply-to-all
// walk that stops when its function answers 0.
#include "platform/classlib/ZYRTabularTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tree = ZYRTabularTree<int, 2>;

//        1
//     2     3
//    4 5   6 7
void buildSeven(Tree& t) {
    // The ASSERT macros return from the function on failure, so this helper has to return void and
    // fills a tree passed by reference.
    t.addAsRoot(1);
    Tree::Cursor c(t);
    c.setToRoot();
    ASSERT_EQ(t.addAsChild(c, 1, 2), 0);
    // addAsChild leaves the cursor on the node it just added, so 4 lands below 2 with no move in
    // between. The setToParent after it climbs from 4 back to 2, whose second position is still
    // free.
    ASSERT_EQ(t.addAsChild(c, 1, 4), 0);
    c.setToParent();
    ASSERT_EQ(t.addAsChild(c, 2, 5), 0);
    c.setToRoot();
    ASSERT_EQ(t.addAsChild(c, 2, 3), 0);
    ASSERT_EQ(t.addAsChild(c, 1, 6), 0);
    c.setToParent();
    ASSERT_EQ(t.addAsChild(c, 2, 7), 0);
}

std::vector<int> walk(const Tree& t, Tree::Order order) {
    std::vector<int> out;
    Tree::Cursor c(t);
    // Stepping past the last node makes the cursor invalid, which ends the loop. On an empty tree
    // setToFirst already fails and the result is an empty vector.
    for (c.setToFirst(order); c.isValid(); c.setToNext(order)) {
        out.push_back(c.element());
    }
    return out;
}

// The element is recorded before the answer is given, so a walk stopped by 5 still has 5 as its
// last entry.
int collect(int& e, void* ctx) {
    auto* v = static_cast<std::vector<int>*>(ctx);
    v->push_back(e);
    return e == 5 ? 0 : 1;
}

} // namespace

TEST(classlib_tree, WalkOrdersAndMoves) {
    Tree t;
    buildSeven(t);
    EXPECT_EQ(t.numberOfElements(), 7);
    EXPECT_EQ(walk(t, Tree::PreOrder), (std::vector<int>{1, 2, 4, 5, 3, 6, 7}));
    // After 5 there is no higher sibling, so its parent 2 follows; after 2 comes sibling 3,
    // entered at its deepest first node, 6.
    EXPECT_EQ(walk(t, Tree::PostOrder), (std::vector<int>{4, 5, 2, 6, 7, 3, 1}));

    Tree::Cursor c(t);
    c.setToRoot();
    EXPECT_EQ(t.position(c), 0);
    EXPECT_TRUE(t.isRoot(c));
    EXPECT_EQ(t.addAsChild(c, 1, 99), -1) << "a taken position is refused";
    EXPECT_EQ(t.addAsChild(c, 3, 99), -1);
    EXPECT_EQ(c.element(), 1) << "a refused add leaves the cursor";
    ASSERT_TRUE(c.setToChild(2));
    EXPECT_EQ(c.element(), 3);
    EXPECT_EQ(t.position(c), 2);
    EXPECT_FALSE(t.isLeaf(c));
    ASSERT_TRUE(c.setToChild(1));
    EXPECT_EQ(c.element(), 6);
    EXPECT_TRUE(t.isLeaf(c));
    // Unlike a refused addAsChild, a failed move loses the place: 6 has no children, so the cursor
    // becomes invalid and position answers -1. It must be set again before further use.
    EXPECT_FALSE(c.setToChild(1));
    EXPECT_EQ(t.position(c), -1);

    c.setToRoot();
    EXPECT_EQ(t.numberOfSubtreeElements(c), 7);
    c.setToChild(1);
    EXPECT_EQ(t.numberOfSubtreeElements(c), 3);
}

TEST(classlib_tree, RemoveSubtreeAndApply) {
    Tree t;
    buildSeven(t);
    Tree::Cursor c(t);
    c.setToRoot();
    c.setToChild(1);
    // The cursor stays on 2 while its children go: first 5, then nothing at the emptied position,
    // then 4. That leaves 7 - 2 = 5 nodes.
    EXPECT_EQ(t.removeSubtree(c, 2), 1);
    EXPECT_EQ(t.removeSubtree(c, 2), 0);
    EXPECT_EQ(t.removeSubtree(c, 1), 1);
    EXPECT_TRUE(t.isLeaf(c));
    EXPECT_EQ(t.numberOfElements(), 5);
    EXPECT_EQ(walk(t, Tree::PostOrder), (std::vector<int>{2, 6, 7, 3, 1}));
    // The freed position can be taken again.
    EXPECT_EQ(t.addAsChild(c, 2, 8), 0);
    EXPECT_EQ(walk(t, Tree::PreOrder), (std::vector<int>{1, 2, 8, 3, 6, 7}));

    Tree full;
    buildSeven(full);
    std::vector<int> seen;
    EXPECT_EQ(full.allElementsDo(collect, &seen, Tree::PostOrder), 0);
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
    seen.clear();
    EXPECT_EQ(full.allElementsDo(collect, &seen, Tree::PreOrder), 0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 5}));
    seen.clear();
    Tree::Cursor right(full);
    right.setToRoot();
    right.setToChild(2);
    // The walk ends at the node the cursor names, so it never climbs to 1. No 5 lies below 3,
    // hence the answer 1.
    EXPECT_EQ(full.allElementsDo(collect, &seen, Tree::PostOrder, &right), 1);
    EXPECT_EQ(seen, (std::vector<int>{6, 7, 3}));

    full.removeAll();
    EXPECT_EQ(full.numberOfElements(), 0);
    // removeAll does not reset existing cursors, so right must not be used from here on; a fresh
    // cursor starts out invalid.
    Tree::Cursor none(full);
    EXPECT_FALSE(none.setToFirst(Tree::PreOrder));
    // With no root the function is never called, and that counts as success.
    EXPECT_EQ(full.allElementsDo(collect, &seen, Tree::PreOrder), 1);
}

// Elements that own memory: removing subtrees and destroying the tree free
// every node once (checked under the address sanitizer).
TEST(classlib_tree, OwnedElementsFreed) {
    ZYRTabularTree<std::string*, 2> t;
    t.addAsRoot(new std::string("root"));
    ZYRTabularTree<std::string*, 2>::Cursor c(t);
    c.setToRoot();
    t.addAsChild(c, 1, new std::string("a"));
    c.setToRoot();
    t.addAsChild(c, 2, new std::string("b"));
    // Taking the pointer by reference lets the null be stored back in the element. Returning 1
    // keeps the walk going to the end.
    auto del = [](std::string*& s, void*) {
        delete s;
        s = nullptr;
        return 1;
    };
    c.setToRoot();
    c.setToChild(1);
    // The string has to be freed before removeSubtree, which deletes the node and with it the only
    // pointer to the string.
    t.allElementsDo(del, nullptr, ZYRTabularTree<std::string*, 2>::PostOrder, &c);
    c.setToRoot();
    EXPECT_EQ(t.removeSubtree(c, 1), 1);
    // This frees the strings of "b" and the root but leaves both nodes, so the count stays 2 until
    // the tree's destructor removes them.
    t.allElementsDo(del, nullptr, ZYRTabularTree<std::string*, 2>::PostOrder);
    EXPECT_EQ(t.numberOfElements(), 2);
}
