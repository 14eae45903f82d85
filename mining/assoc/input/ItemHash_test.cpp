// Item numbering: numbers in order of first appearance, growth, the hash
// of high bytes, the number map and the slot walk.
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/ItemHashPoke.h"

#include <gtest/gtest.h>
#include <string>

// Checks the numbering through the public calls: repeats keep their number, growth loses nothing,
// and bytes above 127 hash as negative values. The slot walk is run over an empty and a filled
// table and compared with lookup.
TEST(ItemHash, NumbersInOrderOfFirstAppearance) {
    ItemHash h(16384, 0.6);
    EXPECT_EQ(h.lookup("-1@milk"), -1);
    EXPECT_EQ(h.convert("-1@milk"), 1);
    EXPECT_EQ(h.convert("-1@bread"), 2);
    EXPECT_EQ(h.convert("-1@milk"), 1);
    // The empty text is a key like any other and takes the next number, although empty slots hold
    // empty strings too.
    EXPECT_EQ(h.convert(""), 3);
    EXPECT_EQ(h.lookup(""), 3);
    EXPECT_EQ(h.lookup("absent"), -1);
    EXPECT_EQ(h.nitems, 3);
}

TEST(ItemHash, FirstGrowthInTheCallMadeAt9831AndNumbersSurvive) {
    ItemHash h(16384, 0.6);
    // The limit lies at 0.6 * 16384 = 9830.4 items, so a call made at 9830 does not grow the table
    // yet.
    for (int i = 0; i < 9830; ++i) {
        h.convert("item" + std::to_string(i));
    }
    h.convert("item0");
    EXPECT_EQ(h.size, 16384);
    h.convert("item9830");
    EXPECT_EQ(h.nitems, 9831);
    EXPECT_EQ(h.size, 16384);
    // The call made while nitems is 9831 grows the table, also for a text
    // already held, which keeps its number.
    EXPECT_EQ(h.convert("item17"), 18);
    EXPECT_EQ(h.size, 32768);
    for (int i = 0; i < 9831; ++i) {
        ASSERT_EQ(h.lookup("item" + std::to_string(i)), i + 1);
    }
}

TEST(ItemHash, HighBytesHashAsNegativeValues) {
    EXPECT_EQ(ItemHash::hash(""), 0u);
    EXPECT_EQ(ItemHash::hash("\x80"), static_cast<uint32_t>(-128));
    // 'a' is 97 and 0xff counts as -1, so the sum is 97 - 13 = 84.
    EXPECT_EQ(ItemHash::hash("a\xff"), static_cast<uint32_t>('a' + (-1) * 13));
    ItemHash h(16, 0.6);
    // The sum is -28 - 10 * 13 = -158; wrapped and masked with 15 it still gives a valid slot, 2.
    EXPECT_EQ(h.convert("\xe4\xf6"), 1);
    EXPECT_EQ(h.lookup("\xe4\xf6"), 1);
}

TEST(ItemHash, GenMapAndSlotWalk) {
    ItemHash h(16384, 0.6);
    h.convert("a");
    h.convert("b");
    h.convert("c");
    auto map = h.gen_map();
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map[0], "");
    EXPECT_EQ(map[1], "a");
    EXPECT_EQ(map[3], "c");

    ItemHash empty(16384, 0.6);
    ItemHashPoke walk(&empty);
    int32_t n = -1;
    const char* text = "x";
    int steps = 0;
    while (walk(n, text)) {
        ASSERT_EQ(text, nullptr);
        ASSERT_EQ(n, 0);
        ++steps;
    }
    EXPECT_EQ(steps, 16384);
    // A finished walk stays finished when called again.
    EXPECT_EQ(walk(n, text), 0);

    ItemHashPoke full(&h);
    int found = 0;
    while (full(n, text)) {
        if (text != nullptr) {
            EXPECT_EQ(h.lookup(text), n);
            ++found;
        }
    }
    EXPECT_EQ(found, 3);
}
