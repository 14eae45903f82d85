// The dictionary's hash, codes, doubling, look-ups and display.
#include "mining/tree/data/HashTable.h"

#include <clocale>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace zyr::tree;

// Pins down the hash, the codes and the doubling rule with fixed numbers, then covers both
// look-ups, number texts, display and the serial synchronize. Most tests use 50 slots and a load
// factor of 0.8, so doubling comes at a known count. Each test builds its own table, and only the
// locale test changes process-wide state, which it restores.
TEST(HashTable, HashAndHomeSlot) {
    EXPECT_EQ(HashTable::hashValue("abc"), 21954u);
    HashTable t(50, 0.8f);
    // 21954 = 439 * 50 + 4.
    EXPECT_EQ(t.hash("abc"), 4u);
    // Characters count as signed bytes: 0xE9 is -23.
    EXPECT_EQ(HashTable::hashValue("\xE9"), static_cast<std::uint32_t>(-46));
    // The multipliers wrap in 32 bits.
    std::string longText(40, 'z');
    std::uint32_t h = 0;
    std::uint32_t m = 2;
    for (char c : longText) {
        h += static_cast<std::uint32_t>(c) * m;
        m *= 10;
    }
    EXPECT_EQ(HashTable::hashValue(longText.c_str()), h);
}

TEST(HashTable, CodesSurviveDoubling) {
    HashTable t(50, 0.8f);
    for (int i = 0; i < 41; ++i) {
        EXPECT_EQ(t.convert(("v" + std::to_string(i)).c_str(), 0), i);
    }
    // The 41st value came when 40 / 50 did not exceed 0.8; the next call sees 41 / 50 and doubles
    // first.
    EXPECT_EQ(t.size(), 50) << "41 values fit before the table doubles";
    EXPECT_EQ(t.convert("v41", 0), 41);
    EXPECT_EQ(t.size(), 100);
    for (int i = 0; i < 42; ++i) {
        std::string v = "v" + std::to_string(i);
        EXPECT_EQ(t.lookup(v.c_str()), i);
        EXPECT_EQ(t.lookup(i), v);
    }
    HashTable copy(t);
    EXPECT_EQ(copy.lookup("v17"), 17);
    EXPECT_EQ(copy.count(), 42);
}

TEST(HashTable, LookupsAndAbsentValues) {
    HashTable t(50, 0.8f);
    EXPECT_EQ(t.maxSize(), 0);
    EXPECT_EQ(t.convert("a", 0), 0);
    EXPECT_EQ(t.convert("a ", 0), 1) << "a trailing blank makes another value";
    EXPECT_EQ(t.convert("a", 1), 0);
    // Two values plus 1, though the next code would be 2.
    EXPECT_EQ(t.convert("zzz", 1), 3);
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t.lookup("zzz"), -1);
    EXPECT_EQ(t.lookup(2), nullptr);
    EXPECT_EQ(t.lookup(-1), nullptr);
    // The longest text, "a ", has two characters, plus 1 for the zero byte.
    EXPECT_EQ(t.maxSize(), 3);
    char** map = t.gen_map();
    EXPECT_STREQ(map[0], "a");
    EXPECT_STREQ(map[1], "a ");
    t.delete_map(map);
}

TEST(HashTable, FullTableWithAHighLoadFactorStillTakesValues) {
    HashTable t(2, 5.0f);
    for (int i = 0; i < 6; ++i) {
        // count / size never exceeds 5, so growth comes only from a full table: 2 slots become 4
        // at the third value and 8 at the fifth.
        EXPECT_EQ(t.convert(std::to_string(i).c_str(), 0), i);
    }
    EXPECT_EQ(t.convert("new", 1), 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(t.lookup(std::to_string(i).c_str()), i);
    }
}

TEST(HashTable, NumbersInTheCLocale) {
    // Copied into a string because a later setlocale call may overwrite the returned text.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    HashTable t(50, 0.8f);
    EXPECT_EQ(t.convert(2.0f, 0), 0);
    EXPECT_EQ(t.convert(1.5f, 0), 1);
    EXPECT_EQ(t.convert(-0.25f, 0), 2);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_STREQ(t.lookup(0), "2.000000");
    EXPECT_STREQ(t.lookup(1), "1.500000");
    EXPECT_STREQ(t.lookup(2), "-0.250000");
    EXPECT_EQ(t.convert(2.0f, 1), 0);
    // The skip comes last, so the checks above run even without the German locale.
    if (!german) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
}

TEST(HashTable, Display) {
    HashTable t(50, 0.8f);
    t.convert("red", 0);
    t.convert("blue", 0);
    std::ostringstream out;
    t.display(out);
    // Slot order: the home slots of the two texts decide it.
    std::string red = "(red -> 0)\t";
    std::string blue = "(blue -> 1)\t";
    // "red" has home slot 48 and "blue" 6, so blue is printed first despite its higher code.
    std::string body = t.hash("red") < t.hash("blue") ? red + blue : blue + red;
    EXPECT_EQ(out.str(), "2 items. \n" + body + "\n");
}

TEST(HashTable, SynchronizeLeavesTheSerialTableAlone) {
    HashTable t(50, 0.8f);
    t.convert("y", 0);
    t.convert("x", 0);
    t.synchronize(0, "a");
    t.synchronize(1, "a");
    // In the serial build neither mode changes anything: "y" keeps code 0 though "x" sorts before
    // it.
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t.lookup("y"), 0);
    EXPECT_EQ(t.lookup("x"), 1);
}
