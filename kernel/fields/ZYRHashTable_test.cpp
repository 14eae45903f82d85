// Value dictionary: first-seen indexes, numbers in the C form whatever the
// locale, growth, full and tiny tables, copies and the text listing.
#include "kernel/fields/ZYRHashTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Runs the body under a numeric locale whose decimal separator is ",".
class CommaLocale {
public:
    // The name returned by setlocale may be overwritten by the next call, so it is copied into a
    // string before the switch. If the comma locale is not installed, setlocale returns null and
    // changes nothing, and ivActive stays false.
    CommaLocale() {
        ivSaved = std::setlocale(LC_NUMERIC, nullptr);
        ivActive = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    // Restoring in the destructor also covers a skipped or aborted test body, so later tests in
    // the process see the former separator.
    ~CommaLocale() { std::setlocale(LC_NUMERIC, ivSaved.c_str()); }
    bool active() const { return ivActive; }

private:
    std::string ivSaved;
    bool ivActive = false;
};

} // namespace

TEST(ZYRHashTable, IndexesInFirstSeenOrder) {
    ZYRHashTable t(100, 0.6);
    EXPECT_EQ(t.convert("b"), 0);
    EXPECT_EQ(t.convert("a"), 1);
    EXPECT_EQ(t.convert("b"), 0);
    // The empty string is a value like any other and takes the next index; only a null pointer is
    // refused with -1, as checked at the end.
    EXPECT_EQ(t.convert(""), 2);
    EXPECT_EQ(t.getCount(), 3);
    EXPECT_EQ(t.lookup("a"), 1);
    EXPECT_EQ(t.lookup("c"), -1);
    EXPECT_EQ(t.getCount(), 3); // lookup never adds
    EXPECT_STREQ(t.original(0), "b");
    EXPECT_STREQ(t.original(2), "");
    EXPECT_EQ(t.original(-1), nullptr);
    EXPECT_EQ(t.original(3), nullptr);
    EXPECT_EQ(t.originalSafe(3), nullptr);
    EXPECT_EQ(t.convert(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(t.lookup(static_cast<const char*>(nullptr)), -1);
}

TEST(ZYRHashTable, WholeAndRealNumbersShareTheirText) {
    ZYRHashTable t(100, 0.6);
    long i = t.convert(3L);
    EXPECT_EQ(t.convert("3"), i);
    EXPECT_EQ(t.convert(3.0), i);
    EXPECT_STREQ(t.original(i), "3");
    // Index 1 also shows that the three conversions of 3 above made a single entry.
    EXPECT_EQ(t.convert(2147483648L), 1); // beyond 32 bits, in decimal
    EXPECT_STREQ(t.original(1), "2147483648");
    EXPECT_EQ(t.convert(0.1), 2);
    EXPECT_STREQ(t.original(2), "0.1"); // 15 significant digits
    EXPECT_EQ(t.lookup(-0.5), -1);
}

TEST(ZYRHashTable, NumbersUseTheCSeparatorInAnyLocale) {
    CommaLocale comma;
    if (!comma.active()) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    ZYRHashTable t(100, 0.6);
    long i = t.convert(1.5);
    EXPECT_STREQ(t.original(i), "1.5");
    EXPECT_EQ(t.lookup(1.5), i);
    EXPECT_EQ(t.lookup("1.5"), i);
    // A writable array is needed because both conversions change the text in place: "2.25" becomes
    // "2,25" and then "2.25" again.
    char text[] = "2.25";
    EXPECT_STREQ(ZYRHashTable::convertFromCNumLocale(text), "2,25");
    EXPECT_STREQ(ZYRHashTable::convertToCNumLocale(text), "2.25");
    EXPECT_EQ(ZYRHashTable::convertToCNumLocale(nullptr), nullptr);
}

TEST(ZYRHashTable, SeparatorConversionsAreIdentitiesInTheCLocale) {
    // The text holds both separators, so a replacement in either direction would show.
    char text[] = "1,5.5";
    EXPECT_STREQ(ZYRHashTable::convertToCNumLocale(text), "1,5.5");
    EXPECT_STREQ(ZYRHashTable::convertFromCNumLocale(text), "1,5.5");
}

TEST(ZYRHashTable, GrowthBeforeTheSearch) {
    ZYRHashTable t(100, 0.6);
    char key[16];
    // The last key, k60, arrives with 60 of 100 slots taken, which does not exceed the load of
    // 0.6, so the table still has 100 slots.
    for (int k = 0; k < 61; ++k) {
        std::snprintf(key, sizeof key, "k%d", k);
        t.convert(key);
    }
    EXPECT_EQ(t.getSlots(), 100);
    t.convert("k0"); // 61 of 100 exceeds the load: grows though the text is known
    EXPECT_EQ(t.getSlots(), 200);
    EXPECT_EQ(t.getCount(), 61);
    // Growth must leave each index and text as it was, since callers keep the indexes.
    for (int k = 0; k < 61; ++k) {
        std::snprintf(key, sizeof key, "k%d", k);
        EXPECT_EQ(t.lookup(key), k);
        EXPECT_STREQ(t.original(k), key);
    }

    ZYRHashTable one(1, 0.6);
    EXPECT_EQ(one.convert("x"), 0);
    EXPECT_EQ(one.getSlots(), 1);
    // One slot of one is taken, above the load, so the table doubles before "y" is added.
    EXPECT_EQ(one.convert("y"), 1);
    EXPECT_EQ(one.getSlots(), 2);
}

TEST(ZYRHashTable, FullAndEmptyTables) {
    ZYRHashTable two(2, 0.6);
    two.convert("a");
    two.convert("b"); // 1 of 2 is below the load: both slots are now taken
    EXPECT_EQ(two.getSlots(), 2);
    // A search for an unknown text must end even when no slot is free.
    EXPECT_EQ(two.lookup("c"), -1);
    EXPECT_EQ(two.lookup("b"), 1);

    // A table that may fill up completely grows when full.
    ZYRHashTable dense(2, 1.5);
    EXPECT_EQ(dense.convert("a"), 0);
    EXPECT_EQ(dense.convert("b"), 1);
    // Two of two slots give a load of 1.0, below 1.5, so here growth comes from the table being
    // full and not from the load.
    EXPECT_EQ(dense.convert("c"), 2);
    EXPECT_EQ(dense.lookup("d"), -1);

    ZYRHashTable none(0, 0.6);
    EXPECT_EQ(none.lookup("a"), -1);
    EXPECT_EQ(none.convert("a"), 0);
    EXPECT_EQ(none.convert("b"), 1);
    EXPECT_EQ(none.lookup("a"), 0);
}

TEST(ZYRHashTable, ManyKeysWithCommonPrefixes) {
    ZYRHashTable t(100, 0.6);
    char key[32];
    const long n = 100000;
    for (long k = 0; k < n; ++k) {
        std::snprintf(key, sizeof key, "CUSTOMER_ID_%09ld", k);
        ASSERT_EQ(t.convert(key), k);
    }
    // Going backwards in steps of 7 samples the keys in another order than they were added.
    for (long k = n - 1; k >= 0; k -= 7) {
        std::snprintf(key, sizeof key, "CUSTOMER_ID_%09ld", k);
        ASSERT_EQ(t.lookup(key), k);
    }
    EXPECT_EQ(t.getCount(), n);
}

TEST(ZYRHashTable, GenMapAndCopies) {
    ZYRHashTable empty(100, 0.6);
    char** map = empty.gen_map();
    EXPECT_EQ(map[0], nullptr);
    delete[] map;

    ZYRHashTable t(4, 0.6);
    t.convert("x");
    t.convert("y");
    t.convert("z");
    ZYRHashTable copy(t);
    // Three of four slots is 0.75, above the load; the copy must not follow this growth.
    t.convert("w"); // grows the original to 8 slots
    EXPECT_EQ(copy.getCount(), 3);
    EXPECT_EQ(copy.getSlots(), 4);
    EXPECT_EQ(t.getSlots(), 8);
    EXPECT_EQ(copy.lookup("z"), 2);
    EXPECT_EQ(copy.lookup("w"), -1);
    EXPECT_NE(copy.original(0), t.original(0)); // own texts

    map = copy.gen_map();
    EXPECT_STREQ(map[0], "x");
    EXPECT_STREQ(map[2], "z");
    EXPECT_EQ(map[3], nullptr);
    for (int i = 0; i < 3; ++i) {
        // The pointers must differ from those in the dictionary, because the caller frees each
        // text and then the array.
        EXPECT_NE(map[i], copy.original(i));
        delete[] map[i];
    }
    delete[] map;
}

TEST(ZYRHashTable, Display) {
    ZYRHashTable t(100, 0.6);
    t.convert("only");
    testing::internal::CaptureStdout();
    t.display();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1 items. \n(only -> 0)\t\n");
}
