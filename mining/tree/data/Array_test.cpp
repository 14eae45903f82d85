// Growth, memory accounting, holes and range checks of Array, and passes of
// ArrayIter that delete elements.
#include "mining/tree/data/Array.h"
#include "mining/tree/data/Attribute.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zyr::tree;

namespace {

std::vector<char> contents(Array<char>& a) {
    std::vector<char> v;
    for (long i = 0; i < a.count(); ++i) {
        v.push_back(a[i]);
    }
    return v;
}

void fill(Array<char>& a, const std::string& s) {
    for (char c : s) {
        a.insert(c);
    }
}

} // namespace

TEST(Array, GrowthRuleAndBytesCounted) {
    struct Case {
        long capacity;
        long fill;
        long appended;
        long expected;
    };
    // capacity 0, 5 and 10 grow to 20, 11 to 22; 50 appended to 10 of 20
    // need 80 slots.
    for (Case c : {Case{0, 0, 1, 20}, Case{5, 5, 1, 20}, Case{10, 10, 1, 20}, Case{11, 11, 1, 22},
                   Case{20, 10, 50, 80}}) {
        // MemUsed is one running total shared by every array, so the checks compare differences
        // from this reading, not absolute values.
        std::int64_t before = MemUsed;
        {
            Array<double> a(0.0, c.capacity);
            EXPECT_EQ(MemUsed - before, c.capacity * static_cast<long>(sizeof(double)));
            for (long i = 0; i < c.fill; ++i) {
                a.insert(1.0);
            }
            std::vector<double> more(static_cast<std::size_t>(c.appended), 2.0);
            // The last case doubles twice: 40 slots would leave 30 free after the 10 elements,
            // fewer than the 50 needed, while 80 leave 70.
            a.concat(c.appended, more.data());
            EXPECT_EQ(a.capacity(), c.expected) << "from capacity " << c.capacity;
            EXPECT_EQ(a.count(), c.fill + c.appended);
            EXPECT_EQ(MemUsed - before, c.expected * static_cast<long>(sizeof(double)));
            EXPECT_EQ(a[c.fill], 2.0);
            // Each case leaves at least one free slot, so this index lies past the count but
            // inside the capacity.
            EXPECT_EQ(a[a.count()], 0.0) << "new slots hold the initial value";
        }
        EXPECT_EQ(MemUsed, before);
    }
}

TEST(Array, ConcatOfItself) {
    Array<char> a('.', 0);
    // Filling from capacity 0 ends with 20 elements in 20 slots, so the concat must reallocate
    // while its source lies in the old buffer; it finds the source again by its offset.
    fill(a, std::string(20, 'x'));
    a.concat(a);
    EXPECT_EQ(a.count(), 40);
    EXPECT_EQ(a[39], 'x');
}

TEST(Array, GrowFillsNewSlotsWithItsValue) {
    Array<int> a(-1, 2);
    a.insert(7);
    // With one element in 2 slots, the capacity goes to 20 (19 free) and then to 40 (39 free,
    // enough for 30). Slots 2 to 39 get the 9.
    a.grow(9, 30);
    EXPECT_EQ(a.capacity(), 40);
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(a[1], -1) << "old slots are copied as they are";
    EXPECT_EQ(a[2], 9);
    EXPECT_EQ(a[39], 9);
}

TEST(Array, HolesReplaceInsertAndFind) {
    Array<char> a('.', 4);
    fill(a, "abcd");
    // remove closes no gap: 'd' stays at index 3 although the count is now 3. store needs this
    // step first, since it refuses an array whose count equals its capacity.
    EXPECT_EQ(a.remove(2), 'c');
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(a[2], '.');
    a.store(2, 'x');
    EXPECT_EQ(contents(a), (std::vector<char>{'a', 'b', 'x', 'd'}));

    Array<char> r('.', 4);
    fill(r, "abcd");
    EXPECT_EQ(r.replace(1), 'b');
    EXPECT_EQ(contents(r), (std::vector<char>{'a', 'd', 'c'}));

    Array<char> i('.', 0);
    EXPECT_EQ(i.find('a'), -1);
    fill(i, "aca");
    i.insert('b', 1);
    EXPECT_EQ(contents(i), (std::vector<char>{'a', 'b', 'c', 'a'}));
    EXPECT_EQ(i.find('a'), 0);
    EXPECT_EQ(i.find('z'), -1);
}

TEST(Array, IndexOutsideTheSlotsGivesTheInitialValue) {
    Array<int> a(-5, 4);
    a.insert(1);
    testing::internal::CaptureStderr();
    a[2] = 42;
    EXPECT_EQ(a[2], 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a slot beyond the count is a slot";
    // 4 is the first index past the capacity. The reference returned for a bad index is to the
    // array's own initial value, so the loop only reads it.
    for (long bad : {4L, -1L, -100000L}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(a[bad], -5) << bad;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "index of array out of range\n") << bad;
    }
    EXPECT_EQ(a[0], 1);
}

