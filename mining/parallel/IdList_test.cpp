// Id lists: linking at both ends, moving a whole list, taking the first
// element and deleting the elements the list owns.
#include "mining/parallel/IdList.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// An element that counts its own destruction.
struct Item : IdListObj {
    Item(int n, int* deaths) : deaths(deaths) { id = n; }
    ~Item() override { ++*deaths; }
    int* deaths;
};

// Collects the ids by following next until the head comes round again, not by num(), so a wrong
// count cannot hide a lost or extra element.
std::vector<int> ids(const IdList& list) {
    std::vector<int> out;
    for (IdListObj* e = list.next; e != &list; e = e->next) {
        out.push_back(e->id);
        // For the last element the successor is the head itself, so this also checks list.prev.
        EXPECT_EQ(e->next->prev, e);
    }
    return out;
}

} // namespace

TEST(IdList, AppendPrependAndMoveKeepOrderAndLinks) {
    int deaths = 0;
    IdList list;
    EXPECT_EQ(list.num(), 0);
    EXPECT_EQ(list.next, &list);
    EXPECT_EQ(list.prev, &list);

    auto* a = new Item(1, &deaths);
    EXPECT_EQ(list.append(*a), 1);
    EXPECT_EQ(list.next, a);
    EXPECT_EQ(list.prev, a);
    EXPECT_EQ(a->prev, &list);
    EXPECT_EQ(a->next, &list);

    EXPECT_EQ(list.prepend(*new Item(2, &deaths)), 2);
    EXPECT_EQ(list.append(*new Item(3, &deaths)), 3);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 1, 3}));

    IdList other;
    // An empty source must return early with the count unchanged: its next is its own head, which
    // would otherwise be spliced in as an element.
    EXPECT_EQ(list.append(other), 3);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 1, 3}));
    other.append(*new Item(4, &deaths));
    other.append(*new Item(5, &deaths));
    EXPECT_EQ(list.append(other), 5);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 1, 3, 4, 5}));
    EXPECT_EQ(list.prev->next, &list);
    EXPECT_EQ(other.num(), 0);
    EXPECT_EQ(other.next, &other);
    EXPECT_EQ(other.prev, &other);
    EXPECT_EQ(deaths, 0);
}

TEST(IdList, GetFirstAndPurge) {
    int deaths = 0;
    IdList list;
    EXPECT_EQ(list.getFirst(), nullptr);
    EXPECT_EQ(list.num(), 0);

    auto* a = new Item(1, &deaths);
    list.append(*a);
    list.append(*new Item(2, &deaths));
    IdListObj* first = list.getFirst();
    EXPECT_EQ(first, a);
    EXPECT_EQ(list.num(), 1);
    EXPECT_EQ(ids(list), (std::vector<int>{2}));
    // getFirst ends the list's ownership of the element, so the test deletes it, and the purge
    // below does not reach it.
    delete first;
    EXPECT_EQ(deaths, 1);

    list.append(*new Item(3, &deaths));
    list.append(*new Item(4, &deaths));
    list.purge();
    // One from the delete above plus items 2, 3 and 4 from the purge.
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(list.num(), 0);
    EXPECT_EQ(list.next, &list);
    list.append(*new Item(5, &deaths));
    EXPECT_EQ(ids(list), (std::vector<int>{5}));
    {
        IdList scoped;
        scoped.append(*new Item(6, &deaths));
    }
    // The inner list's destructor purges item 6, which makes 5; item 5 is still linked in the
    // outer list.
    EXPECT_EQ(deaths, 5);
}