TEST(Array, CleanKeepsTheElementsThatAreNotInitial) {
    std::int64_t before = MemUsed;
    {
        Array<int> a(0, 10);
        for (int v : {3, 0, 4, 0}) {
            a.insert(v);
        }
        // The new buffer is sized by the old count of 4, not by the 2 survivors, so MemUsed drops
        // by 6 slots and two slots stay free.
        a.clean();
        EXPECT_EQ(a.count(), 2);
        EXPECT_EQ(a.capacity(), 4);
        EXPECT_EQ(a[0], 3);
        EXPECT_EQ(a[1], 4);
        EXPECT_EQ(MemUsed - before, 4 * static_cast<long>(sizeof(int)));
    }
    EXPECT_EQ(MemUsed, before);
}

TEST(Array, AttributesCompareBothFields) {
    Array<Attribute<double, TreeNode*>> a(InitClassAtt, 0);
    // Any non-null address serves here, as the pointer is only compared. Both elements hold 1.0,
    // so finding index 1 depends on the second field.
    auto* node = reinterpret_cast<TreeNode*>(&a);
    a.insert(Attribute<double, TreeNode*>(1.0f, nullptr));
    a.insert(Attribute<double, TreeNode*>(1.0f, node));
    EXPECT_EQ(a.find(Attribute<double, TreeNode*>(1.0f, node)), 1);
    EXPECT_EQ(a.find(Attribute<double, TreeNode*>(2.0f, node)), -1);
    Attribute<double, TreeNode*> c;
    c.copy(a[1]);
    EXPECT_TRUE(c == a[1]);
    EXPECT_EQ(InitClassAtt.value, 0.0f);
    EXPECT_EQ(InitClassAtt.second, nullptr);
}

TEST(ArrayIter, DeletingDuringAPass) {
    struct Case {
        std::string start;
        std::string deleted;
        std::string left;
    };
    // For "abcd" less "ad", deleting 'a' sets the write position to 0, 'b', 'c' and 'd' slide to
    // slots 0 to 2, and deleting 'd' steps the position back. The end of the pass takes 2 off the
    // count, leaving "bc".
    for (const Case& c :
         {Case{"abcd", "b", "acd"}, Case{"abcd", "abcd", ""}, Case{"abcd", "", "abcd"},
          Case{"abcd", "ad", "bc"}, Case{"abcde", "bcd", "ae"}}) {
        Array<char> a('.', 0);
        fill(a, c.start);
        ArrayIter<char> it(a);
        while (char* p = it.getNext()) {
            if (c.deleted.find(*p) != std::string::npos) {
                it.deleteLast();
            }
        }
        std::vector<char> expected(c.left.begin(), c.left.end());
        EXPECT_EQ(contents(a), expected) << c.start << " less " << c.deleted;
        EXPECT_EQ(it.getNext(), nullptr) << "the pass stays at its end";
        EXPECT_EQ(a.count(), static_cast<long>(c.left.size()));
    }
}

TEST(ArrayIter, DeleteLastOnlyForAnElementHandedOut) {
    Array<char> a('.', 0);
    fill(a, "abc");
    ArrayIter<char> it(a);
    it.deleteLast();
    char c = 0;
    ASSERT_EQ(it.getNext(c), 1);
    EXPECT_EQ(c, 'a');
    it.deleteLast();
    // Were this call counted, the write position would fall from 0 back to -1, which means no
    // sliding, and the count would lose 2.
    it.deleteLast();
    while (it.getNext() != nullptr) {
    }
    EXPECT_EQ(contents(a), (std::vector<char>{'b', 'c'})) << "one element deleted, not two";
}

TEST(ArrayIter, AbandonedPassAndSeek) {
    Array<char> a('.', 0);
    fill(a, "abcd");
    {
        // Only a getNext that reaches the end lowers the count; destroying the iterator settles
        // nothing. Here 'b' has been copied to slot 0 and its old slot still holds it.
        ArrayIter<char> it(a);
        it.getNext();
        it.deleteLast();
        it.getNext();
    }
    EXPECT_EQ(a.count(), 4) << "a pass that never reached its end leaves the count";
    EXPECT_EQ(contents(a), (std::vector<char>{'b', 'b', 'c', 'd'})) << "survivors moved already";

    Array<char> s('.', 0);
    fill(s, "abcd");
    ArrayIter<char> it(s);
    EXPECT_EQ(*it.peek(), 'a');
    while (it.getNext() != nullptr) {
    }
    EXPECT_EQ(it.peek(), nullptr);
    EXPECT_EQ(it.seek(4), 0);
    EXPECT_EQ(it.seek(-1), 0);
    // seek reopens a finished pass and takes its end from the array's current count. It also drops
    // pending deletions, so it belongs after a pass has ended.
    EXPECT_EQ(it.seek(2), 1);
    EXPECT_EQ(*it.getNext(), 'c');
    it.deleteLast();
    EXPECT_EQ(*it.getNext(), 'd');
    // This call applies the deletion of 'c', so it must precede the check of the contents.
    EXPECT_EQ(it.getNext(), nullptr);
    EXPECT_EQ(contents(s), (std::vector<char>{'a', 'b', 'd'}));
}
